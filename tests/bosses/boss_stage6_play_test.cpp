#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/statdump.h"
#include "tests/bosses/stage_start_fixture.h"

namespace {

enum { PX = 1024 };

// The scroll a little before the final boss's script entry.
enum { STAGE6_BOSS_SCROLL = 125000 };

struct Stage6PlayTest : StageStartFixture {
    // The pilot flies under whatever part of the boss can be hit now: the lower core, then the
    // lower hull, then a core once it is in the field, else the upper body.
    static const GameObject* Target()
    {
        const int32_t order[] = {12, 11, 6, 22, 9};
        for (int32_t kind : order)
            for (const GameObject* o = bossList.first; o; o = o->next)
                if (o->kind == kind && o->state == OBJ_STATE_ACTIVE && o->hitClass == HIT_CLASS_NORMAL &&
                    o->y > -200 * PX)
                    return o;
        return nullptr;
    }
};

// Normal, never hit: the extra boss rises from the final core's wreck, wakes once the final boss
// has finished dying, and its end clears the stage; the replay reaches the same world.
TEST_F(Stage6PlayTest, ExtraBossFollowsAFlawlessFightAndReplaysExactly)
{
    StartStageAt(6, STAGE6_BOSS_SCROLL, PLAY_MODE_NORMAL, DIFFICULTY_NORMAL);
    std::vector<std::string> held;
    bool extraPhase = false, extraWoke = false, cleared = false;
    int32_t frames = 0;
    std::string beforeLast;
    while (frames < 25000 && leaveStage == 0) {
        if (clearTally > 0) beforeLast = StatLine();
        ++frames;
        if (PilotFrame(Target(), &held)) break;
        extraPhase = extraPhase || battlePhase == BATTLE_PHASE_EXTRA;
        const GameObject* extraCore = BossFamilyFixture::FindKind(22);
        extraWoke = extraWoke || (extraCore && extraCore->hitClass == HIT_CLASS_NORMAL);
        cleared = cleared || (extraPhase && battlePhase == BATTLE_PHASE_CLEARED);
    }
    ASSERT_NE(leaveStage, 0);
    EXPECT_TRUE(extraPhase);
    EXPECT_TRUE(extraWoke);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(missCount, 0);

    std::string error;
    ASSERT_TRUE(HarnessAddInput(HarnessPresentedFrames(), {}, &error)) << error;
    StartStageAt(6, STAGE6_BOSS_SCROLL, PLAY_MODE_REPLAY, DIFFICULTY_NORMAL);
    EXPECT_EQ(Play(frames - 1, false, true), frames - 1);
    EXPECT_EQ(StatLine(), beforeLast);
}

// Stage 6 from its first frame on easy (no extra boss follows): its enemies on the way, then the
// final boss fought through its modes to its end, which clears the stage before time runs out;
// the recorded game plays back to the same world.
TEST_F(Stage6PlayTest, WholeStageWonAndReplayedExactly)
{
    StartStageAt(6, 0, PLAY_MODE_NORMAL, DIFFICULTY_EASY);
    std::vector<std::string> held;
    bool met = false, regrouped = false, lastStand = false, cleared = false;
    int32_t frames = 0;
    std::string beforeLast;
    while (frames < 40000 && leaveStage == 0) {
        if (clearTally > 0) beforeLast = StatLine();
        ++frames;
        if (PilotFrame(Target(), &held)) break;
        const GameObject* controller = BossFamilyFixture::FindKind(1);
        met = met || controller != nullptr;
        if (controller) {
            regrouped = regrouped || controller->work[6] >= 1;
            lastStand = lastStand || controller->work[6] == 3;
        }
        cleared = cleared || (met && battlePhase == BATTLE_PHASE_CLEARED && bossTimer > 0);
    }
    ASSERT_NE(leaveStage, 0);
    EXPECT_TRUE(met);
    EXPECT_TRUE(regrouped);
    EXPECT_TRUE(lastStand);
    EXPECT_TRUE(cleared);

    std::string error;
    ASSERT_TRUE(HarnessAddInput(HarnessPresentedFrames(), {}, &error)) << error;
    StartStageAt(6, 0, PLAY_MODE_REPLAY, DIFFICULTY_EASY);
    EXPECT_EQ(Play(frames - 1, false, true), frames - 1);
    EXPECT_EQ(StatLine(), beforeLast);
}

}  // namespace
