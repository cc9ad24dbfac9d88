// Stage 6's enemy kinds: gunships, darts, stars and rammers, a carrier with one turret and a
// spinning carrier with a ring of turrets and a beam, and the invisible spawner. Nearly all of
// them are shielded until the ship has taken one of its last two forms.
#include <cstdint>
#include <initializer_list>

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/spawn.h"
#include "enemies/enemy_family.h"
#include "platform/random.h"

// Runs stage 6's enemy kinds 15 to 26 through UpdateStage6Enemy's dispatch on kind; each per-kind
// entry switches on state, setting up on the spawned frame, stepping once EnemyStarted allows and
// bursting when EnemyDeathStep reports the end. Most kinds set up through SetUpShielded and call
// ShieldRule after every update, so they take hits normally for good once mountWeapon[0] is 18 or
// 19. The two carriers keep their phase in work[0]; their attached turrets read it through
// GetParent and fire only while it is PHASE_HOVERING. The spawner (26) reads its angle as a
// sub-kind, sends straight darts or one rammer, and removes itself. Positions are fixed point at
// PX units per pixel, and headings run over 1024 units a turn.
enum { PX = 1024 };

// Kind numbers as UpdateStage6Enemy switches on them. 19 and 23 are parts attached by 20 and 24,
// and 21 and 18 are also what the spawner (26) sends.
enum {
    KIND_GUNSHIP = 15,
    KIND_WEAVER = 16,
    KIND_STAR = 17,
    KIND_RAMMER = 18,
    KIND_CARRIER_TURRET = 19,
    KIND_CARRIER = 20,
    KIND_STRAIGHT_DART = 21,
    KIND_SIDE_GUNSHIP = 22,
    KIND_RING_TURRET = 23,
    KIND_RING_CARRIER = 24,
    KIND_SMALL_DART = 25,
    KIND_SPAWNER = 26,
};

// Bullet kinds fired here; the two beam kinds go out through FireAttachedBullet into bulletsB.
enum {
    BULLET_SMALL_ACCEL = 25,
    BULLET_SPREAD = 26,
    BULLET_STAR = 28,
    BULLET_TURRET = 30,
    BULLET_SLOWING = 31,
    BULLET_BEAM = 33,
    BULLET_BEAM_HEAD = 34,
};

// The ship forms from which the shields stop holding.
enum { FIRST_UNSHIELDING_FORM = 18, LAST_UNSHIELDING_FORM = 19 };
// Value kind 22 writes each frame into scriptGate slot 3 or 1, by its side of x = 0.
constexpr int32_t kColumnGate = 8;

// ---- Terms several stage-6 kinds share.

static void FireFrom(const EnemyManager* manager, int32_t x, int32_t y, int32_t speed, int32_t heading, int32_t kind)
{
    // Wraps the heading, so callers may pass sums beyond one turn; all its shots go to bulletsA.
    FireEnemyBullet(manager->bulletsA, manager->bulletsA, x, y, speed, WrapAngle(heading), kind, 0);
}

// The shared set-up of this stage's shielded kinds: class 101 until the ship's form lifts it.
static void SetUpShielded(GameObject* enemy, int32_t hitPoints, int32_t radius, int32_t speed)
{
    SetUpEnemy(enemy, hitPoints, hitPoints, radius, speed);
    enemy->hitClass = HIT_CLASS_SHIELDED;
}

// At the end of every call of a shielded kind. Nothing puts the shield back.
static void ShieldRule(GameObject* enemy)
{
    // Runs after the state switch, so it can also unshield an enemy on its spawn frame or while
    // dying; it tests only mountWeapon[0].
    if (mountWeapon[0] == FIRST_UNSHIELDING_FORM || mountWeapon[0] == LAST_UNSHIELDING_FORM)
        enemy->hitClass = HIT_CLASS_NORMAL;
}

// The death bursts of this stage, mostly in its own explosion rows.
static void BurstS(const EnemyManager* manager, const GameObject* enemy)
{
    SmallDeathBurstPuffLast(manager, enemy, STAGE6_EXPLOSION_ROWS);
}

// Two side blasts (dx, dy px either way), then the centre.
static void BurstPair(const EnemyManager* manager, const GameObject* enemy, int32_t dx, int32_t dy)
{
    // dx and dy are pixels: the rammer's (0, 24) blasts above and below it, the side gunship's
    // (24, 0) left and right.
    CornerBlast(manager->particles, enemy->x - dx * PX, enemy->y - dy * PX, STAGE6_EXPLOSION_ROWS);
    CornerBlast(manager->particles, enemy->x + dx * PX, enemy->y + dy * PX, STAGE6_EXPLOSION_ROWS);
    CentreBlast(manager->particles, enemy->x, enemy->y, STAGE6_EXPLOSION_ROWS);
}

// The corners first, then the centre.
static void BurstW(const EnemyManager* manager, const GameObject* enemy)
{
    CornerBlasts(manager->particles, enemy->x, enemy->y, 48, 48, STAGE6_EXPLOSION_ROWS);
    CentreBlast(manager->particles, enemy->x, enemy->y, STAGE6_EXPLOSION_ROWS);
}

// The small darts' burst keeps to the common rows.
static void BurstD(const EnemyManager* manager, const GameObject* enemy)
{
    SmallDeathBurstPuffLast(manager, enemy, COMMON_EXPLOSION_ROWS);
}

