// The enemy-bullet family: the walk with the rules every bullet shares, the vanishing animation,
// the dispatch by kind (and by stage for kinds 25-37), and the terms the handlers are written in.
#include "enemies/bullet_family.h"

#include "core/player/shot_pool.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_family.h"
#include "enemies/player_contact.h"

// ---- The shared terms.

void SetUpBullet(GameObject* bullet, const BulletSetUp& setUp)
{
    // Runs on every call while the bullet is in state 1, so the class, scale and box are rewritten
    // each time. The delay falls by one per call, and the bullet goes active on the call that
    // takes it below zero. A delay of 2 leaves 1, then 0, then -1, so the bullet goes active, with
    // its sound, on the third call.
    bullet->hitPoints = setUp.bulletClass;
    bullet->hitClass = setUp.startScale;
    bullet->delay--;
    if (bullet->delay < 0) {
        bullet->state = OBJ_STATE_ACTIVE;
        if (setUp.sound != 0) PlaySoundEffect(setUp.sound);
    }
    // Box 0 is the box TouchesBarrierCircle reads, as half sizes in px.
    bullet->boxHalfW[0] = setUp.halfW;
    bullet->boxHalfH[0] = setUp.halfH;
    if (setUp.soft) bullet->hitFlash = 1;
    if (setUp.upright) bullet->exemptFlag = 10000;
}

void SetUpAcceleration(GameObject* bullet)
{
    bullet->work[0] = 0;
    // Speed starts at 0 and grows by speed / 20 + 1 each active step. Speed 300 gives a step of
    // 16: 288 after 18 steps, then 304 on the 19th, where it stays.
    bullet->work[1] = bullet->speed / 20 + 1;
}

void SetUpDeceleration(GameObject* bullet)
{
    // Slowing starts from work[3] and falls by half the matching acceleration step. For example,
    // work[3] 400 gives (20 + 1) / 2 = 10, so 40 steps bring it to 0.
    bullet->work[0] = bullet->work[3];
    bullet->work[1] = (bullet->work[3] / 20 + 1) / 2;
}

void SetUpBoundBeam(GameObject* bullet)
{
    // angle2 keeps the heading the beam was fired with, and BoundBeamStep adds it to the owner's
    // heading each step, so it acts as an offset from the owner. work[1] counts the moving steps
    // and work[2] counts all steps.
    bullet->angle2 = bullet->angle;
    bullet->age = 0;
    bullet->animFrame = 0;
    bullet->work[1] = 0;
    bullet->work[2] = 0;
}

void SetBulletVelocity(GameObject* bullet, int32_t speed)
{
    // The trig tables are indexed by the heading, so angle must already lie in 0..1023. The /100
    // undoes the speed's x 100 scale.
    bullet->vx = cosTable[bullet->angle] * speed / 100;
    bullet->vy = sinTable[bullet->angle] * speed / 100;
}

void MoveBullet(GameObject* bullet)
{
    bullet->x += bullet->vx;
    bullet->y += bullet->vy;
}

void FourFrameCycle(GameObject* bullet)
{
    // Once StepAnimation takes the frame past 4, the tick is cleared along with the frame, so the
    // next cycle gives frame 1 a full period.
    StepAnimation(bullet, 4);
    if (bullet->animFrame > 4) {
        bullet->animTick = 0;
        bullet->animFrame = 1;
    }
}

int32_t AimBulletAtPlayer(const EnemyBulletManager* manager, const GameObject* bullet)
{
    const GameObject* player = &manager->player->record;
    // The % 1024 folds a result of 1024 or more back into the trig tables' range.
    return ComputeAimAngle(bullet->x, bullet->y, player->x, player->y) % 1024;
}

void CancelBullet(GameObject* bullet)
{
    // From the next walk on, a frame at BULLET_VANISH_FRAME sends the bullet to
    // UpdateVanishingBullet instead of its kind's handler, and class 0 stops the walk from testing
    // it again.
    bullet->animFrame = BULLET_VANISH_FRAME;
    bullet->hitPoints = BULLET_CLASS_NONE;
}

