/*
 * Keeps the player's shots in the global shotPool, one slot per shot, and runs them once per
 * frame. FireShot claims a free slot in SHOT_STATE_NEW. UpdateShots aims the homing arms, then
 * handles each slot in turn: it runs the type handler, frees the shot if it is off screen, tests a
 * FLYING shot as a point against bosses, enemies and stage objects in that order, and tests an
 * AREA shot with its boxes on even shotAge. A shot used up by a hit goes to SHOT_STATE_HIT, where
 * RunHitAnimation either plays its closing frames and frees it or bounces a blade back to NEW
 * using the side the point walk recorded.
 */
#include "core/player/shots.h"

#include <cstring>

#include "core/player/player.h"
#include "core/player/shot_types.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"

// UpdateArmAim resets each pair to its arm's rest point every frame before searching, so a pair
// holds a target position only on frames the homing condition holds.
int32_t leftArmAimX, leftArmAimY, rightArmAimX, rightArmAimY;

// The sound each shot type makes when fired; 0 = silent.
static const int32_t kShotFireSound[21] = {
    SOUND_PLAYER_SHOT, SOUND_SHOT, 0, 0, SOUND_ROCKET, 0, 0, 0, SOUND_PLAYER_LASER, 0, SOUND_SHOT,
    SOUND_SHOT, SOUND_ROCKET, 0, 0, 0, 0, SOUND_BOOMERANG, SOUND_PLAYER_SHOT_2, 0, SOUND_BOMBER,
};

enum { SHOT_TYPE_BLADE = 11 };
// Bounds on the FieldToScreenX/Y results: a shot below -32*1024 or above 512*1024 on either axis
// is freed unless shotNoCull is set.
enum { CULL_LOW = -32 * 1024, CULL_HIGH = 512 * 1024 };
// The clamp bounds each aim coordinate to ±240*1024. The starting best of 10,000,000 is the
// squared px distance of a target about 3,162 px away, so any nearer target replaces the rest
// point.
enum { AIM_LIMIT = 240 * 1024, AIM_START_BEST = 10000000 };

static bool IsShotSlot(int32_t slot) { return slot >= 0 && slot < SHOT_SLOT_COUNT; }

// Every array of the pool, one slot at a time, so a new array can never be missed by a reset.
static void ClearSlot(ShotPool* pool, int32_t slot)
{
    ShotPool& p = *pool;
    p.shotX[slot] = p.shotY[slot] = 0;
    p.shotVX[slot] = p.shotVY[slot] = 0;
    for (int32_t b = 0; b < 4; ++b) {
        p.shotBoxX[slot][b] = p.shotBoxY[slot][b] = 0;
        p.shotBoxHalfW[slot][b] = p.shotBoxHalfH[slot][b] = 0;
    }
    p.shotState[slot] = SHOT_STATE_FREE;
    p.shotAge[slot] = p.shotDamage[slot] = p.shotType[slot] = p.shotAngle[slot] = 0;
    p.shotAnimTick[slot] = p.shotAnimFrame[slot] = 0;
    p.shotSizeLimit[slot] = p.shotSize[slot] = 0;
    p.shotPierce[slot] = p.shotNoCull[slot] = 0;
    p.shotWorkA[slot] = p.shotBounceCooldown[slot] = p.shotWorkB[slot] = p.shotWorkC[slot] = 0;
    p.shotStartX[slot] = p.shotStartY[slot] = 0;
    p.shotOwner[slot] = 0;
}

void ResetShotPool() { std::memset(&shotPool, 0, sizeof shotPool); }

void ResetShotSlot(int32_t slot)
{
    if (IsShotSlot(slot)) ClearSlot(&shotPool, slot);
}

int32_t IsShotSlotFree(int32_t slot)
{
    if (!IsShotSlot(slot)) return 0;
    return shotPool.shotState[slot] == SHOT_STATE_FREE ? 1 : 0;
}

// The frame advances on the call where the tick passes limit, so it moves every limit + 1 calls:
// with limit 4 the tick goes 1 to 5, and on the fifth call the frame goes up and the tick restarts
// at 0.
void StepShotAnimation(int32_t slot, int32_t limit)
{
    if (!IsShotSlot(slot)) return;
    shotPool.shotAnimTick[slot] += 1;
    if (shotPool.shotAnimTick[slot] > limit) {
        shotPool.shotAnimFrame[slot] += 1;
        shotPool.shotAnimTick[slot] = 0;
    }
}

