// The game's drawing calls: blend state, tint and the shapes, sent to whichever target runs.
#include <algorithm>

#include "platform/draw.h"
#include "platform/gpu_target.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/raster.h"
#include "platform/window.h"

namespace {

// Blend mode, amount and tint are shared by every drawing call here until SetBlendState,
// SetTintColor or ResetDrawState changes them; these initial values match what ResetDrawState
// restores.
int blendMode = BLEND_NONE;
int blendAmount = 255;
uint8_t tint[3] = {255, 255, 255};

bool Drawing()
{
    // Nothing is drawn before the platform starts, or when running headless with drawing switched
    // off.
    return PlatformStarted() && PlatformDrawsPixels();
}

DrawStyle CurrentStyle(int useTransparency)
{
    DrawStyle style;
    style.mode = blendMode;
    // With BLEND_NONE the amount is forced to 255. An amount set earlier is kept, and applies
    // again once a blend mode is chosen.
    style.amount = blendMode == BLEND_NONE ? 255 : blendAmount;
    std::copy(tint, tint + 3, style.tint);
    // A useTransparency of 0 draws the picture opaque.
    style.opaque = useTransparency == 0;
    return style;
}

int DrawPicture(int32_t handle, const Placement& placement, int useTransparency)
{
    const Picture* picture = FindPicture(handle);
    // An unknown handle gives -1 even when nothing would be drawn. A known one gives 0 whether or
    // not it was drawn.
    if (!picture) return -1;
    if (!Drawing()) return 0;
    DrawStyle style = CurrentStyle(useTransparency);
    if (GpuActive())
        GpuDrawPicture(*picture, placement, style);
    else
        SoftDrawPicture(*picture, placement, style);
    return 0;
}

void FillBoxes(const std::vector<Box>& boxes, ColorCode color)
{
    // ColorCode packs 0xRRGGBB. For example, MakeColorCode(300, 128, -5) clamps to 255, 128, 0,
    // giving 0xFF8000, which splits back here into {255, 128, 0}.
    const uint8_t rgb[3] = {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)};
    // Rectangles and circles both pass 1 here, so they are never drawn opaque.
    DrawStyle style = CurrentStyle(1);
    if (GpuActive())
        GpuFillBoxes(boxes, rgb, style);
    else
        SoftFillBoxes(boxes, rgb, style);
}

}  // namespace

void ResetDrawState()
{
    blendMode = BLEND_NONE;
    blendAmount = 255;
    std::fill(tint, tint + 3, 255);
}

int DrawImageAt(int x, int y, ImageHandle handle, int useTransparency)
{
    Placement placement;
    placement.x = x;
    placement.y = y;
    return DrawPicture(handle, placement, useTransparency);
}

int DrawImageRotated(int x, int y, double scale, double angle, ImageHandle handle, int useTransparency,
                     int mirror)
{
    Placement placement;
    placement.rotated = true;
    placement.cx = x;
    placement.cy = y;
    placement.scale = scale;
    placement.angle = angle;
    placement.mirror = mirror == 1;
    return DrawPicture(handle, placement, useTransparency);
}

int SetBlendState(int mode, int amount)
{
    // An unknown mode returns -1 and leaves the current blend state unchanged.
    if (mode != BLEND_NONE && mode != BLEND_ALPHA && mode != BLEND_ADD) return -1;
    blendMode = mode;
    blendAmount = std::clamp(amount, 0, 255);
    return 0;
}

int SetTintColor(int r, int g, int b)
{
    tint[0] = uint8_t(std::clamp(r, 0, 255));
    tint[1] = uint8_t(std::clamp(g, 0, 255));
    tint[2] = uint8_t(std::clamp(b, 0, 255));
    return 0;
}

ColorCode MakeColorCode(int r, int g, int b)
{
    return ColorCode(std::clamp(r, 0, 255)) << 16 | ColorCode(std::clamp(g, 0, 255)) << 8 |
           ColorCode(std::clamp(b, 0, 255));
}

int PaintRectangle(int x1, int y1, int x2, int y2, ColorCode color, int fill)
{
    if (!Drawing()) return 0;
    std::vector<Box> boxes;
    // A fill of 0 asks for outline boxes rather than a solid area.
    RectangleBoxes(x1, y1, x2, y2, fill != 0, boxes);
    FillBoxes(boxes, color);
    return 0;
}

int PaintCircle(int x, int y, int radius, ColorCode color, int fill)
{
    if (!Drawing()) return 0;
    std::vector<Box> boxes;
    CircleBoxes(x, y, radius, fill != 0, boxes);
    FillBoxes(boxes, color);
    return 0;
}
