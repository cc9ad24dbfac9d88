// Stage 4's mid-boss battleship and final boss.
#include "bosses/boss_family.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/spawn.h"

// Field units per pixel: every px constant here is multiplied by it, so SHIP_BOW_FIGHT_AT's -957
// px becomes -979968 units.
constexpr int32_t PX = 1024;

// One step up or down with a bound.
static int32_t PaceUp(int32_t pace, int32_t most) { return pace + 1 > most ? most : pace + 1; }
// The mirror of PaceUp: PaceDown(0, 0) stays 0, and a pace already below least jumps straight up
// to least.
static int32_t PaceDown(int32_t pace, int32_t least) { return pace - 1 < least ? least : pace - 1; }

// A part death that lingers a frame: the slot is cleared only when the frame starts with step 1,
// the burst comes when step reaches 2 and the part leaves at 3. Parts shot down (step 0) thus
// take one frame longer than those that die with their owner.
static void LingeringPartDeath(const BossManager* manager, GameObject* part, const BlastPoint* points,
                               int32_t closingKind, int32_t lastCentreKind)
{
    if (part->step == 1) ClearParentSlot(part);
    part->step += 1;
    if (part->step == 2) {
        // Both callers pass four-point tables, matching the count of 4 given here.
        BlastsAround(manager, part, points, 4, closingKind, 1);
        SpawnExplosion(manager->particles, part->x, part->y, 20, 0, 3, lastCentreKind, 8);
    }
    // Using >= rather than == also removes a part whose step is already past 3.
    if (part->step >= 3) part->state = OBJ_STATE_REMOVE;
}

// ============================== the mid-boss battleship ==============================

enum ShipPhase {
    // The phase lives in the ship's work[6] and only moves forward (0 to 1 to 2 to 3 to 4 to 5).
    // Parts read it through ControllerWork(part, 6).
    SHIP_ENTRY = 0,
    SHIP_BOW_FIGHT = 1,
    SHIP_ADVANCE = 2,
    SHIP_DECK_FIGHT = 3,
    SHIP_CORE_ADVANCE = 4,
    SHIP_CORE_FIGHT = 5,
};

enum {
    // SHIP_TOP_PACE is the pace kept in work[0]. The fight phases brake it by one every third
    // frame, so from 12 it reaches 0 after 36 frames.
    SHIP_TOP_PACE = 12,
    // Compared with the ship's y in field units. Each line is passed once y exceeds it, so the
    // lines are met in order -957, -460, -260.
    SHIP_BOW_FIGHT_AT = -957,      // px
    SHIP_DECK_FIGHT_AT = -460,     // px
    SHIP_CORE_FIGHT_AT = -260,     // px
    // The bow-fight limit is tested against the ship's age. The deck-fight limit is tested against
    // work[2], which only phase 3 increments before that test.
    SHIP_BOW_FIGHT_FRAMES = 2400,
    SHIP_DECK_FIGHT_FRAMES = 3600,
    SHIP_BREATH = 800,             // a full breath of the hull in phase 3
    // age % 800 / 200 splits each sway cycle into four 200-frame quarters. SHIP_MAX_SWAY caps the
    // sideways speed at plus or minus 8.
    SHIP_SWAY_CYCLE = 800,
    SHIP_MAX_SWAY = 8,
    SHIP_NEAR_SWAY = 15,           // px, phases 0 and 1
    SHIP_FAR_SWAY = 40,            // px, from phase 2
    // work[5] counts only frames with the hull wide enough. It spawns at 401 and resets to 0, so
    // one kind-2 plane leaves per 401 such frames.
    SHIP_KIND2_EVERY = 400,
    // Given as the speed of every part and both cores at set-up.
    PART_SPEED = 9,
};

// The hull opening (bossSignalC), in field units.
enum {
    // bossSignalC is the sideways offset each hull part adds, times its side, in FollowHalf.
    // 117760 units is 115 px, so the halves start 230 px apart.
    OPENING_START = 117760,
    // The cap is 256 px. Opening 2 px every third frame from 115 px reaches it after 71 steps,
    // which is 213 frames.
    OPENING_MAX = 262144,
    OPENING_BREATH_MIN = 184320,
    // The breath floor is 180 px and the beam floor is 140 px. OPENING_STEP is 2 px and
    // OPENING_BEAM_STEP is 6 px.
    OPENING_BEAM_MIN = 143360,
    OPENING_ARMED = 204800,   // the core's fans and the deck launchers need this much
    OPENING_STEP = 2048,
    OPENING_BEAM_STEP = 6144,
};

// Writes the shared opening, capped at OPENING_MAX: 261120 plus 2048 would give 263168, so 262144
// is stored.
static void OpenHull(int32_t by) { bossSignalC = bossSignalC + by > OPENING_MAX ? OPENING_MAX : bossSignalC + by; }
// The floor depends on the caller: the deck breath keeps at least 180 px, while the core beam
// closes down to 140 px.
static void CloseHull(int32_t by, int32_t least)
{
    bossSignalC = bossSignalC - by < least ? least : bossSignalC - by;
}

// The attached group in the order the controller attaches it; the core comes last.
static const BossPartPlace shipParts[13] = {
    {25, 3, 0, 287},   {26, 4, 0, 287},   {23, 1, 0, 749},   {24, 2, 0, 749},    {27, 5, -71, 129},
    {27, 6, 71, 129},  {28, 7, 75, 320},  {28, 8, 75, 540},  {29, 9, -75, 320},  {29, 10, -75, 540},
    {30, 11, 0, 287},  {31, 12, 0, 287},  {22, 0, 0, 0},
};

static void SetUpShip(const BossManager* manager, GameObject* ship)
{
    // The second number in each entry matches the slots this code checks. Slots 1-2 are the doors,
    // 5-6 the launchers, 7-10 the turrets, 11-12 the guns and 0 the core. The entry speed is 0.
    SetUpController(manager, ship, FIGHT_STAGE4_MID, 0, shipParts, 13);
    ship->angle = 256;
    ship->angle2 = 0;   // it sways along heading 0
    // The ship starts at full pace, so it enters without ramping up.
    ship->work[0] = SHIP_TOP_PACE;
    // The opening is a global read by every hull part, so it is reset each time a ship is set up.
    bossSignalC = OPENING_START;
}

// Checks an inclusive slot range. A slot counts as alive only while childAlive is above 0, so zero
// and negative both count as gone.
static bool AllGone(const GameObject* ship, int32_t firstSlot, int32_t lastSlot)
{
    for (int32_t slot = firstSlot; slot <= lastSlot; ++slot)
        if (ship->childAlive[slot] > 0) return false;
    return true;
}

// Phase 3: the hull breathes and planes leave the deck while it is wide enough.
static void DeckFightStep(const BossManager* manager, GameObject* ship, bool third)
{
    // work[3] is the core's beam counter, which CoreBeamStep keeps on the ship. The hull breathes
    // only every third frame while no beam runs.
    if (ship->work[3] <= 0 && third) {
        // work[2] counts phase-3 frames. In frames 0-399 of each 800 the hull opens 2 px per step;
        // in frames 400-799 it closes, down to no less than 180 px.
        if (ship->work[2] % SHIP_BREATH < SHIP_BREATH / 2)
            OpenHull(OPENING_STEP);
        else
            CloseHull(OPENING_STEP, OPENING_BREATH_MIN);
    }
    // The breath closes exactly to OPENING_BREATH_MIN, so the <= test also stops launches at the
    // bottom of every breath.
    if (bossSignalC <= OPENING_BREATH_MIN) return;
    // Every 24 frames two kind-17 planes spawn 70 px either side of the ship at a fixed y of -280
    // px. work[4] flips between 0 and 1, so the left plane heads 255 then 256 and the right one
    // 256 then 255.
    if (ship->age % 24 == 0) {
        SpawnEnemy(17, manager->enemies, ship->x - 70 * PX, -280 * PX, 255 + ship->work[4]);
        SpawnEnemy(17, manager->enemies, ship->x + 70 * PX, -280 * PX, 256 - ship->work[4]);
        ship->work[4] = (ship->work[4] + 1) % 2;
    }
    ship->work[5] += 1;
    if (ship->work[5] > SHIP_KIND2_EVERY) {
        SpawnEnemy(2, manager->enemies, ship->x, -300 * PX, 768);
        ship->work[5] = 0;
    }
}