// ---- Kind 15, gunship: approaches, stops to fire five spreads while backing off, leaves.

enum { GUNSHIP_PHASE = 0, GUNSHIP_LEAVE_HEADING = 2, GUNSHIP_STOP_COUNT = 3, GUNSHIP_FIRST_SPREAD = 5 };

static void FireGunshipSpread(const EnemyManager* manager, const GameObject* enemy)
{
    // Three bullets at 240, 256 and 272 from 22 px ahead along 256, whatever the aim, so the
    // spread always points along +y.
    for (int32_t heading : {240, 256, 272}) FireFromPoint(manager, enemy, 0, 22, 256, 25, heading, BULLET_SPREAD);
}

static void GunshipStep(EnemyManager* manager, GameObject* enemy)
{
    const int32_t aim = AimAtPlayer(manager, enemy);
    const int32_t firstSpread = enemy->work[GUNSHIP_FIRST_SPREAD];
    switch (enemy->work[GUNSHIP_PHASE]) {
    // Phase 0 brakes on even frames and bends its course toward the ship by 1 a frame; the move to
    // phase 1 at age 64 is tested after the switch.
    case 0:
        if (EvenAge(enemy)) SlowDown(enemy, 12);
        enemy->angle2 = TurnTowardAngle(aim, enemy->angle2, 1);
        break;
    case 1:
        // Phase 1 counts stop frames; spreads go out at counts firstSpread, +4, +8, +12 and +16,
        // and the gunship leaves on the frame the count passes firstSpread + 16.
        if (EvenAge(enemy)) SlowDown(enemy, -2);
        enemy->work[GUNSHIP_STOP_COUNT]++;
        if (enemy->work[GUNSHIP_STOP_COUNT] > firstSpread + 16) enemy->work[GUNSHIP_PHASE] = 2;
        enemy->angle2 = TurnTowardAngle(aim, enemy->angle2, 4);
        // The leave heading is 256 turned at most 4 toward the ship, recomputed every stop frame
        // and frozen once leaving begins; phase 2 turns toward its reverse, near 768.
        enemy->work[GUNSHIP_LEAVE_HEADING] = TurnTowardAngle(aim, 256, 4);
        break;
    default:
        if (EvenAge(enemy)) SpeedUp(enemy, 24);
        enemy->angle2 = TurnTowardAngle(WrapAngle(enemy->work[GUNSHIP_LEAVE_HEADING] + 512), enemy->angle2, 4);
        break;
    }
    if (enemy->work[GUNSHIP_PHASE] == 0 && enemy->age >= 64) enemy->work[GUNSHIP_PHASE] = 1;
    AdvanceAlong(enemy, enemy->angle2);
    AgeTick(enemy);
    CycleFrames(enemy, 6, 3);

    // On hard and insane the approach also fires every ScaleInterval(8) frames while speed is
    // still 20 or more.
    const bool approachFire = HardOrInsane() && enemy->work[GUNSHIP_PHASE] == 0 && enemy->speed >= 20 &&
                              enemy->age % ScaleInterval(8) == 0;
    const int32_t sinceFirst = enemy->work[GUNSHIP_STOP_COUNT] - firstSpread;
    const bool stopFire = sinceFirst >= 0 && sinceFirst <= 16 && sinceFirst % 4 == 0;
    if (approachFire || stopFire) FireGunshipSpread(manager, enemy);
}

void UpdateStage6EnemyKind15(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpShielded(enemy, 90, 24, 32);
        enemy->angle2 = AimAtPlayer(manager, enemy);
        enemy->angle = 256;
        // 65 - 15 × difficulty: each step of difficulty brings the first stop spread 15 frames
        // earlier, e.g. a value of 2 gives 35.
        enemy->work[GUNSHIP_FIRST_SPREAD] = 65 - 15 * difficulty;
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(enemy)) GunshipStep(manager, enemy);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) BurstS(manager, enemy);
        break;
    default: break;
    }
    ShieldRule(enemy);
}

// ---- Kind 16, weaving dart: weaves down, drifts toward the ship and fires on the stage clock.

enum { WEAVE_STEP = 0, WEAVE_PHASE = 1, WEAVE_SPEED = 2, WEAVE_DRIFT = 4, WEAVE_SHOT = 5 };
constexpr int32_t kWeaveDriftLimit = 16;

