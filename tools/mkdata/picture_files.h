// Picture file encoders: 24-bit BMP, uncompressed 32-bit DDS and DXT1 DDS.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/mkdata/raster.h"

std::vector<uint8_t> EncodeBmp24(const Raster& raster);
std::vector<uint8_t> EncodeDdsUncompressed(const Raster& raster);
// Magenta survives exactly: a block holding magenta keeps it as one end of its colour line and
// never lets another pixel fall onto it.
std::vector<uint8_t> EncodeDdsDxt1(const Raster& raster);
