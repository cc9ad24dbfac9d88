#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/world/globals.h"
#include "frontend/scenes.h"
#include "frontend/transformation.h"
#include "tests/frontend/frame_probe.h"
#include "tests/frontend/headless_screen.h"
#include "tests/tools/mkdata_fixture.h"

namespace {

// Frame k reads the keys of script frame k - 2, Escape and Space included.
struct TransformationTest : ::testing::Test {
    StandInGameFolder gameFolder;
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        playMode = PLAY_MODE_NORMAL;
        fireLatch = 0;
        gameAborted = 0;
        escapePressed = 0;
        stageFrame = 0;
    }
    // The passes the scene ran.
    static int32_t Play(const std::string& script)
    {
        HeadlessScreen kit(script);
        PumpWindowMessages();   // as the scene before did: keys held then are held at the start
        BeginTransformationScene();
        int32_t passes = 1;
        while (RunTransformationFrame() == 0) ++passes;
        EndTransformationScene();
        EXPECT_EQ(HarnessPresentedFrames(), passes - 1);   // the last frame is never shown
        return passes;
    }
};

TEST_F(TransformationTest, WhatEndsTheScene)
{
    struct Case {
        const char* name;
        int32_t mode;
        const char* script;
        int32_t passes, aborted, escape;
    };
    const Case cases[] = {
        {"played through", PLAY_MODE_NORMAL, "", 392, 0, 0},
        {"fire held from the scene before", PLAY_MODE_NORMAL, "0 z\n", 392, 0, 0},
        {"a fresh fire press skips it and leaves the game going", PLAY_MODE_NORMAL, "0 z\n50\n100 z\n", 102, 0, 0},
        {"fire in the demo ends the game", PLAY_MODE_DEMO, "100 z\n", 102, 1, 0},
        {"Space abandons the game", PLAY_MODE_NORMAL, "100 space\n", 102, 1, 0},
        {"Escape", PLAY_MODE_NORMAL, "100 escape\n", 102, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        playMode = c.mode;
        EXPECT_EQ(Play(c.script), c.passes);
        EXPECT_EQ(gameAborted, c.aborted);
        EXPECT_EQ(escapePressed, c.escape);
        if (c.passes == FLIP_BOOK_POSITIONS * FLIP_BOOK_FRAMES_PER_POSITION) {
            EXPECT_EQ(stageFrame, 0);
        }
    }
}

TEST_F(TransformationTest, TheFlipBookShowsEveryPictureOnItsWayFromFirstToLast)
{
    std::set<int32_t> shown;
    for (int32_t position = 0; position < FLIP_BOOK_POSITIONS; ++position) {
        int32_t picture = flipBookTable[position];
        shown.insert(picture);
        // only the two flickering pairs at positions 5 to 16 go back a picture
        if (position > 0 && (position < 5 || position > 16)) {
            EXPECT_GE(picture, flipBookTable[position - 1]) << position;
        }
    }
    EXPECT_EQ(flipBookTable[0], 0);
    EXPECT_EQ(flipBookTable[FLIP_BOOK_POSITIONS - 1], FLIP_BOOK_PICTURES - 1);
    EXPECT_EQ(shown.size(), size_t(FLIP_BOOK_PICTURES));
}

}  // namespace

// In the stand-in folder: the name plate and caption go once the flip-book has passed position 70,
// which frame 285 is the first to show.
TEST(TransformationPictures, TheCaptionGoesAfterPosition70)
{
    WorkingFolder inside(StandInFolder());
    HeadlessScreen kit("", true);
    SetTransparentColor(255, 0, 255);
    enum { STRIP, PLATE };
    FrameProbe probe({284, 285}, {{300, 330}, {160, 290}});
    playMode = PLAY_MODE_NORMAL;
    fireLatch = 0;
    PlayTransformationScene();
    const Pixel frameColour = {110, 75, 45};
    for (int point : {STRIP, PLATE}) {
        EXPECT_NE(probe.At(284, point), frameColour) << point;
        EXPECT_EQ(probe.At(285, point), frameColour) << point;
    }
}
