// The stand-in art reads as the game means it: sprites are shapes, stages differ at a glance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/asset_tables.h"
#include "core/pictures.h"
#include "core/stage_pictures.h"
#include "mkdata_fixture.h"

namespace {

struct Bmp {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    // red, green and blue of a pixel, rows counted from the top
    void At(int x, int y, int* r, int* g, int* b) const {
        size_t row = size_t(width * 3 + 3) / 4 * 4;
        const uint8_t* p = &bytes[54 + size_t(height - 1 - y) * row + size_t(x) * 3];
        *b = p[0], *g = p[1], *r = p[2];
    }
};

Bmp ReadBmp(const std::string& path) {
    Bmp bmp;
    bmp.bytes = ReadBytes(StandInFolder() + "/" + path);
    if (bmp.bytes.size() < 54 || bmp.bytes[0] != 'B' || bmp.bytes[1] != 'M') return {};
    auto at = [&](int offset) { return int(bmp.bytes[offset] | bmp.bytes[offset + 1] << 8 | bmp.bytes[offset + 2] << 16); };
    bmp.width = at(18);
    bmp.height = at(22);
    return bmp;
}

// The handle tables of sprites the game draws turned, mirrored or small.
bool IsTurnedSprite(const ImageHandle* cell) {
    struct Range {
        const ImageHandle* first;
        size_t count;
    };
    const Range ranges[] = {
        {&shipSprites[0][0], 2 * 30},     {&companionSprites[0][0], 2 * 4}, {&armSprites[0][0], 17 * 4},
        {&warpGhostSprites[0], 4},        {&dangerMarkerSprites[0], 5},     {&itemSprites[0], 21},
        {&enemySprites[0][0], 32 * 16},   {&bossSprites[0][0], 32 * 16},    {&shotSprites[0][0], 21 * 8},
        {&blastSprites[0], 4},            {&bulletSprites[0][0], 40 * 16},  {&particleSprites[0][0], 12 * 12},
        {&stageObjectSprites[0][0], 10 * 6},
    };
    for (const Range& range : ranges)
        for (size_t i = 0; i < range.count; i++)
            if (cell == range.first + i) return true;
    return false;
}

}  // namespace

TEST(MkdataArt, NoSpriteDrawnTurnedOrMirroredHoldsWords) {
    // every word the generator writes has a one-pixel outline of this colour, and no shape uses it
    int checked = 0;
    for (int32_t t = 0; t < pictureTableCount; t++)
        for (int32_t f = 0; f < pictureTables[t].count; f++) {
            const PictureFile& file = pictureTables[t].files[f];
            for (int c = 0; c < file.cutCount; c++) {
                const PictureCut& cut = file.cuts[c];
                if (!IsTurnedSprite(cut.target)) continue;
                Bmp sheet = ReadBmp(file.path);
                ASSERT_GT(sheet.width, 0) << file.path;
                for (int i = 0; i < cut.count; i++) {
                    if (!IsTurnedSprite(cut.target + i)) continue;
                    int outline = 0;
                    for (int y = CutCellY(cut, i); y < CutCellY(cut, i) + cut.h; y++)
                        for (int x = CutCellX(cut, i); x < CutCellX(cut, i) + cut.w; x++) {
                            int r, g, b;
                            sheet.At(x, y, &r, &g, &b);
                            outline += r == 16 && g == 16 && b == 24;
                        }
                    EXPECT_EQ(outline, 0) << file.path << " cut " << c << " cell " << i << " ("
                                          << (cut.label != nullptr ? cut.label : "") << ")";
                    checked++;
                }
            }
        }
    EXPECT_GT(checked, 500);
}

TEST(MkdataArt, EveryStageHasItsOwnTiles) {
    std::vector<Bmp> sheets;
    for (int stage = 1; stage <= 6; stage++) {
        sheets.push_back(ReadBmp("data/haikei" + std::to_string(stage) + ".bmp"));
        ASSERT_GT(sheets.back().width, 0) << stage;
    }
    for (size_t a = 0; a < sheets.size(); a++)
        for (size_t b = a + 1; b < sheets.size(); b++) {
            // compared at the same spot of the same tile: the colours differ, not just the number
            int ra, ga, ba, rb, gb, bb;
            sheets[a].At(2, 1801, &ra, &ga, &ba);
            sheets[b].At(2, 1801, &rb, &gb, &bb);
            EXPECT_TRUE(ra != rb || ga != gb || ba != bb) << "stages " << a + 1 << " and " << b + 1;
            EXPECT_FALSE(sheets[a].bytes == sheets[b].bytes) << "stages " << a + 1 << " and " << b + 1;
        }
}
