#include <gtest/gtest.h>

#include <vector>

#include "tests/bosses/boss_test_support.h"

namespace {

enum { PX = 1024 };

struct Stage3BossTest : BossFamilyFixture {
    void SetUp() override
    {
        BossFamilyFixture::SetUp();
        stage = 3;
    }

    // One play frame as the frame loop runs the fight: the bosses, then the clock; the ship kept
    // out of harm and the bullets (whose family is not run here) swept away.
    static void FightFrame()
    {
        invincibleTimer = 10;
        Frame();
        if (battlePhase >= 1 && battlePhase <= 9 && gaugeMax[0] + gaugeMax[1] > 0 && bossesAlive > 0 && bossTimer > 0)
            bossTimer -= 1;
        ClearList(&bulletListA);
        ClearList(&bulletListB);
    }
};

// The score value of every object in list order.
std::vector<int32_t> ScoreValues()
{
    std::vector<int32_t> values;
    for (const GameObject* o = bossList.first; o; o = o->next) values.push_back(o->scoreValue);
    return values;
}

// The list order is the update order: the jaw hull sets the mode before the turrets and the
// spread gun read it, and the beam gun runs last. Whatever can be shot is worth its hit points;
// the controllers and the weapons on the cores are worth nothing.
TEST_F(Stage3BossTest, CreationOrderAndFightStart)
{
    BeginFight(1, -440);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{1, 6, 5, 9, 10, 7, 8, 2, 3}));
    EXPECT_EQ(ScoreValues(), (std::vector<int32_t>{0, 48000, 24000, 12000, 12000, 24000, 24000, 0, 0}));
    EXPECT_EQ(bossTimer, 5000);
    EXPECT_EQ(battlePhase, BATTLE_PHASE_BOSS);
    EXPECT_EQ(gaugeMax[0], 48000);
    const GameObject* pod = FindKind(8);
    EXPECT_EQ(pod->x, 182 * PX);
    EXPECT_EQ(pod->y, (-440 + 58) * PX);

    ClearWorld();
    bossesAlive = 0;
    BeginFight(21, -480);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{21, 22, 23, 24}));
    EXPECT_EQ(ScoreValues(), (std::vector<int32_t>{0, 30000, 0, 0}));
    EXPECT_EQ(bossTimer, 3000);
    EXPECT_EQ(gaugeMax[0], 30000);
}

// The spinning gun's top turn and the laser star's spin limit by difficulty; on easy the gun never
// fires, on normal it fires single volleys of kind 4 and on hard and insane bursts of kind 2.
TEST_F(Stage3BossTest, MidBossWeaponLimitsByDifficulty)
{
    struct Case {
        int32_t level, spinLimit, starLimit, bulletKind;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, -8, 280, -1},
        {DIFFICULTY_NORMAL, -12, 400, 4},
        {DIFFICULTY_HARD, -16, 240, 2},
        {DIFFICULTY_INSANE, -20, 240, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.level);
        ClearWorld();
        bossesAlive = 0;
        difficulty = c.level;
        BeginFight(21, -480);
        GameObject* star = FindKind(23);
        GameObject* gun = FindKind(24);
        int32_t highestBelowLimit = 0, fired = 0, otherKinds = 0;
        for (int32_t frame = 0; frame < 2400; ++frame) {
            invincibleTimer = 10;
            Frame();
            if (star->work[1] < c.starLimit && star->work[1] > highestBelowLimit) highestBelowLimit = star->work[1];
            for (const GameObject* b = bulletListA.first; b; b = b->next) {
                ++fired;
                if (b->kind != c.bulletKind) ++otherKinds;
            }
            ClearList(&bulletListA);
            ClearList(&bulletListB);
        }
        EXPECT_EQ(gun->work[0], c.spinLimit);
        EXPECT_EQ(star->work[1], c.starLimit);
        if (c.level == DIFFICULTY_NORMAL) {
            EXPECT_EQ(highestBelowLimit, 320);   // 320 jumps straight to 400
        }
        EXPECT_EQ(fired > 0, c.bulletKind >= 0);
        EXPECT_EQ(otherKinds, 0);
    }
}

