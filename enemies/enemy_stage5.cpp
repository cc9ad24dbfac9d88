// Stage 5's enemy kinds: carriers that hover while the turret on their back fires, the hatch
// carriers that release missiles or homing bullets, bouncers that ricochet about the field for
// good, and the invisible wave generator that keeps sending bouncers in.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/spawn.h"
#include "enemies/enemy_family.h"
#include "platform/random.h"

// Runs stage 5's enemy kinds 15 to 29: UpdateStage5Enemy dispatches on kind to one entry point per
// kind, and those share one update routine each for turrets, carriers and bouncers, plus the wave
// generator's own. The three shared routines switch on state: set-up on the spawned frame, a step
// each frame once EnemyStarted allows, and a death burst when EnemyDeathStep reports the end.
// Carriers and the two larger bouncers attach a turret at set-up; the turret reads its parent's
// work[0] every frame and fires only while it equals PHASE_HOVERING, so the parent's phase gates
// the guns. Positions are fixed point at PX units per pixel, and headings run over 1024 units a
// turn, with 256 along +y. The generator keeps its wave period, spawn side and next item number in
// work[0..2] and draws positions from GameRand.
enum { PX = 1024 };

// Kind numbers as UpdateStage5Enemy switches on them; stage 6 reuses 15 to 26 for its own kinds,
// so these only mean this within this file's dispatcher.
enum {
    KIND_TURRET_HEAVY = 15,
    KIND_CARRIER_HEAVY = 16,
    KIND_TURRET_SPRAY = 17,
    KIND_CARRIER_SPRAY = 18,
    KIND_TURRET_FAN = 19,
    KIND_HATCH_MISSILES = 20,
    KIND_TURRET_RINGS = 21,
    KIND_HATCH_HOMING = 22,
    KIND_TURRET_SMALL = 23,
    KIND_CARRIER_SMALL = 24,
    KIND_BOUNCER = 25,
    KIND_WAVE_GENERATOR = 26,
    KIND_BOUNCER_TURRET = 27,
    KIND_TURRET_LARGE = 28,
    KIND_BOUNCER_LARGE = 29,
};

// Kinds of other enemies this file spawns: the generator sends pods and item carriers, and the
// missile hatch releases missiles.
enum { ENEMY_POD = 2, ENEMY_MISSILE = 5, ENEMY_ITEM_CARRIER = 13 };
// Bullet kinds handed to the firing calls; the homing ones come from the homing hatch, the ring
// carriers from the ring turret.
enum { BULLET_DART = 1, BULLET_PAIR = 3, BULLET_AIMED = 5, BULLET_HOMING = 12, BULLET_RING_CARRIER = 25 };

// Values of a carrier's work[0]. Their order matters: CarrierSpeedStep sends a light carrier to
// braking by testing work[0] < PHASE_BRAKING, which catches arriving, hovering and leaving alike.
enum { PHASE_ARRIVING = 0, PHASE_HOVERING = 1, PHASE_LEAVING = 2, PHASE_BRAKING = 3, PHASE_DIVING = 4 };

// Scroll position at which the light carriers give up hovering and dive away.
constexpr int32_t kDiveScroll = 4400;
// Written into a scriptGate slot on every frame a carrier updates, whatever its state; the small
// carrier writes kSmallCarrierGate instead.
constexpr int32_t kCarrierGate = 20;
constexpr int32_t kSmallCarrierGate = 8;
// Sprite rows for the hatch layers, picked by SetUpCarrier: index 0 for the missile carrier, 1 for
// the homing carrier.
constexpr int32_t kHatchRow[2] = {20, 22};
// Pixel offsets of the two hatches from the carrier's centre: mirrored to -58 and +58 on x, both
// at -21 on y, scaled by PX when stored in partOffsetX/Y.
constexpr int32_t kHatchOffsetX = 58;
constexpr int32_t kHatchOffsetY = -21;

// ---- Terms several stage-5 kinds share.

static void FireAhead(const EnemyManager* manager, const GameObject* enemy, int32_t forward, int32_t speed,
                      int32_t heading, int32_t kind)
{
    // Shoots from a point `forward` pixels ahead along the shooter's own angle with no sideways
    // offset; the bullet's heading is passed apart, so a turret can fan shots about its aim from
    // one muzzle.
    FireFromPoint(manager, enemy, 0, forward, enemy->angle, speed, heading, kind);
}

// ---- Turrets (15, 17, 19, 21, 23, 28): intangible guns riding a carrier or a bouncer.

static void SetUpTurret(const EnemyManager* manager, GameObject* turret)
{
    // After the shared one-argument SetUpTurret, small and large turrets snap to the ship at once;
    // the others keep the heading AttachEnemyPart gave them until TurretStep turns them.
    SetUpTurret(turret);
    if (turret->kind == KIND_TURRET_SMALL || turret->kind == KIND_TURRET_LARGE)
        turret->angle = AimAtPlayer(manager, turret);
}

