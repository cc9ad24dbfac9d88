// Stage 5's mid-boss and final boss.
#include "bosses/boss_family.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/spawn.h"

// Positions and speeds are in sub-pixel units with 1024 to a pixel, so pixel distances below are
// written as multiples of PX.
enum { PX = 1024 };

// ===================================== the mid-boss =====================================

enum Stage5MidPhase { MID5_SCROLL_IN = 0, MID5_SWAY = 1, MID5_SETTLE = 2, MID5_DIVE = 3, MID5_CLIMB = 4 };

// The sway speed in work[3] is capped at plus or minus MID5_SWAY_TOP and only grows while the
// player is beyond the deadband horizontally; the dive speed cap applies in both directions, and
// the dive turns at 120 pixels down and the climb at 120 pixels up.
enum {
    MID5_SCROLL_STOP_Y = -170 * PX,
    MID5_SWAY_FRAMES = 500,
    MID5_SWAY_TOP = 9,
    MID5_SWAY_DEADBAND = 20 * PX,
    MID5_DIVE_SPEED = 16,
    MID5_DIVE_BOTTOM = 120 * PX,
    MID5_CLIMB_TOP = -120 * PX,
};

// In the order the controller attaches them; the last two only on hard and insane.
static const BossPartPlace mid5Parts[13] = {
    {24, 11, -70, 0},  {27, 12, 70, 0},                                          // claws
    {22, 0, 1, -27},                                                             // core
    {23, 1, 0, 13},    {23, 2, 0, 31},  {23, 3, 0, 49},  {23, 4, 0, 67},         // segments
    {25, 5, -95, 82},  {25, 6, 95, 82}, {25, 7, -35, 82}, {25, 8, 35, 82},       // turrets
    {26, 9, -65, 89},  {26, 10, 65, 89},                                         // guns
};
// Parts are passed as a prefix of mid5Parts, so a count of 11 leaves out the two guns at the end;
// slots 5 to 10 hold the four turrets and the two guns that the left claw counts when timing its
// drops.
enum { MID5_PARTS_EASY = 11, MID5_PARTS_HARD = 13, MID5_FIRST_GUN_SLOT = 5, MID5_LAST_GUN_SLOT = 10 };

static void SetUpMid5Controller(const BossManager* manager, GameObject* boss)
{
    const int32_t count = HardOrInsane() ? MID5_PARTS_HARD : MID5_PARTS_EASY;
    SetUpController(manager, boss, FIGHT_STAGE5_MID, 0, mid5Parts, count);
    // Both headings start at 256, a quarter of the 1024-step turn and the heading the turrets hold
    // while pointing straight down.
    boss->angle = boss->angle2 = 256;
}

// Every second age work[3] steps once toward the player: while the boss's x is more than 20 pixels
// less than the player's it rises toward 9, more than 20 pixels greater it falls toward -9, and
// inside the deadband it eases back to 0. From 0 with the player far off it reaches 9 after 18
// frames. The horizontal velocity is work[3] times cosTable[0], and once work[5] passes 500 frames
// the boss moves to the settle phase.
static void Sway(const BossManager* manager, GameObject* boss)
{
    if (boss->age % 2 == 0) {
        const int32_t gap = boss->x - ThePlayer(manager)->x;
        if (gap < -MID5_SWAY_DEADBAND) {
            if (boss->work[3] < MID5_SWAY_TOP) boss->work[3] += 1;
        } else if (gap > MID5_SWAY_DEADBAND) {
            if (boss->work[3] > -MID5_SWAY_TOP) boss->work[3] -= 1;
        } else {
            boss->work[3] = StepToward(boss->work[3], 0);
        }
    }
    boss->vx = cosTable[0] * boss->work[3];
    boss->x += boss->vx;
    boss->work[5] += 1;
    if (boss->work[5] > MID5_SWAY_FRAMES) {
        boss->work[0] = MID5_SETTLE;
        boss->work[5] = 0;
    }
}

static void MoveMid5Controller(const BossManager* manager, GameObject* boss)
{
    // Every phase drifts with the scroll by five quarters of scrollSpeed, rounded down by integer
    // division: a scrollSpeed of 6 adds 7.
    boss->y += scrollSpeed * 5 / 4;
    switch (boss->work[0]) {
    case MID5_SWAY: Sway(manager, boss); break;
    // Settling waits until the sway speed has eased to 0, and the dive then starts from speed 0 so
    // it accelerates by one per frame up to 16.
    case MID5_SETTLE:
        boss->work[3] = StepToward(boss->work[3], 0);
        if (boss->work[3] == 0) {
            boss->work[0] = MID5_DIVE;
            boss->work[5] = 0;
            boss->speed = 0;
        }
        break;
    // vy is speed times sinTable[256], the downward component; once y passes 120 pixels the climb
    // begins with whatever speed the dive reached.
    case MID5_DIVE:
        boss->vy = sinTable[256] * boss->speed;
        boss->y += boss->vy;
        if (boss->speed < MID5_DIVE_SPEED) boss->speed += 1;
        if (boss->y > MID5_DIVE_BOTTOM) {
            boss->work[0] = MID5_CLIMB;
            boss->work[5] = 0;
        }
        break;
    // The climb keeps the dive's speed and lowers it by one per frame, so the boss first slows,
    // then reverses and rises, capped at -16; above -120 pixels it sways again with a fresh
    // 500-frame count.
    case MID5_CLIMB:
        boss->vy = sinTable[256] * boss->speed;
        boss->y += boss->vy;
        if (boss->speed > -MID5_DIVE_SPEED) boss->speed -= 1;
        if (boss->y < MID5_CLIMB_TOP) {
            boss->work[0] = MID5_SWAY;
            boss->work[5] = 0;
        }
        break;
    default: break;
    }
    AgeTick(boss);
}