// A lunge: the jaw hull's 600th frame sets mode 2, its 120th frame in that mode sets mode 3,
// the jaw slides 5 px a frame to 165 px (the boxes with it), and mode 3 lasts 42 frames.
TEST_F(Stage3BossTest, JawLungeModeLengths)
{
    GameObject* boss = BeginFight(1, -440);
    GameObject* hull = FindKind(5);
    int32_t frame = 0;
    while (boss->work[6] != 2 && frame < 700) {
        FightFrame();
        ++frame;
    }
    ASSERT_EQ(boss->work[6], 2);
    EXPECT_EQ(hull->age, 600);
    const int32_t lungeStart = frame;
    while (boss->work[6] == 2) {
        FightFrame();
        ++frame;
    }
    ASSERT_EQ(boss->work[6], 3);
    EXPECT_EQ(frame - lungeStart + 1, 120);   // mode-2 frames of the jaw hull, both ends included
    const int32_t thrustStart = frame;
    int32_t deepest = -1000;
    while (boss->work[6] == 3) {
        FightFrame();
        ++frame;
        if (hull->boxY[1] > deepest) deepest = hull->boxY[1];
    }
    EXPECT_EQ(frame - thrustStart, 42);
    EXPECT_EQ(deepest, 165);
    EXPECT_EQ(hull->boxY[2], 165);
    EXPECT_EQ(hull->partOffsetY[0], 165 * PX);
    // Drawn back a pixel a frame to where it started.
    for (int32_t i = 0; i < 200; ++i) FightFrame();
    EXPECT_EQ(hull->boxY[1], -35);
    EXPECT_EQ(hull->partOffsetY[0], -35 * PX);
}

// With both turrets alive the pods wait for the boss timer to fall below half: the start test
// first holds in frame 2501 after the set-up frame, once the clock has counted 2501 frames, and
// nothing is launched before; the first launch is three enemies from the left pod and two from
// the right.
TEST_F(Stage3BossTest, PodsWaitForHalfTimeWhileTheirTurretsLive)
{
    MakeBoss(1, 0, -440);
    FightFrame();   // the set-up frame starts the clock
    GameObject* left = FindKind(7);
    GameObject* right = FindKind(8);
    for (int32_t frame = 1; frame <= 2500; ++frame) {
        FightFrame();
        ASSERT_EQ(left->work[0], 0) << frame;
        ASSERT_EQ(right->work[0], 0) << frame;
    }
    EXPECT_EQ(Count(enemyList), 0);
    EXPECT_EQ(bossTimer, 2499);
    // Line the pods' cycle up with this frame: their own cadence holds in the next one.
    left->age = right->age = 65534;
    FightFrame();
    EXPECT_EQ(left->work[0], 1);
    EXPECT_EQ(right->work[0], 1);
    int32_t frames = 0;
    while (Count(enemyList) == 0 && frames < 100) {
        FightFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 20);   // open after 8 frames, the launch in its 13th open frame
    std::vector<int32_t> headings;
    for (const GameObject* e = enemyList.first; e; e = e->next) {
        EXPECT_EQ(e->kind, 23);
        headings.push_back(e->angle);
    }
    EXPECT_EQ(headings, (std::vector<int32_t>{384, 512, 640, 960, 64}));
}

// A gun port starts closing in the frame of its last volley, a pod's hatch in the frame of its
// launch.
TEST_F(Stage3BossTest, PortsAndHatchesStartClosingWithTheirLastShot)
{
    BeginFight(1, -440);
    FightFrame();
    GameObject* core = FindKind(6);
    core->work[0] = 5;
    core->partFrame[0] = 7;
    core->age = 11;   // the next frame is both a third and a fourth one
    GameObject* pod = FindKind(7);
    pod->work[0] = 1;
    pod->work[1] = 12;
    pod->partFrame[0] = 3;
    pod->age = 3;   // the next frame is a fourth one
    FightFrame();
    EXPECT_EQ(core->work[0], 0);
    EXPECT_EQ(core->partFrame[0], 6);
    EXPECT_GT(CountKind(enemyList, 23), 0);
    EXPECT_EQ(pod->work[0], 0);
    EXPECT_EQ(pod->partFrame[0], 2);
}

// With its own-side turret gone a pod launches at once on its cadence; the core's port opens
// for the dead turret and fires from its hatch.
TEST_F(Stage3BossTest, ATurretsDeathStartsItsPodAndOpensItsPort)
{
    BeginFight(1, -440);
    FightFrame();
    GameObject* turret = FindKind(9);
    turret->hitPoints = 0;
    turret->state = OBJ_STATE_DYING;
    turret->step = 0;
    GameObject* core = FindKind(6);
    GameObject* left = FindKind(7);
    GameObject* right = FindKind(8);
    int32_t leftStarted = 0, rightStarted = 0, portShots = 0;
    for (int32_t frame = 0; frame < 400; ++frame) {
        Frame();
        invincibleTimer = 10;
        leftStarted += left->work[0] == 1 ? 1 : 0;
        rightStarted += right->work[0] == 1 ? 1 : 0;
        for (const GameObject* b = bulletListA.first; b; b = b->next)
            if (b->kind == 3 && core->partFrame[0] == 7 && b->x == core->x - 93 * PX) ++portShots;
        ClearList(&bulletListA);
        ClearList(&bulletListB);
    }
    EXPECT_EQ(FindKind(9), nullptr);
    EXPECT_EQ(core->childAlive[0], 1);
    EXPECT_GT(leftStarted, 0);
    EXPECT_EQ(rightStarted, 0);
    EXPECT_GT(portShots, 0);
    EXPECT_EQ(core->partFrame[1], 4);   // the right turret's port stays shut
}

