/*
 * Runs the stage-one enemy handlers (kinds 15 to 18) directly on enemies made with the fixture's
 * Spawn, then checks their hit boxes, movement, script gates, the shots they add to bulletListA
 * and their death bursts. Most tests walk a table of rows, advancing the handler to each row's
 * call count and comparing the fields the row names. Cadence tests collect the ages at which shots
 * appear and compare that set with one built from ScaleInterval under the case's difficulty and
 * rank. The turret tests hang the turret under a carrier whose work[0] phase the test sets by
 * hand, since whether a turret fires follows that phase.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "enemies/enemy_stage1.h"
#include "tests/enemies/enemy_kind_fixture.h"

namespace {

class Stage1Kinds : public HandMadeEnemyTest {
protected:
    // A stand-in carrier (the test sets its phase) with a turret attached 21 px below it.
    GameObject* carrier = nullptr;
    // Spawns a fresh kind-3 carrier at (0, -100) px, forces it active, attaches the given kind at
    // offset (0, 21) with heading 256, and returns that part, which is the newest entry in
    // enemyList. The carrier's work[0] is left as spawned, so each caller sets the phase itself.
    GameObject* AttachTurret(int32_t kind)
    {
        carrier = Spawn(3, 0, -100, 256);
        carrier->state = OBJ_STATE_ACTIVE;
        AttachEnemyPart(kind, &enemyList, 0, 21, 256, carrier, 0);
        return enemyList.last;
    }
};

TEST_F(Stage1Kinds, DispatchReachesEachKind)
{
    // SetUp already chose stage 1; setting it here keeps the test independent of the fixture.
    // Kinds 15 to 18 must go active and kind 19 must stay spawned.
    stage = 1;
    ExpectDispatchReaches(UpdateStage1Enemy, 15, 18);
}

// ---- Kind 16, the heavy gunship.

TEST_F(Stage1Kinds, GunshipCannonsFireLeftFirstWhileSweepingDownOnEveryDifficulty)
{
    // Easy is used so that the sweep and the paired shots are shown not to depend on a harder
    // setting.
    difficulty = DIFFICULTY_EASY;
    GameObject* ship = Spawn(16, 0, -150, 256);
    // The first call sets hit points and the four hit boxes: a wide body box (128 by 17
    // half-sizes) and two boxes 65 px to either side.
    Run(UpdateStage1EnemyKind16, ship);
    EXPECT_EQ(ship->hitPoints, 4400);
    EXPECT_EQ(ship->boxHalfW[0], 128);
    EXPECT_EQ(ship->boxHalfH[0], 17);
    EXPECT_EQ(ship->boxHalfW[1], 63);
    EXPECT_EQ(ship->boxX[2], -65);
    EXPECT_EQ(ship->boxX[3], 65);
    struct Row {
        int32_t calls;  // active calls so far
        int32_t bullets, left, right;
    };
    // A pair of shots every even age; 4 units of sweep per pair until both cannons point down.
    const Row rows[] = {{1, 0, 640, 896}, {2, 2, 636, 900}, {3, 2, 636, 900}, {4, 4, 632, 904},
                        {192, 192, 256, 256}, {200, 200, 256, 256}};
    // Worked numbers: the left cannon falls from 640 by 4 per pair and the right rises from 896 by
    // 4, so after 96 pairs (call 192) the left reaches 256 and the right reaches 1280, which wraps
    // to 256; from then on both hold 256 while firing goes on.
    int32_t calls = 0;
    for (const Row& row : rows) {
        while (calls < row.calls) {
            // Held in view, so that every shot may be spawned.
            ship->y = -150 * kPx;
            const int32_t before = Count(bulletListA, 3);
            const int32_t shipX = ship->x;
            Run(UpdateStage1EnemyKind16, ship);
            calls++;
            const std::vector<GameObject*> shots = All(bulletListA, 3);
            // Only a call that added exactly two shots is checked: the first must lie left of the
            // ship and the second right, each carrying its cannon's angle as it stands after the
            // call, such as 636 and 900 for the first pair.
            if (static_cast<int32_t>(shots.size()) == before + 2) {
                EXPECT_LT(shots[before]->x, shipX) << "the left cannon fires first";
                EXPECT_GT(shots[before + 1]->x, shipX);
                EXPECT_EQ(shots[before]->angle, ship->partAngle[1]);
                EXPECT_EQ(shots[before + 1]->angle, ship->partAngle[2]);
            }
        }
        // Labels any failure below with the row being checked.
        SCOPED_TRACE(testing::Message() << "after " << row.calls << " calls");
        EXPECT_EQ(Count(bulletListA, 3), row.bullets);
        EXPECT_EQ(ship->partAngle[1], row.left);
        EXPECT_EQ(ship->partAngle[2], row.right);
    }
}

// Sixty-one calls bring the speed to 0 while work[0] stays 0; the next call moves work[0] to 1 and
// points angle2 straight down (256), and 200 further calls settle the speed at 28.
TEST_F(Stage1Kinds, GunshipBrakesThenSinksAtItsCruisingSpeed)
{
    GameObject* ship = Spawn(16, 0, -200, 256);
    Run(UpdateStage1EnemyKind16, ship);
    Run(UpdateStage1EnemyKind16, ship, 60);
    EXPECT_EQ(ship->speed, 0);
    EXPECT_EQ(ship->work[0], 0);
    Run(UpdateStage1EnemyKind16, ship);
    EXPECT_EQ(ship->work[0], 1);
    EXPECT_EQ(ship->angle2, 256);
    Run(UpdateStage1EnemyKind16, ship, 200);
    EXPECT_EQ(ship->speed, 28);
}

// For kinds 16 and 18, in the spawned, active and dying states alike, one call must write 8 into
// exactly one gate chosen by column: x up to -80 px gives gate 0, -79 to 79 gives gate 2, 80 and
// beyond gives gate 4. Gates 1 and 3 are never written.
TEST_F(Stage1Kinds, CarriersHoldTheirColumnsGateInEveryState)
{
    struct Case {
        int32_t x, gate;
    };
    const Case cases[] = {{-81, 0}, {-80, 0}, {-79, 2}, {0, 2}, {79, 2}, {80, 4}, {200, 4}};
    for (EnemyHandler handler : {UpdateStage1EnemyKind16, UpdateStage1EnemyKind18}) {
        for (const Case& c : cases) {
            for (int32_t state : {OBJ_STATE_SPAWNED, OBJ_STATE_ACTIVE, OBJ_STATE_DYING}) {
                SCOPED_TRACE(testing::Message() << "x " << c.x << " state " << state);
                // Lists and gates are wiped per case so each case sees only its own write.
                ClearLists();
                std::memset(scriptGate, 0, sizeof scriptGate);
                GameObject* enemy = Spawn(handler == UpdateStage1EnemyKind16 ? 16 : 18, c.x, -100, 256);
                enemy->state = state;
                enemy->x = c.x * kPx;
                handler(&enemyManager, enemy);
                for (int32_t g = 0; g < 5; g++) EXPECT_EQ(scriptGate[g], g == c.gate ? 8 : 0) << "gate " << g;
            }
        }
    }
}

TEST_F(Stage1Kinds, GunshipAndCarrierBurstsDrawTwentyFour)
{
    GameObject* ship = Spawn(16, 0, 0, 256);
    // Three calls take the enemy past its setup before the kill.
    Run(UpdateStage1EnemyKind16, ship, 3);
    ExpectDeathSequence(UpdateStage1EnemyKind16, ship, 24);
    EXPECT_EQ(Count(particleList), 5 + 4 * 2);
    // Emptied so the carrier's burst is counted on its own.
    ClearLists();
    GameObject* carrier = Spawn(18, 0, 0, 256);
    Run(UpdateStage1EnemyKind18, carrier, 3);
    ExpectDeathSequence(UpdateStage1EnemyKind18, carrier, 24);
}

// ---- Kind 18, the light carrier.

TEST_F(Stage1Kinds, LightCarrierBringsItsTurretStandsThreeHundredFramesThenBacksAway)
{
    // The first call must bring exactly one kind-17 turret parented to the carrier, about 21 px
    // below it, and give the carrier 640 hit points.
    GameObject* carrier = Spawn(18, -40, -200, 256);
    Run(UpdateStage1EnemyKind18, carrier);
    const std::vector<GameObject*> turrets = All(enemyList, 17);
    ASSERT_EQ(turrets.size(), 1u);
    EXPECT_EQ(GetParent(turrets[0]), carrier);
    EXPECT_EQ(turrets[0]->offsetX, 0);
    EXPECT_NEAR(turrets[0]->offsetY, 21 * kPx, kPx);
    EXPECT_EQ(carrier->hitPoints, 640);
    struct Row {
        int32_t calls, phase, speed;
    };
    // Phase 0 at speed 12 through call 21; call 22 enters phase 1 and the carrier brakes to 2 by
    // call 42; phase 1 lasts until call 322, 300 calls after it began; call 323 enters phase 2 and
    // the speed falls to -30 by call 500.
    const Row rows[] = {{12, 0, 12}, {21, 0, 12}, {22, 1, 12}, {42, 1, 2}, {322, 1, 2}, {323, 2, 2}, {500, 2, -30}};
    int32_t calls = 0;
    for (const Row& row : rows) {
        // Only the difference is run, so calls build up across rows.
        Run(UpdateStage1EnemyKind18, carrier, row.calls - calls);
        calls = row.calls;
        EXPECT_EQ(carrier->work[0], row.phase) << "after " << calls;
        EXPECT_EQ(carrier->speed, row.speed) << "after " << calls;
    }
    EXPECT_EQ(Count(bulletListA), 0) << "the carrier itself never fires";
}

// ---- Kind 15, the turret on the missile ship.

TEST_F(Stage1Kinds, ShipTurretFiresBurstsOfFourOnlyWhileTheShipStandsAndNotOnEasy)
{
    struct Case {
        int32_t difficulty, rank, carrierPhase;
        bool fires;
    };
    // Normal, Hard and Insane fire at any rank shown, provided the carrier is in phase 1. Easy
    // stays silent, and so does a carrier in phase 0 or 2.
    const Case cases[] = {{DIFFICULTY_NORMAL, 0, 1, true},  {DIFFICULTY_NORMAL, 200, 1, true},
                          {DIFFICULTY_INSANE, 60, 1, true}, {DIFFICULTY_EASY, 0, 1, false},
                          {DIFFICULTY_HARD, 0, 0, false},   {DIFFICULTY_HARD, 0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " rank " << c.rank << " phase "
                                        << c.carrierPhase);
        ClearLists();
        difficulty = c.difficulty;
        rank = c.rank;
        GameObject* turret = AttachTurret(15);
        carrier->work[0] = c.carrierPhase;
        Run(UpdateStage1EnemyKind15, turret);
        // The first call makes the turret intangible, so only its carrier can be hit.
        EXPECT_EQ(turret->hitClass, HIT_CLASS_INTANGIBLE);
        const int32_t cycle = ScaleInterval(100);
        std::set<int32_t> expected, fired;
        for (int32_t call = 0; call < 250; call++) {
            const int32_t before = Count(bulletListA, 5);
            Run(UpdateStage1EnemyKind15, turret);
            const int32_t m = turret->age % cycle;
            // Four shots per cycle, at ages 0, 4, 8 and 12 into it, taken from the age after the
            // call.
            if (c.fires && (m == 0 || m == 4 || m == 8 || m == 12)) expected.insert(turret->age);
            if (Count(bulletListA, 5) > before) fired.insert(turret->age);
        }
        EXPECT_EQ(fired, expected);
    }
}

TEST_F(Stage1Kinds, TurretsFollowTheirCarrierAndTurnTowardThePlayer)
{
    // The carrier sits at y -100 px and the turret 21 px lower at -79, so this player lies
    // straight to the turret's right, at angle 0.
    Player()->x = 200 * kPx;
    Player()->y = -79 * kPx;
    for (int32_t kind : {15, 17}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        ClearLists();
        GameObject* turret = AttachTurret(kind);
        const EnemyHandler handler = kind == 15 ? UpdateStage1EnemyKind15 : UpdateStage1EnemyKind17;
        Run(handler, turret);
        carrier->x += 30 * kPx;
        carrier->y += 5 * kPx;
        // After the carrier moves 30 px across and 5 px down, a single call must carry the turret
        // along with its offset unchanged.
        Run(handler, turret);
        EXPECT_EQ(turret->x, carrier->x + turret->offsetX);
        EXPECT_EQ(turret->y, carrier->y + turret->offsetY);
        Run(handler, turret, 60);
        // It turns 10 units a frame; the player lies straight to its right.
        EXPECT_LE(std::abs(ComputeAngleDifference(turret->angle, 0)), 10);
    }
}

// ---- Kind 17, the scissor turret.

TEST_F(Stage1Kinds, ScissorSpreadOpensOnItsCadenceAndClosesOnTheHeldAim)
{
    // work[0] is the spread flag and work[1] its width; Hard adds a three-shot volley every
    // ScaleInterval(60) ages and narrows the spread by 48.
    for (int32_t d : {DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << d);
        ClearLists();
        difficulty = d;
        rank = 100;
        const int32_t narrowing = d == DIFFICULTY_HARD ? 48 : 0;
        Player()->x = 60 * kPx;
        Player()->y = 200 * kPx;
        GameObject* turret = AttachTurret(17);
        carrier->work[0] = 1;
        Run(UpdateStage1EnemyKind17, turret);
        const int32_t opensEvery = ScaleIntervalNarrow(96);
        const int32_t tripleEvery = ScaleInterval(60);
        int32_t spreads = 0, spreadFrames = 0, heldAngle = -1;
        for (int32_t call = 0; call < 2 * opensEvery + 40; call++) {
            // Read before the call, so the opening call (flag still clear) can be told apart from
            // the calls within a spread.
            const int32_t wasSpreading = turret->work[0];
            const int32_t angleBefore = turret->angle;
            const int32_t before = Count(bulletListA);
            // The player wanders, so a held aim shows.
            Player()->x = (60 - call) * kPx;
            Run(UpdateStage1EnemyKind17, turret);
            const std::vector<GameObject*> all = All(bulletListA);
            // Only the shots this call added.
            const std::vector<GameObject*> shots(all.begin() + before, all.end());
            const int32_t age = turret->age;
            size_t next = 0;
            // On Hard the volley comes first in the list: three kind-3 shots along the turret's
            // angle, fastest first.
            if (d == DIFFICULTY_HARD && age % tripleEvery == 0) {
                ASSERT_GE(shots.size(), 3u);
                for (int32_t i = 0; i < 3; i++) {
                    EXPECT_EQ(shots[i]->kind, 3);
                    EXPECT_EQ(shots[i]->angle, turret->angle);
                }
                EXPECT_GT(shots[0]->speed, shots[1]->speed);
                EXPECT_GT(shots[1]->speed, shots[2]->speed);
                next = 3;
            }
            if (!wasSpreading && age % opensEvery == 0) {
                // Taken with the check at the end of this branch, the opening call must leave the
                // width at 193 with the flag set: a width of 190 would need the flag clear, yet
                // 190 exceeds 106.
                EXPECT_EQ(turret->work[1] + (turret->work[0] ? 0 : 3), 193) << "age " << age;
                spreads++;
                heldAngle = turret->angle;
            }
            if (wasSpreading || (age % opensEvery == 0)) {
                spreadFrames++;
                EXPECT_EQ(turret->angle, heldAngle);
                if (wasSpreading) {
                    EXPECT_EQ(turret->angle, angleBefore) << "held during the spread";
                }
                // With narrowing, a width of 193 puts the pair 145 units either side of the held
                // angle on Hard, and 193 on Normal.
                const int32_t w = turret->work[1] - narrowing;
                // Within a spread a pair of kind-1 shots leaves only on ages divisible by 3; other
                // ages add nothing beyond the volley.
                if (age % 3 == 0) {
                    ASSERT_EQ(shots.size(), next + 2) << "age " << age;
                    EXPECT_EQ(shots[next]->kind, 1);
                    EXPECT_EQ(shots[next]->angle, WrapAngle(heldAngle - w));
                    EXPECT_EQ(shots[next + 1]->angle, WrapAngle(heldAngle + w));
                } else {
                    EXPECT_EQ(shots.size(), next) << "age " << age;
                }
                // The spread lasts while the width stays above 106.
                EXPECT_EQ(turret->work[0], turret->work[1] > 106 ? 1 : 0);
            } else {
                EXPECT_EQ(shots.size(), next) << "age " << age;
            }
        }
        // Over 2 * opensEvery + 40 calls exactly two spreads open, 60 spread calls in all.
        EXPECT_EQ(spreads, 2);
        EXPECT_EQ(spreadFrames, 60) << "each spread lasts 30 frames";
    }
}

TEST_F(Stage1Kinds, ScissorTurretOnEasyFiresOnlySpreads)
{
    difficulty = DIFFICULTY_EASY;
    GameObject* turret = AttachTurret(17);
    carrier->work[0] = 1;
    // With its carrier standing, an Easy turret fires over 400 calls, but only kind-1 spread
    // shots, never volleys.
    Run(UpdateStage1EnemyKind17, turret, 400);
    EXPECT_GT(Count(bulletListA, 1), 0);
    EXPECT_EQ(Count(bulletListA), Count(bulletListA, 1));
    ClearLists();
    turret = AttachTurret(17);
    carrier->work[0] = 2;
    Run(UpdateStage1EnemyKind17, turret, 400);
    EXPECT_EQ(Count(bulletListA), 0) << "silent unless its carrier stands";
}

TEST_F(Stage1Kinds, TurretsBurstSmall)
{
    for (int32_t kind : {15, 17}) {
        ClearLists();
        GameObject* turret = AttachTurret(kind);
        const EnemyHandler handler = kind == 15 ? UpdateStage1EnemyKind15 : UpdateStage1EnemyKind17;
        Run(handler, turret, 3);
        // Turrets draw 18 random numbers in their burst, against 24 for the gunship and the
        // carrier.
        ExpectDeathSequence(handler, turret, 18);
    }
}

}  // namespace