// Advances the phase in work[6] and sets the pace in work[0]. The references let each case write
// those ship fields directly.
static void ShipPhaseStep(const BossManager* manager, GameObject* ship)
{
    const int32_t y = ship->y;
    // True one frame in three. Pace changes and hull steps run at this rate.
    const bool third = ship->age % 3 == 0;
    int32_t& pace = ship->work[0];
    int32_t& phase = ship->work[6];
    switch (phase) {
    case SHIP_ENTRY:
        pace = SHIP_TOP_PACE;
        // Pace is forced to the top on every entry frame until the ship passes the bow line.
        if (y > SHIP_BOW_FIGHT_AT * PX) phase = SHIP_BOW_FIGHT;
        break;
    case SHIP_BOW_FIGHT:
        if (third) pace = PaceDown(pace, 0);
        // Leaves phase 1 once both doors (slots 1 and 2) are gone, or once the ship's total age
        // passes 2400 frames even with doors left.
        if (AllGone(ship, 1, 2) || ship->age > SHIP_BOW_FIGHT_FRAMES) phase = SHIP_ADVANCE;
        break;
    case SHIP_ADVANCE:
    // Phases 2 and 4 share the ramp back to top pace and the hull opening; only the line that ends
    // each phase differs.
    case SHIP_CORE_ADVANCE:
        if (third) {
            pace = PaceUp(pace, SHIP_TOP_PACE);
            OpenHull(OPENING_STEP);
        }
        if (phase == SHIP_ADVANCE && y > SHIP_DECK_FIGHT_AT * PX) {
            phase = SHIP_DECK_FIGHT;
        } else if (phase == SHIP_CORE_ADVANCE && y > SHIP_CORE_FIGHT_AT * PX) {
            // work[2] restarts at 1 so that the beam and fan timers, both taken modulo work[2],
            // count from the start of phase 5.
            ship->work[2] = 1;
            phase = SHIP_CORE_FIGHT;
        }
        break;
    case SHIP_DECK_FIGHT:
        ship->work[2] += 1;
        if (third) pace = PaceDown(pace, 0);
        DeckFightStep(manager, ship, third);
        // Ends phase 3 when the turrets and guns (slots 7-12) are all gone, or after 3600 counted
        // frames.
        if (AllGone(ship, 7, 12) || ship->work[2] > SHIP_DECK_FIGHT_FRAMES) {
            ship->work[2] = 1;
            phase = SHIP_CORE_ADVANCE;
        }
        break;
    // Phase 5 is final; no case here leaves it.
    case SHIP_CORE_FIGHT:
        ship->work[2] += 1;
        if (third) pace = PaceDown(pace, 0);
        // From 256 px, closing 6 px every third frame reaches the 140 px floor after 20 steps,
        // which is 60 frames.
        if (third) {
            // The hull closes over the core while its beam runs.
            if (ship->work[3] == 0)
                OpenHull(OPENING_BEAM_STEP);
            else
                CloseHull(OPENING_BEAM_STEP, OPENING_BEAM_MIN);
        }
        break;
    default: break;
    }
}

// The sideways drift: back to the centre, out to -f, back, out to +f; still on easy and normal
// while the core's beam runs.
static void ShipSwayStep(GameObject* ship)
{
    const int32_t phase = ship->work[6];
    // Which quarter of the cycle the ship is in: age 0-199 gives 0, 200-399 gives 1, 400-599 gives
    // 2 and 600-799 gives 3.
    int32_t order = (ship->age % SHIP_SWAY_CYCLE) / (SHIP_SWAY_CYCLE / 4);
    // Order 4 falls to the default case, which only steps speed toward 0.
    if (ship->work[3] > 0 && phase == SHIP_CORE_FIGHT && !HardOrInsane()) order = 4;
    ship->work[1] = order;
    // Speed changes only every 8th frame, so going from 0 to plus or minus 8 takes 64 frames.
    if (ship->age % 8 != 0) return;
    // The reach widens from 15 px to 40 px once the ship is in phase 2 or later.
    const int32_t f = (phase >= SHIP_ADVANCE ? SHIP_FAR_SWAY : SHIP_NEAR_SWAY) * PX;
    int32_t& s = ship->speed;
    switch (order) {
    // Right of centre, speed falls by one toward -8. Otherwise it rises, but only to 0, so a
    // positive speed is cut straight to 0.
    case 0: s = ship->x > 0 ? PaceDown(s, -SHIP_MAX_SWAY) : PaceUp(s, 0); break;
    // Same rule, but the ship keeps drifting left until x reaches -f.
    case 1: s = ship->x > -f ? PaceDown(s, -SHIP_MAX_SWAY) : PaceUp(s, 0); break;
    // Left of centre, speed rises toward +8. Otherwise a positive speed falls toward 0 and a
    // negative one snaps to 0.
    case 2: s = ship->x < 0 ? PaceUp(s, SHIP_MAX_SWAY) : PaceDown(s, 0); break;
    case 3: s = ship->x < f ? PaceUp(s, SHIP_MAX_SWAY) : PaceDown(s, 0); break;
    default: s = StepToward(s, 0); break;
    }
}

// The phase step runs first so the sway sees the new phase. The move then uses this frame's speed
// and pace.
static void MoveShip(const BossManager* manager, GameObject* ship)
{
    ShipPhaseStep(manager, ship);
    ShipSwayStep(ship);
    StepAcrossAndDown(ship, ship->speed, ship->work[0]);
}

static void UpdateStage4BossKind21(BossManager* manager, GameObject* ship)
{
    switch (ship->state) {
    case OBJ_STATE_SPAWNED: SetUpShip(manager, ship); break;
    case OBJ_STATE_ACTIVE:
        // Movement waits for EnemyStarted, but FallsWithCore runs every active frame.
        if (EnemyStarted(ship)) MoveShip(manager, ship);
        FallsWithCore(ship);
        break;
    case OBJ_STATE_DYING: ControllerDeathStep(manager, ship, FIGHT_STAGE4_MID); break;
    case OBJ_STATE_FINISHED: EndFight(ship, FIGHT_STAGE4_MID); break;
    default: break;
    }
    // The ship's position is published every frame in every state, after that state's step has
    // run.
    bossSignalA = ship->x;
    bossSignalB = ship->y;
}

static void SetUpShipPart(GameObject* part, int32_t hitPoints, int32_t hitClass)
{
    SetUpBoss(part, hitPoints, hitClass);
    part->speed = PART_SPEED;
}

// Parts on the hull halves ride out with the opening: side -1 on the left half, +1 on the right.
static void FollowHalf(GameObject* part, int32_t side)
{
    // A part whose ship is gone keeps its last position.
    const GameObject* ship = GetParent(part);
    if (ship == nullptr) return;
    // A door at offsetX 0 with a 115 px opening sits 115 px left of the ship on side -1, or 115 px
    // right on side +1.
    part->x = ship->x + part->offsetX + side * bossSignalC;
    part->y = ship->y + part->offsetY;
}

static int32_t HalfSide(bool left) { return left ? -1 : 1; }

static void DieWithCore(GameObject* part)
{
    // Slot 0 holds the core. Once it reads 0 or less, the part calling this switches to dying.
    if (ControllerSlot(part, 0) <= 0) part->state = OBJ_STATE_DYING;
}

// ---- Core (kind 22)

enum {
    // A fan sequence may start only when the ship's work[2] is a multiple of 150.
    CORE_FAN_EVERY = 150,
    // The core's work[0] counts volleys 1 to 4 and picks the row for each.
    CORE_FAN_VOLLEYS = 4,
};

// The core's beam by difficulty: its period, the warning band's first value, the damaging
// band's first value and the value past which it ends.
struct CoreBeam {
    int32_t period, warnFrom, hurtFrom, endAbove;
};
// Index 0 is easy and normal, index 1 hard and insane. On easy the counter fires the warning kind
// 24 from 76 to 174 and the damaging kind 9 from 175 to 251, then resets.
static const CoreBeam coreBeams[2] = {{800, 76, 175, 250}, {750, 26, 125, 200}};

