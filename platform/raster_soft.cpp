// The headless picture: plain RGB memory and our own blending, so every pixel is exactly
//   a = texel alpha * amount / 255 (truncated)
//   alpha:    out = (src * a + dst * (255 - a)) / 255, rounded to nearest
//   additive: out = min(255, dst + src * a / 255 rounded to nearest)
// with the tint applied to the source first: src = channel * tint / 255, rounded to nearest.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/kit.h"
#include "platform/raster.h"

namespace {

int width = 0, height = 0;
std::vector<uint8_t> pixels;

inline int Div255Round(int value)
{
    return (value + 127) / 255;
}

// The source colour after tint, and the blend weight, for one texel.
struct Source {
    int r, g, b, a;
};

inline bool Shade(const uint8_t* texel, const DrawStyle& style, Source& source)
{
    int alpha = style.opaque ? 255 : texel[3];
    source.a = alpha * style.amount / 255;
    if (source.a == 0) return false;
    source.r = Div255Round(texel[0] * style.tint[0]);
    source.g = Div255Round(texel[1] * style.tint[1]);
    source.b = Div255Round(texel[2] * style.tint[2]);
    return true;
}

inline void Blend(uint8_t* dst, const Source& s, int mode)
{
    if (mode == BLEND_ADD) {
        dst[0] = static_cast<uint8_t>(std::min(255, dst[0] + Div255Round(s.r * s.a)));
        dst[1] = static_cast<uint8_t>(std::min(255, dst[1] + Div255Round(s.g * s.a)));
        dst[2] = static_cast<uint8_t>(std::min(255, dst[2] + Div255Round(s.b * s.a)));
        return;
    }
    const int keep = 255 - s.a;
    dst[0] = static_cast<uint8_t>(Div255Round(s.r * s.a + dst[0] * keep));
    dst[1] = static_cast<uint8_t>(Div255Round(s.g * s.a + dst[1] * keep));
    dst[2] = static_cast<uint8_t>(Div255Round(s.b * s.a + dst[2] * keep));
}

// The texel of a picture at (u, v) in picture coordinates; null outside its sheet.
inline const uint8_t* Texel(const Picture& picture, int u, int v)
{
    const int sx = picture.x + u, sy = picture.y + v;
    const Sheet& sheet = *picture.sheet;
    if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) return nullptr;
    return &sheet.rgba[(size_t(sy) * sheet.width + sx) * 4];
}

// How a style lets texels be written: with no tint and full amount the source is the texel
// itself, so an opaque texel over alpha or none is a plain copy and a transparent one is skipped.
enum TexelWay { WAY_PLAIN, WAY_PLAIN_ADD, WAY_SHADED };

TexelWay WayOf(const DrawStyle& style)
{
    if (style.amount != 255 || style.tint[0] != 255 || style.tint[1] != 255 || style.tint[2] != 255)
        return WAY_SHADED;
    return style.mode == BLEND_ADD ? WAY_PLAIN_ADD : WAY_PLAIN;
}

// The same pixel as Shade then Blend, taking the short cuts the way allows.
template <TexelWay Way>
inline void PutTexelAs(uint8_t* dst, const uint8_t* texel, const DrawStyle& style)
{
    if (Way == WAY_SHADED) {
        Source source;
        if (Shade(texel, style, source)) Blend(dst, source, style.mode);
        return;
    }
    const int a = style.opaque ? 255 : texel[3];
    if (a == 0) return;
    if (Way == WAY_PLAIN_ADD) {
        if (a == 255) {
            dst[0] = static_cast<uint8_t>(std::min(255, dst[0] + texel[0]));
            dst[1] = static_cast<uint8_t>(std::min(255, dst[1] + texel[1]));
            dst[2] = static_cast<uint8_t>(std::min(255, dst[2] + texel[2]));
        } else {
            dst[0] = static_cast<uint8_t>(std::min(255, dst[0] + Div255Round(texel[0] * a)));
            dst[1] = static_cast<uint8_t>(std::min(255, dst[1] + Div255Round(texel[1] * a)));
            dst[2] = static_cast<uint8_t>(std::min(255, dst[2] + Div255Round(texel[2] * a)));
        }
        return;
    }
    if (a == 255) {
        dst[0] = texel[0];
        dst[1] = texel[1];
        dst[2] = texel[2];
        return;
    }
    const int keep = 255 - a;
    dst[0] = static_cast<uint8_t>(Div255Round(texel[0] * a + dst[0] * keep));
    dst[1] = static_cast<uint8_t>(Div255Round(texel[1] * a + dst[1] * keep));
    dst[2] = static_cast<uint8_t>(Div255Round(texel[2] * a + dst[2] * keep));
}