static bool CarrierHovering(const GameObject* turret)
{
    const GameObject* carrier = GetParent(turret);
    // No parent means no firing: an orphaned turret keeps turning but stays silent. For a
    // bouncer's turret this holds true from set-up on, since SetUpBouncer parks the bouncer's
    // work[0] at PHASE_HOVERING.
    return carrier && carrier->work[0] == PHASE_HOVERING;
}

static void FireHeavyTurret(const EnemyManager* manager, GameObject* turret)
{
    // Three aimed shots at ages 0, 4 and 8 of every ScaleInterval(100) cycle, faster on hard and
    // insane.
    const int32_t aimedCycle = turret->age % ScaleInterval(100);
    if (aimedCycle == 0 || aimedCycle == 4 || aimedCycle == 8)
        FireAhead(manager, turret, 43, HardOrInsane() ? 30 : 24, turret->angle, BULLET_AIMED);
    // Easy stops after the aimed shots; the other difficulties add six pair bullets every
    // ScaleInterval(48) frames.
    if (difficulty == DIFFICULTY_EASY || turret->age % ScaleInterval(48) != 0) return;
    const int32_t spread = difficulty == DIFFICULTY_NORMAL ? 192 : 144;
    for (int32_t side : {-20, 20}) {
        for (int32_t d = 0; d < 3; ++d) {
            // Each side fires three, fanned to opposite sides of the aim. On normal (spread 192)
            // the left muzzle gives angle+192, +128, +64 and the right angle-192, -128, -64; hard
            // and insane use 144, giving ±144, ±80, ±16.
            const int32_t heading = side < 0 ? turret->angle - 64 * d + spread : turret->angle + 64 * d - spread;
            // The forward offset 9*d-13 steps the three muzzles along the turret at -13, -4 and 5
            // px.
            FireFromPoint(manager, turret, side, 9 * d - 13, turret->angle, 14, heading, BULLET_PAIR);
        }
    }
}

static void FireSprayTurret(const EnemyManager* manager, GameObject* turret)
{
    // Below hard, a three-dart fan (the aim and 16 units either side) every ScaleInterval(8)
    // frames.
    if (!HardOrInsane()) {
        if (turret->age % ScaleInterval(8) != 0) return;
        for (int32_t offset : {0, -16, 16}) FireAhead(manager, turret, 25, 12, turret->angle + offset, BULLET_DART);
        return;
    }
    // Eight bursts of 23, one every 4 frames; the turret holds its aim meanwhile.
    if (turret->work[0] == 0 && turret->age % ScaleInterval(120) == 0) turret->work[0] = 1;
    if (turret->work[0] > 0 && turret->age % 4 == 0) {
        // Counting up before firing is what makes eight: the start value 1 becomes 2 through 9,
        // and the reset after 9 returns work[0] to 0 so TurretStep may turn again. Each burst
        // spans 16 × 11 = 176 units either side of the aim.
        turret->work[0]++;
        FireAhead(manager, turret, 25, 12, turret->angle, BULLET_DART);
        for (int32_t i = 1; i <= 11; ++i) {
            FireAhead(manager, turret, 25, 12, turret->angle - 16 * i, BULLET_DART);
            FireAhead(manager, turret, 25, 12, turret->angle + 16 * i, BULLET_DART);
        }
        if (turret->work[0] > 8) turret->work[0] = 0;
    }
}

// The fan turret's volleys alternate wide and narrow fans (headings relative to its aim).
const int32_t fanWideEasy[] = {-110, -105, -100, -95, -90, 90, 95, 100, 105, 110};
const int32_t fanWideHard[] = {-120, -40, 40, 120};
const int32_t fanNarrowEasy[] = {-10, -5, 0, 5, 10};
const int32_t fanNarrowHard[] = {-160, -80, 0, 80, 160};

static void FireFanTurret(const EnemyManager* manager, GameObject* turret)
{
    // work[0] flags a volley and, while nonzero, stops TurretStep turning the turret; work[1]
    // numbers the volley's fans.
    if (turret->work[0] == 0 && turret->age % ScaleIntervalNarrow(200) == 0) {
        turret->work[0] = 1;
        turret->work[1] = 0;
    }
    if (turret->work[0] > 0 && turret->age % ScaleInterval(8) == 0) {
        turret->work[1]++;
        // Odd fans 1, 3 and 5 are wide, even fans 2, 4 and 6 narrow; after the sixth, work[1]
        // passes 5 and the volley ends.
        const bool odd = turret->work[1] % 2 == 1;
        const int32_t speed = HardOrInsane() ? 30 : 24;
        if (odd && HardOrInsane()) {
            for (int32_t offset : fanWideHard) FireAhead(manager, turret, 25, speed, turret->angle + offset, BULLET_PAIR);
        } else if (odd) {
            for (int32_t offset : fanWideEasy) FireAhead(manager, turret, 25, speed, turret->angle + offset, BULLET_PAIR);
        } else if (HardOrInsane()) {
            for (int32_t offset : fanNarrowHard) FireAhead(manager, turret, 25, speed, turret->angle + offset, BULLET_PAIR);
        } else {
            for (int32_t offset : fanNarrowEasy) FireAhead(manager, turret, 25, speed, turret->angle + offset, BULLET_PAIR);
        }
        if (turret->work[1] > 5) turret->work[0] = 0;
    }
}

