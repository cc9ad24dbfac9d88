// Stage 1's enemy kinds: the missile ship's turret, the heavy gunship, and the light carrier
// with its scissor turret.
#include "enemies/enemy_stage1.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/spawn.h"
#include "enemies/enemy_family.h"

// Field units per pixel: positions and part offsets are in field units, while the tables and call
// arguments below are in px.
static const int32_t PX = 1024;

// ---- Kind 15, turret on the missile ship: bursts of four gun shots while the ship stands.

void UpdateStage1EnemyKind15(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED: SetUpTurret(enemy); break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(enemy)) break;
        // work[2] holds the turret's own aim, turned a step of at most 10 toward the player each
        // frame, so it lags a moving player.
        enemy->work[2] = TurnTowardAngle(AimAtPlayer(manager, enemy), enemy->work[2], 10);
        enemy->angle = enemy->work[2];
        TurretStep(enemy);
        // The turret fires only while its carrier's work[0] is CARRIER_STOPPED, and never on easy.
        if (CarrierPhase(enemy) != CARRIER_STOPPED || difficulty == DIFFICULTY_EASY) break;
        // The age is read after TurretStep's tick. With a period of 100, shots leave at ages 100,
        // 104, 108 and 112: four shots 19 px ahead along the aim.
        const int32_t m = enemy->age % ScaleInterval(100);
        if (m == 0 || m == 4 || m == 8 || m == 12) FireFromPoint(manager, enemy, 0, 19, enemy->angle, 16, enemy->angle, 5);
        break;
    }
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 16, heavy gunship: brakes, then sinks down the field while its two side cannons
// sweep down from the sides, firing every other frame.

enum GunshipPhase { GUNSHIP_BRAKING = 0, GUNSHIP_SINKING = 1 };
static const int32_t GUNSHIP_SINK_SPEED = 28;
static const int32_t GUNSHIP_SPRITE_ROW = 16;
enum GunshipLayer { GUNSHIP_HULL = 0, GUNSHIP_LEFT_CANNON = 1, GUNSHIP_RIGHT_CANNON = 2 };

struct BoxShape {
    int32_t x, y, halfW, halfH;
};
// Four boxes in px about the centre: a wide hull strip, the body square and one strip under each
// side cannon. They replace the radius-0 circle SetUpEnemy leaves in box 0.
static const BoxShape GUNSHIP_BOXES[4] = {{0, 27, 128, 17}, {0, 0, 63, 63}, {-65, -13, 18, 50}, {65, -13, 18, 50}};

struct LayerSetUp {
    int32_t frame, angle, offsetX, offsetY;  // offsets in field units
};
// Hull, left cannon and right cannon. The cannons sit 61 px to each side and 2 px down and start
// at headings 640 and 896.
static const LayerSetUp GUNSHIP_LAYERS[3] = {
    {0, 256, 0, 9}, {1, 640, -61 * PX, 2 * PX}, {1, 896, 61 * PX, 2 * PX}};

// Where the gunship's debris lands, px from its centre.
static const int32_t GUNSHIP_DEBRIS[4][2] = {{-94, 14}, {94, 14}, {0, -50}, {0, 50}};

static void GunshipBurst(const EnemyManager* manager, const GameObject* enemy)
{
    // One blast at the centre, then one at each debris point of GUNSHIP_DEBRIS.
    SpawnExplosion(manager->particles, enemy->x, enemy->y, 20, 0, 3, 1, 8);
    for (const auto& d : GUNSHIP_DEBRIS)
        SpawnExplosion(manager->particles, enemy->x + d[0] * PX, enemy->y + d[1] * PX, 20, 10, 102, 0, 2);
}

