// Common enemy kinds 0 to 7: the stage-event marker, the turning dart, the item pod, the missile
// ship with its turret, the homing rammer, the homing missile, the swooper and the fortress.
#include <cstdint>

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/spawn.h"
#include "enemies/enemy_family.h"

// Steps the common enemy kinds 0 to 7, one enemy per call to its UpdateEnemyKindN. Most switch on
// the object state: SPAWNED calls SetUpEnemy and seeds the work slots; ACTIVE waits for
// EnemyStarted, runs a phase machine held in work[0] that changes speed and heading, then calls
// AdvanceAlong, AgeTick and a frame helper and may fire; DYING calls EnemyDeathStep and plays a
// burst when it returns true. The marker kind instead drives shared globals (kill and cancel
// timers, talk flags, overlayFade, whiteFlash), and the missile ship and fortress refresh a
// scriptGate slot on every update. Both of those spawn kind 5 missiles, and the missile ship also
// attaches a turret part.
enum { PX = 1024 };

// Bullet kinds these enemies fire (the bullet family gives them their behaviour).
enum { BULLET_DART = 1, BULLET_PAIR = 3, BULLET_RING = 4 };
// Kind 5 is the homing missile that UpdateEnemyKind5 steps; kinds 3 and 7 spawn it.
enum { ENEMY_MISSILE = 5 };

// ---- Kind 0, the stage-event marker: the script's way to end a section, start a talk scene,
// hand over a ship form or bring in the overlay scene with its falling scenery.

enum {
    // The event number is read from the marker's angle at spawn. Events below EVENT_FIRST_LASTING
    // act once and vanish; 18 drops its item with a white flash and vanishes; only 17 and 19 stay
    // on to fade in the overlay.
    EVENT_TALK_ONE = 1,
    EVENT_TALK_TWO = 2,
    EVENT_FIRST_LASTING = 3,
    EVENT_OVERLAY_FORM_A = 17,
    EVENT_FLASH_FORM = 18,
    EVENT_OVERLAY_FORM_B = 19,
    SECOND_FORM = 18,           // mountWeapon[0] from which the ship has its second form
    OVERLAY_FULL = 255,
    // overlayFade rises by 5 a step and stops at OVERLAY_HELD; from OVERLAY_FULL on, scenery
    // falls.
    OVERLAY_HELD = 515,
    SCENERY_CYCLE = 1200,
};

// One falling-scenery entry: its age within the cycle, the object kind for SpawnPlainObject, and x
// in px.
struct SceneryDrop {
    int32_t age, kind, xPx;
};
// Eight drops 150 ages apart, each of a different kind, at x from -240 to 0 px.
const SceneryDrop sceneryDrops[] = {
    {0, 101, -240},  {150, 105, -80}, {300, 102, -160}, {450, 106, 0},
    {600, 103, -200}, {750, 107, -40}, {900, 104, -160}, {1050, 108, 0},
};

static void DropFallingScenery(const EnemyManager* manager, const GameObject* marker)
{
    // Each drop has its own age, so at most one spawns on a step; all start at y -480 px.
    const int32_t at = marker->age % SCENERY_CYCLE;
    for (const SceneryDrop& drop : sceneryDrops)
        if (drop.age == at) SpawnPlainObject(manager->scenery, drop.xPx * PX, -480 * PX, drop.kind);
}

