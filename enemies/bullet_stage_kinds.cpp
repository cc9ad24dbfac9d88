// The stage-specific enemy-bullet kinds 25 to 37: hatching shells and the soft bombs they hatch,
// swelling blasts, widening waves, electric columns, ring carriers, muzzle blasts, ring emitters
// and the beams of stages 2 and 6.
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "enemies/bullet_family.h"
#include "enemies/enemy_family.h"

// Steps the stage-specific enemy bullet kinds, one bullet per call, each public
// UpdateStageNBulletKindM taking the bullet manager and the bullet. On a call that finds the
// bullet SPAWNED, it applies one of the BulletSetUp tables below and seeds the work slots; an
// ACTIVE check later in the same call does the per-step moving, animating and resizing. Several
// kinds read work[3] as their full speed or reach. Kinds hand off by firing other kinds into the
// manager's lists (a shell hatches kind+1, the stopping bullet trails kind 29, emitters release
// kind 37) and leave by setting OBJ_STATE_REMOVE. The globals stage, difficulty, stageFrame and
// bossSignalA shape some kinds.
constexpr int32_t PX = 1024;   // field units to the px

// class, start scale, sound, box W x H, soft, upright
static const BulletSetUp kHatchingShell = {BULLET_CLASS_BLOCKABLE, 100, SOUND_GUN, 5, 5, false, false};
// Start scale 10 and an empty box: the pulsing and swelling bombs grow hitClass from here each
// step, and SoftBombBox derives their box from it.
static const BulletSetUp kSoftBomb = {BULLET_CLASS_BLOCKABLE, 10, SOUND_BOMB, 0, 0, true, true};
static const BulletSetUp kStage2Beam = {BULLET_CLASS_BLOCKABLE, 100, SOUND_LASER, 40, 40, false, false};
// No class, sound or box; the beam markers are stepped like their beam at the same distance.
static const BulletSetUp kBeamMarker = {BULLET_CLASS_NONE, 100, 0, 0, 0, false, false};
// Starts at scale 10 with no box; UpdateStage4BulletKind25 widens both with no upper limit.
static const BulletSetUp kWideningWave = {BULLET_CLASS_BLOCKABLE, 10, SOUND_ENEMY_SHOT_2, 0, 0, false, false};
// A tall narrow box, 5 wide by 35 high, for a column that runs downward.
static const BulletSetUp kColumn = {BULLET_CLASS_BLOCKABLE, 100, SOUND_ELECTRIC, 5, 35, false, false};
static const BulletSetUp kColumnMarker = {BULLET_CLASS_NONE, 100, 0, 0, 0, false, false};
static const BulletSetUp kStoppingBullet = {BULLET_CLASS_BLOCKABLE, 100, SOUND_ENEMY_SHOT_2, 13, 13, false, false};
static const BulletSetUp kLargePuff = {BULLET_CLASS_BLOCKABLE, 100, 0, 13, 13, false, false};
static const BulletSetUp kGunBullet = {BULLET_CLASS_BLOCKABLE, 100, SOUND_GUN, 4, 4, false, false};
static const BulletSetUp kMuzzleBlast = {BULLET_CLASS_NONE, 100, 0, 0, 0, false, false};
// No class at set-up but a 10 x 10 box; UpdateMuzzleBlast changes the biting blast once it shows a
// non-zero frame.
static const BulletSetUp kBitingMuzzleBlast = {BULLET_CLASS_NONE, 100, 0, 10, 10, false, false};
static const BulletSetUp kStage5Shot = {BULLET_CLASS_BLOCKABLE, 100, SOUND_ENEMY_SHOT, 4, 4, false, false};
static const BulletSetUp kUprightSmall = {BULLET_CLASS_BLOCKABLE, 100, SOUND_ENEMY_SHOT, 3, 3, false, true};
static const BulletSetUp kUprightLarge = {BULLET_CLASS_BLOCKABLE, 100, SOUND_ENEMY_SHOT, 11, 11, false, true};
static const BulletSetUp kStage6Beam = {BULLET_CLASS_BLOCKABLE, 100, SOUND_LASER, 9, 9, false, false};
static const BulletSetUp kRingEmitter = {BULLET_CLASS_BLOCKABLE, 100, SOUND_GUN, 11, 11, false, false};

