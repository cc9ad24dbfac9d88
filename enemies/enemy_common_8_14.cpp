// Common enemy kinds 8 to 14: the egg and its spawner, the diver, the orbiter, the stream
// spawner, the item carrier and the aimed dart.
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/spawn.h"
#include "enemies/enemy_family.h"

static const int32_t PX = 1024;

// ---- Kind 8, egg: sits and wobbles, then hatches and dashes at the player.

enum EggPhase { EGG_SITTING = 0, EGG_DASHING = 1 };
// The egg hatches on the first tick its age passes 88, and age only counts after EnemyStarted, so
// any start delay is added on top.
static const int32_t EGG_HATCH_AGE = 88;

void UpdateEnemyKind8(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        // The egg gets 30 hit points, 30 score, radius 17 and speed 0, so it stays put until it
        // hatches. SetUpEnemy makes it tangible, and the next line has to override that.
        SetUpEnemy(enemy, 30, 30, 17, 0);
        enemy->hitClass = HIT_CLASS_INTANGIBLE;
        // Heading 256 is the downward quarter of the 1024-step circle; AdvanceAlong reads angle2,
        // and at speed 0 this heading moves nothing.
        enemy->angle = 256;
        enemy->angle2 = 256;
        enemy->work[0] = EGG_SITTING;
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(enemy)) break;
        // evenAge is read before AgeTick at the end, so both phases animate on the same ticks.
        const bool evenAge = enemy->age % 2 == 0;
        switch (enemy->work[0]) {
        case EGG_SITTING:
            if (evenAge && ++enemy->animFrame > 1) enemy->animFrame = 0;
            if (enemy->age > EGG_HATCH_AGE) {
                enemy->work[0] = EGG_DASHING;
                // The dash speed grows with difficulty: 10 at difficulty 0, up to 40 at difficulty
                // 3.
                enemy->speed = 10 + 10 * difficulty;
                // The egg aims only once, at hatch, and then keeps that heading in a straight
                // line.
                enemy->angle2 = AimAtPlayer(manager, enemy);
            }
            break;
        case EGG_DASHING:
            // After hatching the frame climbs from 0 or 1 into the 2–3 loop, so hitClass turns
            // normal within two even ticks. Nothing sets it back.
            if (evenAge && ++enemy->animFrame > 3) enemy->animFrame = 2;
            // Only the hatched frames can be shot or ram.
            if (enemy->animFrame > 1) enemy->hitClass = HIT_CLASS_NORMAL;
            break;
        default: break;
        }
        // This runs in both phases; while sitting, speed 0 gives zero velocity.
        AdvanceAlong(enemy, enemy->angle2);
        AgeTick(enemy);
        break;
    }
    case OBJ_STATE_DYING:
        // EnemyDeathStep returns true once, on the second dying tick, so the burst spawns once and
        // the egg is removed on the third.
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 9, egg spawner: a stream of divers, a column of eggs (stage 5) or a ring of eggs.

static const int32_t SPAWNER_STREAM_PARAMETER = 100;
// Divers come one every 20 ticks, ten in total.
static const int32_t DIVER_STREAM_EVERY = 20;
static const int32_t DIVER_STREAM_COUNT = 10;
// The column places eggs every 16 ticks from y −200 px to 200 px in 40 px steps, which is 11 eggs.
static const int32_t EGG_COLUMN_EVERY = 16;
static const int32_t EGG_COLUMN_TOP = -200;
static const int32_t EGG_COLUMN_STEP = 40;
static const int32_t EGG_COLUMN_BOTTOM = 200;
// The ring: step between eggs (insane packs 20, the rest 16) and the divisor of its radius.
static const int32_t RING_STEP[4] = {64, 64, 64, 51};
// This table is indexed by difficulty and divides the radius. For example, shape 1 at difficulty 0
// gives 240 / 4 = 60.
static const int32_t RING_DIVISOR[4] = {4, 3, 2, 2};
// By parameter / 2: the radius before the divisor, and whether the ring sits half a step round.
static const int32_t RING_RADIUS[3] = {320, 240, 400};
static const int32_t RING_HALF_STEP[3] = {0, 1, 1};

