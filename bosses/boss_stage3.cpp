// Stage 3's mid-boss and final boss.
#include "bosses/boss_family.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/spawn.h"

// Field coordinates use 1024 units per pixel, so a value in px times PX gives field units. For
// example, MID_BRAKE_LINE * PX is -122880.
constexpr int32_t PX = 1024;

enum { PART_SPEED = 9 };   // parts never move by their speed

// A beam piece bound to its gun, from the point `forward` px along the relative heading.
static void FireBeamPiece(const BossManager* manager, GameObject* gun, int32_t forward, int32_t heading, int32_t kind)
{
    // The piece starts `forward` px from the gun along `heading` and is tied to the gun, so it
    // moves with the gun while it lasts.
    FireAttachedBullet(manager->player, manager->bulletsB, OffsetXAlongHeading(gun->x, 0, forward, heading),
                       OffsetYAlongHeading(gun->y, 0, forward, heading), 120, heading, kind, -1, gun);
}

// What every object of these bosses clears beyond the family's set-up.
static void ClearShotProofAndDrop(GameObject* boss)
{
    boss->shotProof = 0;
    boss->dropItem = 0;
}

// This runs the family set-up first, then clears the shot-proof and drop fields, then sets the
// speed. Running the family set-up last could put back values this function overrides.
static void SetUpStage3Boss(GameObject* boss, int32_t hitPoints, int32_t hitClass, int32_t speed)
{
    SetUpBoss(boss, hitPoints, hitClass);
    ClearShotProofAndDrop(boss);
    boss->speed = speed;
}

// The weapons mounted on a core: 10 hit points but class 98, so no shot reaches them, worth
// nothing, with a square box `half` px either way.
static void SetUpStage3Gun(GameObject* gun, int32_t half)
{
    SetUpStage3Boss(gun, 10, HIT_CLASS_INTANGIBLE, PART_SPEED);
    gun->scoreValue = 0;
    SetBossBox(gun, 0, 0, 0, half, half);
}

// Both controllers enter heading down.
static void SetUpStage3Controller(const BossManager* manager, GameObject* boss, BossFight fight, int32_t entrySpeed,
                                  const BossPartPlace* parts, int32_t count)
{
    SetUpController(manager, boss, fight, entrySpeed, parts, count);
    ClearShotProofAndDrop(boss);
    boss->angle = 256;
    boss->angle2 = 256;
}

static void GunPartDeath(const BossManager* manager, GameObject* part)
{
    // The corner blasts happen only on the call where PartDeathStep returns true.
    if (PartDeathStep(manager, part, 3, 1)) CornerBlasts(manager, part, 24, 2);
}

// ===================================== the mid-boss =====================================

enum {
    MID_ENTRY_SPEED = 40,
    MID_BRAKE_LINE = -120,   // px: the drop-in brakes below this line
    MID_DRIFT_SPEED = 3,
    MID_TURN = 8,
    STAR_SPIN_START = 16,
    STAR_SPIN_ACCUMULATOR = 25600,   // hundredths of an angle step: angle 256
    STAR_SPIN_WRAP = 102400,
    STAR_WARM_UP_END = 80,           // age of the first beam cycle
    STAR_WARNING_DISTANCE = 34,
    STAR_BEAM_DISTANCE = 74,
    SPIN_GUN_QUIET = 240,            // age before which the spinning gun never fires
};

// The mid-boss controller has one part, kind 22, which attaches the two weapons itself.
static const BossPartPlace midBossParts[1] = {{22, 0, 0, 0}};   // the core

static void UpdateStage3BossKind21(BossManager* manager, GameObject* boss)
{
    // work[0] is the phase: 0 while it drops in and brakes, 1 once it drifts.
    switch (boss->state) {
    case OBJ_STATE_SPAWNED:
        SetUpStage3Controller(manager, boss, FIGHT_STAGE3_MID, MID_ENTRY_SPEED, midBossParts, 1);
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(boss)) {
            if (boss->work[0] == 0) {
                // Braking starts only below the line, at one unit per frame. From the entry speed
                // of 40, the boss stops 40 frames after crossing it.
                if (boss->y >= MID_BRAKE_LINE * PX) boss->speed -= 1;
                if (boss->speed <= 0) {
                    boss->speed = 0;
                    boss->work[0] = 1;
                    boss->angle2 = 256;
                }
            } else {
                int32_t targetX = 0, targetY = 0;
                // On other difficulties the target stays at the field origin (0, 0). On hard or
                // insane it tracks the player, clamped to ±240 px on each axis.
                if (HardOrInsane()) {
                    targetX = Clamp(ThePlayer(manager)->x, -240 * PX, 240 * PX);
                    targetY = Clamp(ThePlayer(manager)->y, -240 * PX, 240 * PX);
                }
                // Every fourth frame the speed moves one step toward the drift speed of 3.
                if (boss->age % 4 == 0) boss->speed = StepToward(boss->speed, MID_DRIFT_SPEED);
                const int32_t aim = WrapAngle(ComputeAimAngle(boss->x, boss->y, targetX, targetY));
                boss->angle2 = TurnTowardAngle(aim, boss->angle2, MID_TURN);
            }
            StepAlongHeading(boss, false);
        }
        // FallsWithCore runs even before EnemyStarted is true, unlike the movement above.
        FallsWithCore(boss);
        break;
    case OBJ_STATE_DYING: ControllerDeathStep(manager, boss, FIGHT_STAGE3_MID); break;
    case OBJ_STATE_FINISHED: EndFight(boss, FIGHT_STAGE3_MID); break;
    default: break;
    }
}