// ---- Kinds that move like the kinds every stage shares.

static void UpdateStraightStageBullet(GameObject* bullet, const BulletSetUp& setUp)
{
    // The ACTIVE check comes after set-up in the same call, so a bullet whose set-up leaves it
    // active also takes its first straight step on that call.
    if (bullet->state == OBJ_STATE_SPAWNED) SetUpBullet(bullet, setUp);
    if (bullet->state == OBJ_STATE_ACTIVE) StraightBulletStep(bullet);
}

// SetUpAcceleration runs once, at set-up, before any AcceleratingBulletStep.
static void UpdateAcceleratingStageBullet(GameObject* bullet, const BulletSetUp& setUp)
{
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, setUp);
        SetUpAcceleration(bullet);
    }
    if (bullet->state == OBJ_STATE_ACTIVE) AcceleratingBulletStep(bullet);
}

// nextKind is handed to SlowingBulletStep together with the manager; the stage 6 callers pass it
// as the kind the slowed bullet ends as.
static void UpdateSlowingStageBullet(const EnemyBulletManager* manager, GameObject* bullet,
                                     const BulletSetUp& setUp, int32_t nextKind)
{
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, setUp);
        SetUpDeceleration(bullet);
    }
    if (bullet->state == OBJ_STATE_ACTIVE) SlowingBulletStep(manager, bullet, nextKind);
}

// Kind 32 of stage 6 is the accelerating large upright bullet, so both slowing kinds end by
// speeding off as it.
enum { STAGE6_LARGE_KIND = 32 };

void UpdateStage5BulletKind32(EnemyBulletManager*, GameObject* bullet)
{
    UpdateStraightStageBullet(bullet, kStage5Shot);
}
void UpdateStage6BulletKind28(EnemyBulletManager*, GameObject* bullet)
{
    UpdateStraightStageBullet(bullet, kUprightSmall);
}
void UpdateStage6BulletKind25(EnemyBulletManager*, GameObject* bullet)
{
    UpdateAcceleratingStageBullet(bullet, kUprightSmall);
}
void UpdateStage6BulletKind32(EnemyBulletManager*, GameObject* bullet)
{
    UpdateAcceleratingStageBullet(bullet, kUprightLarge);
}
// Both slowing kinds end as the larger bullet.
void UpdateStage6BulletKind29(EnemyBulletManager* manager, GameObject* bullet)
{
    UpdateSlowingStageBullet(manager, bullet, kUprightSmall, STAGE6_LARGE_KIND);
}
void UpdateStage6BulletKind31(EnemyBulletManager* manager, GameObject* bullet)
{
    UpdateSlowingStageBullet(manager, bullet, kUprightLarge, STAGE6_LARGE_KIND);
}

// This is the puff that the stopping bullet of stage 4 trails through FireTrailPuff; age restarts
// at 0 and the frame at 1 before TrailPuffStep takes over.
void UpdateStage4BulletKind29(EnemyBulletManager*, GameObject* bullet)
{
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, kLargePuff);
        bullet->age = 0;
        bullet->animFrame = 1;
    }
    if (bullet->state == OBJ_STATE_ACTIVE) TrailPuffStep(bullet);
}

// ---- Bound beams of stages 2 and 6: both turn with the owner's work[4].

enum { STAGE2_BEAM_DISTANCE = 60, STAGE6_BEAM_DISTANCE = 39 };

// The visible beam and its marker both pass through here with the same distance value, and
// BoundBeamStep is told to turn them with the owner's work[4].
static void UpdateStageBeam(GameObject* bullet, const BulletSetUp& setUp, int32_t distance)
{
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, setUp);
        SetUpBoundBeam(bullet);
    }
    if (bullet->state == OBJ_STATE_ACTIVE) BoundBeamStep(bullet, BEAM_BASE_OWNER_WORK4, distance);
}