static void WeaverStep(EnemyManager* manager, GameObject* enemy)
{
    // Once below y = -240 px it loses 2 speed a frame, down to 12, the only speed at which it
    // fires.
    if (enemy->y > -240 * PX) {
        enemy->speed -= 2;
        if (enemy->speed < 12) enemy->speed = 12;
    }
    // The weave phase advances ±8 a frame and sets vx through its cosine at amplitude work[2]; vy
    // is straight +y at the current speed.
    enemy->work[WEAVE_PHASE] = WrapAngle(enemy->work[WEAVE_PHASE] + enemy->work[WEAVE_STEP]);
    enemy->vx = cosTable[enemy->work[WEAVE_PHASE]] * enemy->work[WEAVE_SPEED];
    enemy->vy = sinTable[256] * enemy->speed;
    enemy->x += enemy->vx;
    enemy->y += enemy->vy;
    // The muzzle sits 10 px above, taken after the weave move but before the drift.
    const int32_t muzzleX = enemy->x;
    const int32_t muzzleY = enemy->y - 10 * PX;

    AgeTick(enemy);
    // Drift is applied after AgeTick; every fourth age steps it by one toward the ship's x, capped
    // at ±16.
    enemy->x += cosTable[0] * enemy->work[WEAVE_DRIFT];
    if (enemy->age % 4 == 0) {
        if (manager->player->record.x > enemy->x) {
            if (enemy->work[WEAVE_DRIFT] < kWeaveDriftLimit) enemy->work[WEAVE_DRIFT]++;
        } else if (enemy->work[WEAVE_DRIFT] > -kWeaveDriftLimit) {
            enemy->work[WEAVE_DRIFT]--;
        }
    }
    CycleFrames(enemy, 4, 4);

    // Every weaver fires on the same frames: the test reads the stage clock.
    if (stageFrame % ScaleInterval(12) == 0 && enemy->speed <= 12) {
        const GameObject* player = &manager->player->record;
        const int32_t aim = ComputeAimAngle(muzzleX, muzzleY, player->x, player->y);
        // Of every six clock ticks only the first three (work[5] 0, 1, 2) may fire, and only at
        // aims between 32 and 480, the +y half; a skipped shot still counts and is not made up.
        // Ship straight below gives 256 and fires; level with it, about 0 or 512, holds.
        if (enemy->work[WEAVE_SHOT] < 3 && aim > 32 && aim < 480)
            FireFrom(manager, muzzleX, muzzleY, 32, aim, BULLET_SMALL_ACCEL);
        enemy->work[WEAVE_SHOT]++;
        if (enemy->work[WEAVE_SHOT] > 5) enemy->work[WEAVE_SHOT] = 0;
    }
}

void UpdateStage6EnemyKind16(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpShielded(enemy, 140, 18, 24);
        enemy->animFrame = 2;
        // An even heading steps the weave by +8 from 256, which swings it to the left first.
        enemy->work[WEAVE_STEP] = enemy->angle % 2 == 0 ? 8 : -8;
        enemy->work[WEAVE_PHASE] = 256;
        // Weave amplitude for vx.
        enemy->work[WEAVE_SPEED] = 24;
        enemy->angle = enemy->angle2 = 256;
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(enemy)) WeaverStep(manager, enemy);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) BurstS(manager, enemy);
        break;
    default: break;
    }
    ShieldRule(enemy);
}

// ---- Kind 17, bursting star: flies at the ship, brakes, bursts once and spins away backward.

enum { STAR_BRAKED = 0, STAR_ARMED = 1, STAR_SPIN = 5 };

struct Stage6StarShot {
    int32_t speed, offset;
};
const Stage6StarShot starBurstEasy[] = {{32, 0}, {24, -64}, {24, 64}, {16, -128}, {16, 0}, {16, 128}};
const Stage6StarShot starBurstHard[] = {{40, 0},   {32, -64}, {32, 64},  {24, -128}, {24, 0},
                                  {24, 128}, {16, -192}, {16, -64}, {16, 64},  {16, 192}};

static void StarStep(EnemyManager* manager, GameObject* enemy)
{
    // Moves along `angle`, which also turns by work[5] each frame (zero until the burst), so after
    // firing it curls as it goes.
    AdvanceAlong(enemy, enemy->angle);
    enemy->angle = WrapAngle(enemy->angle + enemy->work[STAR_SPIN]);
    // From age 17 the star marks itself braked below speed 12 and keeps losing 1 every even frame
    // down to -48, so it ends up flying backward along its angle.
    if (enemy->age > 16) {
        if (enemy->speed < 12) enemy->work[STAR_BRAKED] = 1;
        if (EvenAge(enemy) && enemy->speed > -48) enemy->speed--;
    }
    AgeTick(enemy);
    // Once braked, animFrame steps every 8 frames up to 4; reaching 3 arms the burst, which fires
    // once as work[1] moves on to 2.
    if (enemy->age % 8 == 0 && enemy->work[STAR_BRAKED] > 0 && enemy->animFrame < 4) {
        enemy->animFrame++;
        if (enemy->animFrame == 3) enemy->work[STAR_ARMED] = 1;
    }
    if (enemy->work[STAR_ARMED] != 1) return;
    enemy->work[STAR_ARMED] = 2;
    // Easy fires six bullets in three rings at speeds 32, 24 and 16; hard and insane fire ten at
    // 40 down to 16, all centred on the current angle.
    if (HardOrInsane()) {
        for (const Stage6StarShot& shot : starBurstHard)
            FireFrom(manager, enemy->x, enemy->y, shot.speed, enemy->angle + shot.offset, BULLET_STAR);
    } else {
        for (const Stage6StarShot& shot : starBurstEasy)
            FireFrom(manager, enemy->x, enemy->y, shot.speed, enemy->angle + shot.offset, BULLET_STAR);
    }
    // Spin direction by side: x ≤ 0 turns +2 a frame, the right half -2.
    enemy->work[STAR_SPIN] = enemy->x <= 0 ? 2 : -2;
}

void UpdateStage6EnemyKind17(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpShielded(enemy, 280, 28, 36);
        enemy->angle = enemy->angle2 = AimAtPlayer(manager, enemy);
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(enemy)) StarStep(manager, enemy);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) BurstS(manager, enemy);
        break;
    default: break;
    }
    ShieldRule(enemy);
}