// Only parameters whose half is 0 to 2 make a ring; other values spawn nothing.
static void SpawnEggRing(EnemyManager* manager, GameObject* spawner, int32_t parameter)
{
    const int32_t shape = parameter / 2;
    if (shape < 0 || shape > 2) return;
    const int32_t step = RING_STEP[difficulty];
    const int32_t distance = RING_RADIUS[shape] / RING_DIVISOR[difficulty];
    // A half step is 32 with step 64 and 25 with step 51, because integer division truncates.
    const int32_t turn = RING_HALF_STEP[shape] * step / 2;
    // The bound is 1020, so step 64 places 16 eggs (0 to 960) and step 51 places 20 eggs (0 to
    // 969).
    for (int32_t s = 0; s < 1020; s += step) {
        const int32_t heading = WrapAngle(s + turn);
        // Each egg is a kind 8 enemy; kind 8 sets its own headings on spawn.
        SpawnEnemy(8, manager->enemies, OffsetXAlongHeading(spawner->x, 0, distance, heading),
                   OffsetYAlongHeading(spawner->y, 0, distance, heading), 256);
    }
}

void UpdateEnemyKind9(EnemyManager* manager, GameObject* enemy)
{
    // The spawn parameter arrives in angle. SetUpSpawner does not change angle, so it is reread on
    // every call.
    const int32_t parameter = enemy->angle;
    if (enemy->state == OBJ_STATE_SPAWNED) {
        SetUpSpawner(enemy);
        // work[0] selects the diver stream, work[1] counts spawns and work[2] selects the ring. If
        // none is set, the egg column runs.
        enemy->work[0] = parameter >= SPAWNER_STREAM_PARAMETER;
        enemy->work[1] = 0;
        // On stage 5, parameters below 100 give the egg column instead of a ring.
        enemy->work[2] = parameter < SPAWNER_STREAM_PARAMETER && stage != 5;
        // work[5] holds the next egg's y in fixed point.
        enemy->work[5] = EGG_COLUMN_TOP * PX;
        if (enemy->work[2]) {
            // An even parameter centres the ring on the player and an odd one on the spawner.
            // Because shape is parameter / 2, each shape comes in both forms.
            if (parameter % 2 == 0) {
                enemy->x = manager->player->record.x;
                enemy->y = manager->player->record.y;
            }
            SpawnEggRing(manager, enemy, parameter);
            // A ring spawner is removed in the same call that places its eggs.
            enemy->state = OBJ_STATE_REMOVE;
            return;
        }
        // The streams start in this same call.
    } else if (enemy->state != OBJ_STATE_ACTIVE) {
        // No death sequence: it waits to be culled or cleared.
        return;
    }
    // Age is ticked before the modulus test, so the first diver appears at age 20 and the first
    // egg at age 16, never at age 0.
    AgeTick(enemy);
    if (enemy->work[0]) {
        if (enemy->age % DIVER_STREAM_EVERY != 0) return;
        SpawnEnemy(10, manager->enemies, enemy->x, enemy->y, 256);
        if (++enemy->work[1] >= DIVER_STREAM_COUNT) enemy->state = OBJ_STATE_REMOVE;
    } else {
        if (enemy->age % EGG_COLUMN_EVERY != 0) return;
        SpawnEnemy(8, manager->enemies, enemy->x, enemy->work[5], 256);
        enemy->work[1]++;
        // The bottom test comes after spawning, so an egg is placed at 200 px before the spawner
        // leaves.
        if (enemy->work[5] >= EGG_COLUMN_BOTTOM * PX)
            enemy->state = OBJ_STATE_REMOVE;
        else
            enemy->work[5] += EGG_COLUMN_STEP * PX;
    }
}

// ---- Kind 10, diver: straight down, firing slow aimed shots while high enough.

void UpdateEnemyKind10(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        // The diver gets 100 hit points, 100 score, radius 28 and speed 56.
        SetUpEnemy(enemy, 100, 100, 28, 56);
        enemy->angle = WrapAngle(enemy->angle);
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(enemy)) break;
        AdvanceAlong(enemy, enemy->angle);
        AgeTick(enemy);
        FrameToggle(enemy, 3);
        // Harder difficulties keep firing further down the field.
        if (stageFrame % ScaleIntervalNarrow(20) == 0 && enemy->y < (180 * difficulty - 210) * PX)
            FireEnemyBullet(manager->bulletsA, manager->bulletsA, enemy->x, enemy->y, 8,
                            AimAtPlayer(manager, enemy), 0, 0);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 11, orbiter: enters from 360 px out, circles the centre while slowing, then spirals
// away ever faster.

static const int32_t ORBIT_START_DISTANCE = 360;
// The orbiter turns 6 heading steps every other tick. Its sign follows the side it spawned on.
static const int32_t ORBIT_TURN_RATE = 6;

