#include <gtest/gtest.h>

#include <string>

#include "core/io/statdump.h"
#include "tests/bosses/stage_start_fixture.h"

namespace {

using Stage3PlayTest = StageStartFixture;

// Stage 3 from its first frame: the pilot beats the mid-boss (the script jumps to its second
// section) and the final boss, the stage ends after its tally, and the game recorded on the way
// plays back to the same world.
TEST_F(Stage3PlayTest, WholeStageWonAndReplayedExactly)
{
    StartStageAt(3, 0);
    bool midBossMet = false, finalBossMet = false, midBossBeaten = false;
    int32_t frames = 0, midCoreHitPoints = 1;
    while (frames < 20000 && leaveStage == 0) {
        frames += Play(1, true, true);
        midBossMet = midBossMet || BossFamilyFixture::FindKind(21) != nullptr;
        finalBossMet = finalBossMet || BossFamilyFixture::FindKind(1) != nullptr;
        if (const GameObject* core = BossFamilyFixture::FindKind(22)) midCoreHitPoints = core->hitPoints;
        if (midBossMet && !finalBossMet && scrollPosition >= 120000 && bossTimer == 100000) midBossBeaten = true;
    }
    ASSERT_NE(leaveStage, 0);
    EXPECT_TRUE(midBossBeaten);
    EXPECT_LE(midCoreHitPoints, 0);   // shot down, not timed out
    EXPECT_TRUE(finalBossMet);
    EXPECT_EQ(stage, 4);   // cleared: the next pass would play stage 4
    EXPECT_GT(bossTimer, 0);
    const std::string recorded = StatLine();

    std::string error;
    ASSERT_TRUE(HarnessAddInput(HarnessPresentedFrames(), {}, &error)) << error;
    StartStageAt(3, 0, PLAY_MODE_REPLAY);
    EXPECT_EQ(Play(frames, false, true), frames);
    EXPECT_EQ(stage, 4);
    EXPECT_EQ(StatLine(), recorded);
}

}  // namespace