// One fan volley row: easy-and-normal speed, then the hard-and-insane groups as base + step x i.
struct CoreFanRow {
    int32_t easySpeed;
    int32_t leftSpeed, leftSpeedStep, leftHeading;
    int32_t rightSpeed, rightSpeedStep, rightHeading;
};
// Row i serves volley i+1. On easy and normal only easySpeed matters (24, 21, 19, 16), and every
// heading is 256.
static const CoreFanRow coreFanRows[CORE_FAN_VOLLEYS] = {
    {24, 35, -5, 289, 20, 5, 250},
    {21, 28, -4, 281, 16, 4, 258},
    {19, 21, -3, 273, 12, 3, 266},
    {16, 14, -2, 265, 8, 2, 274},
};
// Muzzle x offsets in px. The right side mirrors the left.
static const int32_t coreFanLeftX[4] = {-128, -98, -68, -38};
static const int32_t coreFanRightX[4] = {38, 68, 98, 128};

static void CoreFanVolley(const BossManager* manager, const GameObject* core)
{
    // Clamp keeps the row index within 0-3 whatever work[0] holds.
    const CoreFanRow& row = coreFanRows[Clamp(core->work[0], 1, CORE_FAN_VOLLEYS) - 1];
    const int32_t y = core->y + 88 * PX;
    for (int32_t i = 0; i < 4; ++i) {
        // On hard, row 0's left group fires at speeds 35, 30, 25, 20 and headings 289, 280, 271,
        // 262.
        const int32_t speed = HardOrInsane() ? row.leftSpeed + row.leftSpeedStep * i : row.easySpeed;
        const int32_t heading = HardOrInsane() ? row.leftHeading - 9 * i : 256;
        Fire(manager, core->x + coreFanLeftX[i] * PX, y, speed, heading, 2);
    }
    for (int32_t i = 0; i < 4; ++i) {
        // On hard, row 0's right group fires at speeds 20, 25, 30, 35 and headings 250, 241, 232,
        // 223.
        const int32_t speed = HardOrInsane() ? row.rightSpeed + row.rightSpeedStep * i : row.easySpeed;
        const int32_t heading = HardOrInsane() ? row.rightHeading - 9 * i : 256;
        Fire(manager, core->x + coreFanRightX[i] * PX, y, speed, heading, 2);
    }
}

// The beam counter is kept in the ship's work[3], not the core's, so the ship's hull and sway code
// can see when the beam runs.
static void CoreBeamStep(const BossManager* manager, GameObject* core, GameObject* ship)
{
    const CoreBeam& beam = coreBeams[HardOrInsane() ? 1 : 0];
    // A beam starts only in phase 5, only when no beam runs, and only on frames where work[2] is a
    // multiple of the period.
    if (ship->work[2] % beam.period == 0 && ship->work[3] == 0 && ship->work[6] == SHIP_CORE_FIGHT) ship->work[3] = 1;
    if (ship->work[3] < 1) return;
    // The counter is raised before it is read, so the first frame of a beam already sees v = 2.
    ship->work[3] += 1;
    const int32_t v = ship->work[3];
    int32_t kind = 0;
    if (v >= beam.hurtFrom)
        kind = 9;
    else if (v >= beam.warnFrom)
        kind = 24;
    // A bullet attached to the core is issued on every frame of the warning and damaging bands.
    // Below warnFrom none is issued.
    if (kind != 0) FireAttachedBullet(manager->player, manager->bulletsB, core->x, core->y, 120, 0, kind, -1, core);
    // The frame past endAbove still fires a damaging bullet before the counter resets to 0.
    if (v > beam.endAbove) ship->work[3] = 0;
}

static void CoreFanStep(const BossManager* manager, GameObject* core)
{
    // The hatch frame runs from 0 to 3 and is stored in partFrame[0].
    int32_t& hatch = core->partFrame[0];
    if (core->work[0] >= 1) {
        // Opens one frame every 5 ages. Volleys fire only once the hatch is fully open at 3.
        if (core->age % 5 == 0) hatch += 1;
        if (hatch >= 3) {
            hatch = 3;
            const int32_t every = HardOrInsane() ? ScaleInterval(15) : ScaleInterval(10);
            if (core->age % every == 0) {
                CoreFanVolley(manager, core);
                // After the fourth volley work[0] becomes 5, which is over the limit, so it resets
                // to 0 and the sequence ends.
                core->work[0] += 1;
                if (core->work[0] > CORE_FAN_VOLLEYS) core->work[0] = 0;
            }
        }
    }
    // Idle, the hatch closes, from the frame of the last volley on.
    if (core->work[0] < 1 && core->age % 5 == 0 && hatch > 0) hatch -= 1;
    // partFrame[1] runs from 4 to 7 as the hatch runs from 0 to 3.
    core->partFrame[1] = hatch + 4;
}

static void UpdateStage4BossKind22(BossManager* manager, GameObject* core)
{
    switch (core->state) {
    case OBJ_STATE_SPAWNED:
        // The core cannot be hit at first; it becomes hittable in phase 4.
        SetUpCore(core, FIGHT_STAGE4_MID, HIT_CLASS_INTANGIBLE);
        core->speed = PART_SPEED;
        SetBossBox(core, 0, 0, 16, 193, 88);
        SetBossBox(core, 1, 0, 0, 14, 160);
        SetBossLayer(core, 0, 22, 0, 256, -83, 83);
        SetBossLayer(core, 1, 22, 4, 256, 83, 83);
        break;
    case OBJ_STATE_ACTIVE: {
        // Checked before the start gate, so the core becomes hittable even before EnemyStarted.
        if (ControllerWork(core, 6) >= SHIP_CORE_ADVANCE) core->hitClass = HIT_CLASS_NORMAL;
        if (!EnemyStarted(core)) break;
        FollowRigidly(core);
        AgeTick(core);
        GameObject* ship = GetParent(core);
        if (ship == nullptr) break;
        // A fan starts only when idle, on a multiple of 150 in work[2], with the hull open at
        // least 200 px, and in phase 4 or later.
        if (ship->work[2] % CORE_FAN_EVERY == 0 && core->work[0] == 0 && bossSignalC >= OPENING_ARMED &&
            ship->work[6] >= SHIP_CORE_ADVANCE)
            core->work[0] = 1;
        // The beam step runs before the fan step every frame.
        CoreBeamStep(manager, core, ship);
        CoreFanStep(manager, core);
        break;
    }
    case OBJ_STATE_DYING: MidCoreDeathStep(manager, core, true); break;
    default: break;
    }
    // Reports the core's gauge every frame, in every state.
    ReportCoreGauge(core);
}

// ---- Hangar doors (kinds 23 left, 24 right)

static const int32_t doorShotX[3] = {72, 25, -22};
// For the i-th shot of a volley: x offsets of 72, 25 and -22 px (mirrored on the right door) and
// speeds of 12, 24 and 36.
static const int32_t doorShotSpeed[3] = {12, 24, 36};

static void UpdateHangarDoor(BossManager* manager, GameObject* door)
{
    const bool left = door->kind == 23;
    // Mirror is +1 on the left door and -1 on the right. It flips layer and shot x offsets.
    const int32_t mirror = left ? 1 : -1;
    switch (door->state) {
    case OBJ_STATE_SPAWNED:
        SetUpShipPart(door, 24000, HIT_CLASS_NORMAL);
        SetBossBox(door, 0, 0, 0, 108, 69);
        SetBossLayer(door, 0, door->kind, 0, 256, -86 * mirror, 30);
        // work[2] picks the enemy kind the bay launches: 15 from the left door, 16 from the right.
        door->work[2] = left ? 0 : 1;
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(door)) {
            FollowHalf(door, HalfSide(left));
            AgeTick(door);
            // Starts new shots and launches only in phase 1. Sequences already running still
            // finish later.
            if (ControllerWork(door, 6) == SHIP_BOW_FIGHT) {
                // In each 900-frame span, the first 600 frames allow both shots and launches; the
                // last 300 allow launches only.
                if (door->age % 900 < 600) {
                    if (door->age % ScaleIntervalNarrow(180) == 0 && door->work[0] == 0) door->work[0] = 1;
                    if (door->age % ScaleIntervalNarrow(360) == 0 && door->work[1] == 0) door->work[1] = 1;
                } else if (door->age % ScaleIntervalNarrow(240) == 0 && door->work[1] == 0) {
                    door->work[1] = 1;
                }
            }
            // work[0] from 1 to 3 fires one shot per step. After the third shot it becomes 4, over
            // the limit, and resets to 0.
            if (door->work[0] > 0 && door->age % ScaleIntervalNarrow(16) == 0) {
                const int32_t i = Clamp(door->work[0], 1, 3) - 1;
                Fire(manager, door->x + doorShotX[i] * mirror * PX, door->y + 62 * PX, doorShotSpeed[i], 256, 12);
                door->work[0] += 1;
                if (door->work[0] > 3) door->work[0] = 0;
            }
            int32_t& bay = door->partFrame[0];
            if (door->work[1] > 0) {
                // The bay opens one frame every 4 ages. Once it would pass 3, it holds at 3 and
                // launches one enemy.
                if (door->age % 4 == 0) bay += 1;
                if (bay > 3) {
                    bay = 3;
                    SpawnEnemy(15 + door->work[2], manager->enemies, door->x + door->partOffsetX[0],
                               door->y + door->partOffsetY[0], 256);
                    door->work[1] = 0;
                }
            }
            // The bay door closes from the frame of the launch on.
            if (door->work[1] == 0 && door->age % 4 == 0 && bay > 0) bay -= 1;
        }
        // Runs even before EnemyStarted, so a door dies with the core at any time.
        DieWithCore(door);
        break;
    case OBJ_STATE_DYING:
        // CornerBlasts runs only on the frames where PartDeathStep returns true.
        if (PartDeathStep(manager, door, 3, 0)) CornerBlasts(manager, door, 48, 1);
        break;
    default: break;
    }
}

