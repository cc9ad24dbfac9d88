// The stage-6 extra boss: a controller and a core twin to the final boss's, risen from its wreck.
// Both wait, exempt and untouchable, until the final boss has finished dying; the core then
// cycles through five attack patterns and, at half its hit points, keeps to a sixth.
#include "bosses/boss_family.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/spawn.h"
#include "platform/random.h"

// The fixed-point scale of positions: x and y hold PX steps per field unit, so `230 * PX` is 230
// units, and dividing by PX drops the fraction before a distance is taken.
enum { PX = 1024 };

// The controller's work fields.
enum { XCTL_MOTION = 0, XCTL_SLOW = 3, XCTL_TARGET_DX = 4, XCTL_PAUSE = 5 };

// The core's work fields.
enum {
    // Flips between 0 and 1 on each ring, so every other ring is turned by 64 and falls between
    // the shots of the ring before.
    XCORE_RING_TWIST = 0,
    // Flips on each mine set, so MineSet alternates between its four-mine spread and its
    // three-mine spread.
    XCORE_MINE_TOGGLE = 1,
    // The frame gap between rings in the last pattern; it falls by one every 8 frames from
    // RING_BASE_START down to RING_BASE_FLOOR, which takes 960 frames.
    XCORE_RING_BASE = 2,
    // Frames spent in the current pattern; ExtraCoreActive moves on at PATTERN_LENGTH, and Charge
    // sets it to 600 to end its pattern early.
    XCORE_CLOCK = 3,
    // The charge counter of patterns 3 and 5: 0 means the next Charge call runs its set-up, which
    // is why patterns 2, 4 and the last one keep clearing it.
    XCORE_CHARGE = 5,
    XCORE_PATTERN = 6,
};

enum {
    PATTERN_LENGTH = 300,
    // Pattern numbers 1 to 5 cycle while the core holds over half its hit points; this one is kept
    // from then on.
    LAST_PATTERN = 6,
    RING_BASE_START = 240,
    RING_BASE_FLOOR = 120,
    // While the core's cycle count is at or below this, the last pattern moves the signal counters
    // but fires nothing.
    QUIET_FRAMES = 360,
    CHARGE_START = 24,
    CHARGE_END = 80,
};

// The wait shared by both: the start delay, then nothing until the final boss's kill-all has
// run out. True in the frame that wakes the object.
static bool WakesNow(GameObject* boss)
{
    // Step 0 is the wait and step 1 is awake; an awake object returns here at once.
    if (boss->step != 0) return false;
    boss->delay -= 1;
    // SetUpBoss leaves delay at 0, so after the first call it is negative and only killAllTimer
    // holds the object asleep; it keeps falling while that timer runs.
    if (boss->delay >= 0 || killAllTimer != 0) return false;
    // Ending the exemption lets KillByGlobalRule and FollowParentIntoDeath act on the object from
    // now on.
    boss->exemptFlag = 0;
    boss->step = 1;
    return true;
}

// ===================================== the controller =====================================

static const BossPartPlace extraCore = {22, 0, 0, 0};

// Entry speed 0 and one core part; SetUpController also starts the extra fight, which sets the
// boss timer to 8000 and the battle phase to 8 from its row.
static void SetUpExtraController(const BossManager* manager, GameObject* boss)
{
    SetUpController(manager, boss, FIGHT_STAGE6_EXTRA, 0, &extraCore, 1);
    boss->dropItem = 0;
    // Exempt, so the final boss's kill-all does not sweep this controller away before it wakes.
    boss->exemptFlag = 1;
    boss->angle = 256;
    // The heading StepAlongHeading follows; 768 is the opposite of 256, the heading
    // StepAcrossAndDown uses for downward.
    boss->angle2 = 768;
}

