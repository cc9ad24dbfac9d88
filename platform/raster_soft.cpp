// The software picture: plain memory and our own blending, so every pixel is exactly
//   a = texel alpha * amount / 255 (truncated)
//   alpha:    out = (src * a + dst * (255 - a)) / 255, rounded to nearest
//   additive: out = min(255, dst + src * a / 255 rounded to nearest)
// with the tint applied to the source first: src = channel * tint / 255, rounded to nearest.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <list>
#include <memory>
#include <unordered_map>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/kit.h"
#include "platform/raster.h"

namespace {

int width = 0, height = 0;
// Four bytes a pixel, R G B and one unused, the same order as a sheet's texels: an opaque stretch
// of a sheet is copied as it is, and the window takes the rows without conversion.
std::vector<uint32_t> pixels;

inline uint8_t* PixelAt(int64_t x, int64_t y)
{
    return reinterpret_cast<uint8_t*>(&pixels[size_t(y) * width + size_t(x)]);
}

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

// A source made ready to blend onto any pixel: what each channel adds (additive), or its weighted
// share with the rounding (alpha and none), so a pixel costs one multiply a channel at most.
struct Blend {
    bool add = false;
    int keep = 0;      // 255 - a
    int part[3] = {};  // additive: Div255Round(source * a); otherwise source * a + 127
};

inline Blend Prepare(const Source& s, int mode)
{
    Blend blend;
    blend.add = mode == BLEND_ADD;
    blend.keep = 255 - s.a;
    const int channels[3] = {s.r, s.g, s.b};
    for (int c = 0; c < 3; ++c) blend.part[c] = blend.add ? Div255Round(channels[c] * s.a) : channels[c] * s.a + 127;
    return blend;
}

inline void Apply(uint8_t* dst, const Blend& blend)
{
    if (blend.add) {
        for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(std::min(255, dst[c] + blend.part[c]));
        return;
    }
    for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>((blend.part[c] + dst[c] * blend.keep) / 255);
}

// The last texels shaded in a draw and the blends they gave, one for each of a few slots picked
// by the texel: pictures are mostly a few flat colours, so a draw mostly meets the texel it has
// just shaded, or one it shaded before its runs went from one colour to another and back.
struct ShadeMemo {
    struct Entry {
        uint32_t texel = 0;
        bool known = false;
        const Blend* blend = nullptr;   // null when the texel leaves the pixel as it is
        Blend made;
    };
    const Entry* last = nullptr;
    Entry entries[4];
};

// The texel's blend, or null when it leaves the pixel as it is.
inline const Blend* ShadeOnce(const uint8_t* texel, const DrawStyle& style, ShadeMemo& memo)
{
    uint32_t word;
    std::memcpy(&word, texel, 4);
    if (memo.last && memo.last->texel == word) return memo.last->blend;
    ShadeMemo::Entry& entry = memo.entries[(word * 0x9E3779B1u) >> 30];
    if (!entry.known || word != entry.texel) {
        entry.texel = word;
        entry.known = true;
        Source source;
        entry.blend = Shade(texel, style, source) ? &entry.made : nullptr;
        if (entry.blend) entry.made = Prepare(source, style.mode);
    }
    memo.last = &entry;
    return entry.blend;
}

// A draw's style made ready to shade texels one by one with no memo, for the walk across a turned
// picture: its samples step from texel to texel, so it seldom meets the texel it has just shaded,
// and a memo's misses cost more than the sums.
struct Shading {
    unsigned amount = 255;
    bool opaque = false, add = false, tinted = false;
    uint8_t tint[3] = {255, 255, 255};
#ifdef __SSE2__
    __m128i tintLanes = _mm_set1_epi16(255);
#endif
};

Shading ShadingOf(const DrawStyle& style)
{
    Shading shading;
    shading.amount = unsigned(style.amount);
    shading.opaque = style.opaque;
    shading.add = style.mode == BLEND_ADD;
    shading.tinted = style.tint[0] != 255 || style.tint[1] != 255 || style.tint[2] != 255;
    std::copy(style.tint, style.tint + 3, shading.tint);
#ifdef __SSE2__
    shading.tintLanes = _mm_setr_epi16(style.tint[0], style.tint[1], style.tint[2], 255, 0, 0, 0, 0);
#endif
    return shading;
}

#ifdef __SSE2__
// Div255Round in each 16-bit lane, for values up to 255 * 255 + 127, with no division.
inline __m128i Div255RoundLanes(__m128i value)
{
    const __m128i up = _mm_add_epi16(value, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(up, _mm_srli_epi16(up, 8)), 8);
}
#endif

// The same pixel as Shade then Apply. The three channels are summed side by side in 16-bit lanes
// where the processor has them (a product of two bytes plus 255 times a third fits one); the
// pixel's fourth byte, which means nothing, is blended along with them.
__attribute__((always_inline)) inline void PutShaded(uint8_t* dst, const uint8_t* texel, const Shading& shading)
{
    // alpha * amount / 255, truncated: exact this way for every product of two bytes.
    const int a = int((shading.opaque ? 255u : texel[3]) * shading.amount * 0x8081u >> 23);
    if (a == 0) return;
#ifdef __SSE2__
    uint32_t texelWord, pixelWord;
    std::memcpy(&texelWord, texel, 4);
    std::memcpy(&pixelWord, dst, 4);
    const __m128i zero = _mm_setzero_si128();
    __m128i source = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(texelWord)), zero);
    if (shading.tinted) source = Div255RoundLanes(_mm_mullo_epi16(source, shading.tintLanes));
    const __m128i pixel = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(pixelWord)), zero);
    const __m128i weighted = _mm_mullo_epi16(source, _mm_set1_epi16(int16_t(a)));
    // Packed back to bytes with saturation, which is the additive blend's cap at 255.
    const __m128i out = shading.add ? _mm_add_epi16(pixel, Div255RoundLanes(weighted))
                                    : Div255RoundLanes(_mm_add_epi16(
                                          weighted, _mm_mullo_epi16(pixel, _mm_set1_epi16(int16_t(255 - a)))));
    pixelWord = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
    std::memcpy(dst, &pixelWord, 4);