// The core only carries the two weapons.
static void UpdateStage3BossKind22(BossManager* manager, GameObject* core)
{
    switch (core->state) {
    case OBJ_STATE_SPAWNED:
        // This is the only part of the mid-boss that shots can hit. Its guns are class 98.
        SetUpCore(core, FIGHT_STAGE3_MID, HIT_CLASS_NORMAL);
        ClearShotProofAndDrop(core);
        core->speed = PART_SPEED;
        core->angle = 256;
        SetBossBox(core, 0, 0, 0, 52, 52);
        // Kinds 23 (laser star) and 24 (spinning gun) go on the core's centre, numbered 0 and 1 by
        // the last argument.
        AttachPart(manager, core, 23, 0, 0, 256, 0);
        AttachPart(manager, core, 24, 0, 0, 256, 1);
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(core)) break;
        // Each part follows the core rigidly before its age advances, so timing checks made later
        // in the same frame see the new age.
        FollowRigidly(core);
        AgeTick(core);
        break;
    case OBJ_STATE_DYING: MidCoreDeathStep(manager, core, true); break;
    default: break;
    }
    ReportCoreGauge(core);
}

// The laser star's spin rate grows to a limit by difficulty; on normal it jumps from 320 to 400.
static int32_t LimitStarSpin(int32_t rate)
{
    // This caps the star's target spin rate (work[1]) by difficulty. Easy caps at 280 and hard or
    // insane at 240.
    switch (DifficultyIndex()) {
    case DIFFICULTY_EASY: return rate > 280 ? 280 : rate;
    case DIFFICULTY_NORMAL: return rate > 320 ? 400 : rate;
    default: return rate > 240 ? 240 : rate;
    }
}

// The beams' warning part of each cycle: period and the cycle frame from which they only warn.
struct StarCycle {
    int32_t period, warnFrom;
};
// There is one entry per DifficultyIndex value. For {350, 200}, cycle frames 200–349 of each 350
// show warning pieces, and frames 0–199 show damaging beams.
static const StarCycle starCycles[4] = {{300, 150}, {350, 200}, {400, 250}, {400, 250}};

// Six beams about 60 degrees apart, relative to the star's angle.
static const int32_t starBeamHeadings[6] = {0, 170, 342, 512, 682, -170};

// The star keeps three values. work[1] is the target spin rate. work[2] is the angle in hundredths
// of a step. work[5] is the rate actually added each frame.
static void UpdateStage3BossKind23(BossManager* manager, GameObject* star)
{
    switch (star->state) {
    case OBJ_STATE_SPAWNED:
        SetUpStage3Gun(star, 32);
        star->angle = 256;
        // Both the target rate and the applied rate start at 16 hundredths, so the star first
        // turns 0.16 of an angle step per frame.
        star->work[1] = STAR_SPIN_START;
        star->work[2] = STAR_SPIN_ACCUMULATOR;
        star->work[5] = STAR_SPIN_START;
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(star)) break;
        FollowRigidly(star);
        AgeTick(star);
        // The target rate rises by one every ScaleInterval(2) frames until LimitStarSpin caps it.
        if (star->age % ScaleInterval(2) == 0) star->work[1] = LimitStarSpin(star->work[1] + 1);
        // The accumulator wraps at 102400, which is 1024 × 100, so work[2] / 100 always falls in
        // 0–1023, a full turn. For example, 25600 + 16 gives 25616, which is angle 256.
        star->work[2] = (star->work[2] + star->work[5]) % STAR_SPIN_WRAP;
        star->angle = WrapAngle(star->work[2] / 100);
        // During the warm-up (ages 1–79), only short warning pieces (kind 24) are fired, 34 px
        // out, and the star spins at the full target rate.
        if (star->age >= 1 && star->age < STAR_WARM_UP_END) {
            for (int32_t h : starBeamHeadings) FireBeamPiece(manager, star, STAR_WARNING_DISTANCE, h, 24);
            star->work[5] = star->work[1];
        } else if (star->age >= STAR_WARM_UP_END) {
            // The beam cycle starts counting at age 80 and wraps at 65535.
            star->cycle = (star->cycle + 1) % 65535;
            const StarCycle& c = starCycles[DifficultyIndex()];
            const bool warning = star->cycle % c.period >= c.warnFrom;
            // The damaging beams turn at half the rate.
            star->work[5] = warning ? star->work[1] : star->work[1] / 2;
            for (int32_t h : starBeamHeadings)
                FireBeamPiece(manager, star, STAR_BEAM_DISTANCE, h, warning ? 24 : 9);
        }
        break;
    }
    case OBJ_STATE_DYING: GunPartDeath(manager, star); break;
    default: break;
    }
}

// The spinning gun's fastest turn (steps per frame, toward smaller angles) by difficulty.
static const int32_t spinGunLimits[4] = {-8, -12, -16, -20};

// Each volley fires three bullets side by side in each of four directions a quarter-turn apart, 12
// in all. The bullets travel along d.
static void SpinGunVolley(const BossManager* manager, GameObject* gun)
{
    if (difficulty == DIFFICULTY_EASY) return;   // the burst flag stays set and nothing is fired
    const bool hard = HardOrInsane();
    const int32_t kind = hard ? 2 : 4;
    const int32_t speed = hard ? 15 : 30;
    const int32_t volleys = hard ? 7 : 2;
    static const int32_t sides[3] = {-7, 0, 7};
    for (int32_t quarter = 0; quarter < 4; ++quarter) {
        const int32_t d = WrapAngle(gun->angle + 256 * quarter);
        for (int32_t s : sides) FireAlong(manager, gun, s, 16, d, speed, d, kind);
    }
    // work[2] counts volleys. It resets when it reaches `volleys`, so hard fires six volleys per
    // burst (1 through 6) and normal fires one.
    gun->work[2] += 1;
    if (gun->work[2] >= volleys) gun->work[2] = 0;
}