// ---- Kind 18, homing rammer: steers at the ship for 600 frames, then charges on.

static void RammerStep(EnemyManager* manager, GameObject* enemy)
{
    // work[0] becomes 1 on the first step: 1 homes, 2 charges.
    if (enemy->work[0] == 0) enemy->work[0] = 1;
    if (enemy->work[0] == 1) {
        const int32_t aim = AimAtPlayer(manager, enemy);
        // The plain difference, not the shorter way round: past 0 the rammer slows as if it
        // had to turn far.
        const int32_t apart = aim - enemy->angle2;
        enemy->angle2 = TurnTowardAngle(aim, enemy->angle2, 3);
        // Every fourth frame it calls SlowDown when 32 or more apart and SpeedUp otherwise. Aim
        // 1020 against heading 4 gives 1016 apart and brakes though only 8 units off.
        if (enemy->age % 4 == 0) {
            if (apart >= 32 || apart <= -32)
                SlowDown(enemy, 8);
            else
                SpeedUp(enemy, 32);
        }
        // After age 600 it keeps its current heading and only calls SpeedUp(60) every fourth
        // frame.
        if (enemy->age > 600) enemy->work[0] = 2;
    } else if (enemy->age % 4 == 0) {
        SpeedUp(enemy, 60);
    }
    AdvanceAlong(enemy, enemy->angle2);
    AgeTick(enemy);
    CycleFrames(enemy, 6, 3);
}

void UpdateStage6EnemyKind18(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpShielded(enemy, 800, 25, 25);
        enemy->maxHitPoints = 0;
        enemy->boxY[0] = -24;
        enemy->boxHalfW[1] = 14;
        enemy->boxHalfH[1] = 42;
        enemy->angle2 = WrapAngle(enemy->angle2);
        enemy->angle = 256;
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(enemy)) RammerStep(manager, enemy);
        // Runs every active frame, even before EnemyStarted lets the rammer move.
        BlowUpOnStageObject(manager, enemy);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) BurstPair(manager, enemy, 0, 24);
        break;
    default: break;
    }
    ShieldRule(enemy);
}

// ---- Kind 20, carrier, and kind 19, its turret: the carrier brakes, hovers firing two fans
// of slowing bullets, and backs off; the turret guards a cone about the carrier's heading.

enum { CARRIER_PHASE = 0, CARRIER_HOVER_COUNT = 3 };
enum { PHASE_ARRIVING = 0, PHASE_HOVERING = 1, PHASE_LEAVING = 2 };
constexpr int32_t kCarrierHoverFrames = 500;
constexpr int32_t kCarrierLayerRow = 20;

struct Stage6Muzzle {
    int32_t side, forward;
};
const Stage6Muzzle carrierLeftFan[] = {{-60, -50}, {-46, -58}, {-22, -66}};
const Stage6Muzzle carrierRightFan[] = {{22, -66}, {46, -58}, {60, -50}};

// The phases both carriers share; `hoverMayEnd` holds the hover while the ring carrier's beam runs.
static void CarrierPhaseStep(GameObject* carrier, bool hoverMayEnd)
{
    switch (carrier->work[CARRIER_PHASE]) {
    // Arriving brakes every frame; the switch to hovering at age above 20 is tested after the
    // switch.
    case PHASE_ARRIVING: SlowDown(carrier, 10); break;
    case PHASE_HOVERING:
        if (EvenAge(carrier)) SlowDown(carrier, 1);
        carrier->work[CARRIER_HOVER_COUNT]++;
        // While hoverMayEnd is false the count keeps rising, so a ring carrier past 500 leaves on
        // the first frame its beam is off.
        if (carrier->work[CARRIER_HOVER_COUNT] > kCarrierHoverFrames && hoverMayEnd)
            carrier->work[CARRIER_PHASE] = PHASE_LEAVING;
        break;
    default:
        // Leaving calls SlowDown with -30 on even frames, backing the carrier off along its
        // heading.
        if (EvenAge(carrier)) SlowDown(carrier, -30);
        break;
    }
    if (carrier->work[CARRIER_PHASE] == PHASE_ARRIVING && carrier->age > 20)
        carrier->work[CARRIER_PHASE] = PHASE_HOVERING;
}

static bool CarrierHovering(const GameObject* part)
{
    const GameObject* carrier = GetParent(part);
    // Parts fire only while the parent's work[0] is hovering; without a parent, never.
    return carrier && carrier->work[CARRIER_PHASE] == PHASE_HOVERING;
}