static void FireRingTurret(const EnemyManager* manager, GameObject* turret)
{
    // work[0] flags a run every ScaleIntervalNarrow(125) frames; it counts 2, 3, 4 as it fires, so
    // each run is three ring carriers ScaleInterval(8) frames apart, with turning held meanwhile.
    if (turret->work[0] == 0 && turret->age % ScaleIntervalNarrow(125) == 0) turret->work[0] = 1;
    if (turret->work[0] > 0 && turret->age % ScaleInterval(8) == 0) {
        turret->work[0]++;
        FireAhead(manager, turret, 25, 16, turret->angle, BULLET_RING_CARRIER);
        if (turret->work[0] > 3) turret->work[0] = 0;
    }
}

static void FireSmallTurret(const EnemyManager* manager, GameObject* turret)
{
    const int32_t cycle = turret->age % ScaleInterval(50);
    // Three pair bullets at ages 0, 4 and 8 of each ScaleInterval(50) cycle.
    if (cycle == 0 || cycle == 4 || cycle == 8) FireAhead(manager, turret, 26, 20, turret->angle, BULLET_PAIR);
}

static void FireLargeTurret(const EnemyManager* manager, GameObject* turret)
{
    if (turret->age % ScaleInterval(120) == 0) FireAhead(manager, turret, 53, 30, turret->angle, BULLET_AIMED);
}

// Angle units a turret may turn per frame: the spray turret tracks slowly below hard, and every
// kind not named turns at 10.
static int32_t TurretTurnRate(int32_t kind)
{
    switch (kind) {
    case KIND_TURRET_HEAVY: return 8;
    case KIND_TURRET_SPRAY: return HardOrInsane() ? 8 : 2;
    default: return 10;
    }
}

// Turning comes before the one-argument TurretStep and the fire check, so shots leave along this
// frame's aim. A turret whose work[0] is nonzero is mid-volley and holds its heading.
static void TurretStep(EnemyManager* manager, GameObject* turret)
{
    // The heavy turret holds still for the first frames of each cycle of its aimed shots.
    const bool turning = turret->kind != KIND_TURRET_HEAVY || turret->age % ScaleInterval(100) > 10;
    // The hold covers ages 0 to 10 of the cycle, which takes in the aimed shots at 0, 4 and 8, so
    // all three leave on one heading.
    if (turret->work[0] == 0 && turning)
        turret->angle = TurnTowardAngle(AimAtPlayer(manager, turret), turret->angle, TurretTurnRate(turret->kind));
    TurretStep(turret);
    // Turrets keep aiming outside the hover but fire only during it.
    if (!CarrierHovering(turret)) return;
    switch (turret->kind) {
    case KIND_TURRET_HEAVY: FireHeavyTurret(manager, turret); break;
    case KIND_TURRET_SPRAY: FireSprayTurret(manager, turret); break;
    case KIND_TURRET_FAN: FireFanTurret(manager, turret); break;
    case KIND_TURRET_RINGS: FireRingTurret(manager, turret); break;
    case KIND_TURRET_SMALL: FireSmallTurret(manager, turret); break;
    // Among the kinds routed here, only the large turret (28) reaches the default.
    default: FireLargeTurret(manager, turret); break;
    }
}

static void UpdateTurret(EnemyManager* manager, GameObject* turret)
{
    switch (turret->state) {
    case OBJ_STATE_SPAWNED: SetUpTurret(manager, turret); break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(turret)) TurretStep(manager, turret);
        break;
    case OBJ_STATE_DYING:
        // The small turret leaves no burst.
        if (EnemyDeathStep(turret) && turret->kind != KIND_TURRET_SMALL) {
            // The large turret's death is one puff blast in the common explosion rows; the others
            // use SmallDeathBurst.
            if (turret->kind == KIND_TURRET_LARGE)
                PuffBlast(manager->particles, turret->x, turret->y, COMMON_EXPLOSION_ROWS);
            else
                SmallDeathBurst(manager, turret);
        }
        break;
    default: break;
    }
}

// One entry point per turret kind; all share UpdateTurret, which tells them apart by kind.
void UpdateStage5EnemyKind15(EnemyManager* manager, GameObject* enemy) { UpdateTurret(manager, enemy); }
void UpdateStage5EnemyKind17(EnemyManager* manager, GameObject* enemy) { UpdateTurret(manager, enemy); }
void UpdateStage5EnemyKind19(EnemyManager* manager, GameObject* enemy) { UpdateTurret(manager, enemy); }
void UpdateStage5EnemyKind21(EnemyManager* manager, GameObject* enemy) { UpdateTurret(manager, enemy); }
void UpdateStage5EnemyKind23(EnemyManager* manager, GameObject* enemy) { UpdateTurret(manager, enemy); }
void UpdateStage5EnemyKind28(EnemyManager* manager, GameObject* enemy) { UpdateTurret(manager, enemy); }

