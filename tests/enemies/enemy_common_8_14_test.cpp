/*
 * Checks enemy kinds 8 to 14 one handler at a time: each test places an enemy with Spawn at pixel
 * coordinates with a parameter, drives its UpdateEnemyKind handler through Run, and then reads the
 * enemy and bullet lists with All and Count. Table-driven tests call ClearLists before each case
 * so counts see only that case's objects. Kind 9 lays rings or columns of kind 8 eggs or streams
 * kind 10 divers, kind 12 streams kinds 19, 20 or 11, and kinds 8, 10, 11, 13 and 14 are checked
 * for movement, firing cadence and their death sequence.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/enemies/enemy_kind_fixture.h"

namespace {

using CommonKinds = HandMadeEnemyTest;

// ---- Kind 9, the egg spawner's rings.

TEST_F(CommonKinds, EggRingsHaveTheirCountRadiusAndTurnByDifficultyAndParameter)
{
    // eggs, distance and step describe the ring around the spawner; firstHeading is the heading
    // from the spawner to the first egg, and parameters 6 and 7 lay no ring.
    struct Case {
        int32_t difficulty, parameter, eggs, distance, firstHeading, step;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, 1, 16, 80, 0, 64},     {DIFFICULTY_NORMAL, 1, 16, 106, 0, 64},
        {DIFFICULTY_NORMAL, 3, 16, 80, 32, 64},  {DIFFICULTY_HARD, 5, 16, 200, 32, 64},
        {DIFFICULTY_INSANE, 1, 20, 160, 0, 51},  {DIFFICULTY_INSANE, 3, 20, 120, 25, 51},
        {DIFFICULTY_NORMAL, 6, 0, 0, 0, 0},      {DIFFICULTY_NORMAL, 7, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " parameter " << c.parameter);
        ClearLists();
        difficulty = c.difficulty;
        GameObject* spawner = Spawn(9, -20, -30, c.parameter);
        Run(UpdateEnemyKind9, spawner);
        // The spawner lays its whole ring in one call and removes itself in that same call.
        EXPECT_EQ(spawner->state, OBJ_STATE_REMOVE);
        const std::vector<GameObject*> eggs = All(enemyList, 8);
        ASSERT_EQ(static_cast<int32_t>(eggs.size()), c.eggs);
        for (size_t i = 0; i < eggs.size(); i++) {
            const GameObject* egg = eggs[i];
            EXPECT_EQ(egg->state, OBJ_STATE_SPAWNED);
            EXPECT_EQ(egg->angle, 256);
            // Egg positions are turned into whole pixels to measure from the spawner at (-20,
            // -30).
            const int32_t distance = ComputeDistance(-20, -30, egg->x / kPx, egg->y / kPx);
            // The tables and whole pixels leave a few px of slack.
            EXPECT_NEAR(distance, c.distance, 4) << "egg " << i;
            const int32_t heading = ComputeAimAngle(-20 * kPx, -30 * kPx, egg->x, egg->y);
            // Egg i is expected at firstHeading + step * i, within 3 units: on insane with
            // parameter 3, egg 2 lies at 25 + 2 * 51 = 127.
            EXPECT_LE(std::abs(ComputeAngleDifference(heading, c.firstHeading + c.step * static_cast<int32_t>(i))), 3)
                << "egg " << i;
        }
    }
}

TEST_F(CommonKinds, EvenParameterRingsCentreOnThePlayer)
{
    // With parameter 2 the ring is centred on the player at (30, 40), not on the spawner at (-100,
    // -100).
    Player()->x = 30 * kPx;
    Player()->y = 40 * kPx;
    GameObject* spawner = Spawn(9, -100, -100, 2);
    Run(UpdateEnemyKind9, spawner);
    const std::vector<GameObject*> eggs = All(enemyList, 8);
    ASSERT_EQ(eggs.size(), 16u);
    for (const GameObject* egg : eggs) EXPECT_NEAR(ComputeDistance(30, 40, egg->x / kPx, egg->y / kPx), 80, 4);
}

TEST_F(CommonKinds, SpawnerStreamsDiversOrAColumnOfEggsOnStageFive)
{
    struct Case {
        int32_t stage, parameter, kind, every, count;
    };
    // Each case gives the kind made, how many ages apart and how many: stage 5 with parameter 4
    // lays 11 eggs 16 ages apart.
    const Case cases[] = {{1, 100, 10, 20, 10}, {5, 150, 10, 20, 10}, {5, 4, 8, 16, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " parameter " << c.parameter);
        ClearLists();
        stage = c.stage;
        GameObject* spawner = Spawn(9, 50, -200, c.parameter);
        // The spawner is removed exactly at the age of its last spawn, 16 * 11 = 176 in the egg
        // case.
        const int32_t lastAge = c.every * c.count;
        for (int32_t age = 1; age <= lastAge; age++) {
            Run(UpdateEnemyKind9, spawner);
            // The count grows by one every every ages: age 35 with eggs every 16 gives 2.
            ASSERT_EQ(Count(enemyList, c.kind), age / c.every) << "age " << age;
            ASSERT_EQ(spawner->state, age == lastAge ? OBJ_STATE_REMOVE : OBJ_STATE_ACTIVE) << "age " << age;
        }
        const std::vector<GameObject*> made = All(enemyList, c.kind);
        for (size_t i = 0; i < made.size(); i++) {
            EXPECT_EQ(made[i]->x, 50 * kPx);
            EXPECT_EQ(made[i]->angle, 256);
            // Divers leave from the spawner; the eggs stand in a column from -200 to +200 px.
            EXPECT_EQ(made[i]->y, c.kind == 10 ? -200 * kPx : (-200 + 40 * static_cast<int32_t>(i)) * kPx);
        }
    }
}

// ---- Kind 12, the stream spawner.

TEST_F(CommonKinds, StreamSpawnerFeedsByParameterAndHoldsBackWhenCrowded)
{
    struct Case {
        int16_t large;
        // large is put into largeEnemyCount before the spawner starts; lastCall is how many calls
        // it takes until the spawner is removed.
        int32_t parameter, x, kind, spawns, heading, lastCall;
    };
    const Case cases[] = {
        {13, 300, 0, 19, 0, 0, 2},       // crowded: gone in its first active frame
        {6, 300, 0, 19, 24, 300, 242},   // full life: ages 10 to 240
        {7, 300, 0, 19, 12, 300, 122},   // shortened
        {0, 256, 216, 20, 24, 256, 242}, {0, 256, -216, 20, 24, 256, 242},
        {0, 256, 215, 11, 8, 0, 11},  // a ring of orbiters ends it at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "large " << c.large << " parameter " << c.parameter << " x " << c.x);
        ClearLists();
        largeEnemyCount = c.large;
        GameObject* spawner = Spawn(12, c.x, -100, c.parameter);
        int32_t calls = 0;
        while (spawner->state != OBJ_STATE_REMOVE && calls < 400) Run(UpdateEnemyKind12, spawner), calls++;
        EXPECT_EQ(calls, c.lastCall);
        const std::vector<GameObject*> made = All(enemyList, c.kind);
        ASSERT_EQ(static_cast<int32_t>(made.size()), c.spawns);
        // The spawner itself is still in the list, so the total is one more than its spawns.
        EXPECT_EQ(Count(enemyList), c.spawns + 1);
        for (size_t i = 0; i < made.size(); i++)
            EXPECT_EQ(made[i]->angle, c.kind == 11 ? 128 * static_cast<int32_t>(i) : c.heading);
    }
}

TEST_F(CommonKinds, StreamSpawnerEndsAtOnceWhenKilled)
{
    GameObject* spawner = Spawn(12, 0, 0, 300);
    // Killed after five calls while it is still feeding.
    Run(UpdateEnemyKind12, spawner, 5);
    spawner->state = OBJ_STATE_DYING;
    Run(UpdateEnemyKind12, spawner);
    EXPECT_EQ(spawner->state, OBJ_STATE_REMOVE);
}

// ---- Kind 8, the egg.

TEST_F(CommonKinds, EggIsIntangibleUntilItsHatchedFramesShowThenDashesAtThePlayer)
{
    // Dash speeds indexed by the difficulty value.
    const int32_t dashSpeed[4] = {10, 20, 30, 40};
    for (int32_t d = DIFFICULTY_EASY; d <= DIFFICULTY_INSANE; d++) {
        SCOPED_TRACE(testing::Message() << "difficulty " << d);
        ClearLists();
        difficulty = d;
        Player()->x = 150 * kPx;
        Player()->y = 150 * kPx;
        GameObject* egg = Spawn(8, -100, -100, 256);
        // One call sets the egg up before the timed loop.
        Run(UpdateEnemyKind8, egg);
        int32_t hatchedAt = -1;
        for (int32_t call = 1; call <= 100; call++) {
            const int32_t age = egg->age;
            Run(UpdateEnemyKind8, egg);
            // The age is read before each call; through age 88 the egg stays where it was placed
            // and shows frames 0 or 1.
            if (age <= 88) {
                ASSERT_EQ(egg->x, -100 * kPx) << "it sits until age 88";
                ASSERT_LE(egg->animFrame, 1);
            }
            // hatchedAt is the age at which a frame above 1 first shows; until then the egg must
            // be intangible and from then on normal.
            if (egg->animFrame > 1 && hatchedAt < 0) hatchedAt = age;
            ASSERT_EQ(egg->hitClass, hatchedAt < 0 ? HIT_CLASS_INTANGIBLE : HIT_CLASS_NORMAL) << "age " << age;
        }
        EXPECT_GT(hatchedAt, 88);
        EXPECT_LE(hatchedAt, 92);
        EXPECT_EQ(egg->speed, dashSpeed[d]);
        // The dash keeps the aim taken at hatching: along the diagonal toward the player.
        EXPECT_GT(egg->x, -100 * kPx);
        // The player at (150, 150) px lies on the diagonal from (-100, -100) px, so a dash aimed
        // at hatching keeps x and y nearly equal.
        EXPECT_NEAR(egg->x, egg->y, 2 * kPx);
    }
}

// ---- Kind 10, the diver.

TEST_F(CommonKinds, DiverFiresOnTheNarrowCadenceOnlyAboveItsDifficultyLine)
{
    struct Case {
        int32_t difficulty, startY;
        bool fires;
    };
    // The diver moves just under 7 px before the test; the lines are -210, -30, 150 and 330 px.
    const Case cases[] = {{DIFFICULTY_EASY, -218, true},  {DIFFICULTY_EASY, -203, false},
                          {DIFFICULTY_NORMAL, -38, true}, {DIFFICULTY_NORMAL, -23, false},
                          {DIFFICULTY_HARD, 142, true},   {DIFFICULTY_HARD, 157, false},
                          {DIFFICULTY_INSANE, 200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " y " << c.startY);
        ClearLists();
        difficulty = c.difficulty;
        GameObject* diver = Spawn(10, 0, c.startY, 256);
        Run(UpdateEnemyKind10, diver);
        // stageFrame is set to a multiple of the narrow interval so that a shot is due in the next
        // call.
        stageFrame = ScaleIntervalNarrow(20) * 7;
        Run(UpdateEnemyKind10, diver);
        // The second call moves the diver about 7 px down from its start.
        EXPECT_NEAR(diver->y, (c.startY + 7) * kPx, kPx);
        ASSERT_EQ(Count(bulletListA, 0), c.fires ? 1 : 0);
    }
}

TEST_F(CommonKinds, DiverCadenceFollowsTheLiveRank)
{
    for (int32_t r : {0, 100, 200}) {
        SCOPED_TRACE(testing::Message() << "rank " << r);
        ClearLists();
        rank = r;
        difficulty = DIFFICULTY_INSANE;
        GameObject* diver = Spawn(10, 0, -230, 256);
        Run(UpdateEnemyKind10, diver);
        // Starting at frame 1 makes the 60 frames checked run from 1 to 60, among which 60 / every
        // are multiples of every.
        stageFrame = 1;
        std::vector<int32_t> fired;
        for (int32_t i = 0; i < 60; i++) {
            const int32_t frame = stageFrame;
            const int32_t before = Count(bulletListA);
            // Reset each call so the diver stays above the insane line and only the cadence
            // decides whether it fires.
            diver->y = -230 * kPx;
            Run(UpdateEnemyKind10, diver);
            if (Count(bulletListA) > before) fired.push_back(frame);
        }
        const int32_t every = ScaleIntervalNarrow(20);
        ASSERT_FALSE(fired.empty());
        for (int32_t frame : fired) EXPECT_EQ(frame % every, 0);
        EXPECT_EQ(static_cast<int32_t>(fired.size()), 60 / every);
    }
}

// ---- Kind 11, the orbiter.

TEST_F(CommonKinds, OrbiterEntersFromItsSideAndFacesByDifficulty)
{
    struct Case {
        // side goes into work[0] and six times it into work[1]; travel is the heading it moves
        // along, facing and frame the look it starts with.
        int32_t difficulty, x, heading, side, travel, facing, frame;
    };
    const Case cases[] = {{DIFFICULTY_NORMAL, -10, 128, -1, 896, 128, 1},
                          {DIFFICULTY_NORMAL, 0, 128, -1, 896, 128, 1},
                          {DIFFICULTY_HARD, 10, 128, 1, 384, 640, 0},
                          {DIFFICULTY_EASY, 30, 768, 1, 0, 768, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " heading " << c.heading);
        ClearLists();
        difficulty = c.difficulty;
        GameObject* orbiter = Spawn(11, c.x, 50, c.heading);
        Run(UpdateEnemyKind11, orbiter);
        EXPECT_EQ(orbiter->work[0], c.side);
        EXPECT_EQ(orbiter->work[1], 6 * c.side);
        EXPECT_EQ(orbiter->angle2, c.travel);
        EXPECT_EQ(orbiter->angle, c.facing);
        EXPECT_EQ(orbiter->animFrame, c.frame);
        // Whatever x it is spawned at, the orbiter is placed 360 px from the centre along its
        // given heading.
        EXPECT_NEAR(ComputeDistance(0, 0, orbiter->x / kPx, orbiter->y / kPx), 360, 4);
        EXPECT_LE(std::abs(ComputeAngleDifference(ComputeAimAngle(0, 0, orbiter->x, orbiter->y), c.heading)), 3);
    }
}

TEST_F(CommonKinds, OrbiterFiresUntilItComesToRestThenSpiralsAwaySilently)
{
    GameObject* orbiter = Spawn(11, 10, 0, 0);
    Run(UpdateEnemyKind11, orbiter);
    int32_t restAt = -1;
    for (int32_t call = 0; call < 500; call++) {
        // Held near the centre so that every shot may be spawned.
        orbiter->x = 20 * kPx;
        orbiter->y = 0;
        const int32_t frame = stageFrame;
        const int32_t before = Count(bulletListA, 2);
        // Read before the call, so a call that first sets work[2] still counts as one fired in the
        // slowing phase.
        const bool accelerating = orbiter->work[2] != 0;
        Run(UpdateEnemyKind11, orbiter);
        const int32_t shots = Count(bulletListA, 2) - before;
        if (orbiter->work[2] && restAt < 0) restAt = call;
        // Once work[2] is set it never fires; before that it fires three shots exactly when
        // stageFrame is a multiple of 4.
        if (orbiter->work[2]) {
            ASSERT_EQ(shots, 0) << "call " << call;
        } else {
            ASSERT_FALSE(accelerating);
            ASSERT_EQ(shots, frame % 4 == 0 ? 3 : 0) << "call " << call;
        }
    }
    // 48 steps of speed, one every 8 ages.
    EXPECT_EQ(restAt, 47 * 8);
    EXPECT_EQ(orbiter->work[1], 1);
    EXPECT_GT(orbiter->speed, 50) << "no cap once it accelerates";
    // The three shots: outward from the centre and to either side.
    const std::vector<GameObject*> shots = All(bulletListA, 2);
    ASSERT_GE(shots.size(), 3u);
    // Heading from the centre out to the orbiter's held place; the other two shots are a quarter
    // turn, 256 units, to either side.
    const int32_t out = ComputeAimAngle(0, 0, 20 * kPx, 0);
    EXPECT_LE(std::abs(ComputeAngleDifference(shots[0]->angle, out)), 1);
    EXPECT_LE(std::abs(ComputeAngleDifference(shots[1]->angle, out - 256)), 1);
    EXPECT_LE(std::abs(ComputeAngleDifference(shots[2]->angle, out + 256)), 1);
}

TEST_F(CommonKinds, OrbiterOnHardFiresThreeSingleShotsPerCycle)
{
    difficulty = DIFFICULTY_HARD;
    rank = 140;
    GameObject* orbiter = Spawn(11, 10, 0, 0);
    Run(UpdateEnemyKind11, orbiter);
    const int32_t cycle = ScaleInterval(56);
    // stageFrame starts at a multiple of cycle, so m runs 0 to cycle - 1 once and single shots are
    // due only at 0, 4 and 8.
    stageFrame = cycle * 3;
    for (int32_t call = 0; call < cycle; call++) {
        orbiter->x = 20 * kPx;
        orbiter->y = 0;
        const int32_t m = stageFrame % cycle;
        const int32_t before = Count(bulletListA);
        Run(UpdateEnemyKind11, orbiter);
        EXPECT_EQ(Count(bulletListA) - before, m == 0 || m == 4 || m == 8 ? 1 : 0) << "m " << m;
    }
}

// ---- Kind 13, the item carrier, and kind 14, the aimed dart.

TEST_F(CommonKinds, ItemCarrierCarriesItsParameterStopsAndLeavesDownward)
{
    GameObject* carrier = Spawn(13, 0, -300, 7);
    Run(UpdateEnemyKind13, carrier);
    // The carrier drops item parameter plus one, 8 for parameter 7, and gives no score.
    EXPECT_EQ(carrier->dropItem, 8);
    EXPECT_EQ(carrier->scoreValue, 0);
    EXPECT_EQ(carrier->hitPoints, 180);
    int32_t stoppedAt = -1, lastY = carrier->y;
    for (int32_t call = 0; call < 400; call++) {
        Run(UpdateEnemyKind13, carrier);
        // It never moves up; the first call with speed 0 must find it at or below -240 px.
        ASSERT_GE(carrier->y, lastY);
        lastY = carrier->y;
        if (carrier->speed == 0 && stoppedAt < 0) {
            stoppedAt = call;
            EXPECT_GE(carrier->y, -240 * kPx);
        }
        ASSERT_LE(carrier->speed, 36);
    }
    EXPECT_GE(stoppedAt, 0);
    // It stops once, then picks up speed to 36 and holds there.
    EXPECT_EQ(carrier->speed, 36);
}

TEST_F(CommonKinds, AimedDartKeepsItsFirstAimAndSpeedsUpToItsCap)
{
    Player()->x = -150 * kPx;
    Player()->y = 0;
    GameObject* dart = Spawn(14, 0, -150, 256);
    Run(UpdateEnemyKind14, dart, 2);
    const int32_t aim = ComputeAimAngle(0, -150 * kPx, -150 * kPx, 0);
    // After two calls the aim at the player, then at (-150, 0) px, is stored in work[2].
    EXPECT_EQ(dart->work[2], aim);
    // The player jumps to the other side, but both headings keep the first aim.
    Player()->x = 150 * kPx;
    Run(UpdateEnemyKind14, dart, 100);
    EXPECT_EQ(dart->angle, aim);
    EXPECT_EQ(dart->angle2, aim);
    // Speed is capped at 32, and the dart fires nothing.
    EXPECT_EQ(dart->speed, 32);
    EXPECT_EQ(Count(bulletListA), 0);
}

// ---- The death sequences.

TEST_F(CommonKinds, SmallBurstsOnTheSecondDyingCallAndRemovalOnTheThird)
{
    struct Case {
        int32_t kind;
        EnemyHandler handler;
    };
    const Case cases[] = {{8, UpdateEnemyKind8},
                          {10, UpdateEnemyKind10},
                          {11, UpdateEnemyKind11},
                          {13, UpdateEnemyKind13},
                          {14, UpdateEnemyKind14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        GameObject* enemy = Spawn(c.kind, 0, 0, 256);
        // Each kind runs three live calls before its death sequence is checked.
        Run(c.handler, enemy, 3);
        ExpectDeathSequence(c.handler, enemy, 18);
    }
}

TEST_F(CommonKinds, KilledEggSpawnerDoesNothingMore)
{
    GameObject* spawner = Spawn(9, 0, 0, 100);
    Run(UpdateEnemyKind9, spawner, 5);
    spawner->state = OBJ_STATE_DYING;
    // step is set back to 0 with the dying state, and 40 more calls still leave it dying.
    spawner->step = 0;
    Run(UpdateEnemyKind9, spawner, 40);
    EXPECT_EQ(spawner->state, OBJ_STATE_DYING);
    // Only the spawner is listed and no particles appear: a killed egg spawner makes no eggs,
    // divers or burst.
    EXPECT_EQ(Count(enemyList), 1);
    EXPECT_EQ(Count(particleList), 0);
}

}  // namespace