// work[0] is the spin per frame, work[1] is its difficulty limit, and work[2] is the burst counter
// (0 means idle).
static void UpdateStage3BossKind24(BossManager* manager, GameObject* gun)
{
    switch (gun->state) {
    case OBJ_STATE_SPAWNED:
        SetUpStage3Gun(gun, 32);
        gun->angle = 256;
        gun->work[1] = spinGunLimits[DifficultyIndex()];
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(gun)) break;
        FollowRigidly(gun);
        AgeTick(gun);
        gun->angle = WrapAngle(gun->angle + gun->work[0]);
        // Every 16 frames the spin moves one step further negative, stopping at the limit.
        // Reaching -12 takes twelve steps, or 192 frames.
        if (gun->age % 16 == 0 && gun->work[0] > gun->work[1]) gun->work[0] -= 1;
        if (gun->age < SPIN_GUN_QUIET) break;
        // A new burst restarts one still running.
        if (gun->age % ScaleInterval(150) == 0) gun->work[2] = 1;
        // While a burst runs, a volley fires every ScaleInterval(20) frames.
        if (gun->work[2] > 0 && gun->age % ScaleInterval(20) == 0) SpinGunVolley(manager, gun);
        break;
    case OBJ_STATE_DYING: GunPartDeath(manager, gun); break;
    default: break;
    }
}

// ===================================== the final boss ====================================

// The controller's work[6]: where the boss moves. The beam gun switches between centring and
// following; the jaw hull starts and ends the lunge.
enum MoveMode { MODE_CENTRE = 0, MODE_FOLLOW = 1, MODE_LUNGE = 2, MODE_THRUST = 3 };

// The controller's slots.
enum { SLOT_CORE = 0, SLOT_JAW = 1, SLOT_LEFT_TURRET = 2, SLOT_RIGHT_TURRET = 3, SLOT_LEFT_POD = 4, SLOT_RIGHT_POD = 5 };

enum {
    FINAL_ENTRY_SPEED = 36,
    HOVER_LINE = -198,          // px
    FINAL_TURN = 8,
    FOLLOW_RANGE = 80,          // px either side of the centre in the follow mode
    LUNGE_LIFT = 100,           // field units above the player the lunge aims at
    MODE_CLOCK = 500,           // beam-gun frames of one centre-and-follow round
    MODE_CENTRE_FRAMES = 200,
    JAW_CYCLE = 600,            // jaw-hull frames between lunges
    LUNGE_FRAMES = 120,
    LUNGE_ANIMATE_FROM = 61,
    THRUST_DONE = 120,
    JAW_TOP = -35,              // px
    JAW_BOTTOM = 165,           // px
    JAW_THRUST_STEP = 5,        // px per frame
};

static const BossPartPlace finalBossParts[6] = {
    {6, SLOT_CORE, 0, 0},
    {5, SLOT_JAW, 0, 116},
    {9, SLOT_LEFT_TURRET, -87, 121},
    {10, SLOT_RIGHT_TURRET, 87, 121},
    {7, SLOT_LEFT_POD, -182, 58},
    {8, SLOT_RIGHT_POD, 182, 58},
};

// A slot value of zero or below counts as the jaw being gone.
static bool JawGone(const GameObject* part) { return ControllerSlot(part, SLOT_JAW) <= 0; }

// Parts share the move mode through their controller's work[6]. With no controller, this reads as
// MODE_CENTRE and SetMoveMode does nothing.
static int32_t MoveModeOf(const GameObject* part)
{
    const GameObject* controller = BossController(part);
    return controller ? controller->work[6] : MODE_CENTRE;
}

static void SetMoveMode(const GameObject* part, int32_t mode)
{
    GameObject* controller = BossController(part);
    if (controller) controller->work[6] = mode;
}

// A lunge or thrust ends early once the jaw slot is empty. Otherwise the jaw hull's RunJaw would
// no longer be there to end it.
static void HoverStep(const BossManager* manager, GameObject* boss)
{
    if (boss->childAlive[SLOT_JAW] == 0 && boss->work[6] >= MODE_LUNGE) boss->work[6] = MODE_CENTRE;
    const GameObject* player = ThePlayer(manager);
    int32_t targetX = 0;
    // work[1] holds the hover line (HOVER_LINE * PX) that MoveFinalController stores when the
    // drop-in stops.
    int32_t targetY = boss->work[1];
    switch (boss->work[6]) {
    case MODE_FOLLOW: targetX = Clamp(player->x, -FOLLOW_RANGE * PX, FOLLOW_RANGE * PX); break;
    case MODE_LUNGE:
        // A tenth of a pixel above the player: the lunge lands on the ship itself.
        targetX = player->x;
        targetY = player->y - LUNGE_LIFT;
        break;
    case MODE_THRUST: targetX = player->x; break;
    default: break;
    }
    // In MODE_THRUST, the wanted speed stays 0, so the boss brakes while still turning toward the
    // player's x.
    int32_t wanted = 0;
    if (boss->work[6] != MODE_THRUST) {
        // The wanted speed is the distance in px divided by 30, plus 4. At 300 px that gives 14.
        // Centre doubles it to 28, and a lunge multiplies it by 1.5 to give 21.
        wanted = ComputeDistance(boss->x / PX, boss->y / PX, targetX / PX, targetY / PX) / 30 + 4;
        if (boss->work[6] == MODE_CENTRE) wanted *= 2;
        if (boss->work[6] == MODE_LUNGE) wanted = wanted * 3 / 2;
    }
    const int32_t aim = WrapAngle(ComputeAimAngle(boss->x, boss->y, targetX, targetY));
    // Speed changes by one step only every third frame, so a large change in wanted speed takes
    // several frames to reach.
    if (boss->age % 3 == 0) boss->speed = StepToward(boss->speed, wanted);
    boss->angle2 = TurnTowardAngle(aim, boss->angle2, FINAL_TURN);
}

