#include <gtest/gtest.h>

#include <string>

#include "core/world/globals.h"
#include "frontend/cutscenes.h"
#include "frontend/scenes.h"
#include "tests/frontend/frame_probe.h"
#include "tests/frontend/headless_screen.h"
#include "tests/tools/mkdata_fixture.h"

namespace {

// Scene frame k reads the keys of script frame k - 2 (the pump before the previous present),
// Escape and Space included.
struct CutsceneTest : ::testing::Test {
    StandInGameFolder gameFolder;
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        playMode = PLAY_MODE_NORMAL;
        stage = 0;
        fireLatch = 0;
        gameAborted = 0;
        escapePressed = 0;
        stageFrame = 0;
    }
    struct Played {
        int32_t passes, presented, result;
    };
    static Played Play(int32_t scene, const std::string& script, int32_t closeAfter = 0)
    {
        HeadlessScreen kit(script);
        if (closeAfter > 0) HarnessCloseAfterFrames(closeAfter);
        PumpWindowMessages();   // as the screen before did: keys held then are held at the start
        BeginCutscene(scene);
        int32_t passes = 1;
        while (RunCutsceneFrame() == 0) ++passes;
        EndCutscene();
        return {passes, HarnessPresentedFrames(), cutsceneRun.result};
    }
};

TEST_F(CutsceneTest, EveryScenePlayedThroughAndItsLastFrameUnshown)
{
    const int32_t passes[SCENE_COUNT] = {4020, 1809, 3618, 3015, 2613, 3417, 4221, 2773};
    for (int32_t scene = 0; scene < SCENE_COUNT; ++scene) {
        SCOPED_TRACE(scene);
        stage = scene;
        Played played = Play(scene, "");
        EXPECT_EQ(played.passes, passes[scene]);
        EXPECT_EQ(played.presented, passes[scene] - 1);
        EXPECT_EQ(played.result, 1);
        EXPECT_EQ(gameAborted, 0);
        EXPECT_EQ(escapePressed, 0);
    }
    stage = 1;
    EXPECT_EQ(PlayCutscene(1), 1);
    EXPECT_EQ(HarnessPresentedFrames(), 0);   // the kit of the last run is gone: nothing counted here
}

TEST_F(CutsceneTest, WhatEndsAScene)
{
    struct Case {
        const char* name;
        int32_t scene, mode;
        const char* script;
        int32_t closeAfter;
        int32_t passes, result, aborted, escape;
    };
    const Case cases[] = {
        {"fire held from the start", 1, PLAY_MODE_NORMAL, "0 z\n", 0, 1809, 1, 0, 0},
        {"a fresh fire press", 1, PLAY_MODE_NORMAL, "100 z\n", 0, 102, 0, 0, 0},
        {"fire released and pressed again", 1, PLAY_MODE_NORMAL, "0 z\n50\n100 z\n", 0, 102, 0, 0, 0},
        {"fire ends the opening too", 0, PLAY_MODE_NORMAL, "100 z\n", 0, 102, 0, 0, 0},
        {"fire in the demo ends the game", 1, PLAY_MODE_DEMO, "100 z\n", 0, 102, 0, 1, 0},
        {"Space abandons the game before a stage", 3, PLAY_MODE_NORMAL, "100 space\n", 0, 102, 0, 1, 0},
        {"Space ends the ending scene", 7, PLAY_MODE_NORMAL, "100 space\n", 0, 102, 0, 1, 0},
        {"the opening ignores Space", 0, PLAY_MODE_NORMAL, "100 space\n", 0, 4020, 1, 0, 0},
        {"Escape", 0, PLAY_MODE_NORMAL, "100 escape\n", 0, 102, 0, 0, 1},
        {"a closed window", 2, PLAY_MODE_NORMAL, "", 50, 51, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        playMode = c.mode;
        stage = c.scene;
        Played played = Play(c.scene, c.script, c.closeAfter);
        EXPECT_EQ(played.passes, c.passes);
        EXPECT_EQ(played.result, c.result);
        EXPECT_EQ(gameAborted, c.aborted);
        EXPECT_EQ(escapePressed, c.escape);
    }
}

// The opening's step 16 flashes panels 10 and 11, then 12 and 13, then 14 and 15.
TEST_F(CutsceneTest, TheOpeningsPanelsFlashInPairs)
{
    HeadlessScreen kit("");
    BeginCutscene(SCENE_OPENING);
    // Steps -1 to 15 take 17 x 201 passes; the last of them applies step 16's frame 0.
    const int32_t stepStart = 17 * 201;
    const std::pair<int32_t, int32_t> expected[] = {
        {4, SCENE_NOTHING}, {20, SCENE_NOTHING}, {64, 10}, {68, 10}, {69, SCENE_NOTHING}, {94, 11},
        {124, 12}, {154, 13}, {244, 14}, {274, 15}, {300, SCENE_NOTHING},
    };
    int32_t pass = 1;
    for (const auto& [frame, panel] : expected) {
        for (; pass <= stepStart + frame; ++pass) ASSERT_EQ(RunCutsceneFrame(), 0);
        EXPECT_EQ(cutsceneRun.step, 16);
        EXPECT_EQ(cutsceneRun.panel, panel) << "frame " << frame;
    }
    EndCutscene();
}

}  // namespace

// Scene 1 in the stand-in folder, sampled at a few frames: the panel through the frame's window,
// the caption strip, and the frame itself.
TEST(CutscenePictures, CurtainCaptionsAndTheReddeningPanel)
{
    WorkingFolder inside(StandInFolder());
    HeadlessScreen kit("", true);
    SetTransparentColor(255, 0, 255);
    enum { PANEL, STRIP, FRAME };
    const Pixel frameColour = {110, 75, 45}, stripColour = {25, 25, 35};
    // pass p is step (p - 1) / 201, frame (p - 1) % 201
    FrameProbe probe({202, 252, 402, 403, 603, 1016, 1196}, {{200, 50}, {300, 330}, {50, 50}});
    playMode = PLAY_MODE_NORMAL;
    stage = 1;
    EXPECT_EQ(PlayCutscene(1), 1);
    stage = 0;
    for (int32_t frame : probe.frames) EXPECT_EQ(probe.At(frame, FRAME), frameColour) << frame;
    // a plain step: black at its start, the panel and the caption in its middle
    EXPECT_TRUE(IsBlack(probe.At(202, PANEL)));
    EXPECT_EQ(probe.At(202, STRIP), frameColour);
    EXPECT_FALSE(IsBlack(probe.At(252, PANEL)));
    EXPECT_EQ(probe.At(252, STRIP), stripColour);
    // step 1 has no wipe into step 2: no black where they meet, but no caption either
    for (int32_t frame : {402, 403}) {
        EXPECT_FALSE(IsBlack(probe.At(frame, PANEL))) << frame;
        EXPECT_EQ(probe.At(frame, STRIP), frameColour) << frame;
    }
    EXPECT_TRUE(IsBlack(probe.At(603, PANEL)));
    // step 5 reddens its panel: the count has reached 137 by frame 190, a tint of (255, 55, 55)
    Pixel before = probe.At(1016, PANEL), after = probe.At(1196, PANEL);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_NEAR(after[1], before[1] * 55 / 255, 2);
    EXPECT_NEAR(after[2], before[2] * 55 / 255, 2);
}