// count texels in a row, each with the way's own loop.
template <TexelWay Way>
void PutTexelsAs(uint8_t* dst, const uint8_t* texel, int64_t count, const DrawStyle& drawStyle)
{
    const DrawStyle style = drawStyle;  // kept out of reach of the pixel stores
    for (int64_t i = 0; i < count; ++i, dst += 3, texel += 4) PutTexelAs<Way>(dst, texel, style);
}

void PutTexels(uint8_t* dst, const uint8_t* texel, int64_t count, const DrawStyle& style, TexelWay way)
{
    switch (way) {
    case WAY_PLAIN: PutTexelsAs<WAY_PLAIN>(dst, texel, count, style); break;
    case WAY_PLAIN_ADD: PutTexelsAs<WAY_PLAIN_ADD>(dst, texel, count, style); break;
    case WAY_SHADED: PutTexelsAs<WAY_SHADED>(dst, texel, count, style); break;
    }
}

// Texel runs by alpha: a row is walked run by run, so transparent stretches cost nothing and
// opaque ones are plain copies whenever the style lets the texel through unchanged.
enum RunKind : uint8_t { RUN_CLEAR, RUN_SOLID, RUN_MIXED };

inline RunKind KindOf(uint8_t alpha)
{
    return alpha == 0 ? RUN_CLEAR : alpha == 255 ? RUN_SOLID : RUN_MIXED;
}

void MapRuns(Sheet& sheet)
{
    sheet.runStart.assign(size_t(sheet.height) + 1, 0);
    for (int y = 0; y < sheet.height; ++y) {
        sheet.runStart[y] = int32_t(sheet.runX.size());
        const uint8_t* row = &sheet.rgba[size_t(y) * sheet.width * 4];
        for (int x = 0; x < sheet.width; ++x) {
            const RunKind kind = KindOf(row[x * 4 + 3]);
            if (x == 0 || kind != sheet.runKind.back()) {
                sheet.runX.push_back(x);
                sheet.runKind.push_back(kind);
            }
        }
    }
    sheet.runStart[sheet.height] = int32_t(sheet.runX.size());
}

inline void CopyTexels(uint8_t* dst, const uint8_t* texel, int64_t count)
{
    if (count <= 0) return;
    if constexpr (std::endian::native == std::endian::little) {
        // Four texels (16 bytes) become four pixels (12 bytes): two loads, two stores.
        for (; count >= 4; count -= 4, dst += 12, texel += 16) {
            uint64_t a, b;
            std::memcpy(&a, texel, 8);
            std::memcpy(&b, texel + 8, 8);
            const uint64_t low = (a & 0xFFFFFF) | ((a >> 32 & 0xFFFFFF) << 24) | ((b & 0xFFFF) << 48);
            const uint32_t high = uint32_t((b >> 16 & 0xFF) | ((b >> 32 & 0xFFFFFF) << 8));
            std::memcpy(dst, &low, 8);
            std::memcpy(dst + 8, &high, 4);
        }
    }
    for (; count > 0; --count, dst += 3, texel += 4) {
        dst[0] = texel[0];
        dst[1] = texel[1];
        dst[2] = texel[2];
    }
}

