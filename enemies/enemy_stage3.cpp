// Stage 3's enemy kinds: two formation spawners and the fliers they place (light swooper, heavy
// gunner, side-swiper, heavy swooper), the ring carrier with its orbiting satellites, and the
// curving missile the stage's boss launches.
#include "enemies/enemy_family.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/spawn.h"

static const int32_t PX = 1024;

static void ClearWork(GameObject* enemy)
{
    for (int32_t& w : enemy->work) w = 0;
}

static const GameObject* PlayerRecord(const EnemyManager* manager) { return &manager->player->record; }

// ---- Formation spawners (kinds 15 and 18).

enum {
    FORMATION_INTERVAL = 40,
    FORMATION_MEMBERS = 4,
    FORMATION_CROWDED = 48,   // more large enemies than this and the formation is called off
};
static const int32_t FORMATION_STEP = 40 * PX;
// The second and fourth members' offset is 40 px scaled by 1024 once too often, so they appear
// 40960 px away and are culled unseen. Kept on purpose: the formations are built around it.
static const int32_t FORMATION_FAR = 40 * PX * PX;

// work: [0] x offset, [1] y offset, [2] step sign, [3] members, [4] member index, [5] leader flag.
static void UpdateFormationSpawner(EnemyManager* manager, GameObject* enemy, int32_t memberKind, int32_t leaderKind)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpSpawner(enemy);
        ClearWork(enemy);
        enemy->work[0] = enemy->x > 0 ? -FORMATION_STEP : FORMATION_STEP;
        enemy->work[2] = enemy->x > 0 ? 1 : -1;
        enemy->work[3] = FORMATION_MEMBERS;
        if (enemy->angle % 2 != 0) {
            enemy->work[3] = FORMATION_MEMBERS - 1;
            enemy->work[5] = 1;
        }
        return;
    case OBJ_STATE_ACTIVE:
        AgeTick(enemy);
        if (enemy->age % FORMATION_INTERVAL == 0) {
            const int32_t px = enemy->x + enemy->work[0];
            const int32_t py = enemy->y + enemy->work[1];
            if (enemy->work[5] != 0 && enemy->work[4] == 0) {
                SpawnEnemy(leaderKind, manager->enemies, px, py, 256);
                enemy->work[4] = enemy->work[3] - 1;
            } else {
                SpawnEnemy(memberKind, manager->enemies, px, py, 256);
            }
            const int32_t placed = enemy->work[4]++;
            switch (placed) {
            case 0: enemy->work[1] = -FORMATION_FAR; break;
            case 1:
            case 3: enemy->work[1] = 0; break;
            case 2:
                enemy->work[1] = FORMATION_FAR;
                enemy->work[2] = -enemy->work[2];
                break;
            default: break;
            }
            enemy->work[0] += enemy->work[2] * FORMATION_STEP;
            if (enemy->work[4] >= enemy->work[3]) {
                SpawnEnemy(memberKind, manager->enemies, enemy->x, enemy->y, 256);
                enemy->state = OBJ_STATE_REMOVE;
            }
        }
        if (largeEnemyCount > FORMATION_CROWDED) enemy->state = OBJ_STATE_REMOVE;
        return;
    default: return;   // the end-of-stage kill leaves it waiting for the cull or the list clear
    }
}

void UpdateStage3EnemyKind15(EnemyManager* manager, GameObject* enemy) { UpdateFormationSpawner(manager, enemy, 16, 17); }
void UpdateStage3EnemyKind18(EnemyManager* manager, GameObject* enemy) { UpdateFormationSpawner(manager, enemy, 19, 20); }

// ---- The swoopers' approach: a lift that depends on how high they entered, the heading they
// leave by and the side they curl toward. Returns the heading aimed at set-up.
static int32_t SetUpApproach(const EnemyManager* manager, GameObject* enemy)
{
    const int32_t lift = (enemy->y + 320 * PX) / 8;
    enemy->work[2] = (lift + 512) % 1024;
    enemy->work[1] = enemy->x > 0 ? 4 : -4;
    const GameObject* player = PlayerRecord(manager);
    return ComputeAimAngle(enemy->x, enemy->y, player->x, player->y - lift);
}

// Move with the swoop, then with the ground.
static void AdvanceWithGround(GameObject* enemy)
{
    AdvanceAlong(enemy, enemy->angle2);
    enemy->y += scrollSpeed;
}

// ---- Kind 16, light swooper. work: [0] phase, [1] turn rate, [2] exit heading, [5] shots fired.