static void CarrierStep(EnemyManager* manager, GameObject* carrier)
{
    CarrierPhaseStep(carrier, true);
    AdvanceAlong(carrier, carrier->angle);
    // Both layers face the heading, and their offsets are recomputed from it each frame so they
    // stay on the hull as it turns.
    carrier->partAngle[0] = carrier->partAngle[1] = carrier->angle;
    carrier->partOffsetX[0] = OffsetXAlongHeading(0, -45, 80, carrier->angle);
    carrier->partOffsetY[0] = OffsetYAlongHeading(0, -45, 80, carrier->angle);
    carrier->partOffsetX[1] = OffsetXAlongHeading(0, 42, 83, carrier->angle);
    carrier->partOffsetY[1] = OffsetYAlongHeading(0, 42, 83, carrier->angle);
    AgeTick(carrier);
    // Every ScaleInterval(120) hovering frames, three slowing bullets from each side's muzzles;
    // 472 and 552 are 512 ∓ 40, so the fans leave 40 units either side of the reverse of the
    // heading.
    if (carrier->work[CARRIER_PHASE] == PHASE_HOVERING && carrier->age % ScaleInterval(120) == 0) {
        for (const Stage6Muzzle& p : carrierLeftFan)
            FireFromPoint(manager, carrier, p.side, p.forward, carrier->angle, 20, carrier->angle + 472, BULLET_SLOWING);
        for (const Stage6Muzzle& p : carrierRightFan)
            FireFromPoint(manager, carrier, p.side, p.forward, carrier->angle, 20, carrier->angle + 552, BULLET_SLOWING);
    }
    // Layer 0 cycles frames 0 to 3, one every 8 frames; layer 1 shows 4 to 7.
    if (carrier->age % 8 == 0) {
        carrier->partFrame[0]++;
        if (carrier->partFrame[0] > 3) carrier->partFrame[0] = 0;
    }
    carrier->partFrame[1] = carrier->partFrame[0] + 4;
}

void UpdateStage6EnemyKind20(EnemyManager* manager, GameObject* enemy)
{
    HoldColumnGate(enemy);
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED: {
        // Wrapped first: this heading places the turret 21 px ahead along it and becomes the
        // turret's heading, which kind 19 keeps as the centre of its cone.
        enemy->angle = WrapAngle(enemy->angle);
        const int32_t dx = OffsetXAlongHeading(0, 0, 21, enemy->angle) / PX;
        const int32_t dy = OffsetYAlongHeading(0, 0, 21, enemy->angle) / PX;
        AttachEnemyPart(KIND_CARRIER_TURRET, manager->enemies, dx, dy, enemy->angle, enemy, 0);
        SetUpShielded(enemy, 1600, 51, 40);
        enemy->partSprite[0] = enemy->partSprite[1] = kCarrierLayerRow;
        enemy->partFrame[0] = 0;
        enemy->partFrame[1] = 4;
        break;
    }
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(enemy)) CarrierStep(manager, enemy);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) BurstW(manager, enemy);
        break;
    default: break;
    }
    ShieldRule(enemy);
}

// TURRET_VOLLEY counts the steps of a volley, 0 when idle; TURRET_BASE holds the heading given at
// attach.
enum { TURRET_VOLLEY = 0, TURRET_BASE = 5 };

static void CarrierTurretStep(EnemyManager* manager, GameObject* turret)
{
    // The muzzle is taken from the position before following the carrier, so shots leave from last
    // frame's spot.
    const int32_t startX = turret->x;
    const int32_t startY = turret->y;
    const int32_t base = turret->work[TURRET_BASE];
    int32_t aim = AimAtPlayer(manager, turret);
    // The turret only guards the half of the field its carrier faces.
    if (base == 0) {
        if (aim > 192 && aim < 832) aim = turret->angle;
    } else if (aim > base + 192 || aim < base - 192) {
        aim = turret->angle;
    }
    // Turning slows to 1 a frame during a volley, 6 otherwise.
    turret->angle = TurnTowardAngle(aim, turret->angle, turret->work[TURRET_VOLLEY] > 0 ? 1 : 6);

    const GameObject* carrier = GetParent(turret);
    if (carrier) {
        turret->x = carrier->x + turret->offsetX;
        turret->y = carrier->y + turret->offsetY;
    }
    AgeTick(turret);
    if (!CarrierHovering(turret)) return;

    // A volley opens every ScaleInterval(80) frames; animFrame climbs one per 4 ages up to 2, then
    // the counter steps every 4 frames on hard and insane or every 2 otherwise.
    if (turret->work[TURRET_VOLLEY] == 0 && turret->age % ScaleInterval(80) == 0) turret->work[TURRET_VOLLEY] = 1;
    if (turret->work[TURRET_VOLLEY] == 0) {
        if (turret->age % 4 == 0 && turret->animFrame > 0) turret->animFrame--;
        return;
    }
    if (turret->age % 4 == 0 && turret->animFrame < 2) turret->animFrame++;
    if (turret->animFrame != 2) return;
    if (turret->age % (HardOrInsane() ? 4 : 2) != 0) return;
    turret->work[TURRET_VOLLEY]++;
    // The first step, to 2, is silent and shots follow from 3; the volley ends at 8 or 5, so six
    // shots on hard and insane and three otherwise, each from 35 px ahead at speed 40.
    if (turret->work[TURRET_VOLLEY] > 2)
        FireFrom(manager, OffsetXAlongHeading(startX, 0, 35, turret->angle),
                 OffsetYAlongHeading(startY, 0, 35, turret->angle), 40, turret->angle, BULLET_TURRET);
    if (turret->work[TURRET_VOLLEY] >= (HardOrInsane() ? 8 : 5)) turret->work[TURRET_VOLLEY] = 0;
}

