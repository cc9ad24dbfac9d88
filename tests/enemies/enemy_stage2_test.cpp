/*
 * Runs the stage-two enemy handlers (kinds 15 to 22) on spawned enemies with stage set to 2,
 * checking the shots they put in bulletListA and bulletListB, the enemies they release into
 * enemyList, how they ride the ground with scrollSpeed and their death bursts. Cadences are
 * checked by gathering the ages or stage frames on which shots appear and comparing them with a
 * set built from ScaleInterval or ScaleIntervalNarrow. Some tests set stageFrame directly so that
 * a cycle begins at a known call. Because Run advances stageFrame after each handler call, frames
 * are read before the call to match the one the handler saw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "enemies/enemy_stage2.h"
#include "tests/enemies/enemy_kind_fixture.h"

namespace {

class Stage2Kinds : public HandMadeEnemyTest {
protected:
    void SetUp() override
    {
        // The base SetUp sets stage 1, so the stage is changed only after it has run.
        HandMadeEnemyTest::SetUp();
        stage = 2;
    }
};

TEST_F(Stage2Kinds, DispatchReachesEachKind)
{
    // Kinds 15 to 22 must go active and kind 23 must stay spawned.
    ExpectDispatchReaches(UpdateStage2Enemy, 15, 22);
}

// ---- Kind 21, the spinning mine.

TEST_F(Stage2Kinds, MineFiresFourBulletsAfterItsBurstHoweverItDies)
{
    struct Case {
        int32_t battlePhase, respawnTimer, bullets;
    };
    // A boss or cleared battle phase gives four bullets; a running respawnTimer of 30 gives none.
    const Case cases[] = {{BATTLE_PHASE_BOSS, 0, 4}, {BATTLE_PHASE_CLEARED, 0, 4}, {BATTLE_PHASE_BOSS, 30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.battlePhase << " respawn " << c.respawnTimer);
        ClearLists();
        GameObject* mine = Spawn(21, 20, -50, 300);
        Run(UpdateStage2EnemyKind21, mine, 10);
        // Ten calls have spun the mine; its angle is taken before the kill because the bullets
        // follow it.
        const int32_t angle = mine->angle;
        battlePhase = c.battlePhase;
        respawnTimer = c.respawnTimer;
        mine->state = OBJ_STATE_DYING;
        mine->step = 0;
        Run(UpdateStage2EnemyKind21, mine);
        EXPECT_EQ(Count(bulletListA), 0);
        EXPECT_EQ(Count(particleList), 0);
        // The second dying call adds the burst and the kind-4 cross at the mine's x, e.g. angle
        // 100 gives 100, 356, 612 and 868.
        Run(UpdateStage2EnemyKind21, mine);
        EXPECT_GT(Count(particleList), 0);
        const std::vector<GameObject*> bullets = All(bulletListA);
        ASSERT_EQ(static_cast<int32_t>(bullets.size()), c.bullets);
        for (int32_t i = 0; i < c.bullets; i++) {
            EXPECT_EQ(bullets[i]->kind, 4);
            EXPECT_EQ(bullets[i]->angle, WrapAngle(angle + 256 * i));
            EXPECT_EQ(bullets[i]->x, mine->x);
        }
        Run(UpdateStage2EnemyKind21, mine);
        EXPECT_EQ(mine->state, OBJ_STATE_REMOVE);
        // The third call removes the mine and adds no further bullets.
        EXPECT_EQ(Count(bulletListA), c.bullets) << "only once";
        // Restored so the globals do not carry into the next case.
        battlePhase = BATTLE_PHASE_NONE;
        respawnTimer = 0;
    }
}

TEST_F(Stage2Kinds, MineArmsAfterThreeFramesThenSlowsAndSpinsByItsHeading)
{
    struct Case {
        int32_t heading, spin;
    };
    // Headings up to 256 spin -3 a call and anything above spins +3; 256 and 257 mark the edge.
    const Case cases[] = {{100, -3}, {256, -3}, {257, 3}, {700, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading);
        ClearLists();
        GameObject* mine = Spawn(21, 0, 0, c.heading);
        Run(UpdateStage2EnemyKind21, mine);
        // A mine gives no score and has 20 hit points.
        EXPECT_EQ(mine->scoreValue, 0);
        EXPECT_EQ(mine->hitPoints, 20);
        struct Row {
            int32_t calls, frame, speed;
        };
        // Frame 3 shows from age 12; the mine slows from the next frame on, down to 8.
        const Row rows[] = {{11, 2, 16}, {12, 3, 16}, {13, 3, 15}, {20, 3, 8}, {40, 3, 8}};
        int32_t calls = 0;
        for (const Row& row : rows) {
            const int32_t angle = mine->angle;
            const int32_t n = row.calls - calls;
            Run(UpdateStage2EnemyKind21, mine, n);
            calls = row.calls;
            EXPECT_EQ(mine->animFrame, row.frame) << "after " << calls;
            EXPECT_EQ(mine->speed, row.speed) << "after " << calls;
            // Each row's spin is n calls times the case's step, e.g. 8 calls at -3 turn it by -24.
            EXPECT_EQ(mine->angle, WrapAngle(angle + c.spin * n));
        }
        // Spinning leaves the travel heading untouched.
        EXPECT_EQ(mine->angle2, c.heading);
    }
}

// ---- Kind 16, the wall emitter.

TEST_F(Stage2Kinds, RightWallEmitterLaysBeamsInItsWindowsAndNeverTallBullets)
{
    // The emitter at 200 px is the right-hand one: work[0] is 512 and animFrame 0.
    for (int32_t d : {DIFFICULTY_NORMAL, DIFFICULTY_INSANE}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << d);
        ClearLists();
        difficulty = d;
        rank = 80;
        // Any difficulty above Normal opens both beam windows earlier in the cycle.
        const bool hard = d > DIFFICULTY_NORMAL;
        GameObject* emitter = Spawn(16, 200, -100, 256);
        Run(UpdateStage2EnemyKind16, emitter);
        EXPECT_EQ(emitter->work[0], 512);
        EXPECT_EQ(emitter->animFrame, 0);
        const int32_t cycle = ScaleIntervalNarrow(320);
        const int32_t longFrom = ScaleIntervalNarrow(hard ? 180 : 230);
        const int32_t shortFrom = ScaleIntervalNarrow(hard ? 100 : 150);
        // A multiple of the cycle, so the loop starts at position 0 and covers one whole cycle
        // plus 5 calls.
        stageFrame = cycle * 4;
        for (int32_t call = 0; call < cycle + 5; call++) {
            const int32_t m = stageFrame % cycle;
            const int32_t before = Count(bulletListB);
            Run(UpdateStage2EnemyKind16, emitter);
            const std::vector<GameObject*> made = All(bulletListB);
            // One beam per call: kind 33 from longFrom to the end of the cycle, kind 34 from
            // shortFrom to just before it, nothing before shortFrom.
            const int32_t expectedKind = m >= longFrom ? 33 : (m >= shortFrom ? 34 : 0);
            ASSERT_EQ(static_cast<int32_t>(made.size()) - before, expectedKind ? 1 : 0) << "m " << m;
            if (expectedKind) {
                EXPECT_EQ(made.back()->kind, expectedKind);
                EXPECT_EQ(GetParent(made.back()), emitter);
                EXPECT_EQ(made.back()->work[4], emitter->x) << "the emitter's position rides along";
            }
            // The emitter's own work[4] stays 512 however many beams it lays.
            EXPECT_EQ(emitter->work[4], 512);
        }
        EXPECT_EQ(Count(bulletListB, 23), 0);
        EXPECT_EQ(Count(bulletListA), 0);
    }
}

TEST_F(Stage2Kinds, LeftWallEmitterFiresTallBulletsOnItsCadenceAndNeverBeams)
{
    rank = 160;
    // An emitter at x 0 is the left-hand one: work[0] is 0 and animFrame 1.
    GameObject* emitter = Spawn(16, 0, -100, 256);
    Run(UpdateStage2EnemyKind16, emitter);
    EXPECT_EQ(emitter->work[0], 0);
    EXPECT_EQ(emitter->animFrame, 1);
    const int32_t every = ScaleInterval(80);
    std::set<int32_t> fired, expected;
    for (int32_t call = 0; call < 400; call++) {
        const int32_t frame = stageFrame;
        const int32_t before = Count(bulletListB);
        Run(UpdateStage2EnemyKind16, emitter);
        // stageFrame is read before the call, since Run advances it afterwards.
        if (frame % every == 0) expected.insert(frame);
        if (Count(bulletListB) > before) fired.insert(frame);
    }
    EXPECT_EQ(fired, expected);
    const std::vector<GameObject*> shots = All(bulletListB);
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(static_cast<int32_t>(shots.size()), Count(bulletListB, 23));
    // Each tall bullet leaves 15 px right of the emitter at angle 0.
    EXPECT_EQ(shots[0]->x, emitter->x + 15 * kPx);
    EXPECT_EQ(shots[0]->angle, 0);
}

// ---- Kind 17, the missile silo.

TEST_F(Stage2Kinds, SiloOpensOnItsCadenceLaunchesUpwardAndCloses)
{
    // At 300 units a call the silo drifts down with the ground, which the loop checks each call.
    scrollSpeed = 300;
    GameObject* silo = Spawn(17, 40, -150, 256);
    Run(UpdateStage2EnemyKind17, silo);
    EXPECT_EQ(silo->boxY[0], 11);
    const int32_t every = ScaleInterval(48);
    // Set 5 frames short of the third cycle boundary, so the silo opens on the sixth call.
    stageFrame = every * 3 - 5;
    int32_t launchedAt = -1, closedAt = -1, openedAt = -1;
    for (int32_t call = 0; call < 60; call++) {
        const int32_t y = silo->y;
        const int32_t frame = stageFrame;
        Run(UpdateStage2EnemyKind17, silo);
        EXPECT_EQ(silo->y, y + 300) << "it rides the ground";
        // Records the frame the handler saw when work[0] first became 1.
        if (openedAt < 0 && silo->work[0] == 1) {
            openedAt = frame;
            EXPECT_EQ(frame % every, 0);
        }
        if (launchedAt < 0 && Count(enemyList, 5) > 0) launchedAt = call;
        // Counted in calls after the first kind-5 missile appears.
        if (launchedAt >= 0 && closedAt < 0 && silo->work[0] == 0) closedAt = call;
        EXPECT_GE(silo->animFrame, 0);
        EXPECT_LE(silo->animFrame, 3);
    }
    EXPECT_EQ(openedAt, every * 3);
    ASSERT_GT(launchedAt, 0);
    const std::vector<GameObject*> missiles = All(enemyList, 5);
    ASSERT_EQ(missiles.size(), 1u);
    // Exactly one missile, at the silo's x, headed 768.
    EXPECT_EQ(missiles[0]->angle, 768);
    EXPECT_EQ(missiles[0]->x, silo->x);
    // Three frames down, one every 4 ages, back to closed.
    EXPECT_EQ(closedAt - launchedAt, 12);
}

// ---- Kinds 15 and 18, the flier and its spawner.

TEST_F(Stage2Kinds, FlierSpawnerReleasesFliersByDifficultyWhileRidingTheGround)
{
    // Indexed by difficulty from Easy to Insane: release interval and flier speed.
    const int32_t every[4] = {50, 30, 20, 15};
    const int32_t speed[4] = {12, 28, 44, 55};
    for (int32_t d = DIFFICULTY_EASY; d <= DIFFICULTY_INSANE; d++) {
        SCOPED_TRACE(testing::Message() << "difficulty " << d);
        ClearLists();
        difficulty = d;
        scrollSpeed = 100;
        GameObject* spawner = Spawn(18, -120, -200, 256);
        Run(UpdateStage2EnemyKind18, spawner);
        EXPECT_EQ(spawner->hitClass, HIT_CLASS_INTANGIBLE);
        Run(UpdateStage2EnemyKind18, spawner, 150);
        // Integer division: 150 calls give 3 fliers on Easy, 5, 7 and 10 on the harder settings.
        EXPECT_EQ(Count(enemyList, 15), 150 / every[d]);
        // The spawner sinks 100 units a call, 15000 over the 150 calls.
        EXPECT_EQ(spawner->y, -200 * kPx + 150 * 100);
        // A flier from the left goes right at the difficulty's speed.
        GameObject* flier = All(enemyList, 15)[0];
        Run(UpdateStage2EnemyKind15, flier);
        EXPECT_EQ(flier->angle2, 0);
        EXPECT_EQ(flier->speed, speed[d]);
        const int32_t x = flier->x, y = flier->y;
        Run(UpdateStage2EnemyKind15, flier);
        EXPECT_GT(flier->x, x);
        EXPECT_EQ(flier->y, y + 100);
        // The spawner has no death sequence.
        spawner->state = OBJ_STATE_DYING;
        Run(UpdateStage2EnemyKind18, spawner, 10);
        EXPECT_EQ(spawner->state, OBJ_STATE_DYING);
    }
    ClearLists();
    // A flier at x 1 px heads left (512), where the one from the left-hand spawner heads right
    // (0).
    GameObject* right = Spawn(15, 1, 0, 256);
    Run(UpdateStage2EnemyKind15, right);
    EXPECT_EQ(right->angle2, 512);
}

// ---- Kinds 19 and 20, the spinning divers.

TEST_F(Stage2Kinds, SpinningDiversCrossBrakeWhileFiringThenDiveWithoutLimit)
{
    struct Case {
        int32_t kind, x, y, heading, spin;
        bool drifts;
    };
    // Kind 19 enters from a side and turns +16 a call from the right, -16 from the left; kind 20
    // enters from the top, turning -16 left of centre and +16 right of it.
    const Case cases[] = {{19, 200, -150, 512, 16, true},
                          {19, -200, -150, 0, -16, true},
                          {20, -50, -230, 256, -16, false},
                          {20, 50, -230, 256, 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " x " << c.x);
        ClearLists();
        rank = 40;
        const EnemyHandler handler = c.kind == 19 ? UpdateStage2EnemyKind19 : UpdateStage2EnemyKind20;
        GameObject* diver = Spawn(c.kind, c.x, c.y, c.heading);
        Run(handler, diver);
        const int32_t every = ScaleInterval(16);
        int32_t phase = 0, lastSpeed = diver->speed;
        for (int32_t call = 0; call < 160; call++) {
            const int32_t frame = stageFrame;
            const int32_t angle = diver->angle;
            const int32_t before = Count(bulletListA, 3);
            const int32_t x = diver->x, y = diver->y;
            const int32_t phaseBefore = phase;
            Run(handler, diver);
            EXPECT_EQ(diver->angle, WrapAngle(angle + c.spin));
            // Judged on the position before the call: kind 20 stops crossing at y 80 px, a side
            // diver once it passes 80 px beyond the centre on the far side.
            const int32_t crossedLine = c.kind == 20 ? (y >= 80 * kPx) : (c.x > 0 ? x <= -80 * kPx : x >= 80 * kPx);
            if (phase == 0 && crossedLine) phase = 1;
            // The test follows the handler into phase 2 rather than predicting when it begins.
            if (phase == 1 && diver->work[1] == 2) phase = 2;
            ASSERT_EQ(diver->work[1], phase) << "call " << call;
            const int32_t shots = Count(bulletListA, 3) - before;
            // Only phase 1 fires, one kind-3 shot on frames divisible by ScaleInterval(16).
            ASSERT_EQ(shots, phase == 1 && frame % every == 0 ? 1 : 0) << "call " << call;
            if (phaseBefore == 1) {
                // While firing the diver slows by 2 a call, never below 0.
                EXPECT_EQ(diver->speed, std::max(0, lastSpeed - 2));
            }
            // The side diver sinks half a pixel a frame besides its own motion.
            EXPECT_EQ(diver->y - y, sinTable[diver->angle2] * diver->speed + (c.drifts ? 512 : 0));
            lastSpeed = diver->speed;
        }
        EXPECT_EQ(phase, 2);
        // Once diving it keeps speeding up, past 40 within 160 calls.
        EXPECT_GT(diver->speed, 40) << "no cap";
    }
}

// ---- Kind 22, the turret on the missile ship.

TEST_F(Stage2Kinds, ShipTurretFiresThreeShotFansOnlyWhileTheShipStandsAndNotOnEasy)
{
    struct Case {
        int32_t difficulty, rank, carrierPhase;
        bool fires;
    };
    const Case cases[] = {{DIFFICULTY_NORMAL, 0, 1, true},  {DIFFICULTY_HARD, 180, 1, true},
                          {DIFFICULTY_EASY, 0, 1, false},   {DIFFICULTY_INSANE, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " rank " << c.rank);
        ClearLists();
        difficulty = c.difficulty;
        rank = c.rank;
        // A kind-3 ship stands in as the carrier; its work[0] is the phase the turret reads.
        GameObject* ship = Spawn(3, -30, -120, 256);
        ship->state = OBJ_STATE_ACTIVE;
        ship->work[0] = c.carrierPhase;
        AttachEnemyPart(22, &enemyList, 0, 21, 256, ship, 0);
        GameObject* turret = enemyList.last;
        Run(UpdateStage2EnemyKind22, turret);
        EXPECT_EQ(turret->hitClass, HIT_CLASS_INTANGIBLE);
        const int32_t cycle = ScaleInterval(56);
        std::set<int32_t> fired, expected;
        for (int32_t call = 0; call < 200; call++) {
            // The ship moves 256 units a call, so the turret must follow it.
            ship->x += 256;
            const int32_t before = Count(bulletListA, 3);
            Run(UpdateStage2EnemyKind22, turret);
            EXPECT_EQ(turret->x, ship->x + turret->offsetX);
            const int32_t m = turret->age % cycle;
            // Three fans per cycle, at ages 0, 2 and 4 into it.
            if (c.fires && (m == 0 || m == 2 || m == 4)) expected.insert(turret->age);
            const int32_t shots = Count(bulletListA, 3) - before;
            if (shots == 0) continue;
            ASSERT_EQ(shots, 3);
            fired.insert(turret->age);
            const std::vector<GameObject*> all = All(bulletListA, 3);
            // Each fan is three kind-3 shots in the order angle + 3, angle, angle - 3.
            EXPECT_EQ(all[before]->angle, WrapAngle(turret->angle + 3));
            EXPECT_EQ(all[before + 1]->angle, turret->angle);
            EXPECT_EQ(all[before + 2]->angle, WrapAngle(turret->angle - 3));
        }
        EXPECT_EQ(fired, expected);
    }
}

// ---- The death sequences.

TEST_F(Stage2Kinds, DeathBurstsBySize)
{
    struct Case {
        int32_t kind;
        EnemyHandler handler;
        int32_t draws;
    };
    // The wall emitter (kind 16) draws 24 numbers in its burst; the others draw 18.
    const Case cases[] = {{15, UpdateStage2EnemyKind15, 18}, {16, UpdateStage2EnemyKind16, 24},
                          {17, UpdateStage2EnemyKind17, 18}, {19, UpdateStage2EnemyKind19, 18},
                          {20, UpdateStage2EnemyKind20, 18}, {22, UpdateStage2EnemyKind22, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        // Lists are not cleared between cases; the death check counts particles relative to the
        // count before the kill.
        GameObject* enemy = Spawn(c.kind, 0, 0, 256);
        Run(c.handler, enemy, 3);
        ExpectDeathSequence(c.handler, enemy, c.draws);
    }
}

}  // namespace
