// A plain RGB picture in memory and the few shapes the placeholder art is made of.
#pragma once
#include <cstdint>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kMagenta = {255, 0, 255};

struct Raster {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;   // r, g, b per pixel, rows top to bottom
};

Raster MakeRaster(int width, int height, Rgb fill);
Rgb PixelAt(const Raster& raster, int x, int y);
void Plot(Raster& raster, int x, int y, Rgb color);   // clipped
void FillRect(Raster& raster, int x, int y, int w, int h, Rgb color);
void FrameRect(Raster& raster, int x, int y, int w, int h, Rgb color);
// Shapes inscribed in the box (x, y, w, h).
void FillEllipse(Raster& raster, int x, int y, int w, int h, Rgb color);
void FillDiamond(Raster& raster, int x, int y, int w, int h, Rgb color);
void FillTriangleUp(Raster& raster, int x, int y, int w, int h, Rgb color);
void FillRing(Raster& raster, int x, int y, int w, int h, int thickness, Rgb color);
void FillTriangleDown(Raster& raster, int x, int y, int w, int h, Rgb color);
// Copies `source` with its top-left corner at (x, y), each pixel as a square of `scale` by `scale`;
// its magenta stays out, so what lies under shows there.
void DrawScaled(Raster& raster, int x, int y, const Raster& source, int scale);
// A colour `amount` (0 to 256) of the way from `from` to `to`.
Rgb Mix(Rgb from, Rgb to, int amount);
