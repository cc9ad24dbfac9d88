#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/io/statdump.h"
#include "tests/bosses/stage_start_fixture.h"

namespace {

using Stage2PlayTest = StageStartFixture;

// A warp freezes the world and the script gates with it: held through more frames than a gate
// lasts, it does not make either twin believe its partner gone.
TEST_F(Stage2PlayTest, WarpIsNotAPartnerGone)
{
    // From the stage's start: the stage's own objects drive its scroll.
    StartStageAt(2, 0);
    int32_t frames = 0;
    while (frames < 6000 && !(BossFamilyFixture::FindKind(22) && BossFamilyFixture::FindKind(22)->age > 30)) {
        frames += Play(1, true, true);
    }
    ASSERT_NE(BossFamilyFixture::FindKind(21), nullptr);
    ASSERT_NE(BossFamilyFixture::FindKind(22), nullptr);
    std::string error;
    ASSERT_TRUE(HarnessAddInput(HarnessPresentedFrames(), {"mouse2"}, &error)) << error;
    int32_t warped = 0;
    for (int32_t i = 0; i < 60; ++i) {
        Play(1, false, true);
        warped += warpFrames > 0;
    }
    ASSERT_TRUE(HarnessAddInput(HarnessPresentedFrames(), {}, &error)) << error;
    Play(5, false, true);
    EXPECT_GT(warped, 40);
    EXPECT_EQ(BossFamilyFixture::FindKind(21)->speed, 12);
    EXPECT_EQ(BossFamilyFixture::FindKind(22)->speed, 12);
}

// Stage 2 from its first frame: the pilot beats both twins (the script jumps to its second
// section and the scroll runs again) and the final boss; the stage ends after its tally and the
// game recorded on the way plays back to the same world.
TEST_F(Stage2PlayTest, WholeStageWonAndReplayedExactly)
{
    // A clear of stage 2 already on record: a first clear would draw a costume in the recorded
    // game only, which its replay never does.
    struct SavedBest {
        int16_t best[4];
        SavedBest() { std::memcpy(best, bestStageReached, sizeof best); }
        ~SavedBest() { std::memcpy(bestStageReached, best, sizeof best); }
    } savedBest;
    bestStageReached[DIFFICULTY_NORMAL] = 6;
    StartStageAt(2, 0);
    bool twinsMet = false, finalBossMet = false, twinsBeaten = false, twinsTimedOut = false;
    int32_t frames = 0;
    while (frames < 30000 && leaveStage == 0) {
        frames += Play(1, true, true);
        twinsMet = twinsMet || BossFamilyFixture::FindKind(21) != nullptr;
        finalBossMet = finalBossMet || BossFamilyFixture::FindKind(1) != nullptr;
        twinsTimedOut = twinsTimedOut || (BossFamilyFixture::FindKind(21) != nullptr && bossTimer == 0);
        if (twinsMet && !finalBossMet && scrollPosition >= 239880 && bossTimer == 100000 && scrollSpeed == 1024)
            twinsBeaten = true;
    }
    ASSERT_NE(leaveStage, 0);
    EXPECT_TRUE(twinsBeaten);
    EXPECT_FALSE(twinsTimedOut);
    EXPECT_TRUE(finalBossMet);
    EXPECT_EQ(stage, 3);   // cleared: the next pass would play stage 3
    EXPECT_GT(bossTimer, 0);
    const std::string recorded = StatLine();

    std::string error;
    ASSERT_TRUE(HarnessAddInput(HarnessPresentedFrames(), {}, &error)) << error;
    StartStageAt(2, 0, PLAY_MODE_REPLAY);
    EXPECT_EQ(Play(frames, false, true), frames);
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(StatLine(), recorded);
}

}  // namespace
