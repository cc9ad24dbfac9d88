#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/world/globals.h"
#include "frontend/cutscenes.h"
#include "frontend/ending.h"
#include "frontend/results.h"
#include "frontend/scenes.h"
#include "game/main_loop.h"
#include "tests/frontend/frame_probe.h"
#include "tests/frontend/frontend_scratch.h"
#include "tests/frontend/headless_screen.h"
#include "tests/tools/mkdata_fixture.h"

namespace {

// Roll frame k reads the keys of script frame k - 2, Escape and Space included.
struct EndingTest : FrontendScratchTest {
    void SetUp() override
    {
        FrontendScratchTest::SetUp();
        Reset();
    }
    void TearDown() override
    {
        Reset();
        FrontendScratchTest::TearDown();
    }
    static void Reset()
    {
        playMode = PLAY_MODE_NORMAL;
        difficulty = DIFFICULTY_NORMAL;
        stage = 0;
        gameResult = GAME_RESULT_NONE;
        fireLatch = 0;
        gameAborted = 0;
        escapePressed = 0;
        windowClosed = 0;
        score = 0;
        stageFrame = 0;
        endingRun = EndingRun{};
        resultsRun = ResultsRun{};
    }
};

TEST_F(EndingTest, WhatEndsTheRoll)
{
    struct Case {
        const char* name;
        int32_t latch;
        const char* script;
        int32_t presented, aborted, escape, stageAfter;
    };
    const Case cases[] = {
        {"played through", 0, "", 4200, 0, 0, 3},
        {"fire held with the latch still set", 1, "0 z\n", 4200, 0, 0, 3},
        {"fire held with the latch clear", 0, "0 z\n", 0, 0, 0, 3},
        {"a fresh fire press", 1, "0 z\n50\n100 z\n", 101, 0, 0, 3},
        {"Space", 0, "100 space\n", 101, 1, 0, 3},
        {"Escape", 0, "100 escape\n", 101, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        stage = 3;
        fireLatch = c.latch;
        HeadlessScreen kit(c.script);
        PumpWindowMessages();   // as the scene before did: keys held then are held at the start
        PlayEnding();
        EXPECT_EQ(HarnessPresentedFrames(), c.presented);
        EXPECT_EQ(gameAborted, c.aborted);
        EXPECT_EQ(escapePressed, c.escape);
        EXPECT_EQ(stage, c.stageAfter);
    }
}

// The end of a full clear in normal play: the ending scene, the roll and the results screen, each
// ended here by fire. Escape in the scene leaves for shutdown before the roll; a roll ended by
// Space still leads to the results.
TEST_F(EndingTest, AFullClearPlaysTheEndingSceneTheRollAndTheResults)
{
    struct Case {
        const char* name;
        const char* script;
        int32_t rollFrames, resultsFrames, shutDown;
    };
    // scene 7 reads script frame 300 in its pass 302 (301 presented), the roll reads 600 in its
    // pass 301, and the results screen takes fire from its frame 160 on
    const Case cases[] = {
        {"fire through every screen", "300 z\n301\n600 z\n601\n", 301, RESULTS_CHOICE_FRAME, 0},
        {"Space ends the roll", "300 z\n301\n600 space\n601\n", 301, RESULTS_CHOICE_FRAME, 0},
        {"Escape in the scene", "300 escape\n", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        std::filesystem::remove_all("Option");
        std::filesystem::create_directory("Option");
        gameResult = GAME_RESULT_CLEARED;
        HeadlessScreen kit(std::string(c.script) + "1000 z\n1001\n");
        EXPECT_EQ(EndGame(), c.shutDown);
        EXPECT_EQ(cutsceneRun.scene, SCENE_ENDING);
        EXPECT_EQ(cutsceneRun.result, 0);
        EXPECT_EQ(endingRun.frame, c.rollFrames);
        EXPECT_EQ(resultsRun.frame, c.resultsFrames);
        EXPECT_TRUE(std::filesystem::exists("Option/avaget.dat"));
    }
}

}  // namespace

// The roll in the stand-in folder: the first picture travelling in from the right, and the credit
// blocks fading in, out, and nothing between two blocks. The credit words stand on a transparent
// ground, so a credit shows as the brightest red across the middle row of its line.
TEST(EndingPictures, PanelsTravelAndCreditBlocksComeAndGo)
{
    WorkingFolder inside(StandInFolder());
    HeadlessScreen kit("", true);
    SetTransparentColor(255, 0, 255);
    std::vector<std::pair<int, int>> points = {{600, 110}};   // the panel, then the credit's middle row
    for (int x = 30; x < 626; x += 2) points.push_back({x, 421});
    FrameProbe probe({300, 400, 1300, 1690, 1750, 1900}, points);
    fireLatch = 0;
    PlayEnding();
    auto creditRed = [&](int32_t frame) {
        int red = 0;
        for (size_t point = 1; point < points.size(); ++point) red = std::max(red, int(probe.At(frame, point)[0]));
        return red;
    };
    const int wordRed = 255;
    EXPECT_TRUE(IsBlack(probe.At(300, 0)));   // the pictures move from frame 301 on
    EXPECT_FALSE(IsBlack(probe.At(400, 0)));
    EXPECT_EQ(creditRed(400), 0);
    EXPECT_EQ(creditRed(1300), wordRed);
    // block 0 fading out: only its last line, at 255 less 4 a frame since frame 1635
    EXPECT_NEAR(creditRed(1690), wordRed * 31 / 255, 2);
    EXPECT_EQ(creditRed(1750), 0);
    EXPECT_EQ(creditRed(1900), wordRed);
}