static void MoveFinalController(const BossManager* manager, GameObject* boss)
{
    // The drop-in loses one unit of speed every third frame, so from 36 it stops after 108 frames.
    // It then sets angle2 to 768, the opposite of its entry heading of 256.
    if (boss->work[0] == 0) {
        if (boss->age % 3 == 0) boss->speed -= 1;
        if (boss->speed <= 0) {
            boss->speed = 0;
            boss->work[0] = 1;
            boss->work[1] = HOVER_LINE * PX;
            boss->angle2 = 768;
        }
    } else {
        HoverStep(manager, boss);
    }
    // Hovering, the boss moves vertically at a quarter of its horizontal pace.
    StepAlongHeading(boss, boss->work[0] != 0);
}

static void UpdateStage3BossKind1(BossManager* manager, GameObject* boss)
{
    switch (boss->state) {
    case OBJ_STATE_SPAWNED:
        SetUpStage3Controller(manager, boss, FIGHT_STAGE3_FINAL, FINAL_ENTRY_SPEED, finalBossParts, 6);
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(boss)) MoveFinalController(manager, boss);
        FallsWithCore(boss);
        break;
    case OBJ_STATE_DYING: ControllerDeathStep(manager, boss, FIGHT_STAGE3_FINAL); break;
    case OBJ_STATE_FINISHED: EndFight(boss, FIGHT_STAGE3_FINAL); break;
    default: break;
    }
}

// ---- The core and its four gun ports, each opened by the death of its partner part.

struct GunPort {
    // Each port's state lives in the core: the volley counter in work[i] and the layer frame in
    // partFrame[i], where i is the port's index.
    int32_t partnerSlot, startEvery;   // the partner's controller slot; ScaleIntervalNarrow of this
    int32_t closedFrame, openFrame;    // layer frames
    int32_t volleyEvery, lastVolley, speed;
    int32_t easyCount, easyHeadings[9];
    int32_t hardCount, hardHeadings[9];
};
// The two turret ports open from frame 4 to 7 and fire 5 volleys. The two pod ports open from
// frame 0 to 3 and fire 6 wider fans.
static const GunPort gunPorts[4] = {
    {SLOT_LEFT_TURRET, 140, 4, 7, 3, 5, 12, 2, {256, 320}, 3, {192, 256, 320}},
    {SLOT_RIGHT_TURRET, 140, 4, 7, 3, 5, 12, 2, {192, 256}, 3, {192, 256, 320}},
    {SLOT_LEFT_POD, 320, 0, 3, 4, 6, 16, 7, {320, 384, 448, 512, 576, 640, 704}, 9,
     {256, 320, 384, 448, 512, 576, 640, 704, 768}},
    {SLOT_RIGHT_POD, 320, 0, 3, 4, 6, 16, 7, {832, 896, 960, 0, 64, 128, 192}, 9,
     {768, 832, 896, 960, 0, 64, 128, 192, 256}},
};

static void RunGunPort(const BossManager* manager, GameObject* core, int32_t i)
{
    const GunPort& port = gunPorts[i];
    int32_t& volley = core->work[i];
    int32_t& frame = core->partFrame[i];
    // While the volley counter is 1 or more, the layer advances one frame every 4 frames. Firing
    // waits until the open frame is reached. For a turret port, going from 4 to 7 takes 12 frames.
    if (volley >= 1) {
        if (core->age % 4 == 0) frame += 1;
        if (frame >= port.openFrame) {
            frame = port.openFrame;
            if (core->age % port.volleyEvery == 0) {
                const bool hard = HardOrInsane();
                const int32_t count = hard ? port.hardCount : port.easyCount;
                const int32_t* headings = hard ? port.hardHeadings : port.easyHeadings;
                // Shots start from the core's position plus the port's part offset, so they leave
                // from that port.
                const int32_t x = core->x + core->partOffsetX[i];
                const int32_t y = core->y + core->partOffsetY[i];
                for (int32_t k = 0; k < count; ++k)
                    Fire(manager, x, y, port.speed, headings[k], 3);
                volley += 1;
                // The counter runs from 1 up to lastVolley and then drops to 0, so a turret port
                // fires exactly five volleys.
                if (volley > port.lastVolley) volley = 0;
            }
        }
    }
    // Once idle, the layer closes one frame every 4 frames down to the closed frame. This can
    // begin in the same frame the last volley reset the counter.
    if (volley < 1 && core->age % 4 == 0 && frame > port.closedFrame) frame -= 1;
}

// The core keeps all four ports in parallel. A port only starts once its partner's slot is empty,
// on its start interval, and while it is idle.
static void UpdateStage3BossKind6(BossManager* manager, GameObject* core)
{
    switch (core->state) {
    case OBJ_STATE_SPAWNED:
        SetUpCore(core, FIGHT_STAGE3_FINAL, HIT_CLASS_NORMAL);
        ClearShotProofAndDrop(core);
        core->speed = PART_SPEED;
        SetBossBox(core, 0, 0, 0, 120, 70);
        SetBossLayer(core, 0, 6, 4, 256, -93, 81);
        SetBossLayer(core, 1, 6, 4, 256, 98, 81);
        SetBossLayer(core, 2, 6, 0, 256, -95, 32);
        SetBossLayer(core, 3, 6, 0, 256, 95, 32);
        // The core carries the spread gun (kind 2) and the beam gun (kind 3), both at its centre.
        AttachPart(manager, core, 2, 0, 0, 256, 0);
        AttachPart(manager, core, 3, 0, 0, 256, 1);
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(core)) break;
        FollowRigidly(core);
        AgeTick(core);
        for (int32_t i = 0; i < 4; ++i) {
            const GunPort& port = gunPorts[i];
            if (ControllerSlot(core, port.partnerSlot) <= 0 && core->age % ScaleIntervalNarrow(port.startEvery) == 0 &&
                core->work[i] == 0)
                core->work[i] = 1;
        }
        for (int32_t i = 0; i < 4; ++i) RunGunPort(manager, core, i);
        break;
    case OBJ_STATE_DYING: FinalCoreDeathStep(manager, core); break;
    default: break;
    }
    ReportCoreGauge(core);
}

