#include <gtest/gtest.h>

#include "tests/bosses/boss_test_support.h"

namespace {

enum { PX = 1024 };

struct Stage6BossTest : BossFamilyFixture {
    void SetUp() override
    {
        BossFamilyFixture::SetUp();
        stage = 6;
        // The player's step does not run here, so this keeps every contact away.
        invincibleTimer = 100;
    }

    // The controller as the script spawns it, with its two set-up calls run: the whole boss is
    // attached and set up.
    static GameObject* BeginFight()
    {
        GameObject* controller = BossFamilyFixture::BeginFight(1, -490);
        Frame();
        return controller;
    }

    // The controller parked in mode 1 with the hull about to dock.
    static GameObject* BeginDocking()
    {
        GameObject* controller = BeginFight();
        controller->work[0] = 1;
        controller->work[6] = 1;
        controller->work[1] = 3;
        return controller;
    }
};

TEST_F(Stage6BossTest, TwoCallSetUpAttachesTheWholeBoss)
{
    GameObject* controller = MakeBoss(1, 0, -490);
    Frame();
    EXPECT_EQ(controller->state, OBJ_STATE_SPAWNED);
    EXPECT_EQ(controller->childAlive[0], 2);
    EXPECT_EQ(CountKind(6), 0);
    EXPECT_EQ(battlePhase, BATTLE_PHASE_BOSS);
    EXPECT_EQ(bossTimer, 8000);
    EXPECT_EQ(bossesAlive, 1);
    Frame();
    EXPECT_EQ(controller->state, OBJ_STATE_ACTIVE);
    EXPECT_EQ(controller->childAlive[0], 1);
    const struct {
        int32_t kind, count;
    } parts[] = {{9, 1}, {3, 2}, {11, 1}, {12, 1}, {7, 3}, {8, 3}, {10, 6}, {6, 1}, {2, 2}, {4, 0}, {5, 0}};
    for (const auto& p : parts) EXPECT_EQ(CountKind(p.kind), p.count) << "kind " << p.kind;
    const GameObject* core = FindKind(6);
    EXPECT_EQ(core->hitPoints, 186000);
    EXPECT_EQ(gaugeMax[0], 186000);
    for (int32_t slot : {0, 1, 2, 3, 4, 5, 6, 7, 8}) EXPECT_EQ(controller->childAlive[slot], 1) << slot;
    // The hull waits where it was attached, untouchable.
    const GameObject* hull = FindKind(11);
    EXPECT_EQ(hull->hitClass, HIT_CLASS_INTANGIBLE);
    EXPECT_EQ(hull->y, (-490 + 458) * PX);
}

// Counted from the first active frame, the entry slows to a halt in 176 frames.
TEST_F(Stage6BossTest, DescentLasts176Frames)
{
    GameObject* controller = BeginFight();
    int32_t frames = 0;
    while (controller->work[0] == 0 && frames < 400) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 176);
    EXPECT_EQ(controller->angle2, 768);
}