// The mid-boss controller sets up and attaches its parts when spawned, runs the phases while
// active, and hands dying and finished states to the shared fight helpers.
static void UpdateStage5BossKind21(BossManager* manager, GameObject* boss)
{
    switch (boss->state) {
    case OBJ_STATE_SPAWNED: SetUpMid5Controller(manager, boss); break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(boss)) MoveMid5Controller(manager, boss);
        // FallsWithCore runs even before the enemy has started, unlike the movement.
        FallsWithCore(boss);
        // Riding in with the ground, the boss holds the scenery where it stops.
        if (boss->y >= MID5_SCROLL_STOP_Y && boss->work[0] == MID5_SCROLL_IN) {
            boss->work[0] = MID5_SWAY;
            // The check runs after this frame's movement and only in the scroll-in phase, so
            // scrolling stops once, on the first frame y reaches -170 pixels; work[5] is cleared
            // so the first sway gets its full 500 frames.
            SetScrollSpeed(0);
            boss->work[5] = 0;
        }
        break;
    case OBJ_STATE_DYING: ControllerDeathStep(manager, boss, FIGHT_STAGE5_MID); break;
    case OBJ_STATE_FINISHED: EndFight(boss, FIGHT_STAGE5_MID); break;
    default: break;
    }
}

// The phase of the part's controller; a gone controller reads as 0.
static int32_t Mid5Phase(const GameObject* part) { return ParentWork(part, 0); }

// Core, segments, turrets and guns: two death frames and four blasts around.
static void Mid5PartDeath(const BossManager* manager, GameObject* part)
{
    // CornerBlasts runs only on the frame PartDeathStep returns true.
    if (PartDeathStep(manager, part, 3, 1)) CornerBlasts(manager, part, 24, 2);
}

// The mid-boss core follows the controller rigidly and, unlike the segments, ticks its own age.
static void UpdateStage5BossKind22(BossManager* manager, GameObject* core)
{
    switch (core->state) {
    case OBJ_STATE_SPAWNED:
        // SetUpCore ties the core to the mid-boss fight; its single box has a half-width and
        // half-height of 28.
        SetUpCore(core, FIGHT_STAGE5_MID, HIT_CLASS_NORMAL);
        SetBossBox(core, 0, 0, 0, 28, 28);
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(core)) break;
        FollowRigidly(core);
        AgeTick(core);
        break;
    case OBJ_STATE_DYING: Mid5PartDeath(manager, core); break;
    default: break;
    }
    // The gauge is reported in every state, including spawning and dying.
    ReportCoreGauge(core);
}

// Segments only follow the controller and never fire or age; SetUpBoss takes 2200 here where the
// satellites pass SATELLITE_HIT_POINTS.
static void UpdateStage5BossKind23(BossManager* manager, GameObject* segment)
{
    switch (segment->state) {
    case OBJ_STATE_SPAWNED:
        SetUpBoss(segment, 2200, HIT_CLASS_NORMAL);
        SetBossBox(segment, 0, 0, 0, 23, 8);
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(segment)) FollowRigidly(segment);
        break;
    case OBJ_STATE_DYING: Mid5PartDeath(manager, segment); break;
    default: break;
    }
}

// Guns and turrets score nothing of their own.
static void SetUpMid5Gun(GameObject* gun, int32_t boxDy)
{
    // Turrets and guns both take 4400 in that position and a box of half-size 9; only the box's
    // vertical offset differs, 0 for turrets and -8 for guns.
    SetUpBoss(gun, 4400, HIT_CLASS_NORMAL);
    gun->scoreValue = 0;
    SetBossBox(gun, 0, 0, boxDy, 9, 9);
    gun->work[0] = 2;   // an opening burst, fired while the boss is still above the field
}

// Within each 600-age aim cycle a turret points straight down for ages 0 to 200 and tracks the
// player for the rest; the clamp keeps its aim between 16 and 496.
enum { TURRET_DOWN_FRAMES = 200, TURRET_AIM_CYCLE = 600, TURRET_LOWEST = 16, TURRET_HIGHEST = 496 };

// The barrel only points into the lower half of the turn.
static int32_t TurretTarget(const BossManager* manager, const GameObject* turret)
{
    // Aims from 497 to 767 become 496, and aims of 768 and up or below 16 become 16; for example
    // 700 gives 496, 800 gives 16 and 300 stays 300.
    if (turret->age % TURRET_AIM_CYCLE <= TURRET_DOWN_FRAMES) return 256;
    const GameObject* player = ThePlayer(manager);
    const int32_t aim = ComputeAimAngle(turret->x, turret->y, player->x, player->y);
    if (aim > TURRET_HIGHEST && aim < 768) return TURRET_HIGHEST;
    if (aim < TURRET_LOWEST || aim >= 768) return TURRET_LOWEST;
    return aim;
}

static void UpdateStage5BossKind25(BossManager* manager, GameObject* turret)
{
    switch (turret->state) {
    case OBJ_STATE_SPAWNED:
        SetUpMid5Gun(turret, 0);
        SetBossLayer(turret, 0, 25, 0, 256, 0, 0);
        SetBossLayer(turret, 1, 25, 1, 256, 0, 0);
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(turret)) break;
        FollowRigidly(turret);
        AgeTick(turret);
        const int32_t target = TurretTarget(manager, turret);
        // The barrel turns by TurnTowardAngle with a step of 4 only while no burst runs, so each
        // burst keeps the heading it started with.
        if (turret->work[0] == 0) turret->partAngle[0] = TurnTowardAngle(target, turret->partAngle[0], 4);
        if (Mid5Phase(turret) == MID5_SWAY && turret->work[0] == 0) {
            // Outer turrets (slots 5 and 6) start bursts when the age is a multiple of
            // ScaleInterval(200), inner ones ScaleInterval(100) ages later, so the pairs
            // alternate; new bursts begin only during the sway.
            const bool outer = turret->slot == 5 || turret->slot == 6;
            const int32_t offset = outer ? 0 : ScaleInterval(100);
            if (turret->age % ScaleInterval(200) == offset) turret->work[0] = 1;
        }
        // A burst fires every 8 ages and ends when the counter passes 3: starting from 1 it fires
        // three shots, while the spawn value 2 gives an opening burst of two. FireAlong launches
        // 18 out along the barrel with the barrel's heading.
        if (turret->work[0] > 0 && turret->age % 8 == 0) {
            FireAlong(manager, turret, 0, 18, turret->partAngle[0], 24, turret->partAngle[0], 1);
            turret->work[0] += 1;
            if (turret->work[0] > 3) turret->work[0] = 0;
        }
        break;
    }
    case OBJ_STATE_DYING: Mid5PartDeath(manager, turret); break;
    default: break;
    }
}

