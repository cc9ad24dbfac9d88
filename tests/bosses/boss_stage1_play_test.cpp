#include <gtest/gtest.h>

#include <string>

#include "core/io/statdump.h"
#include "core/world/rules.h"
#include "tests/bosses/stage_start_fixture.h"

namespace {

using Stage1PlayTest = StageStartFixture;

// Plays the final boss's fight from just before its script entry to the first tally-screen
// frame and returns what that frame added to the score. With `timeOut` the pilot holds its fire
// and the boss clock is cut short once the boss is there.
int32_t FinalFightToTallyBonus(bool timeOut)
{
    StageStartFixture::StartStageAt(1, 122800);
    shields = 2;
    bool met = false;
    int32_t frames = 0;
    while (frames < 4000 && clearTally < 251 && leaveStage == 0) {
        frames += StageStartFixture::Play(1, !timeOut, true);
        if (!met && BossFamilyFixture::FindKind(1) != nullptr) {
            met = true;
            if (timeOut) bossTimer = bossTimerStart = 50;
        }
    }
    EXPECT_TRUE(met);
    EXPECT_EQ(battlePhase, BATTLE_PHASE_CLEARED);
    EXPECT_EQ(clearTally, 251);
    const int32_t before = score;
    StageStartFixture::Play(1, false, true);
    EXPECT_EQ(clearTally, 252);
    return score - before;
}

// Started just before the final boss's script entry, the pilot shoots the core down in time and
// the tally pays the shields; after a time-out it pays nothing.
TEST_F(Stage1PlayTest, FinalBossReachedFromAChosenScroll)
{
    const int32_t bonus = FinalFightToTallyBonus(false);
    EXPECT_GT(bossTimer, 0);
    EXPECT_EQ(bonus, shields * difficultyTable[DIFFICULTY_NORMAL].clearShieldBonus);
    EXPECT_GT(bonus, 0);
}

TEST_F(Stage1PlayTest, TimeOutPaysNoBonus)
{
    EXPECT_EQ(FinalFightToTallyBonus(true), 0);
    EXPECT_EQ(bossTimer, 0);
    EXPECT_GT(shields, 0);
}

// Stage 1 from its first frame: the pilot beats the mid-boss (the script jumps to its second
// section) and the final boss, the stage ends after its tally, and the game recorded on the way
// plays back to the same world.
TEST_F(Stage1PlayTest, WholeStageWonAndReplayedExactly)
{
    StartStageAt(1, 0);
    bool midCoreShotDown = false, midBossEnded = false, finalBossMet = false;
    int32_t frames = 0;
    while (frames < 20000 && leaveStage == 0) {
        frames += Play(1, true, true);
        const GameObject* midCore = BossFamilyFixture::FindKind(22);
        midCoreShotDown = midCoreShotDown || (midCore && midCore->hitPoints <= 0 && bossTimer > 0);
        finalBossMet = finalBossMet || BossFamilyFixture::FindKind(1) != nullptr;
        if (midCoreShotDown && !finalBossMet && scrollPosition >= 120000 && bossTimer == 100000) midBossEnded = true;
    }
    ASSERT_NE(leaveStage, 0);
    EXPECT_TRUE(midCoreShotDown);
    EXPECT_TRUE(midBossEnded);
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