// ---- The jaw hull: lunges with the boss and thrusts its jaw down.

static void SetJaw(GameObject* hull, int32_t offsetPx)
{
    // The jaw's layer offset is in field units, while the boxes and the stored jaw position are in
    // px. boxY[1] doubles as the jaw's current position.
    hull->partOffsetY[0] = offsetPx * PX;
    hull->boxY[1] = offsetPx;
    hull->boxY[2] = offsetPx;
}

static void ShowDamagePlate(GameObject* hull)
{
    // The plate frame falls as hit points drop, in fifths of the maximum. At a maximum of 24000,
    // 4000 hp shows frame 2 and 10000 hp shows frame 4. At 80% or more, the frame is left as it
    // is.
    const int32_t hp = hull->hitPoints;
    const int32_t max = hull->maxHitPoints;
    if (hp < max / 5)
        hull->partFrame[2] = 2;
    else if (hp < 2 * max / 5)
        hull->partFrame[2] = 3;
    else if (hp < 3 * max / 5)
        hull->partFrame[2] = 4;
    else if (hp < 4 * max / 5)
        hull->partFrame[2] = 5;
}

static void RunJaw(GameObject* hull)
{
    int32_t mode = MoveModeOf(hull);
    // Every 600 hull frames, a lunge starts, but only if the boss is centring or following. The
    // change is written to the controller so the controller's HoverStep and the other parts see
    // it.
    if (hull->age % JAW_CYCLE == 0 && mode < MODE_LUNGE) {
        mode = MODE_LUNGE;
        SetMoveMode(hull, mode);
    }
    switch (mode) {
    case MODE_LUNGE:
        hull->work[0] += 1;
        // In the last 60 lunge frames, the jaw layer cycles through frames 0–5, changing every 2
        // frames.
        if (hull->work[0] >= LUNGE_ANIMATE_FROM) hull->partFrame[3] = (hull->age / 2) % 6;
        if (hull->work[0] >= LUNGE_FRAMES) {
            SetMoveMode(hull, MODE_THRUST);
            hull->work[0] = 0;
        }
        break;
    case MODE_THRUST:
        hull->partFrame[3] = 0;
        hull->work[0] += 1;
        // From the top at -35 px, the jaw slides 5 px per frame and reaches 165 after 40 frames.
        // On the next frame it overshoots, is clamped, and work[0] jumps to 121. The frame after
        // that ends the thrust, well before the 120-frame count would.
        if (hull->work[0] > THRUST_DONE) {
            SetMoveMode(hull, MODE_CENTRE);
            hull->work[0] = 0;
        }
        // The slide still runs in the frame that ended the thrust (the jaw is held at the bottom).
        SetJaw(hull, hull->boxY[1] + JAW_THRUST_STEP);
        if (hull->boxY[1] > JAW_BOTTOM) {
            SetJaw(hull, JAW_BOTTOM);
            hull->work[0] = THRUST_DONE + 1;
        }
        break;
    default:
        hull->partFrame[3] = 0;
        hull->work[0] = 0;
        // In centre or follow mode, the jaw retracts 1 px per frame, so a full retract from 165
        // takes 200 frames.
        if (hull->boxY[1] > JAW_TOP) SetJaw(hull, hull->boxY[1] - 1);
        if (hull->boxY[1] < JAW_TOP) SetJaw(hull, JAW_TOP);
        break;
    }
}

static void JawHullDeathBlasts(const BossManager* manager, const GameObject* hull)
{
    // The lower blast points follow the jaw's current position, so blasts land on the jaw wherever
    // it has stopped.
    const int32_t j1 = hull->boxY[1];
    const int32_t j2 = hull->boxY[2];
    const BlastPoint points[8] = {{0, -24},       {0, 24},       {-39, j1 + 48}, {39, j2 + 48},
                                  {-39, j1 + 24}, {39, j2 + 24}, {-39, j1},      {39, j2}};
    BlastsAround(manager, hull, points, 8, 1, 1);
}

static void UpdateStage3BossKind5(BossManager* manager, GameObject* hull)
{
    switch (hull->state) {
    case OBJ_STATE_SPAWNED:
        SetUpStage3Boss(hull, 24000, HIT_CLASS_NORMAL, PART_SPEED);
        SetBossBox(hull, 0, 0, 0, 30, 90);
        // Boxes 1 and 2 are the jaw's two prongs, 39 px either side. SetJaw moves their y.
        SetBossBox(hull, 1, -39, JAW_TOP, 15, 109);
        SetBossBox(hull, 2, 39, JAW_TOP, 15, 109);
        SetBossLayer(hull, 0, 5, 0, 256, 0, JAW_TOP);
        SetBossLayer(hull, 1, 5, 1, 256, 0, 0);
        SetBossLayer(hull, 2, 5, 6, 256, 0, 16);
        SetBossLayer(hull, 3, 4, 0, 256, 0, 114);
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(hull)) break;
        FollowRigidly(hull);
        AgeTick(hull);
        ShowDamagePlate(hull);
        RunJaw(hull);
        break;
    case OBJ_STATE_DYING:
        hull->partFrame[3] = 0;
        if (PartDeathStep(manager, hull, 3, 0)) JawHullDeathBlasts(manager, hull);
        break;
    default: break;
    }
}

