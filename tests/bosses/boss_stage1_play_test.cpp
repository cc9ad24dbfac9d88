#include <gtest/gtest.h>

#include <string>

#include "core/statdump.h"
#include "tests/bosses/stage_start_fixture.h"

namespace {

using Stage1PlayTest = StageStartFixture;

std::string StatLine()
{
    char line[256];
    FormatStatLine(line, sizeof line);
    return line;
}

// Started just before the final boss's script entry, the pilot meets the boss, shoots its core
// down in time and the stage goes to its tally with the clear (not "TIME OVER").
TEST_F(Stage1PlayTest, FinalBossReachedFromAChosenScroll)
{
    StartStageAt(1, 122800);
    bool met = false;
    int32_t frames = 0;
    while (frames < 4000 && clearTally <= 251 && leaveStage == 0) {
        frames += Play(1, true, true);
        met = met || BossFamilyFixture::FindKind(1) != nullptr;
    }
    EXPECT_TRUE(met);
    EXPECT_EQ(battlePhase, BATTLE_PHASE_CLEARED);
    EXPECT_GT(clearTally, 250);
    EXPECT_GT(bossTimer, 0);
}

// Stage 1 from its first frame: the pilot beats the mid-boss (the script jumps to its second
// section) and the final boss, the stage ends after its tally, and the game recorded on the way
// plays back to the same world.
TEST_F(Stage1PlayTest, WholeStageWonAndReplayedExactly)
{
    StartStageAt(1, 0);
    bool midBossMet = false, finalBossMet = false, midBossBeaten = false;
    int32_t frames = 0;
    while (frames < 20000 && leaveStage == 0) {
        frames += Play(1, true, true);
        midBossMet = midBossMet || BossFamilyFixture::FindKind(21) != nullptr;
        finalBossMet = finalBossMet || BossFamilyFixture::FindKind(1) != nullptr;
        if (midBossMet && !finalBossMet && scrollPosition >= 120000 && bossTimer == 100000) midBossBeaten = true;
    }
    ASSERT_NE(leaveStage, 0);
    EXPECT_TRUE(midBossBeaten);
    EXPECT_TRUE(finalBossMet);
    EXPECT_EQ(stage, 2);   // cleared: the next pass would play stage 2
    EXPECT_GT(bossTimer, 0);
    const std::string recorded = StatLine();
    const uint64_t world = WorldDigest();

    std::string error;
    ASSERT_TRUE(HarnessAddInput(HarnessPresentedFrames(), {}, &error)) << error;
    StartStageAt(1, 0, PLAY_MODE_REPLAY);
    EXPECT_EQ(Play(frames, false, true), frames);
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(StatLine(), recorded);
    EXPECT_EQ(WorldDigest(), world);
}

}  // namespace