void UpdateStage2BulletKind33(EnemyBulletManager*, GameObject* bullet)
{
    UpdateStageBeam(bullet, kStage2Beam, STAGE2_BEAM_DISTANCE);
}
void UpdateStage2BulletKind34(EnemyBulletManager*, GameObject* bullet)
{
    UpdateStageBeam(bullet, kBeamMarker, STAGE2_BEAM_DISTANCE);
}
void UpdateStage6BulletKind33(EnemyBulletManager*, GameObject* bullet)
{
    UpdateStageBeam(bullet, kStage6Beam, STAGE6_BEAM_DISTANCE);
}
void UpdateStage6BulletKind34(EnemyBulletManager*, GameObject* bullet)
{
    UpdateStageBeam(bullet, kBeamMarker, STAGE6_BEAM_DISTANCE);
}

// ---- Hatching shell (stage 2 kind 26, stage 5 kind 28): slows to rest, then hatches the next
// kind, a pulsing bomb.

enum { HATCHLING_SPEED = 18 };

void UpdateStage2BulletKind26(EnemyBulletManager* manager, GameObject* bullet)
{
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, kHatchingShell);
        bullet->work[0] = bullet->work[3];
        // work[0] is the current speed, starting at work[3], and work[1] is the cut taken from it
        // each step, about a fortieth of it; the +1 keeps the cut positive when work[3] is under
        // 40. With work[3] = 200 the cut is 6, and the shell hatches on its 34th active step, when
        // 200 - 34 * 6 = -4 is clamped to 0.
        bullet->work[1] = bullet->work[3] / 40 + 1;
    }
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    AgeTick(bullet);
    // Every third age resets the frame to 1; the thresholds below override it once the speed has
    // fallen, so only the fast part shows frame 1.
    if (bullet->age % 3 == 0) bullet->animFrame = 1;
    if (bullet->work[0] > 0) bullet->work[0] -= bullet->work[1];
    // Reached on the step work[0] hits 0 or less, or on the first step if work[3] was 0 or less.
    // kind+1 works because each shell's bomb is the next kind up (stage 2: 26 then 27; stage 5: 28
    // then 29). The rest of this call still runs, with speed 0.
    if (bullet->work[0] <= 0) {
        bullet->work[0] = 0;
        // Extra -1: the bomb comes out of the shell without a muzzle flash.
        FireEnemyBullet(manager->childBullets, manager->childBullets, bullet->x, bullet->y, HATCHLING_SPEED,
                        bullet->angle, bullet->kind + 1, -1);
        bullet->state = OBJ_STATE_REMOVE;
    }
    // The shell glows brighter as it slows.
    const int32_t full = bullet->work[3];
    // With work[3] = 200 the cut-offs are 25, 50 and 75: below 25 gives frame 4, below 50 frame 3,
    // below 75 frame 2.
    if (bullet->work[0] < full / 8)
        bullet->animFrame = 4;
    else if (bullet->work[0] < full * 2 / 8)
        bullet->animFrame = 3;
    else if (bullet->work[0] < full * 3 / 8)
        bullet->animFrame = 2;
    // The velocity is rebuilt every step because work[0] changes every step.
    SetBulletVelocity(bullet, bullet->work[0]);
    MoveBullet(bullet);
}

// ---- Soft bombs: they pass through stage objects and shrink away when cancelled.

// Frames 1-3, one step every third age.
static void SoftBombFrames(GameObject* bullet)
{
    // The age ticks on every call; every third age the frame steps on, wrapping from past 3 back
    // to 1, and a frame of 0 steps to 1.
    AgeTick(bullet);
    if (bullet->age % 3 != 0) return;
    bullet->animFrame++;
    if (bullet->animFrame > 3) bullet->animFrame = 1;
}

// The round hit size follows the drawing scale.
static void SoftBombBox(GameObject* bullet)
{
    // The half-size is 48% of hitClass on each axis: 10 gives 4, 150 gives 72, 175 gives 84.
    bullet->boxHalfW[0] = bullet->hitClass * 48 / 100;
    bullet->boxHalfH[0] = bullet->hitClass * 48 / 100;
}

// The pulsing bomb grows its hitClass by 5 a step up to 175, then swings between 150 and 175.
enum { PULSE_GROWTH = 5, PULSE_TOP = 175, PULSE_BOTTOM = 150 };