int32_t FireShot(int32_t slot, int32_t type, int32_t x, int32_t y, int32_t heading, int32_t owner)
{
    if (!IsShotSlotFree(slot)) return 0;
    // The sound plays only once the slot is known free; a type outside 0-20, or one with a 0
    // entry, fires silently.
    if (type >= 0 && type < 21 && kShotFireSound[type] != 0) PlaySoundEffect(kShotFireSound[type]);
    ClearSlot(&shotPool, slot);
    shotPool.shotState[slot] = SHOT_STATE_NEW;
    shotPool.shotType[slot] = type;
    shotPool.shotX[slot] = shotPool.shotStartX[slot] = x;
    shotPool.shotY[slot] = shotPool.shotStartY[slot] = y;
    shotPool.shotAngle[slot] = WrapAngle(heading);
    shotPool.shotSize[slot] = 10;
    shotPool.shotSizeLimit[slot] = 0;
    shotPool.shotOwner[slot] = owner;
    return 1;
}

void SpawnWarpSpark(int32_t x, int32_t y) { SpawnImpactSparks(&particleList, x, y, 500, 0); }

// ---- arm aim points -------------------------------------------------------------------------

static void AimAtNearest(const ObjectList* list, int32_t maxClass, int32_t armX, int32_t armY, int32_t* best,
                         int32_t* aimX, int32_t* aimY)
{
    // Distances are squared in whole px, dividing by 1024 first, because squared field units would
    // overflow int32 for any target more than about 45 px away. An arm 30 px and 40 px off a
    // target gives d = 900 + 1600 = 2500.
    for (GameObject* t = list->first; t; t = t->next) {
        if (t->state != OBJ_STATE_ACTIVE || t->hitClass < HIT_CLASS_STAGE_OBJECT || t->hitClass > maxClass ||
            t->step == 0)
            continue;
        int32_t dx = (armX - t->x) / 1024;
        int32_t dy = (armY - t->y) / 1024;
        int32_t d = dx * dx + dy * dy;
        // Strict <: on a tie the earlier target keeps the aim, and since best carries over between
        // the two calls, an enemy takes the aim only if strictly nearer than the nearest boss. The
        // aim point is the target's position with 80*1024 added to y.
        if (d < *best) {
            *best = d;
            *aimX = t->x;
            *aimY = t->y + 80 * 1024;
        }
    }
}

static int32_t ClampAim(int32_t v) { return v < -AIM_LIMIT ? -AIM_LIMIT : (v > AIM_LIMIT ? AIM_LIMIT : v); }

// arm 1 = left, 2 = right (the mount numbers).
static void UpdateArmAim(const ShotManager* manager, int32_t arm)
{
    bool left = arm == 1;
    int32_t* aimX = left ? &leftArmAimX : &rightArmAimX;
    int32_t* aimY = left ? &leftArmAimY : &rightArmAimY;
    *aimX = left ? leftArmRestX : rightArmRestX;
    *aimY = left ? leftArmRestY : rightArmRestY;
    // Only weapon kind 9 on this arm's mount, with fireLevel above zero, homes; otherwise the aim
    // stays at the rest point set above.
    if (mountWeapon[arm] != 9 || fireLevel <= 0) return;
    *(left ? &leftArmFireAngle : &rightArmFireAngle) = 768;
    // The line above sets this arm's fire angle to 768 on every homing frame, over the 640 or 896
    // that SetArmAngles gives kind 9.
    int32_t armX = left ? leftArmX : rightArmX;
    int32_t armY = left ? leftArmY : rightArmY;
    int32_t best = AIM_START_BEST;
    AimAtNearest(manager->bosses, HIT_CLASS_NORMAL, armX, armY, &best, aimX, aimY);
    AimAtNearest(manager->enemies, HIT_CLASS_SHIELDED, armX, armY, &best, aimX, aimY);
    *aimX = ClampAim(*aimX);
    *aimY = ClampAim(*aimY);
}

// ---- hits -----------------------------------------------------------------------------------

enum TargetFamily { FAMILY_BOSS, FAMILY_ENEMY, FAMILY_STAGE_OBJECT };

static bool IsCircleBox(const GameObject* t, int32_t k) { return t->boxHalfW[k] == t->boxHalfH[k] && t->boxIsRect == 0; }
static int32_t BoxCentreX(const GameObject* t, int32_t k) { return t->x / 1024 + t->boxX[k]; }
static int32_t BoxCentreY(const GameObject* t, int32_t k) { return t->y / 1024 + t->boxY[k]; }

