#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "tests/bosses/boss_test_support.h"

namespace {

constexpr int32_t PX = 1024;

struct Stage4BossTest : BossFamilyFixture {
    void SetUp() override
    {
        BossFamilyFixture::SetUp();
        stage = 4;
    }

    // The battleship as the script spawns it, its first frame run.
    static GameObject* StartShip() { return BeginFight(21, -1100); }

    // Every boss-list object of the given kinds sent into its death as if shot down.
    static void ShootDown(std::initializer_list<int32_t> kinds)
    {
        for (GameObject* o = bossList.first; o; o = o->next)
            for (int32_t kind : kinds)
                if (o->kind == kind && o->state == OBJ_STATE_ACTIVE) {
                    o->state = OBJ_STATE_DYING;
                    o->step = 0;
                }
    }

    static GameObject* FindInSlot(int32_t kind, int32_t slot)
    {
        for (GameObject* o = bossList.first; o; o = o->next)
            if (o->kind == kind && o->slot == slot) return o;
        return nullptr;
    }
};

// ===================================== battleship =====================================

TEST_F(Stage4BossTest, ShipStartsItsFightAndBuildsItsHullInOrder)
{
    GameObject* ship = StartShip();
    EXPECT_EQ(bossTimer, 3001);
    EXPECT_EQ(bossTimerStart, 3000);
    EXPECT_EQ(battlePhase, BATTLE_PHASE_BOSS);
    EXPECT_EQ(bossesAlive, 1);
    EXPECT_EQ(bossSignalC, 117760);
    EXPECT_EQ(bossSignalA, ship->x);
    EXPECT_EQ(bossSignalB, ship->y);
    const std::vector<int32_t> order = {21, 25, 26, 23, 24, 27, 27, 28, 28, 29, 29, 30, 31, 22};
    EXPECT_EQ(Kinds(bossList), order);
    EXPECT_EQ(Kinds(stageObjectList), (std::vector<int32_t>{8, 9}));
    for (int32_t slot = 0; slot <= 12; ++slot) EXPECT_EQ(ship->childAlive[slot], 1) << slot;
    const GameObject* core = FindKind(22);
    EXPECT_EQ(core->hitPoints, 28800);
    EXPECT_EQ(core->hitClass, HIT_CLASS_INTANGIBLE);
    EXPECT_EQ(gaugeMax[0], 0);
}

// The six phases driven through by the ship's own clock and by shooting its parts: the core
// can be hit and reports its gauge (so the fight's clock can run) only from phase 4.
TEST_F(Stage4BossTest, PhasesAndTheCoreGauge)
{
    GameObject* ship = StartShip();
    GameObject* core = FindKind(22);
    int32_t lastPhase = 0;
    std::vector<int32_t> phaseYs;   // the ship's y (px) when each new phase was seen
    for (int32_t frame = 0; frame < 9000 && ship->work[6] < 5; ++frame) {
        const int32_t phase = ship->work[6];
        if (phase <= 3) {
            EXPECT_EQ(gaugeMax[0], 0) << "phase " << phase;
            EXPECT_EQ(core->hitClass, HIT_CLASS_INTANGIBLE);
        }
        if (phase == 1 && ship->age == 300) ShootDown({23, 24});
        if (phase == 3 && ship->work[2] == 200) ShootDown({28, 29, 30, 31});
        Frame();
        if (ship->work[6] != lastPhase) {
            lastPhase = ship->work[6];
            phaseYs.push_back(ship->y / PX);
        }
    }
    ASSERT_EQ(phaseYs.size(), 5u);
    EXPECT_GT(phaseYs[2], -460);   // phase 3 from y -460 px
    EXPECT_GT(phaseYs[4], -260);   // phase 5 from y -260 px
    EXPECT_EQ(ship->work[6], 5);
    EXPECT_EQ(ship->work[2], 1);
    EXPECT_EQ(core->hitClass, HIT_CLASS_NORMAL);
    EXPECT_EQ(gaugeMax[0], 28800);
    EXPECT_EQ(bossSignalC, 262144);
    EXPECT_EQ(bossTimer, 3001);   // only the frame loop counts it down
}

// Doors left alive hold the ship in its bow fight until its 2401st active frame.
TEST_F(Stage4BossTest, BowFightLastsUntilTheDoorsFallOrTime)
{
    GameObject* ship = StartShip();
    int32_t leftAtAge = -1;
    for (int32_t frame = 0; frame < 3000 && leftAtAge < 0; ++frame) {
        const int32_t age = ship->age;
        Frame();
        if (ship->work[6] == 2) leftAtAge = age;
    }
    EXPECT_EQ(leftAtAge, 2401);
    EXPECT_GT(CountKind(enemyList, 15), 0);   // the doors launched
    EXPECT_GT(CountKind(enemyList, 16), 0);
}

// Phase 3: the hull breathes between 180 and 256 px; nothing leaves the deck while it is 180 px
// or less, and a kind-2 enemy follows every 401 open frames.
TEST_F(Stage4BossTest, DeckFightBreathesAndLaunchesOnlyWhileOpen)
{
    GameObject* ship = StartShip();
    ship->work[6] = 3;
    ship->y = -450 * PX;
    bossSignalC = 262144;
    int32_t least = bossSignalC, most = bossSignalC, closedLaunches = 0, openFrames = 0;
    for (int32_t frame = 0; frame < 1600; ++frame) {
        const int32_t before = CountKind(enemyList, 17);
        Frame();
        const bool open = bossSignalC > 184320;   // the opening the launches saw
        if (!open) closedLaunches += CountKind(enemyList, 17) - before;
        openFrames += open;
        least = std::min(least, bossSignalC);
        most = std::max(most, bossSignalC);
    }
    EXPECT_EQ(least, 184320);
    EXPECT_EQ(most, 262144);
    EXPECT_EQ(closedLaunches, 0);
    EXPECT_GT(CountKind(enemyList, 17), 0);
    EXPECT_EQ(CountKind(enemyList, 2), openFrames / 401);
}

// A sliding gun stays in its half (and cannot be hit) until both turrets of its half are gone.
TEST_F(Stage4BossTest, SlidingGunEmergesOnlyWhenItsTurretsFall)
{
    GameObject* ship = StartShip();
    ship->work[6] = 3;
    ship->y = -450 * PX;
    bossSignalC = 262144;
    GameObject* leftGun = FindKind(30);
    GameObject* rightGun = FindKind(31);
    ShootDown({28});
    for (int32_t frame = 0; frame < 120; ++frame) Frame();
    EXPECT_EQ(leftGun->work[4], 50176);
    EXPECT_EQ(leftGun->hitClass, HIT_CLASS_NORMAL);
    EXPECT_EQ(rightGun->work[4], 0);
    EXPECT_EQ(rightGun->hitClass, HIT_CLASS_INTANGIBLE);
    const int32_t leftX = ship->x - bossSignalC + 50176 + 45 * PX;
    EXPECT_EQ(leftGun->x, leftX);
}

// A turret aims only into its inner sector, wherever the player is.
TEST_F(Stage4BossTest, TurretsKeepToTheirSectors)
{
    GameObject* ship = StartShip();
    ship->work[6] = 2;
    ship->y = -700 * PX;
    const BlastPoint players[] = {{-200, 200}, {200, 200}, {0, -600}, {-400, -380}, {400, -380}};
    for (const BlastPoint& p : players) {
        Player()->x = p.dx * PX;
        Player()->y = p.dy * PX;
        for (int32_t frame = 0; frame < 300; ++frame) {
            Frame();
            ship->work[0] = 0;   // hold the ship in place
            ship->y = -700 * PX;
            for (const GameObject* o = bossList.first; o; o = o->next) {
                if (o->kind == 28) {
                    const int32_t a = o->partAngle[0];
                    EXPECT_TRUE(a >= 784 || a <= 240) << a;
                } else if (o->kind == 29) {
                    EXPECT_TRUE(o->partAngle[0] >= 272 && o->partAngle[0] <= 752) << o->partAngle[0];
                }
            }
        }
    }
}

// On easy and normal the ship stops swaying while the core's beam clock runs; on hard and insane
// it keeps swaying.
TEST_F(Stage4BossTest, SwayHoldsForTheBeamOnlyOnEasyAndNormal)
{
    const int32_t levels[] = {DIFFICULTY_NORMAL, DIFFICULTY_HARD};
    for (int32_t level : levels) {
        SCOPED_TRACE(level);
        ResetWorld();
        difficulty = level;
        GameObject* ship = StartShip();
        ship->work[6] = 5;
        ship->y = -250 * PX;
        ship->work[0] = 0;
        ship->speed = 8;
        ship->age = 250;
        ship->work[3] = 1;   // a beam starts
        bool moving = false;
        for (int32_t frame = 0; frame < 100; ++frame) {
            Frame();
            if (ship->work[3] == 0) ship->work[3] = 1;
            if (frame > 70) moving = moving || ship->speed != 0;
        }
        EXPECT_EQ(moving, level == DIFFICULTY_HARD);
        EXPECT_EQ(ship->work[1], level == DIFFICULTY_HARD ? 1 : 4);
    }
}

// The core's beam in phase 5: a warning line, then the damaging band, by difficulty; the hull
// closes to 140 px over it and opens again once it ends.
TEST_F(Stage4BossTest, CoreBeamBandsAndTheClosingHull)
{
    struct Case {
        int32_t level, period;
    };
    for (const Case& c : {Case{DIFFICULTY_NORMAL, 800}, Case{DIFFICULTY_HARD, 750}}) {
        SCOPED_TRACE(c.level);
        ResetWorld();
        difficulty = c.level;
        GameObject* ship = StartShip();
        ship->work[6] = 5;
        ship->work[2] = c.period - 1;   // the beam is due in the next frame
        ship->work[0] = 0;
        ship->y = -100 * PX;
        bossSignalC = 262144;
        int32_t least = bossSignalC, beamFrames = 0;
        for (int32_t frame = 0; frame < 400; ++frame) {
            Frame();
            beamFrames += ship->work[3] > 0;
            least = std::min(least, bossSignalC);
        }
        EXPECT_EQ(CountKind(bulletListB, 24), 99);
        EXPECT_EQ(CountKind(bulletListB, 9), 77);
        EXPECT_EQ(beamFrames, c.level == DIFFICULTY_HARD ? 199 : 249);   // the clock's values 2 to the end
        EXPECT_EQ(least, 143360);
        EXPECT_EQ(bossSignalC, 262144);
    }
}

// The core falls: the hull parts die with it, the ship's mid-boss death follows and its end
// hands the stage back to the script's second section with the fight's clock reset.
TEST_F(Stage4BossTest, ShipEndsTheFightWhenTheCoreFalls)
{
    GameObject* ship = StartShip();
    ship->y = -100 * PX;
    Frame();
    ShootDown({22});
    Frame();   // the core clears its slot
    Frame();   // the ship sees it and every part with its own test dies with it
    EXPECT_EQ(ship->state, OBJ_STATE_DYING);
    for (const GameObject* o = bossList.first; o; o = o->next)
        if (o->kind != 22 && o != ship) {
            EXPECT_EQ(o->state, OBJ_STATE_DYING) << o->kind;
        }
    int32_t frames = 0;
    while (FindKind(21) && frames < 400) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 81);   // 80 death frames, then the one that ends the fight
    EXPECT_EQ(battlePhase, BATTLE_PHASE_NONE);
    EXPECT_EQ(scrollPosition, 120000);
    EXPECT_EQ(bossTimer, 100000);
    EXPECT_EQ(bossTimerStart, 100000);
    EXPECT_EQ(bossesAlive, 0);
    EXPECT_EQ(Count(bossList), 0);
}