static void MoveExtraController(const BossManager* manager, GameObject* boss)
{
    const int32_t px = boss->x;
    const int32_t py = boss->y;
    // First the controller speeds up along its starting heading by one on every third age value,
    // capped at 6; after that it switches to chasing.
    if (boss->work[XCTL_MOTION] == 0) {
        if (boss->age % 3 == 0) boss->speed += 1;
        if (boss->speed >= 6) {
            boss->speed = 6;
            boss->work[XCTL_MOTION] = 1;
        }
    } else {
        const GameObject* player = ThePlayer(manager);
        // The target x is the player's plus the random offset the core draws every 60 frames (up
        // to 100 units either side), kept within 230 units of the middle.
        const int32_t tx = Clamp(player->x + boss->work[XCTL_TARGET_DX] * PX, -230 * PX, 230 * PX);
        // The target sits 320 units above the player, kept between -230 and 80; with the player at
        // y 200 it is -120.
        const int32_t ty = Clamp(player->y - 320 * PX, -230 * PX, 80 * PX);
        const int32_t d = ComputeDistance(px / PX, py / PX, tx / PX, ty / PX);
        // The wanted speed grows with distance: at d 300 it is 42 normally and 11 in slow mode,
        // which the last pattern sets.
        int32_t f = boss->work[XCTL_SLOW] != 0 ? d / 60 + 6 : d / 10 + 12;
        // Charge sets the pause to 3 on every frame, so the controller brakes toward 0 while
        // charging; afterwards it counts down past 0 and no longer matters.
        if (boss->work[XCTL_PAUSE] > 0) f = 0;
        boss->work[XCTL_PAUSE] -= 1;
        // StepToward moves speed by one a frame, so a change from 10 to 42 is eased over 32
        // frames.
        boss->speed = StepToward(boss->speed, f);
        boss->angle2 = TurnTowardAngle(ComputeAimAngle(px, py, tx, ty), boss->angle2, 8);
    }
    StepAlongHeading(boss, false);
}

static void UpdateStage6BossKind21(BossManager* manager, GameObject* boss)
{
    switch (boss->state) {
    case OBJ_STATE_SPAWNED: SetUpExtraController(manager, boss); break;
    case OBJ_STATE_ACTIVE:
        // The wake result is not needed here: WakesNow sets step to 1 in the frame it wakes, so
        // the controller moves in that same frame.
        WakesNow(boss);
        if (boss->step == 1) MoveExtraController(manager, boss);
        // The core's death clears slot 0 through ClearParentSlot, and this sends the controller
        // into its own death; AttachPart set the slot at set-up, so it holds while asleep.
        FallsWithCore(boss);
        break;
    case OBJ_STATE_DYING: ControllerDeathStep(manager, boss, FIGHT_STAGE6_EXTRA); break;
    // The extra row ends in a stage clear, and EndFight removes the controller.
    case OBJ_STATE_FINISHED: EndFight(boss, FIGHT_STAGE6_EXTRA); break;
    default: break;
    }
}

// ===================================== the core =====================================

static void SetUpExtraCore(GameObject* core)
{
    // Intangible: TouchPlayer skips it until waking raises it to the normal class; its hit points
    // come from the extra row, 248000.
    SetUpCore(core, FIGHT_STAGE6_EXTRA, HIT_CLASS_INTANGIBLE);
    core->exemptFlag = 1;
    core->dropItem = 0;
    SetLastCoreShape(core);
    core->work[XCORE_PATTERN] = 1;
    // The rings start slow and quicken from here (left at 0 the floor would lift it to the
    // fastest rate at once).
    core->work[XCORE_RING_BASE] = RING_BASE_START;
}

// Three shots on a repeating cycle of ScaleInterval(16) frames from a point 52 units above the
// core: a fast wide one at phase 0, a slower one at phase 8 and the slowest, closest to the aim,
// at phase 12.
static void AimedScatter(const BossManager* manager, const GameObject* core)
{
    const int32_t ux = core->x, uy = core->y - 52 * PX;
    const int32_t e = AimAt(manager, ux, uy);
    const int32_t phase = core->age % ScaleInterval(16);
    if (phase == 0) {
        const int32_t r = GameRand();
        // `r % 257 - 128` puts the shot up to 128 either side of the aim.
        Fire(manager, ux, uy, 36, e + r % 257 - 128, 5);
    }
    if (phase == ScaleInterval(8)) {
        const int32_t r = GameRand();
        Fire(manager, ux, uy, 28, e + r % 257 - 128, 2);
    }
    if (phase == ScaleInterval(12)) {
        const int32_t r = GameRand();
        Fire(manager, ux, uy, 20, e + r % 65 - 32, 1);
    }
}

// The counter runs from 25 to 80, 56 frames; it hits a multiple of 8 seven times (32 to 80), so
// partFrame[2] climbs from 0 and stays at 5.
static void Charge(GameObject* core)
{
    if (core->work[XCORE_CHARGE] == 0) {
        core->work[XCORE_CHARGE] = CHARGE_START;
        core->partFrame[2] = 0;
    }
    core->work[XCORE_CHARGE] += 1;
    if (core->work[XCORE_CHARGE] % 8 == 0) {
        core->partFrame[2] += 1;
        if (core->partFrame[2] > 4) core->partFrame[2] = 5;
    }
    if (core->work[XCORE_CHARGE] >= CHARGE_END) {
        // The next pattern starts on the next frame.
        core->work[XCORE_CHARGE] = 0;
        // 600 is past PATTERN_LENGTH, so the next ExtraCoreActive call moves on; this call has
        // already added to the clock, which is why the pattern change waits a frame.
        core->work[XCORE_CLOCK] = 600;
    }
    SetControllerWork(core, XCTL_PAUSE, 3);
}