void UpdateEnemyKind0(EnemyManager* manager, GameObject* enemy)
{
    // UpdateEnemyKind0 acts only while the state reads SPAWNED, and the only state it sets itself
    // is REMOVE.
    if (enemy->state != OBJ_STATE_SPAWNED) return;
    const int32_t event = enemy->angle;
    const GameObject* player = &manager->player->record;
    // work[0] is 0 only on the first call, so this runs once. The marker becomes intangible; the
    // bullet-cancel timer is set to 3, and so is the kill-all timer except in stage 6 before
    // mountWeapon[0] reaches 18; the overlay fade restarts.
    if (enemy->work[0] == 0) {
        enemy->hitClass = HIT_CLASS_INTANGIBLE;
        // Before the ship's second form the last stage's markers leave the enemies be.
        if (!(stage == 6 && mountWeapon[0] < SECOND_FORM)) killAllTimer = 3;
        cancelBulletsTimer = 3;
        overlayFade = 0;
    }
    // The one-shot events are removed on their first call; the talk events also start their scene
    // and lengthen the bullet cancel to 10.
    if (event < EVENT_FIRST_LASTING) {
        if (event == EVENT_TALK_ONE) {
            cancelBulletsTimer = 10;
            talkSceneOne = 1;
        } else if (event == EVENT_TALK_TWO) {
            cancelBulletsTimer = 10;
            talkSceneTwo = 1;
        }
        enemy->state = OBJ_STATE_REMOVE;
        return;
    }
    // Marks the first call as done so the set-up above is not repeated.
    enemy->work[0] = 1;
    AgeTick(enemy);
    if (event == EVENT_FLASH_FORM) {
        DropItem(manager->items, player->x, player->y, EVENT_FLASH_FORM);
        whiteFlash = 255;
    }
    if (event != EVENT_OVERLAY_FORM_A && event != EVENT_OVERLAY_FORM_B) {
        enemy->state = OBJ_STATE_REMOVE;
        return;
    }
    // From 0 the fade reaches exactly 255 on the 51st call, so the item for event 17 or 19 drops
    // once at the player. Scenery starts on that same call, and the fade holds at 515 from the
    // 103rd call on, never returning to 255.
    overlayFade += 5;
    if (overlayFade == OVERLAY_FULL) DropItem(manager->items, player->x, player->y, event);
    if (overlayFade >= OVERLAY_FULL) DropFallingScenery(manager, enemy);
    if (overlayFade > OVERLAY_HELD) overlayFade = OVERLAY_HELD;
}

// ---- Kind 1, turning dart: swings in toward the ship, stops to fire, then turns and leaves.

void UpdateEnemyKind1(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpEnemy(enemy, 90, 90, 24, 36);
        // angle2 is the travel heading given to AdvanceAlong; angle is the facing the shots leave
        // along. Both start aimed at the player.
        enemy->angle = enemy->angle2 = AimAtPlayer(manager, enemy);
        enemy->work[0] = enemy->work[2] = enemy->work[3] = 0;
        // work[3] counts phase-1 steps, and work[5] is the count at which the volley starts: 65,
        // 50, 35 or 20 for difficulty 0 to 3.
        enemy->work[5] = 65 - 15 * difficulty;   // first shot of the volley
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(enemy)) break;
        const int32_t aim = AimAtPlayer(manager, enemy);
        const int32_t firstShot = enemy->work[5];
        switch (enemy->work[0]) {
        case 0:
            if (EvenAge(enemy)) SlowDown(enemy, 12);
            // In phase 0 the facing turns 2 a step and the path only 1, so the dart faces the ship
            // before it heads there.
            enemy->angle = TurnTowardAngle(aim, enemy->angle, 2);
            enemy->angle2 = TurnTowardAngle(aim, enemy->angle2, 1);
            break;
        case 1:
            if (EvenAge(enemy)) SlowDown(enemy, -2);
            enemy->work[3] += 1;
            if (enemy->work[3] > firstShot + 16) enemy->work[0] = 2;
            enemy->angle = TurnTowardAngle(aim, enemy->angle, 4);
            enemy->angle2 = TurnTowardAngle(aim, enemy->angle2, 4);
            // work[2] keeps the last phase-1 facing, and phase 2 turns half a turn (512) away from
            // it.
            enemy->work[2] = enemy->angle;
            break;
        default: {
            if (EvenAge(enemy)) SpeedUp(enemy, 24);
            const int32_t away = WrapAngle(enemy->work[2] + 512);
            enemy->angle = TurnTowardAngle(away, enemy->angle, 4);
            enemy->angle2 = TurnTowardAngle(away, enemy->angle2, 4);
            break;
        }
        }
        // This is checked after the phase switch, so phase 1 starts on the call after age reaches
        // 64.
        if (enemy->work[0] == 0 && enemy->age >= 64) enemy->work[0] = 1;
        AdvanceAlong(enemy, enemy->angle2);
        AgeTick(enemy);
        FrameToggle(enemy, 2);
        // Darts on easy never fire.
        if (difficulty == DIFFICULTY_EASY) break;
        bool fire = false;
        // Above normal, phase 0 adds a stream along the facing while speed is 20 or more, every
        // ScaleInterval(8) ages.
        if (difficulty > DIFFICULTY_NORMAL && enemy->work[0] == 0 && enemy->speed >= 20 &&
            enemy->age % ScaleInterval(8) == 0)
            fire = true;
        const int32_t shot = enemy->work[3] - firstShot;
        // shot runs 0, 4, 8, 12, 16 as work[3] climbs, five shots in all; phase 1 ends when
        // work[3] reaches firstShot + 17, just after the fifth. In phase 0 work[3] is 0, so shot
        // is negative.
        if (shot >= 0 && shot <= 16 && shot % 4 == 0) fire = true;   // a volley of five
        if (fire) FireFromPoint(manager, enemy, 0, 31, enemy->angle, 24, enemy->angle, BULLET_DART);
        break;
    }
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 2, item pod: drifts down, stops, then backs away up the field; shot down it leaves
// the item of its kill.

