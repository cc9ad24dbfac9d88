// Stage 2's enemy kinds: the horizontal flier and its spawner, the ground installations that
// scroll with the background (wall emitter, missile silo), the spinning divers, the mine
// launched by the stage's boss, and the missile ship's turret.
#include "enemies/enemy_stage2.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/spawn.h"
#include "enemies/enemy_family.h"

static const int32_t PX = 1024;

// Side from the spawn position: right when x > 0.
static int32_t SideOf(const GameObject* enemy) { return enemy->x > 0 ? 1 : -1; }

// ---- Kind 15, horizontal flier: crosses the field sideways while the ground carries it down.

static const int32_t FLIER_SPEED[4] = {12, 28, 44, 55};

void UpdateStage2EnemyKind15(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED: {
        const int32_t heading = SideOf(enemy) > 0 ? 512 : 0;
        SetUpEnemy(enemy, 40, 40, 18, FLIER_SPEED[difficulty]);
        enemy->angle = heading;
        enemy->angle2 = heading;
        break;
    }
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(enemy)) break;
        AdvanceAlong(enemy, enemy->angle2);
        enemy->y += scrollSpeed;
        AgeTick(enemy);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 16, wall emitter: on the right wall it lays beams across the field in timed
// windows; on the left wall it fires tall bullets.

static const int32_t EMITTER_RIGHT = 512;
static const int32_t EMITTER_MUZZLE = 15;
static const int32_t BEAM_CYCLE = 320;
// Where in the cycle the windows open, by difficulty group (easy and normal, hard and insane):
// the long beam kind from the first limit on, the short one from the second.
static const int32_t BEAM_LONG_FROM[2] = {230, 180};
static const int32_t BEAM_SHORT_FROM[2] = {150, 100};

void UpdateStage2EnemyKind16(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED: {
        const bool right = SideOf(enemy) > 0;
        SetUpEnemy(enemy, 1200, 1200, 0, 0);
        enemy->boxHalfW[0] = 16;
        enemy->boxHalfH[0] = 48;
        enemy->boxIsRect = 1;
        enemy->angle = 256;
        enemy->work[0] = right ? EMITTER_RIGHT : 0;
        enemy->animFrame = right ? 0 : 1;
        enemy->work[1] = (right ? -EMITTER_MUZZLE : EMITTER_MUZZLE) * PX;
        enemy->work[4] = 0;
        break;
    }
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(enemy)) break;
        enemy->y += scrollSpeed;
        AgeTick(enemy);
        if (enemy->work[0] == EMITTER_RIGHT) {
            const int32_t group = difficulty > DIFFICULTY_NORMAL ? 1 : 0;
            const int32_t m = stageFrame % ScaleIntervalNarrow(BEAM_CYCLE);
            int32_t kind = 0;
            if (m >= ScaleIntervalNarrow(BEAM_LONG_FROM[group]))
                kind = 33;
            else if (m >= ScaleIntervalNarrow(BEAM_SHORT_FROM[group]))
                kind = 34;
            if (kind != 0)
                FireAttachedBullet(manager->bulletsB, manager->bulletsB, enemy->x, enemy->y, 120, 0, kind, -1, enemy);
            // The beams take their heading from here: across the field to the left.
            enemy->work[4] = 512;
        } else if (stageFrame % ScaleInterval(80) == 0) {
            FireEnemyBullet(manager->bulletsB, manager->bulletsB, enemy->x + EMITTER_MUZZLE * PX, enemy->y, 15, 0, 23,
                            -2);
        }
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) LargeDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 17, missile silo: opens its hatch, launches a homing missile upward, closes.

enum SiloHatch { SILO_CLOSED = 0, SILO_OPENING = 1, SILO_CLOSING = 2 };
static const int32_t SILO_OPEN_FRAME = 3;

void UpdateStage2EnemyKind17(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpEnemy(enemy, 600, 600, 20, 0);
        enemy->boxY[0] = 11;
        enemy->angle = 256;
        enemy->work[0] = SILO_CLOSED;
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(enemy)) break;
        enemy->y += scrollSpeed;
        AgeTick(enemy);
        const bool frameStep = enemy->age % 4 == 0;
        // A silo that is due starts opening in the same frame.
        if (enemy->work[0] == SILO_CLOSED && stageFrame % ScaleInterval(48) == 0) enemy->work[0] = SILO_OPENING;
        if (enemy->work[0] == SILO_OPENING) {
            if (frameStep && ++enemy->animFrame > SILO_OPEN_FRAME) {
                enemy->animFrame = SILO_OPEN_FRAME;
                SpawnEnemy(5, manager->enemies, enemy->x, enemy->y, 768);
                enemy->work[0] = SILO_CLOSING;
            }
        } else if (enemy->work[0] == SILO_CLOSING) {
            if (frameStep && --enemy->animFrame <= 0) {
                enemy->animFrame = 0;
                enemy->work[0] = SILO_CLOSED;
            }
        }
        break;
    }
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 18, flier spawner: rides the ground down, releasing fliers at a rate by difficulty.

static const int32_t FLIER_EVERY[4] = {50, 30, 20, 15};

void UpdateStage2EnemyKind18(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpSpawner(enemy);
        break;
    case OBJ_STATE_ACTIVE:
        AgeTick(enemy);
        enemy->y += scrollSpeed;
        if (enemy->age % FLIER_EVERY[difficulty] == 0) SpawnEnemy(15, manager->enemies, enemy->x, enemy->y, 256);
        break;
    default: break;  // no death sequence: it waits for the stage's lists to be cleared
    }
}

// ---- Kinds 19 and 20, spinning divers: cross the field (19 from the side, 20 from the top),
// brake while firing aimed shots, then turn to the player and dive ever faster.