// Both list arguments are the same list; spawn.h states the first is unused. Speed 0 keeps the
// puff where it is fired.
void FireTrailPuff(ObjectList* list, const GameObject* bullet, int32_t kind)
{
    // Extra -2: a puff shows no muzzle flash.
    FireEnemyBullet(list, list, bullet->x, bullet->y, 0, 256, kind, -2);
}

void StraightBulletStep(GameObject* bullet)
{
    FourFrameCycle(bullet);
    MoveBullet(bullet);
}

void AcceleratingBulletStep(GameObject* bullet)
{
    FourFrameCycle(bullet);
    // The last addition may carry the speed past `speed`, where it then stays.
    if (bullet->work[0] < bullet->speed) bullet->work[0] += bullet->work[1];
    SetBulletVelocity(bullet, bullet->work[0]);
    MoveBullet(bullet);
}

void SlowingBulletStep(const EnemyBulletManager* manager, GameObject* bullet, int32_t nextKind)
{
    FourFrameCycle(bullet);
    // The turn happens in the step after the speed reaches 0 or below. From 400 with step 10, the
    // 40th subtraction leaves 0 and the 41st step turns it while moving at speed 0. Going back to
    // state 1 makes the walk skip its collision tests that frame. The next kind's set-up then
    // finds the delay already below zero, so the bullet goes active, with its sound, at once.
    if (bullet->work[0] <= 0) {
        bullet->kind = nextKind;
        bullet->angle = AimBulletAtPlayer(manager, bullet);
        bullet->state = OBJ_STATE_SPAWNED;
        bullet->work[0] = 0;
    } else {
        // The last slowing step may leave a small negative speed: a short step backward.
        bullet->work[0] -= bullet->work[1];
    }
    SetBulletVelocity(bullet, bullet->work[0]);
    MoveBullet(bullet);
}

void TrailPuffStep(GameObject* bullet)
{
    // Starting from frame 1, the frame advances on even ages. The sixth advance, at age 12, passes
    // 6 and removes the puff.
    enum { PUFF_LAST_FRAME = 6 };
    AgeTick(bullet);
    if (bullet->age % 2 == 0) {
        bullet->animFrame++;
        if (bullet->animFrame > PUFF_LAST_FRAME) bullet->state = OBJ_STATE_REMOVE;
    }
}

// Boss phases in which the owner takes its beams back.
static bool OwnerRecallsBeams(const GameObject* owner) { return owner->work[6] == 1 || owner->work[6] == 2; }

void BoundBeamStep(GameObject* bullet, BeamBase base, int32_t distance)
{
    AgeTick(bullet);
    // work[2] is 1 only on the second active step, which lifts the frame to 2 or more. The next
    // line keeps the frame in the upper pair from then on, so it flickers between 0 and 1 on the
    // first step and between 2 and 3 afterwards, switching every two stage frames.
    if (bullet->work[2] == 1) bullet->animFrame += 2;
    bullet->animFrame = (stageFrame / 2) % 2 + (bullet->animFrame >= 2 ? 2 : 0);

    const GameObject* owner = GetParent(bullet);
    if (owner && owner->state == OBJ_STATE_ACTIVE) {
        // With BEAM_BASE_OWNER_WORK4, the base heading is read from the owner's work[4] instead of
        // its angle. The beam's angle is rebuilt from that base each step, so the beam turns with
        // the owner.
        int32_t baseAngle = base == BEAM_BASE_OWNER_WORK4 ? owner->work[4] : owner->angle;
        bullet->angle = WrapAngle(baseAngle + bullet->angle2);
        bullet->vx = 0;
        bullet->vy = 0;
        // The position is recomputed from the owner each step rather than accumulated. The outward
        // part is the velocity times work[1], so it grows linearly: vx 3000 after 5 moving steps
        // adds 15000 field units, about 14 px.
        if (bullet->animFrame >= 2) {
            SetBulletVelocity(bullet, bullet->work[3]);
            bullet->work[1]++;
        }
        bullet->x = OffsetXAlongHeading(owner->x, 0, distance, bullet->angle) + bullet->vx * bullet->work[1];
        bullet->y = OffsetYAlongHeading(owner->y, 0, distance, bullet->angle) + bullet->vy * bullet->work[1];
    } else {
        // With no owner, or an owner that is not active, the beam ends.
        bullet->state = OBJ_STATE_REMOVE;
    }
    bullet->work[2]++;

    // This runs even when the owner is missing from the check above, so an owner in phase 1 or 2
    // ends the beam whatever its state.
    if (owner && OwnerRecallsBeams(owner)) bullet->state = OBJ_STATE_REMOVE;
}

