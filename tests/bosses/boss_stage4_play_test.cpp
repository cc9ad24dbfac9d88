#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/io/statdump.h"
#include "tests/bosses/stage_start_fixture.h"

namespace {

constexpr int32_t PX = 1024;

struct Stage4PlayTest : StageStartFixture {
    // What a stage clear in normal play may unlock, put back afterwards.
    struct SavedUnlocks {
        int16_t best[4];
        uint8_t available[5][4];
        int16_t won[2];
        SavedUnlocks()
        {
            std::memcpy(best, bestStageReached, sizeof best);
            std::memcpy(available, costumeAvailable, sizeof available);
            std::memcpy(won, wonCostume, sizeof won);
        }
        ~SavedUnlocks()
        {
            std::memcpy(bestStageReached, best, sizeof best);
            std::memcpy(costumeAvailable, available, sizeof available);
            std::memcpy(wonCostume, won, sizeof won);
        }
    };
    SavedUnlocks savedUnlocks;

    // The pilot's keys: under a core that can be hit, else under the first boss-list target that
    // can be shot and is on screen (the battleship's doors, turrets and guns), firing.
    // 200 px below it rather than the common pilot's 230.
    static const GameObject* Stage4Target()
    {
        const GameObject* target = nullptr;
        for (const GameObject* o = bossList.first; o; o = o->next) {
            if (o->state != OBJ_STATE_ACTIVE || o->hitClass != HIT_CLASS_NORMAL) continue;
            // The battleship's core sits above the field's top edge, its hull reaching into it.
            if (o->kind == 6 || o->kind == 22) {
                target = o;
                break;
            }
            if (!target && o->y > -200 * PX) target = o;
        }
        return target;
    }

    // One frame with the pilot steering, the ship kept alive from outside.
    int32_t PilotFrame()
    {
        HoldKeys(PilotKeysToward(Stage4Target(), 200), &held);
        return Play(1, false, true);
    }
    std::vector<std::string> held;
};

// Stage 4 from its first frame: the battleship's clock stands still until its core opens, its
// end hands the script its second section, the final boss falls, the stage goes to its tally,
// and the game recorded on the way plays back to the same world.
TEST_F(Stage4PlayTest, WholeStageWonAndReplayedExactly)
{
    // A first clear of stage 4 would win a costume in normal play (one draw the replay does not
    // make): count this stage as reached before.
    bestStageReached[DIFFICULTY_NORMAL] = 6;
    StartStageAt(4, 0);
    bool shipMet = false, shipBeaten = false, coreShotDown = false, finalMet = false, timerHeld = true;
    bool timerRan = false;
    int32_t frames = 0;
    while (frames < 30000 && leaveStage == 0) {
        frames += PilotFrame();
        const GameObject* ship = BossFamilyFixture::FindKind(21);
        if (ship) shipMet = true;
        const bool shipActive = ship && ship->state == OBJ_STATE_ACTIVE;
        if (shipActive && ship->work[6] <= 3 && bossTimer != 3001) timerHeld = false;
        if (shipActive && ship->work[6] == 5 && bossTimer < 3000) timerRan = true;
        const GameObject* shipCore = BossFamilyFixture::FindKind(22);
        coreShotDown = coreShotDown || (shipCore && shipCore->hitPoints <= 0 && bossTimer > 0);
        if (shipMet && !shipBeaten && !ship) {
            shipBeaten = true;
            EXPECT_EQ(battlePhase, BATTLE_PHASE_NONE);
            EXPECT_EQ(bossTimer, 100000);
            EXPECT_GE(scrollPosition, 120000);
            EXPECT_LT(scrollPosition, 120000 + 100);
        }
        finalMet = finalMet || BossFamilyFixture::FindKind(1) != nullptr;
    }
    ASSERT_NE(leaveStage, 0);
    EXPECT_TRUE(shipBeaten);
    EXPECT_TRUE(coreShotDown);
    EXPECT_TRUE(timerHeld);
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(finalMet);
    EXPECT_EQ(stage, 5);   // cleared: the next pass would play stage 5
    EXPECT_GT(bossTimer, 0);
    const std::string recorded = StatLine();
    const uint64_t world = WorldDigest();

    std::string error;
    ASSERT_TRUE(HarnessAddInput(HarnessPresentedFrames(), {}, &error)) << error;
    StartStageAt(4, 0, PLAY_MODE_REPLAY);
    EXPECT_EQ(Play(frames, false, true), frames);
    EXPECT_EQ(stage, 5);
    EXPECT_EQ(StatLine(), recorded);
    EXPECT_EQ(WorldDigest(), world);
}

}  // namespace