// Below hard the swooper fires a few aimed shots while high enough in the field.
struct LightSwooperFire {
    int32_t highestY;   // px; fires only at or above this line
    int32_t speed;
};
static const LightSwooperFire lightSwooperFire[2] = {{-160, 16}, {-40, 16}};
enum { LIGHT_SWOOPER_SHOTS = 4, LIGHT_SWOOPER_EVERY = 5, LIGHT_SWOOPER_HARD_EVERY = 10, LIGHT_SWOOPER_HARD_SPEED = 20 };

static void FireLightSwooper(EnemyManager* manager, GameObject* enemy)
{
    const GameObject* player = PlayerRecord(manager);
    const int32_t muzzleY = enemy->y - 9 * PX;
    if (difficulty > DIFFICULTY_NORMAL) {
        if (enemy->age % ScaleInterval(LIGHT_SWOOPER_HARD_EVERY) != 0) return;
        const int32_t heading = ComputeAimAngle(enemy->x, muzzleY, player->x, player->y);
        FireEnemyBullet(manager->bulletsA, manager->bulletsA, enemy->x, muzzleY, LIGHT_SWOOPER_HARD_SPEED, heading, 1, 0);
        return;
    }
    const LightSwooperFire& row = lightSwooperFire[difficulty == DIFFICULTY_EASY ? 0 : 1];
    if (enemy->y > row.highestY * PX) return;
    if (enemy->age % LIGHT_SWOOPER_EVERY != 0 || enemy->work[5] >= LIGHT_SWOOPER_SHOTS) return;
    const int32_t heading = ComputeAimAngle(enemy->x, muzzleY, player->x, player->y);
    FireEnemyBullet(manager->bulletsA, manager->bulletsA, enemy->x, muzzleY, row.speed, heading, 1, 0);
    enemy->work[5]++;
}

void UpdateStage3EnemyKind16(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpEnemy(enemy, 40, 40, 18, 64);
        ClearWork(enemy);
        enemy->angle2 = SetUpApproach(manager, enemy);
        if (difficulty == DIFFICULTY_EASY && enemy->y >= 0) enemy->state = OBJ_STATE_REMOVE;
        return;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(enemy)) return;
        int32_t& phase = enemy->work[0];
        switch (phase) {
        case 0:
            enemy->speed -= 2;
            if (enemy->speed <= 0) {
                enemy->speed = 0;
                phase = 1;
            }
            break;
        case 1:
            if (enemy->age % 3 == 0) enemy->speed++;
            if (enemy->speed >= 12) phase = 2;
            enemy->angle2 = WrapAngle(enemy->angle2 + enemy->work[1]);
            break;
        default:
            if (enemy->age % 2 == 0) enemy->speed += 2;
            enemy->angle2 = TurnTowardAngle(enemy->work[2], enemy->angle2, 4);
            break;
        }
        AdvanceWithGround(enemy);
        AgeTick(enemy);
        if (phase == 1) FireLightSwooper(manager, enemy);
        return;
    }
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        return;
    default: return;
    }
}

// ---- Kinds 17 and 20, the heavy fliers: they brake in the field, curl and leave; the gunner fires
// volleys of slowing shots while it curls. work: [0] phase, [1] turn rate, [2] exit heading,
// [3] volley counter, [5] slow-down flag.

struct HeavyFlier {
    int32_t aimTurn;        // added to the set-up aim
    int32_t slowBeyond;     // px from the player's x past which it brakes harder
    bool slowWhenLeft;      // brakes harder once at or left of (player x + slowBeyond), else at or right
    bool fires;
};
static const HeavyFlier heavyGunner = {128, 40, true, true};
static const HeavyFlier heavySwooper = {-80, -40, false, false};

enum { HEAVY_BOX = 280, HEAVY_VOLLEY_EVERY = 12, HEAVY_LAST_VOLLEY = -11, HEAVY_VOLLEY_SPEED = 20 };