enum DiverPhase { DIVER_CROSSING = 0, DIVER_BRAKING = 1, DIVER_DIVING = 2 };
static const int32_t DIVER_SPIN = 16;
static const int32_t DIVER_BRAKE = 2;

struct SpinningDiver {
    int32_t speed;
    int32_t drift;  // field units a frame, downward
    bool sideways;  // crossing ends past the far third of the field, else low enough
};
static const SpinningDiver SIDE_DIVER = {60, 512, true};
static const SpinningDiver TOP_DIVER = {56, 0, false};

static bool DiverCrossed(const SpinningDiver& diver, const GameObject* enemy)
{
    const int32_t line = 80 * PX;
    if (!diver.sideways) return enemy->y >= line;
    return enemy->work[0] > 0 ? enemy->x <= -line : enemy->x >= line;
}

static void UpdateSpinningDiver(EnemyManager* manager, GameObject* enemy, const SpinningDiver& diver)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpEnemy(enemy, 40, 40, 18, diver.speed);
        enemy->angle2 = WrapAngle(enemy->angle2);
        enemy->angle = 256;
        enemy->work[0] = SideOf(enemy);
        enemy->work[1] = DIVER_CROSSING;
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(enemy)) break;
        enemy->angle = WrapAngle(enemy->angle + DIVER_SPIN * enemy->work[0]);
        switch (enemy->work[1]) {
        case DIVER_CROSSING:
            if (DiverCrossed(diver, enemy)) enemy->work[1] = DIVER_BRAKING;
            break;
        case DIVER_BRAKING:
            enemy->speed -= DIVER_BRAKE;
            if (enemy->speed <= 0) {
                enemy->angle2 = AimAtPlayer(manager, enemy);
                enemy->speed = 0;
                enemy->work[1] = DIVER_DIVING;
            }
            break;
        case DIVER_DIVING:
            if (enemy->age % 2 == 0) enemy->speed++;
            break;
        default: break;
        }
        AdvanceAlong(enemy, enemy->angle2);
        enemy->y += diver.drift;
        AgeTick(enemy);
        if (enemy->work[1] == DIVER_BRAKING && stageFrame % ScaleInterval(16) == 0)
            FireEnemyBullet(manager->bulletsA, manager->bulletsA, enemy->x, enemy->y, 15, AimAtPlayer(manager, enemy),
                            3, 0);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

void UpdateStage2EnemyKind19(EnemyManager* manager, GameObject* enemy) { UpdateSpinningDiver(manager, enemy, SIDE_DIVER); }

void UpdateStage2EnemyKind20(EnemyManager* manager, GameObject* enemy) { UpdateSpinningDiver(manager, enemy, TOP_DIVER); }

// ---- Kind 21, spinning mine: drifts out along its launch heading, slowing once armed, and
// bursts into four bullets however it dies.

static const int32_t MINE_ARMED_FRAME = 3;
static const int32_t MINE_SLOWEST = 8;

void UpdateStage2EnemyKind21(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpEnemy(enemy, 20, 0, 17, 16);
        enemy->angle = WrapAngle(enemy->angle);
        enemy->angle2 = WrapAngle(enemy->angle2);
        enemy->vy = 2048;
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(enemy)) break;
        if (enemy->animFrame == MINE_ARMED_FRAME) SlowDown(enemy, MINE_SLOWEST);
        AdvanceAlong(enemy, enemy->angle2);
        AgeTick(enemy);
        if (enemy->age % 4 == 0 && enemy->animFrame < MINE_ARMED_FRAME) enemy->animFrame++;
        enemy->angle = WrapAngle(enemy->angle + (enemy->angle2 <= 256 ? -3 : 3));
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) {
            SmallDeathBurst(manager, enemy);
            for (int32_t quarter = 0; quarter < 4; quarter++)
                FireEnemyBullet(manager->bulletsA, manager->bulletsA, enemy->x, enemy->y, 20,
                                WrapAngle(enemy->angle + 256 * quarter), 4, 0);
        }
        break;
    default: break;
    }
}

// ---- Kind 22, turret on the missile ship: three-shot fans in bursts while the ship stands.

void UpdateStage2EnemyKind22(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED: SetUpTurret(enemy); break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(enemy)) break;
        enemy->work[2] = TurnTowardAngle(AimAtPlayer(manager, enemy), enemy->work[2], 10);
        enemy->angle = enemy->work[2];
        TurretStep(enemy);
        if (CarrierPhase(enemy) != CARRIER_STOPPED || difficulty == DIFFICULTY_EASY) break;
        const int32_t m = enemy->age % ScaleInterval(56);
        if (m != 0 && m != 2 && m != 4) break;
        FireFromPoint(manager, enemy, -24, 16, enemy->angle, 20, enemy->angle + 3, 3);
        FireFromPoint(manager, enemy, 0, 16, enemy->angle, 20, enemy->angle, 3);
        FireFromPoint(manager, enemy, 24, 16, enemy->angle, 20, enemy->angle - 3, 3);
        break;
    }
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

void UpdateStage2Enemy(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->kind) {
    case 15: UpdateStage2EnemyKind15(manager, enemy); break;
    case 16: UpdateStage2EnemyKind16(manager, enemy); break;
    case 17: UpdateStage2EnemyKind17(manager, enemy); break;
    case 18: UpdateStage2EnemyKind18(manager, enemy); break;
    case 19: UpdateStage2EnemyKind19(manager, enemy); break;
    case 20: UpdateStage2EnemyKind20(manager, enemy); break;
    case 21: UpdateStage2EnemyKind21(manager, enemy); break;
    case 22: UpdateStage2EnemyKind22(manager, enemy); break;
    default: break;
    }
}
