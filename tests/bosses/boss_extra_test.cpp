#include <gtest/gtest.h>

#include <vector>

#include "tests/bosses/boss_test_support.h"

namespace {

enum { PX = 1024 };

struct ExtraBossTest : BossFamilyFixture {
    void SetUp() override
    {
        BossFamilyFixture::SetUp();
        stage = 6;
        invincibleTimer = 100;   // the player's step does not run here
        bossSignalA = bossSignalB = bossSignalC = 0;
    }

    // Spawned as the final core leaves it, while the final boss still holds the kill-all, and
    // woken once it runs out.
    static GameObject* Summon(int32_t waitFrames)
    {
        battlePhase = BATTLE_PHASE_LAST_BOSS_DYING;
        killAllTimer = 3;
        GameObject* controller = MakeBoss(21, 0, -100);
        for (int32_t i = 0; i < waitFrames; ++i) Frame();
        killAllTimer = 0;
        return controller;
    }
};

TEST_F(ExtraBossTest, WaitsExemptThenWakesAndRises)
{
    GameObject* controller = Summon(0);
    killAllTimer = 3;
    Frame();
    EXPECT_EQ(battlePhase, BATTLE_PHASE_EXTRA);
    EXPECT_EQ(bossTimer, 8000);
    EXPECT_EQ(bossesAlive, 1);
    GameObject* core = FindKind(22);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->hitPoints, 248000);
    for (int32_t i = 0; i < 5; ++i) Frame();
    // The kill-all passes them by, and they neither move nor can be hit.
    EXPECT_EQ(controller->state, OBJ_STATE_ACTIVE);
    EXPECT_EQ(core->state, OBJ_STATE_ACTIVE);
    EXPECT_EQ(controller->y, -100 * PX);
    EXPECT_EQ(core->hitClass, HIT_CLASS_INTANGIBLE);
    EXPECT_EQ(CountKind(2), 0);

    killAllTimer = 0;
    int32_t rising = 0;
    do {
        Frame();
        ++rising;
    } while (controller->work[0] == 0 && rising < 100);
    EXPECT_EQ(rising, 16);
    EXPECT_LT(controller->y, -100 * PX);
    EXPECT_EQ(core->hitClass, HIT_CLASS_NORMAL);
    EXPECT_EQ(core->exemptFlag, 0);
    EXPECT_EQ(controller->exemptFlag, 0);
    EXPECT_EQ(CountKind(2), 2);
}

// Patterns 1, 2 and 4 run 300 frames; the charges 3 and 5 end when their clock reaches 80 and
// the next pattern starts on the following frame.
TEST_F(ExtraBossTest, FivePatternCycle)
{
    Summon(1);
    GameObject* core = FindKind(22);
    std::vector<std::pair<int32_t, int32_t>> runs;   // pattern, frames
    for (int32_t i = 0; i < 1500; ++i) {
        Frame();
        const int32_t pattern = core->work[6];
        if (runs.empty() || runs.back().first != pattern)
            runs.push_back({pattern, 1});
        else
            ++runs.back().second;
    }
    ASSERT_GE(runs.size(), 6u);
    const int32_t expected[][2] = {{1, 300}, {2, 300}, {3, 56}, {4, 300}, {5, 56}};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(runs[i].first, expected[i][0]) << i;
        // The first pattern also counts the wake frame.
        if (i > 0) {
            EXPECT_EQ(runs[i].second, expected[i][1]) << i;
        }
    }
    EXPECT_EQ(runs[5].first, 1);
}

// At half its hit points the core keeps to pattern 6, even mid-charge; after 360 quiet frames
// its rings start at the slow interval and quicken, and on hard and insane the mine sets
// alternate three and four mines.
TEST_F(ExtraBossTest, LastPatternRingsAndMines)
{
    for (int32_t level : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_INSANE}) {
        SCOPED_TRACE(level);
        ClearWorld();
        difficulty = level;
        bossSignalA = bossSignalB = bossSignalC = 0;
        GameObject* controller = Summon(1);
        GameObject* core = FindKind(22);
        for (int32_t i = 0; i < 610; ++i) Frame();
        ASSERT_EQ(core->work[6], 3);
        ASSERT_GT(core->work[5], 0);
        core->hitPoints = 124000;
        Frame();
        EXPECT_EQ(core->work[6], 6);
        EXPECT_EQ(core->work[5], 0);
        EXPECT_EQ(controller->work[3], 1);
        EXPECT_EQ(core->work[2], 240);
        std::vector<int32_t> mineSets;
        int32_t firstRingCycle = 0;
        for (int32_t i = 0; i < 1200; ++i) {
            const int32_t mines = Count(stageObjectList);
            const int32_t ringBefore = bossSignalB;
            Frame();
            if (Count(stageObjectList) > mines) mineSets.push_back(Count(stageObjectList) - mines);
            if (firstRingCycle == 0 && bossSignalB < ringBefore) firstRingCycle = core->cycle;
        }
        EXPECT_GT(firstRingCycle, 360);
        EXPECT_LT(core->work[2], 240);
        EXPECT_GE(core->work[2], 120);
        EXPECT_EQ(bossSignalA, (2 * 1201) % 1026);   // the spin, back to 0 past 1024
        if (level > DIFFICULTY_NORMAL) {
            ASSERT_GE(mineSets.size(), 2u);
            EXPECT_EQ(mineSets[0], 3);
            EXPECT_EQ(mineSets[1], 4);
        } else {
            EXPECT_TRUE(mineSets.empty());
        }
    }
}

TEST_F(ExtraBossTest, EndsTheGameDestroyedOrTimedOut)
{
    for (bool timeOut : {false, true}) {
        SCOPED_TRACE(timeOut);
        ClearWorld();
        missCount = 2;
        bannerOffset = 481;
        ringX = ringY = 10000;
        GameObject* controller = Summon(1);
        for (int32_t i = 0; i < 30; ++i) Frame();
        GameObject* core = FindKind(22);
        if (timeOut) {
            bossTimer = 0;
        } else {
            core->hitPoints = 0;
            core->state = OBJ_STATE_DYING;
            core->step = 0;
        }
        bool bannerShown = false;
        int32_t phase = -1, coreX = 0, coreY = 0;
        for (int32_t i = 0; i < 500 && FindKind(21) == controller; ++i) {
            const bool finishing = controller->state == OBJ_STATE_FINISHED;
            Frame();
            bannerShown = bannerShown || bannerOffset == 90;
            if (finishing) phase = battlePhase;
            if (const GameObject* dying = FindKind(22)) {
                coreX = dying->x;
                coreY = dying->y;
            }
        }
        // Only a time-out plants the closing ring, where the core died.
        EXPECT_EQ(ringX, timeOut ? FieldToScreenX(coreX) / PX : 10000);
        EXPECT_EQ(ringY, timeOut ? FieldToScreenY(coreY) / PX : 10000);
        EXPECT_EQ(phase, BATTLE_PHASE_CLEARED);
        EXPECT_EQ(bannerShown, !timeOut);
        EXPECT_EQ(missCount, 2);
        EXPECT_EQ(bossesAlive, 0);
    }
}

}  // namespace