static void UpdateStage5BossKind26(BossManager* manager, GameObject* gun)
{
    switch (gun->state) {
    case OBJ_STATE_SPAWNED: SetUpMid5Gun(gun, -8); break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(gun)) break;
        FollowRigidly(gun);
        AgeTick(gun);
        // Guns start a burst each ScaleInterval(320) ages of the sway and fire every
        // ScaleInterval(20); the burst ends once the counter passes 2, so a burst gives two shots
        // and the opening burst one, straight down from 4 pixels below the gun.
        if (Mid5Phase(gun) == MID5_SWAY && gun->work[0] == 0 && gun->age % ScaleInterval(320) == 0) gun->work[0] = 1;
        if (gun->work[0] > 0 && gun->age % ScaleInterval(20) == 0) {
            Fire(manager, gun->x, gun->y + 4 * PX, 24, 256, 12);
            gun->work[0] += 1;
            if (gun->work[0] > 2) gun->work[0] = 0;
        }
        break;
    case OBJ_STATE_DYING: Mid5PartDeath(manager, gun); break;
    default: break;
    }
}

// The claws: kind 24 on the left, 27 on the right, which mirrors every x offset. Their armour
// absorbs shots, so they end only with the boss.
static const BlastPoint clawBoxCentres[4] = {{0, 0}, {-60, 33}, {45, 39}, {10, -74}};
// Four hit boxes per claw, each a centre offset and half-sizes in pixels; the right claw negates
// each centre's x.
static const BlastPoint clawBoxHalves[4] = {{41, 82}, {5, 85}, {6, 37}, {65, 29}};

// One shot of the claw fan: its vertical offset from the claw and its heading for each side.
struct ClawFanShot {
    int32_t dy, leftHeading, rightHeading;
};
// Right headings mirror the left ones about the vertical, (512 - left) mod 1024: 640 becomes 896,
// 512 becomes 0 and 384 becomes 128.
static const ClawFanShot clawFan[3] = {{-38, 640, 896}, {-6, 512, 0}, {28, 384, 128}};

// Fans fire every 48 ages of the dive; the drop period is 150 plus 50 per living turret or gun, so
// four alive gives 350 and drops come faster as they are destroyed.
enum { CLAW_FAN_EVERY = 48, CLAW_BASE_PERIOD = 150, CLAW_PERIOD_PER_GUN = 50 };

struct ClawDrop {
    int32_t clock, dx;   // the work field that runs it, and where the shot falls from
};
// The first drop runs on work[0] and falls from -60 pixels in x from the left claw; the second
// runs on work[3] and falls from +205 pixels.
static const ClawDrop clawDrops[2] = {{0, -60}, {3, 205}};

// The left claw's two drops: a slow bomb from far outside the claw, half a period apart.
static void ClawDrops(const BossManager* manager, GameObject* claw)
{
    // Each slot from 5 to 10 for which OwnerSlotAlive is positive adds 50, and the resulting
    // period is stored in work[1].
    const GameObject* controller = GetParent(claw);
    int32_t period = CLAW_BASE_PERIOD;
    for (int32_t s = MID5_FIRST_GUN_SLOT; s <= MID5_LAST_GUN_SLOT; ++s)
        if (OwnerSlotAlive(controller, s) > 0) period += CLAW_PERIOD_PER_GUN;
    claw->work[1] = period;
    const bool swaying = Mid5Phase(claw) == MID5_SWAY;
    // A drop clock starts only during the sway and while idle: work[0] at ages that are multiples
    // of the period, work[3] half a period later; a period of 250 starts them at 0 and 125.
    if (claw->age % period == 0 && claw->work[0] == 0 && swaying) claw->work[0] = 1;
    if (claw->age % period == period / 2 && claw->work[3] == 0 && swaying) claw->work[3] = 1;
    for (const ClawDrop& d : clawDrops) {
        // A reference, so the count is written back to the claw's own work field.
        int32_t& clock = claw->work[d.clock];
        // A running clock counts up each frame, fires at 4 and clears after 8, so each start gives
        // exactly one shot from 120 pixels below the claw.
        if (clock <= 0) continue;
        clock += 1;
        if (clock == 4) Fire(manager, claw->x + d.dx * PX, claw->y + 120 * PX, 28, 256, 26);
        if (clock > 8) clock = 0;
    }
}

static void UpdateClaw(BossManager* manager, GameObject* claw)
{
    const bool left = claw->kind == 24;
    const int32_t mirror = left ? 1 : -1;
    switch (claw->state) {
    case OBJ_STATE_SPAWNED:
        // Ten in the hit-point position with the shielded class; the claws score nothing.
        SetUpBoss(claw, 10, HIT_CLASS_SHIELDED);
        claw->scoreValue = 0;
        for (int32_t i = 0; i < 4; ++i)
            SetBossBox(claw, i, clawBoxCentres[i].dx * mirror, clawBoxCentres[i].dy, clawBoxHalves[i].dx,
                       clawBoxHalves[i].dy);
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(claw)) break;
        FollowRigidly(claw);
        AgeTick(claw);
        // Only the left claw runs the drops, so both drop points are measured from it.
        if (left) ClawDrops(manager, claw);
        // During the dive each claw fires its three-shot fan every 48 ages, from 32 pixels outward
        // in x: to lower x for the left claw, higher for the right.
        if (Mid5Phase(claw) == MID5_DIVE && claw->age % CLAW_FAN_EVERY == 0)
            for (const ClawFanShot& s : clawFan)
                Fire(manager, claw->x - 32 * mirror * PX, claw->y + s.dy * PX, 28,
                       left ? s.leftHeading : s.rightHeading, 28);
        break;
    // The claws' long death has the mid-boss core's shape: 79 frames, a blast every fourth.
    case OBJ_STATE_DYING: MidCoreDeathStep(manager, claw, true); break;
    default: break;
    }
}

