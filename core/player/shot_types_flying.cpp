// Point shots that fly on their own: the straight shots, the homing missiles and the burst shot.
#include <cstdint>

#include "core/player/shot_types_common.h"

// ---- straight shots (types 0, 1, 10, 18) ----------------------------------------------------

struct StraightShot {
    int16_t type, damage, speed, radius;
};

static const StraightShot kStraightShots[] = {
    {0, 60, 96, 4},
    {1, 50, 112, 4},
    {10, 90, 104, 4},
    {18, 90, 150, 8},
};

static const StraightShot& StraightShotOf(int32_t type)
{
    for (const StraightShot& s : kStraightShots)
        if (s.type == type) return s;
    return kStraightShots[0];
}

void RunStraightShot(int32_t slot)
{
    if (IsFirstRun(slot)) {
        const StraightShot& s = StraightShotOf(shotPool.shotType[slot]);
        SetUpShot(slot, SHOT_STATE_FLYING, s.damage);
        SetShotSpeed(slot, s.speed);
        SetShotRadius(slot, s.radius);
        shotPool.shotAnimFrame[slot] = 0;
    }
    // Once hit, the shot stays where it stopped while its hit animation plays.
    if (shotPool.shotState[slot] != SHOT_STATE_FLYING) return;
    CycleShotFrame(slot);
    MoveShot(slot);
}

// ---- homing missiles (types 4, 12) --------------------------------------------------------------

struct HomingShot {
    int16_t type, damage, speed, turnLimit, weapon;
};

static const HomingShot kHomingShots[] = {
    {4, 115, 75, 36, 5},
    {12, 100, 60, 24, 12},
};

enum { HOMING_START_BEST = 10000000 };

static const HomingShot& HomingShotOf(int32_t type) { return type == 12 ? kHomingShots[1] : kHomingShots[0]; }

// Keeps in *best the target strictly nearest to (x, y), by squared whole-px distance.
static void SeekNearer(const ObjectList* list, bool stageObjects, int32_t x, int32_t y, int64_t* bestDistance,
                       const GameObject** best)
{
    for (const GameObject* t = list->first; t; t = t->next) {
        if (t->state != OBJ_STATE_ACTIVE || t->step == 0) continue;
        if (stageObjects ? t->hitClass != HIT_CLASS_STAGE_OBJECT : t->hitClass < HIT_CLASS_STAGE_OBJECT) continue;
        int64_t dx = (x - t->x) / 1024;
        int64_t dy = (y - t->y) / 1024;
        int64_t d = dx * dx + dy * dy;
        if (d < *bestDistance) {
            *bestDistance = d;
            *best = t;
        }
    }
}

static void SteerMissile(const ShotManager* manager, int32_t slot, const HomingShot& h)
{
    ShotPool& p = shotPool;
    int64_t bestDistance = HOMING_START_BEST;
    const GameObject* target = nullptr;
    SeekNearer(manager->bosses, false, p.shotX[slot], p.shotY[slot], &bestDistance, &target);
    SeekNearer(manager->enemies, false, p.shotX[slot], p.shotY[slot], &bestDistance, &target);
    SeekNearer(manager->stageObjects, true, p.shotX[slot], p.shotY[slot], &bestDistance, &target);
    if (!target) return;
    int32_t aim = ComputeAimAngle(p.shotX[slot], p.shotY[slot], target->x, target->y) % 1024;
    p.shotAngle[slot] = TurnTowardAngle(aim, p.shotAngle[slot], h.turnLimit);
    SetShotSpeed(slot, h.speed);
}

void RunHomingShot(const ShotManager* manager, int32_t slot)
{
    ShotPool& p = shotPool;
    const HomingShot& h = HomingShotOf(p.shotType[slot]);
    if (IsFirstRun(slot)) {
        SetUpShot(slot, SHOT_STATE_FLYING, h.damage);
        SetShotSpeed(slot, h.speed);
        SetShotRadius(slot, 4);
        p.shotAnimFrame[slot] = 0;
    }
    if (!IsOwnersWeapon(slot, h.weapon)) FizzleShot(slot);
    if (p.shotState[slot] != SHOT_STATE_FLYING) return;
    AdvanceShotAge(slot);
    // The missile steers on every second frame only, and turns its picture then.
    if (p.shotAge[slot] % 2 == 0) {
        p.shotAnimFrame[slot] += 1;
        if (p.shotAnimFrame[slot] >= 5) p.shotAnimFrame[slot] = 1;
        SteerMissile(manager, slot, h);
    }
    MoveShot(slot);
}

// ---- the burst shot (type 8) --------------------------------------------------------------------

// The burst flies relative to the ship: its start point and travel are kept apart from the ship's
// position, so the whole burst, hit sparks included, moves with the ship.
void RunBurstShot(const ShotManager* manager, int32_t slot)
{
    ShotPool& p = shotPool;
    const GameObject* player = &manager->player->record;
    if (IsFirstRun(slot)) {
        SetUpShot(slot, SHOT_STATE_FLYING, 110);
        SetShotSpeed(slot, 128);
        SetShotRadius(slot, 4);
        p.shotAnimFrame[slot] = 0;
        p.shotPierce[slot] = 1;
        p.shotStartX[slot] -= player->x;
        p.shotStartY[slot] -= player->y;
        p.shotWorkB[slot] = p.shotWorkC[slot] = 0;
    }
    if (p.shotState[slot] == SHOT_STATE_FLYING) {
        CycleShotFrame(slot);
        p.shotWorkB[slot] += p.shotVX[slot];
        p.shotWorkC[slot] += p.shotVY[slot];
    }
    if (p.shotState[slot] == SHOT_STATE_FLYING || p.shotState[slot] == SHOT_STATE_HIT) {
        p.shotX[slot] = player->x + p.shotStartX[slot] + p.shotWorkB[slot];
        p.shotY[slot] = player->y + p.shotStartY[slot] + p.shotWorkC[slot];
    }
}