static void DestroyTarget(const ShotManager* manager, TargetFamily family, GameObject* t)
{
    switch (family) {
    case FAMILY_BOSS: DestroyWithScore(manager->player, manager->items, t, manager->sparks); break;
    case FAMILY_ENEMY: DestroyWithScoreAndItem(manager->player, manager->items, t, manager->sparks); break;
    case FAMILY_STAGE_OBJECT: DestroyWithoutScore(manager->player, manager->items, t, manager->sparks); break;
    }
}

// Frame 5 starts the closing animation. RunHitAnimation steps it with limit 4 and frees the slot
// once the frame passes 7, so a spent shot lasts 15 calls: frames 5, 6 and 7, five calls each.
static void UseUpShot(int32_t slot)
{
    shotPool.shotState[slot] = SHOT_STATE_HIT;
    shotPool.shotAnimTick[slot] = 0;
    shotPool.shotAnimFrame[slot] = 5;
}

// The side (1-4) on which the shot point lies from the first box of the target it touches, 0 for none.
static int32_t TestShotPoint(int32_t slot, const GameObject* t, int32_t* box)
{
    int32_t px = shotPool.shotX[slot] / 1024;
    int32_t py = shotPool.shotY[slot] / 1024;
    int32_t r = shotPool.shotBoxHalfW[slot][0];
    // About r divided by the square root of 2, the margin used against rectangles: r = 14 gives
    // 1400 / 141 = 9.
    int32_t rSquare = r * 100 / 141;
    for (int32_t k = 0; k < 4; ++k) {
        int32_t cx = BoxCentreX(t, k), cy = BoxCentreY(t, k);
        int32_t w = t->boxHalfW[k], h = t->boxHalfH[k];
        int32_t side = IsCircleBox(t, k) ? TestCircleHitSide(px, py, cx, cy, r + w, w)
                                         : TestBoxHitSide(px, py, cx, cy, w + rSquare, h + rSquare, w, h);
        if (side != 0) {
            *box = k;
            return side;
        }
    }
    return 0;
}

static bool IsPointTarget(TargetFamily family, const GameObject* t)
{
    if (t->state != OBJ_STATE_ACTIVE || t->hitClass < HIT_CLASS_STAGE_OBJECT || t->step == 0) return false;
    return family != FAMILY_STAGE_OBJECT || t->shotProof == 0;
}

// One walk of a point shot over a list. Returns true when the shot was used up; *side keeps the
// side of the hit that used it up.
static bool WalkPointHits(const ShotManager* manager, TargetFamily family, ObjectList* list, int32_t slot, int32_t* side)
{
    ShotPool& p = shotPool;
    for (GameObject* t = list->first; t; t = t->next) {
        if (!IsPointTarget(family, t)) continue;
        int32_t box = 0;
        *side = TestShotPoint(slot, t, &box);
        if (*side == 0) continue;
        // The spark goes halfway between the shot and the struck box's centre in field units: a
        // shot at 100 px and a centre at 120 px put it at 110*1024.
        int32_t sparkX = (p.shotX[slot] + BoxCentreX(t, box) * 1024) / 2;
        int32_t sparkY = (p.shotY[slot] + BoxCentreY(t, box) * 1024) / 2;
        bool usedUp = true;

        // Stage objects of class NORMAL or above absorb the shot with no damage, sound or spark.
        if (family == FAMILY_STAGE_OBJECT && t->hitClass >= HIT_CLASS_NORMAL) {
            UseUpShot(slot);
            return true;
        }
        // Piercing needs the target to hold fewer hit points than the damage, checked before
        // subtracting. The shot then walks on through the list, and *side is cleared so this hit
        // gives RunHitAnimation no side.
        if (t->hitPoints < p.shotDamage[slot] && p.shotPierce[slot] != 0) {
            usedUp = false;
            *side = 0;
        } else {
            UseUpShot(slot);
        }
        // Stage objects always take damage and flash. Bosses and enemies take damage only up to
        // class NORMAL, so a shielded one uses the shot up unharmed.
        if (family == FAMILY_STAGE_OBJECT) {
            PlaySoundEffect(SOUND_HIT);
            t->hitPoints -= p.shotDamage[slot];
            t->hitFlash = 255;
            SpawnImpactSparks(manager->particles, sparkX, sparkY, p.shotType[slot], 0);
        } else if (t->hitClass <= HIT_CLASS_NORMAL) {
            SpawnImpactSparks(manager->particles, sparkX, sparkY, p.shotType[slot], 0);
            PlaySoundEffect(SOUND_HIT);
            t->hitPoints -= p.shotDamage[slot];
        }
        // Destruction needs hit points below zero, so a target left at exactly 0 survives.
        if (t->hitPoints < 0) DestroyTarget(manager, family, t);
        if (usedUp) return true;
    }
    return false;
}