// ---- The turrets: three-step sequences of widening rows.

// One bullet of a row: heading a + base + widen x w, where w is the sequence's width flag.
struct RowShot {
    int32_t base, widen;
};
struct TurretSequenceStep {
    int32_t count;
    RowShot shots[6];
    int32_t speeds[2];   // easy and normal fire the row once at each; a 0 fires it once
};
static const TurretSequenceStep turretStepsEasy[3] = {
    {3, {{-6, -6}, {0, 0}, {6, 6}}, {24, 22}},
    {6, {{-86, -6}, {-74, 6}, {-80, 0}, {74, -6}, {86, 6}, {80, 0}}, {18, 16}},
    {6, {{-166, -6}, {-154, 6}, {-160, 0}, {154, -6}, {166, 6}, {160, 0}}, {12, 10}},
};
static const TurretSequenceStep turretStepsHard[3] = {
    {3, {{-20, -20}, {0, 0}, {20, 20}}, {24, 0}},
    {6, {{-90, -20}, {-50, 20}, {-70, 0}, {50, -20}, {90, 20}, {70, 0}}, {18, 0}},
    {6, {{-160, -20}, {-120, 20}, {-140, 0}, {120, -20}, {160, 20}, {140, 0}}, {12, 0}},
};
enum { TURRET_SEQUENCE_END = 4, TURRET_QUIET_FROM = 560, TURRET_WIDE_AFTER = 300 };

static void TurretVolley(const BossManager* manager, GameObject* turret)
{
    // work[0] (1–3) picks the step of the sequence. The row's centre heading is the barrel angle,
    // partAngle[0].
    const TurretSequenceStep& step = (HardOrInsane() ? turretStepsHard : turretStepsEasy)[turret->work[0] - 1];
    const int32_t a = turret->partAngle[0];
    const int32_t w = turret->work[5];
    // Widened sequences (w = 1) fire kind 5 bullets. For example, the first easy step becomes -12,
    // 0 and +12 around the barrel.
    const int32_t kind = w == 1 ? 5 : 3;
    for (int32_t speed : step.speeds) {
        if (speed == 0) continue;
        for (int32_t i = 0; i < step.count; ++i)
            FireAlong(manager, turret, 0, 16, a, speed, a + step.shots[i].base + step.shots[i].widen * w, kind);
    }
}

static void UpdateTurret(BossManager* manager, GameObject* turret)
{
    switch (turret->state) {
    case OBJ_STATE_SPAWNED:
        SetUpStage3Boss(turret, 12000, HIT_CLASS_NORMAL, PART_SPEED);
        SetBossBox(turret, 0, 0, 0, 34, 70);
        SetBossLayer(turret, 0, 9, 0, 256, 0, 0);
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(turret)) break;
        FollowRigidly(turret);
        AgeTick(turret);
        // The turret checks every ScaleInterval(120) frames whether to start a sequence. It starts
        // one only when idle and not lunging, and only before frame 560 of its own 600-frame cycle
        // unless the jaw is gone.
        const int32_t period = ScaleInterval(120);
        // The right turret runs half a period behind the left.
        const int32_t phase = turret->kind == 9 ? 0 : period / 2;
        const int32_t inCycle = turret->age % JAW_CYCLE;
        if (turret->age % period == phase && turret->work[0] == 0 && MoveModeOf(turret) < MODE_LUNGE &&
            (inCycle < TURRET_QUIET_FROM || JawGone(turret))) {
            turret->work[0] = 1;
            // Sequences started after frame 300 of the cycle use the wider rows.
            turret->work[5] = inCycle > TURRET_WIDE_AFTER ? 1 : 0;
        }
        // Each ScaleInterval(16) tick fires steps 1, 2 and 3 in turn. The fourth tick only clears
        // the sequence, so one quiet tick passes before a restart.
        if (turret->work[0] >= 1 && turret->age % ScaleInterval(16) == 0) {
            if (turret->work[0] >= TURRET_SEQUENCE_END) {
                turret->work[0] = 0;
            } else {
                TurretVolley(manager, turret);
                turret->work[0] += 1;
            }
        }
        // The barrel stays still during a sequence.
        if (turret->work[0] < 1)
            turret->partAngle[0] = TurnTowardAngle(AimAt(manager, turret->x, turret->y), turret->partAngle[0], 10);
        break;
    }
    case OBJ_STATE_DYING: {
        static const BlastPoint turretBlasts[4] = {{-24, -48}, {24, -48}, {-24, 48}, {24, 48}};
        if (PartDeathStep(manager, turret, 3, 0)) BlastsAround(manager, turret, turretBlasts, 4, 2, 1);
        break;
    }
    default: break;
    }
}

static void UpdateStage3BossKind9(BossManager* manager, GameObject* turret) { UpdateTurret(manager, turret); }
static void UpdateStage3BossKind10(BossManager* manager, GameObject* turret) { UpdateTurret(manager, turret); }

// ---- The launcher pods: kind 7 on the left, 8 on the right (which mirrors every x offset).