// ---- Carriers (16, 18, 20, 22, 24): fly in, hover while the turret fires, leave.

struct Stage5Carrier {
    // hitPoints goes to SetUpEnemy twice, together with halfW and speed; halfH then overrides
    // boxHalfH[0]. turretKind is the part attached at set-up, and hoverFrames bounds how long
    // PHASE_HOVERING lasts.
    int32_t kind, hitPoints, halfW, halfH, speed, turretKind, hoverFrames;
};
// Searched by Stage5CarrierFor; the two hatch carriers share size and hit points and differ only
// in turret, and the small carrier hovers just 300 frames.
const Stage5Carrier carrierSpecs[] = {
    {KIND_CARRIER_HEAVY, 900, 26, 39, 24, KIND_TURRET_HEAVY, 900},
    {KIND_CARRIER_SPRAY, 900, 26, 39, 24, KIND_TURRET_SPRAY, 900},
    {KIND_HATCH_MISSILES, 8000, 82, 29, 28, KIND_TURRET_FAN, 900},
    {KIND_HATCH_HOMING, 8000, 82, 29, 28, KIND_TURRET_RINGS, 900},
    {KIND_CARRIER_SMALL, 640, 40, 40, 24, KIND_TURRET_SMALL, 300},
};

static const Stage5Carrier& Stage5CarrierFor(int32_t kind)
{
    for (const Stage5Carrier& spec : carrierSpecs)
        if (spec.kind == kind) return spec;
    // A kind missing from the table falls back to the heavy carrier's row.
    return carrierSpecs[0];
}

// Hatch carriers are the missile and homing ones; light carriers are heavy and spray, the only
// ones that brake and dive once the scroll reaches kDiveScroll.
static bool IsHatchCarrier(int32_t kind) { return kind == KIND_HATCH_MISSILES || kind == KIND_HATCH_HOMING; }
static bool IsLightCarrier(int32_t kind) { return kind == KIND_CARRIER_HEAVY || kind == KIND_CARRIER_SPRAY; }

static void HoldCarrierGates(const GameObject* carrier)
{
    if (carrier->kind == KIND_CARRIER_SMALL) {
        scriptGate[carrier->y > 0 ? 3 : 1] = kSmallCarrierGate;
        return;
    }
    // The slot follows where the carrier is now: the small one holds slot 3 while y > 0 and slot 1
    // otherwise; the others hold 0, 2 or 4 by which third of the field x lies in, split at ±80 px.
    // For x = 100 px that is slot 4, and for x exactly -80 px slot 0.
    if (carrier->x <= -80 * PX)
        scriptGate[0] = kCarrierGate;
    else if (carrier->x < 80 * PX)
        scriptGate[2] = kCarrierGate;
    else
        scriptGate[4] = kCarrierGate;
}

static void SetUpCarrier(EnemyManager* manager, GameObject* carrier)
{
    const Stage5Carrier& spec = Stage5CarrierFor(carrier->kind);
    // Small carriers and those starting at y ≤ 0 get a turret heading of 256 (+y); a carrier
    // starting at y > 0 gets 768, the opposite way. This is where the heavy, spray, fan and ring
    // turrets point until they first turn.
    const int32_t turretHeading = carrier->kind == KIND_CARRIER_SMALL || carrier->y <= 0 ? 256 : 768;
    AttachEnemyPart(spec.turretKind, manager->enemies, 0, 0, turretHeading, carrier, 0);
    SetUpEnemy(carrier, spec.hitPoints, spec.hitPoints, spec.halfW, spec.speed);
    carrier->boxHalfH[0] = spec.halfH;
    // Headings come from the script: keep them to one turn.
    carrier->angle2 = WrapAngle(carrier->angle2);
    carrier->angle = carrier->angle2;
    // Clears the phase, the hatch flag, the open count and the hover count, so every carrier
    // starts arriving.
    for (int32_t i = 0; i <= 3; ++i) carrier->work[i] = 0;
    if (IsHatchCarrier(carrier->kind)) {
        const int32_t row = kHatchRow[carrier->kind == KIND_HATCH_HOMING ? 1 : 0];
        for (int32_t layer = 0; layer < 2; ++layer) {
            carrier->partSprite[layer] = row;
            carrier->partAngle[layer] = 256;
            carrier->partOffsetX[layer] = (layer == 0 ? -kHatchOffsetX : kHatchOffsetX) * PX;
            carrier->partOffsetY[layer] = kHatchOffsetY * PX;
        }
        // Layer 1 starts four frames past layer 0, the gap HatchStep keeps every frame.
        carrier->partFrame[0] = 0;
        carrier->partFrame[1] = 4;
    }
}