// Both kinds share one handler; the kind decides which side the door is on.
static void UpdateStage4BossKind23(BossManager* manager, GameObject* door) { UpdateHangarDoor(manager, door); }
static void UpdateStage4BossKind24(BossManager* manager, GameObject* door) { UpdateHangarDoor(manager, door); }

// ---- Hull hatches (kinds 25 left, 26 right): each carries its hull half, a wall.

static const BlastPoint hatchBlasts[4] = {{-24, -24}, {24, -24}, {-24, 24}, {24, 24}};

static void UpdateHullHatch(BossManager* manager, GameObject* hatch)
{
    const bool left = hatch->kind == 25;
    switch (hatch->state) {
    case OBJ_STATE_SPAWNED:
        // A hatch has 1 hit point and cannot be hit.
        SetUpShipPart(hatch, 1, HIT_CLASS_INTANGIBLE);
        SetBossBox(hatch, 0, -3, -10, 44, 12);
        SetBossBox(hatch, 1, 20, 2, 16, 60);
        SetBossLayer(hatch, 0, hatch->kind, 0, 256, left ? 45 : -45, 142);
        // Attaches stage object 8 to the left hatch and 9 to the right.
        AttachStageObject(left ? 8 : 9, manager->stageObjects, 0, 0, 256, hatch, 0);
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(hatch)) {
            FollowHalf(hatch, HalfSide(left));
            AgeTick(hatch);
            const int32_t gunSlot = left ? 11 : 12;
            // In phase 4, once the gun on the same side (slot 11 or 12) reads 0, the hatch's frame
            // advances every 16 ages, up to 4.
            if (ControllerWork(hatch, 6) == SHIP_CORE_ADVANCE && ControllerSlot(hatch, gunSlot) == 0 &&
                hatch->age % 16 == 0 && hatch->partFrame[0] < 4)
                hatch->partFrame[0] += 1;
        }
        DieWithCore(hatch);
        break;
    // The hatch dies with the lingering one-frame delay.
    case OBJ_STATE_DYING: LingeringPartDeath(manager, hatch, hatchBlasts, 2, 1); break;
    default: break;
    }
}

// Both kinds share one handler; the kind decides the side.
static void UpdateStage4BossKind25(BossManager* manager, GameObject* hatch) { UpdateHullHatch(manager, hatch); }
static void UpdateStage4BossKind26(BossManager* manager, GameObject* hatch) { UpdateHullHatch(manager, hatch); }

// ---- Deck launchers (kind 27, slots 5 and 6)

enum { LAUNCHER_BURST_EVERY = 200, LAUNCHER_BURST = 8 };

static void UpdateStage4BossKind27(BossManager* manager, GameObject* launcher)
{
    switch (launcher->state) {
    case OBJ_STATE_SPAWNED:
        SetUpShipPart(launcher, 24000, HIT_CLASS_NORMAL);
        SetBossBox(launcher, 0, 0, -14, 16, 11);
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(launcher)) {
            FollowRigidly(launcher);
            AgeTick(launcher);
            // A burst starts every 200 ages if the launcher is idle, the hull is open at least 200
            // px and the phase is 4 or later.
            if (launcher->age % LAUNCHER_BURST_EVERY == 0 && launcher->work[0] == 0 && bossSignalC >= OPENING_ARMED &&
                ControllerWork(launcher, 6) >= SHIP_CORE_ADVANCE)
                launcher->work[0] = 1;
            if (launcher->work[0] >= 1) {
                if (launcher->age % 4 == 0) launcher->animFrame += 1;
                if (launcher->animFrame >= 3) {
                    launcher->animFrame = 3;
                    if (launcher->age % 15 == 0) {
                        // Slot 5 heads 256 then 255, and slot 6 heads 255 then 256, alternating
                        // through work[4].
                        const int32_t heading = launcher->slot == 5 ? 256 - launcher->work[4] : 255 + launcher->work[4];
                        SpawnEnemy(17, manager->enemies, launcher->x, launcher->y, heading);
                        launcher->work[4] = (launcher->work[4] + 1) % 2;
                        // work[0] starts at 1 and rises by one per plane, so a burst holds 8
                        // planes before reaching 9 and resetting.
                        launcher->work[0] += 1;
                    }
                }
                // Closing the hull below 200 px cuts a burst short.
                if (launcher->work[0] > LAUNCHER_BURST || bossSignalC < OPENING_ARMED) launcher->work[0] = 0;
            }
            // Idle, it closes, from the frame its burst ends on.
            if (launcher->work[0] == 0 && launcher->age % 4 == 0 && launcher->animFrame > 0) launcher->animFrame -= 1;
        }
        DieWithCore(launcher);
        break;
    case OBJ_STATE_DYING:
        if (PartDeathStep(manager, launcher, 3, 0)) CornerBlasts(manager, launcher, 24, 2);
        break;
    default: break;
    }
}

// ---- Turrets (kinds 28 on the left half, 29 on the right)

// A turret aims only into its inner sector, toward the ship's centre line.
static int32_t TurretSectorAim(int32_t aim, bool left)
{
    // The right turret clamps its aim to 272-752. The left turret snaps 241-511 to 240 and 512-783
    // to 784, so it keeps 784-1023 and 0-240: an aim of 400 becomes 240.
    if (!left) return Clamp(aim, 272, 752);
    if (aim >= 241 && aim <= 511) return 240;
    if (aim >= 512 && aim <= 783) return 784;
    return aim;
}

static void UpdateTurret(BossManager* manager, GameObject* turret)
{
    const bool left = turret->kind == 28;
    switch (turret->state) {
    case OBJ_STATE_SPAWNED:
        // A turret has 1500 hit points and cannot be hit until phase 2.
        SetUpShipPart(turret, 1500, HIT_CLASS_INTANGIBLE);
        SetBossBox(turret, 0, 0, 0, 25, 25);
        // Layer 0 is turned to 0 on the left and 512 on the right.
        SetBossLayer(turret, 0, turret->kind, 0, left ? 0 : 512, 0, 0);
        SetBossLayer(turret, 1, turret->kind, 1, 256, 0, 0);
        // Starting at 2 means the opening sequence fires one shot fewer than a normal one, which
        // starts at 1.
        turret->work[0] = 2;
        break;
    case OBJ_STATE_ACTIVE: {
        const int32_t phase = ControllerWork(turret, 6);
        // Checked before the start gate, so the turret becomes hittable from phase 2 even before
        // EnemyStarted.
        if (phase >= SHIP_ADVANCE) turret->hitClass = HIT_CLASS_NORMAL;
        if (!EnemyStarted(turret)) break;
        FollowHalf(turret, HalfSide(left));
        AgeTick(turret);
        int32_t& barrel = turret->partAngle[0];
        if (phase == SHIP_ADVANCE || phase == SHIP_DECK_FIGHT) {
            const GameObject* player = ThePlayer(manager);
            const int32_t aim = TurretSectorAim(ComputeAimAngle(turret->x, turret->y, player->x, player->y), left);
            // The barrel turns by a step of 4 only while idle, so a running sequence keeps the
            // heading it started with.
            if (turret->work[0] == 0) barrel = TurnTowardAngle(aim, barrel, 4);
            // New sequences start only in phases 2 and 3, once every ScaleIntervalNarrow(180)
            // ages.
            if (turret->age % ScaleIntervalNarrow(180) == 0 && turret->work[0] == 0) turret->work[0] = 1;
        }
        // A started sequence runs to its end whatever the phase; the opening one (from the
        // set-up value) fires while the ship is still above the field.
        if (turret->work[0] >= 1 && turret->age % (HardOrInsane() ? 8 : 3) == 0) {
            // Each shot leaves 40 px along the barrel's heading at speed 24.
            Fire(manager, OffsetXAlongHeading(turret->x, 0, 40, barrel), OffsetYAlongHeading(turret->y, 0, 40, barrel),
                 24, barrel, 2);
            turret->work[0] += 1;
            // From 1, a sequence fires 6 shots on easy and normal and 7 on hard and insane before
            // resetting to 0.
            if (turret->work[0] > (HardOrInsane() ? 7 : 6)) turret->work[0] = 0;
        }
        break;
    }
    case OBJ_STATE_DYING:
        if (PartDeathStep(manager, turret, 3, 1)) CornerBlasts(manager, turret, 24, 2);
        break;
    default: break;
    }
}