static void FireHeavyVolley(EnemyManager* manager, GameObject* enemy)
{
    if (enemy->age % ScaleInterval(HEAVY_VOLLEY_EVERY) != 0 || enemy->work[3] < HEAVY_LAST_VOLLEY) return;
    const int32_t speed = HEAVY_VOLLEY_SPEED + enemy->work[3];
    const int32_t leftX = enemy->x - 33 * PX;
    const int32_t rightX = enemy->x + 33 * PX;
    const int32_t muzzleY = enemy->y + 48 * PX;
    FireEnemyBullet(manager->bulletsA, manager->bulletsA, leftX, muzzleY, speed, 256, 3, 0);
    FireEnemyBullet(manager->bulletsA, manager->bulletsA, rightX, muzzleY, speed, 256, 3, 0);
    if (difficulty > DIFFICULTY_NORMAL) {
        FireEnemyBullet(manager->bulletsA, manager->bulletsA, leftX, muzzleY, speed, 320, 3, 0);
        FireEnemyBullet(manager->bulletsA, manager->bulletsA, leftX, muzzleY, speed, 192, 3, 0);
        FireEnemyBullet(manager->bulletsA, manager->bulletsA, rightX, muzzleY, speed, 320, 3, 0);
        FireEnemyBullet(manager->bulletsA, manager->bulletsA, rightX, muzzleY, speed, 192, 3, 0);
    }
    enemy->work[3] -= 2;
}

// The heavy fliers' burst: the large one with its corners drawn in to their narrower body.
static void HeavyFlierBurst(const EnemyManager* manager, const GameObject* enemy)
{
    CornerDeathBurst(manager, enemy, 24, 48);
}

static void UpdateHeavyFlier(EnemyManager* manager, GameObject* enemy, const HeavyFlier& flier)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpEnemy(enemy, 280, 280, 36, 48);
        ClearWork(enemy);
        enemy->angle2 = WrapAngle(SetUpApproach(manager, enemy) + flier.aimTurn);
        return;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(enemy)) return;
        int32_t& phase = enemy->work[0];
        switch (phase) {
        case 0: {
            const bool inside = enemy->x > -HEAVY_BOX * PX && enemy->x < HEAVY_BOX * PX && enemy->y > -HEAVY_BOX * PX;
            if (!inside) break;
            const int32_t every = difficulty == DIFFICULTY_EASY ? 3 : 2;
            if (enemy->age % every == 0) enemy->speed -= enemy->work[5] != 0 ? 2 : 1;
            if (enemy->speed <= 0) {
                enemy->speed = 0;
                phase = 1;
            }
            break;
        }
        case 1:
            if (enemy->age % 12 == 0) enemy->speed++;
            if (enemy->speed > 3) phase = 2;
            enemy->angle2 = WrapAngle(enemy->angle2 + enemy->work[1]);
            break;
        default:
            if (enemy->age % 4 == 0) enemy->speed += 2;
            enemy->angle2 = TurnTowardAngle(enemy->work[2], enemy->angle2, 4);
            break;
        }
        const int32_t line = PlayerRecord(manager)->x + flier.slowBeyond * PX;
        if (flier.slowWhenLeft ? enemy->x <= line : enemy->x >= line) enemy->work[5] = 1;
        AdvanceWithGround(enemy);
        AgeTick(enemy);
        if (flier.fires && phase == 1) FireHeavyVolley(manager, enemy);
        return;
    }
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) HeavyFlierBurst(manager, enemy);
        return;
    default: return;
    }
}

void UpdateStage3EnemyKind17(EnemyManager* manager, GameObject* enemy) { UpdateHeavyFlier(manager, enemy, heavyGunner); }
void UpdateStage3EnemyKind20(EnemyManager* manager, GameObject* enemy) { UpdateHeavyFlier(manager, enemy, heavySwooper); }

// ---- Kind 19, side-swiper: dives at a point above the player and, once close, swipes sideways.
// work: [0] phase, [1] swipe heading.
enum { SWIPER_SLOWEST = 40, SWIPER_REACH = 200, SWIPER_TURN = 16 };

void UpdateStage3EnemyKind19(EnemyManager* manager, GameObject* enemy)
{
    const GameObject* player = PlayerRecord(manager);
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpEnemy(enemy, 40, 40, 18, 80);
        ClearWork(enemy);
        enemy->angle2 = ComputeAimAngle(enemy->x, enemy->y, player->x, player->y - 80 * PX);
        return;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(enemy)) return;
        if (enemy->work[0] == 0) {
            if (EvenAge(enemy)) SlowDown(enemy, SWIPER_SLOWEST);
            const int32_t distance = ComputeDistance(enemy->x / PX, enemy->y / PX, player->x / PX, player->y / PX);
            if (distance < SWIPER_REACH) {
                enemy->work[0] = 1;
                const int32_t aim = AimAtPlayer(manager, enemy);
                enemy->work[1] = WrapAngle(enemy->x >= player->x ? aim - 256 : aim + 256);
            }
        } else {
            if (enemy->age % 2 == 0) enemy->speed += 2;
            enemy->angle2 = TurnTowardAngle(enemy->work[1], enemy->angle2, SWIPER_TURN);
        }
        AdvanceWithGround(enemy);
        AgeTick(enemy);
        return;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        return;
    default: return;
    }
}