// Pulsing bomb (stage 2 kind 27, stage 5 kind 29).
void UpdateStage2BulletKind27(EnemyBulletManager*, GameObject* bullet)
{
    // work[0] is the speed, rising by work[1] each step from 0 toward work[3]; work[2] is the
    // signed size change, and work[6] marks that the top has been reached once. Stage 5 about
    // halves the rise: work[3] = 200 gives 6, or 4 in stage 5.
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, kSoftBomb);
        bullet->work[0] = 0;
        bullet->work[1] = bullet->work[3] / 40 + 1;
        if (stage == 5) bullet->work[1] = bullet->work[1] / 2 + 1;
        bullet->work[2] = PULSE_GROWTH;
        bullet->work[6] = 0;
    }
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    SoftBombFrames(bullet);
    bullet->hitClass += bullet->work[2];
    if (bullet->hitClass > PULSE_TOP) {
        bullet->hitClass = PULSE_TOP;
        bullet->work[2] = -PULSE_GROWTH;
        bullet->work[6] = 1;
    }
    // The work[6] flag keeps the 150 floor off during the first growth from 10, which would
    // otherwise snap the bomb straight to 150. From 10 the size passes 175 on the 34th step (180,
    // clamped), then falls 175, 170 … 150, turns at 145 back to 150, and repeats.
    if (bullet->work[6] == 1 && bullet->hitClass < PULSE_BOTTOM) {
        bullet->hitClass = PULSE_BOTTOM;
        bullet->work[2] = PULSE_GROWTH;
    }
    if (bullet->work[0] < bullet->work[3]) bullet->work[0] += bullet->work[1];
    SoftBombBox(bullet);
    SetBulletVelocity(bullet, bullet->work[0]);
    MoveBullet(bullet);
}

// The swelling blast grows by difficulty + 3 a step up to 220, then shrinks by 10 a step and is
// removed at 0.
enum { SWELL_TOP = 220, SWELL_SHRINK = 10, SWELL_BASE_GROWTH = 3 };

// Swelling blast (stage 2 kind 28): swells where it stands, then shrinks away.
void UpdateStage2BulletKind28(EnemyBulletManager*, GameObject* bullet)
{
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, kSoftBomb);
        // At difficulty 0 the growth is 3: from 10 the size passes 220 on the 71st step (223,
        // clamped), then takes 22 steps to fall from 220 to 0.
        bullet->work[2] = difficulty + SWELL_BASE_GROWTH;
        bullet->work[6] = 0;
    }
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    SoftBombFrames(bullet);
    bullet->hitClass += bullet->work[2];
    if (bullet->hitClass > SWELL_TOP) {
        bullet->hitClass = SWELL_TOP;
        bullet->work[2] = -SWELL_SHRINK;
        bullet->work[6] = 1;
    }
    if (bullet->work[6] == 1 && bullet->hitClass <= 0) {
        bullet->hitClass = 0;
        bullet->state = OBJ_STATE_REMOVE;
    }
    // The blast never calls MoveBullet; its box still follows the size on the removal step, at 0.
    SoftBombBox(bullet);
}

// ---- Stage 4.

// Widening wave: a flat rectangle that never stops growing.
void UpdateStage4BulletKind25(EnemyBulletManager*, GameObject* bullet)
{
    if (bullet->state == OBJ_STATE_SPAWNED) SetUpBullet(bullet, kWideningWave);
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    AgeTick(bullet);
    // Growth is 1 a step, or 2 above normal difficulty. The box is 44% of hitClass wide and 6%
    // high, so at hitClass 110 the half-size is 48 by 6.
    bullet->hitClass += difficulty > DIFFICULTY_NORMAL ? 2 : 1;
    bullet->boxHalfW[0] = bullet->hitClass * 44 / 100;
    bullet->boxHalfH[0] = bullet->hitClass * 6 / 100;
    StepAnimation(bullet, 4);
    // Clamping any frame above 1 back to 0 keeps the wave on frames 0 and 1.
    if (bullet->animFrame > 1) bullet->animFrame = 0;
    MoveBullet(bullet);
}

// Angles run 1024 to the turn here, as the 128-step spacing of eight ring bullets and the 16-step
// spacing of 64 show, so HEADING_DOWN is a quarter turn. The column hangs COLUMN_DROP px below the
// owner and COLUMN_SIDE px to one side.
enum { COLUMN_DROP = 120, COLUMN_SIDE = 4, COLUMN_RIGHT_SLOT = 3, HEADING_DOWN = 256 };

