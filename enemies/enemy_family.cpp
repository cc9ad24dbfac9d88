// The enemy family: its per-frame walk with the rules every enemy obeys, the (kind, stage)
// dispatch and the shared terms the handlers are written in.
#include "enemies/enemy_family.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "enemies/enemies.h"
#include "enemies/player_contact.h"

// ---- The handler table: cull margin and large-enemy weight of each (kind, stage) pair.

enum {
    COMMON_KIND_COUNT = 15,      // kinds 0-14 behave alike on every stage
    FIRST_STAGE_KIND = 15,
    STAGE_KIND_COUNT = 15,       // kinds 15-29 belong to the stage
    STAGE_COUNT = 6,
    DEFAULT_CULL_MARGIN = 120,   // px beyond the field's half size
    // A ram costs the enemy this many hit points.
    CONTACT_DAMAGE = 80,
};

// Each entry is indexed by kind. The orbiter (kind 11) alone weighs 1, so orbiters count toward
// crowding.
const EnemyPairRule commonKindRules[COMMON_KIND_COUNT] = {
    {120, 0}, {160, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {180, 0},
    {240, 0}, {120, 0}, {120, 0}, {160, 1}, {120, 0}, {180, 0}, {120, 0},
};

// [stage - 1][kind - 15]; pairs without a handler keep the default.
const EnemyPairRule stageKindRules[STAGE_COUNT][STAGE_KIND_COUNT] = {
    // stage 1
    {{120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0},
     {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}},
    // stage 2: kinds 15-20 count as large
    {{120, 1}, {120, 1}, {120, 1}, {120, 1}, {120, 1}, {120, 1}, {120, 0}, {120, 0},
     {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}},
    // stage 3
    {{120, 0}, {180, 1}, {180, 2}, {120, 0}, {180, 1}, {180, 2}, {240, 0}, {600, 0},
     {240, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}},
    // stage 4
    {{120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0},
     {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}},
    // stage 5
    {{120, 0}, {120, 0}, {120, 0}, {120, 0}, {240, 0}, {240, 0}, {240, 0}, {240, 0},
     {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}},
    // stage 6
    {{120, 0}, {120, 0}, {120, 0}, {120, 1}, {120, 0}, {120, 0}, {120, 0}, {120, 0},
     {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}},
};

// Common kinds ignore the stage. Stage kinds need stage 1–6, and anything else gets {120, 0}. For
// example, kind 17 on stage 3 gives stageKindRules[2][2] = {180, 2}.
EnemyPairRule EnemyRuleFor(int32_t kind, int32_t stageNumber)
{
    if (kind >= 0 && kind < COMMON_KIND_COUNT) return commonKindRules[kind];
    const int32_t column = kind - FIRST_STAGE_KIND;
    if (column >= 0 && column < STAGE_KIND_COUNT && stageNumber >= 1 && stageNumber <= STAGE_COUNT)
        return stageKindRules[stageNumber - 1][column];
    return EnemyPairRule{DEFAULT_CULL_MARGIN, 0};
}

// Kinds 0-14 run the same handler everywhere; kinds 15-29 go to their stage's file, which does
// nothing for a kind it does not know. Any other kind, or a stage outside 1-6, has no handler.
static void RunEnemyHandler(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->kind) {
    case 0: UpdateEnemyKind0(manager, enemy); return;
    case 1: UpdateEnemyKind1(manager, enemy); return;
    case 2: UpdateEnemyKind2(manager, enemy); return;
    case 3: UpdateEnemyKind3(manager, enemy); return;
    case 4: UpdateEnemyKind4(manager, enemy); return;
    case 5: UpdateEnemyKind5(manager, enemy); return;
    case 6: UpdateEnemyKind6(manager, enemy); return;
    case 7: UpdateEnemyKind7(manager, enemy); return;
    case 8: UpdateEnemyKind8(manager, enemy); return;
    case 9: UpdateEnemyKind9(manager, enemy); return;
    case 10: UpdateEnemyKind10(manager, enemy); return;
    case 11: UpdateEnemyKind11(manager, enemy); return;
    case 12: UpdateEnemyKind12(manager, enemy); return;
    case 13: UpdateEnemyKind13(manager, enemy); return;
    case 14: UpdateEnemyKind14(manager, enemy); return;
    default: break;
    }
    // Kinds 15 to 29 are sent by the global stage, not by the kind.
    if (enemy->kind < FIRST_STAGE_KIND || enemy->kind >= FIRST_STAGE_KIND + STAGE_KIND_COUNT) return;
    switch (stage) {
    case 1: UpdateStage1Enemy(manager, enemy); break;
    case 2: UpdateStage2Enemy(manager, enemy); break;
    case 3: UpdateStage3Enemy(manager, enemy); break;
    case 4: UpdateStage4Enemy(manager, enemy); break;
    case 5: UpdateStage5Enemy(manager, enemy); break;
    case 6: UpdateStage6Enemy(manager, enemy); break;
    default: break;
    }
}