// Both claw kinds share UpdateClaw, which reads the kind to pick its side.
static void UpdateStage5BossKind24(BossManager* manager, GameObject* claw) { UpdateClaw(manager, claw); }
static void UpdateStage5BossKind27(BossManager* manager, GameObject* claw) { UpdateClaw(manager, claw); }

// ===================================== the final boss ====================================

enum {
    // The final boss enters at speed 36, which drops by one every third age, so it stops after
    // about 108 ages and hunting begins. A jump moves the boss at clock 120 and ends at 240; a
    // sweep runs the clock from 1000, speeds up until 1300 and ends at 1316. Sweeps wrap x at 320
    // pixels either side, the orbit radius stays between 90 and 300, and the orbit turn rate stays
    // within 4 either way.
    FINAL5_ENTRY_SPEED = 36,
    FINAL5_CYCLE = 800,            // a manoeuvre starts at every multiple of this age
    FINAL5_SWEEP = 1000,           // manoeuvre clock values from here on are a sweep
    FINAL5_JUMP_AT = 120,
    FINAL5_JUMP_OVER = 240,
    FINAL5_SWEEP_BRAKE = 1300,
    FINAL5_SWEEP_OVER = 1316,
    FINAL5_SWEEP_TOP = 64,
    FINAL5_WRAP_X = 320 * PX,
    FINAL5_ORBIT_MIN = 90,
    FINAL5_ORBIT_MAX = 300,
    FINAL5_TURN_TOP = 4,
    SATELLITE_SLOTS = 4,
};

// The only part passed to SetUpController: the core, kind 6 in slot 0 at the centre.
static const BossPartPlace final5Core = {6, 0, 0, 0};
// The satellites' kinds at the start, attached after the core in slots 1-4.
static const int32_t firstSatellites[SATELLITE_SLOTS] = {2, 4, 2, 4};

static void SetUpFinal5Controller(const BossManager* manager, GameObject* boss)
{
    SetUpController(manager, boss, FIGHT_STAGE5_FINAL, FINAL5_ENTRY_SPEED, &final5Core, 1);
    boss->angle = boss->angle2 = 256;
    // The controller's layers are never drawn: they keep the slot cycle and the orbit.
    for (int32_t s = 0; s < SATELLITE_SLOTS; ++s) boss->partFrame[s] = firstSatellites[s];
    // partAngle[0] is the orbit angle and partAngle[1] the orbit radius, which starts at its
    // smallest, 90.
    boss->partAngle[0] = 0;
    boss->partAngle[1] = FINAL5_ORBIT_MIN;
    // Slots 1 to 4 get kinds 2, 4, 2, 4; partFrame[s - 1] remembers slot s's kind for the refill
    // cycle.
    for (int32_t s = 1; s <= SATELLITE_SLOTS; ++s) AttachPart(manager, boss, firstSatellites[s - 1], 0, 0, 256, s);
}

// Jump clocks run from 1 to 239; 0 means idle and 1000 upward is a sweep.
static bool Jumping(int32_t clock) { return clock > 0 && clock < FINAL5_SWEEP; }

// Steers the controller toward a point above the player and runs the manoeuvre clock in work[6].
// The target x is clamped to 240 pixels either side; the target sits 320 pixels above the player,
// 160 for ages 400 to 600 of each cycle, but never above -240 pixels.
static void Hunt(const BossManager* manager, GameObject* boss, int32_t px, int32_t py, int32_t heading)
{
    const GameObject* player = ThePlayer(manager);
    const int32_t inCycle = boss->age % FINAL5_CYCLE;
    const int32_t targetX = Clamp(player->x, -240 * PX, 240 * PX);
    int32_t targetY = player->y - (inCycle >= 400 && inCycle <= 600 ? 160 : 320) * PX;
    if (targetY < -240 * PX) targetY = -240 * PX;

    int32_t& clock = boss->work[6];
    // A manoeuvre starts only when idle at an 800-age boundary; work[4] counts 0, 1, 2, making
    // every third manoeuvre a sweep and the others jumps, and work[3] resets the sweep's
    // stop-then-turn step.
    if (clock == 0 && inCycle == 0) {
        clock = boss->work[4] == 2 ? FINAL5_SWEEP : 1;
        boss->work[3] = 0;
        boss->work[4] += 1;
        if (boss->work[4] > 2) boss->work[4] = 0;
    }
    // At 120 the jump places the boss above the player, 40 pixels on hard and insane and 120
    // otherwise; jump clocks reset at 240, sweep clocks at 1316.
    if (clock > 0) clock += 1;
    if (clock == FINAL5_JUMP_AT) {
        boss->x = player->x;
        boss->y = player->y - (HardOrInsane() ? 40 : 120) * PX;
    }
    if (clock >= FINAL5_JUMP_OVER && clock < FINAL5_SWEEP) clock = 0;
    if (clock == FINAL5_SWEEP_OVER) clock = 0;
    // For ages 121 to 159 of every 160, work[5] is held at 2, which zeroes the wanted speed and
    // levels the core's pose.
    if (boss->age % 160 > 120) boss->work[5] = 2;

    if (clock < FINAL5_SWEEP) {
        const int32_t d = ComputeDistance(px / PX, py / PX, targetX / PX, targetY / PX);
        // The wanted speed is 0 during that pause or a jump, otherwise the distance in pixels over
        // 20 plus 10, so 200 pixels gives 20; speed moves toward it every third age, and the
        // heading turns toward the target through TurnTowardAngle with a step of 8.
        const int32_t wanted = boss->work[5] > 0 || clock > 0 ? 0 : d / 20 + 10;
        boss->work[5] -= 1;
        if (boss->age % 3 == 0) boss->speed = StepToward(boss->speed, wanted);
        boss->angle2 = TurnTowardAngle(ComputeAimAngle(px, py, targetX, targetY), heading, 8);
    } else if (boss->work[3] == 0) {
        boss->speed -= 4;
        if (boss->speed <= 0) {
            boss->speed = 0;
            boss->work[3] = 1;
            boss->angle2 = player->x < boss->x ? 512 : 0;
        }
    } else {
        // It then accelerates by 4 up to 64 until clock 1300, brakes after that, and on stopping
        // faces 768.
        if (clock <= FINAL5_SWEEP_BRAKE) {
            boss->speed += 4;
            if (boss->speed > FINAL5_SWEEP_TOP) boss->speed = FINAL5_SWEEP_TOP;
        } else {
            boss->speed -= 4;
            if (boss->speed <= 0) {
                boss->speed = 0;
                boss->angle2 = 768;
            }
        }
        // At heading 0, passing 320 pixels reappears at -320; at any other heading, passing -320
        // reappears at 320.
        if (boss->angle2 == 0) {
            if (boss->x >= FINAL5_WRAP_X) boss->x = -FINAL5_WRAP_X;
        } else if (boss->x <= -FINAL5_WRAP_X) {
            boss->x = FINAL5_WRAP_X;
        }
    }
}