#else
    Source source;
    source.a = a;
    source.r = Div255Round(texel[0] * shading.tint[0]);
    source.g = Div255Round(texel[1] * shading.tint[1]);
    source.b = Div255Round(texel[2] * shading.tint[2]);
    Apply(dst, Prepare(source, shading.add ? BLEND_ADD : BLEND_ALPHA));
#endif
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
// WAY_RECORD copies the texel itself, alpha and all, into a picture of texels.
enum TexelWay { WAY_PLAIN, WAY_PLAIN_ADD, WAY_SHADED, WAY_RECORD };

TexelWay WayOf(const DrawStyle& style)
{
    if (style.amount != 255 || style.tint[0] != 255 || style.tint[1] != 255 || style.tint[2] != 255)
        return WAY_SHADED;
    return style.mode == BLEND_ADD ? WAY_PLAIN_ADD : WAY_PLAIN;
}

// The same pixel as Shade then Blend, taking the short cuts the way allows.
template <TexelWay Way>
inline void PutTexelAs(uint8_t* dst, const uint8_t* texel, const DrawStyle& style, ShadeMemo& memo)
{
    if (Way == WAY_RECORD) {
        std::memcpy(dst, texel, 4);
        return;
    }
    if (Way == WAY_SHADED) {
        if (const Blend* blend = ShadeOnce(texel, style, memo)) Apply(dst, *blend);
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

// count texels in a row, each with the way's own loop. The style and memo are the draw's own
// locals (out of reach of the pixel stores); the memo goes from run to run, as a picture's runs
// are mostly of one colour.
template <TexelWay Way>
inline void PutTexelsAs(uint8_t* dst, const uint8_t* texel, int64_t count, const DrawStyle& style, ShadeMemo& memo)
{
    for (int64_t i = 0; i < count; ++i, dst += 4, texel += 4) PutTexelAs<Way>(dst, texel, style, memo);
}

// Texel runs by alpha: a row is walked run by run, so transparent stretches cost nothing and
// opaque ones are plain copies whenever the style lets the texel through unchanged.
enum RunKind : uint8_t { RUN_CLEAR, RUN_SOLID, RUN_MIXED };

inline RunKind KindOf(uint8_t alpha)
{
    return alpha == 0 ? RUN_CLEAR : alpha == 255 ? RUN_SOLID : RUN_MIXED;
}

// Calls found(x, end, kind) for each run of one kind of texel in count texels from rgba.
template <typename Found>
void ForEachRun(const uint8_t* rgba, int count, Found found)
{
    const uint8_t* alpha = rgba + 3;
    for (int x = 0; x < count;) {
        const int start = x;
        const RunKind kind = KindOf(alpha[x * 4]);
        // To the run's end, one kind of texel at a time.
        if (kind == RUN_CLEAR)
            while (++x < count && alpha[x * 4] == 0) {}
        else if (kind == RUN_SOLID)
            while (++x < count && alpha[x * 4] == 255) {}
        else
            while (++x < count && KindOf(alpha[x * 4]) == RUN_MIXED) {}
        found(start, x, kind);
    }
}

void MapRuns(Sheet& sheet)
{
    sheet.runStart.assign(size_t(sheet.height) + 1, 0);
    for (int y = 0; y < sheet.height; ++y) {
        sheet.runStart[y] = int32_t(sheet.runX.size());
        ForEachRun(&sheet.rgba[size_t(y) * sheet.width * 4], sheet.width, [&sheet](int x, int, RunKind kind) {
            sheet.runX.push_back(x);
            sheet.runKind.push_back(kind);
        });
    }
    sheet.runStart[sheet.height] = int32_t(sheet.runX.size());
}

inline void CopyTexels(uint8_t* dst, const uint8_t* texel, int64_t count)
{
    if (count >= 32) {
        std::memcpy(dst, texel, size_t(count) * 4);
        return;
    }
    // Sprites are mostly short runs, cheaper copied here than through a call.
    for (; count >= 4; count -= 4, dst += 16, texel += 16) std::memcpy(dst, texel, 16);
    for (; count > 0; --count, dst += 4, texel += 4) std::memcpy(dst, texel, 4);
}

// count texels of one run onto dst.
template <TexelWay Way>
inline void PutRunAs(uint8_t* dst, const uint8_t* texel, int64_t count, RunKind kind, const DrawStyle& style,
                     ShadeMemo& memo)
{
    if (Way == WAY_PLAIN && kind == RUN_SOLID)
        CopyTexels(dst, texel, count);
    else
        PutTexelsAs<Way>(dst, texel, count, style, memo);
}

// Sheet texels [sx0, sx1) of row sy onto dst, run by run.
template <TexelWay Way>
inline void BlitRowAs(const Sheet& sheet, int64_t sy, int64_t sx0, int64_t sx1, uint8_t* dst, const DrawStyle& style,
                      ShadeMemo& memo)
{
    const int32_t* first = &sheet.runX[sheet.runStart[sy]];
    const int32_t* end = &sheet.runX[0] + sheet.runStart[sy + 1];
    const int32_t* run = sx0 == 0 ? first : std::upper_bound(first, end, int32_t(sx0)) - 1;
    const uint8_t* texel = &sheet.rgba[(size_t(sy) * sheet.width + size_t(sx0)) * 4];
    for (int64_t x = sx0; x < sx1; ++run) {
        const int64_t runEnd = std::min(sx1, run + 1 < end ? int64_t(run[1]) : int64_t(sheet.width));
        const int64_t count = runEnd - x;
        const RunKind kind = RunKind(sheet.runKind[run - &sheet.runX[0]]);
        if (kind != RUN_CLEAR) PutRunAs<Way>(dst, texel, count, kind, style, memo);
        dst += count * 4;
        texel += count * 4;
        x = runEnd;
    }
}

// Sheet texels [sx0, sx1) of rows sy0 to sy1 - 1, the first landing at dst and each next a target
// row further on.
template <TexelWay Way>
void UprightRowsAs(const Sheet& sheet, int64_t sx0, int64_t sx1, int64_t sy0, int64_t sy1, uint8_t* dst,
                   const DrawStyle& drawStyle)
{
    const DrawStyle style = drawStyle;
    ShadeMemo memo;
    const size_t rowBytes = size_t(width) * 4;
    for (int64_t sy = sy0; sy < sy1; ++sy, dst += rowBytes) {
        if (style.opaque)
            PutTexelsAs<Way>(dst, &sheet.rgba[(size_t(sy) * sheet.width + size_t(sx0)) * 4], sx1 - sx0, style, memo);
        else
            BlitRowAs<Way>(sheet, sy, sx0, sx1, dst, style, memo);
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
    auto target = [&](int64_t v) { return PixelAt(x + u0, y + v); };
    auto source = [&](int64_t v) {
        return &sheet.rgba[(size_t(picture.y + v) * sheet.width + size_t(picture.x + u0)) * 4];
    };
    // Drawn without its transparency, or with none to honour, a picture is copied row by row.
    if (way == WAY_PLAIN && (style.opaque || sheet.opaque)) {
        for (int64_t v = v0; v < v1; ++v) CopyTexels(target(v), source(v), u1 - u0);
        return;
    }
    if (!style.opaque && sheet.runStart.empty()) MapRuns(sheet);
    const int64_t sx0 = picture.x + u0, sx1 = picture.x + u1, sy0 = picture.y + v0, sy1 = picture.y + v1;
    switch (way) {
    case WAY_PLAIN: UprightRowsAs<WAY_PLAIN>(sheet, sx0, sx1, sy0, sy1, target(v0), style); break;
    case WAY_PLAIN_ADD: UprightRowsAs<WAY_PLAIN_ADD>(sheet, sx0, sx1, sy0, sy1, target(v0), style); break;
    case WAY_SHADED: UprightRowsAs<WAY_SHADED>(sheet, sx0, sx1, sy0, sy1, target(v0), style); break;
    case WAY_RECORD: break;   // only a turned picture is recorded
    }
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

// Where a walk reads a picture's texels: for a picture wholly inside its sheet, rows rowBytes
// apart from origin, its top-left texel; otherwise (origin null) each read is tested against the
// sheet's bounds.
struct TexelRows {
    const uint8_t* origin = nullptr;
    size_t rowBytes = 0;
};

// Where one row of a walk starts: count pixels from dst, the first sampled at (u, v).
struct RowWalk {
    uint8_t* dst = nullptr;
    int count = 0;
    double u = 0, v = 0;
};

// Four rows of a turned picture, each sample point moving by (stepU, stepV) a pixel. Each pixel is
// tested; only the texel reads skip the sheet's bounds when the picture lies wholly inside its
// sheet. A row's sample point is a chain of sums, each waiting on the one before; rows walked
// side by side keep the processor busy while it waits.
template <TexelWay Way, bool Mirror, bool InSheet>
void TurnedRowsAs(const Picture& picture, const TexelRows& rows, RowWalk a, RowWalk b, RowWalk c, RowWalk d,
                  double stepU, double stepV, const DrawStyle& drawStyle)
{
    // Locals, not reads through the references, as every pixel store may alias them.
    const DrawStyle style = drawStyle;
    const int pictureWidth = picture.width;
    const double uLimit = picture.width, vLimit = picture.height;
    const size_t rowBytes = rows.rowBytes;
    const uint8_t* origin = rows.origin;
    const Shading shading = ShadingOf(style);
    ShadeMemo unused;   // only shaded texels use one, and the walk shades them without
    auto put = [&](uint8_t* dst, const uint8_t* texel) {
        if constexpr (Way == WAY_SHADED)
            PutShaded(dst, texel, shading);
        else
            PutTexelAs<Way>(dst, texel, style, unused);
    };
    auto step = [&](RowWalk& walk) {
        if (walk.u >= 0 && walk.v >= 0 && walk.u < uLimit && walk.v < vLimit) {
            int iu = int(walk.u);
            const int iv = int(walk.v);
            if (Mirror) iu = pictureWidth - 1 - iu;
            if (InSheet) {
                put(walk.dst, origin + size_t(iv) * rowBytes + size_t(iu) * 4);
            } else if (const uint8_t* texel = Texel(picture, iu, iv)) {
                put(walk.dst, texel);
            }
        }
        walk.dst += 4;
        walk.u += stepU;
        walk.v += stepV;
    };
    const int all = std::min({a.count, b.count, c.count, d.count});
    for (int i = 0; i < all; ++i) {
        step(a);
        step(b);
        step(c);
        step(d);
    }
    for (int i = all; i < a.count; ++i) step(a);
    for (int i = all; i < b.count; ++i) step(b);
    for (int i = all; i < c.count; ++i) step(c);
    for (int i = all; i < d.count; ++i) step(d);
}

template <TexelWay Way>
void TurnedRowsWay(const Picture& picture, bool mirror, const TexelRows& rows, const RowWalk (&walks)[4],
                   double stepU, double stepV, const DrawStyle& style)
{
    const auto& [a, b, c, d] = walks;
    if (mirror) {
        if (rows.origin) TurnedRowsAs<Way, true, true>(picture, rows, a, b, c, d, stepU, stepV, style);
        else TurnedRowsAs<Way, true, false>(picture, rows, a, b, c, d, stepU, stepV, style);
    } else {
        if (rows.origin) TurnedRowsAs<Way, false, true>(picture, rows, a, b, c, d, stepU, stepV, style);
        else TurnedRowsAs<Way, false, false>(picture, rows, a, b, c, d, stepU, stepV, style);
    }
}

void TurnedRows(const Picture& picture, bool mirror, const TexelRows& rows, const RowWalk (&walks)[4],
                double stepU, double stepV, const DrawStyle& style, TexelWay way)
{
    switch (way) {
    case WAY_PLAIN: TurnedRowsWay<WAY_PLAIN>(picture, mirror, rows, walks, stepU, stepV, style); break;
    case WAY_PLAIN_ADD: TurnedRowsWay<WAY_PLAIN_ADD>(picture, mirror, rows, walks, stepU, stepV, style); break;
    case WAY_SHADED: TurnedRowsWay<WAY_SHADED>(picture, mirror, rows, walks, stepU, stepV, style); break;
    case WAY_RECORD: TurnedRowsWay<WAY_RECORD>(picture, mirror, rows, walks, stepU, stepV, style); break;
    }
}

// A turned picture's box on the target, unclipped, and how its sample point moves.
struct Turn {
    double c, s;                  // cosine and sine of the turn
    double halfW, halfH;
    double stepU, stepV;          // the sample point's move for one pixel to the right
    int left, right, top, bottom; // columns and rows that may hold samples, with a pixel to spare
    bool whole;                   // the box is as large as the picture's, not held near the target
};

// False when nothing of the picture can reach the target (or the turn is not a number).
bool MakeTurn(const Picture& picture, const Placement& at, Turn& turn)
{
    if (!(std::fabs(at.scale) >= 1e-6 && std::fabs(at.scale) <= 1e6) || !std::isfinite(at.angle)) return false;
    if (!(std::fabs(at.cx) <= 1e9 && std::fabs(at.cy) <= 1e9)) return false;
    // Whatever the turn, the picture lies within this distance of its centre: one far enough off
    // the target is dropped before any sine is taken.
    // (The squares are exact, and the root within a hair of the true diagonal, far inside the
    // four pixels to spare.)
    const double diagonal = std::sqrt(double(picture.width) * picture.width + double(picture.height) * picture.height);
    const double reach = std::fabs(at.scale) * diagonal / 2 + 4;
    if (at.cx + reach < 0 || at.cy + reach < 0 || at.cx - reach > width || at.cy - reach > height) return false;
    turn.c = std::cos(at.angle);
    turn.s = std::sin(at.angle);
    turn.halfW = picture.width / 2.0;
    turn.halfH = picture.height / 2.0;
    // Bounding box of the turned picture.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (int corner = 0; corner < 4; ++corner) {
        const double lx = ((corner & 1) ? turn.halfW : -turn.halfW) * at.scale;
        const double ly = ((corner & 2) ? turn.halfH : -turn.halfH) * at.scale;
        const double X = at.cx + lx * turn.c - ly * turn.s, Y = at.cy + lx * turn.s + ly * turn.c;
        minX = std::min(minX, X); maxX = std::max(maxX, X);
        minY = std::min(minY, Y); maxY = std::max(maxY, Y);
    }
    // Held within a target's width or height of the target, so a picture grown huge keeps to
    // numbers an int holds.
    turn.whole = true;
    auto clampTo = [&turn](double value, int limit) {
        const double held = std::clamp(value, -1.0 - limit, 2.0 * limit);
        turn.whole = turn.whole && held == value;
        return int(held);
    };
    turn.left = clampTo(std::floor(minX) - 1, width);
    turn.right = clampTo(std::ceil(maxX) + 1, width);
    turn.top = clampTo(std::floor(minY) - 1, height);
    turn.bottom = clampTo(std::ceil(maxY) + 1, height);
    turn.stepU = turn.c / at.scale;
    turn.stepV = -turn.s / at.scale;
    return true;
}

bool InSheet(const Picture& picture)
{
    const Sheet& sheet = *picture.sheet;
    return picture.x >= 0 && picture.y >= 0 && int64_t(picture.x) + picture.width <= sheet.width &&
           int64_t(picture.y) + picture.height <= sheet.height;
}

// A picture packed into rows of its own, kept from walk to walk.
std::vector<uint8_t> packedTexels;

// The rows a walk covering `walked` pixels reads. A turn reads its picture's rows in steps across
// them; in a wide sheet those rows lie a sheet's width apart, where the cache holds few of them at
// once, so a picture not much larger than the walk is first packed into rows of its own.
TexelRows RowsFor(const Picture& picture, int64_t walked)
{
    if (!InSheet(picture)) return {};
    const Sheet& sheet = *picture.sheet;
    const size_t sheetRow = size_t(sheet.width) * 4, pictureRow = size_t(picture.width) * 4;
    const uint8_t* origin = sheet.rgba.data() + size_t(picture.y) * sheetRow + size_t(picture.x) * 4;
    if (sheetRow == pictureRow || int64_t(picture.width) * picture.height > 2 * walked) return {origin, sheetRow};
    packedTexels.resize(pictureRow * size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(&packedTexels[y * pictureRow], origin + y * sheetRow, pictureRow);
    return {packedTexels.data(), pictureRow};
}

// Row py of a turned picture, walked over columns x0 to x1 with the row's pixel x0 at rowStart.
// Each target pixel (px, py) takes the texel under its top-left corner, mapped back through the
// turn and the scale; upright at scale 1 this covers exactly what DrawImageAt would at
// (x - width / 2, y - height / 2). What a row draws depends on x0 - cx and py - cy, never on
// where on the target the picture stands.
RowWalk StartRow(const Picture& picture, const Placement& at, const Turn& turn, int x0, int x1, int py,
                 uint8_t* rowStart)
{
    // Nudges sample points that land on a texel edge to the texel they start, whatever
    // rounding the sine and cosine carry.
    const double nudge = 1e-7;
    const double dy = py - at.cy;
    const double dx = x0 - at.cx;
    double u = (dx * turn.c + dy * turn.s) / at.scale + turn.halfW + nudge;
    double v = (-dx * turn.s + dy * turn.c) / at.scale + turn.halfH + nudge;
    // Only the stretch of the row where both coordinates can be inside the picture is
    // walked (give or take a pixel); the test in the loop still decides every pixel.
    double first = 0, last = x1 - x0;
    if (!NarrowRun(u, turn.stepU, picture.width, first, last) || !NarrowRun(v, turn.stepV, picture.height, first, last))
        return {};
    const int from = std::max(0, int(first) - 1), to = std::min(x1 - x0, int(last) + 1);
    return {rowStart + size_t(from) * 4, to - from + 1, u + from * turn.stepU, v + from * turn.stepV};
}

// Rows top to bottom of a turned picture over columns x0 to x1, row py's pixel x0 at
// rowStart(py), four at a time.
template <typename RowStartAt>
void WalkTurn(const Picture& picture, const TexelRows& rows, const Placement& at, const Turn& turn, int x0, int x1,
              int top, int bottom, RowStartAt rowStart, const DrawStyle& style, TexelWay way)
{
    for (int py = top; py <= bottom; py += 4) {
        // Each made once where it stands, rather than cleared first and then filled.
        auto walk = [&](int r) {
            return py + r <= bottom ? StartRow(picture, at, turn, x0, x1, py + r, rowStart(py + r)) : RowWalk{};
        };
        const RowWalk walks[4] = {walk(0), walk(1), walk(2), walk(3)};
        TurnedRows(picture, at.mirror, rows, walks, turn.stepU, turn.stepV, style, way);
    }
}

// Turned pictures kept as upright ones. Drawn with its centre on a whole pixel, a turned picture
// covers the same pixels with the same texels wherever it stands, as long as its rows start the
// same distance from the centre (see StartRow): at its box's left column, or at the target's
// left edge for a picture standing across it. So such a turn's texels are laid out once in a
// picture of their own, which then draws as an upright picture does, run by run: a sprite that
// keeps its turn from frame to frame (or comes back to it) costs a copy. Only draws that honour
// transparency use it, as the pixels of the copy no sample reached hold alpha 0.
struct TurnKey {
    uint64_t sheet;
    int x, y, width, height;
    uint64_t scale, angle;   // their bits
    int left;                // the column rows start from, less the centre's
    bool mirror;
    bool operator==(const TurnKey&) const = default;
};

struct TurnKeyHash {
    size_t operator()(const TurnKey& k) const
    {
        uint64_t h = k.sheet * 0x9E3779B97F4A7C15ull;
        for (uint64_t part : {uint64_t(uint32_t(k.x)) << 32 | uint32_t(k.y),
                              uint64_t(uint32_t(k.width)) << 32 | uint32_t(k.height), k.scale, k.angle,
                              uint64_t(uint32_t(k.left)) << 1 | uint64_t(k.mirror)})
            h = (h ^ part) * 0x100000001B3ull + (h >> 29);
        // Stirred so every bit of the key reaches every bit of the hash.
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
        return size_t(h ^ (h >> 31));
    }
};

// A copy keeps only the runs a draw can see: count texels of one kind from column x, stored one
// after another in the copy's texels from texel `first` on. Transparent stretches are not kept,
// so drawing a copy costs its visible texels and nothing for the corners a turn leaves empty.
struct CopyRun {
    int32_t x, count;
    uint32_t first;
    RunKind kind;
};

struct TurnedCopy {
    int width = 0, height = 0;
    int top = 0;                   // the copy's first row less the centre's
    std::vector<uint32_t> rowRuns; // row r's runs are runs[rowRuns[r]] up to runs[rowRuns[r + 1]]
    std::vector<CopyRun> runs;
    std::vector<uint8_t> texels;
    std::list<TurnKey>::iterator age;
};

constexpr size_t TURN_COPIES_BUDGET = 16 << 20;   // bytes of texels and runs kept
constexpr int64_t TURN_COPY_MAX_PIXELS = 256 * 256;
constexpr size_t TURN_COPY_OVERHEAD = 128;       // what a copy costs besides its texels and runs

bool keepTurnedCopies = true;
std::unordered_map<TurnKey, TurnedCopy, TurnKeyHash> turnedCopies;
// Hashes of turns drawn lately without a copy: a copy is made the second time a turn is drawn,
// so a picture that keeps turning, whose turns never come back, is walked and never copied.
// Two hashes share a slot, the newer first, so two turns drawn in turn don't keep pushing each
// other out. A clash of hashes only makes a copy early.
constexpr int TURNS_SEEN_BITS = 11;
uint64_t turnsSeen[size_t(1) << TURNS_SEEN_BITS][2];
std::list<TurnKey> turnAges;   // most recently drawn first
size_t turnedBytes = 0;

size_t CopyBytes(const TurnedCopy& copy)
{
    return TURN_COPY_OVERHEAD + copy.texels.size() + copy.runs.size() * sizeof(CopyRun) +
           copy.rowRuns.size() * sizeof(uint32_t);
}

void ForgetOldestTurns()
{
    while (turnedBytes > TURN_COPIES_BUDGET && !turnAges.empty()) {
        auto oldest = turnedCopies.find(turnAges.back());
        turnedBytes -= CopyBytes(oldest->second);
        turnedCopies.erase(oldest);
        turnAges.pop_back();
    }
}

void ForgetAllTurns()
{
    std::fill(&turnsSeen[0][0], &turnsSeen[0][0] + 2 * (size_t(1) << TURNS_SEEN_BITS), 0);
    turnedCopies.clear();
    turnAges.clear();
    turnedBytes = 0;
}

// A turn being laid out as a copy, kept from copy to copy: its walked rows, then their runs and
// texels.
std::vector<uint8_t> walkedTexels, keptTexels;
std::vector<CopyRun> keptRuns;

// Lays out the copy's rows from the sample walk, walked into scratch rows and then kept run by run.
void RecordTurn(const Picture& picture, const Placement& at, const Turn& turn, int x0, TurnedCopy& copy)
{
    copy.width = turn.right - x0 + 1;
    copy.height = turn.bottom - turn.top + 1;
    copy.top = turn.top - int(at.cy);
    copy.rowRuns.resize(size_t(copy.height) + 1);
    keptRuns.clear();
    keptTexels.clear();
    const size_t rowBytes = size_t(copy.width) * 4;
    walkedTexels.assign(rowBytes * copy.height, 0);
    const DrawStyle record;
    const TexelRows rows = RowsFor(picture, int64_t(copy.width) * copy.height);
    WalkTurn(picture, rows, at, turn, x0, turn.right, turn.top, turn.bottom,
             [&](int py) { return &walkedTexels[size_t(py - turn.top) * rowBytes]; }, record, WAY_RECORD);
    for (int r = 0; r < copy.height; ++r) {
        const uint8_t* row = &walkedTexels[size_t(r) * rowBytes];
        copy.rowRuns[r] = uint32_t(keptRuns.size());
        ForEachRun(row, copy.width, [&](int x, int end, RunKind kind) {
            if (kind == RUN_CLEAR) return;
            keptRuns.push_back({x, end - x, uint32_t(keptTexels.size() / 4), kind});
            keptTexels.insert(keptTexels.end(), row + size_t(x) * 4, row + size_t(end) * 4);
        });
    }
    copy.rowRuns[copy.height] = uint32_t(keptRuns.size());
    copy.runs = keptRuns;
    copy.texels = keptTexels;
}

// The copy of this turn with its rows starting at column x0, made now if there is none; null when
// it is not to be kept.
const TurnedCopy* TurnedCopyFor(const Picture& picture, const Placement& at, const Turn& turn, int x0)
{
    if (int64_t(turn.right - x0 + 1) * (turn.bottom - turn.top + 1) > TURN_COPY_MAX_PIXELS) return nullptr;
    TurnKey key{picture.sheet->serial, picture.x, picture.y, picture.width, picture.height,
                std::bit_cast<uint64_t>(at.scale), std::bit_cast<uint64_t>(at.angle), x0 - int(at.cx), at.mirror};
    const size_t hash = TurnKeyHash()(key);
    auto found = turnedCopies.find(key);
    if (found != turnedCopies.end()) {
        turnAges.splice(turnAges.begin(), turnAges, found->second.age);
        return &found->second;
    }
    uint64_t* seen = turnsSeen[uint64_t(hash) >> (64 - TURNS_SEEN_BITS)];
    const uint64_t mark = uint64_t(hash) | 1;   // never 0, an empty place
    if (seen[0] != mark && seen[1] != mark) {
        seen[1] = seen[0];
        seen[0] = mark;
        return nullptr;
    }
    TurnedCopy& copy = turnedCopies[key];
    turnAges.push_front(key);
    copy.age = turnAges.begin();
    RecordTurn(picture, at, turn, x0, copy);
    turnedBytes += CopyBytes(copy);
    ForgetOldestTurns();
    return turnedCopies.count(key) ? &copy : nullptr;
}

// A copy with its top-left at (x, y), clipped to the target.
template <TexelWay Way>
void DrawCopyAs(const TurnedCopy& copy, int x, int y, const DrawStyle& drawStyle)
{
    const int64_t u0 = std::max(int64_t(0), -int64_t(x)), v0 = std::max(int64_t(0), -int64_t(y));
    const int64_t u1 = std::min(int64_t(copy.width), int64_t(width) - x);
    const int64_t v1 = std::min(int64_t(copy.height), int64_t(height) - y);
    if (u0 >= u1 || v0 >= v1) return;
    const DrawStyle style = drawStyle;
    ShadeMemo memo;
    for (int64_t v = v0; v < v1; ++v) {
        uint8_t* row = PixelAt(x, y + v);
        for (uint32_t r = copy.rowRuns[v]; r < copy.rowRuns[v + 1]; ++r) {
            const CopyRun& run = copy.runs[r];
            const int64_t from = std::max(int64_t(run.x), u0), to = std::min(int64_t(run.x) + run.count, u1);
            if (from < to)
                PutRunAs<Way>(row + from * 4, &copy.texels[(run.first + size_t(from - run.x)) * 4], to - from,
                              run.kind, style, memo);
        }
    }
}

void DrawCopy(const TurnedCopy& copy, int x, int y, const DrawStyle& style)
{
    switch (WayOf(style)) {
    case WAY_PLAIN: DrawCopyAs<WAY_PLAIN>(copy, x, y, style); break;
    case WAY_PLAIN_ADD: DrawCopyAs<WAY_PLAIN_ADD>(copy, x, y, style); break;
    case WAY_SHADED: DrawCopyAs<WAY_SHADED>(copy, x, y, style); break;
    case WAY_RECORD: break;   // only a turned picture is recorded
    }
}

void DrawTurned(const Picture& picture, const Placement& at, const DrawStyle& style)
{
    Turn turn;
    if (!MakeTurn(picture, at, turn)) return;
    const int x0 = std::max(0, turn.left), x1 = std::min(width - 1, turn.right);
    const int y0 = std::max(0, turn.top), y1 = std::min(height - 1, turn.bottom);
    if (x0 > x1 || y0 > y1) return;
    if (keepTurnedCopies && !style.opaque && turn.whole && at.cx == std::floor(at.cx) && at.cy == std::floor(at.cy)) {
        if (const TurnedCopy* copy = TurnedCopyFor(picture, at, turn, x0)) {
            DrawCopy(*copy, x0, int(at.cy) + copy->top, style);
            return;
        }
    }
    const TexelWay way = WayOf(style);
    const TexelRows rows = RowsFor(picture, int64_t(x1 - x0 + 1) * (y1 - y0 + 1));
    WalkTurn(picture, rows, at, turn, x0, x1, y0, y1, [x0](int py) { return PixelAt(x0, py); }, style, way);
}

}  // namespace

void SoftCreate(int w, int h)
{
    width = w;
    height = h;
    pixels.assign(size_t(w) * h, 0);
}

void SoftDestroy()
{
    ForgetAllTurns();
    for (std::vector<uint8_t>* scratch : {&packedTexels, &walkedTexels, &keptTexels}) *scratch = {};
    keptRuns = {};
    width = height = 0;
    pixels.clear();
    pixels.shrink_to_fit();
}

void SoftKeepTurnedCopies(bool keep)
{
    keepTurnedCopies = keep;
    ForgetAllTurns();
}

void SoftClear()
{
    std::fill(pixels.begin(), pixels.end(), 0);
}

void SoftDrawPicture(const Picture& picture, const Placement& placement, const DrawStyle& style)
{
    if (pixels.empty() || !PrepareSheet(*picture.sheet)) return;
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
    const uint8_t painted[4] = {uint8_t(source.r), uint8_t(source.g), uint8_t(source.b), 0};
    uint32_t paintedPixel;
    std::memcpy(&paintedPixel, painted, 4);
    const Blend blend = Prepare(source, style.mode);
    for (const Box& box : boxes) {
        for (int y = box.y; y < box.y + box.height; ++y) {
            if (paint) {
                std::fill_n(&pixels[size_t(y) * width + box.x], box.width, paintedPixel);
                continue;
            }
            uint8_t* dst = PixelAt(box.x, y);
            for (int i = 0; i < box.width; ++i, dst += 4) Apply(dst, blend);
        }
    }
}

bool SoftReadPixel(int x, int y, uint8_t rgb[3])
{
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    std::memcpy(rgb, PixelAt(x, y), 3);
    return true;
}

const uint8_t* SoftPixels()
{
    return reinterpret_cast<const uint8_t*>(pixels.data());
}