// Both kinds share one handler; the kind decides the side.
static void UpdateStage4BossKind28(BossManager* manager, GameObject* turret) { UpdateTurret(manager, turret); }
static void UpdateStage4BossKind29(BossManager* manager, GameObject* turret) { UpdateTurret(manager, turret); }

// ---- Sliding guns (kinds 30 on the left half, 31 on the right)

enum {
    GUN_OUT = 50176,          // slid fully out toward the centre line
    // GUN_OUT is 49 px and the arming point 47 px. The slide step is 1 px, the vertical pace 2 px,
    // the top -170 px, and the bottom 170 px on hard or 95 px on easy.
    GUN_ARMED_AT = 48128,
    GUN_SLIDE_STEP = 1024,
    GUN_PACE = 2048,
    GUN_TOP = -174080,
    GUN_BOTTOM_HARD = 174080,
    GUN_BOTTOM_EASY = 97280,
};

// work[3] is the vertical offset and work[5] its speed of plus or minus 2 px per frame. The slide
// freezes while a volley runs. On easy, 94 px moving +2 would give 96 px, so it is clamped to 95
// px and the speed reverses.
static void SlideGunVertically(GameObject* gun)
{
    if (gun->work[6] != 0) return;
    const int32_t bottom = HardOrInsane() ? GUN_BOTTOM_HARD : GUN_BOTTOM_EASY;
    gun->work[3] += gun->work[5];
    if (gun->work[3] < GUN_TOP) {
        gun->work[3] = GUN_TOP;
        gun->work[5] = -gun->work[5];
    } else if (gun->work[3] > bottom) {
        gun->work[3] = bottom;
        gun->work[5] = -gun->work[5];
    }
}

static void LeftGunVolleys(const BossManager* manager, GameObject* gun)
{
    // work[6] rises by one every 4 ages. The sequence ends when it reaches 38.
    if (gun->age % ScaleIntervalNarrow(160) == 0 && gun->work[6] == 0) gun->work[6] = 1;
    if (gun->work[6] < 1 || gun->age % 4 != 0) return;
    gun->work[6] += 1;
    const int32_t n = gun->work[6];
    // Counts 4 through 32 fire 29 pairs from 64 px above and below the gun. At n = 4 the headings
    // are 800 and 224; at n = 32 they are 1024 and 0 before wrapping.
    if (n >= 4 && n <= 32) {
        Fire(manager, gun->x + 7 * PX, gun->y - 64 * PX, 15, WrapAngle(768 + 8 * n), 3);
        Fire(manager, gun->x + 7 * PX, gun->y + 64 * PX, 15, WrapAngle(256 - 8 * n), 3);
    }
    if (n >= 38) gun->work[6] = 0;
}

static void RightGunVolleys(const BossManager* manager, GameObject* gun)
{
    // Starts when age falls at ScaleIntervalNarrow(60) into each ScaleIntervalNarrow(120) period.
    if (gun->age % ScaleIntervalNarrow(120) == ScaleIntervalNarrow(60) && gun->work[6] == 0) gun->work[6] = 1;
    if (gun->work[6] < 1 || gun->age % 4 != 0) return;
    gun->work[6] += 1;
    // Fires one kind-28 bullet at speed 30, heading 512, 16 px left of the gun, when the count
    // reaches 4. The sequence ends at 8.
    if (gun->work[6] == 4)
        FireEnemyBullet(manager->player, manager->bulletsB, gun->x - 16 * PX, gun->y, 30, 512, 28, 0);
    if (gun->work[6] >= 8) gun->work[6] = 0;
}

static void UpdateSlidingGun(BossManager* manager, GameObject* gun)
{
    const bool left = gun->kind == 30;
    switch (gun->state) {
    case OBJ_STATE_SPAWNED:
        // A gun has 12000 hit points and cannot be hit until it has slid out.
        SetUpShipPart(gun, 12000, HIT_CLASS_INTANGIBLE);
        SetBossBox(gun, 0, left ? -4 : 4, 0, 20, 77);
        // The left gun first moves up at -2 px and the right gun down at +2 px.
        gun->work[5] = left ? -GUN_PACE : GUN_PACE;
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(gun)) break;
        const int32_t phase = ControllerWork(gun, 6);
        // The left gun watches turret slots 7 and 8; the right gun watches slots 9 and 10.
        const int32_t firstTurret = left ? 7 : 9;
        // The gun slides out 1 px per frame while both turrets on its side read 0 and the phase is
        // 3 or earlier.
        if (ControllerSlot(gun, firstTurret) == 0 && ControllerSlot(gun, firstTurret + 1) == 0 &&
            phase <= SHIP_DECK_FIGHT)
            gun->work[4] += GUN_SLIDE_STEP;
        // Once at 47 px it becomes hittable and is pinned at 49 px. After phase 3 this block no
        // longer runs, so the vertical slide stops.
        if (gun->work[4] >= GUN_ARMED_AT && phase <= SHIP_DECK_FIGHT) {
            gun->hitClass = HIT_CLASS_NORMAL;
            gun->work[4] = GUN_OUT;
            SlideGunVertically(gun);
        }
        const GameObject* ship = GetParent(gun);
        if (ship != nullptr) {
            const int32_t base = ship->x + gun->offsetX;
            // With a 200 px opening and the gun fully out, the left gun sits at offset -200 + 49 +
            // 45 = -106 px and the right gun at +106 px.
            gun->x = left ? base - bossSignalC + gun->work[4] + 45 * PX : base + bossSignalC - 45 * PX - gun->work[4];
            gun->y = ship->y + gun->offsetY + gun->work[3] + 143 * PX;
        }
        AgeTick(gun);
        // Volleys fire only in phases 2 and 3 and only when the gun is fully out.
        if ((phase == SHIP_ADVANCE || phase == SHIP_DECK_FIGHT) && gun->work[4] >= GUN_OUT) {
            if (left)
                LeftGunVolleys(manager, gun);
            else
                RightGunVolleys(manager, gun);
        }
        break;
    }
    case OBJ_STATE_DYING:
        if (PartDeathStep(manager, gun, 3, 0)) CornerBlasts(manager, gun, 48, 1);
        break;
    default: break;
    }
}

// Both kinds share one handler; the kind decides the side.
static void UpdateStage4BossKind30(BossManager* manager, GameObject* gun) { UpdateSlidingGun(manager, gun); }
static void UpdateStage4BossKind31(BossManager* manager, GameObject* gun) { UpdateSlidingGun(manager, gun); }

// ===================================== the final boss ====================================

enum FinalAttack { ATTACK_NONE = 0, ATTACK_HOVER = 1, ATTACK_FAN = 2, ATTACK_SWEEP = 3 };
// The attack stage lives in the controller's work[3] and the mode in work[6]. The fan gun moves
// work[3] from 2 to 3, and the third sweep leg puts it back to 1.
enum FinalMode { MODE_HOVER = 0, MODE_SWEEP_LEFT = 1, MODE_SWEEP_RIGHT = 2 };

enum {
    // During entry, speed falls by one every third frame, so from 40 it stops after 120 frames.
    FINAL_ENTRY_SPEED = 40,
    // The hover point is x 0, y -120 px. The fan starts after 80 hover frames.
    FINAL_HOVER_Y = -120,          // px
    FINAL_HOVER_FRAMES = 80,
    FINAL_LONG_HOVER = 400,
    // A sweep runs three legs. Each ends after 5 frames at speed 0. The vertical pace in work[2]
    // is capped at 5.
    FINAL_SWEEP_LEGS = 3,
    FINAL_LEG_REST = 5,
    FINAL_MAX_PACE = 5,
};