enum { ITEM_POD_DROP = 20, NEVER_STOPS_HEADING = 768 };

// Three puffs across the wings (44 px to each side and 14 px lower there), then one spark and one
// debris blast at the centre.
static void ItemPodBurst(const EnemyManager* manager, const GameObject* enemy)
{
    PuffBlast(manager->particles, enemy->x - 44 * PX, enemy->y + 14 * PX, COMMON_EXPLOSION_ROWS);
    PuffBlast(manager->particles, enemy->x, enemy->y, COMMON_EXPLOSION_ROWS);
    PuffBlast(manager->particles, enemy->x + 44 * PX, enemy->y + 14 * PX, COMMON_EXPLOSION_ROWS);
    SparkBlast(manager->particles, enemy->x, enemy->y, COMMON_EXPLOSION_ROWS);
    DebrisBlast(manager->particles, enemy->x, enemy->y, COMMON_EXPLOSION_ROWS);
}

void UpdateEnemyKind2(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        // The spawn angle is read before SetUpEnemy. It is never used to move, because
        // AdvanceAlong below always gets 256, so it acts only as this flag; a pod spawned at 768
        // stays in phase 0 at its spawn speed.
        enemy->work[5] = enemy->angle == NEVER_STOPS_HEADING ? 1 : 0;
        SetUpEnemy(enemy, 320, 0, 27, 32);
        enemy->dropItem = ITEM_POD_DROP + 1;
        // its wings: a flat box just below the body
        enemy->boxX[1] = 0;
        enemy->boxY[1] = 11;
        enemy->boxHalfW[1] = 72;
        enemy->boxHalfH[1] = 12;
        enemy->angle2 = 256;
        enemy->work[0] = 0;
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(enemy)) break;
        switch (enemy->work[0]) {
        case 0:
            // Phase 0 holds until the pod reaches y -220 px.
            if (enemy->y >= -220 * PX && enemy->work[5] == 0) enemy->work[0] = 1;
            break;
        case 1:
            // Phase 1 cuts speed by 1 a step to 0. Phase 2 then lowers it by 1 every fourth age
            // into negative values, so the pod backs along its fixed heading, holding at -36 once
            // it falls below -35.
            enemy->speed -= 1;
            if (enemy->speed <= 0) {
                enemy->speed = 0;
                enemy->work[0] = 2;
            }
            break;
        default:
            if (enemy->age % 4 == 0) enemy->speed -= 1;
            if (enemy->speed < -35) enemy->speed = -36;
            break;
        }
        AdvanceAlong(enemy, 256);
        AgeTick(enemy);
        FrameToggle(enemy, 4);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) ItemPodBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 3, missile ship: carries a turret, opens its hatch and launches four pairs of
// homing missiles, then backs away. It holds back the script's entries behind its gate.

enum { MISSILE_SHIP_LAYER_ROW = 3, HATCH_OPEN = 3, MISSILE_PAIRS = 4 };

// This runs on every update, in every state, so the slot is refreshed to 8 even while spawning or
// dying. Stage 2 always uses slot 1; otherwise x picks slot 0 (x ≤ -80 px), slot 2 (below 80 px)
// or slot 4.
static void HoldMissileShipGate(const GameObject* enemy)
{
    if (stage == 2) {
        scriptGate[1] = 8;
    } else if (enemy->x <= -80 * PX) {
        scriptGate[0] = 8;
    } else if (enemy->x < 80 * PX) {
        scriptGate[2] = 8;
    } else {
        scriptGate[4] = 8;
    }
}