void UpdateStage1EnemyKind16(EnemyManager* manager, GameObject* enemy)
{
    // The gate is held in every state, including set-up and the death sequence.
    HoldColumnGate(enemy);
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        // With a starting speed of 60, braking at one step a frame takes 61 active frames.
        SetUpEnemy(enemy, 4400, 4400, 0, 60);
        for (int32_t i = 0; i < 4; i++) {
            enemy->boxX[i] = GUNSHIP_BOXES[i].x;
            enemy->boxY[i] = GUNSHIP_BOXES[i].y;
            enemy->boxHalfW[i] = GUNSHIP_BOXES[i].halfW;
            enemy->boxHalfH[i] = GUNSHIP_BOXES[i].halfH;
        }
        enemy->vy = 2048;
        enemy->angle = 256;
        // While braking, the gunship keeps moving along its spawn heading.
        enemy->angle2 = WrapAngle(enemy->angle2);
        for (int32_t& w : enemy->work) w = 0;
        for (int32_t i = 0; i < 3; i++) {
            enemy->partSprite[i] = GUNSHIP_SPRITE_ROW;
            enemy->partFrame[i] = GUNSHIP_LAYERS[i].frame;
            enemy->partAngle[i] = GUNSHIP_LAYERS[i].angle;
            enemy->partOffsetX[i] = GUNSHIP_LAYERS[i].offsetX;
            enemy->partOffsetY[i] = GUNSHIP_LAYERS[i].offsetY;
        }
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(enemy)) break;
        switch (enemy->work[0]) {
        case GUNSHIP_BRAKING:
            enemy->speed--;
            // Speed runs 60, 59, … 0; in the 61st frame it reaches -1 and is clamped to 0. From
            // then on the gunship sinks straight along heading 256.
            if (enemy->speed < 0) {
                enemy->speed = 0;
                enemy->work[0] = GUNSHIP_SINKING;
                enemy->angle2 = 256;
            }
            break;
        case GUNSHIP_SINKING:
            // One step faster on every second age, up to 28.
            AccelerateEvery(enemy, 2, GUNSHIP_SINK_SPEED);
            enemy->angle2 = 256;
            break;
        default: break;
        }
        AdvanceAlong(enemy, enemy->angle2);
        AgeTick(enemy);
        FrameToggle(enemy, 4);
        // The cannons turn and fire only on even ages, counted after this frame's tick.
        if (enemy->age % 2 != 0) break;
        // Each cannon turns 4 units a firing frame toward 256, so its shots sweep inward from the
        // sides.
        for (int32_t layer = GUNSHIP_LEFT_CANNON; layer <= GUNSHIP_RIGHT_CANNON; layer++)
            enemy->partAngle[layer] = TurnTowardAngle(256, enemy->partAngle[layer], 4);
        for (int32_t layer = GUNSHIP_LEFT_CANNON; layer <= GUNSHIP_RIGHT_CANNON; layer++) {
            const int32_t heading = enemy->partAngle[layer];
            // Each cannon's muzzle is the ship's position plus the layer offset, then 12 px along
            // the cannon's heading.
            FireEnemyBullet(manager->bulletsA, manager->bulletsA,
                            OffsetXAlongHeading(enemy->x + enemy->partOffsetX[layer], 0, 12, heading),
                            OffsetYAlongHeading(enemy->y + enemy->partOffsetY[layer], 0, 12, heading), 16, heading, 3,
                            0);
        }
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) GunshipBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 17, turret on the light carrier: opens a scissor spread of shots that closes on
// its aim, with triple shots on the harder difficulties.

enum ScissorState { SCISSOR_AIMING = 0, SCISSOR_SPREADING = 1 };
static const int32_t SCISSOR_OPEN_WIDTH = 196;
static const int32_t SCISSOR_CLOSE_STEP = 3;
static const int32_t SCISSOR_CLOSED_WIDTH = 106;
static const int32_t SCISSOR_HARD_NARROWING = 48;
static const int32_t TRIPLE_SPEEDS[3] = {20, 18, 16};

