// The software picture against a plain per-pixel reference: every blend, amount, tint and
// transparency, sheets with and without transparent texels, pictures reaching outside their
// sheet and outside the target, drawn upright and turned by nothing (mirrored or not).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/kit.h"
#include "platform/raster.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;

int Round255(int value) { return (value + 127) / 255; }

// Texel (sx, sy) of the sheet onto the target's pixel (three bytes a pixel, rows targetWidth
// wide), in the plainest form of the target's maths; nothing outside the sheet or the target.
void ReferencePixel(const Sheet& sheet, int sx, int sy, const DrawStyle& style, std::vector<uint8_t>& target, int tx,
                    int ty, int targetWidth = kWidth, int targetHeight = kHeight)
{
    if (tx < 0 || ty < 0 || tx >= targetWidth || ty >= targetHeight) return;
    if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) return;
    const uint8_t* texel = &sheet.rgba[(size_t(sy) * sheet.width + sx) * 4];
    const int a = (style.opaque ? 255 : texel[3]) * style.amount / 255;
    if (a == 0) return;
    uint8_t* dst = &target[(size_t(ty) * targetWidth + tx) * 3];
    for (int c = 0; c < 3; ++c) {
        const int source = Round255(texel[c] * style.tint[c]);
        dst[c] = uint8_t(style.mode == BLEND_ADD ? std::min(255, dst[c] + Round255(source * a))
                                                 : Round255(source * a + dst[c] * (255 - a)));
    }
}

// Each pixel on its own.
void ReferenceUpright(const Picture& picture, int x, int y, const DrawStyle& style, bool mirror,
                      std::vector<uint8_t>& target)
{
    const Sheet& sheet = *picture.sheet;
    for (int v = 0; v < picture.height; ++v) {
        for (int u = 0; u < picture.width; ++u) {
            const int sx = picture.x + (mirror ? picture.width - 1 - u : u);
            ReferencePixel(sheet, sx, picture.y + v, style, target, x + u, y + v);
        }
    }
}

struct Lcg {
    uint32_t state = 12345;
    int Next(int limit)
    {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(limit));
    }
};

class KitBlit : public ::testing::Test {
protected:
    void SetUp() override { SoftCreate(kWidth, kHeight); }
    void TearDown() override
    {
        SoftKeepTurnedCopies(true);
        SoftDestroy();
    }
};

// With stretches, most texels repeat the one before, as in pictures drawn in flat colours.
std::shared_ptr<Sheet> RandomSheet(Lcg& rng, bool opaque, bool stretches = false)
{
    auto sheet = std::make_shared<Sheet>();
    sheet->width = 12;
    sheet->height = 9;
    for (int i = 0; i < sheet->width * sheet->height; ++i) {
        if (stretches && i > 0 && rng.Next(4) != 0) {
            sheet->rgba.insert(sheet->rgba.end(), sheet->rgba.end() - 4, sheet->rgba.end());
            continue;
        }
        const int kind = opaque ? 1 : rng.Next(3);  // transparent, opaque, or in between
        sheet->rgba.push_back(uint8_t(rng.Next(256)));
        sheet->rgba.push_back(uint8_t(rng.Next(256)));
        sheet->rgba.push_back(uint8_t(rng.Next(256)));
        sheet->rgba.push_back(uint8_t(kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng.Next(254)));
    }
    sheet->opaque = opaque;
    return sheet;
}

// How a case places its picture: upright with its top-left at (at, at - 4), or turned by
// nothing at scale 1 around the point that puts it in the same place.
enum Way { UPRIGHT, TURNED, TURNED_MIRRORED };

struct Cut {
    int x, y, width, height;
};

// Draws one picture over a busy background (so every blend has something to mix with) and
// compares the whole target with the reference.
void ExpectLikeReference(const Picture& picture, Way way, int at, const DrawStyle& style, Lcg& rng)
{
    SoftClear();
    uint8_t* pixels = const_cast<uint8_t*>(SoftPixels());   // four bytes a pixel, R G B first
    std::vector<uint8_t> expected(size_t(kWidth) * kHeight * 3);
    for (uint8_t& b : expected) b = uint8_t(rng.Next(256));
    for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i) std::copy_n(&expected[i * 3], 3, &pixels[i * 4]);
    Placement placement;
    placement.x = at;
    placement.y = at - 4;
    if (way != UPRIGHT) {
        placement.rotated = true;
        placement.cx = at + picture.width / 2;
        placement.cy = at - 4 + picture.height / 2;
        placement.mirror = way == TURNED_MIRRORED;
    }
    SoftDrawPicture(picture, placement, style);
    ReferenceUpright(picture, at, at - 4, style, way == TURNED_MIRRORED, expected);
    for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i)
        ASSERT_TRUE(std::equal(&expected[i * 3], &expected[i * 3 + 3], &pixels[i * 4])) << "pixel " << i;
}

