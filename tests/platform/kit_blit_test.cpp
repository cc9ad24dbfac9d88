// The software picture against a plain per-pixel reference: every blend, amount, tint and
// transparency, sheets with and without transparent texels, pictures reaching outside their
// sheet and outside the target, drawn upright and turned by nothing (mirrored or not).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/kit.h"
#include "platform/raster.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;

int Round255(int value) { return (value + 127) / 255; }

// Each pixel on its own, in the plainest form of the target's maths.
void ReferenceUpright(const Picture& picture, int x, int y, const DrawStyle& style, bool mirror,
                      std::vector<uint8_t>& target)
{
    const Sheet& sheet = *picture.sheet;
    for (int v = 0; v < picture.height; ++v) {
        for (int u = 0; u < picture.width; ++u) {
            const int tx = x + u, ty = y + v, sy = picture.y + v;
            const int sx = picture.x + (mirror ? picture.width - 1 - u : u);
            if (tx < 0 || ty < 0 || tx >= kWidth || ty >= kHeight) continue;
            if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) continue;
            const uint8_t* texel = &sheet.rgba[(size_t(sy) * sheet.width + sx) * 4];
            const int a = (style.opaque ? 255 : texel[3]) * style.amount / 255;
            if (a == 0) continue;
            uint8_t* dst = &target[(size_t(ty) * kWidth + tx) * 3];
            for (int c = 0; c < 3; ++c) {
                const int source = Round255(texel[c] * style.tint[c]);
                dst[c] = uint8_t(style.mode == BLEND_ADD ? std::min(255, dst[c] + Round255(source * a))
                                                         : Round255(source * a + dst[c] * (255 - a)));
            }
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
    void TearDown() override { SoftDestroy(); }
};

std::shared_ptr<Sheet> RandomSheet(Lcg& rng, bool opaque)
{
    auto sheet = std::make_shared<Sheet>();
    sheet->width = 12;
    sheet->height = 9;
    for (int i = 0; i < sheet->width * sheet->height; ++i) {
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
    uint8_t* pixels = const_cast<uint8_t*>(SoftPixels());
    std::vector<uint8_t> expected(size_t(kWidth) * kHeight * 3);
    for (uint8_t& b : expected) b = uint8_t(rng.Next(256));
    std::copy(expected.begin(), expected.end(), pixels);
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
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), pixels));
}

TEST_F(KitBlit, DrawingMatchesThePerPixelSums)
{
    Lcg rng;
    const Cut cuts[] = {{0, 0, 12, 9}, {3, 2, 5, 4}, {-2, -3, 8, 7}, {8, 5, 10, 10}};
    const uint8_t tints[][3] = {{255, 255, 255}, {200, 100, 0}};
    for (bool opaqueSheet : {false, true})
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
                                                 << "sheet opaque " << opaqueSheet << " way " << way << " cut "
                                                 << cut.x << "," << cut.y << " mode " << mode << " amount "
                                                 << amount << " tint " << int(tint[0]) << " opaque " << opaque
                                                 << " at " << at);
                                    // A fresh sheet each time, so no map the drawing keeps of one is reused.
                                    const Picture picture{RandomSheet(rng, opaqueSheet), cut.x, cut.y, cut.width,
                                                          cut.height};
                                    ExpectLikeReference(picture, way, at, style, rng);
                                }
                            }
}

}  // namespace