// The hatch covers: layer 0 shows the hatch frame, layer 1 the same frame of its other half.
static void PlaceMissileShipLayers(GameObject* enemy, int32_t hatch)
{
    // The two halves sit 45 px to either side and 18 px ahead along the heading, and they turn
    // with the ship.
    static const int32_t sides[2] = {-45, 45};
    for (int32_t i = 0; i < 2; ++i) {
        enemy->partSprite[i] = MISSILE_SHIP_LAYER_ROW;
        enemy->partAngle[i] = enemy->angle;
        enemy->partOffsetX[i] = OffsetXAlongHeading(0, sides[i], 18, enemy->angle);
        enemy->partOffsetY[i] = OffsetYAlongHeading(0, sides[i], 18, enemy->angle);
    }
    // hatch runs 0 to 3; the other half's frames lie 4 further along the same row, so frames 0–3
    // pair with 4–7.
    enemy->partFrame[0] = hatch;
    enemy->partFrame[1] = hatch + 4;
}

static void LaunchMissilePair(EnemyManager* manager, const GameObject* enemy)
{
    // Each missile starts a quarter turn off the ship's heading, one to each side.
    const int32_t a = enemy->angle;
    // The launch points are not mirror images (56 across for x, 46 for y); kept as it flies.
    SpawnEnemy(ENEMY_MISSILE, manager->enemies, OffsetXAlongHeading(enemy->x, -56, 16, a),
               OffsetYAlongHeading(enemy->y, -46, 16, a), WrapAngle(a + 256));
    SpawnEnemy(ENEMY_MISSILE, manager->enemies, OffsetXAlongHeading(enemy->x, 56, 16, a),
               OffsetYAlongHeading(enemy->y, 46, 16, a), WrapAngle(a - 256));
}

void UpdateEnemyKind3(EnemyManager* manager, GameObject* enemy)
{
    HoldMissileShipGate(enemy);
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED: {
        // The turret is kind 22 in stage 2, else kind 15. It is attached 21 px ahead, an offset
        // worked out from the spawn angle before angle is replaced by angle2 below, and divided by
        // PX to give px.
        const int32_t turretKind = stage == 2 ? 22 : 15;
        const int32_t dx = OffsetXAlongHeading(0, 0, 21, enemy->angle) / PX;
        const int32_t dy = OffsetYAlongHeading(0, 0, 21, enemy->angle) / PX;
        AttachEnemyPart(turretKind, manager->enemies, dx, dy, 256, enemy, 0);
        SetUpEnemy(enemy, 900, 900, 51, 24);
        enemy->angle = enemy->angle2;
        // work[0] is the phase, work[3] the phase-1 step count and work[5] the number of pairs
        // launched.
        enemy->work[0] = enemy->work[3] = enemy->work[5] = 0;
        PlaceMissileShipLayers(enemy, 0);
        break;
    }
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(enemy)) break;
        switch (enemy->work[0]) {
        case 0: SlowDown(enemy, 12); break;
        case 1:
            if (EvenAge(enemy)) SlowDown(enemy, 2);
            enemy->work[3] += 1;
            if (enemy->work[3] > 300) enemy->work[0] = 2;
            break;
        default:
            if (EvenAge(enemy)) SlowDown(enemy, -30);
            break;
        }
        // Phase 1 starts on the call after age passes 20 and lasts until work[3] passes 300; phase
        // 2 then calls SlowDown with -30 on even ages.
        if (enemy->work[0] == 0 && enemy->age > 20) enemy->work[0] = 1;
        AdvanceAlong(enemy, enemy->angle);
        AgeTick(enemy);
        // partFrame[0] carries the hatch frame from step to step.
        int32_t hatch = enemy->partFrame[0];
        // After 40 phase-1 steps, while fewer than four pairs have gone, the hatch opens a frame
        // every third age, and once fully open (3) it launches a pair every ScaleInterval(40)
        // ages. Otherwise it closes a frame every third age, so it shuts after the fourth pair or
        // when phase 1 ends.
        if (enemy->work[0] == 1 && enemy->work[3] > 40 && enemy->work[5] < MISSILE_PAIRS) {
            if (enemy->age % 3 == 0 && hatch < HATCH_OPEN) hatch += 1;
            if (hatch == HATCH_OPEN && enemy->age % ScaleInterval(40) == 0) {
                LaunchMissilePair(manager, enemy);
                enemy->work[5] += 1;
            }
        } else if (enemy->age % 3 == 0 && hatch > 0) {
            hatch -= 1;
        }
        PlaceMissileShipLayers(enemy, hatch);
        break;
    }
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) LargeDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 4, homing rammer: brakes while it turns onto the ship, then charges straight.