void UpdateStage6EnemyKind19(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpTurret(enemy);
        enemy->work[TURRET_BASE] = enemy->angle;
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(enemy)) CarrierTurretStep(manager, enemy);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) BurstS(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 21, straight dart: flies straight, and leaves a parting shot when it dies.

void UpdateStage6EnemyKind21(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        // Travels on angle2 while angle stays 256 for the sprite; the box edits reshape its hit
        // area.
        SetUpShielded(enemy, 120, 12, 32);
        enemy->maxHitPoints = 0;
        enemy->boxX[0] = 12;
        enemy->boxHalfH[0] = 8;
        enemy->angle2 = WrapAngle(enemy->angle2);
        enemy->angle = 256;
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(enemy)) {
            AdvanceAlong(enemy, enemy->angle2);
            AgeTick(enemy);
            CycleFrames(enemy, 3, 3);
        }
        BlowUpOnStageObject(manager, enemy);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) {
            // Dying fires one shot along its course, at 24 on hard and insane and 12 otherwise,
            // before the burst.
            FireFrom(manager, enemy->x, enemy->y, HardOrInsane() ? 24 : 12, enemy->angle2, BULLET_SMALL_ACCEL);
            BurstS(manager, enemy);
        }
        break;
    default: break;
    }
    ShieldRule(enemy);
}

// ---- Kind 22, side gunship: brakes, then hangs above the ship near where it stopped, its gun
// following the ship; after 900 frames it charges along its gun.

enum { SIDE_PHASE = 0, SIDE_HOME_X = 1 };
constexpr int32_t kSideRoam = 80;
constexpr int32_t kSideHoverY = -160;
const Stage6Muzzle sideGunshipMuzzles[] = {{-44, 17}, {-22, 28}, {22, 28}, {44, 17}};

static void SideGunshipStep(EnemyManager* manager, GameObject* enemy)
{
    const GameObject* player = &manager->player->record;
    switch (enemy->work[SIDE_PHASE]) {
    case 0:
        // Phase 0 loses 1 speed a frame; on the frame it goes negative it stops and remembers x as
        // home.
        enemy->speed--;
        if (enemy->speed < 0) {
            enemy->speed = 0;
            enemy->work[SIDE_PHASE] = 1;
            enemy->work[SIDE_HOME_X] = enemy->x;
        }
        break;
    case 1: {
        const int32_t home = enemy->work[SIDE_HOME_X];
        int32_t targetX = player->x;
        // The target x is the ship's x clamped to within 80 px of home, at y = -160 px.
        if (targetX < home - kSideRoam * PX) targetX = home - kSideRoam * PX;
        if (targetX > home + kSideRoam * PX) targetX = home + kSideRoam * PX;
        const int32_t targetY = kSideHoverY * PX;
        // The wanted speed grows with distance: 200 px away gives 200/40 + 4 = 9, and at the
        // target it settles at 4. Speed moves one toward it every third frame.
        const int32_t wanted =
            ComputeDistance(enemy->x / PX, enemy->y / PX, targetX / PX, targetY / PX) / 40 + 4;
        if (enemy->age % 3 == 0) {
            if (enemy->speed < wanted) enemy->speed++;
            else if (enemy->speed > wanted) enemy->speed--;
        }
        // The course turns 8 a frame toward the target while the gun (angle) turns 3 toward the
        // ship.
        enemy->angle2 = TurnTowardAngle(ComputeAimAngle(enemy->x, enemy->y, targetX, targetY), enemy->angle2, 8);
        enemy->angle = TurnTowardAngle(AimAtPlayer(manager, enemy), enemy->angle, 3);
        // Age counts from the start, phase 0 included.
        if (enemy->age > 900) enemy->work[SIDE_PHASE] = 2;
        break;
    }
    case 2:
        enemy->speed--;
        if (enemy->speed <= 0) {
            // Once stopped, the course takes the gun's heading, and phase 3 calls SpeedUp(80)
            // every frame along it.
            enemy->angle2 = enemy->angle;
            enemy->speed = 0;
            enemy->work[SIDE_PHASE] = 3;
        }
        break;
    default: SpeedUp(enemy, 80); break;
    }
    AdvanceAlong(enemy, enemy->angle2);
    AgeTick(enemy);
    CycleFrames(enemy, 6, 3);

    if (enemy->work[SIDE_PHASE] != 1) return;
    int32_t speed = 0;
    // Fires only in phase 1, from four muzzles along the gun: every ScaleInterval(30) frames at 30
    // on hard and insane, otherwise three shots at 24 at cycle 0, 2 and 4 of ScaleInterval(45).
    if (HardOrInsane()) {
        if (enemy->age % ScaleInterval(30) == 0) speed = 30;
    } else {
        const int32_t cycle = enemy->age % ScaleInterval(45);
        if (cycle == 0 || cycle == 2 || cycle == 4) speed = 24;
    }
    if (speed == 0) return;
    for (const Stage6Muzzle& p : sideGunshipMuzzles)
        FireFromPoint(manager, enemy, p.side, p.forward, enemy->angle, speed, enemy->angle, BULLET_STAR);
}

void UpdateStage6EnemyKind22(EnemyManager* manager, GameObject* enemy)
{
    // Held before the state switch, so in every state.
    scriptGate[enemy->x > 0 ? 3 : 1] = kColumnGate;
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpShielded(enemy, 900, 33, 48);
        enemy->angle2 = WrapAngle(enemy->angle2);
        enemy->angle = WrapAngle(enemy->angle);
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(enemy)) SideGunshipStep(manager, enemy);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) BurstPair(manager, enemy, 24, 0);
        break;
    default: break;
    }
    ShieldRule(enemy);
}

// ---- Kind 24, spinning carrier, and kind 23, its ring of six turrets; the carrier's gun sweeps
// a beam toward the ship.