// The side of the first shot box touching target box k, 0 for none; (*pointX, *pointY) is that
// shot box's centre in whole px.
static int32_t TestShotBoxes(int32_t slot, const GameObject* t, int32_t k, int32_t* pointX, int32_t* pointY)
{
    ShotPool& p = shotPool;
    int32_t cx = BoxCentreX(t, k), cy = BoxCentreY(t, k);
    int32_t w = t->boxHalfW[k], h = t->boxHalfH[k];
    for (int32_t l = 0; l < 4; ++l) {
        int32_t L = p.shotBoxHalfW[slot][l];
        if (L <= 0) continue;
        // Each shot box is placed by turning its offset with the shot's heading; a box whose
        // half-width is 0 or less was skipped just above.
        int32_t bx = OffsetXAlongHeading(p.shotX[slot], p.shotBoxX[slot][l], p.shotBoxY[slot][l], p.shotAngle[slot]) / 1024;
        int32_t by = OffsetYAlongHeading(p.shotY[slot], p.shotBoxX[slot][l], p.shotBoxY[slot][l], p.shotAngle[slot]) / 1024;
        int32_t side;
        if (IsCircleBox(t, k)) {
            side = TestCircleHitSide(bx, by, cx, cy, L + w, w);
        } else {
            // A rectangle target is tried against three widenings that together approximate a
            // circle of radius L: for L = 20, first 16 by 16, then 20 by 10, then 10 by 20.
            side = TestBoxHitSide(bx, by, cx, cy, w + L * 8 / 10, h + L * 8 / 10, w, h);
            if (side == 0) side = TestBoxHitSide(bx, by, cx, cy, w + L, h + L / 2, w, h);
            if (side == 0) side = TestBoxHitSide(bx, by, cx, cy, w + L / 2, h + L, w, h);
        }
        if (side != 0) {
            *pointX = bx;
            *pointY = by;
            return side;
        }
    }
    return 0;
}

static bool IsAreaTarget(TargetFamily family, const GameObject* t)
{
    // Bosses and enemies of any class from STAGE_OBJECT up are tested, though boxes on a shielded
    // one deal no damage. Stage objects must be exactly STAGE_OBJECT class and not shotProof.
    if (t->state != OBJ_STATE_ACTIVE || t->step == 0) return false;
    if (family == FAMILY_STAGE_OBJECT) return t->hitClass == HIT_CLASS_STAGE_OBJECT && t->shotProof == 0;
    return t->hitClass >= HIT_CLASS_STAGE_OBJECT;
}

static void WalkAreaHits(const ShotManager* manager, TargetFamily family, ObjectList* list, int32_t slot)
{
    ShotPool& p = shotPool;
    for (GameObject* t = list->first; t; t = t->next) {
        if (!IsAreaTarget(family, t)) continue;
        bool lastBoxHit = false;
        // Every target box that touches deals the full damage, so a target touched by three boxes
        // loses three times the damage on one test frame.
        for (int32_t k = 0; k < 4; ++k) {
            int32_t bx = 0, by = 0;
            lastBoxHit = TestShotBoxes(slot, t, k, &bx, &by) != 0;
            if (!lastBoxHit || t->hitClass > HIT_CLASS_NORMAL) continue;
            PlaySoundEffect(SOUND_HIT);
            t->hitPoints -= p.shotDamage[slot];
            int32_t sparkX = (bx + BoxCentreX(t, k)) * 1024 / 2;
            int32_t sparkY = (by + BoxCentreY(t, k)) * 1024 / 2;
            SpawnImpactSparks(manager->particles, sparkX, sparkY, p.shotType[slot], p.shotAngle[slot]);
            if (family == FAMILY_STAGE_OBJECT) t->hitFlash = 255;
            // Several boxes can hit in one frame; the kill is counted once.
            if (t->hitPoints < 0 && t->state == OBJ_STATE_ACTIVE) DestroyTarget(manager, family, t);
        }
        // Only box 3's result decides: if it touched, the walk of this list stops, while hits on
        // boxes 0-2 alone let the walk go on to the next object. Area shots are not used up here.
        if (lastBoxHit) return;
    }
}

// ---- the hit animation and the blade's bounce ---------------------------------------------------