void UpdateEnemyKind11(EnemyManager* manager, GameObject* enemy)
{
    const bool gentle = difficulty <= DIFFICULTY_NORMAL;
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED: {
        // The spawn heading is read from angle2 before angle2 is reused as the movement heading.
        // The position is then replaced by a point 360 px from the centre along it.
        const int32_t heading = WrapAngle(enemy->angle2);
        SetUpEnemy(enemy, 40, 40, 18, 48);
        enemy->animFrame = gentle ? 1 : 0;
        // Spawns with x at or left of 0 take side −1, and the rest take +1.
        const int32_t side = enemy->x <= 0 ? -1 : 1;
        enemy->work[0] = side;
        enemy->work[1] = ORBIT_TURN_RATE * side;
        enemy->work[2] = 0;
        enemy->x = OffsetXAlongHeading(0, 0, ORBIT_START_DISTANCE, heading);
        enemy->y = OffsetYAlongHeading(0, 0, ORBIT_START_DISTANCE, heading);
        // The orbiter starts moving a quarter turn off the radial line, so it moves tangentially.
        // side chooses the direction round.
        enemy->angle2 = WrapAngle(heading + 256 * side);
        // On hard and insane the orbiter faces the centre, and on easier difficulties it faces
        // outward. The active state recomputes this facing every tick.
        enemy->angle = gentle ? heading : WrapAngle(heading + 512);
        break;
    }
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(enemy)) break;
        const bool evenAge = enemy->age % 2 == 0;
        enemy->angle = ComputeAimAngle(enemy->x, enemy->y, 0, 0);
        if (gentle) enemy->angle = WrapAngle(enemy->angle + 512);
        if (enemy->work[2]) {
            if (evenAge) enemy->speed++;
        } else {
            // Starting from 48, speed drops 1 every 8 ticks, so it reaches 0 after about 384
            // ticks. The orbiter then switches to leaving.
            if (enemy->age % 8 == 0) enemy->speed--;
            if (enemy->speed <= 0) {
                enemy->work[2] = 1;
                // Quartering truncates: a turn rate of ±6 becomes ±1, so the orbit opens into a
                // wide spiral as speed rises 1 every two ticks.
                enemy->work[1] /= 4;
            }
        }
        if (evenAge) enemy->angle2 = WrapAngle(enemy->angle2 + enemy->work[1]);
        AdvanceAlong(enemy, enemy->angle2);
        AgeTick(enemy);
        // The orbiter stops firing once it starts leaving.
        if (enemy->work[2]) break;
        if (!gentle) {
            // On hard and insane the orbiter fires three shots 4 frames apart once per
            // ScaleInterval(56) period, from 35 px ahead.
            const int32_t m = stageFrame % ScaleInterval(56);
            if (m == 0 || m == 4 || m == 8) FireFromPoint(manager, enemy, 0, 35, enemy->angle, 8, enemy->angle, 2);
        } else if (stageFrame % 4 == 0) {
            // On easier difficulties it fires every 4 frames at speed 12: one shot straight ahead
            // and two from the flanks, turned a quarter either side.
            FireFromPoint(manager, enemy, 0, 35, enemy->angle, 12, enemy->angle, 2);
            FireFromPoint(manager, enemy, 35, -4, enemy->angle, 12, enemy->angle - 256, 2);
            FireFromPoint(manager, enemy, -35, -4, enemy->angle, 12, enemy->angle + 256, 2);
        }
        break;
    }
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 12, stream spawner: feeds the stage's kinds 19 and 20, or releases a ring of
// orbiters; it holds back when the field is already crowded with large enemies.

static const int32_t STREAM_LIFETIME = 240;
// The lifetime halves when more than 6 large enemies were counted. Above 12 the spawner leaves at
// once.
static const int32_t STREAM_LIFETIME_CROWDED = 120;
static const int32_t STREAM_CROWDED = 6;
static const int32_t STREAM_FULL = 12;
static const int32_t STREAM_EVERY = 10;
static const int32_t STREAM_TOP_PARAMETER = 256;
// The edge is 216 px either side of the centre; a spawner at or beyond it gives kind 20 instead of
// the orbiter ring.
static const int32_t STREAM_EDGE = 216;