void UpdateEnemyKind4(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpEnemy(enemy, 100, 100, 30, 24);
        enemy->angle = AimAtPlayer(manager, enemy);
        enemy->work[0] = enemy->work[3] = 0;
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(enemy)) break;
        // Above normal the rammer turns 7 a step toward the ship, else 4.
        const int32_t turn = difficulty > DIFFICULTY_NORMAL ? 7 : 4;
        switch (enemy->work[0]) {
        case 0:
            // Phase 0 sheds 1 speed a step until 20 or less, then sets 21 and moves on. Phase 1
            // keeps turning for 400 steps. Phase 2 stops turning and only speeds up, so the charge
            // runs straight along the last heading.
            enemy->speed -= 1;
            if (enemy->speed <= 20) {
                enemy->speed = 21;
                enemy->work[0] = 1;
            }
            enemy->angle = TurnTowardAngle(AimAtPlayer(manager, enemy), enemy->angle, turn);
            break;
        case 1:
            if (EvenAge(enemy)) SlowDown(enemy, 18);
            enemy->angle = TurnTowardAngle(AimAtPlayer(manager, enemy), enemy->angle, turn);
            enemy->work[3] += 1;
            if (enemy->work[3] > 400) enemy->work[0] = 2;
            break;
        default: SpeedUp(enemy, 40); break;
        }
        AdvanceAlong(enemy, enemy->angle);
        AgeTick(enemy);
        FrameToggle(enemy, 2);
        break;
    }
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 5, homing missile: turns slowly onto the ship, then speeds off; it blows up on any
// ground structure it meets.