// The blade's new heading by the side it struck: the one heading it mirrors exactly, else the default.
struct BounceRule { int32_t from, to, otherwise; };
// Indexed by the side 1-4 from the hit tests; row 0 is never read, because side 0 skips the
// lookup. For example, side 1 turns a heading of 640 into 384 and any other heading into 128.
static const BounceRule kBounceBySide[5] = {
    {0, 0, 0}, {640, 384, 128}, {896, 640, 384}, {128, 896, 640}, {384, 128, 896},
};

static void RunHitAnimation(int32_t slot, int32_t side)
{
    ShotPool& p = shotPool;
    if (p.shotType[slot] == SHOT_TYPE_BLADE && p.shotWorkA[slot] == 0) {
        // A blade hit while shotBounceCooldown is 10 or more ends the blade: shotWorkA becomes 1,
        // so from the next call it plays the normal closing frames from frame 5.
        if (p.shotBounceCooldown[slot] >= 10 && side != 0) {
            p.shotWorkA[slot] = 1;
            return;
        }
        // Otherwise the blade bounces back to NEW with damage -1, which keeps UpdateShots from
        // point testing it while the damage stays negative. The cooldown is set to 12, so a hit
        // while it is still 10 or more ends the blade. With side 0 the heading is kept.
        p.shotAnimFrame[slot] = 1;
        p.shotState[slot] = SHOT_STATE_NEW;
        p.shotDamage[slot] = -1;
        p.shotBounceCooldown[slot] = 12;
        if (side != 0) {
            const BounceRule& rule = kBounceBySide[side];
            p.shotAngle[slot] = p.shotAngle[slot] == rule.from ? rule.to : rule.otherwise;
        }
        return;
    }
    StepShotAnimation(slot, 4);
    if (p.shotAnimFrame[slot] > 7) {
        p.shotState[slot] = SHOT_STATE_FREE;
        p.shotAnimTick[slot] = 0;
        p.shotAnimFrame[slot] = 0;
    }
}

static bool IsOffScreen(int32_t slot)
{
    int32_t sx = FieldToScreenX(shotPool.shotX[slot]);
    int32_t sy = FieldToScreenY(shotPool.shotY[slot]);
    return sx < CULL_LOW || sx > CULL_HIGH || sy < CULL_LOW || sy > CULL_HIGH;
}

// Types 6 and 13 are shells that only hurt once they burst.
static bool PassesThroughTargets(int32_t type) { return type == 6 || type == 13; }

void UpdateShots(ShotManager* manager)
{
    UpdateArmAim(manager, 1);
    UpdateArmAim(manager, 2);

    ShotPool& p = shotPool;
    for (int32_t slot = 0; slot < SHOT_SLOT_COUNT; ++slot) {
        // Every state above FREE runs its handler, HIT included, before the cull and hit tests.
        if (p.shotState[slot] > SHOT_STATE_FREE) RunShotHandler(manager, slot);
        // Culling comes after the handler so that a shot that just left the screen is freed before
        // it can hit anything.
        if (p.shotNoCull[slot] == 0 && IsOffScreen(slot)) p.shotState[slot] = SHOT_STATE_FREE;

        int32_t side = 0;
        if (p.shotState[slot] == SHOT_STATE_FLYING && p.shotDamage[slot] >= 0) {
            p.shotAnimTick[slot] = 0;
            // Bosses are tested first, then enemies, then stage objects. A walk that uses the shot
            // up stops the chain, and shot types 6 and 13 skip all three.
            if (!PassesThroughTargets(p.shotType[slot]) &&
                !WalkPointHits(manager, FAMILY_BOSS, manager->bosses, slot, &side) &&
                !WalkPointHits(manager, FAMILY_ENEMY, manager->enemies, slot, &side))
                WalkPointHits(manager, FAMILY_STAGE_OBJECT, manager->stageObjects, slot, &side);
        }
        if (p.shotState[slot] == SHOT_STATE_AREA && p.shotAge[slot] % 2 == 0) {
            WalkAreaHits(manager, FAMILY_BOSS, manager->bosses, slot);
            WalkAreaHits(manager, FAMILY_ENEMY, manager->enemies, slot);
            WalkAreaHits(manager, FAMILY_STAGE_OBJECT, manager->stageObjects, slot);
        }
        // A shot used up earlier in this frame starts its hit animation at once, with this frame's
        // side.
        if (p.shotState[slot] == SHOT_STATE_HIT) RunHitAnimation(slot, side);
    }
}
