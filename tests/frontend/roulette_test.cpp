#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

// In the stand-in folder: a costume sits lower the further left its column is, so the rows of
// its body it covers tell the column drawn. While spinning, the column is the first of the
// frame's two draws; once stopped, the row and column labels show (over the body's last rows).
TEST(RoulettePictures, ReelsShowTheDrawnColumnsThenTheWonCostume)
{
    WorkingFolder inside(StandInFolder());
    enum { REEL_X = 285, BODY_X = REEL_X + 8 + 20 };
    const int lift[4] = {20, -1, -17, -19};
    const Pixel body = {90, 60, 120};
    // the body's last rows: column 0 covers all four points, column 3 only the last
    std::vector<std::pair<int, int>> points;
    for (int column = 0; column < 4; ++column) points.push_back({BODY_X, 201 + lift[column] + 93});
    enum { ROW_LABEL = 4, COLUMN_LABEL = 5 };
    points.push_back({REEL_X - 11 + 4, 285 + 4});   // inside the labels, off their words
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
    FrameProbe probe(frames, points);
    playMode = PLAY_MODE_NORMAL;
    wonCostume[0] = 13;   // row 3, column 1
    wonCostume[1] = -1;
    GameSrand(1234);
    RunCostumeRoulette();
    auto isLabel = [&](int32_t frame, int point) {
        const Pixel& p = probe.At(frame, point);   // a label's dark fill, as compressed
        return std::abs(p[0] - 25) <= 6 && std::abs(p[1] - 25) <= 6 && std::abs(p[2] - 35) <= 6;
    };
    auto columnShown = [&](int32_t frame) {
        int covered = 0;
        for (int column = 0; column < 4; ++column) covered += probe.At(frame, column) == body;
        return 4 - covered;
    };
    GameSrand(1234);
    for (int32_t pass = 1; pass <= 100; ++pass) {
        int32_t columnDraw = GameRand();
        GameRand();
        if (frames.count(pass + 1) != 0) {
            EXPECT_EQ(columnShown(pass + 1), (columnDraw / 2) % 4) << "frame " << pass + 1;
            EXPECT_FALSE(isLabel(pass + 1, ROW_LABEL));
            EXPECT_FALSE(isLabel(pass + 1, COLUMN_LABEL));
        }
    }
    EXPECT_TRUE(isLabel(200, ROW_LABEL));
    EXPECT_TRUE(isLabel(200, COLUMN_LABEL));
    ReleaseScreenPictures(costumes, 1);
    GameSrand(1);
}
