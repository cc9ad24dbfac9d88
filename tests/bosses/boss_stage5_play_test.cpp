#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/statdump.h"
#include "tests/bosses/stage_start_fixture.h"

namespace {

enum { PX = 1024 };

struct Stage5PlayTest : StageStartFixture {
    // On this stage kind 2 is a satellite, so the pilot looks for the cores by their own kinds:
    // it flies under the one that carries the fight.
    static const GameObject* Target()
    {
        for (const GameObject* o = bossList.first; o; o = o->next)
            if (o->state == OBJ_STATE_ACTIVE && (o->kind == 6 || o->kind == 22)) return o;
        return nullptr;
    }
};

// Stage 5 from its first frame: the mid-boss stops the scroll and, beaten, restarts it and jumps
// the script; the final boss falls in time, the stage ends after its tally, and the recorded
// game plays back to the same world.
TEST_F(Stage5PlayTest, WholeStageWonAndReplayedExactly)
{
    StartStageAt(5, 0);
    std::vector<std::string> held;
    bool scrollStopped = false, midBossBeaten = false, finalBossMet = false, cleared = false;
    int32_t frames = 0;
    while (frames < 30000 && leaveStage == 0) {
        ++frames;
        if (PilotFrame(Target(), &held)) break;
        const bool midBoss = BossFamilyFixture::FindKind(21) != nullptr;
        scrollStopped = scrollStopped || (midBoss && scrollSpeed == 0);
        if (scrollStopped && !midBoss && scrollPosition >= 119840 && scrollSpeed == 1024) midBossBeaten = true;
        finalBossMet = finalBossMet || BossFamilyFixture::FindKind(1) != nullptr;
        cleared = cleared || (finalBossMet && battlePhase == BATTLE_PHASE_CLEARED && bossTimer > 0);
    }
    ASSERT_NE(leaveStage, 0);
    EXPECT_TRUE(scrollStopped);
    EXPECT_TRUE(midBossBeaten);
    EXPECT_TRUE(finalBossMet);
    EXPECT_TRUE(cleared);   // shot down, not timed out
    EXPECT_EQ(stage, 6);    // cleared: the next pass would play stage 6
    const std::string recorded = StatLine();

    std::string error;
    ASSERT_TRUE(HarnessAddInput(HarnessPresentedFrames(), {}, &error)) << error;
    StartStageAt(5, 0, PLAY_MODE_REPLAY);
    EXPECT_EQ(Play(frames, false, true), frames);
    EXPECT_EQ(stage, 6);
    EXPECT_EQ(StatLine(), recorded);
}

}  // namespace