// ---- The walk.

// Only the link itself is looked at: the record it names may already be gone.
static bool HasParentLink(const GameObject* enemy) { return enemy->parent.ptr != nullptr; }

// The stage-event marker (0) and the item carrier (13) outlive the end of a stage.
static bool SparedByKillAll(const GameObject* enemy) { return enemy->kind == 0 || enemy->kind == 13; }

// Any one of three conditions is enough: the battle is cleared, the boss timer has run out, or the
// kill-all timer is running.
static bool KillAllInForce() { return battlePhase == BATTLE_PHASE_CLEARED || bossTimer == 0 || killAllTimer > 0; }

// Dying and removed enemies are not alive, so they can neither ram nor be killed again.
static bool IsAlive(const GameObject* enemy)
{
    return enemy->state == OBJ_STATE_SPAWNED || enemy->state == OBJ_STATE_ACTIVE;
}

// The ship runs into an enemy: a shield takes the blow (three shields drop to one), or the
// ship is lost; the enemy takes 80 points and, below 0, dies as if shot.
static void RamPlayer(EnemyManager* manager, GameObject* enemy)
{
    PlayerTakesContact(manager->player, manager->particles, manager->sparks);
    enemy->hitPoints -= CONTACT_DAMAGE;
    // The test is "below 0", so an enemy left at exactly 0 survives. A 30-point egg dies on its
    // first ram.
    if (enemy->hitPoints < 0) DestroyWithScoreAndItem(manager->player, manager->items, enemy, manager->sparks);
}

// The margin is in pixels beyond the half field and is scaled by 1024 to position units.
static bool OutsideCullBox(const GameObject* enemy, int32_t margin)
{
    const int32_t reachX = (fieldHalfWidth + margin) * 1024;
    const int32_t reachY = (fieldHalfHeight + margin) * 1024;
    return enemy->x < -reachX || enemy->x > reachX || enemy->y < -reachY || enemy->y > reachY;
}

// During a boss fight the multiplier follows the timer. With a start of 1000, half is 500: a timer
// of 750 gives 250 × 24 / 500 + 8 = 20, and a timer of 250 gives 4. Otherwise a tangible active
// enemy loses 1 every maxHitPoints × 10 / 1000 + 2 ticks (every 3 ticks at 100 hit points), down
// to 1.
void UpdateScoreMultiplier(GameObject* object)
{
    if (bossTimer < bossTimerStart) {
        const int32_t half = bossTimerStart / 2;
        if (half <= 0) {
            object->multiplier = 0;   // a fight that started at 1 or less is already over
        } else if (bossTimer < half) {
            object->multiplier = bossTimer * 8 / half;
        } else {
            object->multiplier = (bossTimer - half) * 24 / half + 8;
        }
    } else if (object->hitClass > HIT_CLASS_INTANGIBLE && object->multiplier > 1 && object->state == OBJ_STATE_ACTIVE &&
               object->age % (object->maxHitPoints * 10 / 1000 + 2) == 0) {
        object->multiplier -= 1;
    }
    if (object->multiplier < 1) object->multiplier = 1;
}