// ---- Kinds 21 and 22, the ring carrier and its satellites. The carrier's work: [0] phase (its
// satellites fire while it is 1), [1] spin, [3] phase-1 counter; `childAlive` marks the
// satellites still flying, each clearing its own slot as it dies.

// Spacing of the satellites round the ring and where the count stops, by difficulty:
// 8, 12, 16 or 20 satellites.
struct RingLayout {
    int32_t spacing;
    int32_t limit;
};
static const RingLayout ringLayouts[4] = {{128, 1024}, {85, 1020}, {64, 1024}, {51, 1020}};
enum {
    RING_RADIUS = 128,
    RING_MUZZLE = 28,
    RING_WATCHED_SLOTS = 15,   // the carrier leaves once none of these fly
    RING_PATIENCE = 900,
    RING_FIRE_EVERY = 6,
    CARRIER_TURN_AWAY = 360,
};

static const RingLayout& CurrentRingLayout() { return ringLayouts[difficulty]; }

static void HoldCarrierGates(const GameObject* carrier)
{
    if (carrier->x <= -80 * PX) {
        scriptGate[0] = 8;
    } else if (carrier->x < 80 * PX) {
        scriptGate[2] = 8;
    } else {
        scriptGate[4] = 8;
    }
}

static bool AnyWatchedSatelliteFlies(const GameObject* carrier)
{
    for (int32_t i = 0; i < RING_WATCHED_SLOTS; ++i)
        if (carrier->childAlive[i] == 1) return true;
    return false;
}

void UpdateStage3EnemyKind21(EnemyManager* manager, GameObject* enemy)
{
    HoldCarrierGates(enemy);
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED: {
        enemy->angle2 = enemy->angle;
        enemy->angle = 256;
        const RingLayout& ring = CurrentRingLayout();
        for (int32_t i = 0; i * ring.spacing < ring.limit; ++i) {
            const int32_t h = WrapAngle(256 + i * ring.spacing);
            const int32_t dx = OffsetXAlongHeading(0, 0, RING_RADIUS, h) / PX;
            const int32_t dy = OffsetYAlongHeading(0, 0, RING_RADIUS, h) / PX;
            AttachEnemyPart(22, manager->enemies, dx, dy, h, enemy, i);
            enemy->childAlive[i] = 1;
        }
        SetUpEnemy(enemy, 1600, 1600, 105, 24);
        ClearWork(enemy);
        enemy->work[1] = enemy->x > 0 ? -2 : 2;
        enemy->partSprite[0] = 21;
        enemy->partFrame[0] = 0;
        enemy->partAngle[0] = 256;
        enemy->partOffsetX[0] = 0;
        enemy->partOffsetY[0] = 0;
        return;
    }
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(enemy)) return;
        int32_t& phase = enemy->work[0];
        switch (phase) {
        case 0:
            if (enemy->x >= -CARRIER_TURN_AWAY * PX && enemy->x <= CARRIER_TURN_AWAY * PX) SlowDown(enemy, 12);
            if (enemy->age > 20) phase = 1;
            break;
        case 1:
            if (enemy->age % 8 == 0) SlowDown(enemy, 0);
            enemy->work[3]++;
            if (enemy->work[3] > RING_PATIENCE || !AnyWatchedSatelliteFlies(enemy)) phase = 2;
            break;
        default:
            if (EvenAge(enemy)) SlowDown(enemy, -30);
            break;
        }
        AdvanceAlong(enemy, enemy->angle2);
        AgeTick(enemy);
        if (enemy->age % 2 != 0) enemy->angle = WrapAngle(enemy->angle + enemy->work[1]);
        return;
    }
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) LargeDeathBurst(manager, enemy);
        return;
    default: return;
    }
}