// Electric column (kind 26) and its harmless marker (kind 27): they hang below the owner and,
// from their second step, run straight down while following the owner's movement.
static void UpdateColumn(GameObject* bullet, const BulletSetUp& setUp)
{
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, setUp);
        // Without a parent the heading is left alone, and the first active step removes the column
        // anyway.
        if (GetParent(bullet)) bullet->angle = HEADING_DOWN;
        bullet->age = 0;
        bullet->animFrame = 0;
        bullet->work[1] = 0;
        bullet->work[2] = 0;
    }
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    AgeTick(bullet);
    // work[2] counts active steps. On the second one (work[2] == 1) the frame is pushed to 4 or
    // above, and the next line keeps that +4 band from then on, cycling frames 4–7 with stageFrame
    // instead of 0–3.
    if (bullet->work[2] == 1) bullet->animFrame += 4;
    bullet->animFrame = (stageFrame / 2) % 4 + (bullet->animFrame >= 4 ? 4 : 0);
    const GameObject* owner = GetParent(bullet);
    if (owner && owner->state == OBJ_STATE_ACTIVE) {
        bullet->angle = HEADING_DOWN;
        bullet->vx = 0;
        bullet->vy = 0;
        // The column therefore gains velocity only from its second active step; work[1] counts the
        // steps it has moved.
        if (bullet->animFrame > 3) {
            SetBulletVelocity(bullet, bullet->work[3]);
            bullet->work[1]++;
        }
        const int32_t side = owner->slot == COLUMN_RIGHT_SLOT ? COLUMN_SIDE : -COLUMN_SIDE;
        // The position is rebuilt from the owner every step rather than accumulated: the owner's
        // point, plus velocity times steps moved, plus the hang offset. After three moving steps
        // the column sits three velocity steps below the hang point, wherever the owner has gone.
        // The side offset is +4 px for an owner in slot 3, else -4 px.
        bullet->x = owner->x + bullet->vx * bullet->work[1] + side * PX;
        bullet->y = owner->y + bullet->vy * bullet->work[1] + COLUMN_DROP * PX;
    } else {
        // The column lives only while its owner exists and is ACTIVE.
        bullet->state = OBJ_STATE_REMOVE;
    }
    bullet->work[2]++;
}

void UpdateStage4BulletKind26(EnemyBulletManager*, GameObject* bullet) { UpdateColumn(bullet, kColumn); }
void UpdateStage4BulletKind27(EnemyBulletManager*, GameObject* bullet) { UpdateColumn(bullet, kColumnMarker); }

enum { STOP_AGE = 30, TURN_AGE = 70, PUFF_KIND = 29 };

// Stopping bullet: flies leaving puffs, hangs still, turns toward the player, flies on at half
// speed.
void UpdateStage4BulletKind28(EnemyBulletManager* manager, GameObject* bullet)
{
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, kStoppingBullet);
        // work[0] is the flying speed, taken from work[3]; the velocity is rebuilt from it at the
        // top of every step.
        bullet->work[0] = bullet->work[3];
    }
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    AgeTick(bullet);
    SetBulletVelocity(bullet, bullet->work[0]);
    MoveBullet(bullet);
    // Puffs come only while the frame is 0 or 1, that is while flying, and not while the bullet
    // hangs on frames 2–5.
    if (bullet->animFrame < 2) FireTrailPuff(manager->childBullets, bullet, PUFF_KIND);
    // Ages here are counted after AgeTick, and the velocity is applied before this check. So the
    // stop set at age 31 first holds on age 32, and the half speed set at age 70 first moves the
    // bullet on age 71; work[3] = 30, for example, resumes at 15 along the new aim.
    if (bullet->age < STOP_AGE) {
        StepAnimation(bullet, 4);
        if (bullet->animFrame > 1) bullet->animFrame = 1;
    } else if (bullet->age == STOP_AGE) {
        bullet->animFrame = 2;
    } else if (bullet->age < TURN_AGE) {
        bullet->work[0] = 0;
        StepAnimation(bullet, 4);
        if (bullet->animFrame > 5) bullet->animFrame = 2;
    } else if (bullet->age == TURN_AGE) {
        // The bullet aims once, at TURN_AGE only; its heading stays fixed afterwards.
        bullet->angle = AimBulletAtPlayer(manager, bullet);
        bullet->work[0] = bullet->work[3] / 2;
        bullet->animFrame = 1;
    } else if (bullet->animFrame > 1) {
        bullet->animFrame = 1;
    }
}

