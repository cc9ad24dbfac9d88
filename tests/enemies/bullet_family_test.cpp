/*
 * Tests of the shared frame walk over enemy bullets, each step driven by the fixture's Frame: hits
 * on the ship, barrier slots, stage-object blocking, global cancels, unhandled kinds, off-screen
 * removal, the vanishing animation and losing an owner. Each test fires bullets into bulletListA
 * or bulletListB, steps one or more frames, then reads back state, animFrame, hitPoints and
 * globals such as shields, missCount and nearestBulletDistance. The table-driven tests loop over a
 * Case array under SCOPED_TRACE. The fixture sets up once per test, so each pass resets the
 * globals and clears the lists it touched.
 */
#include <gtest/gtest.h>

#include "tests/enemies/bullet_test_support.h"

namespace {

using BulletFamily = BulletFieldTest;

// A bullet that sits still on the ship: kind 2 fired at speed 0.
GameObject* BulletOnShip()
{
    // At speed 0 the bullet stays on the player's x and y, so the first Frame finds it touching
    // the ship without any motion. The new bullet is read back as the list's last node.
    FireEnemyBullet(&bulletListA, &bulletListA, Player()->x, Player()->y, 0, 0, 2, 0);
    return bulletListA.last;
}

TEST_F(BulletFamily, HitOnTheShipTakesShieldsThenTheShip)
{
    struct Case {
        int32_t shieldsBefore, shieldsAfter, invincibleAfter, livesAfter;
    };
    // Worked cases: 3 or 2 shields drop to 1, and 1 drops to 0, all with invincibility 100 and
    // lives kept at 3. Only at 0 shields does the ship lose a life (3 to 2), with the longer timer
    // of 250.
    const Case cases[] = {{3, 1, 100, 3}, {2, 1, 100, 3}, {1, 0, 100, 3}, {0, 0, 250, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shieldsBefore);
        shields = c.shieldsBefore;
        // Each pass resets what the previous hit set; a nonzero invincibleTimer left over would
        // put the ship out of reach, as the next test shows, and no hit would happen.
        invincibleTimer = 0;
        respawnTimer = 0;
        missCount = 0;
        Player()->hitPoints = 3;
        ClearList(&particleList);
        GameObject* bullet = BulletOnShip();
        Frame();
        EXPECT_EQ(shields, c.shieldsAfter);
        EXPECT_EQ(invincibleTimer, c.invincibleAfter);
        EXPECT_EQ(Player()->hitPoints, c.livesAfter);
        EXPECT_EQ(missCount, 1);
        // The bullet sits exactly on the ship, so the nearest distance measured is 0.
        EXPECT_EQ(nearestBulletDistance, 0);
        EXPECT_EQ(bullet->animFrame, BULLET_VANISH_FRAME);
        EXPECT_EQ(bullet->hitPoints, BULLET_CLASS_NONE);
        EXPECT_NE(sparkList.last, nullptr);
        EXPECT_EQ(sparkList.last->kind, 55);
        // Clearing both lists keeps the next pass's bullet the only one and makes sparkList.last
        // the spark of that pass's hit.
        ClearList(&bulletListA);
        ClearList(&sparkList);
    }
}

TEST_F(BulletFamily, ShipOutOfReachIsNeitherHitNorMeasured)
{
    // Either timer alone puts the ship out of reach: the bullet stays at animFrame 1, no shield or
    // miss is counted, and nearestBulletDistance keeps 640, the value seen when no bullet was
    // measured.
    for (int32_t* timer : {&respawnTimer, &invincibleTimer}) {
        GameObject* bullet = BulletOnShip();
        *timer = 5;
        Frame();
        EXPECT_EQ(shields, 3);
        EXPECT_EQ(missCount, 0);
        EXPECT_EQ(nearestBulletDistance, 640);
        EXPECT_EQ(bullet->animFrame, 1);
        *timer = 0;
        ClearList(&bulletListA);
    }
    // A miss still counts toward the nearest distance, in whole px of the difference.
    Fire(2, 30, 160, 0, 0);
    Frame();
    EXPECT_EQ(nearestBulletDistance, 50);
    EXPECT_EQ(shields, 3);
}

TEST_F(BulletFamily, BarrierSlotsCancelBeforeTheShipIsHit)
{
    struct Case {
        const char* name;
        int32_t slot, type;
        bool cancels;
    };
    // Only slots 20 and 40 with type 19, and slot 100 with type 20, cancel. The right type in the
    // other kind of slot, or slot 21, leaves the bullet to hit the ship, which takes shields from
    // 3 to 1.
    const Case cases[] = {
        {"left lance", 20, 19, true},  {"right lance", 40, 19, true},   {"item blast", 100, 20, true},
        {"blast type in lance slot", 20, 20, false}, {"lance type in blast slot", 100, 19, false},
        {"other slot", 21, 19, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole pool is zeroed so that the slot under test is the only one in SHOT_STATE_AREA.
        std::memset(&shotPool, 0, sizeof shotPool);
        shotPool.shotType[c.slot] = c.type;
        shotPool.shotState[c.slot] = SHOT_STATE_AREA;
        // The lance points down from 60 px above the ship; its last circle sits on the ship.
        shotPool.shotX[c.slot] = Player()->x;
        shotPool.shotY[c.slot] = Player()->y - 60 * kPx;
        shotPool.shotAngle[c.slot] = 256;
        shotPool.shotBoxY[c.slot][3] = 60;
        shotPool.shotBoxHalfW[c.slot][3] = 6;
        // A type 20 slot is instead centred on the ship, with a 30 px half width on its first
        // circle.
        if (c.type == 20) {
            shotPool.shotY[c.slot] = Player()->y;
            shotPool.shotBoxHalfW[c.slot][0] = 30;
        }
        GameObject* bullet = BulletOnShip();
        Frame();
        // The bullet reaches the vanish frame either way, so only the shields value tells a cancel
        // from a hit.
        EXPECT_EQ(bullet->animFrame, BULLET_VANISH_FRAME);   // by the barrier or by the ship
        EXPECT_EQ(shields, c.cancels ? 3 : 1);
        shields = 3;
        invincibleTimer = 0;
        ClearList(&bulletListA);
    }
}

TEST_F(BulletFamily, StartedStageObjectsBlockHardBulletsOnly)
{
    // The wall sits at the origin with 40 px rectangle half sizes, so it covers each bullet fired
    // at (10, 10).
    GameObject* wall = SpawnStageObject(1, &stageObjectList, 0, 0, 0);
    wall->hitClass = HIT_CLASS_STAGE_OBJECT;
    wall->boxHalfW[0] = wall->boxHalfH[0] = 40;
    wall->boxIsRect = 1;
    struct Case {
        const char* name;
        int32_t wallState, wallStep;
        int32_t kind;
        bool soft;
        bool blocked;
    };
    // Only an active wall whose step has reached 1, against a kind 2 bullet without hitFlash,
    // blocks. A wall at step 0 or still SPAWNED, a soft bullet (hitFlash 1) and kind 20 all pass
    // through.
    const Case cases[] = {
        {"active wall", OBJ_STATE_ACTIVE, 1, 2, false, true},
        {"wall still waiting", OBJ_STATE_ACTIVE, 0, 2, false, false},
        {"wall just spawned", OBJ_STATE_SPAWNED, 1, 2, false, false},
        {"soft bullet", OBJ_STATE_ACTIVE, 1, 2, true, false},
        {"unblocked class", OBJ_STATE_ACTIVE, 1, 20, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wall->state = c.wallState;
        wall->step = c.wallStep;
        GameObject* bullet = Fire(c.kind, 10, 10, 0, 0);
        if (c.soft) bullet->hitFlash = 1;
        Frame();
        EXPECT_EQ(bullet->animFrame >= BULLET_VANISH_FRAME, c.blocked);
        ClearList(&bulletListA);
    }
}

TEST_F(BulletFamily, GlobalCancelReachesBothListsAndUnsetBullets)
{
    struct Case {
        const char* name;
        int32_t phase, timer, cancel;
    };
    // Each case sets exactly one trigger: the cleared phase, a boss timer at 0, or a nonzero
    // cancelBulletsTimer. The other two values are kept away from their triggers.
    const Case cases[] = {
        {"stage cleared", BATTLE_PHASE_CLEARED, 100000, 0},
        {"time over", BATTLE_PHASE_BOSS, 0, 0},
        {"cancel timer", BATTLE_PHASE_BOSS, 100000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battlePhase = c.phase;
        bossTimer = c.timer;
        cancelBulletsTimer = c.cancel;
        GameObject* a = Fire(2, 0, 0, 1, 0);
        // Kind 10 never leaves OBJ_STATE_SPAWNED (next test), yet the cancel still gives it the
        // vanish frame.
        GameObject* unhandled = Fire(10, 0, 0, 1, 0);
        GameObject* b = Fire(2, 0, 0, 1, 0, &bulletListB);
        Frame();
        for (GameObject* bullet : {a, unhandled, b}) EXPECT_EQ(bullet->animFrame, BULLET_VANISH_FRAME);
        EXPECT_EQ(unhandled->state, OBJ_STATE_SPAWNED);
        ClearList(&bulletListA);
        ClearList(&bulletListB);
    }
}

TEST_F(BulletFamily, UnhandledKindsStandStillUntilCancelled)
{
    stage = 3;   // no stage-specific bullets here
    // Kinds 10, 19, 30, 38 and 500 stay SPAWNED through five frames: never moved from x 0, with
    // dropItem still 0.
    GameObject* kinds[] = {Fire(10, 0, 0, 3, 0), Fire(19, 0, 0, 3, 0), Fire(30, 0, 0, 3, 0), Fire(38, 0, 0, 3, 0),
                           Fire(500, 0, 0, 3, 0)};
    for (int32_t i = 0; i < 5; ++i) Frame();
    for (GameObject* bullet : kinds) {
        EXPECT_EQ(bullet->state, OBJ_STATE_SPAWNED);
        EXPECT_EQ(bullet->x, 0);
        EXPECT_EQ(bullet->dropItem, 0);
    }
    // Stages 0 and 7 lie outside the stage keys, so beam kind 9 and stage kind 27 are left
    // unhandled too.
    for (int32_t outside : {0, 7}) {
        stage = outside;
        GameObject* beam = Fire(9, 0, 0, 3, 0);
        GameObject* stageKind = Fire(27, 0, 0, 3, 0);
        Frame();
        EXPECT_EQ(beam->state, OBJ_STATE_SPAWNED);
        EXPECT_EQ(stageKind->state, OBJ_STATE_SPAWNED);
    }
    // A stage key that reuses a shared kind runs it: stage 6 kind 27 flies straight.
    stage = 6;
    GameObject* straight = Fire(27, 0, 0, 3, 0);
    Frame();
    EXPECT_EQ(straight->state, OBJ_STATE_ACTIVE);
    // After one frame x equals vx: the bullet went active and moved once from 0.
    EXPECT_EQ(straight->x, straight->vx);
    EXPECT_GT(straight->vx, 0);
}

TEST_F(BulletFamily, OffScreenRemovalSparesVanishingAndClassZero)
{
    // 120 px beyond the screen edge stays; past 128 px goes, even when cancelled in this step.
    GameObject* inside = Fire(2, 0, 0, 0, 0);
    // 360 px across is inside the margin; 369 px up is past it.
    inside->x = (240 + 120) * kPx;
    GameObject* outside = Fire(2, 0, 0, 0, 0);
    outside->y = -(240 + 129) * kPx;
    GameObject* vanishing = Fire(2, 0, 0, 0, 0);
    vanishing->x = 400 * kPx;
    vanishing->animFrame = BULLET_VANISH_FRAME;
    GameObject* owner = SpawnStageObject(1, &enemyList, 400 * kPx, 0, 0);
    owner->state = OBJ_STATE_ACTIVE;
    // The marker, kind 24 on bulletListB, has an owner 400 px out, so it starts beyond the margin,
    // yet it is kept.
    FireAttachedBullet(&bulletListB, &bulletListB, 0, 0, 0, 0, 24, 0, owner);
    GameObject* marker = bulletListB.last;
    Frame();
    EXPECT_TRUE(Listed(bulletListA, inside));
    EXPECT_FALSE(Listed(bulletListA, outside));
    EXPECT_TRUE(Listed(bulletListA, vanishing));
    EXPECT_TRUE(Listed(bulletListB, marker));
    EXPECT_GT(marker->x, 368 * kPx);   // beyond the margin
}

TEST_F(BulletFamily, VanishingHardAndSoftBullets)
{
    // A hard bullet turns into kind 0 at natural size, steps frames 8..15 on even ages, drifts at
    // half its velocity and goes at frame 16.
    GameObject* hard = Fire(5, 0, 0, 0, 0);
    // The drift halves vx with integer division: -7 / 2 = -3 per step, hence x = -3 * steps.
    hard->vx = -7;
    // The odd scale of 60 shows the first vanishing step resetting it to 100.
    hard->hitClass = 60;
    hard->animFrame = BULLET_VANISH_FRAME;
    int32_t steps = 0;
    while (Listed(bulletListA, hard) && steps < 100) {
        Frame();
        ++steps;
        if (!Listed(bulletListA, hard)) break;
        EXPECT_EQ(hard->kind, 0);
        EXPECT_EQ(hard->hitClass, 100);
        EXPECT_EQ(hard->x, -3 * steps);
        EXPECT_EQ(hard->animFrame, BULLET_VANISH_FRAME + steps / 2);
    }
    // Sixteen steps at one frame per two steps carry animFrame from the vanish frame to its end.
    EXPECT_EQ(steps, 16);

    // A soft bullet shrinks 10 a step from its own scale, cycling frames 9..11.
    GameObject* soft = Fire(5, 0, 0, 0, 0);
    soft->hitFlash = 1;
    soft->hitClass = 175;
    soft->animFrame = BULLET_VANISH_FRAME;
    // Two steps at 8, then three each at 9, 10 and 11, then back to 9, while the scale falls from
    // 165 to 55.
    const int32_t frames[] = {8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11, 9};
    for (int32_t i = 0; i < 12; ++i) {
        Frame();
        ASSERT_TRUE(Listed(bulletListA, soft));
        EXPECT_EQ(soft->hitClass, 165 - 10 * i);
        EXPECT_EQ(soft->animFrame, frames[i]);
        EXPECT_EQ(soft->kind, 5);
    }
    for (int32_t i = 0; i < 5; ++i) Frame();   // 55 -> 5
    ASSERT_TRUE(Listed(bulletListA, soft));
    Frame();   // -5
    EXPECT_FALSE(Listed(bulletListA, soft));
}

TEST_F(BulletFamily, DyingOrRemovedOwnerCancelsItsBullets)
{
    struct Case {
        const char* name;
        int32_t ownerState;
        bool removeOwner;
        bool cancelled;
    };
    // Only an active owner keeps its bullet. A dying owner, one in state 0, or one taken out of
    // enemyList cancels it.
    const Case cases[] = {
        {"active owner", OBJ_STATE_ACTIVE, false, false},
        {"dying owner", OBJ_STATE_DYING, false, true},
        {"owner in state 0", OBJ_STATE_REMOVE, false, true},
        {"owner removed", OBJ_STATE_ACTIVE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* owner = SpawnStageObject(1, &enemyList, 0, 0, 0);
        owner->state = c.ownerState;
        FireAttachedBullet(&bulletListB, &bulletListB, 0, 0, 0, 0, 2, 0, owner);
        GameObject* bullet = bulletListB.last;
        if (c.removeOwner) RemoveNode(&enemyList, owner);
        Frame();
        EXPECT_EQ(bullet->animFrame == BULLET_VANISH_FRAME, c.cancelled);
        ClearList(&bulletListB);
        ClearList(&enemyList);
    }
}

TEST_F(BulletFamily, WalkMarksTheFieldBusyAndCountsTheMuzzleFlashDown)
{
    // With no bullets the field stays quiet through an empty frame; one bullet walked clears
    // fieldQuiet.
    EXPECT_EQ(fieldQuiet, 1);
    Frame();
    EXPECT_EQ(fieldQuiet, 1);
    GameObject* first = Fire(2, 0, 0, 2, 0);
    // dropItem at 1 is counted down to 0 in the bullet's first step, the same step that makes it
    // active.
    first->dropItem = 1;
    Frame();
    EXPECT_EQ(fieldQuiet, 0);
    EXPECT_EQ(first->dropItem, 0);
    EXPECT_EQ(first->state, OBJ_STATE_ACTIVE);
}

}  // namespace