void UpdateEnemies(EnemyManager* manager)
{
    ObjectList* list = manager->enemies;
    const GameObject* player = &manager->player->record;
    // Weights are added before the removal check, so enemies leaving this walk still count.
    int32_t largeCount = 0;
    GameObject* enemy = list->first;
    while (enemy) {
        // Any kind other than 0, 2 and 13 clears fieldQuiet; this walk never sets it.
        if (enemy->kind != 0 && enemy->kind != 2 && enemy->kind != 13) fieldQuiet = 0;
        // The handler runs first, so the rules below see the state it chose this tick.
        RunEnemyHandler(manager, enemy);
        const EnemyPairRule rule = EnemyRuleFor(enemy->kind, stage);
        largeCount += rule.largeWeight;

        // Removal is decided before the rules below: a culled enemy gets one more handler call
        // in the next walk, so it can still be caught by its parent's death.
        if (enemy->state == OBJ_STATE_REMOVE) {
            // The node that RemoveNode returns is taken as the next one to visit.
            enemy = RemoveNode(list, enemy);
            continue;
        }
        if (IsAlive(enemy) && !SparedByKillAll(enemy) && KillAllInForce()) StartEnemyDeath(enemy);
        // Ramming needs a tangible enemy while the player has neither respawnTimer nor
        // invincibleTimer running.
        if (IsAlive(enemy) && enemy->hitClass >= HIT_CLASS_NORMAL && respawnTimer == 0 && invincibleTimer == 0 &&
            TestObjectHit(player, enemy) == 1)
            RamPlayer(manager, enemy);
        if (OutsideCullBox(enemy, rule.cullMargin)) enemy->state = OBJ_STATE_REMOVE;
        // A child whose parent is gone reads it as state 0 and goes down with it.
        const int32_t parentState = ParentState(enemy);
        if (HasParentLink(enemy) && (parentState == OBJ_STATE_REMOVE || parentState == OBJ_STATE_DYING) &&
            enemy->state < OBJ_STATE_DYING)
            StartEnemyDeath(enemy);
        // The multiplier is updated for every enemy still in the list, including those marked for
        // removal this tick.
        UpdateScoreMultiplier(enemy);
        enemy = enemy->next;
    }
    // kind 12 reads this total on its first tick during the next walk.
    largeEnemyCount = static_cast<int16_t>(largeCount);
}

int32_t TouchesStageObject(EnemyManager* manager, GameObject* enemy)
{
    for (const GameObject* object = manager->stageObjects->first; object; object = object->next) {
        // The stage object must be tangible, active and have a non-zero step; the first hit found
        // returns 1.
        if (object->hitClass > HIT_CLASS_INTANGIBLE && object->state == OBJ_STATE_ACTIVE && object->step != 0 &&
            TestObjectHit(enemy, object) == 1)
            return 1;
    }
    return 0;
}

void BlowUpOnStageObject(EnemyManager* manager, GameObject* enemy)
{
    if (TouchesStageObject(manager, enemy)) StartEnemyDeath(enemy);
}

void StartEnemyDeath(GameObject* enemy)
{
    enemy->state = OBJ_STATE_DYING;
    // Resetting step restarts EnemyDeathStep's count at 1, 2, 3.
    enemy->step = 0;
}

// ---- The shared terms.

void SetUpEnemy(GameObject* enemy, int32_t hitPoints, int32_t scoreValue, int32_t radius, int32_t speed)
{
    // The state is set to active here, so the spawned state lasts a single handler call.
    enemy->state = OBJ_STATE_ACTIVE;
    // With delay 0, EnemyStarted returns true on the first active tick.
    enemy->delay = 0;
    enemy->vx = 0;
    enemy->vy = 0;
    enemy->dropItem = 0;
    enemy->animTick = 0;
    enemy->animFrame = 0;
    enemy->age = 0;
    enemy->step = 0;
    enemy->hitPoints = hitPoints;
    enemy->maxHitPoints = hitPoints;
    enemy->scoreValue = scoreValue;
    enemy->hitClass = HIT_CLASS_NORMAL;
    enemy->boxIsRect = 0;
    enemy->boxX[0] = 0;
    enemy->boxY[0] = 0;
    enemy->boxHalfW[0] = radius;
    enemy->boxHalfH[0] = radius;
    enemy->speed = speed;
}

