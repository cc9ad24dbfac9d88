// Stage pictures loaded from stand-in files written into a scratch folder by walking the loading
// tables themselves.
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "core/stage/stage_picture_tables.h"
#include "tests/core/draw_test_support.h"

class StagePicturesTest : public DrawFieldTest {
protected:
    // Working directory from before SetUp, put back in TearDown so that later tests resolve paths
    // from where they started.
    std::filesystem::path before;

    void SetUp() override {
        DrawFieldTest::SetUp();
        before = std::filesystem::current_path();
        // Table paths such as "data/teki.bmp" are relative, so both writing and loading resolve
        // them inside the scratch folder.
        std::filesystem::current_path(scratch.path);
        // Every picture is one pixel: a cut may reach past its sheet and still make a handle.
        auto pixel = testimg::Bmp24(1, 1, {{9, 9, 9, 255}});
        // Parent folders are created first because table paths can be nested. A path listed twice
        // is simply written again with the same bytes.
        for (int32_t f = 0; f < stagePictureFileCount; f++) {
            std::filesystem::path path = stagePictureFiles[f].path;
            std::filesystem::create_directories(path.parent_path());
            testimg::WriteBytes(path.string(), pixel);
        }
        // enemy kind 17's stage-1 cell: red tells the x it was cut at
        std::vector<testimg::Rgba> ramp;
        // The sheet is 256 by 240 and each pixel's red equals its column, from 0 to 255, so any
        // cell's left column shows up as the red of its first pixel.
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 256; x++) ramp.push_back({uint8_t(x), 0, 0, 255});
        testimg::WriteBytes("data/teki1.bmp", testimg::Bmp24(256, 240, ramp));
        tekiSheet = LoadImageFile("data/teki.bmp", 0);
        bulletSheet = LoadImageFile("data/tama_02.bmp", 0);
    }
    void TearDown() override {
        std::filesystem::current_path(before);
        DrawFieldTest::TearDown();
    }

    // Pictures alive in the kit, by trying every handle up to a bound.
    static int LivePictures() {
        // A handle counts as live when GetImageSize returns 0 for it. Only handles 1 to 3999 are
        // tried, so pictures with higher handles go uncounted.
        int live = 0;
        for (ImageHandle h = 1; h < 4000; h++) live += GetImageSize(h, nullptr, nullptr) == 0;
        return live;
    }
};

TEST_F(StagePicturesTest, TheStageAlreadyLoadedIsLeftAsItIs) {
    LoadStageGraphics(3);
    EXPECT_EQ(stagePicturesLoaded, 3);
    // One boss slot and one tile slot are sampled, and the live count is taken before the second
    // load.
    ImageHandle boss = bossSprites[2][0], tile = tileSprites[16];
    int live = LivePictures();
    EXPECT_GT(boss, 0);
    LoadStageGraphics(3);
    EXPECT_EQ(bossSprites[2][0], boss);
    EXPECT_EQ(tileSprites[16], tile);
    // An unchanged count together with unchanged handles means nothing was freed and loaded again.
    EXPECT_EQ(LivePictures(), live);
}

TEST_F(StagePicturesTest, ChangingStagesLeavesNothingOfTheOldStageBehind) {
    // The baseline holds whatever the base fixture and SetUp already loaded, the two common sheets
    // included.
    int common = LivePictures();
    LoadStageGraphics(1);
    int stage1 = LivePictures();
    // The cycle ends back on stage 1. A matching count shows that each change freed everything the
    // previous stage had added.
    for (int32_t s : {2, 3, 4, 5, 6, 0, 1}) LoadStageGraphics(s);
    EXPECT_EQ(LivePictures(), stage1);

    // After stage 6 only the eight scenery quadrants and their two sheets stay.
    LoadStageGraphics(6);
    EXPECT_GT(scenerySprites[0], 0);
    EXPECT_EQ(scenerySprites[1], 0);
    // Stage 0 still leaves ten pictures above the baseline, with every scenery slot filled, while
    // the boss, portrait and boss sheet slots and stagePicturesLoaded go back to 0.
    LoadStageGraphics(0);
    EXPECT_EQ(LivePictures(), common + 10);
    for (ImageHandle h : scenerySprites) EXPECT_GT(h, 0);
    EXPECT_EQ(bossSprites[9][0], 0);
    EXPECT_EQ(portraitSprites[9], 0);
    EXPECT_EQ(stageBossSheet, 0);
    EXPECT_EQ(stagePicturesLoaded, 0);
}