static void CarrierSpeedStep(GameObject* carrier)
{
    const bool hatch = IsHatchCarrier(carrier->kind);
    switch (carrier->work[0]) {
    case PHASE_ARRIVING:
        // Arriving hatch carriers call SlowDown only every fourth frame, a quarter as often as the
        // others.
        if (!hatch || carrier->age % 4 == 0) SlowDown(carrier, 12);
        break;
    case PHASE_HOVERING:
        if (EvenAge(carrier)) SlowDown(carrier, 2);
        carrier->work[3]++;
        // work[3] counts hover frames; the carrier leaves on the frame the count reaches
        // hoverFrames + 1, so 901 for a 900 row.
        if (carrier->work[3] > Stage5CarrierFor(carrier->kind).hoverFrames) carrier->work[0] = PHASE_LEAVING;
        break;
    case PHASE_LEAVING:
        // Hatch carriers fly on; the others back away along their heading.
        if (EvenAge(carrier)) {
            if (hatch)
                SpeedUp(carrier, 30);
            else
                SlowDown(carrier, -30);
        }
        break;
    case PHASE_BRAKING:
        // Braking steps speed by one toward zero each frame from either sign; at zero, even for a
        // carrier already stopped, it turns to diving the same frame. From speed 5 that takes five
        // frames.
        if (carrier->speed > 0) carrier->speed--;
        else if (carrier->speed < 0) carrier->speed++;
        if (carrier->speed == 0) carrier->work[0] = PHASE_DIVING;
        break;
    case PHASE_DIVING:
        // Diving forces travel to 256 (+y) whatever the carrier's heading was.
        carrier->angle = 256;
        SpeedUp(carrier, 40);
        break;
    default: break;
    }
    // Tested after the switch, so the change to hovering lands on the first frame with age above
    // 20 and acts from the next. The dive test comes last and overrides it; a braking carrier is
    // no longer hovering, so its turret stops firing.
    if (carrier->age > 20 && carrier->work[0] == PHASE_ARRIVING) carrier->work[0] = PHASE_HOVERING;
    if (IsLightCarrier(carrier->kind) && scrollPosition >= kDiveScroll && carrier->work[0] < PHASE_BRAKING)
        carrier->work[0] = PHASE_BRAKING;
}

// The hatches open on their own clock and release their load from where the carrier stood at
// the start of the frame.
static void HatchStep(EnemyManager* manager, GameObject* carrier, int32_t fromX, int32_t fromY)
{
    // The hatches open half-way through each ScaleInterval(240) cycle, at remainder
    // ScaleInterval(120), and only if not already open; work[1] is the open flag and work[2]
    // counts frames spent fully open.
    if (carrier->work[1] == 0 && carrier->age % ScaleInterval(240) == ScaleInterval(120)) {
        carrier->work[1] = 1;
        carrier->work[2] = 0;
    }
    if (carrier->work[1] > 0) {
        // Layer 0 steps a frame every fourth age until it passes 2, is then pinned at 3, and the
        // open count runs each frame. The load leaves on the fourth such frame, one from each
        // hatch, and the flag drops once the count passes 8.
        if (carrier->age % 4 == 0) carrier->partFrame[0]++;
        if (carrier->partFrame[0] > 2) {
            carrier->partFrame[0] = 3;
            carrier->work[2]++;
        }
        if (carrier->work[2] == 4) {
            for (int32_t layer = 0; layer < 2; ++layer) {
                const int32_t x = fromX + carrier->partOffsetX[layer];
                const int32_t y = fromY + carrier->partOffsetY[layer];
                if (carrier->kind == KIND_HATCH_MISSILES)
                    SpawnEnemy(ENEMY_MISSILE, manager->enemies, x, y, 768);
                else
                    FireEnemyBullet(manager->bulletsA, manager->bulletsA, x, y, 24, 768, BULLET_HOMING, 0);
            }
        }
        if (carrier->work[2] > 8) carrier->work[1] = 0;
    }
    // Layer 1 shows layer 0's frame plus four, so the two hatches animate together.
    carrier->partFrame[1] = carrier->partFrame[0] + 4;
}

static void CarrierStep(EnemyManager* manager, GameObject* carrier)
{
    const int32_t fromX = carrier->x;
    const int32_t fromY = carrier->y;
    // Phase and speed are settled before the move, so a phase change already acts on this frame's
    // travel.
    CarrierSpeedStep(carrier);
    AdvanceAlong(carrier, carrier->angle);
    AgeTick(carrier);
    if (carrier->kind == KIND_CARRIER_SMALL)
        CycleFrames(carrier, 8, 3);
    else
        FrameToggle(carrier, 4);
    // Hatches run in every phase, arriving and leaving included, unlike the turret, which fires
    // only while hovering.
    if (IsHatchCarrier(carrier->kind)) HatchStep(manager, carrier, fromX, fromY);
}