// Sheet texels [sx0, sx1) of row sy onto dst, run by run.
void BlitRow(const Sheet& sheet, int64_t sy, int64_t sx0, int64_t sx1, uint8_t* dst, const DrawStyle& style,
             TexelWay way)
{
    const int32_t* first = &sheet.runX[sheet.runStart[sy]];
    const int32_t* end = &sheet.runX[0] + sheet.runStart[sy + 1];
    const int32_t* run = std::upper_bound(first, end, int32_t(sx0)) - 1;
    const uint8_t* texel = &sheet.rgba[(size_t(sy) * sheet.width + size_t(sx0)) * 4];
    for (int64_t x = sx0; x < sx1; ++run) {
        const int64_t runEnd = std::min(sx1, run + 1 < end ? int64_t(run[1]) : int64_t(sheet.width));
        const int64_t count = runEnd - x;
        switch (sheet.runKind[run - &sheet.runX[0]]) {
        case RUN_CLEAR:
            break;
        case RUN_SOLID:
            if (way == WAY_PLAIN) {
                CopyTexels(dst, texel, count);
                break;
            }
            [[fallthrough]];
        default:
            PutTexels(dst, texel, count, style, way);
            break;
        }
        dst += count * 3;
        texel += count * 4;
        x = runEnd;
    }
}

void DrawUpright(const Picture& picture, int x, int y, const DrawStyle& style)
{
    // Clipped once to the target and to the sheet (outside the sheet is transparent).
    Sheet& sheet = *picture.sheet;
    const int64_t u0 = std::max({int64_t(0), -int64_t(x), -int64_t(picture.x)});
    const int64_t v0 = std::max({int64_t(0), -int64_t(y), -int64_t(picture.y)});
    const int64_t u1 = std::min({int64_t(picture.width), int64_t(width) - x, int64_t(sheet.width) - picture.x});
    const int64_t v1 = std::min({int64_t(picture.height), int64_t(height) - y, int64_t(sheet.height) - picture.y});
    if (u0 >= u1 || v0 >= v1) return;
    const TexelWay way = WayOf(style);
    // Row v of the drawn stretch: where it lands, and its first texel.
    auto target = [&](int64_t v) { return &pixels[(size_t(y + v) * width + size_t(x + u0)) * 3]; };
    auto source = [&](int64_t v) {
        return &sheet.rgba[(size_t(picture.y + v) * sheet.width + size_t(picture.x + u0)) * 4];
    };
    // Drawn without its transparency, or with none to honour, a picture is copied row by row.
    if (way == WAY_PLAIN && (style.opaque || sheet.opaque)) {
        for (int64_t v = v0; v < v1; ++v) CopyTexels(target(v), source(v), u1 - u0);
        return;
    }
    if (style.opaque) {
        for (int64_t v = v0; v < v1; ++v) PutTexels(target(v), source(v), u1 - u0, style, way);
        return;
    }
    if (sheet.runStart.empty()) MapRuns(sheet);
    for (int64_t v = v0; v < v1; ++v)
        BlitRow(sheet, picture.y + v, picture.x + u0, picture.x + u1, target(v), style, way);
}

// Narrows [first, last] to the steps k where start + k * step lies in [0, size).
bool NarrowRun(double start, double step, int size, double& first, double& last)
{
    if (step == 0) return start >= 0 && start < size;
    double a = (0 - start) / step, b = (size - start) / step;
    if (a > b) std::swap(a, b);
    first = std::max(first, std::floor(a));
    last = std::min(last, std::ceil(b));
    return first <= last;
}

// One row of a turned picture: count pixels from dst, the sample point (u, v) moving by
// (stepU, stepV) a pixel. Each pixel is tested; only the texel reads skip the sheet's bounds
// when the picture lies wholly inside its sheet.
template <TexelWay Way, bool Mirror, bool InSheet>
void TurnedRowAs(const Picture& picture, uint8_t* dst, int count, double u, double v, double stepU, double stepV,
                 const DrawStyle& drawStyle)
{
    // Locals, not reads through the references, as every pixel store may alias them.
    const DrawStyle style = drawStyle;
    const int pictureWidth = picture.width;
    const double uLimit = picture.width, vLimit = picture.height;
    const size_t rowBytes = size_t(picture.sheet->width) * 4;
    const uint8_t* origin =
        InSheet ? &picture.sheet->rgba[size_t(picture.y) * rowBytes + size_t(picture.x) * 4] : nullptr;
    for (int i = 0; i < count; ++i, dst += 3, u += stepU, v += stepV) {
        if (!(u >= 0 && v >= 0 && u < uLimit && v < vLimit)) continue;
        int iu = int(u);
        const int iv = int(v);
        if (Mirror) iu = pictureWidth - 1 - iu;
        if (InSheet) {
            PutTexelAs<Way>(dst, origin + size_t(iv) * rowBytes + size_t(iu) * 4, style);
        } else if (const uint8_t* texel = Texel(picture, iu, iv)) {
            PutTexelAs<Way>(dst, texel, style);
        }
    }
}