TEST_F(KitBlit, DrawingMatchesThePerPixelSums)
{
    Lcg rng;
    const Cut cuts[] = {{0, 0, 12, 9}, {3, 2, 5, 4}, {-2, -3, 8, 7}, {8, 5, 10, 10}};
    const uint8_t tints[][3] = {{255, 255, 255}, {200, 100, 0}};
    for (bool opaqueSheet : {false, true})
        for (bool stretches : {false, true})
            for (Way way : {UPRIGHT, TURNED, TURNED_MIRRORED})
                for (const Cut& cut : cuts)
                    for (int mode : {BLEND_NONE, BLEND_ALPHA, BLEND_ADD})
                        for (int amount : {255, 130, 0})
                            for (const auto& tint : tints)
                                for (bool opaque : {false, true}) {
                                    if (mode == BLEND_NONE && amount != 255) continue;
                                    DrawStyle style;
                                    style.mode = mode;
                                    style.amount = amount;
                                    std::copy(tint, tint + 3, style.tint);
                                    style.opaque = opaque;
                                    for (int at : {-6, 0, 25, 35}) {
                                        SCOPED_TRACE(testing::Message()
                                                     << "sheet opaque " << opaqueSheet << " stretches " << stretches
                                                     << " way " << way << " cut " << cut.x << "," << cut.y
                                                     << " mode " << mode << " amount " << amount << " tint "
                                                     << int(tint[0]) << " opaque " << opaque << " at " << at);
                                        // A fresh sheet each time, so no map the drawing keeps of one is reused.
                                        const Picture picture{RandomSheet(rng, opaqueSheet, stretches), cut.x, cut.y,
                                                              cut.width, cut.height};
                                        ExpectLikeReference(picture, way, at, style, rng);
                                    }
                                }
}

// A turned picture drawn again comes from a kept upright copy of its texels. Whatever the turn,
// scale, mirror and style, and wherever the picture stands (across any edge of the target too),
// every pixel must be what walking the samples gives.
TEST_F(KitBlit, TurnedCopiesDrawWhatTheWalkDraws)
{
    Lcg rng;
    std::vector<Picture> pictures;
    for (bool opaqueSheet : {false, true})
        for (const Cut& cut : {Cut{0, 0, 12, 9}, Cut{2, 1, 7, 6}, Cut{-2, -3, 8, 7}})
            pictures.push_back({RandomSheet(rng, opaqueSheet), cut.x, cut.y, cut.width, cut.height});
    struct Draw {
        size_t picture;
        Placement at;
        DrawStyle style;
    };
    std::vector<Draw> draws;
    const double angles[] = {0.3, 1.5707963267948966, 2.0, 4.7};
    const double scales[] = {1.0, 1.5, 0.7};
    for (int i = 0; i < 400; ++i) {
        Draw draw{size_t(rng.Next(int(pictures.size()))), Placement(), DrawStyle()};
        draw.at.rotated = true;
        draw.at.cx = rng.Next(kWidth + 24) - 12;
        draw.at.cy = rng.Next(kHeight + 24) - 12;
        draw.at.angle = angles[rng.Next(4)];
        draw.at.scale = scales[rng.Next(3)];
        draw.at.mirror = rng.Next(2) == 1;
        draw.style.mode = rng.Next(3);
        draw.style.amount = draw.style.mode == BLEND_NONE ? 255 : std::vector<int>{255, 130}[rng.Next(2)];
        if (rng.Next(3) == 0) std::copy_n((const uint8_t[]){200, 100, 0}, 3, draw.style.tint);
        draws.push_back(draw);
    }
    std::vector<uint8_t> background(size_t(kWidth) * kHeight * 4);
    for (uint8_t& b : background) b = uint8_t(rng.Next(256));
    uint8_t* pixels = const_cast<uint8_t*>(SoftPixels());
    // Every draw's picture, walked.
    std::vector<std::vector<uint8_t>> walked;
    SoftKeepTurnedCopies(false);
    std::copy(background.begin(), background.end(), pixels);
    for (const Draw& draw : draws) {
        SoftDrawPicture(pictures[draw.picture], draw.at, draw.style);
        walked.emplace_back(pixels, pixels + background.size());
    }
    SoftKeepTurnedCopies(true);
    std::copy(background.begin(), background.end(), pixels);
    for (size_t i = 0; i < draws.size(); ++i) {
        SoftDrawPicture(pictures[draws[i].picture], draws[i].at, draws[i].style);
        for (size_t p = 0; p < size_t(kWidth) * kHeight; ++p)
            ASSERT_TRUE(std::equal(&walked[i][p * 4], &walked[i][p * 4 + 3], &pixels[p * 4]))
                << "draw " << i << " pixel " << p % kWidth << "," << p / kWidth;
    }
}