// Death timelines of the parts: a part shot down takes a frame longer than one that dies with
// the ship's core; a hull hatch clears its slot only once it starts a frame with step 1.
TEST_F(Stage4BossTest, PartDeathTimelines)
{
    struct Case {
        int32_t kind, slot, startStep;
        int32_t slotClearedFrame, removedFrame;
    };
    const Case cases[] = {
        {23, 1, 0, 1, 2}, {23, 1, 1, 1, 1}, {25, 3, 0, 2, 3}, {25, 3, 1, 1, 2}, {28, 7, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " step " << c.startStep);
        ResetWorld();
        GameObject* ship = StartShip();
        GameObject* part = FindInSlot(c.kind, c.slot);
        part->state = OBJ_STATE_DYING;
        part->step = c.startStep;
        int32_t cleared = 0, removed = 0;
        for (int32_t frame = 1; frame <= 4 && removed == 0; ++frame) {
            Frame();
            if (cleared == 0 && ship->childAlive[c.slot] == 0) cleared = frame;
            if (FindInSlot(c.kind, c.slot) == nullptr) removed = frame;
        }
        EXPECT_EQ(cleared, c.slotClearedFrame);
        EXPECT_EQ(removed, c.removedFrame);
    }
}

// The age before a frame that is a multiple of both cadences.
int32_t AgeBeforeMultipleOf(int32_t a, int32_t b) { return std::lcm(a, b) - 1; }

