// What the drawing calls hand to the two targets: the window's renderer (fast) and the
// headless software picture (exact, for tests and shots).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/picture.h"

struct DrawStyle {
    int mode = 0;            // BlendMode
    int amount = 255;        // 0..255, already clamped; 255 in BLEND_NONE
    uint8_t tint[3] = {255, 255, 255};
    bool opaque = false;     // draw without the picture's transparency
};

// Where a picture goes: top-left at (x, y), or centred on (cx, cy), scaled, turned clockwise.
struct Placement {
    bool rotated = false;
    int x = 0, y = 0;
    double cx = 0, cy = 0, scale = 1, angle = 0;
    bool mirror = false;
};

struct Box {
    int x, y, width, height;
};

void SoftCreate(int width, int height);
void SoftDestroy();
void SoftClear();
void SoftDrawPicture(const Picture& picture, const Placement& placement, const DrawStyle& style);
void SoftFillBoxes(const std::vector<Box>& boxes, const uint8_t rgb[3], const DrawStyle& style);
bool SoftReadPixel(int x, int y, uint8_t rgb[3]);
// Whether turned pictures drawn again are drawn from upright copies of their texels (the
// default); off, every turned draw walks its samples. The pixels are the same either way.
void SoftKeepTurnedCopies(bool keep);
// Rows of TargetWidth() pixels, four bytes each: R, G, B and one byte of no meaning.
const uint8_t* SoftPixels();

// Rectangles [x1, x2) x [y1, y2), whole or as a one-pixel outline, clipped to the target.
void RectangleBoxes(int x1, int y1, int x2, int y2, bool fill, std::vector<Box>& boxes);
// A circle as one box per row (two for an outline), clipped; each pixel appears once.
void CircleBoxes(int x, int y, int radius, bool fill, std::vector<Box>& boxes);
