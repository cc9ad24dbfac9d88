#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/stage/pictures.h"
#include "core/world/globals.h"
#include "frontend/roulette.h"
#include "frontend/scenes.h"
#include "frontend/screen_pictures.h"
#include "platform/random.h"
#include "tests/frontend/frame_probe.h"
#include "tests/frontend/headless_screen.h"
#include "tests/tools/mkdata_fixture.h"

namespace {

// Pass n of the roulette presents first, then reads the keys of script frame n - 1; what it draws
// is presented by pass n + 1.
struct RouletteTest : ::testing::Test {
    StandInGameFolder gameFolder;
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        Reset();
        GameSrand(1);
    }
    static void Reset()
    {
        playMode = PLAY_MODE_NORMAL;
        wonCostume[0] = wonCostume[1] = -1;
        fireLatch = 0;
        escapePressed = 0;
    }
    // The generator's draws during one roulette.
    static int32_t DrawsOf(uint32_t seed, uint32_t after)
    {
        GameSrand(seed);
        for (int32_t draws = 0; draws < 100000; ++draws) {
            if (GameRandState() == after) return draws;
            GameRand();
        }
        return -1;
    }
};

TEST_F(RouletteTest, NothingRunsOutsideNormalPlayOrWithoutAWonCostume)
{
    struct Case {
        int32_t mode;
        int16_t first, second;
    };
    const Case cases[] = {
        {PLAY_MODE_NORMAL, -1, -1}, {PLAY_MODE_REPLAY, 5, -1}, {PLAY_MODE_PRACTICE, 5, 9}, {PLAY_MODE_DEMO, 17, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        playMode = c.mode;
        wonCostume[0] = c.first;
        wonCostume[1] = c.second;
        HeadlessScreen kit("");
        GameSrand(99);
        RunCostumeRoulette();
        EXPECT_EQ(HarnessPresentedFrames(), 0);
        EXPECT_EQ(GameRandState(), [] { GameSrand(99); return GameRandState(); }());
        EXPECT_EQ(wonCostume[0], c.first);
        EXPECT_EQ(wonCostume[1], c.second);
    }
}

TEST_F(RouletteTest, SpinStopAndTheKeysThatShortenThem)
{
    struct Case {
        const char* name;
        int16_t second;   // the first slot holds a costume in every case
        const char* script;
        int32_t presented, draws, escape;
    };
    const Case cases[] = {
        {"one reel", -1, "", 241, 240, 0},
        {"two reels", 11, "", 241, 480, 0},
        {"fire before frame 41 does nothing", -1, "30 z\n31\n", 241, 240, 0},
        // the press at 20 does not act, so the latch stays clear and the held button acts at 41
        {"fire held into frame 41 jumps to the stop", -1, "20 z\n60\n", 163, 84, 0},
        {"fire in frame 60 jumps to the stop", 11, "59 z\n60\n", 182, 244, 0},
        {"fire between the stop and frame 161 does nothing", -1, "130 z\n131\n", 241, 240, 0},
        {"fire after frame 160 ends it", -1, "199 z\n200\n", 200, 240, 0},
        {"Escape", -1, "99 escape\n", 100, 198, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        wonCostume[0] = 6;
        wonCostume[1] = c.second;
        HeadlessScreen kit(c.script);
        GameSrand(7);
        RunCostumeRoulette();
        EXPECT_EQ(HarnessPresentedFrames(), c.presented);
        EXPECT_EQ(DrawsOf(7, GameRandState()), c.draws);
        EXPECT_EQ(escapePressed, c.escape);
        EXPECT_EQ(wonCostume[0], -1);
        EXPECT_EQ(wonCostume[1], -1);
    }
}

}  // namespace

// In the stand-in folder: while spinning, a frame's reel shows the window with the costume of the
// frame's two draws, the column first, just as that costume drawn alone in the window shows; once
// stopped, it shows the won costume, and the row and column labels show below the window.
TEST(RoulettePictures, ReelsShowTheDrawnCostumesThenTheWonCostume)
{
    WorkingFolder inside(StandInFolder());
    enum { REEL_X = 285, REEL_Y = 201, WINDOW_W = 82, WINDOW_ROWS = 84, WON_ROW = 3, WON_COLUMN = 1 };
    const int lift[4] = {20, -1, -17, -19};
    // every third pixel of the window, then a point inside each label, off its words
    std::vector<std::pair<int, int>> points;
    for (int y = REEL_Y; y < REEL_Y + WINDOW_ROWS; y += 3)
        for (int x = REEL_X; x < REEL_X + WINDOW_W; x += 3) points.push_back({x, y});
    const size_t rowLabel = points.size(), columnLabel = rowLabel + 1;
    points.push_back({REEL_X - 11 + 4, 285 + 4});
    points.push_back({REEL_X - 11 + 4, 314 + 4});
    const std::set<int32_t> frames = {11, 51, 101, 200};
    HeadlessScreen kit("", true);
    SetTransparentColor(255, 0, 255);
    // the costume pictures are common ones, loaded at start-up
    const PictureFile* costumes = nullptr;
    for (int32_t f = 0; f < commonPictureFileCount; ++f)
        if (std::string(commonPictureFiles[f].path) == "data/avatar.bmp") costumes = &commonPictureFiles[f];
    ASSERT_NE(costumes, nullptr);
    LoadScreenPictures(costumes, 1);
    std::map<int32_t, std::vector<Pixel>> shown;   // by frame, the points as presented
    {
        FrameProbe probe(frames, points);
        playMode = PLAY_MODE_NORMAL;
        wonCostume[0] = WON_ROW * 4 + WON_COLUMN;
        wonCostume[1] = -1;
        GameSrand(1234);
        RunCostumeRoulette();
        shown = probe.samples;
    }
    auto isLabel = [&](int32_t frame, size_t point) {
        const Pixel& p = shown[frame][point];   // a label's dark fill, as compressed
        return std::abs(p[0] - 25) <= 6 && std::abs(p[1] - 25) <= 6 && std::abs(p[2] - 35) <= 6;
    };
    auto window = [&](int32_t frame) {
        return std::vector<Pixel>(shown[frame].begin(), shown[frame].begin() + rowLabel);
    };
    // the window's points with each costume drawn alone in it; no two alike, so a reel tells them apart
    LoadScreenPictures(roulettePictureFiles, roulettePictureFileCount);
    std::map<std::pair<int, int>, std::vector<Pixel>> alone;   // by row and column
    for (int row = 1; row <= 3; ++row)
        for (int column = 0; column < 4; ++column) {
            ClearDrawTarget();
            DrawImageAt(REEL_X, REEL_Y, rouletteWindow, 1);
            DrawImageAt(REEL_X + 8, REEL_Y + lift[column], costumeSprites[row][column], 1);
            std::vector<Pixel>& seen = alone[{row, column}];
            for (size_t i = 0; i < rowLabel; ++i) {
                Pixel rgb{};
                HarnessReadPixel(points[i].first, points[i].second, rgb.data());
                seen.push_back(rgb);
            }
            for (const auto& [other, pixels] : alone) {
                if (other == std::make_pair(row, column)) continue;
                ASSERT_NE(pixels, seen) << "rows and columns " << row << "," << column << " and " << other.first
                                        << "," << other.second;
            }
        }
    ReleaseScreenPictures(roulettePictureFiles, roulettePictureFileCount);
    GameSrand(1234);
    for (int32_t pass = 1; pass <= 100; ++pass) {
        int32_t column = (GameRand() / 2) % 4;
        int32_t row = (GameRand() / 2) % 3 + 1;
        if (frames.count(pass + 1) != 0) {
            EXPECT_TRUE(window(pass + 1) == alone[std::make_pair(row, column)])
                << "frame " << pass + 1 << " should show row " << row << " column " << column;
            EXPECT_FALSE(isLabel(pass + 1, rowLabel));
            EXPECT_FALSE(isLabel(pass + 1, columnLabel));
        }
    }
    EXPECT_TRUE(window(200) == alone[std::make_pair(int(WON_ROW), int(WON_COLUMN))]);
    EXPECT_TRUE(isLabel(200, rowLabel));
    EXPECT_TRUE(isLabel(200, columnLabel));
    ReleaseScreenPictures(costumes, 1);
    GameSrand(1);
}
