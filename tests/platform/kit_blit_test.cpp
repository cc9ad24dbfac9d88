// The software picture against a plain per-pixel reference: every blend, amount, tint and
// transparency, pictures reaching outside their sheet and outside the target.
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
void ReferenceUpright(const Picture& picture, int x, int y, const DrawStyle& style, std::vector<uint8_t>& target)
{
    const Sheet& sheet = *picture.sheet;
    for (int v = 0; v < picture.height; ++v) {
        for (int u = 0; u < picture.width; ++u) {
            const int tx = x + u, ty = y + v, sx = picture.x + u, sy = picture.y + v;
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

TEST_F(KitBlit, UprightDrawingMatchesThePerPixelSums)
{
    Lcg rng;
    auto sheet = std::make_shared<Sheet>();
    sheet->width = 12;
    sheet->height = 9;
    for (int i = 0; i < sheet->width * sheet->height; ++i) {
        const int kind = rng.Next(3);  // transparent, opaque, or in between
        sheet->rgba.push_back(uint8_t(rng.Next(256)));
        sheet->rgba.push_back(uint8_t(rng.Next(256)));
        sheet->rgba.push_back(uint8_t(rng.Next(256)));
        sheet->rgba.push_back(uint8_t(kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng.Next(254)));
    }
    struct Cut {
        int x, y, width, height;
    } cuts[] = {{0, 0, 12, 9}, {3, 2, 5, 4}, {-2, -3, 8, 7}, {8, 5, 10, 10}};
    const uint8_t tints[][3] = {{255, 255, 255}, {200, 100, 0}};
    std::vector<uint8_t> expected(size_t(kWidth) * kHeight * 3);
    for (const Cut& cut : cuts)
        for (int mode : {BLEND_NONE, BLEND_ALPHA, BLEND_ADD})
            for (int amount : {255, 130, 0})
                for (const auto& tint : tints)
                    for (bool opaque : {false, true})
                        for (int at : {-6, 0, 25, 35}) {
                            if (mode == BLEND_NONE && amount != 255) continue;
                            SCOPED_TRACE(testing::Message() << "cut " << cut.x << "," << cut.y << " mode " << mode
                                                            << " amount " << amount << " tint " << int(tint[0])
                                                            << " opaque " << opaque << " at " << at);
                            // A busy background, so every blend has something to mix with.
                            SoftClear();
                            const uint8_t* pixels = SoftPixels();
                            std::vector<uint8_t> background(size_t(kWidth) * kHeight * 3);
                            for (uint8_t& b : background) b = uint8_t(rng.Next(256));
                            std::copy(background.begin(), background.end(), const_cast<uint8_t*>(pixels));
                            expected = background;
                            Picture picture{sheet, cut.x, cut.y, cut.width, cut.height};
                            DrawStyle style;
                            style.mode = mode;
                            style.amount = amount;
                            std::copy(tint, tint + 3, style.tint);
                            style.opaque = opaque;
                            Placement placement;
                            placement.x = at;
                            placement.y = at - 4;
                            SoftDrawPicture(picture, placement, style);
                            ReferenceUpright(picture, placement.x, placement.y, style, expected);
                            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), pixels));
                        }
}

}  // namespace
