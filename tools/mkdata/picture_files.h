// Picture file encoders: 24-bit BMP, uncompressed 32-bit DDS and DXT1 DDS.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/mkdata/raster.h"

std::vector<uint8_t> EncodeBmp24(const Raster& raster);
std::vector<uint8_t> EncodeDdsUncompressed(const Raster& raster);

// A rectangle of a picture the game draws from: a cell it cuts, or the whole picture.
struct PixelBox {
    int x, y, w, h;
};
// Only the pixels inside the boxes of `shown` are drawn. A block takes the code fitted to all its
// pixels as painted, unless that code loses the colour of a drawn pixel on the edge of a box, its
// outline on screen, as where more colours meet than DXT1 keeps: then the code, with ends among the
// colours drawn there, that keeps that edge and strays least from the rest drawn. Magenta survives
// as the transparent colour: beside one colour it stays an end of the block's colour line and the
// colour never falls onto it; beside more it takes DXT1's transparent texel, which the game loads
// as it loads magenta keyed out.
std::vector<uint8_t> EncodeDdsDxt1(const Raster& raster, const std::vector<PixelBox>& shown);