static void MoveFinal5Controller(const BossManager* manager, GameObject* boss)
{
    // Position and heading are captured before Hunt, so a jump's new position and the new heading
    // do not affect this frame's distance and aim.
    const int32_t px = boss->x, py = boss->y, heading = boss->angle2;
    // work[0] is 0 during the entry glide.
    if (boss->work[0] == 0) {
        if (boss->age % 3 == 0) boss->speed -= 1;
        if (boss->speed <= 0) {
            boss->speed = 0;
            boss->work[0] = 1;
            boss->angle2 = 768;
        }
    } else {
        Hunt(manager, boss, px, py, heading);
    }
    // StepAlongHeading runs every frame, whichever branch set the speed and heading.
    StepAlongHeading(boss, false);
}

// The orbit the satellites ride: turn rate, radius, angle.
static void TurnOrbit(GameObject* boss)
{
    // Every 16 ages the turn rate in work[1] steps by one, toward 4 for ages 0 to 400 of each
    // cycle and toward -4 after, so the orbit's spin changes direction in each half-cycle.
    if (boss->age % 16 == 0) {
        if (boss->age % FINAL5_CYCLE <= 400)
            boss->work[1] = boss->work[1] < FINAL5_TURN_TOP ? boss->work[1] + 1 : FINAL5_TURN_TOP;
        else
            boss->work[1] = boss->work[1] > -FINAL5_TURN_TOP ? boss->work[1] - 1 : -FINAL5_TURN_TOP;
    }
    int32_t& radius = boss->partAngle[1];
    // During a sweep the radius shrinks by 2 per frame down to 90. Otherwise it moves by 1 on even
    // ages, growing only for ages 800 to 1199 of each 1200 and shrinking the rest; from 90, those
    // 200 even ages reach 290, short of the cap of 300.
    if (boss->work[6] >= FINAL5_SWEEP) {
        radius -= 2;
        if (radius < FINAL5_ORBIT_MIN) radius = FINAL5_ORBIT_MIN;
    } else if (boss->age % 2 == 0) {
        if (boss->age % 1200 >= 800) {
            if (radius < FINAL5_ORBIT_MAX) radius += 1;
        } else if (radius > FINAL5_ORBIT_MIN) {
            radius -= 1;
        }
    }
    // WrapAngle keeps the orbit angle within the turn after the rate is added.
    boss->partAngle[0] = WrapAngle(boss->partAngle[0] + boss->work[1]);
}

// The cycle of satellite kinds each slot steps through: 2, 3, 4, 5, 7, 8, 2, ...
static int32_t NextSatellite(int32_t kind)
{
    // 6 is the core's kind, so the cycle steps over it.
    int32_t next = kind + 1;
    if (next == 6) next = 7;
    if (next > 8) next = 2;
    return next;
}

// A lost satellite is replaced at once. The slot counts as filled even when the spawn is refused.
static void RefillSatellites(const BossManager* manager, GameObject* boss)
{
    // A slot whose childAlive count is below 1 gets the next kind in its own cycle.
    for (int32_t s = 1; s <= SATELLITE_SLOTS; ++s) {
        if (boss->childAlive[s] >= 1) continue;
        boss->partFrame[s - 1] = NextSatellite(boss->partFrame[s - 1]);
        AttachPart(manager, boss, boss->partFrame[s - 1], 0, 0, 0, s);
    }
}

// Each active frame moves the controller, turns the orbit, then refills empty satellite slots.
static void UpdateStage5BossKind1(BossManager* manager, GameObject* boss)
{
    switch (boss->state) {
    case OBJ_STATE_SPAWNED: SetUpFinal5Controller(manager, boss); break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(boss)) MoveFinal5Controller(manager, boss);
        TurnOrbit(boss);
        FallsWithCore(boss);
        RefillSatellites(manager, boss);
        break;
    case OBJ_STATE_DYING: ControllerDeathStep(manager, boss, FIGHT_STAGE5_FINAL); break;
    case OBJ_STATE_FINISHED: EndFight(boss, FIGHT_STAGE5_FINAL); break;
    default: break;
    }
}