bool EnemyStarted(GameObject* enemy)
{
    // While step is 0, delay counts down, and the tick on which it goes below zero already counts
    // as started. For example, delay 2 gives false, false, true.
    if (enemy->step == 0) {
        enemy->delay--;
        if (enemy->delay < 0) enemy->step = 1;
    }
    return enemy->step == 1;
}

bool EnemyDeathStep(GameObject* enemy)
{
    // The death count runs 1, 2, 3: it returns true only at 2 and removes the enemy at 3.
    enemy->step++;
    if (enemy->step >= 3) enemy->state = OBJ_STATE_REMOVE;
    return enemy->step == 2;
}

void AdvanceAlong(GameObject* object, int32_t heading)
{
    heading = WrapAngle(heading);   // spawn headings come straight from the script
    // Velocity is rebuilt from the heading on every call, so speed changes take effect at once.
    object->vx = cosTable[heading] * object->speed;
    object->vy = sinTable[heading] * object->speed;
    object->x += object->vx;
    object->y += object->vy;
}

int32_t AimAtPlayer(const EnemyManager* manager, const GameObject* object)
{
    const GameObject* player = &manager->player->record;
    return ComputeAimAngle(object->x, object->y, player->x, player->y);
}

// Age runs from 0 to 65534 and then wraps to 0.
void AgeTick(GameObject* object) { object->age = (object->age + 1) % 65535; }

bool EvenAge(const GameObject* object) { return object->age % 2 == 0; }

bool HardOrInsane() { return difficulty > DIFFICULTY_NORMAL; }

void SlowDown(GameObject* object, int32_t floor)
{
    object->speed -= 1;
    if (object->speed < floor) object->speed = floor;
}

void SpeedUp(GameObject* object, int32_t cap)
{
    object->speed += 1;
    if (object->speed > cap) object->speed = cap;
}

// The clamp runs on every call, so a speed already above cap drops to cap even on a tick without a
// gain.
void AccelerateEvery(GameObject* object, int32_t n, int32_t cap)
{
    if (object->age % n == 0) object->speed++;
    if (object->speed > cap) object->speed = cap;
}

// Frames run from 0 to last, advancing on ticks whose age is a multiple of n.
void CycleFrames(GameObject* object, int32_t n, int32_t last)
{
    if (object->age % n != 0) return;
    object->animFrame++;
    if (object->animFrame > last) object->animFrame = 0;
}

void FrameToggle(GameObject* object, int32_t n) { CycleFrames(object, n, 1); }

// The frame climbs one step every 3 ticks until it enters the loop between frames 4 and 5.
void FlickerFrames(GameObject* object)
{
    if (object->age % 3 != 0) return;
    object->animFrame++;
    if (object->animFrame > 5) object->animFrame = 4;
}

// side and forward offset the muzzle relative to heading along; the shot then flies at heading
// with the given speed and kind.
void FireFromPoint(const EnemyManager* manager, const GameObject* object, int32_t side, int32_t forward,
                   int32_t along, int32_t speed, int32_t heading, int32_t kind)
{
    FireEnemyBullet(manager->bulletsA, manager->bulletsA, OffsetXAlongHeading(object->x, side, forward, along),
                    OffsetYAlongHeading(object->y, side, forward, along), speed, heading, kind, 0);
}

// One gate per third of the field is set to 8: x ≤ −80 px sets entry 0, x ≥ 80 px sets entry 4,
// and anything between sets entry 2.
void HoldColumnGate(const GameObject* enemy)
{
    const int32_t edge = 80 * 1024;
    if (enemy->x <= -edge)
        scriptGate[0] = 8;
    else if (enemy->x < edge)
        scriptGate[2] = 8;
    else
        scriptGate[4] = 8;
}