enum { RING_SPIN = 1, RING_BEAM_HEADING = 4, RING_BEAM = 5 };
enum { RING_TURRETS = 6 };
constexpr int32_t kRingLayerRow = 24;
// The beam counter value that ends a beam, and the value below which pieces are heads.
constexpr int32_t kBeamEnd = 80;
constexpr int32_t kBeamHeadEnd = 20;
// Six slots about a sixth of a turn apart (1024 / 6 ≈ 170.7), measured from the carrier's spinning
// angle.
const int32_t ringTurretAngles[RING_TURRETS] = {-170, 0, 170, 342, 512, 682};

static void RingCarrierStep(EnemyManager* manager, GameObject* carrier)
{
    // angle only spins the body and its ring; travel goes along angle2.
    carrier->angle = WrapAngle(carrier->angle + carrier->work[RING_SPIN]);
    const bool beamRuns = carrier->work[RING_BEAM] != 0;
    // A running beam keeps the carrier hovering.
    CarrierPhaseStep(carrier, !beamRuns);
    AdvanceAlong(carrier, carrier->angle2);
    AgeTick(carrier);

    const int32_t aim = AimAtPlayer(manager, carrier);
    // The gun is part layer 0's angle. Hard and insane track at 6 a frame, 1 while the beam runs;
    // below that it is 1 a frame, and during the beam only on even frames, at half that rate.
    if (HardOrInsane())
        carrier->partAngle[0] = TurnTowardAngle(aim, carrier->partAngle[0], beamRuns ? 1 : 6);
    else if (!beamRuns || EvenAge(carrier))
        carrier->partAngle[0] = TurnTowardAngle(aim, carrier->partAngle[0], 1);

    // A beam may start while arriving or hovering, every ScaleInterval(240) frames.
    if (carrier->work[RING_BEAM] == 0 && carrier->age % ScaleInterval(240) == 0 &&
        carrier->work[CARRIER_PHASE] < PHASE_LEAVING)
        carrier->work[RING_BEAM] = 1;
    if (carrier->work[RING_BEAM] >= 1) {
        carrier->work[RING_BEAM_HEADING] = carrier->partAngle[0];
        // work[5] runs from 2 to 79, firing one piece a frame: 2 to 19 are heads (18), 20 to 79
        // body (60); at 80 it resets without firing. work[4] records the gun's heading on each
        // beam frame.
        carrier->work[RING_BEAM]++;
        if (carrier->work[RING_BEAM] == kBeamEnd) {
            carrier->work[RING_BEAM] = 0;
        } else {
            const int32_t kind = carrier->work[RING_BEAM] < kBeamHeadEnd ? BULLET_BEAM_HEAD : BULLET_BEAM;
            FireAttachedBullet(manager->player, manager->bulletsB, carrier->x, carrier->y, 100, 0, kind, -1, carrier);
        }
    }
}

void UpdateStage6EnemyKind24(EnemyManager* manager, GameObject* enemy)
{
    HoldColumnGate(enemy);
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        // Six turrets are attached in slots 0 to 5 before the carrier's own set-up.
        for (int32_t slot = 0; slot < RING_TURRETS; ++slot)
            AttachEnemyPart(KIND_RING_TURRET, manager->enemies, 0, 0, 256, enemy, slot);
        SetUpShielded(enemy, 1600, 51, 40);
        enemy->angle2 = WrapAngle(enemy->angle2);
        enemy->angle = WrapAngle(enemy->angle);
        // Spin sign by side: x > 0 turns -3 a frame, otherwise +3.
        enemy->work[RING_SPIN] = enemy->x > 0 ? -3 : 3;
        enemy->partSprite[0] = kRingLayerRow;
        enemy->partFrame[0] = 0;
        // The gun starts on the travel heading.
        enemy->partAngle[0] = enemy->angle2;
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(enemy)) RingCarrierStep(manager, enemy);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) BurstW(manager, enemy);
        break;
    default: break;
    }
    ShieldRule(enemy);
}

static void RingTurretStep(EnemyManager* manager, GameObject* turret)
{
    const int32_t startX = turret->x;
    const int32_t startY = turret->y;
    const GameObject* carrier = GetParent(turret);
    // Each frame the turret is placed 50 px out from the carrier at the carrier's angle plus its
    // slot's offset, facing outward; without a parent, or with a slot outside 0 to 5, it stays
    // where it is.
    if (carrier && turret->slot >= 0 && turret->slot < RING_TURRETS) {
        const int32_t q = WrapAngle(carrier->angle + ringTurretAngles[turret->slot]);
        turret->angle = q;
        turret->x = OffsetXAlongHeading(carrier->x, 0, 50, q);
        turret->y = OffsetYAlongHeading(carrier->y, 0, 50, q);
    }
    AgeTick(turret);
    // As the carrier spins, the outward shots sweep around it.
    if (!CarrierHovering(turret)) return;
    bool fire = false;
    // Hard and insane fire once per ScaleInterval(24); otherwise three shots at cycle 0, 3 and 6
    // of ScaleInterval(32), each from 38 px out of last frame's position.
    if (HardOrInsane()) {
        fire = turret->age % ScaleInterval(24) == 0;
    } else {
        const int32_t cycle = turret->age % ScaleInterval(32);
        fire = cycle == 0 || cycle == 3 || cycle == 6;
    }
    if (fire)
        FireFrom(manager, OffsetXAlongHeading(startX, 0, 38, turret->angle),
                 OffsetYAlongHeading(startY, 0, 38, turret->angle), 24, turret->angle, BULLET_SPREAD);
}