// Mines are laid from a point 58 units below the core, around the aim m at the player.
static void MineSet(const BossManager* manager, GameObject* core)
{
    const int32_t lx = core->x, ly = core->y + 58 * PX;
    int32_t m = AimAt(manager, lx, ly);
    if (core->work[XCORE_MINE_TOGGLE] == 1) {
        // Toggle 1 lays one mine at m - 180, then three at m - 60, m + 60 and m + 180; toggle 0
        // lays three at m - 120, m and m + 120.
        SpawnStageObject(3, manager->stageObjects, lx, ly, WrapAngle(m - 180));
        m -= 60;
    } else {
        m -= 120;
    }
    for (int32_t i = 0; i < 3; ++i) SpawnStageObject(3, manager->stageObjects, lx, ly, WrapAngle(m + 120 * i));
    core->work[XCORE_MINE_TOGGLE] = (core->work[XCORE_MINE_TOGGLE] + 1) % 2;
    // Restarting the mine counter makes the next set wait a full doubled ring gap.
    bossSignalC = 0;
}

static void SpinningRings(const BossManager* manager, GameObject* core)
{
    SetControllerWork(core, XCTL_SLOW, 1);
    // bossSignalA climbs by 2 a frame and goes back to 0 once past 1024.
    bossSignalA += 2;
    if (bossSignalA > 1024) bossSignalA = 0;
    bossSignalB += 1;
    bossSignalC += 1;
    // The counters keep climbing through the quiet frames, so when they end bossSignalB is already
    // past the ring gap and the first ring fires at once.
    if (core->cycle <= QUIET_FRAMES) return;
    if (core->age % 8 == 0 && core->work[XCORE_RING_BASE] > RING_BASE_FLOOR) core->work[XCORE_RING_BASE] -= 1;
    if (ScaleInterval(core->work[XCORE_RING_BASE]) < bossSignalB) {
        const int32_t ux = core->x, uy = core->y - 52 * PX;
        const int32_t e = AimAt(manager, ux, uy);
        // Eight shots 128 apart, shifted by 64 on every other ring.
        for (int32_t k = 0; k < 8; ++k) Fire(manager, ux, uy, 24, e + 64 * core->work[XCORE_RING_TWIST] + 128 * k, 36);
        core->work[XCORE_RING_TWIST] = (core->work[XCORE_RING_TWIST] + 1) % 2;
        bossSignalB = 0;
    }
    // Mines come only on hard and insane, at twice the ring gap.
    if (HardOrInsane() && ScaleInterval(2 * core->work[XCORE_RING_BASE]) < bossSignalC) MineSet(manager, core);
}

static void ExtraPattern(const BossManager* manager, GameObject* core)
{
    const int32_t x = core->x, y = core->y;
    const int32_t clock = core->work[XCORE_CLOCK];
    switch (core->work[XCORE_PATTERN]) {
    case 1:
        if (clock > 120) AimedScatter(manager, core);
        break;
    case 2:
        // `clock > 1` skips the pattern's first frame; the fan of three from 58 units below goes
        // out at headings 228, 256 and 284.
        if (clock > 1 && core->age % ScaleInterval(20) == 0) {
            Fire(manager, x + 12 * PX, y + 58 * PX, 24, 228, 5);
            Fire(manager, x, y + 58 * PX, 24, 256, 5);
            Fire(manager, x - 12 * PX, y + 58 * PX, 24, 284, 5);
            core->work[XCORE_CHARGE] = 0;
        }
        break;
    case 3:
    case 5: Charge(core); break;
    case 4:
        // After a 20-frame lead, one aimed shot at each age multiple of 200 and a pair 128 either
        // side of the aim 100 frames later.
        if (clock > 20) {
            const int32_t uy = y - 52 * PX;
            const int32_t e = AimAt(manager, x, uy);
            if (core->age % 200 == 0) Fire(manager, x, uy, 24, e, 35);
            if (core->age % 200 == 100) {
                Fire(manager, x, uy, 24, e - 128, 35);
                Fire(manager, x, uy, 24, e + 128, 35);
            }
            core->work[XCORE_CHARGE] = 0;
        }
        break;
    case LAST_PATTERN: SpinningRings(manager, core); break;
    default: break;
    }
}