void UpdateStage1EnemyKind17(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED: SetUpTurret(enemy); break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(enemy)) break;
        // It holds its aim while a spread is open.
        if (enemy->work[0] == SCISSOR_AIMING)
            enemy->angle = TurnTowardAngle(AimAtPlayer(manager, enemy), enemy->angle, 10);
        TurretStep(enemy);
        if (CarrierPhase(enemy) != CARRIER_STOPPED) break;
        const bool hard = difficulty > DIFFICULTY_NORMAL;
        // Three shots of one kind share the aim and leave at speeds 20, 18 and 16, so they string
        // out along a line.
        if (hard && enemy->age % ScaleInterval(60) == 0)
            for (int32_t speed : TRIPLE_SPEEDS) FireFromPoint(manager, enemy, 0, 37, enemy->angle, speed, enemy->angle, 3);
        // A spread opens only while the turret is aiming, and the block below starts it in the
        // same frame.
        if (enemy->work[0] == SCISSOR_AIMING && enemy->age % ScaleIntervalNarrow(96) == 0) {
            enemy->work[0] = SCISSOR_SPREADING;
            enemy->work[1] = SCISSOR_OPEN_WIDTH;
        }
        if (enemy->work[0] == SCISSOR_SPREADING) {
            // From 196 the width drops by 3 a frame and reaches 106 after 30 frames. Pairs leave
            // on ages divisible by 3, ten pairs in all. On hard the offsets run 48 narrower, from
            // 145 down to 58.
            enemy->work[1] -= SCISSOR_CLOSE_STEP;
            const int32_t w = hard ? enemy->work[1] - SCISSOR_HARD_NARROWING : enemy->work[1];
            if (enemy->age % 3 == 0) {
                // The right muzzle (side 15) turns its shot by -w and the left by +w, so each new
                // pair lands nearer the aim.
                FireFromPoint(manager, enemy, 15, 15, enemy->angle, 16, WrapAngle(enemy->angle - w), 1);
                FireFromPoint(manager, enemy, -15, 15, enemy->angle, 16, WrapAngle(enemy->angle + w), 1);
            }
            if (enemy->work[1] <= SCISSOR_CLOSED_WIDTH) enemy->work[0] = SCISSOR_AIMING;
        }
        break;
    }
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 18, light carrier: brings its turret in, stands while it fires, then backs away.

enum LightCarrierPhase { LIGHT_CARRIER_BRAKING = 0, LIGHT_CARRIER_STANDING = 1, LIGHT_CARRIER_LEAVING = 2 };
static const int32_t LIGHT_CARRIER_STAND_FRAMES = 300;

void UpdateStage1EnemyKind18(EnemyManager* manager, GameObject* enemy)
{
    HoldColumnGate(enemy);
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED: {
        const int32_t heading = WrapAngle(enemy->angle2);
        // The turret is attached 21 px ahead along the heading. The offset is built in field units
        // from the origin, then divided back to px.
        AttachEnemyPart(17, manager->enemies, OffsetXAlongHeading(0, 0, 21, heading) / PX,
                        OffsetYAlongHeading(0, 0, 21, heading) / PX, 256, enemy, 0);
        // Set-up comes after the attach, with 640 hit points, a 51 px circle and speed 24.
        SetUpEnemy(enemy, 640, 640, 51, 24);
        enemy->angle = heading;
        enemy->angle2 = heading;
        // work[0] is the phase the turret reads: LIGHT_CARRIER_STANDING equals CARRIER_STOPPED, so
        // the turret fires only while the carrier stands.
        enemy->work[0] = LIGHT_CARRIER_BRAKING;
        enemy->work[1] = 0;
        enemy->work[3] = 0;
        break;
    }
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(enemy)) break;
        switch (enemy->work[0]) {
        case LIGHT_CARRIER_BRAKING:
            // Speed falls one step a frame from 24 to 12, and the phase changes once the age
            // passes 20.
            SlowDown(enemy, 12);
            if (enemy->age > 20) enemy->work[0] = LIGHT_CARRIER_STANDING;
            break;
        case LIGHT_CARRIER_STANDING:
            if (EvenAge(enemy)) SlowDown(enemy, 2);
            // work[3] counts standing frames, so the carrier leaves after 301.
            if (++enemy->work[3] > LIGHT_CARRIER_STAND_FRAMES) enemy->work[0] = LIGHT_CARRIER_LEAVING;
            break;
        case LIGHT_CARRIER_LEAVING:
            // A floor of -30 lets speed go negative, so the carrier backs away along its heading,
            // one step slower on each even age.
            if (EvenAge(enemy)) SlowDown(enemy, -30);
            break;
        default: break;
        }
        AdvanceAlong(enemy, enemy->angle);
        AgeTick(enemy);
        FrameToggle(enemy, 4);
        break;
    }
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) LargeDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// A kind this stage does not handle is left untouched.
void UpdateStage1Enemy(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->kind) {
    case 15: UpdateStage1EnemyKind15(manager, enemy); break;
    case 16: UpdateStage1EnemyKind16(manager, enemy); break;
    case 17: UpdateStage1EnemyKind17(manager, enemy); break;
    case 18: UpdateStage1EnemyKind18(manager, enemy); break;
    default: break;
    }
}