// ---- Stage 5.

enum { RING_KIND = 27, RING_BULLETS = 8, RING_SPEED = 10 };
// The index is difficulty, 0 to 3. The carrier is removed when its ring count passes the entry, so
// an entry of 2 lets rings 1, 2 and 3 out, then removes it.
static const int32_t kLastRingByDifficulty[4] = {2, 4, 8, 8};   // rings released = this + 1

// Ring carrier: every few steps a ring of eight accelerating bullets, until its last ring.
void UpdateStage5BulletKind25(EnemyBulletManager* manager, GameObject* bullet)
{
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, kGunBullet);
        bullet->work[0] = 0;
    }
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    AgeTick(bullet);
    FourFrameCycle(bullet);
    MoveBullet(bullet);
    // A ring comes every ScaleInterval(10) ages; the carrier keeps moving between rings.
    if (bullet->age % ScaleInterval(10) != 0) return;
    // Eight bullets 128 steps apart make a full turn; the +64 puts them half a spacing off the
    // carrier's heading, so none flies along it.
    for (int32_t i = 0; i < RING_BULLETS; ++i)
        FireEnemyBullet(manager->bullets, manager->bullets, bullet->x, bullet->y, RING_SPEED,
                        WrapAngle(bullet->angle + 64 + i * 128), RING_KIND, 0);
    bullet->work[0]++;
    if (bullet->work[0] > kLastRingByDifficulty[difficulty]) bullet->state = OBJ_STATE_REMOVE;
}

enum { SIDE_SHOT_KIND = 0, SIDE_SHOT_SPEED = 10 };

// Side-shooting bullet: flies at its unscaled speed and fires to both sides every fourth step.
void UpdateStage5BulletKind26(EnemyBulletManager* manager, GameObject* bullet)
{
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, kGunBullet);
        // The velocity is set once, at set-up, and never rebuilt, so the bullet keeps its spawn
        // speed and heading.
        SetBulletVelocity(bullet, bullet->work[3]);
    }
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    AgeTick(bullet);
    FourFrameCycle(bullet);
    MoveBullet(bullet);
    // Two kind 0 shots leave every fourth age, at heading - 256 and heading + 256, a quarter turn
    // to each side.
    if (bullet->age % 4 != 0) return;
    FireEnemyBullet(manager->bullets, manager->bullets, bullet->x, bullet->y, SIDE_SHOT_SPEED,
                    WrapAngle(bullet->angle - 256), SIDE_SHOT_KIND, 0);
    FireEnemyBullet(manager->bullets, manager->bullets, bullet->x, bullet->y, SIDE_SHOT_SPEED,
                    WrapAngle(bullet->angle + 256), SIDE_SHOT_KIND, 0);
}

enum { MUZZLE_LONG_REACH = 160, MUZZLE_LAST_AGE = 7 };