// Each pixel of a turned picture on its own: the texel under the pixel's top-left corner, mapped
// back through the turn and the scale (nudged off texel edges as the drawing does).
void ReferenceTurned(const Picture& picture, const Placement& at, const DrawStyle& style, std::vector<uint8_t>& target)
{
    const double c = std::cos(at.angle), s = std::sin(at.angle);
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            const double dx = px - at.cx, dy = py - at.cy;
            const double u = (dx * c + dy * s) / at.scale + picture.width / 2.0 + 1e-7;
            const double v = (-dx * s + dy * c) / at.scale + picture.height / 2.0 + 1e-7;
            if (!(u >= 0 && v >= 0 && u < picture.width && v < picture.height)) continue;
            const int sx = picture.x + (at.mirror ? picture.width - 1 - int(u) : int(u));
            ReferencePixel(*picture.sheet, sx, picture.y + int(v), style, target, px, py);
        }
    }
}

// Turned, scaled and mirrored pictures, whole or reaching outside their sheet, standing inside
// the target or across its edges, on whole pixels or between them: walked, and drawn again from
// their kept copies, every pixel is the reference's.
TEST_F(KitBlit, TurnedDrawingMatchesThePerPixelSums)
{
    Lcg rng;
    std::vector<Picture> pictures;
    for (bool opaqueSheet : {false, true})
        for (bool stretches : {false, true})
            for (const Cut& cut : {Cut{0, 0, 12, 9}, Cut{2, 1, 7, 6}, Cut{-2, -3, 8, 7}, Cut{5, 4, 9, 8}})
                pictures.push_back({RandomSheet(rng, opaqueSheet, stretches), cut.x, cut.y, cut.width, cut.height});
    const double angles[] = {0.3, 1.1, 2.0, 3.5, 4.7, 5.9};
    const double scales[] = {1.0, 1.5, 0.7, 2.25};
    const uint8_t tints[][3] = {{255, 255, 255}, {200, 100, 0}};
    uint8_t* pixels = const_cast<uint8_t*>(SoftPixels());
    for (int i = 0; i < 600; ++i) {
        const Picture& picture = pictures[size_t(rng.Next(int(pictures.size())))];
        Placement at;
        at.rotated = true;
        at.cx = rng.Next(kWidth + 24) - 12 + (rng.Next(4) == 0 ? 0.5 : 0.0);
        at.cy = rng.Next(kHeight + 24) - 12 + (rng.Next(4) == 0 ? 0.25 : 0.0);
        at.angle = angles[rng.Next(6)];
        at.scale = scales[rng.Next(4)];
        at.mirror = rng.Next(2) == 1;
        DrawStyle style;
        style.mode = rng.Next(3);
        style.amount = style.mode == BLEND_NONE ? 255 : std::vector<int>{255, 130}[rng.Next(2)];
        std::copy_n(tints[rng.Next(2)], 3, style.tint);
        style.opaque = rng.Next(5) == 0;
        std::vector<uint8_t> background(size_t(kWidth) * kHeight * 3);
        for (uint8_t& b : background) b = uint8_t(rng.Next(256));
        std::vector<uint8_t> expected = background;
        ReferenceTurned(picture, at, style, expected);
        // Walked, then drawn twice more with copies kept: the second sight of a turn makes its copy.
        for (int round = 0; round < 3; ++round) {
            SoftKeepTurnedCopies(round > 0);
            for (size_t p = 0; p < size_t(kWidth) * kHeight; ++p) std::copy_n(&background[p * 3], 3, &pixels[p * 4]);
            SoftDrawPicture(picture, at, style);
            for (size_t p = 0; p < size_t(kWidth) * kHeight; ++p)
                ASSERT_TRUE(std::equal(&expected[p * 3], &expected[p * 3 + 3], &pixels[p * 4]))
                    << "draw " << i << " round " << round << " pixel " << p % kWidth << "," << p / kWidth
                    << " angle " << at.angle << " scale " << at.scale << " at " << at.cx << "," << at.cy;
        }
    }
}

