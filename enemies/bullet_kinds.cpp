// The bullet kinds 0-24, the same on every stage.
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "enemies/bullet_family.h"
#include "enemies/enemy_family.h"

// class, start scale, sound, box W x H, soft, upright
static const BulletSetUp kTinyShot = {BULLET_CLASS_BLOCKABLE, 100, SOUND_ENEMY_SHOT, 2, 2, false, false};
// Boxes are half widths and heights in px. Every kind starts at scale 100 except the growing one.
static const BulletSetUp kSmallShot = {BULLET_CLASS_BLOCKABLE, 100, SOUND_ENEMY_SHOT, 3, 3, false, false};
static const BulletSetUp kLargeShot = {BULLET_CLASS_BLOCKABLE, 100, SOUND_ENEMY_SHOT, 11, 11, false, false};
static const BulletSetUp kGunBullet = {BULLET_CLASS_BLOCKABLE, 100, SOUND_GUN, 4, 4, false, false};
static const BulletSetUp kBeam = {BULLET_CLASS_BLOCKABLE, 100, SOUND_LASER, 20, 20, false, false};
static const BulletSetUp kHoming = {BULLET_CLASS_BLOCKABLE, 100, SOUND_ENEMY_SHOT_2, 3, 3, false, false};
static const BulletSetUp kTrailPuff = {BULLET_CLASS_BLOCKABLE, 100, 0, 3, 3, false, false};
static const BulletSetUp kBouncing = {BULLET_CLASS_BLOCKABLE, 100, SOUND_ENEMY_SHOT_2, 3, 3, false, false};
// Class 2 keeps the walk's block test away from the shell, and kind 20 makes its own test to
// burst.
static const BulletSetUp kBurstingShell = {BULLET_CLASS_UNBLOCKED, 100, SOUND_GUN, 5, 5, false, false};
static const BulletSetUp kShellFragment = {BULLET_CLASS_BLOCKABLE, 100, SOUND_GUN, 2, 2, false, false};
static const BulletSetUp kGunBulletSmall = {BULLET_CLASS_BLOCKABLE, 100, SOUND_GUN, 3, 3, false, false};
// Starts at scale 10 with no box, and kind 23 grows both each step.
static const BulletSetUp kGrowingTall = {BULLET_CLASS_BLOCKABLE, 10, SOUND_ENEMY_SHOT, 0, 0, false, false};
// Class 0 means the walk never tests a marker, so it touches neither the player nor the barrier.
static const BulletSetUp kBeamMarker = {BULLET_CLASS_NONE, 100, 0, 20, 20, false, false};

// ---- Straight, accelerating and slowing bullets.

static void UpdateStraightBullet(GameObject* bullet, const BulletSetUp& setUp)
{
    // When the delay runs out in this call, the first straight step follows at once.
    if (bullet->state == OBJ_STATE_SPAWNED) SetUpBullet(bullet, setUp);
    if (bullet->state == OBJ_STATE_ACTIVE) StraightBulletStep(bullet);
}

static void UpdateAcceleratingBullet(GameObject* bullet, const BulletSetUp& setUp)
{
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, setUp);
        SetUpAcceleration(bullet);
    }
    if (bullet->state == OBJ_STATE_ACTIVE) AcceleratingBulletStep(bullet);
}

static void UpdateSlowingBullet(const EnemyBulletManager* manager, GameObject* bullet, const BulletSetUp& setUp,
                                int32_t nextKind)
{
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, setUp);
        SetUpDeceleration(bullet);
    }
    if (bullet->state == OBJ_STATE_ACTIVE) SlowingBulletStep(manager, bullet, nextKind);
}

// Accelerates from rest up to the speed it was fired with.
void UpdateBulletKind0(EnemyBulletManager*, GameObject* bullet) { UpdateAcceleratingBullet(bullet, kSmallShot); }
void UpdateBulletKind1(EnemyBulletManager*, GameObject* bullet) { UpdateStraightBullet(bullet, kTinyShot); }
void UpdateBulletKind2(EnemyBulletManager*, GameObject* bullet) { UpdateStraightBullet(bullet, kSmallShot); }
void UpdateBulletKind4(EnemyBulletManager* manager, GameObject* bullet)
{
    // Slows to a stop, then comes back as kind 7, which runs kind 0's handler: aimed at the player
    // and accelerating from rest to its original speed.
    UpdateSlowingBullet(manager, bullet, kSmallShot, 7);
}
void UpdateBulletKind5(EnemyBulletManager*, GameObject* bullet) { UpdateStraightBullet(bullet, kGunBullet); }
void UpdateBulletKind6(EnemyBulletManager* manager, GameObject* bullet)
{
    // The same as kind 4 for the large shot, which turns into kind 8, the large accelerating shot.
    UpdateSlowingBullet(manager, bullet, kLargeShot, 8);
}
void UpdateBulletKind8(EnemyBulletManager*, GameObject* bullet) { UpdateAcceleratingBullet(bullet, kLargeShot); }
// These are the fragments kind 20 bursts into.
void UpdateBulletKind21(EnemyBulletManager*, GameObject* bullet) { UpdateStraightBullet(bullet, kShellFragment); }
void UpdateBulletKind22(EnemyBulletManager*, GameObject* bullet) { UpdateStraightBullet(bullet, kGunBulletSmall); }