// Every hatch, bay door and gun of both fights starts closing in the frame its last round goes
// out (or its burst is cut short).
TEST_F(Stage4BossTest, HatchesDoorsAndGunsStartClosingWithTheirLastRound)
{
    struct Case {
        const char* name;
        int32_t fightKind, fightY, partKind;
        void (*armLastRound)(GameObject*);
        int32_t flag;      // the work field that runs the round
        bool layerFrame;   // drawn as layer 0's frame, else as the object's own frame
        int32_t openFrame;
    };
    const Case cases[] = {
        {"battleship core's fan hatch", 21, -1100, 22,
         [](GameObject* o) {
             o->work[0] = 4;
             o->age = AgeBeforeMultipleOf(5, ScaleInterval(10));
         },
         0, true, 3},
        {"hangar door's bay", 21, -1100, 23,
         [](GameObject* o) {
             o->work[1] = 1;
             o->age = 3;
         },
         1, true, 3},
        {"deck launcher", 21, -1100, 27,
         [](GameObject* o) {
             o->work[0] = 8;
             o->age = AgeBeforeMultipleOf(15, 4);
         },
         0, false, 3},
        {"final boss's fan gun", 1, -600, 2,
         [](GameObject* o) {
             o->work[0] = 1;
             o->work[1] = 0;
             o->work[3] = 20;
             o->age = 3;
         },
         0, false, 4},
        {"final boss's spinning gun", 1, -600, 3,
         [](GameObject* o) {
             o->work[2] = 16;
             o->age = AgeBeforeMultipleOf(4, ScaleInterval(30));
         },
         2, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        bossesAlive = 0;
        invincibleTimer = 100;
        BeginFight(c.fightKind, c.fightY);
        Frame();   // the parts' first active frame
        GameObject* part = FindKind(c.partKind);
        ASSERT_NE(part, nullptr);
        ASSERT_EQ(part->step, 1);
        int32_t& frame = c.layerFrame ? part->partFrame[0] : part->animFrame;
        frame = c.openFrame;
        c.armLastRound(part);
        Frame();
        EXPECT_EQ(part->work[c.flag], 0);
        EXPECT_EQ(frame, c.openFrame - 1);
    }
}

// ===================================== final boss =====================================

TEST_F(Stage4BossTest, FinalBossStartsWithItsPodsAndGuns)
{
    MakeBoss(1, 0, -600);
    Frame();
    EXPECT_EQ(bossTimer, 6000);
    EXPECT_EQ(bossTimerStart, 6000);
    EXPECT_EQ(battlePhase, BATTLE_PHASE_BOSS);
    EXPECT_EQ(Kinds(bossList), (std::vector<int32_t>{1, 6, 7, 8, 9, 10, 2, 3, 3}));
    EXPECT_EQ(gaugeMax[0], 76800);
    const GameObject* leftGun = bossList.last->prev;
    EXPECT_EQ(leftGun->work[1], -16);
    EXPECT_EQ(bossList.last->work[1], 16);
}

// The attack cycle: descent, 80 hover frames, the fan gun's attack, then three sweep legs along
// the line the table gives for what is left of the boss (the first sweep with selector 1).
TEST_F(Stage4BossTest, FinalBossSweepLineAndCycle)
{
    struct Case {
        bool leftLowGone, rightLowGone, lateTimer;
        int32_t linePx;
    };
    const Case cases[] = {
        {false, false, false, -220},
        {true, false, false, -180},
        {false, false, true, -180},
        {true, true, false, -80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leftLowGone << c.rightLowGone << c.lateTimer);
        ResetWorld();
        bossTimer = bossTimerStart = 100000;
        GameObject* boss = MakeBoss(1, 0, -600);
        Frame();
        if (c.lateTimer) bossTimer = 2999;
        if (c.leftLowGone) ShootDown({9});
        if (c.rightLowGone) ShootDown({10});
        std::vector<int32_t> attacks;
        int32_t sweepLine = 0, legs = 0, lastMode = 0, descentFrames = 0;
        for (int32_t frame = 0; frame < 1500; ++frame) {
            Frame();
            if (boss->work[0] == 0) ++descentFrames;
            if (attacks.empty() || attacks.back() != boss->work[3]) attacks.push_back(boss->work[3]);
            if (boss->work[6] != 0 && sweepLine == 0) sweepLine = boss->work[1];
            if (boss->work[6] != lastMode && boss->work[6] != 0) ++legs;
            lastMode = boss->work[6];
            if (boss->work[6] != 0) {
                EXPECT_LE(std::abs(boss->vy), 5 * sinTable[256]);
            }
            if (attacks.size() >= 6) break;
        }
        EXPECT_EQ(descentFrames, 117);   // 40 steps of speed, one every third frame
        EXPECT_EQ(attacks, (std::vector<int32_t>{0, 1, 2, 3, 1, 2}));
        EXPECT_EQ(sweepLine, c.linePx * PX);
        EXPECT_EQ(legs, 3);
        EXPECT_EQ(boss->cycle, 2);
    }
}

// With both lower pods alive the upper pods and their spinning guns never fire; losing one
// wakes the pod and gun of that side only.
TEST_F(Stage4BossTest, UpperPodsWakeWhenTheirLowerPodFalls)
{
    for (bool killLeft : {false, true}) {
        SCOPED_TRACE(killLeft);
        ResetWorld();
        GameObject* boss = MakeBoss(1, 0, -100);
        Frame();
        boss->work[0] = 1;   // past the descent
        boss->speed = 0;
        if (killLeft) ShootDown({9});
        int32_t spinShots = 0;
        for (int32_t frame = 0; frame < 1200; ++frame) {
            const int32_t before = CountKind(bulletListA, 1);
            Frame();
            boss->x = 0;   // held in the middle of the field so every shot is on screen
            boss->y = -100 * PX;
            spinShots += CountKind(bulletListA, 1) - before;
            // The right side never wakes.
            EXPECT_EQ(bossList.last->work[2], 0);
        }
        if (killLeft) {
            EXPECT_GT(spinShots, 0);
        } else {
            EXPECT_EQ(spinShots, 0);
        }
        EXPECT_EQ(CountKind(bulletListA, 25) > 0, killLeft);
    }
}

}  // namespace