// Muzzle blasts: they stand `work[3]` px in front of the owner for eight steps; the biting one
// (kind 31) can hurt from its third step.
static void UpdateMuzzleBlast(GameObject* bullet, const BulletSetUp& setUp, bool biting)
{
    if (bullet->state == OBJ_STATE_SPAWNED) {
        SetUpBullet(bullet, setUp);
        if (const GameObject* owner = GetParent(bullet)) bullet->angle = WrapAngle(owner->angle);
        bullet->age = 0;
        bullet->animFrame = 0;
        bullet->work[0] = 0;
        // Dividing by 100 turns work[3] into the reach in px, so a work[3] of 16000 to 16099 gives
        // MUZZLE_LONG_REACH and the long-reach frames.
        bullet->work[3] = bullet->work[3] / 100;
    }
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    AgeTick(bullet);
    // work[0] counts steps, so the first two steps show frame 0. From the third on, work[0] is
    // held at 2 and the frame flickers with stageFrame / 2. Biting blasts use frames 1–2, or 3–4
    // at long reach; the plain blast uses 0–1, or 0 and 2 at long reach.
    if (bullet->work[0] > 1) {
        bullet->work[0] = 2;
        const int32_t b = (stageFrame / 2) % 2;
        const bool longReach = bullet->work[3] == MUZZLE_LONG_REACH;
        if (biting)
            bullet->animFrame = longReach ? b + 3 : b + 1;
        else
            bullet->animFrame = longReach && b == 1 ? 2 : b;
    } else {
        bullet->animFrame = 0;
    }
    // From its third step the biting blast always has a frame of 1 or more, so this applies from
    // then on.
    if (biting && bullet->animFrame > 0) bullet->hitPoints = BULLET_CLASS_BLOCKABLE;
    if (const GameObject* owner = GetParent(bullet)) {
        bullet->angle = WrapAngle(owner->angle);
        // Each step the blast is placed work[3] px along the owner's heading from the owner's
        // point, so it turns and moves with the owner.
        bullet->x = OffsetXAlongHeading(owner->x, 0, bullet->work[3], bullet->angle);
        bullet->y = OffsetYAlongHeading(owner->y, 0, bullet->work[3], bullet->angle);
    } else {
        bullet->state = OBJ_STATE_REMOVE;
    }
    bullet->work[0]++;
    // With age counted after AgeTick, the blast is removed once its age passes 7.
    if (bullet->age > MUZZLE_LAST_AGE) bullet->state = OBJ_STATE_REMOVE;
}

void UpdateStage5BulletKind30(EnemyBulletManager*, GameObject* bullet)
{
    UpdateMuzzleBlast(bullet, kMuzzleBlast, false);
}
void UpdateStage5BulletKind31(EnemyBulletManager*, GameObject* bullet)
{
    UpdateMuzzleBlast(bullet, kBitingMuzzleBlast, true);
}

// ---- Stage 6 ring emitters: they release straight bullets (kind 37) as they fly.

enum { EMITTED_KIND = 37, EMITTED_SPEED = 10, FULL_RING_BULLETS = 64, FULL_RING_STEP = 16 };

// Sets up the emitter and steps its frame and age, then reports whether this is a release step,
// which comes every ScaleInterval(interval) ages. It returns false for a bullet that is not
// active, and the callers check the state themselves before moving.
static bool RingEmitterStep(GameObject* bullet, int32_t interval)
{
    if (bullet->state == OBJ_STATE_SPAWNED) SetUpBullet(bullet, kRingEmitter);
    if (bullet->state != OBJ_STATE_ACTIVE) return false;
    FourFrameCycle(bullet);
    AgeTick(bullet);
    return bullet->age % ScaleInterval(interval) == 0;
}

void UpdateStage6BulletKind35(EnemyBulletManager* manager, GameObject* bullet)
{
    // Every ScaleInterval(80) ages a full ring of 64 bullets leaves, 16 steps apart counted from
    // heading 0, so the ring does not turn with the emitter.
    const bool releases = RingEmitterStep(bullet, 80);
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    if (releases)
        for (int32_t i = 0; i < FULL_RING_BULLETS; ++i)
            FireEnemyBullet(manager->bullets, manager->bullets, bullet->x, bullet->y, EMITTED_SPEED,
                            i * FULL_RING_STEP, EMITTED_KIND, 0);
    MoveBullet(bullet);
}

// The pair opens and closes with the angle the extra boss turns.
void UpdateStage6BulletKind36(EnemyBulletManager* manager, GameObject* bullet)
{
    // Every ScaleInterval(10) ages two bullets leave at heading ± bossSignalA: at 0 both fly
    // together along the heading, and at 128 they split by a quarter turn in all.
    const bool releases = RingEmitterStep(bullet, 10);
    if (bullet->state != OBJ_STATE_ACTIVE) return;
    if (releases) {
        FireEnemyBullet(manager->bullets, manager->bullets, bullet->x, bullet->y, EMITTED_SPEED,
                        WrapAngle(bullet->angle + bossSignalA), EMITTED_KIND, 0);
        FireEnemyBullet(manager->bullets, manager->bullets, bullet->x, bullet->y, EMITTED_SPEED,
                        WrapAngle(bullet->angle - bossSignalA), EMITTED_KIND, 0);
    }
    MoveBullet(bullet);
}