void UpdateStage3EnemyKind22(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpEnemy(enemy, 800, 800, 17, 0);
        ClearWork(enemy);
        return;
    case OBJ_STATE_ACTIVE: {
        const GameObject* carrier = GetParent(enemy);
        if (EnemyStarted(enemy) && carrier != nullptr) {
            const int32_t h = WrapAngle(carrier->angle + enemy->slot * CurrentRingLayout().spacing);
            enemy->offsetX = OffsetXAlongHeading(0, 0, RING_RADIUS, h);
            enemy->offsetY = OffsetYAlongHeading(0, 0, RING_RADIUS, h);
            enemy->x = carrier->x + enemy->offsetX;
            enemy->y = carrier->y + enemy->offsetY;
            enemy->angle = h;
            AgeTick(enemy);
            enemy->animFrame = 0;
            if (carrier->work[0] == 1 && enemy->age % RING_FIRE_EVERY == 0) {
                FireFromPoint(manager, enemy, 0, RING_MUZZLE, h, 10, h, 3);
            }
        }
        // Satellite 0 holds the ring together: once it is gone the rest fall without score.
        if (carrier != nullptr && carrier->childAlive[0] <= 0) StartEnemyDeath(enemy);
        return;
    }
    case OBJ_STATE_DYING:
        if (enemy->step == 1) {
            // The carrier may already be gone by now; a removed carrier is left alone.
            GameObject* carrier = GetParent(enemy);
            if (carrier != nullptr) carrier->childAlive[enemy->slot] = 0;
        }
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        return;
    default: return;
    }
}

// ---- Kind 23, curving missile: swings round to fly straight down for a while that depends on
// its launch heading, swings on until it flies level, then speeds away. work: [0] phase,
// [1] turn, [2] straight run, [3] frames run straight.

struct StraightRun {
    int32_t heading;
    int32_t frames;
};
static const StraightRun straightRuns[] = {
    {384, 70}, {128, 70}, {448, 55}, {64, 55}, {512, 40}, {0, 40}, {576, 25}, {-64, 25}, {640, 10}, {-128, 10},
};
enum { MISSILE_SLOWEST = 20, MISSILE_FASTEST = 50 };

static int32_t StraightRunFor(int32_t heading)
{
    for (const StraightRun& run : straightRuns)
        if (run.heading == heading) return run.frames;
    return 0;
}

static void MissileSpeedStep(GameObject* enemy)
{
    if (enemy->age % 4 == 0) SlowDown(enemy, MISSILE_SLOWEST);
}

void UpdateStage3EnemyKind23(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED: {
        const int32_t heading = enemy->angle;
        SetUpEnemy(enemy, 20, 0, 8, 25);
        enemy->maxHitPoints = 0;
        enemy->vy = 2048;
        enemy->shotProof = 0;
        ClearWork(enemy);
        enemy->work[1] = heading > 256 && heading < 768 ? -3 : 3;
        enemy->work[2] = StraightRunFor(heading);
        return;
    }
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(enemy)) {
            int32_t& phase = enemy->work[0];
            const int32_t turn = enemy->work[1];
            switch (phase) {
            case 0:
                enemy->angle = WrapAngle(enemy->angle + turn);
                if (enemy->angle > 252 && enemy->angle < 260) {
                    enemy->angle = 256;
                    enemy->work[3]++;
                    if (enemy->work[3] > enemy->work[2]) phase = 1;
                }
                MissileSpeedStep(enemy);
                break;
            case 1:
                enemy->angle = WrapAngle(enemy->angle + turn);
                if (turn > 0 && enemy->angle > 512 && enemy->angle <= 516) {
                    enemy->angle = 512;
                    phase = 2;
                } else if (turn < 0 && enemy->angle >= 1020) {
                    enemy->angle = 0;
                    phase = 2;
                }
                MissileSpeedStep(enemy);
                break;
            default:
                AccelerateEvery(enemy, 4, MISSILE_FASTEST);
                break;
            }
            AdvanceAlong(enemy, enemy->angle);
            AgeTick(enemy);
            FlickerFrames(enemy);
        }
        BlowUpOnStageObject(manager, enemy);
        return;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        return;
    default: return;
    }
}

void UpdateStage3Enemy(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->kind) {
    case 15: UpdateStage3EnemyKind15(manager, enemy); break;
    case 16: UpdateStage3EnemyKind16(manager, enemy); break;
    case 17: UpdateStage3EnemyKind17(manager, enemy); break;
    case 18: UpdateStage3EnemyKind18(manager, enemy); break;
    case 19: UpdateStage3EnemyKind19(manager, enemy); break;
    case 20: UpdateStage3EnemyKind20(manager, enemy); break;
    case 21: UpdateStage3EnemyKind21(manager, enemy); break;
    case 22: UpdateStage3EnemyKind22(manager, enemy); break;
    case 23: UpdateStage3EnemyKind23(manager, enemy); break;
    default: break;
    }
}