void UpdateStage6EnemyKind23(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpTurret(enemy);
        // Scores nothing, and skips ShieldRule, unlike its carrier.
        enemy->scoreValue = 0;
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(enemy)) RingTurretStep(manager, enemy);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) BurstS(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 25, small dart: unshielded, flies straight.

void UpdateStage6EnemyKind25(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        // Unshielded: plain SetUpEnemy and no ShieldRule call.
        SetUpEnemy(enemy, 60, 60, 8, 32);
        enemy->maxHitPoints = 0;
        enemy->angle = WrapAngle(enemy->angle);
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(enemy)) {
            AdvanceAlong(enemy, enemy->angle);
            AgeTick(enemy);
            FlickerFrames(enemy);
        }
        BlowUpOnStageObject(manager, enemy);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(enemy)) BurstD(manager, enemy);
        break;
    default: break;
    }
}

// ---- Kind 26, the spawner: by its sub-kind sends a line of straight darts at the ship, or
// lets a rammer out unless the field already holds three large enemies.

enum { SPAWNER_COUNT = 1 };
// The sub-kind is read from the spawner's angle.
enum { SUB_DARTS_FAST = 0, SUB_DARTS_SLOW = 1, SUB_RAMMER = 2 };
constexpr int32_t kRammerCrowd = 3;

struct Stage6DartLine {
    int32_t every, lastCount;
};
// Per dart sub-kind: the fast line sends every 10 ages and stops once its count passes 10, the
// slow line every 20 and after 5; from a count of 0 that is 11 and 6 darts.
const Stage6DartLine dartLines[2] = {{10, 10}, {20, 5}};

static void SpawnDart(EnemyManager* manager, GameObject* spawner, const Stage6DartLine& line)
{
    if (spawner->age % line.every != 0) return;
    const int32_t r = GameRand();
    // x in -350..350 px for a non-negative draw, 300 px above the centre, aimed from there at the
    // ship.
    const int32_t xs = (r % 701 - 350) * PX;
    const int32_t ys = -300 * PX;
    const GameObject* player = &manager->player->record;
    SpawnEnemy(KIND_STRAIGHT_DART, manager->enemies, xs, ys, ComputeAimAngle(xs, ys, player->x, player->y));
    spawner->work[SPAWNER_COUNT]++;
    if (spawner->work[SPAWNER_COUNT] > line.lastCount) spawner->state = OBJ_STATE_REMOVE;
}

static void SpawnerStep(EnemyManager* manager, GameObject* spawner)
{
    AgeTick(spawner);
    switch (spawner->angle) {
    case SUB_DARTS_FAST:
    // The sub-kind itself indexes dartLines.
    case SUB_DARTS_SLOW: SpawnDart(manager, spawner, dartLines[spawner->angle]); break;
    case SUB_RAMMER:
        // With three or more large enemies on the field, the spawner removes itself without a
        // rammer; otherwise the rammer leaves at the next age divisible by 15, aimed at the ship,
        // and the spawner goes. The crowd is re-checked each frame until then.
        if (largeEnemyCount >= kRammerCrowd) {
            spawner->state = OBJ_STATE_REMOVE;
        } else if (spawner->age % 15 == 0) {
            SpawnEnemy(KIND_RAMMER, manager->enemies, spawner->x, spawner->y, AimAtPlayer(manager, spawner));
            spawner->state = OBJ_STATE_REMOVE;
        }
        break;
    // Any other sub-kind just ages.
    default: break;
    }
}

void UpdateStage6EnemyKind26(EnemyManager* manager, GameObject* enemy)
{
    switch (enemy->state) {
    case OBJ_STATE_SPAWNED:
        SetUpSpawner(enemy);
        break;
    case OBJ_STATE_ACTIVE: SpawnerStep(manager, enemy); break;
    // A dying spawner is removed at once, with no burst.
    case OBJ_STATE_DYING: enemy->state = OBJ_STATE_REMOVE; break;
    default: break;
    }
}

void UpdateStage6Enemy(EnemyManager* manager, GameObject* enemy)
{
    // Kinds outside 15 to 26 are ignored.
    switch (enemy->kind) {
    case 15: UpdateStage6EnemyKind15(manager, enemy); break;
    case 16: UpdateStage6EnemyKind16(manager, enemy); break;
    case 17: UpdateStage6EnemyKind17(manager, enemy); break;
    case 18: UpdateStage6EnemyKind18(manager, enemy); break;
    case 19: UpdateStage6EnemyKind19(manager, enemy); break;
    case 20: UpdateStage6EnemyKind20(manager, enemy); break;
    case 21: UpdateStage6EnemyKind21(manager, enemy); break;
    case 22: UpdateStage6EnemyKind22(manager, enemy); break;
    case 23: UpdateStage6EnemyKind23(manager, enemy); break;
    case 24: UpdateStage6EnemyKind24(manager, enemy); break;
    case 25: UpdateStage6EnemyKind25(manager, enemy); break;
    case 26: UpdateStage6EnemyKind26(manager, enemy); break;
    default: break;
    }
}