// ---- The dispatch.

static void UpdateStage2Bullet(EnemyBulletManager* manager, GameObject* bullet)
{
    switch (bullet->kind) {
    case 26: UpdateStage2BulletKind26(manager, bullet); break;
    case 27: UpdateStage2BulletKind27(manager, bullet); break;
    case 28: UpdateStage2BulletKind28(manager, bullet); break;
    case 33: UpdateStage2BulletKind33(manager, bullet); break;
    case 34: UpdateStage2BulletKind34(manager, bullet); break;
    default: break;
    }
}

static void UpdateStage4Bullet(EnemyBulletManager* manager, GameObject* bullet)
{
    switch (bullet->kind) {
    case 25: UpdateStage4BulletKind25(manager, bullet); break;
    case 26: UpdateStage4BulletKind26(manager, bullet); break;
    case 27: UpdateStage4BulletKind27(manager, bullet); break;
    case 28: UpdateStage4BulletKind28(manager, bullet); break;
    case 29: UpdateStage4BulletKind29(manager, bullet); break;
    default: break;
    }
}

static void UpdateStage5Bullet(EnemyBulletManager* manager, GameObject* bullet)
{
    // Stage 5 reuses handlers: kind 27 runs as kind 0, and kinds 28 and 29 run as stage 2's kinds
    // 26 and 27.
    switch (bullet->kind) {
    case 25: UpdateStage5BulletKind25(manager, bullet); break;
    case 26: UpdateStage5BulletKind26(manager, bullet); break;
    case 27: UpdateBulletKind0(manager, bullet); break;
    case 28: UpdateStage2BulletKind26(manager, bullet); break;
    case 29: UpdateStage2BulletKind27(manager, bullet); break;
    case 30: UpdateStage5BulletKind30(manager, bullet); break;
    case 31: UpdateStage5BulletKind31(manager, bullet); break;
    case 32: UpdateStage5BulletKind32(manager, bullet); break;
    default: break;
    }
}

static void UpdateStage6Bullet(EnemyBulletManager* manager, GameObject* bullet)
{
    // Stage 6 reuses the handlers of kinds 1, 2 and 5 for its kinds 26, 27 and 37, and 30.
    switch (bullet->kind) {
    case 25: UpdateStage6BulletKind25(manager, bullet); break;
    case 26: UpdateBulletKind1(manager, bullet); break;
    case 27: UpdateBulletKind2(manager, bullet); break;
    case 28: UpdateStage6BulletKind28(manager, bullet); break;
    case 29: UpdateStage6BulletKind29(manager, bullet); break;
    case 30: UpdateBulletKind5(manager, bullet); break;
    case 31: UpdateStage6BulletKind31(manager, bullet); break;
    case 32: UpdateStage6BulletKind32(manager, bullet); break;
    case 33: UpdateStage6BulletKind33(manager, bullet); break;
    case 34: UpdateStage6BulletKind34(manager, bullet); break;
    case 35: UpdateStage6BulletKind35(manager, bullet); break;
    case 36: UpdateStage6BulletKind36(manager, bullet); break;
    case 37: UpdateBulletKind2(manager, bullet); break;
    default: break;
    }
}