// ---- Homing bullet with a trail.

void UpdateBulletKind12(EnemyBulletManager* manager, GameObject* bullet)
{
    // Homes only for its first 120 ages, turning at most 3 to 6 units a step by difficulty, with
    // difficulty first clamped to 0-3.
    enum { HOMING_STEPS = 120, PUFF_KIND = 13 };
    static const int32_t kTurnStep[4] = {3, 4, 5, 6};   // by difficulty
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, kHoming);
        SetUpAcceleration(bullet);
    }
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    AgeTick(bullet);
    // The turn below comes after the move, so it steers the next step.
    AcceleratingBulletStep(bullet);
    // One kind-13 puff is fired each step, at the position just reached.
    FireTrailPuff(manager->bullets, bullet, PUFF_KIND);
    if (bullet->age < HOMING_STEPS) {
        int32_t level = difficulty < 0 ? 0 : (difficulty > 3 ? 3 : difficulty);
        bullet->angle = TurnTowardAngle(AimBulletAtPlayer(manager, bullet), bullet->angle, kTurnStep[level]);
    }
}

// ---- Trail puffs (kinds 13 and 15).

void UpdateBulletKind13(EnemyBulletManager*, GameObject* bullet)
{
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, kTrailPuff);
        // Age and frame are reset so the puff's twelve-step life counts from when it goes active.
        bullet->age = 0;
        bullet->animFrame = 1;
    }
    if (bullet->state == OBJ_STATE_ACTIVE) TrailPuffStep(bullet);
}

// ---- Bouncing bullet.

void UpdateBulletKind14(EnemyBulletManager* manager, GameObject* bullet)
{
    // Speed 56 replaces whatever the bullet was fired with. A wall 360 px or more out never
    // reflects it.
    enum { BOUNCE_SPEED = 56, PUFF_KIND = 15, WALL_REACH = 360 * 1024 };
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, kBouncing);
        bullet->age = 0;
        bullet->animFrame = 1;
        bullet->speed = BOUNCE_SPEED;
    }
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    AgeTick(bullet);
    bullet->animTick = 0;
    bullet->animFrame = 1;
    FireTrailPuff(manager->bullets, bullet, PUFF_KIND);
    // The walls look at the heading only as below: the left one reflects every heading above 256,
    // the right one none between 768 and 1023. Kept as the game has always bounced.
    if (bounceWallLeft > -WALL_REACH && bullet->x <= bounceWallLeft && bullet->angle > 256)
        bullet->angle = WrapAngle(512 - bullet->angle);
    if (bounceWallRight < WALL_REACH && bullet->x >= bounceWallRight && bullet->angle < 256)
        bullet->angle = WrapAngle(512 - bullet->angle);
    // Whole table entries: 7 px a step whatever speed it was fired with.
    bullet->vx = cosTable[bullet->angle] * bullet->speed;
    bullet->vy = sinTable[bullet->angle] * bullet->speed;
    MoveBullet(bullet);
}

// ---- Bursting shell.

void UpdateBulletKind20(EnemyBulletManager* manager, GameObject* bullet)
{
    enum { FRAGMENT_KIND = 21, DIRECTIONS = 8, FRAGMENT_LEAD = 16, BURST_FIRST_FRAME = 5 };
    static const int32_t kFragmentSpeeds[] = {16, 15, 14};
    if (bullet->state == OBJ_STATE_SPAWNED) SetUpBullet(bullet, kBurstingShell);
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    AgeTick(bullet);
    // While whole, the frames 1-4 change every 4 ages.
    if (bullet->age % 4 == 0) bullet->animFrame++;
    // After the burst the class is 0 and the frame is 5, so it shows frames 5 to 8 and is removed
    // when it would pass 8, about 16 steps later.
    if (bullet->hitPoints == BULLET_CLASS_UNBLOCKED) {
        if (bullet->animFrame > 4) bullet->animFrame = 1;
    } else if (bullet->animFrame > BULLET_VANISH_FRAME) {
        bullet->animFrame = BULLET_VANISH_FRAME;
        bullet->state = OBJ_STATE_REMOVE;
    }
    MoveBullet(bullet);
    // Bursts only when touching a started stage object, and class 0 keeps it from bursting twice.
    if (bullet->hitPoints <= 0 || !TestBulletBlocked(manager, bullet)) return;

    bullet->hitPoints = BULLET_CLASS_NONE;
    bullet->animFrame = BURST_FIRST_FRAME;
    // Eight headings 128 apart cover the full turn of 1024, each 16 px ahead of the shell, with
    // fragments at speeds 16, 15 and 14: 24 kind-21 bullets in all.
    for (int32_t d = 0; d < DIRECTIONS; ++d) {
        int32_t heading = WrapAngle(bullet->angle + d * 128);
        int32_t x = OffsetXAlongHeading(bullet->x, 0, FRAGMENT_LEAD, heading);
        int32_t y = OffsetYAlongHeading(bullet->y, 0, FRAGMENT_LEAD, heading);
        for (int32_t speed : kFragmentSpeeds)
            FireEnemyBullet(manager->bullets, manager->bullets, x, y, speed, heading, FRAGMENT_KIND, 0);
    }
}