// The core's poses: 0-6 lean from left to right, 7 blinks; +8 is the firing (or blink) variant.
enum { POSE_LEFT = 0, POSE_LEVEL = 2, POSE_RIGHT = 7, POSE_LEAN_RIGHT_MOST = 6, POSE_BLINK = 7, POSE_VARIANT = 8 };
// The core leans when the controller's vx is beyond 24 either way, fires a volley every 6 ages and
// counts 7 volleys per burst.
enum { CORE5_LEAN_VX = 24, CORE5_VOLLEY_EVERY = 6, CORE5_VOLLEYS = 7 };

static void PoseCore(GameObject* core, const GameObject* controller)
{
    int32_t& target = core->work[5];
    // The target pose is level during the controller's pause, left or right by the sign of a vx
    // beyond 24, and level otherwise.
    if (controller->work[5] > 0)
        target = POSE_LEVEL;
    else if (controller->vx < -CORE5_LEAN_VX)
        target = POSE_LEFT;
    else if (controller->vx > CORE5_LEAN_VX)
        target = POSE_RIGHT;
    else
        target = POSE_LEVEL;

    int32_t& pose = core->work[3];
    // Every fourth age the pose moves one step: down toward 0 for a left target, up toward 6 for a
    // right one (POSE_RIGHT is only a target), or back into the band 2 to 4, where the idle sway
    // takes over.
    if (core->age % 4 == 0) {
        if (target == POSE_LEFT) {
            if (pose > 0) pose -= 1;
        } else if (target == POSE_RIGHT) {
            if (pose < POSE_LEAN_RIGHT_MOST) pose += 1;
        } else if (pose < POSE_LEVEL) {
            pose += 1;
        } else if (pose > 4) {
            pose -= 1;
        } else {
            // Idle sway: 2, 3, 4, 3.
            pose = (core->age / 8) % 4 + 2;
            if (pose == 5) pose = 3;
        }
    }
    // work[4] adds 8 for the firing variant while a burst runs.
    core->work[4] = core->work[0] > 0 ? POSE_VARIANT : 0;
    // Mid-jump the core blinks and shots pass through it.
    if (Jumping(controller->work[6])) {
        pose = POSE_BLINK;
        // While jumping, the frame alternates between 7 and 15 every two ages.
        core->work[4] = ((core->age / 2) % 2) * POSE_VARIANT;
        core->hitClass = HIT_CLASS_INTANGIBLE;
    } else {
        core->hitClass = HIT_CLASS_NORMAL;
    }
}

static void CoreVolley(const BossManager* manager, GameObject* core, int32_t clock)
{
    int32_t& fan = core->work[6];
    // The fan in work[6] alternates 0 and 1 on each volley during a sweep and is 0 otherwise; on
    // easy and normal it is always 0, so those fire only the centre shot.
    fan = clock >= FINAL5_SWEEP ? (fan + 1) % 2 : 0;
    if (!HardOrInsane()) fan = 0;
    const int32_t y = core->y + 24 * PX;
    // On hard and insane a 0 volley fires three shots at 160, 256 and 352 (256 plus or minus 96)
    // and a 1 volley two shots at 208 and 304 (256 plus or minus 48), all from 24 pixels below the
    // core.
    if (HardOrInsane() && fan == 0) {
        Fire(manager, core->x + 4 * PX, y, 28, 160, 32);
        Fire(manager, core->x - 4 * PX, y, 28, 352, 32);
    }
    if (fan == 1) {
        Fire(manager, core->x + 4 * PX, y, 28, 208, 32);
        Fire(manager, core->x - 4 * PX, y, 28, 304, 32);
    }
    if (fan == 0) Fire(manager, core->x, y, 28, 256, 32);
}

static void UpdateStage5BossKind6(BossManager* manager, GameObject* core)
{
    switch (core->state) {
    case OBJ_STATE_SPAWNED:
        SetUpCore(core, FIGHT_STAGE5_FINAL, HIT_CLASS_NORMAL);
        SetBossBox(core, 0, 0, 0, 21, 35);
        core->animFrame = 4;   // shown until the first active frame sets the pose
        // work[3] holds the pose and work[4] the variant added to it.
        core->work[3] = POSE_LEVEL;
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(core)) break;
        const GameObject* controller = GetParent(core);
        // Without a controller the core neither moves nor poses.
        if (controller == nullptr) break;
        FollowRigidly(core);
        PoseCore(core, controller);
        AgeTick(core);
        // The frame is pose plus variant: pose 3 while firing shows frame 11.
        core->animFrame = core->work[3] + core->work[4];
        // A burst starts at each multiple of ScaleIntervalNarrow(200) when none is running.
        if (core->age % ScaleIntervalNarrow(200) == 0 && core->work[0] == 0) core->work[0] = 1;
        if (core->work[0] > 0) {
            const int32_t clock = controller->work[6];
            // During a sweep the volleys go on without counting.
            if (core->age % CORE5_VOLLEY_EVERY == 0 && (clock == 0 || clock >= FINAL5_SWEEP)) {
                CoreVolley(manager, core, clock);
                // Volleys pause during a jump, and only those fired with the clock at 0 count, so
                // a burst that meets a sweep keeps firing until the sweep ends; the seventh
                // counted volley takes work[0] to 8 and ends the burst.
                if (clock == 0) core->work[0] += 1;
            }
            if (core->work[0] > CORE5_VOLLEYS) core->work[0] = 0;
        }
        break;
    }
    case OBJ_STATE_DYING: FinalCoreDeathStep(manager, core); break;
    default: break;
    }
    ReportCoreGauge(core);
}

// ---- Satellites

enum {
    // SATELLITE_HIT_POINTS is passed to SetUpBoss; muzzles are 26 from a satellite's centre for
    // streams and launches and 12 for the beam, which has eight segments.
    SATELLITE_HIT_POINTS = 3666,
    SATELLITE_SOLID_AT = 80,      // materialise clock: untouchable, then blinking, then solid
    SATELLITE_BLINK_FROM = 41,
    SATELLITE_SOLID_FRAME = 3,
    SATELLITE_MUZZLE = 26,
    BEAM_MUZZLE = 12,
    BEAM_SEGMENTS = 8,
};