struct PodSide {
    // mirror is 1 for the left pod and -1 for the right pod. It flips the layer's x offset and the
    // death blasts.
    int32_t turretSlot, sprite, mirror;
    int32_t counts[2];          // by the alternation flag work[2]
    int32_t headings[2][3];
};
// The first launch finds the flag at 1: three from the left pod, two from the right.
static const PodSide podSides[2] = {
    {SLOT_LEFT_TURRET, 7, 1, {2, 3}, {{448, 576}, {384, 512, 640}}},
    {SLOT_RIGHT_TURRET, 8, -1, {3, 2}, {{896, 0, 128}, {960, 64}}},
};
enum { POD_OPEN_FRAME = 3, POD_HATCH_WAIT = 12, POD_QUIET_FROM = 400, LAUNCHED_KIND = 23 };

static void LaunchFromPod(const BossManager* manager, const GameObject* pod, const PodSide& side)
{
    const int32_t x = pod->x + pod->partOffsetX[0];
    const int32_t y = pod->y + pod->partOffsetY[0];
    // Any work[2] value other than 1 uses counts[0] and headings[0].
    const int32_t flag = pod->work[2] == 1 ? 1 : 0;
    for (int32_t i = 0; i < side.counts[flag]; ++i)
        SpawnEnemy(LAUNCHED_KIND, manager->enemies, x, y, side.headings[flag][i]);
}

static void UpdatePod(BossManager* manager, GameObject* pod)
{
    const PodSide& side = podSides[pod->kind == 7 ? 0 : 1];
    switch (pod->state) {
    case OBJ_STATE_SPAWNED:
        SetUpStage3Boss(pod, 24000, HIT_CLASS_NORMAL, PART_SPEED);
        SetBossBox(pod, 0, 0, 0, 90, 100);
        SetBossLayer(pod, 0, side.sprite, 0, 256, 18 * side.mirror, -40);
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(pod)) break;
        FollowRigidly(pod);
        AgeTick(pod);
        // A launch can start every ScaleInterval(40) frames, before frame 400 of the jaw cycle
        // unless the jaw is gone. It also needs the pod's turret to be gone or the boss timer to
        // have fallen below half its start.
        if (pod->age % ScaleInterval(40) == 0 && pod->work[0] == 0 &&
            (pod->age % JAW_CYCLE < POD_QUIET_FROM || JawGone(pod)) &&
            (ControllerSlot(pod, side.turretSlot) <= 0 || bossTimer < bossTimerStart / 2)) {
            pod->work[0] = 1;
            pod->work[1] = 0;
            pod->work[2] += 1;
            if (pod->work[2] > 1) pod->work[2] = 0;
        }
        if (pod->work[0] >= 1) {
            if (pod->age % 4 == 0) pod->partFrame[0] += 1;
            // After the hatch is fully open, the pod waits until work[1] passes 12, on the 13th
            // open frame, and then launches once.
            if (pod->partFrame[0] >= POD_OPEN_FRAME) {
                pod->partFrame[0] = POD_OPEN_FRAME;
                pod->work[1] += 1;
                if (pod->work[1] > POD_HATCH_WAIT) {
                    LaunchFromPod(manager, pod, side);
                    pod->work[0] = 0;
                }
            }
        }
        // The hatch closes one frame every 4 frames once idle.
        if (pod->work[0] < 1 && pod->age % 4 == 0 && pod->partFrame[0] > 0) pod->partFrame[0] -= 1;
        break;
    case OBJ_STATE_DYING: {
        static const BlastPoint podBlasts[4] = {{0, 0}, {-66, 70}, {4, 73}, {37, -61}};
        if (PartDeathStep(manager, pod, 3, 0)) BlastsAround(manager, pod, podBlasts, 4, 1, side.mirror);
        break;
    }
    default: break;
    }
}

static void UpdateStage3BossKind7(BossManager* manager, GameObject* pod) { UpdatePod(manager, pod); }
static void UpdateStage3BossKind8(BossManager* manager, GameObject* pod) { UpdatePod(manager, pod); }

// ---- The guns on the core.

// Spread-gun volleys: heading offsets from the gun's angle.
static const int32_t spreadEasy[15] = {-128, -64, 0, 64, 128, -132, -68, -4, 60, 124, -124, -60, 4, 68, 132};

static void SpreadVolley(const BossManager* manager, const GameObject* gun)
{
    switch (DifficultyIndex()) {
    case DIFFICULTY_EASY:
        for (int32_t d : spreadEasy) FireAlong(manager, gun, 0, 32, gun->angle, 12, gun->angle + d, 2);
        break;
    case DIFFICULTY_NORMAL: {
        // Normal fires three seven-shot fans, 55 apart and offset from each other by 4. The first
        // spans -169 to +161 around the aim.
        static const int32_t starts[3] = {-169, -161, -165};
        for (int32_t start : starts)
            for (int32_t i = 0; i < 7; ++i) FireAlong(manager, gun, 0, 32, gun->angle, 12, gun->angle + start + 55 * i, 2);
        break;
    }
    default:
        // Hard or insane fires nine shots at speed 20, from -140 to +140 in steps of 35.
        for (int32_t i = 0; i < 9; ++i) FireAlong(manager, gun, 0, 32, gun->angle, 20, gun->angle - 140 + 35 * i, 2);
        break;
    }
}

enum { SPREAD_BURST_END = 4 };