// Sweep lines (px) by what is left of the boss, then by the selector.
static const int32_t sweepLines[3][4] = {
    {-180, -80, -180, -80},    // both lower pods gone
    {-220, -180, -220, -180},  // one gone, or past half time
    {-273, -220, -250, -220},  // otherwise
};

// Sweep edge (px) and top speed by difficulty (easy and normal, hard and insane).
static const int32_t sweepEdge[2] = {100, 170};
// On easy the boss gains 1 speed every 4 frames up to 10, so it needs 40 frames, until it passes
// plus or minus 100 px. On hard it goes up to 36 and out to 170 px.
static const int32_t sweepTopSpeed[2] = {10, 36};

// Slot 0 is the core (kind 6), slots 1-2 the upper pods (kinds 7, 8) and slots 3-4 the lower pods
// (kinds 9, 10).
static const BossPartPlace finalBossParts[5] = {
    {6, 0, 0, 0}, {7, 1, -199, -37}, {8, 2, 199, -37}, {9, 3, -121, 243}, {10, 4, 121, 243},
};

static void SetUpFinalController(const BossManager* manager, GameObject* boss)
{
    SetUpController(manager, boss, FIGHT_STAGE4_FINAL, FINAL_ENTRY_SPEED, finalBossParts, 5);
    boss->angle = boss->angle2 = 256;
}

static int32_t SweepLine(const GameObject* boss)
{
    // The lower pods are slots 3 and 4.
    const bool leftLow = boss->childAlive[3] > 0;
    const bool rightLow = boss->childAlive[4] > 0;
    int32_t row = 2;
    if (!leftLow && !rightLow)
        row = 0;
    else if (!leftLow || !rightLow || bossTimer < bossTimerStart / 2)
        row = 1;
    // cycle picks the column, and it advances once per fan attack. With both lower pods alive,
    // early in the fight, cycle 2 gives -250 px.
    return sweepLines[row][Clamp(boss->cycle, 0, 3)] * PX;
}

static void HoverStep(const BossManager* manager, GameObject* boss)
{
    const int32_t targetX = 0;
    const int32_t targetY = FINAL_HOVER_Y * PX;
    boss->work[5] += 1;
    // The wanted speed is the distance in px divided by 20, plus 5: from 200 px away it is 15.
    int32_t wanted = ComputeDistance(boss->x / PX, boss->y / PX, targetX / PX, targetY / PX) / 20 + 5;
    // After 80 hover frames, an attack below the fan stage starts the fan and moves the sweep-line
    // column on.
    if (boss->work[5] >= FINAL_HOVER_FRAMES && boss->work[3] < ATTACK_FAN) {
        boss->cycle = (boss->cycle + 1) % 4;
        boss->work[3] = ATTACK_FAN;
        // work[5] is held at 80, so the long-hover limit of 400 counts on from there.
        boss->work[5] = FINAL_HOVER_FRAMES;
    }
    if (boss->work[3] == ATTACK_FAN) wanted = 0;   // brakes and waits for the fan gun
    // Speed steps toward the wanted value only every third frame.
    if (boss->age % 3 == 0) boss->speed = StepToward(boss->speed, wanted);
    boss->angle2 = TurnTowardAngle(ComputeAimAngle(boss->x, boss->y, targetX, targetY), boss->angle2, 8);
    if (boss->work[3] >= ATTACK_SWEEP) {
        // It first moves away from the player.
        boss->work[6] = boss->x > ThePlayer(manager)->x ? MODE_SWEEP_RIGHT : MODE_SWEEP_LEFT;
        // The attack, leg and timer counters all reset to 0 together.
        if (boss->work[5] > FINAL_LONG_HOVER) boss->work[3] = boss->work[4] = boss->work[5] = 0;
    }
    // The velocity is the table value at the heading times speed.
    boss->vx = cosTable[boss->angle2] * boss->speed;
    boss->vy = sinTable[boss->angle2] * boss->speed;
}

static void SweepStep(GameObject* boss, bool toLeft)
{
    const int32_t hard = HardOrInsane() ? 1 : 0;
    const int32_t edge = sweepEdge[hard] * PX;
    // Heading 512 moves left and 0 moves right.
    boss->angle2 = toLeft ? 512 : 0;
    // Inside the edge, speed rises every 4 frames. Past it, speed falls by one every 2 frames, and
    // each frame spent at 0 adds to work[5].
    if (toLeft ? boss->x > -edge : boss->x < edge) {
        if (boss->age % 4 == 0 && boss->speed < sweepTopSpeed[hard]) boss->speed += 1;
    } else {
        if (boss->age % 2 == 0) boss->speed -= 1;
        if (boss->speed <= 0) {
            boss->speed = 0;
            boss->work[5] += 1;
        }
    }
    // After 5 rest frames the boss reverses. The third leg returns it to hover.
    if (boss->work[5] >= FINAL_LEG_REST) {
        boss->work[6] = toLeft ? MODE_SWEEP_RIGHT : MODE_SWEEP_LEFT;
        boss->work[4] += 1;
        if (boss->work[4] >= FINAL_SWEEP_LEGS) {
            boss->work[6] = MODE_HOVER;
            boss->work[3] = ATTACK_HOVER;
            boss->work[4] = 0;
        }
        boss->work[5] = 0;
    }
    // work[1] is the sweep line, set each frame by MoveFinalController. Within 16 px the vertical
    // pace eases toward 0; otherwise it changes by one per frame toward the line, capped at 5.
    const int32_t gap = boss->y - boss->work[1];
    if (gap < 16 * PX && gap > -16 * PX)
        boss->work[2] = StepToward(boss->work[2], 0);
    else if (boss->y < boss->work[1])
        boss->work[2] = boss->work[2] < FINAL_MAX_PACE ? boss->work[2] + 1 : FINAL_MAX_PACE;
    else
        boss->work[2] = boss->work[2] > -FINAL_MAX_PACE ? boss->work[2] - 1 : -FINAL_MAX_PACE;
    boss->vx = cosTable[boss->angle2] * boss->speed;
    // The vertical speed always uses sinTable[256] times work[2], so it does not depend on the
    // heading.
    boss->vy = sinTable[256] * boss->work[2];
}

static void MoveFinalController(const BossManager* manager, GameObject* boss)
{
    // work[0] is 0 only during entry.
    if (boss->work[0] == 0) {
        if (boss->age % 3 == 0) boss->speed -= 1;
        if (boss->speed < 1) {
            boss->speed = 0;
            boss->work[0] = 1;
            boss->angle2 = 768;
            boss->work[6] = MODE_HOVER;
            // The first sweep line is sweepLines[2][0], which is -273 px.
            boss->work[1] = sweepLines[2][0] * PX;
            boss->work[3] = ATTACK_HOVER;
            boss->work[4] = boss->work[5] = 0;
        }
        boss->vx = cosTable[boss->angle2] * boss->speed;
        boss->vy = sinTable[boss->angle2] * boss->speed;
    } else {
        // After entry the sweep line is recomputed every frame.
        boss->work[1] = SweepLine(boss);
        switch (boss->work[6]) {
        case MODE_HOVER: HoverStep(manager, boss); break;
        case MODE_SWEEP_LEFT: SweepStep(boss, true); break;
        case MODE_SWEEP_RIGHT: SweepStep(boss, false); break;
        default: break;
        }
    }
    // The position is integrated here for both entry and the fight modes.
    boss->x += boss->vx;
    boss->y += boss->vy;
    AgeTick(boss);
}

static void UpdateStage4BossKind1(BossManager* manager, GameObject* boss)
{
    switch (boss->state) {
    case OBJ_STATE_SPAWNED: SetUpFinalController(manager, boss); break;
    case OBJ_STATE_ACTIVE:
        // Movement waits for EnemyStarted, but FallsWithCore runs every active frame.
        if (EnemyStarted(boss)) MoveFinalController(manager, boss);
        FallsWithCore(boss);
        break;
    case OBJ_STATE_DYING: ControllerDeathStep(manager, boss, FIGHT_STAGE4_FINAL); break;
    case OBJ_STATE_FINISHED: EndFight(boss, FIGHT_STAGE4_FINAL); break;
    default: break;
    }
}