static void UpdateCarrier(EnemyManager* manager, GameObject* carrier)
{
    // Gates are held before the state switch, so the carrier claims its slot on its spawn frame
    // and while dying too.
    HoldCarrierGates(carrier);
    switch (carrier->state) {
    case OBJ_STATE_SPAWNED: SetUpCarrier(manager, carrier); break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(carrier)) CarrierStep(manager, carrier);
        break;
    case OBJ_STATE_DYING:
        if (EnemyDeathStep(carrier)) {
            // The burst spread fits the body: 56 by 48 for the wide hatch carriers, 24 by 24 for
            // the rest.
            if (IsHatchCarrier(carrier->kind))
                CornerDeathBurst(manager, carrier, 56, 48);
            else
                CornerDeathBurst(manager, carrier, 24, 24);
        }
        break;
    default: break;
    }
}

void UpdateStage5EnemyKind16(EnemyManager* manager, GameObject* enemy) { UpdateCarrier(manager, enemy); }
void UpdateStage5EnemyKind18(EnemyManager* manager, GameObject* enemy) { UpdateCarrier(manager, enemy); }
void UpdateStage5EnemyKind20(EnemyManager* manager, GameObject* enemy) { UpdateCarrier(manager, enemy); }
void UpdateStage5EnemyKind22(EnemyManager* manager, GameObject* enemy) { UpdateCarrier(manager, enemy); }
void UpdateStage5EnemyKind24(EnemyManager* manager, GameObject* enemy) { UpdateCarrier(manager, enemy); }

// ---- Bouncers (25, 27, 29): enter on a diagonal and ricochet off the field's edges for good.

constexpr int32_t kFieldEdge = 240 * PX;

static void SetUpBouncer(EnemyManager* manager, GameObject* bouncer)
{
    switch (bouncer->kind) {
    case KIND_BOUNCER:
        // Plain bouncers have 100 hit points at speed 20; the turret and large ones trade speed
        // for size, 640 at 10 and 1280 at 5, and carry a small or a large turret.
        SetUpEnemy(bouncer, 100, 100, 15, 20);
        break;
    case KIND_BOUNCER_TURRET:
        AttachEnemyPart(KIND_TURRET_SMALL, manager->enemies, 0, 0, 256, bouncer, 0);
        SetUpEnemy(bouncer, 640, 640, 40, 10);
        break;
    default:
        AttachEnemyPart(KIND_TURRET_LARGE, manager->enemies, 0, 0, 256, bouncer, 0);
        SetUpEnemy(bouncer, 1280, 1280, 87, 5);
        break;
    }
    // angle2 is the travel heading, wrapped to one turn because BounceHeading matches exact
    // values; angle stays 256 for the sprite.
    bouncer->angle2 = WrapAngle(bouncer->angle2);
    bouncer->angle = 256;
    // The turret of a bouncer fires all the time: it reads this as the hovering phase.
    if (bouncer->kind != KIND_BOUNCER) bouncer->work[0] = PHASE_HOVERING;
}

// Replaces one exact heading by another and passes any other value through unchanged.
static int32_t Swap(int32_t heading, int32_t from, int32_t to) { return heading == from ? to : heading; }

// Works on the current position and on the next one (x plus the heading's table step times speed).
// Outside the field, a corner forces the inward diagonal and a side reverses the heading if the
// next step goes farther out; inside, a step that would cross one edge mirrors the diagonal across
// it, and a step past two edges reverses it.
static void BounceHeading(GameObject* bouncer)
{
    const int32_t x = bouncer->x;
    const int32_t y = bouncer->y;
    const int32_t nx = x + cosTable[bouncer->angle2] * bouncer->speed;
    const int32_t ny = y + sinTable[bouncer->angle2] * bouncer->speed;
    const bool outX = x <= -kFieldEdge || x >= kFieldEdge;
    const bool outY = y <= -kFieldEdge || y >= kFieldEdge;
    int32_t h = bouncer->angle2;
    // A bouncer spawned at x = -300 px, y = 50 px heading 384 is outside on x and its next step
    // goes farther left, so it turns to 896 and enters the field.
    if (outX || outY) {
        if (x <= -kFieldEdge && y <= -kFieldEdge)
            h = 128;
        else if (x <= -kFieldEdge && y >= kFieldEdge)
            h = 896;
        else if (x >= kFieldEdge && y <= -kFieldEdge)
            h = 384;
        else if (x >= kFieldEdge && y >= kFieldEdge)
            h = 640;
        else if ((outX && std::abs(nx) > std::abs(x)) || (outY && std::abs(ny) > std::abs(y)))
            h = WrapAngle(h + 512);
    } else if (nx < -kFieldEdge) {
        // Left edge: 384 becomes 128 and 640 becomes 896, keeping the y direction and flipping the
        // x. Only the four diagonals are mirrored; any other heading passes through, crosses the
        // edge, and is reversed by the outside test on the next frame.
        if (ny < -kFieldEdge || ny > kFieldEdge)
            h = WrapAngle(h + 512);
        else
            h = Swap(Swap(h, 384, 128), 640, 896);
    } else if (nx > kFieldEdge) {
        // Right edge: 128 becomes 384 and 896 becomes 640.
        if (ny < -kFieldEdge || ny > kFieldEdge)
            h = WrapAngle(h + 512);
        else
            h = Swap(Swap(h, 128, 384), 896, 640);
    } else if (ny < -kFieldEdge) {
        // Top edge: 640 becomes 384 and 896 becomes 128; the bottom edge below does the reverse.
        h = Swap(Swap(h, 640, 384), 896, 128);
    } else if (ny > kFieldEdge) {
        h = Swap(Swap(h, 384, 640), 128, 896);
    }
    bouncer->angle2 = h;
}