static void UpdateStage3BossKind2(BossManager* manager, GameObject* gun)
{
    switch (gun->state) {
    case OBJ_STATE_SPAWNED:
        SetUpStage3Gun(gun, 64);
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(gun)) break;
        FollowRigidly(gun);
        AgeTick(gun);
        gun->angle = TurnTowardAngle(AimAt(manager, gun->x, gun->y), gun->angle, 10);
        const GameObject* controller = BossController(gun);
        const int32_t jaw = OwnerSlotAlive(controller, SLOT_JAW);
        const int32_t leftTurret = OwnerSlotAlive(controller, SLOT_LEFT_TURRET);
        const int32_t rightTurret = OwnerSlotAlive(controller, SLOT_RIGHT_TURRET);
        const int32_t leftPod = OwnerSlotAlive(controller, SLOT_LEFT_POD);
        const int32_t rightPod = OwnerSlotAlive(controller, SLOT_RIGHT_POD);
        // Besides the all-parts-gone case, a burst starts only while the jaw and both turrets are
        // still present, both pods are gone, and no lunge or thrust is running.
        if (jaw == 0 && leftTurret == 0 && rightTurret == 0 && leftPod == 0 && rightPod == 0) {
            gun->work[0] = 1;   // every frame: the gun fires without pause
        } else if (jaw > 0 && leftTurret > 0 && rightTurret > 0 && leftPod == 0 && rightPod == 0 &&
                   gun->age % ScaleIntervalNarrow(360) == 0 && gun->work[0] == 0 && MoveModeOf(gun) < MODE_LUNGE) {
            gun->work[0] = 1;
        }
        if (gun->work[0] >= 1) {
            // On hard or insane, a burst is three single volleys, one every
            // ScaleIntervalNarrow(48) frames. Otherwise it is three pairs fired 4 frames apart,
            // with the counter advancing on the second shot of each pair.
            if (HardOrInsane()) {
                if (gun->age % ScaleIntervalNarrow(48) == 0) {
                    SpreadVolley(manager, gun);
                    gun->work[0] += 1;
                }
            } else {
                const int32_t r = gun->age % ScaleIntervalNarrow(64);
                if (r == 0 || r == 4) SpreadVolley(manager, gun);
                if (r == 4) gun->work[0] += 1;
            }
        }
        if (gun->work[0] >= SPREAD_BURST_END) gun->work[0] = 0;
        break;
    }
    case OBJ_STATE_DYING: GunPartDeath(manager, gun); break;
    default: break;
    }
}

enum {
    // This is the side offset of the idle aim. Its sign flips with each attack.
    BEAM_GUN_AIM_OFFSET = 128,
    BEAM_WARN_FROM = 2,
    BEAM_FIRE_FROM = 50,
    BEAM_FIRE_TO = 150,
    BEAM_ATTACK_END = 200,
};

static void UpdateStage3BossKind3(BossManager* manager, GameObject* gun)
{
    switch (gun->state) {
    case OBJ_STATE_SPAWNED:
        SetUpStage3Gun(gun, 48);
        gun->work[2] = BEAM_GUN_AIM_OFFSET;
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(gun)) break;
        FollowRigidly(gun);
        AgeTick(gun);
        // The beam gun drives the centre-and-follow clock: in each 500-frame round, it centres for
        // 200 frames and follows for 300. It never overrides a lunge or thrust.
        if (MoveModeOf(gun) < MODE_LUNGE)
            SetMoveMode(gun, gun->age % MODE_CLOCK >= MODE_CENTRE_FRAMES ? MODE_FOLLOW : MODE_CENTRE);
        if (JawGone(gun) && gun->age % ScaleIntervalNarrow(420) == 0 && gun->work[0] == 0) {
            gun->work[0] = 1;
            gun->work[2] = -gun->work[2];
            // The sweep target is twice the offset past the current angle. With an offset that was
            // +128 and is now -128, the gun turns from the player's one side toward the other.
            gun->work[3] = WrapAngle(gun->angle + 2 * gun->work[2]);
        }
        if (gun->work[0] >= 1) {
            // The count is raised before it is read, so warning pieces start at t = 2. Damaging
            // beams run from 50 to 150. Nothing fires from 151 to 200, and the gun goes idle at
            // 201.
            gun->work[0] += 1;
            const int32_t t = gun->work[0];
            if (t >= BEAM_WARN_FROM && t < BEAM_FIRE_FROM) {
                FireBeamPiece(manager, gun, 34, 0, 24);
            } else if (t >= BEAM_FIRE_FROM && t <= BEAM_FIRE_TO) {
                gun->angle = TurnTowardAngle(gun->work[3], gun->angle, 2);
                FireBeamPiece(manager, gun, 74, 0, 9);
            } else if (t > BEAM_ATTACK_END) {
                gun->work[0] = 0;
            }
        }
        // Idle, the gun points to one side of the player, the side flipping with each attack.
        if (gun->work[0] < 1)
            gun->angle = TurnTowardAngle(WrapAngle(AimAt(manager, gun->x, gun->y) + gun->work[2]), gun->angle, 10);
        break;
    case OBJ_STATE_DYING: GunPartDeath(manager, gun); break;
    default: break;
    }
}

// Kinds 1–3 and 5–10 belong to the final boss, and kinds 21–24 belong to the mid-boss. Any other
// kind is ignored.
void UpdateStage3Boss(BossManager* manager, GameObject* boss)
{
    switch (boss->kind) {
    case 1: UpdateStage3BossKind1(manager, boss); break;
    case 2: UpdateStage3BossKind2(manager, boss); break;
    case 3: UpdateStage3BossKind3(manager, boss); break;
    case 5: UpdateStage3BossKind5(manager, boss); break;
    case 6: UpdateStage3BossKind6(manager, boss); break;
    case 7: UpdateStage3BossKind7(manager, boss); break;
    case 8: UpdateStage3BossKind8(manager, boss); break;
    case 9: UpdateStage3BossKind9(manager, boss); break;
    case 10: UpdateStage3BossKind10(manager, boss); break;
    case 21: UpdateStage3BossKind21(manager, boss); break;
    case 22: UpdateStage3BossKind22(manager, boss); break;
    case 23: UpdateStage3BossKind23(manager, boss); break;
    case 24: UpdateStage3BossKind24(manager, boss); break;
    default: break;
    }
}