// The stages load one after another, so the empty slots also show that the previous stage's fills
// were cleared. For example, stage 4 expects stageEnemySheet2 to be 0.
TEST_F(StagePicturesTest, EachStageFillsItsRowsAndCaptionLine) {
    struct Case {
        int32_t stageNumber;
        int16_t captionLine;
        // These are pointers to the global slots, so one table can name slots from different
        // arrays. They are dereferenced only after each load.
        ImageHandle* filled[4];
        ImageHandle* empty[3];
    };
    const Case cases[] = {
        {1, 7, {&enemySprites[15][0], &farTileSprites[3], &bulletSprites[24][2], &bossSprites[24][0]},
         {&bossSprites[1][0], &stageObjectSprites[2][0], &talkStrips[8]}},
        {2, 5, {&enemySprites[22][0], &bulletSprites[27][11], &stageObjectSprites[7][2], &bossSprites[21][8]},
         {&farTileSprites[0], &bulletSprites[9][0], &talkStrips[6]}},
        {3, 5, {&bossSprites[4][13], &bulletSprites[9][3], &enemySprites[23][5], &bossSprites[24][0]},
         {&bossSprites[4][0], &enemySprites[15][0], &bulletSprites[25][0]}},
        {4, 4, {&stageObjectSprites[9][0], &bossSprites[31][0], &bulletSprites[29][6], &bulletSprites[27][6]},
         {&stageEnemySheet2, &bulletSprites[27][5], &talkStrips[5]}},
        {5, 5, {&bossSprites[6][15], &stageObjectSprites[7][5], &bulletSprites[32][4], &enemySprites[20][14]},
         {&stageObjectSprites[7][0], &bulletSprites[9][0], &bossSprites[2][0]}},
        {6, 15, {&portraitSprites[13], &enemySprites[24][8], &bulletSprites[29][7], &bulletSprites[37][4]},
         {&bossSprites[7][0], &scenerySprites[4], &enemySprites[24][0]}},
    };
    for (const Case& c : cases) {
        LoadStageGraphics(c.stageNumber);
        EXPECT_EQ(bannerCaptionLine, c.captionLine) << "stage " << c.stageNumber;
        for (ImageHandle* h : c.filled) EXPECT_GT(*h, 0) << "stage " << c.stageNumber;
        for (ImageHandle* h : c.empty) EXPECT_EQ(*h, 0) << "stage " << c.stageNumber;
    }
}

TEST_F(StagePicturesTest, DifficultyCellsFollowTheDifficultyAtLoading) {
    struct Case {
        int32_t level;
        int red;
    };
    for (Case c : {Case{DIFFICULTY_EASY, 136}, Case{DIFFICULTY_NORMAL, 136}, Case{DIFFICULTY_HARD, 57},
                   Case{DIFFICULTY_INSANE, 57}}) {
        difficulty = c.level;
        // Loading stage 0 first keeps stage 1 from counting as already loaded, which would skip
        // the reload and keep the previous difficulty's cell.
        LoadStageGraphics(0);
        LoadStageGraphics(1);
        difficulty = DIFFICULTY_EASY;   // a later change does not move the loaded cell
        ClearDrawTarget();
        DrawImageAt(0, 0, enemySprites[17][0], 1);
        // Because of the ramp, the red value is the cell's x on the sheet: easy and normal cut at
        // x 136, hard and insane at x 57.
        EXPECT_EQ(Pixel(0, 0)[0], c.red) << "difficulty " << c.level;
    }
}

// Packed cells of a stage sheet never overlap other cells, so the stand-in art shows each.
TEST_F(StagePicturesTest, CellsOfAStageSheetDoNotOverlap) {
    struct Rect {
        int x, y, w, h;
    };
    // The common sheets are kept out of the overlap check, and only per-stage sheets are grouped
    // by path.
    std::set<std::string> common = {"data/teki.bmp", "data/tama_02.bmp"};
    std::map<std::string, std::vector<Rect>> sheets;
    for (int32_t f = 0; f < stagePictureFileCount; f++) {
        const PictureFile& file = stagePictureFiles[f];
        if (common.count(file.path)) continue;
        // A cut places count cells of one size, and CutCellX/CutCellY give the corner of cell i.
        for (int32_t c = 0; c < file.cutCount; c++)
            for (int32_t i = 0; i < file.cuts[c].count; i++)
                sheets[file.path].push_back({CutCellX(file.cuts[c], i), CutCellY(file.cuts[c], i), file.cuts[c].w,
                                             file.cuts[c].h});
    }
    for (const auto& [path, rects] : sheets)
        for (size_t a = 0; a < rects.size(); a++)
            for (size_t b = a + 1; b < rects.size(); b++) {
                const Rect &p = rects[a], &q = rects[b];
                bool same = p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;   // shared on purpose
                // Two cells are apart when one ends at or before the other starts on either axis,
                // so edges may touch. For example, x 0 with w 32 against x 32 counts as apart,
                // since 32 <= 32.
                bool apart = p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y;
                EXPECT_TRUE(same || apart) << path << " cells " << a << " and " << b;
                EXPECT_GE(p.x, 0) << path;
                EXPECT_GE(p.y, 0) << path;
            }
}