static void BouncerStep(GameObject* bouncer)
{
    // The heading is settled before the move, so the step taken is the bounced one.
    BounceHeading(bouncer);
    AdvanceAlong(bouncer, bouncer->angle2);
    AgeTick(bouncer);
    CycleFrames(bouncer, 8, 3);
}

static void UpdateBouncer(EnemyManager* manager, GameObject* bouncer)
{
    switch (bouncer->state) {
    case OBJ_STATE_SPAWNED: SetUpBouncer(manager, bouncer); break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(bouncer)) BouncerStep(bouncer);
        break;
    case OBJ_STATE_DYING:
        if (!EnemyDeathStep(bouncer)) break;
        // The large bouncer's burst ends in a puff in the common rows; the turret bouncer uses a
        // 24 by 24 corner burst, the plain one SmallDeathBurst.
        if (bouncer->kind == KIND_BOUNCER_LARGE) {
            SmallDeathBurstPuffLast(manager, bouncer, COMMON_EXPLOSION_ROWS);
        } else if (bouncer->kind == KIND_BOUNCER_TURRET) {
            CornerDeathBurst(manager, bouncer, 24, 24);
        } else {
            SmallDeathBurst(manager, bouncer);
        }
        break;
    default: break;
    }
}

void UpdateStage5EnemyKind25(EnemyManager* manager, GameObject* enemy) { UpdateBouncer(manager, enemy); }
void UpdateStage5EnemyKind27(EnemyManager* manager, GameObject* enemy) { UpdateBouncer(manager, enemy); }
void UpdateStage5EnemyKind29(EnemyManager* manager, GameObject* enemy) { UpdateBouncer(manager, enemy); }

// ---- The wave generator (26): invisible; sends bouncers in at random places on a tightening
// schedule, a pod every 600 frames and a pair of item carriers every 1200.

enum { GEN_PERIOD = 0, GEN_SIDE = 1, GEN_ITEM = 2 };
// Range of item numbers handed to item carriers; work[GEN_ITEM] cycles 2 through 16 and wraps back
// to 2.
constexpr int32_t kFirstItem = 2;
constexpr int32_t kLastItem = 16;

struct Stage5Wave {
    // edge is the spawn distance from the centre in pixels; a row joins only while the period is
    // below periodBelow (0 means always) and fires every period × periodFactor frames.
    int32_t kind, edge, periodBelow, periodFactor;
};
// With the period starting at 100 and dropping every 80 frames, turret bouncers join after frame
// 160 at period 98 and large ones after frame 480 at 94, coming first every 980 and 1880 frames.
const Stage5Wave waveRules[] = {
    {KIND_BOUNCER, 300, 0, 1},
    {KIND_BOUNCER_TURRET, 300, 99, 10},
    {KIND_BOUNCER_LARGE, 340, 95, 20},
};

struct Stage5PeriodStep {
    // Scanned top down: the first row whose `above` the period exceeds sets how often it drops by
    // one.
    int32_t above, every;
};
// How often the period shortens by one, by how long it still is.
const Stage5PeriodStep periodSteps[] = {{60, 80}, {30, 120}, {20, 240}, {10, 480}, {5, 960}, {0, 1920}};

// Frames 0-100 of every 600 send no wave.
static bool WaveWindow() { return stageFrame > 100 && stageFrame % 600 > 100; }

static void SpawnWave(EnemyManager* manager, GameObject* generator, const Stage5Wave& rule)
{
    // All three draws are made up front in this order, whichever side is used, so each wave takes
    // exactly three values from GameRand.
    const int32_t r1 = GameRand();
    const int32_t r2 = GameRand();
    const int32_t r3 = GameRand();
    // The heading is one of the four diagonals 128, 384, 640, 896, the only ones BounceHeading
    // mirrors.
    const int32_t heading = 128 + 256 * (r1 % 4);
    int32_t xPx = 0;
    int32_t yPx = 0;
    // Side 0 puts the bouncer past the left or right edge at a height in -160..160 px, side 1 past
    // the top or bottom at an x in that range. For a non-negative draw, a low bit of 0 gives -edge
    // and 1 gives +edge.
    if (generator->work[GEN_SIDE] == 0) {
        yPx = r2 % 321 - 160;
        xPx = (r3 % 2) * 2 * rule.edge - rule.edge;
    } else {
        yPx = (r2 % 2) * 2 * rule.edge - rule.edge;
        xPx = r3 % 321 - 160;
    }
    SpawnEnemy(rule.kind, manager->enemies, xPx * PX, yPx * PX, heading);
    // Flips on every wave across all three rules, so two rules firing on one frame send their
    // bouncers to different sides.
    generator->work[GEN_SIDE] = 1 - generator->work[GEN_SIDE];
}