template <TexelWay Way>
void TurnedRowWay(const Picture& picture, bool mirror, bool inSheet, uint8_t* dst, int count, double u, double v,
                  double stepU, double stepV, const DrawStyle& style)
{
    if (mirror) {
        if (inSheet) TurnedRowAs<Way, true, true>(picture, dst, count, u, v, stepU, stepV, style);
        else TurnedRowAs<Way, true, false>(picture, dst, count, u, v, stepU, stepV, style);
    } else {
        if (inSheet) TurnedRowAs<Way, false, true>(picture, dst, count, u, v, stepU, stepV, style);
        else TurnedRowAs<Way, false, false>(picture, dst, count, u, v, stepU, stepV, style);
    }
}

void TurnedRow(const Picture& picture, bool mirror, bool inSheet, uint8_t* dst, int count, double u, double v,
               double stepU, double stepV, const DrawStyle& style, TexelWay way)
{
    switch (way) {
    case WAY_PLAIN: TurnedRowWay<WAY_PLAIN>(picture, mirror, inSheet, dst, count, u, v, stepU, stepV, style); break;
    case WAY_PLAIN_ADD:
        TurnedRowWay<WAY_PLAIN_ADD>(picture, mirror, inSheet, dst, count, u, v, stepU, stepV, style);
        break;
    case WAY_SHADED: TurnedRowWay<WAY_SHADED>(picture, mirror, inSheet, dst, count, u, v, stepU, stepV, style); break;
    }
}

// Each target pixel (px, py) takes the texel under its top-left corner, mapped back through
// the turn and the scale; upright at scale 1 this covers exactly what DrawImageAt would at
// (x - width / 2, y - height / 2).
void DrawTurned(const Picture& picture, const Placement& at, const DrawStyle& style)
{
    if (!(std::fabs(at.scale) >= 1e-6 && std::fabs(at.scale) <= 1e6) || !std::isfinite(at.angle)) return;
    if (!(std::fabs(at.cx) <= 1e9 && std::fabs(at.cy) <= 1e9)) return;
    // Whatever the turn, the picture lies within this distance of its centre: one far enough off
    // the target is dropped before any sine is taken.
    const double reach = std::fabs(at.scale) * std::hypot(double(picture.width), double(picture.height)) / 2 + 4;
    if (at.cx + reach < 0 || at.cy + reach < 0 || at.cx - reach > width || at.cy - reach > height) return;
    const double c = std::cos(at.angle), s = std::sin(at.angle);
    const double halfW = picture.width / 2.0, halfH = picture.height / 2.0;
    // Bounding box of the turned picture.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (int corner = 0; corner < 4; ++corner) {
        const double lx = ((corner & 1) ? halfW : -halfW) * at.scale;
        const double ly = ((corner & 2) ? halfH : -halfH) * at.scale;
        const double X = at.cx + lx * c - ly * s, Y = at.cy + lx * s + ly * c;
        minX = std::min(minX, X); maxX = std::max(maxX, X);
        minY = std::min(minY, Y); maxY = std::max(maxY, Y);
    }
    auto clampTo = [](double value, int limit) { return int(std::clamp(value, -1.0, double(limit))); };
    const int x0 = std::max(0, clampTo(std::floor(minX) - 1, width));
    const int x1 = std::min(width - 1, clampTo(std::ceil(maxX) + 1, width));
    const int y0 = std::max(0, clampTo(std::floor(minY) - 1, height));
    const int y1 = std::min(height - 1, clampTo(std::ceil(maxY) + 1, height));
    if (x0 > x1 || y0 > y1) return;
    // Nudges sample points that land on a texel edge to the texel they start, whatever
    // rounding the sine and cosine carry.
    const double nudge = 1e-7;
    const double stepU = c / at.scale, stepV = -s / at.scale;
    const TexelWay way = WayOf(style);
    const Sheet& sheet = *picture.sheet;
    const bool inSheet = picture.x >= 0 && picture.y >= 0 && int64_t(picture.x) + picture.width <= sheet.width &&
                         int64_t(picture.y) + picture.height <= sheet.height;
    for (int py = y0; py <= y1; ++py) {
        const double dy = py - at.cy;
        double dx = x0 - at.cx;
        double u = (dx * c + dy * s) / at.scale + halfW + nudge;
        double v = (-dx * s + dy * c) / at.scale + halfH + nudge;
        // Only the stretch of the row where both coordinates can be inside the picture is
        // walked (give or take a pixel); the test in the loop still decides every pixel.
        double first = 0, last = x1 - x0;
        if (!NarrowRun(u, stepU, picture.width, first, last) || !NarrowRun(v, stepV, picture.height, first, last))
            continue;
        const int from = std::max(0, int(first) - 1), to = std::min(x1 - x0, int(last) + 1);
        u += from * stepU;
        v += from * stepV;
        TurnedRow(picture, at.mirror, inSheet, &pixels[(size_t(py) * width + x0 + from) * 3], to - from + 1, u, v, stepU,
                  stepV, style, way);
    }
}

}  // namespace