void SetUpSpawner(GameObject* spawner)
{
    SetUpEnemy(spawner, 0, 0, 0, 0);
    spawner->hitClass = HIT_CLASS_INTANGIBLE;
    // step 1 marks the spawner as already started, so no delay is counted.
    spawner->step = 1;
}

void SetUpTurret(GameObject* turret)
{
    SetUpEnemy(turret, 70, 70, 25, 0);
    turret->hitClass = HIT_CLASS_INTANGIBLE;
    // Every work slot starts at 0, so CarrierPhase-driven logic begins from phase 0.
    for (int32_t& w : turret->work) w = 0;
}

void TurretStep(GameObject* turret)
{
    // The turret follows its carrier at a fixed offset. Without a parent, it stays where it is.
    if (const GameObject* carrier = GetParent(turret)) {
        turret->x = carrier->x + turret->offsetX;
        turret->y = carrier->y + turret->offsetY;
    }
    AgeTick(turret);
    turret->animFrame = 0;
}

int32_t CarrierPhase(const GameObject* turret)
{
    const GameObject* carrier = GetParent(turret);
    // Without a parent the phase reads as 0.
    return carrier ? carrier->work[0] : 0;
}

void PuffBlast(ObjectList* particles, int32_t x, int32_t y, int32_t rows)
{
    SpawnExplosion(particles, x, y, 0, 0, 0, 1, 0 + rows);
}

void SparkBlast(ObjectList* particles, int32_t x, int32_t y, int32_t rows)
{
    SpawnExplosion(particles, x, y, 16, 0, 102, 2, 4 + rows);
}

void DebrisBlast(ObjectList* particles, int32_t x, int32_t y, int32_t rows)
{
    SpawnExplosion(particles, x, y, 16, 0, 3, 2, 8 + rows);
}

void CentreBlast(ObjectList* particles, int32_t x, int32_t y, int32_t rows)
{
    SpawnExplosion(particles, x, y, 20, 0, 3, 0, 8 + rows);
}

void CornerBlast(ObjectList* particles, int32_t x, int32_t y, int32_t rows)
{
    SpawnExplosion(particles, x, y, 20, 10, 102, 1, 2 + rows);
}

void CornerBlasts(ObjectList* particles, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t rows)
{
    const int32_t corners[4][2] = {{-dx, -dy}, {dx, -dy}, {-dx, dy}, {dx, dy}};
    // Blasts land at the four corners, ±dx and ±dy px from the centre.
    for (const auto& c : corners) CornerBlast(particles, x + c[0] * 1024, y + c[1] * 1024, rows);
}

void SmallDeathBurst(const EnemyManager* manager, const GameObject* enemy)
{
    PuffBlast(manager->particles, enemy->x, enemy->y, COMMON_EXPLOSION_ROWS);
    SparkBlast(manager->particles, enemy->x, enemy->y, COMMON_EXPLOSION_ROWS);
    DebrisBlast(manager->particles, enemy->x, enemy->y, COMMON_EXPLOSION_ROWS);
}

void SmallDeathBurstPuffLast(const EnemyManager* manager, const GameObject* enemy, int32_t rows)
{
    // The same three blasts as SmallDeathBurst are used, with the puff spawned last and the row
    // count chosen by the caller.
    SparkBlast(manager->particles, enemy->x, enemy->y, rows);
    DebrisBlast(manager->particles, enemy->x, enemy->y, rows);
    PuffBlast(manager->particles, enemy->x, enemy->y, rows);
}

void CornerDeathBurst(const EnemyManager* manager, const GameObject* enemy, int32_t dx, int32_t dy)
{
    CentreBlast(manager->particles, enemy->x, enemy->y, COMMON_EXPLOSION_ROWS);
    CornerBlasts(manager->particles, enemy->x, enemy->y, dx, dy, COMMON_EXPLOSION_ROWS);
}

// The corners are placed 48 px out on each axis.
void LargeDeathBurst(const EnemyManager* manager, const GameObject* enemy) { CornerDeathBurst(manager, enemy, 48, 48); }