// ---- Growing tall bullet.

void UpdateBulletKind23(EnemyBulletManager*, GameObject* bullet)
{
    enum { GROWTH = 5, FULL_SCALE = 100, HALF_WIDTH = 11, HALF_HEIGHT = 48 };
    if (bullet->state == OBJ_STATE_SPAWNED) SetUpBullet(bullet, kGrowingTall);
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    AgeTick(bullet);
    // The scale grows 5 a step from 10 and holds at 100 after 18 steps. The box follows the scale,
    // so at scale 50 it is 5 x 24 px.
    bullet->hitClass += GROWTH;
    if (bullet->hitClass > FULL_SCALE) bullet->hitClass = FULL_SCALE;
    bullet->boxHalfW[0] = bullet->hitClass * HALF_WIDTH / 100;
    bullet->boxHalfH[0] = bullet->hitClass * HALF_HEIGHT / 100;
    StepAnimation(bullet, 4);
    if (bullet->animFrame > 1) bullet->animFrame = 0;
    MoveBullet(bullet);
    // The stage's scroll is added on top of the bullet's own motion.
    bullet->y += scrollSpeed;
}

// ---- Bound beams (kind 9) and their harmless markers (kind 24).

// Where a beam stands on each stage: the owner's heading it turns with, and how far in front of
// the owner it starts (px); on stages 3 and 4 one owner kind keeps its beams at another distance.
struct BeamPlacement {
    BeamBase beamBase, markerBase;
    int32_t beamDistance, markerDistance;
    int32_t specialOwnerKind;   // -1: none
    int32_t specialDistance;
};
// One row per stage 1-6. The markers on stages 1, 2 and 5 sit 34 px out, closer than the beams.
static const BeamPlacement kBeamPlacement[6] = {
    {BEAM_BASE_OWNER_WORK4, BEAM_BASE_OWNER_ANGLE, 56, 34, -1, 0},
    {BEAM_BASE_OWNER_WORK4, BEAM_BASE_OWNER_WORK4, 74, 34, -1, 0},
    {BEAM_BASE_OWNER_ANGLE, BEAM_BASE_OWNER_ANGLE, 74, 74, 3, 56},
    {BEAM_BASE_OWNER_ANGLE, BEAM_BASE_OWNER_ANGLE, 180, 180, 6, -17},
    {BEAM_BASE_OWNER_ANGLE, BEAM_BASE_OWNER_ANGLE, 74, 34, -1, 0},
    {BEAM_BASE_OWNER_WORK4, BEAM_BASE_OWNER_ANGLE, 72, 72, -1, 0},
};

static void UpdateBoundBeam(GameObject* bullet, const BulletSetUp& setUp, bool marker)
{
    // Outside stages 1-6 a beam is never set up and stays in state 1.
    if (stage < 1 || stage > 6) return;
    const BeamPlacement& place = kBeamPlacement[stage - 1];
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, setUp);
        SetUpBoundBeam(bullet);
    }
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    const GameObject* owner = GetParent(bullet);
    int32_t distance = marker ? place.markerDistance : place.beamDistance;
    // On stage 4 the special owner's beams and markers sit 17 px behind it.
    if (owner && owner->kind == place.specialOwnerKind) distance = place.specialDistance;
    BoundBeamStep(bullet, marker ? place.markerBase : place.beamBase, distance);
}

void UpdateBulletKind9(EnemyBulletManager*, GameObject* bullet) { UpdateBoundBeam(bullet, kBeam, false); }
// A marker follows the same placement as a beam but with its own row values, and its class 0 keeps
// it harmless.
void UpdateBulletKind24(EnemyBulletManager*, GameObject* bullet) { UpdateBoundBeam(bullet, kBeamMarker, true); }