void SoftCreate(int w, int h)
{
    width = w;
    height = h;
    pixels.assign(size_t(w) * h * 3, 0);
}

void SoftDestroy()
{
    width = height = 0;
    pixels.clear();
    pixels.shrink_to_fit();
}

void SoftClear()
{
    std::fill(pixels.begin(), pixels.end(), 0);
}

void SoftDrawPicture(const Picture& picture, const Placement& placement, const DrawStyle& style)
{
    if (pixels.empty()) return;
    if (!placement.rotated) {
        DrawUpright(picture, placement.x, placement.y, style);
        return;
    }
    // Turned by nothing at scale 1 about a whole pixel, a picture samples exactly the texels an
    // upright draw copies (sine 0 and cosine 1 are exact), so it takes the upright path.
    const double cx = placement.cx, cy = placement.cy;
    if (placement.angle == 0 && placement.scale == 1 && !placement.mirror && std::fabs(cx) <= 1e9 &&
        std::fabs(cy) <= 1e9 && cx == std::floor(cx) && cy == std::floor(cy)) {
        DrawUpright(picture, int(cx) - picture.width / 2, int(cy) - picture.height / 2, style);
        return;
    }
    DrawTurned(picture, placement, style);
}

void SoftFillBoxes(const std::vector<Box>& boxes, const uint8_t rgb[3], const DrawStyle& style)
{
    if (pixels.empty()) return;
    const uint8_t texel[4] = {rgb[0], rgb[1], rgb[2], 255};
    Source source;
    if (!Shade(texel, style, source)) return;
    // A fully opaque colour over alpha or none blends to itself.
    const bool paint = style.mode != BLEND_ADD && source.a == 255;
    for (const Box& box : boxes) {
        for (int y = box.y; y < box.y + box.height; ++y) {
            uint8_t* dst = &pixels[(size_t(y) * width + box.x) * 3];
            if (paint) {
                for (int i = 0; i < box.width; ++i, dst += 3) {
                    dst[0] = uint8_t(source.r);
                    dst[1] = uint8_t(source.g);
                    dst[2] = uint8_t(source.b);
                }
                continue;
            }
            for (int i = 0; i < box.width; ++i, dst += 3) Blend(dst, source, style.mode);
        }
    }
}

bool SoftReadPixel(int x, int y, uint8_t rgb[3])
{
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
    rgb[0] = p[0];
    rgb[1] = p[1];
    rgb[2] = p[2];
    return true;
}

const uint8_t* SoftPixels()
{
    return pixels.data();
}