static void WaveGeneratorStep(EnemyManager* manager, GameObject* generator)
{
    const GameObject* player = &manager->player->record;
    // The ship's position steers the sequence of chance: a draw for each even coordinate.
    if (std::abs(player->x / PX) % 2 == 0) {
        const int32_t discarded = GameRand();
        (void)discarded;
    }
    if (std::abs(player->y / PX) % 2 == 0) {
        const int32_t discarded = GameRand();
        (void)discarded;
    }
    // The generator ages once per ten stage frames.
    if (stageFrame % 10 == 0) AgeTick(generator);

    const int32_t period = generator->work[GEN_PERIOD];
    for (const Stage5Wave& rule : waveRules) {
        // A frame that is a multiple of several rules' intervals inside WaveWindow sends one
        // bouncer for each.
        if (rule.periodBelow != 0 && period >= rule.periodBelow) continue;
        if (stageFrame % (period * rule.periodFactor) == 0 && WaveWindow()) SpawnWave(manager, generator, rule);
    }

    // A pod every 600 stage frames from frame 600 on, at an x in -200..199 px for a non-negative
    // draw, 300 px above the centre, heading 256.
    if (stageFrame % 600 == 0 && stageFrame > 1) {
        const int32_t r = GameRand();
        SpawnEnemy(ENEMY_POD, manager->enemies, (r % 400 - 200) * PX, -300 * PX, 256);
    }

    // Item carriers at frames 900, 2100, 3300 and so on, one at x = -120 px and one at +120 px;
    // the heading argument carries the item number. From 16, the first gets 16 and the second 2.
    if (stageFrame % 1200 == 900 && stageFrame > 1) {
        for (int32_t xPx : {-120, 120}) {
            SpawnEnemy(ENEMY_ITEM_CARRIER, manager->enemies, xPx * PX, -300 * PX, generator->work[GEN_ITEM]);
            generator->work[GEN_ITEM]++;
            if (generator->work[GEN_ITEM] > kLastItem) generator->work[GEN_ITEM] = kFirstItem;
        }
    }

    if (stageFrame > 1) {
        for (const Stage5PeriodStep& rule : periodSteps) {
            // Examples: a period of 100 drops every 80 frames, 45 every 120, and 3 every 1920. It
            // never falls below 1, which keeps the modulo in the wave loop off zero.
            if (period <= rule.above) continue;
            if (stageFrame % rule.every == 0 && period > 1) generator->work[GEN_PERIOD] = period - 1;
            break;
        }
    }
}

void UpdateStage5EnemyKind26(EnemyManager* manager, GameObject* enemy)
{
    if (enemy->state == OBJ_STATE_SPAWNED) {
        SetUpSpawner(enemy);
        // A period of 100 means a plain bouncer every 100 frames at first.
        enemy->work[GEN_PERIOD] = 100;
        enemy->work[GEN_SIDE] = 0;
        enemy->work[GEN_ITEM] = kFirstItem;
    }
    // Straight on from the set-up; once killed it simply stops.
    if (enemy->state == OBJ_STATE_ACTIVE) WaveGeneratorStep(manager, enemy);
}

void UpdateStage5Enemy(EnemyManager* manager, GameObject* enemy)
{
    // Kinds outside 15 to 29 are ignored.
    switch (enemy->kind) {
    case 15: UpdateStage5EnemyKind15(manager, enemy); break;
    case 16: UpdateStage5EnemyKind16(manager, enemy); break;
    case 17: UpdateStage5EnemyKind17(manager, enemy); break;
    case 18: UpdateStage5EnemyKind18(manager, enemy); break;
    case 19: UpdateStage5EnemyKind19(manager, enemy); break;
    case 20: UpdateStage5EnemyKind20(manager, enemy); break;
    case 21: UpdateStage5EnemyKind21(manager, enemy); break;
    case 22: UpdateStage5EnemyKind22(manager, enemy); break;
    case 23: UpdateStage5EnemyKind23(manager, enemy); break;
    case 24: UpdateStage5EnemyKind24(manager, enemy); break;
    case 25: UpdateStage5EnemyKind25(manager, enemy); break;
    case 26: UpdateStage5EnemyKind26(manager, enemy); break;
    case 27: UpdateStage5EnemyKind27(manager, enemy); break;
    case 28: UpdateStage5EnemyKind28(manager, enemy); break;
    case 29: UpdateStage5EnemyKind29(manager, enemy); break;
    default: break;
    }
}