enum SatelliteVolley { VOLLEY_STREAM, VOLLEY_LAUNCH, VOLLEY_BEAM };

// A satellite kind's weapon: a burst starts each ScaleInterval(period) ages, then volleys fire at
// the cadence until the counter in work[0] passes the limit.
struct SatelliteWeapon {
    int32_t period;              // ScaleInterval of it starts a burst
    int32_t cadenceEasy;         // volley every this many ages on easy and normal
    int32_t cadenceHard;         // ... on hard and insane
    bool hardCadenceScaled;      // the hard cadence goes through ScaleInterval
    SatelliteVolley volley;
    int32_t spread;              // bullets of a stream volley (their headings: streamHeadings)
    int32_t bulletKind;
    int32_t speedEasy, speedHard;
    int32_t volleysEasy, volleysHard;   // the burst ends once its counter exceeds this
};

// Indexed by kind; kinds 0, 1 and 6 are not satellites.
static const SatelliteWeapon satelliteWeapons[9] = {
    {},
    {},
    {160, 2, 4, true, VOLLEY_STREAM, 1, 1, 16, 20, 12, 12},    // single stream
    {160, 2, 6, true, VOLLEY_STREAM, 2, 1, 16, 20, 9, 9},      // twin stream
    {160, 2, 8, true, VOLLEY_STREAM, 3, 1, 16, 20, 6, 6},      // triple stream
    {180, 4, 4, false, VOLLEY_STREAM, 1, 28, 12, 12, 3, 3},    // heavy shot
    {},
    {240, 12, 12, false, VOLLEY_LAUNCH, 0, 0, 0, 0, 8, 8},     // launcher
    {240, 6, 6, false, VOLLEY_BEAM, 0, 0, 0, 0, 0, 0},         // beam
};

// Heading offsets of a stream volley by its bullet count.
static const int32_t streamHeadings[4][3] = {{0, 0, 0}, {0, 0, 0}, {-128, 128, 0}, {-256, 0, 256}};

// Each bullet leaves 26 out along its own heading, the satellite's heading plus its offset; a
// triple stream at heading 100 fires at 868, 100 and 356.
static void FireStream(const BossManager* manager, const GameObject* satellite, const SatelliteWeapon& w)
{
    const int32_t speed = HardOrInsane() ? w.speedHard : w.speedEasy;
    for (int32_t i = 0; i < w.spread; ++i) {
        const int32_t heading = WrapAngle(satellite->angle + streamHeadings[w.spread][i]);
        FireAlong(manager, satellite, 0, SATELLITE_MUZZLE, heading, speed, heading, w.bulletKind);
    }
}

static void FireBeam(const BossManager* manager, GameObject* satellite)
{
    // The first ScaleInterval(60) counts of the burst fire bullet kind 30, later ones kind 31.
    const int32_t kind = satellite->work[0] < ScaleInterval(60) ? 30 : 31;
    const int32_t x = OffsetXAlongHeading(satellite->x, 0, BEAM_MUZZLE, satellite->angle);
    const int32_t y = OffsetYAlongHeading(satellite->y, 0, BEAM_MUZZLE, satellite->angle);
    // Eight segments start from the muzzle 12 out and share the satellite's heading, with the
    // fifth argument running 20, 40 and so on up to 160; each is attached to the satellite.
    for (int32_t i = 0; i < BEAM_SEGMENTS; ++i)
        FireAttachedBullet(manager->player, manager->bulletsB, x, y, i * 20 + 20, satellite->angle, kind, -1,
                           satellite);
}

static void RunSatelliteWeapon(const BossManager* manager, GameObject* satellite, int32_t clock)
{
    const SatelliteWeapon& w = satelliteWeapons[satellite->kind];
    const bool hard = HardOrInsane();
    // Only the stream kinds 2 to 4 scale the hard cadence: the triple stream fires every
    // ScaleInterval(8) ages on hard and every 2 on easy.
    const int32_t cadence = hard ? (w.hardCadenceScaled ? ScaleInterval(w.cadenceHard) : w.cadenceHard) : w.cadenceEasy;
    // No volley fires while a jump or sweep clock runs.
    const bool volleyDue = satellite->age % cadence == 0 && clock == 0;
    int32_t& burst = satellite->work[0];
    if (w.volley == VOLLEY_BEAM) {
        // The beam's clock runs on through a manoeuvre; only its segments wait.
        burst += 1;
        // The beam's burst counter rises every frame and clears past ScaleInterval(180), so its
        // length is counted in frames, not volleys.
        if (volleyDue) FireBeam(manager, satellite);
        if (burst > ScaleInterval(180)) burst = 0;
        return;
    }
    if (volleyDue) {
        if (w.volley == VOLLEY_LAUNCH) {
            // The launcher spawns an enemy of kind 5 at the muzzle, facing the satellite's
            // heading.
            SpawnEnemy(5, manager->enemies, OffsetXAlongHeading(satellite->x, 0, SATELLITE_MUZZLE, satellite->angle),
                       OffsetYAlongHeading(satellite->y, 0, SATELLITE_MUZZLE, satellite->angle), satellite->angle);
        } else {
            FireStream(manager, satellite, w);
        }
        // The counter rises once per volley, so a single stream fires 12 volleys, from 1 until it
        // passes 12.
        const int32_t last = hard ? w.volleysHard : w.volleysEasy;
        // On easy and normal the heavy shot's burst is a single volley.
        burst = satellite->kind == 5 && !hard ? last + 1 : burst + 1;
    }
    // Checked every frame, so the heavy shot's jump to last + 1 ends its burst on the same frame.
    if (burst > (hard ? w.volleysHard : w.volleysEasy)) burst = 0;
}