// Kinds without a handler stay where they were spawned, in state 1, until the global cancel.
static void UpdateBulletKind(EnemyBulletManager* manager, GameObject* bullet)
{
    // Kinds 7, 3 and 15 share the handlers of 0, 2 and 13. Kind 7 is what a slowing kind 4 turns
    // into.
    switch (bullet->kind) {
    case 0: case 7: UpdateBulletKind0(manager, bullet); break;
    case 1: UpdateBulletKind1(manager, bullet); break;
    case 2: case 3: UpdateBulletKind2(manager, bullet); break;
    case 4: UpdateBulletKind4(manager, bullet); break;
    case 5: UpdateBulletKind5(manager, bullet); break;
    case 6: UpdateBulletKind6(manager, bullet); break;
    case 8: UpdateBulletKind8(manager, bullet); break;
    case 9: UpdateBulletKind9(manager, bullet); break;
    case 12: UpdateBulletKind12(manager, bullet); break;
    case 13: case 15: UpdateBulletKind13(manager, bullet); break;
    case 14: UpdateBulletKind14(manager, bullet); break;
    case 20: UpdateBulletKind20(manager, bullet); break;
    case 21: UpdateBulletKind21(manager, bullet); break;
    case 22: UpdateBulletKind22(manager, bullet); break;
    case 23: UpdateBulletKind23(manager, bullet); break;
    case 24: UpdateBulletKind24(manager, bullet); break;
    case 25: case 26: case 27: case 28: case 29: case 30: case 31:
    case 32: case 33: case 34: case 35: case 36: case 37:
        // Kinds 25-37 are different bullets on each stage, and on stages 1 and 3 none of them has
        // a handler.
        switch (stage) {
        case 2: UpdateStage2Bullet(manager, bullet); break;
        case 4: UpdateStage4Bullet(manager, bullet); break;
        case 5: UpdateStage5Bullet(manager, bullet); break;
        case 6: UpdateStage6Bullet(manager, bullet); break;
        default: break;
        }
        break;
    default: break;
    }
}

// ---- The shared rules.

int32_t TestBulletBlocked(EnemyBulletManager* manager, GameObject* bullet)
{
    // An odd hitFlash, set by SetUpBullet for soft kinds, ends the test before any stage object is
    // read.
    if (bullet->hitFlash % 2 != 0) return 0;
    for (GameObject* object = manager->stageObjects->first; object; object = object->next) {
        // Objects below the stage-object class are not obstacles, and an inactive one or one at
        // step 0 is passed over. The first touching object is enough.
        if (object->hitClass < HIT_CLASS_STAGE_OBJECT) continue;
        if (object->state != OBJ_STATE_ACTIVE || object->step == 0) continue;
        if (TestObjectHit(bullet, object)) return 1;
    }
    return 0;
}

void UpdateVanishingBullet(EnemyBulletManager*, GameObject* bullet)
{
    enum { SOFT_FIRST_FRAME = 9, SOFT_LAST_FRAME = 11, SOFT_SHRINK = 10, VANISH_END_FRAME = 16 };
    // The walk sets state 1 before every call, so the first branch runs again each frame: a soft
    // bullet keeps shrinking from its own scale, any other keeps kind 0 and scale 100.
    if (bullet->hitFlash % 2 != 0) {
        if (bullet->state == OBJ_STATE_SPAWNED) {
            bullet->state = OBJ_STATE_ACTIVE;
            bullet->hitPoints = BULLET_CLASS_NONE;
        }
        if (bullet->state != OBJ_STATE_ACTIVE) return;
        AgeTick(bullet);
        // A soft bullet's scale drops 10 per step. From 100 it reaches 0 on the tenth step and is
        // removed in that same walk. Its frames cycle 9-11, one every three ages.
        bullet->hitClass -= SOFT_SHRINK;
        if (bullet->hitClass <= 1) bullet->state = OBJ_STATE_REMOVE;
        if (bullet->age % 3 == 0) {
            bullet->animFrame++;
            if (bullet->animFrame > SOFT_LAST_FRAME) bullet->animFrame = SOFT_FIRST_FRAME;
        }
    } else {
        if (bullet->state == OBJ_STATE_SPAWNED) {
            bullet->state = OBJ_STATE_ACTIVE;
            bullet->kind = 0;
            bullet->hitPoints = BULLET_CLASS_NONE;
            bullet->hitClass = 100;
        }
        if (bullet->state != OBJ_STATE_ACTIVE) return;
        AgeTick(bullet);
        // Other bullets advance from frame 8 on even ages and are removed on reaching 16: eight
        // advances, about 16 steps.
        if (bullet->age % 2 == 0) bullet->animFrame++;
        if (bullet->animFrame >= VANISH_END_FRAME) bullet->state = OBJ_STATE_REMOVE;
    }
    // Vanishing bullets keep drifting at half their last velocity.
    bullet->x += bullet->vx / 2;
    bullet->y += bullet->vy / 2;
}

