/*
 * Keeps a picture as r, g, b byte triples, row by row from the top, and draws on it. Every write
 * goes through Plot, which drops pixels outside the raster, so shapes may hang off any edge.
 * FillRect clamps its box first, and FrameRect, both triangles and DrawScaled are built from it.
 * The ellipse, diamond and ring test each pixel's centre in doubled integer coordinates, so odd
 * and even sizes both come out symmetric.
 */
#include "tools/mkdata/raster.h"

#include <algorithm>

Raster MakeRaster(int width, int height, Rgb fill) {
    Raster raster;
    raster.width = width;
    raster.height = height;
    // Three bytes per pixel; the fill loop below then steps through the buffer three bytes at a
    // time.
    raster.pixels.resize(size_t(width) * height * 3);
    uint8_t* p = raster.pixels.data();
    for (uint8_t* end = p + raster.pixels.size(); p != end; p += 3) {
        p[0] = fill.r;
        p[1] = fill.g;
        p[2] = fill.b;
    }
    return raster;
}

Rgb PixelAt(const Raster& raster, int x, int y) {
    // Unlike Plot, this does no bounds check: the caller must keep x and y inside the raster.
    const uint8_t* p = &raster.pixels[(size_t(y) * raster.width + x) * 3];
    return {p[0], p[1], p[2]};
}

void Plot(Raster& raster, int x, int y, Rgb color) {
    if (x < 0 || y < 0 || x >= raster.width || y >= raster.height) return;
    uint8_t* p = &raster.pixels[(size_t(y) * raster.width + x) * 3];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
}

void FillRect(Raster& raster, int x, int y, int w, int h, Rgb color) {
    // Clamping to the raster keeps the loops short; a zero or negative w or h leaves x1 <= x0 or
    // y1 <= y0, so nothing is drawn.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, raster.width), y1 = std::min(y + h, raster.height);
    for (int py = y0; py < y1; py++)
        for (int px = x0; px < x1; px++) Plot(raster, px, py, color);
}

void FrameRect(Raster& raster, int x, int y, int w, int h, Rgb color) {
    // The four sides overlap at the corners. With a height of 1 the top and bottom rows are the
    // same row, drawn twice to the same effect.
    FillRect(raster, x, y, w, 1, color);
    FillRect(raster, x, y + h - 1, w, 1, color);
    FillRect(raster, x, y, 1, h, color);
    FillRect(raster, x + w - 1, y, 1, h, color);
}

// Integer tests on doubled coordinates keep every shape exact and symmetric.
void FillEllipse(Raster& raster, int x, int y, int w, int h, Rgb color) {
    if (w <= 0 || h <= 0) return;
    int64_t a = w, b = h;
    for (int py = 0; py < h; py++)
        for (int px = 0; px < w; px++) {
            // The pixel centre, doubled and measured from the box centre: with w = 4, px = 0 gives
            // dx = -3 and px = 3 gives dx = 3. The test below is dx²/a² + dy²/b² <= 1, multiplied
            // through by a²b² so it stays in integers. The int64_t keeps those products from
            // overflowing.
            int64_t dx = 2 * px + 1 - a, dy = 2 * py + 1 - b;
            if (dx * dx * b * b + dy * dy * a * a <= a * a * b * b) Plot(raster, x + px, y + py, color);
        }
}

void FillDiamond(Raster& raster, int x, int y, int w, int h, Rgb color) {
    if (w <= 0 || h <= 0) return;
    int64_t a = w, b = h;
    for (int py = 0; py < h; py++)
        for (int px = 0; px < w; px++) {
            int64_t dx = 2 * px + 1 - a, dy = 2 * py + 1 - b;
            if (dx < 0) dx = -dx;
            if (dy < 0) dy = -dy;
            if (dx * b + dy * a <= a * b) Plot(raster, x + px, y + py, color);
        }
}

void FillTriangleUp(Raster& raster, int x, int y, int w, int h, Rgb color) {
    if (w <= 0 || h <= 0) return;
    for (int py = 0; py < h; py++) {
        // Rows widen towards the bottom. With w = 8 and h = 4, row 0 gets half = 8/16 = 0, so a
        // width of 0 and no pixels; row 3 gets half = 56/16 = 3, a span of 6 starting at x + 1.
        int half = (w * (2 * py + 1)) / (4 * h);   // half width of this row
        int centre = w / 2;
        FillRect(raster, x + centre - half, y + py, 2 * half + (w % 2), 1, color);
    }
}

void FillRing(Raster& raster, int x, int y, int w, int h, int thickness, Rgb color) {
    if (w <= 0 || h <= 0) return;
    // The inner ellipse is 2·thickness smaller on each axis, but never below 1, so its test has a
    // nonzero right-hand side.
    int64_t a = w, b = h, ia = std::max(w - 2 * thickness, 1), ib = std::max(h - 2 * thickness, 1);
    for (int py = 0; py < h; py++)
        for (int px = 0; px < w; px++) {
            int64_t dx = 2 * px + 1 - a, dy = 2 * py + 1 - b;
            bool inOuter = dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
            // Strictly inside, so pixels lying on the inner boundary stay part of the ring.
            bool inInner = dx * dx * ib * ib + dy * dy * ia * ia < ia * ia * ib * ib;
            if (inOuter && !inInner) Plot(raster, x + px, y + py, color);
        }
}

void FillTriangleDown(Raster& raster, int x, int y, int w, int h, Rgb color) {
    if (w <= 0 || h <= 0) return;
    for (int py = 0; py < h; py++) {
        // The same rows as FillTriangleUp, in reverse order, so the point is at the bottom.
        int half = (w * (2 * (h - 1 - py) + 1)) / (4 * h);
        int centre = w / 2;
        FillRect(raster, x + centre - half, y + py, 2 * half + (w % 2), 1, color);
    }
}

void DrawScaled(Raster& raster, int x, int y, const Raster& source, int scale) {
    for (int sy = 0; sy < source.height; sy++)
        for (int sx = 0; sx < source.width; sx++) {
            Rgb c = PixelAt(source, sx, sy);
            // Magenta source pixels are skipped, so whatever is already in the raster shows
            // through there.
            if (c.r == kMagenta.r && c.g == kMagenta.g && c.b == kMagenta.b) continue;
            FillRect(raster, x + sx * scale, y + sy * scale, scale, scale, c);
        }
}

Rgb Mix(Rgb from, Rgb to, int amount) {
    // Integer division truncates: from 0 to 255 with amount 128 gives 0 + 255·128/256 = 127.
    // Amount 0 gives `from` and amount 256 gives `to`.
    auto channel = [amount](int a, int b) { return uint8_t(a + (b - a) * amount / 256); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}