static void ExtraCoreActive(const BossManager* manager, GameObject* core)
{
    FollowRigidly(core);
    AgeTick(core);
    // maxHitPoints / 2 is 124000 for this core; the check runs every frame, so once hit points
    // fall to that, the core keeps to the last pattern.
    if (core->hitPoints > core->maxHitPoints / 2) {
        if (core->work[XCORE_CLOCK] >= PATTERN_LENGTH) {
            core->work[XCORE_PATTERN] += 1;
            // Wrapping after 5 keeps the cycle to 1 through 5: from 5 with the clock at 300 it
            // goes back to 1.
            if (core->work[XCORE_PATTERN] > 5) core->work[XCORE_PATTERN] = 1;
            core->work[XCORE_CLOCK] = 0;
        }
        core->work[XCORE_CLOCK] += 1;
    } else {
        // Clearing the charge state and fixing partFrame[2] at 5 stops a charge cut short at half
        // hit points from carrying over.
        core->work[XCORE_CHARGE] = 0;
        core->partFrame[2] = 5;
        core->work[XCORE_PATTERN] = LAST_PATTERN;
        // This count drives the quiet spell in SpinningRings and wraps at 65535.
        core->cycle = (core->cycle + 1) % 65535;
    }
    if (core->age % 60 == 0) {
        const int32_t r = GameRand();
        // Sets the controller's target x offset, -100 to 100 units, which MoveExtraController
        // reads.
        SetControllerWork(core, XCTL_TARGET_DX, r % 201 - 100);
    }
    ExtraPattern(manager, core);
    // partFrame[0] flips between 0 and 1 on every third age value, and partFrame[1] follows it as
    // 4 or 5.
    if (core->age % 3 == 0) {
        core->partFrame[0] += 1;
        if (core->partFrame[0] > 1) core->partFrame[0] = 0;
    }
    core->partFrame[1] = core->partFrame[0] + 4;
}

static void ExtraCoreDeathStep(const BossManager* manager, GameObject* core)
{
    // Clearing the controller's slot 0 makes FallsWithCore send the controller into its death too.
    ClearParentSlot(core);
    if (core->step % 8 == 0) SpawnExplosion(manager->particles, core->x, core->y, 20, 0, 3, 0, 8);
    if (core->hitPoints <= 0) {
        // Only a core shot down slides the banner: 60 a step but not below 90 up to step 140, then
        // on down to -320; from 300 it goes 240, 180, 120, 90 and holds there.
        const int16_t floor = core->step <= 140 ? 90 : -320;
        bannerOffset = static_cast<int16_t>(bannerOffset - 60 < floor ? floor : bannerOffset - 60);
    } else {
        // Timed out: the closing ring follows the core.
        ringX = FieldToScreenX(core->x) / PX;
        ringY = FieldToScreenY(core->y) / PX;
    }
    core->step += 1;
    // After 199 steps counted from 0 the core goes with four corner blasts, and the banner goes
    // back to -320.
    if (core->step > 198) {
        CornerBlasts(manager, core, 24, 2);
        core->state = OBJ_STATE_REMOVE;
        bannerOffset = -320;
    }
}

static void UpdateStage6BossKind22(BossManager* manager, GameObject* core)
{
    switch (core->state) {
    case OBJ_STATE_SPAWNED: SetUpExtraCore(core); break;
    case OBJ_STATE_ACTIVE:
        // Waking takes the core to the normal hit class, so it can now touch and be touched,
        // restarts its age at 1 and attaches two kind-2 parts above it in slot 0.
        if (WakesNow(core)) {
            core->age = 1;
            core->hitClass = HIT_CLASS_NORMAL;
            AttachPart(manager, core, 2, -17, -21, 256, 0);
            AttachPart(manager, core, 2, 22, -29, 256, 0);
        }
        if (core->step == 1) ExtraCoreActive(manager, core);
        break;
    case OBJ_STATE_DYING: ExtraCoreDeathStep(manager, core); break;
    default: break;
    }
    // This runs every frame, but ReportCoreGauge sets the gauge maximum only for the normal class,
    // so the gauge stays at the 0 SetUpCore left while the core sleeps.
    ReportCoreGauge(core);
}

void UpdateExtraBoss(BossManager* manager, GameObject* boss)
{
    // Kinds other than 21 and 22 do nothing here.
    switch (boss->kind) {
    case 21: UpdateStage6BossKind21(manager, boss); break;
    case 22: UpdateStage6BossKind22(manager, boss); break;
    default: break;
    }
}