void UpdateEnemyKind12(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpSpawner(enemy);
        enemy->work[0] = STREAM_LIFETIME;
        enemy->work[1] = 0;
        break;
    case OBJ_STATE_ACTIVE: {
        AgeTick(enemy);
        // work[1] marks that the first tick has run. The crowding test uses largeEnemyCount from
        // the previous walk and runs only once.
        if (enemy->work[1] == 0) {
            enemy->work[1] = 1;
            if (largeEnemyCount > STREAM_FULL) {
                enemy->state = OBJ_STATE_REMOVE;
                break;
            }
            if (largeEnemyCount > STREAM_CROWDED) enemy->work[0] = STREAM_LIFETIME_CROWDED;
        }
        // The first spawn comes at age 10, because AgeTick runs first.
        if (enemy->age % STREAM_EVERY == 0) {
            const int32_t parameter = enemy->angle;
            const bool edge = enemy->x >= STREAM_EDGE * PX || enemy->x <= -STREAM_EDGE * PX;
            if (parameter != STREAM_TOP_PARAMETER) {
                SpawnEnemy(19, manager->enemies, enemy->x, enemy->y, WrapAngle(parameter));
            } else if (edge) {
                SpawnEnemy(20, manager->enemies, enemy->x, enemy->y, 256);
            } else {
                for (int32_t heading = 0; heading < 1024; heading += 128)
                    SpawnEnemy(11, manager->enemies, enemy->x, enemy->y, heading);
                // Pushing age past the lifetime lets the check below remove the spawner in this
                // same call, so the ring is released only once.
                enemy->age = enemy->work[0] + 1;
            }
        }
        if (enemy->age > enemy->work[0]) enemy->state = OBJ_STATE_REMOVE;
        break;
    }
    // The spawner has no death sequence and no burst.
    case OBJ_STATE_DYING: enemy->state = OBJ_STATE_REMOVE; break;
    default: break;
    }
}

// ---- Kind 13, item carrier: drifts in, stops, then leaves downward; spared by the stage end.

enum ItemCarrierPhase { ITEM_CARRIER_ENTERING = 0, ITEM_CARRIER_STOPPING = 1, ITEM_CARRIER_LEAVING = 2 };
static const int32_t ITEM_CARRIER_STOP_Y = -240;
static const int32_t ITEM_CARRIER_TOP_SPEED = 36;

void UpdateEnemyKind13(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED: {
        const int32_t itemType = enemy->angle;
        // The carrier gets 180 hit points, 0 score, radius 26 and speed 32.
        SetUpEnemy(enemy, 180, 0, 26, 32);
        // This has to follow SetUpEnemy, which clears dropItem. For example, parameter 0 gives
        // dropItem 1.
        enemy->dropItem = itemType + 1;
        enemy->angle = 256;
        enemy->angle2 = 256;
        enemy->work[0] = ITEM_CARRIER_ENTERING;
        break;
    }
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(enemy)) break;
        switch (enemy->work[0]) {
        case ITEM_CARRIER_ENTERING:
            // The carrier keeps entering at full speed until y reaches −240 px.
            if (enemy->y >= ITEM_CARRIER_STOP_Y * PX) enemy->work[0] = ITEM_CARRIER_STOPPING;
            break;
        case ITEM_CARRIER_STOPPING:
            // Speed drops 1 every two ticks, so 32 reaches 0 in about 64 ticks.
            if (enemy->age % 2 == 0) enemy->speed--;
            if (enemy->speed <= 0) {
                // Clamping to 0 makes the leaving phase start from a standstill.
                enemy->speed = 0;
                enemy->work[0] = ITEM_CARRIER_LEAVING;
            }
            break;
        case ITEM_CARRIER_LEAVING:
            // The carrier gains 1 every 4 ticks up to 36. Its heading is always 256, so it leaves
            // in the same direction it entered.
            AccelerateEvery(enemy, 4, ITEM_CARRIER_TOP_SPEED);
            break;
        default: break;
        }
        AdvanceAlong(enemy, 256);
        AgeTick(enemy);
        CycleFrames(enemy, 4, 3);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 14, aimed dart: takes one aim when it starts and speeds up along it.

static const int32_t DART_AIMED = 3;
static const int32_t DART_TOP_SPEED = 32;

void UpdateEnemyKind14(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpEnemy(enemy, 90, 90, 28, 16);
        enemy->work[0] = 0;
        enemy->work[2] = 0;
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(enemy)) break;
        // The aim is taken on the first started tick, not at spawn, so any delay lets the player
        // move first.
        if (enemy->work[0] != DART_AIMED) {
            enemy->work[2] = AimAtPlayer(manager, enemy);
            enemy->work[0] = DART_AIMED;
        }
        enemy->angle = enemy->work[2];
        enemy->angle2 = enemy->work[2];
        // Speed starts at 16 and gains 1 every 4 ticks, reaching the cap of 32 after 64 ticks.
        AccelerateEvery(enemy, 4, DART_TOP_SPEED);
        AdvanceAlong(enemy, enemy->angle2);
        AgeTick(enemy);
        FrameToggle(enemy, 2);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}