// The core's attacks start only before the first fan-gun attack or during sweeps.
static bool CoreMayStart(const GameObject* core)
{
    // Reads the controller's work[3].
    const int32_t attack = ControllerWork(core, 3);
    return attack == ATTACK_NONE || attack == ATTACK_SWEEP;
}

enum { FINAL_BEAM_LAST = 140 };

static const BlastPoint finalFanMuzzles[6] = {{-53, 44}, {-33, 45}, {-13, 46}, {13, 46}, {33, 45}, {53, 44}};
// Per-muzzle multipliers for the hard fan spread.
static const int32_t finalFanSpread[6] = {3, 2, 1, -1, -2, -3};

static void UpdateStage4BossKind6(BossManager* manager, GameObject* core)
{
    switch (core->state) {
    case OBJ_STATE_SPAWNED:
        SetUpCore(core, FIGHT_STAGE4_FINAL, HIT_CLASS_NORMAL);
        core->speed = PART_SPEED;
        SetBossBox(core, 0, 0, 14, 62, 158);
        SetBossBox(core, 1, 0, 29, 127, 76);
        SetBossBox(core, 2, 0, -6, 148, 40);
        // Attaches a kind-2 part, the fan gun, to the core.
        AttachPart(manager, core, 2, 0, 100, 256, 0);
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(core)) break;
        FollowRigidly(core);
        AgeTick(core);
        // A beam starts once every ScaleIntervalNarrow(280) ages when idle and allowed.
        if (core->age % ScaleIntervalNarrow(280) == 0 && core->work[0] == 0 && CoreMayStart(core)) core->work[0] = 1;
        if (core->work[0] >= 1) {
            // On easy, counts 1-99 warn and 100-140 damage. On hard, counts 1-69 warn and 70-140
            // damage. At 141 the counter resets.
            const int32_t warnUntil = HardOrInsane() ? 70 : 100;
            const int32_t kind = core->work[0] < warnUntil ? 24 : 9;
            FireAttachedBullet(manager->player, manager->bulletsB, core->x, core->y, 120, 0, kind, -1, core);
            core->work[0] += 1;
            if (core->work[0] > FINAL_BEAM_LAST) core->work[0] = 0;
        }
        if (core->age % ScaleIntervalNarrow(120) == 0 && core->work[1] == 0 && CoreMayStart(core)) {
            // Hard starts the counter at 1, giving 5 volleys; easy starts at 3, giving 3. Each
            // volley starts with spread 0 and speed 24.
            core->work[1] = HardOrInsane() ? 1 : 3;
            core->work[2] = 0;
            core->work[3] = 24;
        }
        if (core->work[1] >= 1 && core->age % 6 == 0) {
            for (int32_t i = 0; i < 6; ++i) {
                // On hard, volley 3 has work[2] = 24 and speed 20, giving headings 328, 304, 280,
                // 232, 208 and 184.
                const int32_t heading = HardOrInsane() ? 256 + finalFanSpread[i] * core->work[2] : 256;
                Fire(manager, core->x + finalFanMuzzles[i].dx * PX, core->y + finalFanMuzzles[i].dy * PX,
                     core->work[3], heading, 3);
            }
            core->work[1] += 1;
            // Each volley widens the spread by 12 and slows the shots by 2.
            core->work[2] += 12;
            core->work[3] -= 2;
            if (core->work[1] > 5) core->work[1] = 0;
        }
        break;
    }
    case OBJ_STATE_DYING: FinalCoreDeathStep(manager, core); break;
    default: break;
    }
    ReportCoreGauge(core);
}

static void SetUpGun(GameObject* gun)
{
    // A gun has 10 hit points, cannot be hit, and gives no score.
    SetUpBoss(gun, 10, HIT_CLASS_INTANGIBLE);
    gun->scoreValue = 0;
    gun->speed = PART_SPEED;
}

static void GunDeath(const BossManager* manager, GameObject* gun)
{
    if (PartDeathStep(manager, gun, 3, 1)) CornerBlasts(manager, gun, 24, 2);
}

// The gun opens in 4 frames, the fan starts 64 wide, and both holds last 20 frames.
enum { FAN_OPEN = 4, FAN_SPREAD = 64, FAN_HOLD = 20 };

static void FanGunVolley(const BossManager* manager, const GameObject* gun)
{
    static const int32_t easySpread[4] = {-6, -2, 2, 6};
    static const int32_t hardSpread[6] = {-5, -3, -1, 1, 3, 5};
    // On hard, w = 64 spreads shots at plus or minus 320, 192 and 64. On easy they go at plus or
    // minus 384 and 128.
    const int32_t* spread = HardOrInsane() ? hardSpread : easySpread;
    const int32_t count = HardOrInsane() ? 6 : 4;
    const int32_t a = gun->angle2;
    const int32_t w = gun->work[1];
    const int32_t x = OffsetXAlongHeading(gun->x, 0, 14, a);
    const int32_t y = OffsetYAlongHeading(gun->y, 0, 14, a);
    // Every shot leaves 14 px along the gun's heading at speed 40.
    for (int32_t i = 0; i < count; ++i) Fire(manager, x, y, 40, WrapAngle(a + spread[i] * w), 3);
}

static void UpdateStage4BossKind2(BossManager* manager, GameObject* gun)
{
    switch (gun->state) {
    case OBJ_STATE_SPAWNED:
        SetUpGun(gun);
        SetBossBox(gun, 0, 0, 0, 64, 64);
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(gun)) break;
        FollowRigidly(gun);
        AgeTick(gun);
        // cycle wraps at 65535 and times the fan's narrowing and its volleys.
        gun->cycle = (gun->cycle + 1) % 65535;
        GameObject* controller = BossController(gun);
        // The gun aims at the player once, when the fan starts, and then keeps that heading.
        if (gun->work[0] == 0 && controller && controller->work[3] == ATTACK_FAN) {
            const GameObject* player = ThePlayer(manager);
            gun->angle2 = ComputeAimAngle(gun->x, gun->y, player->x, player->y);
            gun->work[0] = 1;
            gun->work[1] = FAN_SPREAD;
            gun->work[2] = gun->work[3] = 0;
        }
        if (gun->work[0] >= 1) {
            if (gun->age % 4 == 0 && gun->animFrame < FAN_OPEN) gun->animFrame += 1;
            // Until the gun is fully open, nothing else runs this frame, including the closing
            // step.
            if (gun->animFrame < FAN_OPEN) break;
            gun->work[2] += 1;
            // After 20 open frames, the spread narrows by one on even cycles, so going from 64 to
            // 0 takes about 128 frames.
            if (gun->work[2] > FAN_HOLD && gun->cycle % 2 == 0) gun->work[1] -= 1;
            if (gun->work[1] <= 0) {
                gun->work[1] = 0;
                gun->work[3] += 1;
            }
            // After 21 frames at zero spread, the fan ends and the controller moves on to the
            // sweep.
            if (gun->work[3] > FAN_HOLD) {
                gun->work[0] = 0;
                if (controller) controller->work[3] = ATTACK_SWEEP;
            }
            // Volleys fire every 5th cycle, including on the frame the fan ends.
            if (gun->cycle % 5 == 0) FanGunVolley(manager, gun);
        }
        // Idle, it closes, from the frame its fan ends on.
        if (gun->work[0] < 1 && gun->animFrame > 0 && gun->age % 4 == 0) gun->animFrame -= 1;
        break;
    }
    case OBJ_STATE_DYING: GunDeath(manager, gun); break;
    default: break;
    }
}

// The lower pod under an upper pod's side: slot 3 under slot 1, slot 4 under slot 2.
static int32_t LowerPodSlot(int32_t upperSlot) { return upperSlot == 1 ? 3 : 4; }

// A burst holds 16 volleys. The gun opens in 4 frames.
enum { SPIN_BURST = 16, SPIN_OPEN = 4 };

static void SpinVolley(const BossManager* manager, const GameObject* gun)
{
    if (HardOrInsane()) {
        // On hard, 8 shots fan out 128 apart around the current spin angle.
        for (int32_t i = 0; i < 8; ++i) Fire(manager, gun->x, gun->y, 20, WrapAngle(gun->work[0] + 128 * i), 1);
        return;
    }
    struct Shot {
        int32_t turn, speed;
    };
    static const Shot cluster[6] = {{0, 20}, {-4, 18}, {4, 18}, {-8, 16}, {0, 16}, {8, 16}};
    // On easy, each of 4 directions 256 apart gets a 6-shot cluster, 24 shots in all.
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t d = WrapAngle(gun->work[0] + 256 * i);
        for (const Shot& s : cluster) Fire(manager, gun->x, gun->y, s.speed, WrapAngle(d + s.turn), 1);
    }
}