// A new satellite cannot be hit for 40 frames, blinks for 39 and is solid from its 80th; every
// manoeuvre makes all of them blink and untouchable again.
static void Materialise(GameObject* satellite, int32_t clock)
{
    // Blink frames alternate between 1 and 2 every two ages.
    const int32_t blink = (satellite->age / 2) % 2 + 1;
    // While a manoeuvre runs the satellite blinks and cannot be hit, however old it is.
    if (clock > 0) {
        satellite->hitClass = HIT_CLASS_INTANGIBLE;
        satellite->animFrame = blink;
        return;
    }
    // A solid satellite stops counting; after a manoeuvre its frame is below 3, and since work[1]
    // is already past 80 the next frame makes it solid again. Below 41 nothing is set, so the
    // class from SetUpBoss stands.
    if (satellite->animFrame >= SATELLITE_SOLID_FRAME) return;
    satellite->work[1] += 1;
    if (satellite->work[1] >= SATELLITE_SOLID_AT) {
        satellite->animFrame = SATELLITE_SOLID_FRAME;
        satellite->hitClass = HIT_CLASS_NORMAL;
    } else if (satellite->work[1] >= SATELLITE_BLINK_FROM) {
        satellite->hitClass = HIT_CLASS_INTANGIBLE;
        satellite->animFrame = blink;
    }
}

// Unlike the other parts, a satellite frees its slot only in its last death frame, so the
// controller refills it on its next update.
static void SatelliteDeath(const BossManager* manager, GameObject* satellite)
{
    // An explosion is spawned on every death frame; step counts the frames and the satellite is
    // removed once step passes 1.
    SpawnExplosion(manager->particles, satellite->x, satellite->y, 20, 0, 3, 1, 8);
    satellite->step += 1;
    if (satellite->step <= 1) return;
    CornerBlasts(manager, satellite, 24, 2);
    satellite->state = OBJ_STATE_REMOVE;
    ClearParentSlot(satellite);
}

static void UpdateSatellite(BossManager* manager, GameObject* satellite)
{
    switch (satellite->state) {
    case OBJ_STATE_SPAWNED:
        // Satellites spawn untouchable; Materialise makes them solid later.
        SetUpBoss(satellite, SATELLITE_HIT_POINTS, HIT_CLASS_INTANGIBLE);
        satellite->scoreValue = 0;
        SetBossBox(satellite, 0, 0, 0, 21, 21);
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(satellite)) break;
        const GameObject* controller = GetParent(satellite);
        if (controller == nullptr) break;
        const int32_t clock = controller->work[6];
        // Materialise runs before positioning each frame and reads the controller's manoeuvre
        // clock.
        Materialise(satellite, clock);
        const int32_t radius = controller->partAngle[1];
        // Slots sit a quarter turn apart from the orbit angle: with an orbit angle of 900, slot 3
        // gets 900 + 512, wrapped to 388.
        satellite->angle = WrapAngle(controller->partAngle[0] + 256 * (satellite->slot - 1));
        // The satellite is placed the orbit radius out along its own heading, so that heading
        // points away from the controller and its streams fire outward.
        satellite->x = OffsetXAlongHeading(controller->x, 0, radius, satellite->angle);
        satellite->y = OffsetYAlongHeading(controller->y, 0, radius, satellite->angle);
        AgeTick(satellite);
        const SatelliteWeapon& w = satelliteWeapons[satellite->kind];
        // A burst begins at each multiple of ScaleInterval(period) when none is running.
        if (satellite->age % ScaleInterval(w.period) == 0 && satellite->work[0] == 0) satellite->work[0] = 1;
        if (satellite->work[0] > 0) RunSatelliteWeapon(manager, satellite, clock);
        break;
    }
    case OBJ_STATE_DYING: SatelliteDeath(manager, satellite); break;
    default: break;
    }
}

// Every satellite kind shares UpdateSatellite; the kind selects its weapon row.
static void UpdateStage5BossKind2(BossManager* manager, GameObject* satellite) { UpdateSatellite(manager, satellite); }
static void UpdateStage5BossKind3(BossManager* manager, GameObject* satellite) { UpdateSatellite(manager, satellite); }
static void UpdateStage5BossKind4(BossManager* manager, GameObject* satellite) { UpdateSatellite(manager, satellite); }
static void UpdateStage5BossKind5(BossManager* manager, GameObject* satellite) { UpdateSatellite(manager, satellite); }
static void UpdateStage5BossKind7(BossManager* manager, GameObject* satellite) { UpdateSatellite(manager, satellite); }
static void UpdateStage5BossKind8(BossManager* manager, GameObject* satellite) { UpdateSatellite(manager, satellite); }

// Dispatches by kind: 1 to 8 are the final boss's controller, core and satellites, and 21 to 27
// the mid-boss's controller and parts; any other kind is ignored.
void UpdateStage5Boss(BossManager* manager, GameObject* boss)
{
    switch (boss->kind) {
    case 1: UpdateStage5BossKind1(manager, boss); break;
    case 2: UpdateStage5BossKind2(manager, boss); break;
    case 3: UpdateStage5BossKind3(manager, boss); break;
    case 4: UpdateStage5BossKind4(manager, boss); break;
    case 5: UpdateStage5BossKind5(manager, boss); break;
    case 6: UpdateStage5BossKind6(manager, boss); break;
    case 7: UpdateStage5BossKind7(manager, boss); break;
    case 8: UpdateStage5BossKind8(manager, boss); break;
    case 21: UpdateStage5BossKind21(manager, boss); break;
    case 22: UpdateStage5BossKind22(manager, boss); break;
    case 23: UpdateStage5BossKind23(manager, boss); break;
    case 24: UpdateStage5BossKind24(manager, boss); break;
    case 25: UpdateStage5BossKind25(manager, boss); break;
    case 26: UpdateStage5BossKind26(manager, boss); break;
    case 27: UpdateStage5BossKind27(manager, boss); break;
    default: break;
    }
}