// The shading sums at their extremes: every channel value under every alpha, over pixels dark,
// light and in between, for each blend at the amounts and tints where rounding and the additive
// cap bite. Drawn upright, and turned by nothing but mirrored, which walks every texel once.
TEST_F(KitBlit, ShadingHoldsForEveryChannelAndAlpha)
{
    constexpr int kSide = 256;
    SoftDestroy();
    SoftCreate(kSide, kSide);
    auto sheet = std::make_shared<Sheet>();
    sheet->width = sheet->height = kSide;
    std::vector<uint8_t> background(size_t(kSide) * kSide * 3);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const uint8_t texel[4] = {uint8_t(x), uint8_t(255 - x), uint8_t(x * 7 + y), uint8_t(y)};
            sheet->rgba.insert(sheet->rgba.end(), texel, texel + 4);
            const uint8_t pixel[3] = {uint8_t(y), uint8_t(255 - y), uint8_t(x * 13 + y * 3)};
            std::copy_n(pixel, 3, &background[(size_t(y) * kSide + x) * 3]);
        }
    }
    const Picture picture{sheet, 0, 0, kSide, kSide};
    struct Case {
        int mode, amount;
        uint8_t tint[3];
        bool opaque;
    };
    const Case cases[] = {
        {BLEND_ALPHA, 180, {255, 255, 255}, false}, {BLEND_ADD, 180, {255, 255, 255}, false},
        {BLEND_ALPHA, 1, {255, 255, 255}, false},   {BLEND_ADD, 254, {255, 255, 255}, false},
        {BLEND_ALPHA, 255, {255, 0, 128}, false},   {BLEND_ADD, 255, {255, 0, 128}, false},
        {BLEND_NONE, 255, {1, 254, 77}, false},     {BLEND_ALPHA, 129, {200, 100, 0}, true},
        {BLEND_ADD, 129, {255, 255, 255}, true},
    };
    uint8_t* pixels = const_cast<uint8_t*>(SoftPixels());
    SoftKeepTurnedCopies(false);
    for (const Case& c : cases) {
        DrawStyle style;
        style.mode = c.mode;
        style.amount = c.amount;
        std::copy_n(c.tint, 3, style.tint);
        style.opaque = c.opaque;
        for (bool turned : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " amount " << c.amount << " tint "
                                            << int(c.tint[0]) << "," << int(c.tint[1]) << "," << int(c.tint[2])
                                            << " opaque " << c.opaque << " turned " << turned);
            Placement at;
            at.rotated = turned;
            at.mirror = turned;
            at.cx = at.cy = kSide / 2;
            std::vector<uint8_t> expected = background;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    ReferencePixel(*sheet, turned ? kSide - 1 - x : x, y, style, expected, x, y, kSide, kSide);
            for (size_t p = 0; p < size_t(kSide) * kSide; ++p) std::copy_n(&background[p * 3], 3, &pixels[p * 4]);
            SoftDrawPicture(picture, at, style);
            for (size_t p = 0; p < size_t(kSide) * kSide; ++p)
                ASSERT_TRUE(std::equal(&expected[p * 3], &expected[p * 3 + 3], &pixels[p * 4]))
                    << "pixel " << p % kSide << "," << p / kSide;
        }
    }
}

// A copy belongs to the sheet it was made from: another sheet cut and turned alike draws its own
// texels.
TEST_F(KitBlit, TurnedCopiesBelongToTheirSheet)
{
    Lcg rng;
    Placement at;
    at.rotated = true;
    at.cx = 20;
    at.cy = 15;
    at.angle = 0.5;
    const DrawStyle style;
    const Picture first{RandomSheet(rng, false), 0, 0, 12, 9}, second{RandomSheet(rng, false), 0, 0, 12, 9};
    SoftKeepTurnedCopies(false);
    SoftClear();
    SoftDrawPicture(second, at, style);
    const std::vector<uint8_t> expected(SoftPixels(), SoftPixels() + size_t(kWidth) * kHeight * 4);

    SoftKeepTurnedCopies(true);
    for (int round = 0; round < 3; ++round) {
        SoftClear();
        SoftDrawPicture(first, at, style);
    }
    for (int round = 0; round < 2; ++round) {
        SoftClear();
        SoftDrawPicture(second, at, style);
        const uint8_t* pixels = SoftPixels();
        for (size_t p = 0; p < size_t(kWidth) * kHeight; ++p)
            ASSERT_TRUE(std::equal(&expected[p * 4], &expected[p * 4 + 3], &pixels[p * 4]))
                << "round " << round << " pixel " << p;
    }
}

}  // namespace