// The player's shots that cancel bullets: the lance in the two arm slots, the item blast.
enum {
    // These are slots of the player's shot pool: the lance occupies slots 20 and 40, each with
    // four hit circles, and the item blast occupies slot 100 with one circle.
    SHOT_TYPE_LANCE = 19,
    SHOT_TYPE_ITEM_BLAST = 20,
    LANCE_CIRCLES = 4,
    ITEM_BLAST_SLOT = 100,
};
static const int32_t kLanceSlots[] = {20, 40};

// Does the bullet touch a barrier circle at (cx, cy) of radius r (whole px)?
static bool TouchesBarrierCircle(const GameObject* bullet, int32_t cx, int32_t cy, int32_t r)
{
    int32_t w = bullet->boxHalfW[0];
    int32_t h = bullet->boxHalfH[0];
    int32_t bx = bullet->x / 1024;
    int32_t by = bullet->y / 1024;
    // A square box without the rect flag is treated as a circle of radius w, tested against the
    // barrier circle with the radii summed.
    if (w == h && bullet->boxIsRect == 0) return TestCircleHitSide(cx, cy, bx, by, r + w, w) > 0;
    // Otherwise the barrier circle is replaced by the square inscribed in it, with half side r /
    // 1.41. For r 28 that gives 2800 / 141 = 19, which is then widened by the bullet's half box on
    // each axis.
    int32_t inset = r * 100 / 141;
    return TestBoxHitSide(cx, cy, bx, by, inset + w, inset + h, w, h) > 0;
}

static bool TouchesBarrier(const ShotPool* pool, const GameObject* bullet)
{
    for (int32_t slot : kLanceSlots) {
        // A slot counts only while it holds a lance and its state is positive.
        if (pool->shotType[slot] != SHOT_TYPE_LANCE || pool->shotState[slot] <= 0) continue;
        for (int32_t i = 0; i < LANCE_CIRCLES; ++i) {
            // Each circle's centre is its (shotBoxX, shotBoxY) offset, turned by the shot's
            // heading, from the shot's position, then converted to px.
            int32_t cx = OffsetXAlongHeading(pool->shotX[slot], pool->shotBoxX[slot][i], pool->shotBoxY[slot][i],
                                             pool->shotAngle[slot]);
            int32_t cy = OffsetYAlongHeading(pool->shotY[slot], pool->shotBoxX[slot][i], pool->shotBoxY[slot][i],
                                             pool->shotAngle[slot]);
            if (TouchesBarrierCircle(bullet, cx / 1024, cy / 1024, pool->shotBoxHalfW[slot][i])) return true;
        }
    }
    const int32_t blast = ITEM_BLAST_SLOT;
    // The item blast is a single circle centred on the shot, with its radius taken from box 0.
    if (pool->shotType[blast] == SHOT_TYPE_ITEM_BLAST && pool->shotState[blast] > 0)
        return TouchesBarrierCircle(bullet, pool->shotX[blast] / 1024, pool->shotY[blast] / 1024,
                                    pool->shotBoxHalfW[blast][0]);
    return false;
}

// Tests the bullet against the player (when the ship can be hit), keeps the nearest-bullet
// distance, and takes a shield or the ship on a hit. True on a hit.
static bool HitsPlayer(const EnemyBulletManager* manager, const GameObject* bullet)
{
    // While respawning or invincible, there is no test and no distance is kept.
    if (respawnTimer != 0 || invincibleTimer != 0) return false;
    const GameObject* player = &manager->player->record;
    bool hit = TestObjectHit(player, bullet) != 0;
    // The distance is taken in px and kept as the least over all bullets tested, whether they hit
    // or not. Bullets that already touched a barrier never get here.
    int32_t dx = (player->x - bullet->x) / 1024;
    int32_t dy = (player->y - bullet->y) / 1024;
    int32_t distance = ComputeDistance(0, 0, dx, dy);
    if (distance < nearestBulletDistance) nearestBulletDistance = distance;
    if (!hit) return false;

    PlayerTakesContact(manager->player, manager->particles, manager->sparks);
    return true;
}