TEST_F(Stage6BossTest, CoreDamageRaisesTheBattleMode)
{
    struct Case {
        int32_t hitPoints, mode, hitClass;
    };
    const Case cases[] = {
        {186000, 0, HIT_CLASS_NORMAL},       {124000, 0, HIT_CLASS_NORMAL},
        {123999, 1, HIT_CLASS_INTANGIBLE},   {62000, 1, HIT_CLASS_INTANGIBLE},
        {61999, 3, HIT_CLASS_NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        ClearWorld();
        GameObject* controller = BeginFight();
        GameObject* core = FindKind(6);
        core->hitPoints = c.hitPoints;
        Frame();
        EXPECT_EQ(controller->work[6], c.mode);
        EXPECT_EQ(core->hitClass, c.hitClass);
        // The upper body, earlier in the list, breaks away in the next frame.
        Frame();
        EXPECT_EQ(FindKind(9)->state, c.mode > 0 ? OBJ_STATE_DYING : OBJ_STATE_ACTIVE);
    }
}

TEST_F(Stage6BossTest, DestroyedUpperBodyStartsTheRegroup)
{
    GameObject* controller = BeginFight();
    GameObject* body = FindKind(9);
    body->state = OBJ_STATE_DYING;
    body->step = 0;
    Frame();
    EXPECT_EQ(controller->work[6], 1);
    EXPECT_EQ(FindKind(6)->hitClass, HIT_CLASS_INTANGIBLE);
    int32_t frames = 1;
    while (FindKind(9) && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 48);
    EXPECT_EQ(controller->childAlive[1], 0);
    EXPECT_EQ(CountKind(3), 0);
}

TEST_F(Stage6BossTest, HullDocksIn26FramesAndFallsWithItsLowerCore)
{
    GameObject* controller = BeginDocking();
    GameObject* hull = FindKind(11);
    int32_t frames = 0;
    while (controller->work[1] == 3 && frames < 100) {
        const int32_t before = hull->offsetY;
        Frame();
        ++frames;
        if (controller->work[1] == 3) {
            EXPECT_EQ(hull->offsetY - before, -8128) << frames;
        }
    }
    EXPECT_EQ(frames, 26);
    EXPECT_EQ(hull->offsetY, 264192);
    EXPECT_EQ(hull->y, controller->y + 264192);
    EXPECT_EQ(CountKind(4), 1);
    EXPECT_EQ(CountKind(5), 1);

    // Mode 3 drops the hull; the lower core and its guns go with it and the two fall out of
    // the field side by side, ending in the same walk.
    controller->work[6] = 3;
    Frame();
    EXPECT_EQ(hull->state, OBJ_STATE_DYING);
    EXPECT_EQ(FindKind(12)->state, OBJ_STATE_DYING);
    for (int32_t i = 0; i < 130 && (FindKind(11) || FindKind(12)); ++i) Frame();
    for (int32_t kind : {11, 12, 4, 5}) EXPECT_EQ(CountKind(kind), 0) << kind;
    EXPECT_EQ(controller->childAlive[8], 0);
    EXPECT_EQ(controller->work[6], 3);
}

TEST_F(Stage6BossTest, LowerCoreGoneMakesTheHullTheTarget)
{
    GameObject* controller = BeginDocking();
    for (int32_t i = 0; i < 26; ++i) Frame();
    controller->work[6] = 2;
    controller->work[1] = 6;
    Frame();
    GameObject* hull = FindKind(11);
    GameObject* lowerCore = FindKind(12);
    EXPECT_EQ(lowerCore->hitClass, HIT_CLASS_NORMAL);
    EXPECT_EQ(hull->hitClass, HIT_CLASS_INTANGIBLE);
    lowerCore->state = OBJ_STATE_DYING;
    lowerCore->step = 0;
    Frame();
    Frame();
    EXPECT_EQ(controller->work[1], 7);
    EXPECT_EQ(hull->hitClass, HIT_CLASS_NORMAL);
}

// Mode 3: a tip's aim is pinned to 64..448, every upward aim to 448; so with the player high
// above, or far to the right just below the tips, every tip ends on the bound whatever side it
// hangs on.
TEST_F(Stage6BossTest, ClawTipAimsArePinnedTo64Through448)
{
    struct Case {
        int32_t playerX, playerY, angle;
    };
    const Case cases[] = {{0, -600, 448}, {5000, 100, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        ClearWorld();
        battlePhase = BATTLE_PHASE_NONE;
        GameObject* controller = BeginFight();
        controller->work[6] = 3;
        Player()->x = c.playerX * PX;
        Player()->y = c.playerY * PX;
        for (int32_t i = 0; i < 260; ++i) Frame();
        int32_t tips = 0;
        for (const GameObject* o = bossList.first; o; o = o->next) {
            if (o->kind != 10) continue;
            ++tips;
            EXPECT_EQ(o->angle, c.angle);
            EXPECT_GE(o->animFrame, 1);
            EXPECT_LE(o->animFrame, 6);
            EXPECT_EQ(o->hitClass, HIT_CLASS_NORMAL);
        }
        EXPECT_EQ(tips, 6);
    }
}

TEST_F(Stage6BossTest, DestroyedClawTipRegrowsWithItsArm)
{
    GameObject* controller = BeginFight();
    controller->work[6] = 3;
    for (int32_t i = 0; i < 160; ++i) Frame();
    GameObject* tip = FindKind(10);
    GameObject* arm = GetParent(tip);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->work[1], 0);
    tip->state = OBJ_STATE_DYING;
    tip->step = 0;
    const int32_t tipStates[] = {OBJ_STATE_DYING, OBJ_STATE_FINISHED, OBJ_STATE_ACTIVE, OBJ_STATE_ACTIVE};
    for (int32_t expected : tipStates) {
        Frame();
        EXPECT_EQ(tip->state, expected);
    }
    EXPECT_EQ(tip->hitPoints, 4133);
    EXPECT_EQ(tip->step, 1);
    EXPECT_GE(tip->animFrame, 1);
    EXPECT_EQ(arm->state, OBJ_STATE_ACTIVE);
    EXPECT_EQ(arm->work[1], 149);   // regrown retracted, sliding out again
    EXPECT_EQ(CountKind(7) + CountKind(8), 6);
}

// How the fight hands over: the extra boss only within the miss limit, never after a time-out,
// and decided once when the core ends. A core shot down in the frame the clock runs out starts
// dying with the clock at 0, yet it was destroyed, not timed out.
TEST_F(Stage6BossTest, HandOverAtTheEnd)
{
    struct Case {
        const char* name;
        int32_t level, misses;
        bool clockOut, shotDown, hitAfterCoreEnds;
        int32_t phase;
        bool extraSpawned;
    };
    const Case cases[] = {
        {"normal at the limit", DIFFICULTY_NORMAL, 3, false, true, false, BATTLE_PHASE_EXTRA, true},
        {"normal over the limit", DIFFICULTY_NORMAL, 4, false, true, false, BATTLE_PHASE_CLEARED, false},
        {"insane at the limit", DIFFICULTY_INSANE, 12, false, true, false, BATTLE_PHASE_EXTRA, true},
        {"easy never", DIFFICULTY_EASY, 0, false, true, false, BATTLE_PHASE_CLEARED, false},
        {"time-out", DIFFICULTY_HARD, 0, true, false, false, BATTLE_PHASE_CLEARED, false},
        {"shot down as the clock ran out", DIFFICULTY_NORMAL, 0, true, true, false, BATTLE_PHASE_EXTRA, true},
        {"hit after the core ended", DIFFICULTY_NORMAL, 0, false, true, true, BATTLE_PHASE_EXTRA, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearWorld();
        difficulty = c.level;
        missCount = static_cast<int16_t>(c.misses);
        bannerOffset = 481;
        ringX = ringY = 10000;
        battlePhase = BATTLE_PHASE_NONE;
        killAllTimer = cancelBulletsTimer = 0;
        bossesAlive = 0;
        GameObject* controller = BeginFight();
        GameObject* core = FindKind(6);
        ASSERT_NE(core, nullptr);
        if (c.clockOut) bossTimer = 0;
        if (c.shotDown) {
            core->hitPoints = 0;
            core->state = OBJ_STATE_DYING;
            core->step = 0;
        }
        Frame();
        Frame();
        const bool timedOut = c.clockOut && !c.shotDown;
        if (timedOut) {
            EXPECT_EQ(missCount, 5000);
            EXPECT_EQ(ringX, FieldToScreenX(core->x) / PX);
            EXPECT_EQ(ringY, FieldToScreenY(core->y) / PX);
        } else {
            EXPECT_EQ(missCount, c.misses);
            EXPECT_EQ(ringX, 10000);   // no closing ring
        }
        bool coreGone = false, extraSeen = false, bannerShown = false;
        int32_t phase = -1;
        for (int32_t frame = 0; frame < 400 && FindKind(1) == controller; ++frame) {
            const bool finishing = controller->state == OBJ_STATE_FINISHED;
            Frame();
            if (battlePhase == BATTLE_PHASE_LAST_BOSS_DYING || finishing) phase = battlePhase;
            bannerShown = bannerShown || bannerOffset == 90;
            extraSeen = extraSeen || CountKind(21) > 0;
            if (!coreGone && FindKind(6) == nullptr) {
                coreGone = true;
                if (c.hitAfterCoreEnds) missCount = 50;
            }
        }
        EXPECT_TRUE(coreGone);
        EXPECT_EQ(phase, c.phase);
        EXPECT_EQ(extraSeen, c.extraSpawned);
        EXPECT_EQ(bannerShown, !c.extraSpawned && !timedOut);
        // The arms and claw tips end with the boss.
        for (int32_t kind : {7, 8, 10}) EXPECT_EQ(CountKind(kind), 0) << kind;
        EXPECT_EQ(bossesAlive, c.extraSpawned ? 1 : 0);   // the extra boss's controller counts itself in
    }
}

}  // namespace
