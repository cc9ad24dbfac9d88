// Stage 4's enemy kinds: two heavy droppers that fall into the field, brake and burst (kind 15
// into homing missiles, kind 16 into a ring of bullets), and the weaving drone whose speed
// follows the battleship's door. None scores or drops anything.
#include "enemies/enemy_family.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/spawn.h"

static const int32_t PX = 1024;

// The set-up the three kinds share: active at once, no score, heading down, box 0 as given (px).
struct Stage4Body {
    int32_t hitPoints;
    int32_t boxX;
    int32_t halfW;
    int32_t halfH;
    uint8_t isRect;
    int32_t speed;
};
static const Stage4Body dropperMissiles = {200, 19, 10, 28, 1, 56};
static const Stage4Body dropperRing = {100, 0, 10, 19, 0, 56};
static const Stage4Body drone = {40, 0, 18, 18, 0, 48};

static void SetUpStage4Enemy(GameObject* enemy, const Stage4Body& body)
{
    SetUpEnemy(enemy, body.hitPoints, 0, 0, body.speed);
    enemy->boxIsRect = body.isRect;
    enemy->boxX[0] = body.boxX;
    enemy->boxY[0] = 0;
    enemy->boxHalfW[0] = body.halfW;
    enemy->boxHalfH[0] = body.halfH;
    enemy->angle = 256;
}

// ---- Kinds 15 and 16, the droppers.

enum { DROPPER_MISSILES = 8, DROPPER_RING_BULLETS = 16, DROPPER_RING_SPEED = 12 };

// What a dropper leaves when it bursts, however it died.
static void DropperBurst(EnemyManager* manager, const GameObject* enemy)
{
    SmallDeathBurst(manager, enemy);
    if (enemy->kind == 15) {
        for (int32_t i = 0; i < DROPPER_MISSILES; ++i)
            SpawnEnemy(5, manager->enemies, enemy->x, enemy->y, i * 1024 / DROPPER_MISSILES);
    } else {
        for (int32_t i = 0; i < DROPPER_RING_BULLETS; ++i)
            FireEnemyBullet(manager->bulletsA, manager->bulletsA, enemy->x, enemy->y, DROPPER_RING_SPEED,
                            i * 1024 / DROPPER_RING_BULLETS, 3, 0);
    }
}

static void UpdateDropper(EnemyManager* manager, GameObject* enemy, const Stage4Body& body)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpStage4Enemy(enemy, body);
        return;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(enemy)) return;
        AdvanceAlong(enemy, enemy->angle);
        // Brakes from the centre line down and bursts by itself when it stops; it keeps its step
        // (1), so unlike a kill its burst comes in the very next update.
        if (enemy->y >= 0) {
            enemy->speed--;
            if (enemy->speed < 0) {
                enemy->state = OBJ_STATE_DYING;
                enemy->speed = 0;
            }
        }
        AgeTick(enemy);
        FlickerFrames(enemy);
        return;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) DropperBurst(manager, enemy);
        return;
    default: return;
    }
}

void UpdateStage4EnemyKind15(EnemyManager* manager, GameObject* enemy) { UpdateDropper(manager, enemy, dropperMissiles); }
void UpdateStage4EnemyKind16(EnemyManager* manager, GameObject* enemy) { UpdateDropper(manager, enemy, dropperRing); }

// ---- Kind 17, the weaving drone: sinks fast while the battleship's door is low, slows and fires
// aimed shots while it is high. work: [0] weave step, [1] weave phase, [2] sideways speed.

enum {
    DRONE_FASTEST = 48,
    DRONE_SLOWEST = 12,
    DRONE_SPEED_STEP = 2,
    DRONE_WEAVE_STEP = 8,
    DRONE_SIDEWAYS = 18,
    DRONE_FIRE_EVERY = 20,
    DRONE_SHOT_SPEED = 24,
};
static const int32_t DOOR_RAISED = 204800;   // at or above this the drones hover and fire
// The drone fires only above this line (px), by difficulty.
static const int32_t droneFireLine[4] = {-280, -160, 0, 0};

// After the age tick: every sixth age the frame steps 0-3, the way the drone sways.
static void DroneFrames(GameObject* enemy)
{
    if (enemy->age % 6 != 0) return;
    if (enemy->work[0] < 0) {
        enemy->animFrame++;
        if (enemy->animFrame > 3) enemy->animFrame = 0;
    } else {
        enemy->animFrame--;
        if (enemy->animFrame < 0) enemy->animFrame = 3;
    }
}

void UpdateStage4EnemyKind17(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED: {
        const bool even = enemy->angle % 2 == 0;
        SetUpStage4Enemy(enemy, drone);
        enemy->work[0] = even ? DRONE_WEAVE_STEP : -DRONE_WEAVE_STEP;
        enemy->work[1] = 256;
        enemy->work[2] = DRONE_SIDEWAYS;
        return;
    }
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(enemy)) return;
        if (enemy->y > -240 * PX) {
            if (bossSignalC < DOOR_RAISED) {
                enemy->speed += DRONE_SPEED_STEP;
                if (enemy->speed > DRONE_FASTEST) enemy->speed = DRONE_FASTEST;
            } else {
                enemy->speed -= DRONE_SPEED_STEP;
                if (enemy->speed < DRONE_SLOWEST) enemy->speed = DRONE_SLOWEST;
            }
        }
        enemy->work[1] = WrapAngle(enemy->work[1] + enemy->work[0]);
        enemy->vx = cosTable[enemy->work[1]] * enemy->work[2];
        enemy->vy = sinTable[256] * enemy->speed;
        enemy->x += enemy->vx;
        enemy->y += enemy->vy;
        AgeTick(enemy);
        DroneFrames(enemy);
        if (stageFrame % ScaleIntervalNarrow(DRONE_FIRE_EVERY) == 0 && enemy->speed <= DRONE_SLOWEST &&
            enemy->y < droneFireLine[difficulty] * PX) {
            const int32_t heading = WrapAngle(AimAtPlayer(manager, enemy));
            FireEnemyBullet(manager->bulletsA, manager->bulletsA, enemy->x, enemy->y, DRONE_SHOT_SPEED, heading, 0, 0);
        }
        BlowUpOnStageObject(manager, enemy);
        return;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        return;
    default: return;
    }
}

void UpdateStage4Enemy(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->kind) {
    case 15: UpdateStage4EnemyKind15(manager, enemy); break;
    case 16: UpdateStage4EnemyKind16(manager, enemy); break;
    case 17: UpdateStage4EnemyKind17(manager, enemy); break;
    default: break;
    }
}