// An owner that has been removed reads as state 0, so its bullets are cancelled like those of an
// owner that has just died. Only whether a link was ever set is read here, never the record.
static bool OwnerGone(const GameObject* bullet)
{
    if (bullet->parent.ptr == nullptr) return false;
    int32_t ownerState = ParentState(bullet);
    return ownerState == OBJ_STATE_REMOVE || ownerState >= OBJ_STATE_DYING;
}

static bool OffScreen(const GameObject* bullet)
{
    // The margins are written x 1024 to match the screen coordinates they are compared with: from
    // -128 to 608 px on both axes.
    enum { MARGIN_LOW = -128 * 1024, MARGIN_HIGH = 608 * 1024 };
    int32_t sx = FieldToScreenX(bullet->x);
    int32_t sy = FieldToScreenY(bullet->y);
    return sx < MARGIN_LOW || sx > MARGIN_HIGH || sy < MARGIN_LOW || sy > MARGIN_HIGH;
}

static void TestBulletCollisions(EnemyBulletManager* manager, GameObject* bullet)
{
    // The barrier is tested first, so a bullet touching it is cancelled without being tested
    // against the player.
    bool hit = TouchesBarrier(manager->shotPool, bullet);
    if (!hit) hit = HitsPlayer(manager, bullet);
    if (hit) CancelBullet(bullet);
    // Only class 1 can be blocked, since class 2 passes through stage objects. A bullet already
    // hit here skips the test.
    if (!hit && bullet->hitPoints < BULLET_CLASS_UNBLOCKED && TestBulletBlocked(manager, bullet))
        CancelBullet(bullet);
    // An owner's death cancels bullets that are not yet vanishing. Bullets cancelled above already
    // have frame 8 and are left alone.
    if (OwnerGone(bullet) && bullet->animFrame < BULLET_VANISH_FRAME) CancelBullet(bullet);
    // Removed outright, also when it was cancelled a moment ago.
    if (OffScreen(bullet)) {
        bullet->state = OBJ_STATE_REMOVE;
        bullet->hitPoints = BULLET_CLASS_NONE;
    }
}

// Any one of three conditions ends all bullets: the stage cleared, the boss timer at 0, or a
// cancel timer running.
static bool GlobalCancel() { return battlePhase == BATTLE_PHASE_CLEARED || bossTimer == 0 || cancelBulletsTimer > 0; }

void UpdateEnemyBullets(EnemyBulletManager* manager)
{
    ObjectList* list = manager->bullets;
    GameObject* bullet = list->first;
    while (bullet) {
        fieldQuiet = 0;
        if (bullet->animFrame >= BULLET_VANISH_FRAME) {
            bullet->state = OBJ_STATE_SPAWNED;
            UpdateVanishingBullet(manager, bullet);
        } else {
            UpdateBulletKind(manager, bullet);
        }
        // dropItem counts down by one per walk and never stays below 0.
        if (bullet->dropItem > 0) bullet->dropItem--;
        else bullet->dropItem = 0;

        // Only active bullets with a class are tested. Bullets still in their delay, vanishing
        // bullets and class-0 markers are not.
        if (bullet->state == OBJ_STATE_ACTIVE && bullet->hitPoints > 0) TestBulletCollisions(manager, bullet);

        if (bullet->state == OBJ_STATE_REMOVE) {
            // The walk continues from RemoveNode's result instead of the removed record's next.
            bullet = RemoveNode(list, bullet);
            continue;
        }
        // Reaches bullets not yet set up and class-0 bullets too.
        if (bullet->animFrame < BULLET_VANISH_FRAME && GlobalCancel()) CancelBullet(bullet);
        bullet = bullet->next;
    }
}
