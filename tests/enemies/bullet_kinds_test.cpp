/*
 * Tests of single enemy bullet kinds stepped through the fixture's Frame: first-step setup per
 * kind, slowing and speeding up, homing, trail puffs, bouncing, bursting shells, growing bullets,
 * and beams bound to an owner. Expected velocities follow the same integer sums as the bullets,
 * such as cosTable[angle] * speed / 100, and expected places come from OffsetXAlongHeading and
 * OffsetYAlongHeading, so truncation matches exactly. The BoundBeams fixture adds an active owner
 * on enemyList 100 px above the origin and fires attached bullets onto bulletListB relative to it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/enemies/bullet_test_support.h"

namespace {

using BulletKinds = BulletFieldTest;

TEST_F(BulletKinds, FirstStepSetsUpAndRunsAtOnce)
{
    struct Case {
        int32_t kind;
        int32_t bulletClass, scale, halfW, halfH, sound;
    };
    // After one Frame every kind is active. Its bullet class goes in hitPoints, its scale in
    // hitClass and its box half sizes in boxHalfW and boxHalfH. Kind 20 alone gets class 2, and
    // kinds 13 and 15 play no sound.
    const Case cases[] = {
        {0, 1, 100, 3, 3, SOUND_ENEMY_SHOT},    {1, 1, 100, 2, 2, SOUND_ENEMY_SHOT},
        {2, 1, 100, 3, 3, SOUND_ENEMY_SHOT},    {3, 1, 100, 3, 3, SOUND_ENEMY_SHOT},
        {4, 1, 100, 3, 3, SOUND_ENEMY_SHOT},    {5, 1, 100, 4, 4, SOUND_GUN},
        {6, 1, 100, 11, 11, SOUND_ENEMY_SHOT},  {7, 1, 100, 3, 3, SOUND_ENEMY_SHOT},
        {8, 1, 100, 11, 11, SOUND_ENEMY_SHOT},  {12, 1, 100, 3, 3, SOUND_ENEMY_SHOT_2},
        {13, 1, 100, 3, 3, 0},                  {14, 1, 100, 3, 3, SOUND_ENEMY_SHOT_2},
        {15, 1, 100, 3, 3, 0},                  {20, 2, 100, 5, 5, SOUND_GUN},
        {21, 1, 100, 2, 2, SOUND_GUN},          {22, 1, 100, 3, 3, SOUND_GUN},
        {23, 1, 15, 1, 7, SOUND_ENEMY_SHOT},   // already grown by its first active step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // soundCooldown is cleared so each pass starts with no cooldown left from the previous
        // kind.
        std::memset(soundCooldown, 0, sizeof soundCooldown);
        GameObject* bullet = Fire(c.kind, -100, -100, 2, 0);
        Frame();
        EXPECT_EQ(bullet->state, OBJ_STATE_ACTIVE);
        EXPECT_EQ(bullet->hitPoints, c.bulletClass);
        EXPECT_EQ(bullet->hitClass, c.scale);
        EXPECT_EQ(bullet->boxHalfW[0], c.halfW);
        EXPECT_EQ(bullet->boxHalfH[0], c.halfH);
        // Exactly the expected sound among the three is played; a sound of 0 means none of them.
        for (int32_t sound : {SOUND_ENEMY_SHOT, SOUND_ENEMY_SHOT_2, SOUND_GUN}) EXPECT_EQ(Played(sound), sound == c.sound);
        ClearList(&bulletListA);
    }
}

TEST_F(BulletKinds, SlowingBulletStopsTurnsAndAcceleratesAsItsNewKind)
{
    GameObject* bullet = Fire(4, 0, 0, 4, 0);
    // The speed stored at firing is the scaled one, which later sets the gain of the new kind.
    const int32_t scaled = bullet->speed;
    int32_t x = bullet->x;
    for (int32_t step = 1; step <= 40; ++step) {
        Frame();
        // work[0] starts at 400 and falls by 10 a step: 390 after step 1, 0 after step 40. vx
        // follows it as cosTable[0] * work[0] / 100.
        const int32_t expected = 400 - 10 * step;
        EXPECT_EQ(bullet->work[0], expected) << step;
        EXPECT_EQ(bullet->vx, cosTable[0] * expected / 100) << step;
        x += bullet->vx;
    }
    EXPECT_EQ(bullet->x, x);
    EXPECT_EQ(bullet->work[0], 0);

    // Step 41: turns toward the ship just below it, stands still, and is out of every test.
    Player()->x = bullet->x;
    Player()->y = bullet->y + 2 * kPx;
    const int32_t aim = ComputeAimAngle(bullet->x, bullet->y, Player()->x, Player()->y);
    Frame();
    EXPECT_EQ(bullet->kind, 7);
    EXPECT_EQ(bullet->state, OBJ_STATE_SPAWNED);
    EXPECT_EQ(bullet->angle, aim);
    EXPECT_EQ(bullet->x, x);
    EXPECT_EQ(shields, 3);
    // The ship is moved away so the speeding-up steps cannot hit it.
    Player()->y += 100 * kPx;

    std::memset(soundCooldown, 0, sizeof soundCooldown);
    // The speed rises by gain each step: work[0] = gain * step.
    const int32_t gain = scaled / 20 + 1;
    for (int32_t step = 1; step <= 3; ++step) {
        Frame();
        EXPECT_EQ(bullet->state, OBJ_STATE_ACTIVE);
        EXPECT_EQ(bullet->work[0], gain * step);
        EXPECT_EQ(bullet->vx, cosTable[aim] * gain * step / 100);
    }
    EXPECT_TRUE(Played(SOUND_ENEMY_SHOT));
}

TEST_F(BulletKinds, AcceleratingBulletOvershootsItsSpeedOnceAndKeepsIt)
{
    GameObject* bullet = Fire(0, 0, 0, 3, 256);
    ASSERT_EQ(bullet->speed, 404);
    // Each step adds 404 / 20 + 1 = 21 to work[0]. Nineteen steps give 399, still below 404; the
    // twentieth gives 420, which is kept through the other ten frames.
    for (int32_t i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(bullet->work[0], 420);   // 20 steps of 21
    EXPECT_EQ(bullet->vy, sinTable[256] * 420 / 100);
}

TEST_F(BulletKinds, HomingBulletTurnsFor119StepsAndLeavesPuffs)
{
    // Fired upward with the ship far below: it cannot finish the half turn in time.
    GameObject* bullet = Fire(12, 0, 0, 1, 768);
    int32_t angles[151] = {};
    for (int32_t step = 1; step <= 150; ++step) {
        Frame();
        angles[step] = bullet->angle;
    }
    // The heading changes up to step 119 and is frozen from step 120 on, short of 256, the heading
    // toward the ship.
    EXPECT_NE(angles[119], angles[118]);
    for (int32_t step = 120; step <= 150; ++step) EXPECT_EQ(angles[step], angles[119]);
    EXPECT_NE(angles[119], 256);
    // The puffs of the last 12 steps are still about.
    int32_t puffs = 0;
    for (const GameObject* o = bulletListA.first; o; o = o->next) puffs += o->kind == 13;
    // A puff lives twelve steps, as the next test shows, so eleven of those left are still listed.
    EXPECT_EQ(puffs, 11);
}

TEST_F(BulletKinds, TrailPuffLivesTwelveSteps)
{
    GameObject* puff = Fire(13, 0, 0, 5, 0);
    // animFrame advances every second step, and the puff stays at x 0 until it is gone on the
    // twelfth step.
    const int32_t frames[] = {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    for (int32_t frame : frames) {
        Frame();
        ASSERT_TRUE(Listed(bulletListA, puff));
        EXPECT_EQ(puff->animFrame, frame);
        EXPECT_EQ(puff->x, 0);
    }
    Frame();
    EXPECT_FALSE(Listed(bulletListA, puff));
}

TEST_F(BulletKinds, BouncingBulletStaysBetweenTheWalls)
{
    bounceWallLeft = -100 * kPx;
    bounceWallRight = 100 * kPx;
    GameObject* bullet = Fire(14, 0, 0, 1, 0);
    int32_t bounces = 0;
    int32_t heading = bullet->angle;
    for (int32_t i = 0; i < 200; ++i) {
        Frame();
        ASSERT_TRUE(Listed(bulletListA, bullet));
        // The bounds are the walls plus 8 px, allowing one step's overshoot before the turn.
        EXPECT_GE(bullet->x, -108 * kPx);
        EXPECT_LE(bullet->x, 108 * kPx);
        // The bouncing bullet's speed stays 56 and is used without the division by 100.
        EXPECT_EQ(bullet->vx, cosTable[bullet->angle] * 56);
        bounces += bullet->angle != heading;
        heading = bullet->angle;
    }
    EXPECT_GE(bounces, 5);
    EXPECT_EQ(bullet->speed, 56);

    // The walls' own cases: moved left wall, a heading above 256 turns back; walls at rest never.
    struct Case {
        int32_t wallLeft, x, heading, expected;
    };
    // At the moved left wall a heading above 256 is mirrored: 512 - 300 = 212, and 900 gives
    // WrapAngle(512 - 900). One px inside (-199) does not turn, nor does a wall at -480.
    const Case cases[] = {{-200, -200, 300, 212}, {-200, -200, 900, WrapAngle(512 - 900)}, {-200, -199, 300, 300},
                          {-480, -470, 300, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        ClearList(&bulletListA);
        bounceWallLeft = c.wallLeft * kPx;
        bounceWallRight = 480 * kPx;
        GameObject* b = Fire(14, c.x, 0, 1, c.heading);
        Frame();
        EXPECT_EQ(b->angle, c.expected);
    }
}

TEST_F(BulletKinds, BurstingShellReleasesTwentyFourFragmentsSteppedInTheSameWalk)
{
    GameObject* wall = SpawnStageObject(1, &stageObjectList, 0, 0, 0);
    wall->hitClass = HIT_CLASS_STAGE_OBJECT;
    wall->state = OBJ_STATE_ACTIVE;
    wall->step = 1;
    wall->boxHalfW[0] = wall->boxHalfH[0] = 10;
    GameObject* free = Fire(20, 100, -100, 2, 0);   // never touches anything
    // The shell starts 40 px above the 10 px wall and falls 5 px a step, so it touches the wall
    // within the 20-step limit.
    GameObject* shell = Fire(20, 0, -40, 0, 256);
    shell->vy = 5 * kPx;

    int32_t steps = 0;
    do {
        Frame();
        ++steps;
    } while (shell->hitPoints == BULLET_CLASS_UNBLOCKED && steps < 20);
    ASSERT_EQ(shell->hitPoints, BULLET_CLASS_NONE);
    EXPECT_EQ(shell->animFrame, 5);
    // The free shell and the burst shell stay first; the 24 fragments follow in firing order.
    ASSERT_EQ(CountNodes(bulletListA), 2 + 24);
    // Eight directions 128 apart from 256, each with speeds 1600, 1500 and 1400, so fragment d * 3
    // + k sits at node 2 + d * 3 + k.
    const int32_t speeds[] = {1600, 1500, 1400};
    for (int32_t d = 0; d < 8; ++d) {
        for (int32_t k = 0; k < 3; ++k) {
            const GameObject* fragment = NodeAt(bulletListA, 2 + d * 3 + k);
            SCOPED_TRACE(d * 3 + k);
            EXPECT_EQ(fragment->kind, 21);
            EXPECT_EQ(fragment->angle, WrapAngle(256 + d * 128));
            EXPECT_EQ(fragment->speed, speeds[k]);
            EXPECT_EQ(fragment->state, OBJ_STATE_ACTIVE);   // already stepped
            // Each fragment starts 16 px out from the shell along its heading and has already
            // moved by its vx once in the same walk.
            EXPECT_EQ(fragment->x, OffsetXAlongHeading(shell->x, 0, 16, fragment->angle) + fragment->vx);
        }
    }
    // Frames 5, 6, 7 a frame every fourth age, then it vanishes.
    for (int32_t i = 0; i < 12 && shell->animFrame < BULLET_VANISH_FRAME; ++i) Frame();
    EXPECT_EQ(shell->animFrame, BULLET_VANISH_FRAME);
    EXPECT_EQ(shell->state, OBJ_STATE_ACTIVE);
    // The free shell is still unblocked and at frame 4 or less, so it never burst.
    EXPECT_EQ(free->hitPoints, BULLET_CLASS_UNBLOCKED);
    EXPECT_LE(free->animFrame, 4);
}

TEST_F(BulletKinds, GrowingTallBulletWidensAndDriftsWithTheGround)
{
    scrollSpeed = 300;
    GameObject* bullet = Fire(23, 0, 0, 0, 256);
    for (int32_t step = 1; step <= 20; ++step) {
        Frame();
        // The scale grows 5 a step from 10 and stops at 100: 15 at step 1, 100 from step 18. At 15
        // the box is 15 * 11 / 100 = 1 wide and 15 * 48 / 100 = 7 tall.
        const int32_t scale = std::min(10 + 5 * step, 100);
        EXPECT_EQ(bullet->hitClass, scale);
        EXPECT_EQ(bullet->boxHalfW[0], scale * 11 / 100);
        EXPECT_EQ(bullet->boxHalfH[0], scale * 48 / 100);
        EXPECT_LE(bullet->animFrame, 1);
        // With scrollSpeed 300 the bullet's y gains 300 a step.
        EXPECT_EQ(bullet->y, 300 * step);
    }
}

class BoundBeams : public BulletFieldTest {
protected:
    GameObject* owner = nullptr;
    void SetUp() override
    {
        BulletFieldTest::SetUp();
        owner = SpawnStageObject(1, &enemyList, 0, -100 * kPx, 0);
        owner->state = OBJ_STATE_ACTIVE;
        owner->angle = 256;
        owner->work[4] = 0;
    }
    // Attaches a bullet of `kind` to the fixture's owner, at `relative` to the owner's heading
    // base, and returns the new last node of bulletListB.
    GameObject* Beam(int32_t kind, int32_t relative, int32_t speed = 2)
    {
        FireAttachedBullet(&bulletListB, &bulletListB, 0, 0, speed, relative, kind, 1, owner);
        return bulletListB.last;
    }
};

TEST_F(BoundBeams, SitInFrontOfTheOwnerAndMoveOutward)
{
    stageFrame = 2;
    GameObject* beam = Beam(9, 10);
    Frame();
    // Stage 1 turns beams with the owner's work[4] (0 here), 56 px out.
    EXPECT_EQ(beam->angle, 10);
    EXPECT_EQ(beam->animFrame, 1);
    EXPECT_EQ(beam->x, OffsetXAlongHeading(owner->x, 0, 56, 10));
    EXPECT_EQ(beam->y, OffsetYAlongHeading(owner->y, 0, 56, 10));
    EXPECT_TRUE(Played(SOUND_LASER));

    // From the second step on: frames 2 and 3, moving out at the unscaled speed, following the owner.
    for (int32_t step = 2; step <= 5; ++step) {
        owner->x += 3 * kPx;
        owner->work[4] = 20;
        stageFrame++;
        Frame();
        const int32_t moved = step - 1;
        EXPECT_EQ(beam->animFrame, 2 + (stageFrame / 2) % 2);
        EXPECT_EQ(beam->angle, 30);
        EXPECT_EQ(beam->x, OffsetXAlongHeading(owner->x, 0, 56, 30) + cosTable[30] * 200 / 100 * moved);
        EXPECT_EQ(beam->y, OffsetYAlongHeading(owner->y, 0, 56, 30) + sinTable[30] * 200 / 100 * moved);
    }
}

TEST_F(BoundBeams, BaseAndDistanceByStageAndOwner)
{
    struct Case {
        int32_t stage, kind, ownerKind;
        bool baseIsWork4;
        int32_t distance;
    };
    // The base is the owner's work[4] (100) or its heading (256), and the distance depends on
    // stage, kind and owner kind. Stage 4, kind 9, owner kind 6 sits 17 px behind the owner.
    const Case cases[] = {
        {1, 9, 1, true, 56},  {1, 24, 1, false, 34}, {2, 9, 1, true, 74},   {2, 24, 1, true, 34},
        {3, 9, 3, false, 56}, {3, 24, 2, false, 74}, {4, 9, 6, false, -17}, {4, 24, 5, false, 180},
        {5, 9, 1, false, 74}, {5, 24, 1, false, 34}, {6, 9, 1, true, 72},   {6, 24, 1, false, 72},
    };
    owner->work[4] = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " kind " << c.kind);
        stage = c.stage;
        owner->kind = c.ownerKind;
        GameObject* beam = Beam(c.kind, 0);
        Frame();
        const int32_t base = c.baseIsWork4 ? 100 : 256;
        EXPECT_EQ(beam->angle, base);
        EXPECT_EQ(beam->x, OffsetXAlongHeading(owner->x, 0, c.distance, base));
        EXPECT_EQ(beam->y, OffsetYAlongHeading(owner->y, 0, c.distance, base));
        // Kind 9 is blockable; kind 24 has no class.
        EXPECT_EQ(beam->hitPoints, c.kind == 9 ? BULLET_CLASS_BLOCKABLE : BULLET_CLASS_NONE);
        ClearList(&bulletListB);
    }
}

TEST_F(BoundBeams, EndWithoutVanishingWhenTheOwnerGoes)
{
    struct Case {
        const char* name;
        int32_t ownerState, phase;
        bool removeOwner;
    };
    // A dying owner, an owner taken out of the list, or owner work[6] at 1 or 2 each removes both
    // beam kinds at once, without a vanish frame.
    const Case cases[] = {
        {"owner dying", OBJ_STATE_DYING, 0, false},
        {"owner removed", OBJ_STATE_ACTIVE, 0, true},
        {"owner phase 1", OBJ_STATE_ACTIVE, 1, false},
        {"owner phase 2", OBJ_STATE_ACTIVE, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t kind : {9, 24}) {
            GameObject* beam = Beam(kind, 0);
            Frame();
            ASSERT_TRUE(Listed(bulletListB, beam));
            owner->state = c.ownerState;
            owner->work[6] = c.phase;
            if (c.removeOwner) RemoveNode(&enemyList, owner);
            Frame();
            EXPECT_FALSE(Listed(bulletListB, beam));
            EXPECT_EQ(CountNodes(bulletListB), 0);
            // A new owner replaces the one taken out, so later passes still have one.
            if (c.removeOwner) owner = SpawnStageObject(1, &enemyList, 0, -100 * kPx, 256);
            owner->state = OBJ_STATE_ACTIVE;
            owner->work[6] = 0;
        }
    }
    // A marker is class 0: it stays however far out it goes.
    GameObject* marker = Beam(24, 0, 100);
    for (int32_t i = 0; i < 60; ++i) Frame();
    EXPECT_TRUE(Listed(bulletListB, marker));
    EXPECT_GT(FieldToScreenY(marker->y), 608 * kPx);
}

}  // namespace