static void UpdateStage4BossKind3(BossManager* manager, GameObject* gun)
{
    switch (gun->state) {
    case OBJ_STATE_SPAWNED: {
        SetUpGun(gun);
        SetBossBox(gun, 0, 0, 0, 48, 48);
        // The spin angle starts at 256.
        gun->work[0] = 256;
        const GameObject* pod = GetParent(gun);
        // The gun spins by -16 under a pod in an odd slot and by +16 otherwise, including when it
        // has no parent.
        gun->work[1] = pod && pod->slot % 2 != 0 ? -16 : 16;
        break;
    }
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(gun)) break;
        FollowRigidly(gun);
        AgeTick(gun);
        const GameObject* pod = GetParent(gun);
        // With no parent pod, the gun acts as if under slot 2, so it watches slot 4.
        const int32_t lowerSlot = LowerPodSlot(pod ? pod->slot : 2);
        // A burst starts only once the lower pod under this gun's pod reads 0.
        if (gun->age % ScaleIntervalNarrow(900) == 0 && gun->work[2] == 0 && ControllerSlot(gun, lowerSlot) == 0)
            gun->work[2] = 1;
        if (gun->work[2] >= 1) {
            if (gun->age % 4 == 0 && gun->animFrame < SPIN_OPEN) gun->animFrame += 1;
            if (gun->animFrame >= SPIN_OPEN &&
                gun->age % (HardOrInsane() ? ScaleInterval(15) : ScaleInterval(30)) == 0) {
                SpinVolley(manager, gun);
                // Each volley turns the spin angle by work[1], and the sprite angle follows it.
                gun->work[0] = WrapAngle(gun->work[0] + gun->work[1]);
                gun->angle = gun->work[0];
                gun->work[2] += 1;
            }
            // work[2] starts at 1 and rises by one per volley, so it resets after the 16th.
            if (gun->work[2] > SPIN_BURST) gun->work[2] = 0;
        }
        // Idle, it closes, from the frame its burst ends on.
        if (gun->work[2] < 1 && gun->animFrame > 0 && gun->age % 4 == 0) gun->animFrame -= 1;
        break;
    }
    case OBJ_STATE_DYING: GunDeath(manager, gun); break;
    default: break;
    }
}

// ---- Pods (kinds 7, 8 upper; 9, 10 lower)

static const BlastPoint upperPodBlasts[4] = {{-30, -50}, {30, -50}, {-30, 50}, {30, 50}};
static const BlastPoint lowerPodBlasts[4] = {{0, -90}, {0, -30}, {0, 30}, {0, 90}};

static void UpdateUpperPod(BossManager* manager, GameObject* pod)
{
    const bool left = pod->kind == 7;
    const int32_t mirror = left ? 1 : -1;
    switch (pod->state) {
    case OBJ_STATE_SPAWNED:
        // An upper pod has 38400 hit points.
        SetUpBoss(pod, 38400, HIT_CLASS_NORMAL);
        pod->speed = PART_SPEED;
        SetBossBox(pod, 0, 7 * mirror, -7, 41, 96);
        SetBossBox(pod, 1, -26 * mirror, 46, 40, 40);
        // Attaches a kind-3 spin gun to the pod.
        AttachPart(manager, pod, 3, 7 * mirror, -24, 256, 0);
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(pod)) break;
        FollowRigidly(pod);
        AgeTick(pod);
        // The pod's position within each ScaleIntervalNarrow(180) period.
        const int32_t phase = pod->age % ScaleIntervalNarrow(180);
        const int32_t x = pod->x + 8 * mirror * PX;
        const int32_t y = pod->y - 80 * PX;
        // Fires on phases 0, 4, 8, 12, 16 and 20 (6 shots), only while the muzzle is below -244 px
        // and the lower pod on the same side reads 0.
        if (phase <= 20 && phase % 4 == 0 && y > -244 * PX && ControllerSlot(pod, LowerPodSlot(pod->slot)) == 0)
            FireEnemyBullet(manager->player, manager->bulletsA, x, y, 38, 256, 25, -1);
        break;
    }
    // The upper pod dies with the lingering one-frame delay.
    case OBJ_STATE_DYING: LingeringPartDeath(manager, pod, upperPodBlasts, 1, 0); break;
    default: break;
    }
}

static void UpdateStage4BossKind7(BossManager* manager, GameObject* pod) { UpdateUpperPod(manager, pod); }
static void UpdateStage4BossKind8(BossManager* manager, GameObject* pod) { UpdateUpperPod(manager, pod); }

enum { LOWER_BEAM_WARN = 50, LOWER_BEAM_LAST = 100 };

static void UpdateLowerPod(BossManager* manager, GameObject* pod)
{
    const int32_t mirror = pod->kind == 9 ? 1 : -1;
    switch (pod->state) {
    case OBJ_STATE_SPAWNED:
        // A lower pod has 36000 hit points.
        SetUpBoss(pod, 36000, HIT_CLASS_NORMAL);
        pod->speed = PART_SPEED;
        SetBossBox(pod, 0, 4 * mirror, -98, 48, 48);
        SetBossBox(pod, 1, 4 * mirror, -2, 9, 146);
        SetBossBox(pod, 2, -35 * mirror, -113, 26, 26);
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(pod)) break;
        FollowRigidly(pod);
        AgeTick(pod);
        // Each beam starts on a multiple of ScaleInterval(240) when idle.
        if (pod->age % ScaleInterval(240) == 0 && pod->work[0] == 0) pod->work[0] = 1;
        if (pod->work[0] >= 1) {
            // Counts 1-49 fire the warning kind 27 and counts 50-100 fire kind 26. At 101 the
            // counter resets.
            const int32_t kind = pod->work[0] < LOWER_BEAM_WARN ? 27 : 26;
            FireAttachedBullet(manager->player, manager->bulletsB, pod->x, pod->y, 480, 0, kind, -1, pod);
            pod->work[0] += 1;
            if (pod->work[0] > LOWER_BEAM_LAST) pod->work[0] = 0;
        }
        break;
    case OBJ_STATE_DYING:
        // BlastsAround runs only on the frames where PartDeathStep returns true.
        if (PartDeathStep(manager, pod, 3, 0)) BlastsAround(manager, pod, lowerPodBlasts, 4, 1, 1);
        break;
    default: break;
    }
}

static void UpdateStage4BossKind9(BossManager* manager, GameObject* pod) { UpdateLowerPod(manager, pod); }
static void UpdateStage4BossKind10(BossManager* manager, GameObject* pod) { UpdateLowerPod(manager, pod); }

// Sends each object to its kind's handler. Any kind not listed is left untouched.
void UpdateStage4Boss(BossManager* manager, GameObject* boss)
{
    switch (boss->kind) {
    case 1: UpdateStage4BossKind1(manager, boss); break;
    case 2: UpdateStage4BossKind2(manager, boss); break;
    case 3: UpdateStage4BossKind3(manager, boss); break;
    case 6: UpdateStage4BossKind6(manager, boss); break;
    case 7: UpdateStage4BossKind7(manager, boss); break;
    case 8: UpdateStage4BossKind8(manager, boss); break;
    case 9: UpdateStage4BossKind9(manager, boss); break;
    case 10: UpdateStage4BossKind10(manager, boss); break;
    case 21: UpdateStage4BossKind21(manager, boss); break;
    case 22: UpdateStage4BossKind22(manager, boss); break;
    case 23: UpdateStage4BossKind23(manager, boss); break;
    case 24: UpdateStage4BossKind24(manager, boss); break;
    case 25: UpdateStage4BossKind25(manager, boss); break;
    case 26: UpdateStage4BossKind26(manager, boss); break;
    case 27: UpdateStage4BossKind27(manager, boss); break;
    case 28: UpdateStage4BossKind28(manager, boss); break;
    case 29: UpdateStage4BossKind29(manager, boss); break;
    case 30: UpdateStage4BossKind30(manager, boss); break;
    case 31: UpdateStage4BossKind31(manager, boss); break;
    default: break;
    }
}