// A turret sequence is three steps of widening rows: easy and normal fire each row twice at two
// speeds, hard and insane once, and wider.
TEST_F(Stage3BossTest, TurretRowsByDifficulty)
{
    struct Case {
        int32_t level;
        std::vector<int32_t> counts;
        int32_t firstRowSpread;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, {6, 12, 12}, 12},
        {DIFFICULTY_NORMAL, {6, 12, 12}, 12},
        {DIFFICULTY_HARD, {3, 6, 6}, 40},
        {DIFFICULTY_INSANE, {3, 6, 6}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.level);
        ClearWorld();
        bossesAlive = 0;
        difficulty = c.level;
        BeginFight(1, -198);   // the descent ends on screen, where bullets can be fired
        std::vector<int32_t> counts;
        int32_t spread = -1;
        for (int32_t frame = 0; frame < 400 && counts.size() < 3; ++frame) {
            Frame();
            invincibleTimer = 10;
            std::vector<int32_t> headings;
            for (const GameObject* b = bulletListA.first; b; b = b->next)
                if (b->x < 0) headings.push_back(b->angle);   // the left turret's
            ClearList(&bulletListA);
            ClearList(&bulletListB);
            if (headings.empty()) continue;
            if (counts.empty()) {
                int32_t lo = 0, hi = 0;
                for (int32_t h : headings) {
                    const int32_t d = ComputeAngleDifference(h, headings[1]);
                    lo = d < lo ? d : lo;
                    hi = d > hi ? d : hi;
                }
                spread = hi - lo;
            }
            counts.push_back(static_cast<int32_t>(headings.size()));
        }
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(spread, c.firstRowSpread);
    }
}

// The spread gun fires once both pods are gone while the jaw hull and both turrets live, or
// without pause once all five outer parts are gone; otherwise it stays silent.
TEST_F(Stage3BossTest, SpreadGunWakesByWhichPartsAreGone)
{
    struct Case {
        const char* name;
        std::vector<int32_t> killed;   // kinds shot down at the start
        bool fires;
    };
    const Case cases[] = {
        {"all alive", {}, false},
        {"both pods", {7, 8}, true},
        {"both pods and a turret", {7, 8, 9}, false},
        {"every outer part", {5, 9, 10, 7, 8}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearWorld();
        bossesAlive = 0;
        BeginFight(1, -198);
        for (int32_t kind : c.killed) {
            GameObject* part = FindKind(kind);
            part->hitPoints = 0;
            part->state = OBJ_STATE_DYING;
            part->step = 0;
        }
        int32_t spreadShots = 0;
        for (int32_t frame = 0; frame < 500; ++frame) {
            Frame();
            invincibleTimer = 10;
            for (const GameObject* b = bulletListA.first; b; b = b->next) spreadShots += b->kind == 2 ? 1 : 0;
            ClearList(&bulletListA);
            ClearList(&bulletListB);
        }
        EXPECT_EQ(spreadShots > 0, c.fires) << spreadShots;
    }
}

// The death timelines of both fights end with every part gone and the stage's result applied.
TEST_F(Stage3BossTest, BothFightsEndWithEveryPartGone)
{
    struct Case {
        int32_t controllerKind, coreKind, frames, phase;
    };
    const Case cases[] = {
        {1, 6, 2 + 201, BATTLE_PHASE_CLEARED},
        {21, 22, 2 + 81, BATTLE_PHASE_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.controllerKind);
        ClearWorld();
        battlePhase = BATTLE_PHASE_NONE;
        bossesAlive = 0;
        killAllTimer = 0;
        scrollPosition = 1200;
        BeginFight(c.controllerKind, -100);
        Frame();
        GameObject* core = FindKind(c.coreKind);
        core->hitPoints = 0;
        core->state = OBJ_STATE_DYING;
        core->step = 0;
        int32_t frames = 0;
        while (FindKind(c.controllerKind) && frames < 400) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(battlePhase, c.phase);
        EXPECT_EQ(bossesAlive, 0);
        EXPECT_EQ(Count(bossList), 0);
        if (c.controllerKind == 21) {
            EXPECT_EQ(scrollPosition, 120000);
        }
    }
}

}  // namespace