void UpdateEnemyKind5(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpEnemy(enemy, 120, 0, 8, 25);
        enemy->maxHitPoints = 0;   // so its multiplier falls every second frame
        enemy->shotProof = 0;
        enemy->work[0] = 0;
        break;
    case OBJ_STATE_ACTIVE:
        // BlowUpOnStageObject below runs on every active step, even before the missile has
        // started.
        if (EnemyStarted(enemy)) {
            switch (enemy->work[0]) {
            // Phase 0 lasts a single step.
            case 0: enemy->work[0] = 1; break;
            case 1:
                // In phase 1 the missile turns 3 a step above normal, else 1, until its age passes
                // 300; phase 2 stops turning and speeds up every fourth age.
                enemy->angle = TurnTowardAngle(AimAtPlayer(manager, enemy), enemy->angle,
                                               difficulty > DIFFICULTY_NORMAL ? 3 : 1);
                if (enemy->age % 4 == 0) SlowDown(enemy, 20);
                break;
            default:
                if (enemy->age % 4 == 0) SpeedUp(enemy, 60);
                break;
            }
            // This is checked after the phase step, so phase 2 takes effect on the next call.
            if (enemy->work[0] < 2 && enemy->age > 300) enemy->work[0] = 2;
            AdvanceAlong(enemy, enemy->angle);
            AgeTick(enemy);
            FlickerFrames(enemy);
        }
        // The crash leaves `step` as it was, so a flying missile bursts a frame sooner than a shot one.
        BlowUpOnStageObject(manager, enemy);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 6, swooper: brakes into a circle about a pivot beside it, stops to aim, then dives
// at where the ship was.

void UpdateEnemyKind6(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        // Any spawn angle that is not even makes phase 0 brake only when EvenAge holds, at half
        // the rate.
        enemy->work[5] = enemy->angle % 2;
        SetUpEnemy(enemy, 190, 190, 33, difficulty == DIFFICULTY_EASY ? 36 : 48);
        // work[3] and work[4] will hold the pivot; they keep the spawn point until phase 0 ends.
        enemy->work[3] = enemy->x;
        enemy->work[4] = enemy->y;
        enemy->work[0] = enemy->work[2] = 0;
        // angle, the facing the shots use, stays 256 for the swooper's whole life; only angle2,
        // the travel heading, changes.
        enemy->angle = enemy->angle2 = 256;
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(enemy)) break;
        switch (enemy->work[0]) {
        case 0:
            if (enemy->work[5] == 0 || EvenAge(enemy)) enemy->speed -= 1;
            if (enemy->speed < 16) {
                enemy->speed = 16;
                enemy->work[0] = 1;
                // The pivot is 4 px from the swooper toward x = 0 at its current height, so
                // turning the path toward it at 8 a step bends the swooper round it.
                enemy->work[3] = enemy->x >= 0 ? enemy->x - 4 * PX : enemy->x + 4 * PX;
                enemy->work[4] = enemy->y;
            }
            break;
        case 1: {
            if (enemy->age % 4 == 0) SlowDown(enemy, 12);
            // Phase 1 ends when age passes 240 - 50 * difficulty, that is 240 at difficulty 0 and
            // 90 at 3. The aim taken then is what phase 2 turns toward while it brakes to 0.
            if (enemy->age > 240 - 50 * difficulty) {
                enemy->work[0] = 2;
                enemy->work[2] = AimAtPlayer(manager, enemy);
            }
            const int32_t pivot = ComputeAimAngle(enemy->x, enemy->y, enemy->work[3], enemy->work[4]);
            enemy->angle2 = TurnTowardAngle(pivot, enemy->angle2, 8);
            break;
        }
        case 2:
            enemy->angle2 = TurnTowardAngle(enemy->work[2], enemy->angle2, 8);
            enemy->speed -= 1;
            if (enemy->speed <= 0) {
                enemy->speed = 0;
                enemy->work[0] = 3;
                // A fresh aim is taken once stopped; phase 3 flies straight along it, speeding up
                // every step, or every third age on easy.
                enemy->work[2] = AimAtPlayer(manager, enemy);
            }
            break;
        default:
            enemy->angle2 = enemy->work[2];
            if (difficulty != DIFFICULTY_EASY || enemy->age % 3 == 0) SpeedUp(enemy, 80);
            break;
        }
        AdvanceAlong(enemy, enemy->angle2);
        AgeTick(enemy);
        FrameToggle(enemy, 2);
        if (difficulty == DIFFICULTY_EASY) break;
        // No shots on easy. Otherwise a pair of shots, from 10 px to each side, leaves every
        // ScaleInterval(80) ages while circling and every ScaleInterval(4) ages while braking to
        // aim.
        const bool circling = enemy->work[0] == 1 && enemy->age % ScaleInterval(80) == 0;
        const bool aiming = enemy->work[0] == 2 && enemy->age % ScaleInterval(4) == 0;
        if (circling || aiming) {
            FireFromPoint(manager, enemy, -10, 26, enemy->angle, 18, enemy->angle, BULLET_PAIR);
            FireFromPoint(manager, enemy, 10, 26, enemy->angle, 18, enemy->angle, BULLET_PAIR);
        }
        break;
    }
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) SmallDeathBurst(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 7, fortress: halts, opens its four corners, fires four rings and then sends out
// homing missiles until it backs away. It holds back the script's entries behind its gate.

enum { FORTRESS_LAYER_ROW = 7, FORTRESS_OPEN = 10, FORTRESS_RINGS = 4, RING_BULLETS = 32 };

// Like the missile ship's gate, this runs in every state. In stage 4 the slot comes from the
// quadrant, +1 for x > 0 and +2 for y > 0, so x > 0 and y > 0 gives slot 3; elsewhere x picks slot
// 1, 2 or 3.
static void HoldFortressGate(const GameObject* enemy)
{
    if (stage == 4) {
        const int32_t right = enemy->x > 0 ? 1 : 0;
        const int32_t lower = enemy->y > 0 ? 2 : 0;
        scriptGate[lower + right] = 8;
    } else if (enemy->x <= -80 * PX) {
        scriptGate[1] = 8;
    } else if (enemy->x < 80 * PX) {
        scriptGate[2] = 8;
    } else {
        scriptGate[3] = 8;
    }
}

static void PlaceFortressCorners(GameObject* enemy, int32_t reachPx)
{
    // The corners go diagonally out by reachPx on each axis, each showing its own frame 0–3 of row
    // 7.
    static const int32_t signs[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int32_t i = 0; i < 4; ++i) {
        enemy->partSprite[i] = FORTRESS_LAYER_ROW;
        enemy->partFrame[i] = i;
        enemy->partAngle[i] = 256;
        enemy->partOffsetX[i] = signs[i][0] * reachPx * PX;
        enemy->partOffsetY[i] = signs[i][1] * reachPx * PX;
    }
}

static void FortressWeapons(EnemyManager* manager, GameObject* enemy)
{
    // work[2] counts rings: four rings of speed-24 bullets, one every 25 ages (not passed through
    // ScaleInterval), then missiles every ScaleInterval(50) ages.
    if (enemy->work[2] < FORTRESS_RINGS) {
        if (enemy->age % 25 != 0) return;
        for (int32_t i = 0; i < RING_BULLETS; ++i)
            FireEnemyBullet(manager->bulletsA, manager->bulletsA, enemy->x, enemy->y, 24, i * 32, BULLET_RING, 0);
        enemy->work[2] += 1;
        return;
    }
    if (enemy->age % ScaleInterval(50) != 0) return;
    const int32_t x = enemy->x, y = enemy->y;
    // Four missiles start 50 px out on each side, with headings a quarter turn apart.
    SpawnEnemy(ENEMY_MISSILE, manager->enemies, x + 50 * PX, y, 0);
    SpawnEnemy(ENEMY_MISSILE, manager->enemies, x, y + 50 * PX, 256);
    SpawnEnemy(ENEMY_MISSILE, manager->enemies, x - 50 * PX, y, 512);
    SpawnEnemy(ENEMY_MISSILE, manager->enemies, x, y - 50 * PX, 768);
}

void UpdateEnemyKind7(EnemyManager* manager, GameObject* enemy)
{
    HoldFortressGate(enemy);
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpEnemy(enemy, 1600, 1600, 60, 48);
        enemy->angle = 256;
        // work[0] is the phase, work[3] the step count since braking began, and work[5] how far
        // open the corners are (0 to 10).
        enemy->work[0] = enemy->work[2] = enemy->work[3] = enemy->work[5] = 0;
        PlaceFortressCorners(enemy, 32);
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(enemy)) break;
        switch (enemy->work[0]) {
        case 0: SlowDown(enemy, 12); break;
        case 1:
            if (EvenAge(enemy)) enemy->speed -= 1;
            if (enemy->speed <= 0) {
                enemy->speed = 0;
                enemy->work[0] = 2;
            }
            // work[3] counts through both phase 1 and phase 2, so the 600 limit includes the
            // braking time.
            enemy->work[3] += 1;
            break;
        case 2:
            enemy->work[3] += 1;
            if (enemy->work[3] > 600) enemy->work[0] = 3;
            break;
        default:
            if (EvenAge(enemy)) SlowDown(enemy, -30);
            break;
        }
        if (enemy->work[0] == 0 && enemy->age > 20) enemy->work[0] = 1;
        AdvanceAlong(enemy, enemy->angle2);
        AgeTick(enemy);
        // The corners are placed at 50 + work[5] px before work[5] changes this step, so they
        // trail it by one step and reach 60 px when fully open.
        PlaceFortressCorners(enemy, enemy->work[5] + 50);
        // Moving one step every other age, the corners take 20 ages to open fully in phase 2 and
        // close again in phase 3.
        if (enemy->age % 2 == 0) {
            if (enemy->work[0] == 2 && enemy->work[5] < FORTRESS_OPEN) enemy->work[5] += 1;
            if (enemy->work[0] == 3 && enemy->work[5] > 0) enemy->work[5] -= 1;
        }
        // The weapons fire only while the corners are fully open, so they stop as soon as the
        // corners begin to close.
        if (enemy->work[5] == FORTRESS_OPEN) FortressWeapons(manager, enemy);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) LargeDeathBurst(manager, enemy);
        break;
    default: break;
    }
}
