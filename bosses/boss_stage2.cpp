// Stage 2's twin mid-bosses and final boss.
#include "bosses/boss_family.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/spawn.h"

enum { PX = 1024, FINAL_LOWEST_HOVER = -90 /* px */ };

// ===================================== the twins =====================================
//
// Twin A (kind 21) and twin B (kind 22) are each controller and core in one. They learn of each
// other only through the script gates: each keeps its own gate raised while it lives, and a gate
// that has counted down to 0 means the other twin is gone.

enum {
    TWIN_GATE_HOLD = 20,
    TWIN_START_SPEED = 12,
    TWIN_TOP_SPEED = 48,
    TWIN_WALL_SPEED = 20,
    TWIN_VOLLEYS_PER_LEG = 5,   // on easy and normal
    TWIN_SPRITE_ROW = 21,
};

// A wall line: at a fixed x (across 1) or a fixed y (across 0) offset from the twin, its five
// bullets spread along the other axis.
struct WallLine {
    int32_t across, offset, heading;
};

// One side of the rectangle the twins circle: the two wall lines laid while on it, and the turn
// onto the next leg once x (turnOnX) or y reaches the bound, from below when atOrAbove, else from
// above.
struct TwinLeg {
    WallLine lines[2];
    int32_t turnOnX, atOrAbove, bound, nextHeading, nextLeg;
};

static const TwinLeg twinLegs[5] = {
    {},
    {{{1, 78, 0}, {0, -78, 768}}, 0, 1, 175, 0, 2},         // 1: down
    {{{1, -78, 512}, {0, -78, 768}}, 1, 1, 144, 768, 3},    // 2: right
    {{{1, -78, 512}, {0, 78, 256}}, 0, 0, -175, 512, 4},    // 3: up
    {{{1, 78, 0}, {0, 78, 256}}, 1, 0, -144, 256, 1},       // 4: left
};

static const int32_t wallSpread[5] = {-48, -24, 0, 24, 48};

static void FireWallLine(const BossManager* manager, int32_t x0, int32_t y0, const WallLine& line)
{
    for (int32_t i = 0; i < 5; ++i) {
        // Hard and insane keep only the two ends of each line.
        if (HardOrInsane() && i != 0 && i != 4) continue;
        const int32_t x = line.across ? x0 + line.offset * PX : x0 + wallSpread[i] * PX;
        const int32_t y = line.across ? y0 + wallSpread[i] * PX : y0 + line.offset * PX;
        Fire(manager, x, y, TWIN_WALL_SPEED, line.heading, 2);
    }
}

static void SetUpTwin(GameObject* twin, bool twinA)
{
    const BossFight fight = twinA ? FIGHT_STAGE2_TWIN_A : FIGHT_STAGE2_TWIN_B;
    StartFight(fight);
    SetUpBoss(twin, bossFights[fight].coreHitPoints, HIT_CLASS_NORMAL);
    SetBossBox(twin, 0, 0, 0, 80, 80);
    twin->speed = TWIN_START_SPEED;
    twin->angle2 = twinA ? 256 : 768;
    twin->work[0] = twinA ? 1 : 3;
    twin->angle = 256;
    SetBossLayer(twin, 0, TWIN_SPRITE_ROW, 0, twinA ? 256 : 768, 0, 0);
    gaugeMax[twinA ? 0 : 1] = 0;
    if (twinA) {
        // The scenery stands still for the fight.
        SetScrollSpeed(0);
    }
}

static void TwinActive(const BossManager* manager, GameObject* twin, int32_t otherGate)
{
    const int32_t leg = twin->work[0] >= 1 && twin->work[0] <= 4 ? twin->work[0] : 1;
    const TwinLeg& l = twinLegs[leg];
    const int32_t x0 = twin->x, y0 = twin->y;

    const bool easy = difficulty == DIFFICULTY_EASY;
    const bool hard = HardOrInsane();
    if ((!easy || twin->speed <= TWIN_START_SPEED) && twin->age % ScaleIntervalNarrow(hard ? 8 : 4) == 0 &&
        (hard || twin->work[5] < TWIN_VOLLEYS_PER_LEG)) {
        for (const WallLine& line : l.lines) FireWallLine(manager, x0, y0, line);
        twin->work[5] += 1;
    }

    const int32_t along = l.turnOnX ? x0 : y0;
    if (l.atOrAbove ? along >= l.bound * PX : along <= l.bound * PX) {
        twin->angle2 = l.nextHeading;
        twin->work[0] = l.nextLeg;
        twin->work[5] = 0;
    }

    if (otherGate == 0 && twin->speed < TWIN_TOP_SPEED) twin->speed += 1;

    AdvanceAlong(twin, twin->angle2);
    AgeTick(twin);

    if (hard) {
        const int32_t t = twin->age % ScaleInterval(90);
        if (t == 0 || t == 4 || t == 8)
            for (int32_t heading = 0; heading < 1024; heading += 128) Fire(manager, twin->x, twin->y, 12, heading, 3);
    } else if (!easy) {
        const GameObject* player = ThePlayer(manager);
        int32_t& aim = twin->partAngle[0];
        aim = TurnTowardAngle(ComputeAimAngle(twin->x, twin->y, player->x, player->y), aim, 3);
        if (twin->age % ScaleInterval(240) == 0)
            Fire(manager, OffsetXAlongHeading(twin->x, 0, 20, aim), OffsetYAlongHeading(twin->y, 0, 20, aim), 18, aim,
                 20);
    }
}

static void UpdateTwin(BossManager* manager, GameObject* twin, bool twinA)
{
    const int32_t own = twinA ? 0 : 1;
    const BossFight fight = twinA ? FIGHT_STAGE2_TWIN_A : FIGHT_STAGE2_TWIN_B;
    if (twin->state < OBJ_STATE_FINISHED) scriptGate[own] = TWIN_GATE_HOLD;
    switch (twin->state) {
    case OBJ_STATE_SPAWNED: SetUpTwin(twin, twinA); break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(twin)) TwinActive(manager, twin, scriptGate[1 - own]);
        break;
    case OBJ_STATE_DYING: ControllerDeathStep(manager, twin, fight); break;
    case OBJ_STATE_FINISHED:
        twin->partSprite[0] = 0;
        if (twinA) {
            // A stays behind, unseen, until the later of the two blasts has raised the phase.
            twin->animFrame = 1;
            if (battlePhase < BATTLE_PHASE_NONE) break;
        }
        EndFight(twin, fight);
        break;
    default: break;
    }
    if (twin->hitClass == HIT_CLASS_NORMAL) gaugeMax[own] = twin->maxHitPoints;
}

static void UpdateStage2BossKind21(BossManager* manager, GameObject* twin) { UpdateTwin(manager, twin, true); }
static void UpdateStage2BossKind22(BossManager* manager, GameObject* twin) { UpdateTwin(manager, twin, false); }

// ===================================== the final boss ====================================

enum {
    FINAL_ENTRY_SPEED = 36,
    FINAL_CYCLE = 600,              // the hover pauses in the last part of every cycle
    FINAL_PAUSE_AFTER = 400,
    SLOT_CORE = 0,
    SLOT_LEFT_POD = 1,
    SLOT_RIGHT_POD = 2,
    SLOT_LOWER_GUN = 3,
    SLOT_TOP_CANNON = 4,
};

static const BossPartPlace finalBossParts[5] = {
    {6, SLOT_CORE, 0, 0},            // core
    {7, SLOT_LEFT_POD, -141, 123},   // left pod
    {8, SLOT_RIGHT_POD, 141, 123},   // right pod
    {9, SLOT_LOWER_GUN, 0, 60},      // lower twin gun
    {2, SLOT_TOP_CANNON, 0, -27},    // top cannon
};

static void MoveFinalController(const BossManager* manager, GameObject* boss)
{
    if (boss->work[0] == 0) {
        if (boss->age % 2 == 0) boss->speed -= 1;
        if (boss->speed <= 0) {
            boss->speed = 0;
            boss->work[0] = 1;
            boss->work[1] = FINAL_LOWEST_HOVER * PX;
            boss->angle2 = 768;
        }
    } else {
        const GameObject* player = ThePlayer(manager);
        const int32_t top = boss->childAlive[SLOT_LOWER_GUN] > 0 ? -300 : -230;
        const int32_t targetX = Clamp(player->x, -80 * PX, 80 * PX);
        const int32_t targetY = Clamp(player->y - 320 * PX, top * PX, boss->work[1]);
        if (boss->age % FINAL_CYCLE > FINAL_PAUSE_AFTER) boss->work[5] = 2;
        int32_t wanted = ComputeDistance(boss->x / PX, boss->y / PX, targetX / PX, targetY / PX) / 20 + 8;
        if (boss->work[5] > 0) wanted = 0;
        boss->work[5] -= 1;   // left to run below 0
        if (boss->age % 3 == 0) {
            boss->speed = StepToward(boss->speed, wanted);
            boss->angle2 =
                TurnTowardAngle(ComputeAimAngle(boss->x, boss->y, targetX, targetY), boss->angle2, 8);
        }
    }
    StepAlongHeading(boss, boss->work[0] != 0);
}

static void UpdateStage2BossKind1(BossManager* manager, GameObject* boss)
{
    // Stage objects are drawn under this boss.
    bossSignalA = 1;
    switch (boss->state) {
    case OBJ_STATE_SPAWNED:
        SetUpController(manager, boss, FIGHT_STAGE2_FINAL, FINAL_ENTRY_SPEED, finalBossParts, 5);
        boss->angle2 = 256;
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(boss)) MoveFinalController(manager, boss);
        FallsWithCore(boss);
        break;
    case OBJ_STATE_DYING: ControllerDeathStep(manager, boss, FIGHT_STAGE2_FINAL); break;
    case OBJ_STATE_FINISHED: EndFight(boss, FIGHT_STAGE2_FINAL); break;
    default: break;
    }
}

// A mouth of the core: its layer, its open flag and count, its side, and the pod that covers it.
struct Mouth {
    int32_t layer, flag, count, side, podSlot;
};
static const Mouth coreMouths[2] = {{0, 0, 4, -1, SLOT_LEFT_POD}, {1, 1, 5, 1, SLOT_RIGHT_POD}};

// A row of a mouth's fan: speed and heading offsets from the aim, in steps of the spread (64 on
// easy, 32 otherwise) or, on hard and insane past the first row, in plain angle units.
struct FanRow {
    int32_t speed, count, offsets[5], bySpread;
};
static const FanRow fanEasyNormal[3] = {
    {30, 3, {-1, 0, 1}, 1}, {28, 3, {-1, 0, 1}, 1}, {26, 3, {-1, 0, 1}, 1}};
static const FanRow fanHard[3] = {
    {30, 3, {-1, 0, 1}, 1}, {20, 4, {-72, -24, 24, 72}, 0}, {10, 5, {-128, -64, 0, 64, 128}, 0}};

static void FireFan(const BossManager* manager, int32_t x, int32_t y)
{
    const GameObject* player = ThePlayer(manager);
    const int32_t a = ComputeAimAngle(x, y, player->x, player->y);
    const int32_t s = difficulty == DIFFICULTY_EASY ? 64 : 32;
    for (const FanRow& row : HardOrInsane() ? fanHard : fanEasyNormal)
        for (int32_t i = 0; i < row.count; ++i)
            Fire(manager, x, y, row.speed, a + (row.bySpread ? row.offsets[i] * s : row.offsets[i]), 3);
}

static void RunMouth(const BossManager* manager, GameObject* core, const Mouth& m)
{
    int32_t& frame = core->partFrame[m.layer];
    int32_t& open = core->work[m.flag];
    int32_t& count = core->work[m.count];
    if (open >= 1) {
        if (core->age % 4 == 0) frame += 1;
        if (frame > 2) {
            frame = 3;
            count += 1;
            if (count == 8) FireFan(manager, core->x + 141 * m.side * PX, core->y + 9 * PX);
            if (count == 12) open = 0;
        }
    }
    // A shut mouth closes; it starts closing in the frame it shuts.
    if (open == 0 && core->age % 3 == 0 && frame > 0) frame -= 1;
}

// The launcher's two volleys of spinning mines: left point headings, then right point headings.
static const int32_t firstLaunchLeft[2] = {273, 305};
static const int32_t firstLaunchRight[2] = {239, 207};
static const int32_t secondLaunchLeft[3] = {257, 289, 321};
static const int32_t secondLaunchRight[3] = {255, 223, 191};

static void Launch(const BossManager* manager, const GameObject* core, const int32_t* left, const int32_t* right,
                   int32_t n)
{
    for (int32_t i = 0; i < n; ++i) SpawnEnemy(21, manager->enemies, core->x - 44 * PX, core->y + 65 * PX, left[i]);
    for (int32_t i = 0; i < n; ++i) SpawnEnemy(21, manager->enemies, core->x + 44 * PX, core->y + 65 * PX, right[i]);
}

static void RunLauncher(const BossManager* manager, GameObject* core)
{
    if (core->work[2] <= 0 || core->age % ScaleInterval(16) != 0) return;
    core->work[3] += 1;
    if (core->work[3] == 1) Launch(manager, core, firstLaunchLeft, firstLaunchRight, 2);
    if (core->work[3] == 2) Launch(manager, core, secondLaunchLeft, secondLaunchRight, 3);
    if (core->work[3] == 3) core->work[2] = 0;
}

static void UpdateStage2BossKind6(BossManager* manager, GameObject* core)
{
    switch (core->state) {
    case OBJ_STATE_SPAWNED:
        SetUpCore(core, FIGHT_STAGE2_FINAL, HIT_CLASS_NORMAL);
        SetBossBox(core, 0, 0, 0, 80, 80);
        SetBossBox(core, 1, 0, 0, 180, 30);
        SetBossLayer(core, 0, 6, 0, 256, -141, 9);
        SetBossLayer(core, 1, 6, 0, 256, 141, 9);
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(core)) break;
        FollowRigidly(core);
        AgeTick(core);
        // Each weapon opens only once the part covering it has fallen.
        if (ControllerSlot(core, SLOT_LEFT_POD) <= 0 && core->age % ScaleInterval(250) == 0 &&
            core->work[0] == 0) {
            core->work[0] = 1;
            core->work[4] = 0;
        }
        if (ControllerSlot(core, SLOT_RIGHT_POD) <= 0 &&
            core->age % ScaleInterval(250) == ScaleInterval(125) && core->work[1] == 0) {
            core->work[1] = 1;
            core->work[5] = 0;
        }
        if (ControllerSlot(core, SLOT_LOWER_GUN) <= 0 && core->age % ScaleInterval(200) == 0 &&
            core->work[2] == 0) {
            core->work[2] = 1;
            core->work[3] = 0;
        }
        for (const Mouth& m : coreMouths) RunMouth(manager, core, m);
        RunLauncher(manager, core);
        break;
    }
    case OBJ_STATE_DYING: FinalCoreDeathStep(manager, core); break;
    default: break;
    }
    ReportCoreGauge(core);
}

enum { POD_DROP_COUNT = 6, POD_COUNT_WRAP = 9 };

static int32_t PodInterval(bool slow)
{
    if (slow) return ScaleInterval(HardOrInsane() ? 180 : 150);
    return ScaleInterval(HardOrInsane() ? 150 : 120);
}

// The pods: kind 7 on the left, kind 8 on the right.
static void UpdateStage2BossKind7(BossManager* manager, GameObject* pod)
{
    switch (pod->state) {
    case OBJ_STATE_SPAWNED:
        SetUpBoss(pod, 30000, HIT_CLASS_NORMAL);
        SetBossBox(pod, 0, 0, 0, 59, 60);
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(pod)) break;
        FollowRigidly(pod);
        pod->y += OffsetYAlongHeading(0, 0, 8, pod->work[4]) / 2;
        pod->work[4] = WrapAngle(pod->work[4] + 8);
        AgeTick(pod);
        // The slow cadence lasts, once the gun is gone, until the count next reaches seven.
        const bool slow = ControllerSlot(pod, SLOT_LOWER_GUN) > 0 || pod->work[5] == 1;
        if (pod->age % PodInterval(slow) == 0 && pod->work[0] == 0) {
            pod->work[0] = 1;
            pod->work[1] += 1;
            if (pod->work[1] >= POD_COUNT_WRAP) pod->work[1] = 1;
            if (slow && pod->work[1] == 1) pod->work[5] = 1;
            if (slow && pod->work[1] == 7) pod->work[5] = 0;
        }
        if (pod->work[0] == 1) {
            if (pod->work[1] <= POD_DROP_COUNT) SpawnStageObject(7, manager->stageObjects, pod->x, pod->y, 256);
            pod->work[0] = 0;
        }
        break;
    }
    case OBJ_STATE_DYING:
        if (PartDeathStep(manager, pod, 3, 0)) CornerBlasts(manager, pod, 48, 1);
        break;
    default: break;
    }
}

// A barrel of the lower gun: its layer, its sweep flag, its side, its rest angle, which way it
// sweeps, and where the sweep ends (on easy and normal, on hard and insane).
struct Barrel {
    int32_t layer, flag, side, rest, turn, endNormal, endHard;
};
static const Barrel gunBarrels[2] = {{0, 1, -1, 512, -3, 256, 128}, {1, 2, 1, 0, 3, 257, 385}};

static bool SweepEnded(const Barrel& b, int32_t angle)
{
    const int32_t end = HardOrInsane() ? b.endHard : b.endNormal;
    return b.turn < 0 ? angle < end : angle >= end;
}

static void RunBarrel(const BossManager* manager, GameObject* gun, const Barrel& b)
{
    int32_t& angle = gun->partAngle[b.layer];
    int32_t& sweep = gun->work[b.flag];
    if (sweep <= 0) {
        angle = TurnTowardAngle(b.rest, angle, 8);
        return;
    }
    if (gun->age % ScaleIntervalNarrow(28) == 0) {
        const int32_t px = gun->x + 58 * b.side * PX;
        const int32_t py = gun->y + 11 * PX;
        const int32_t mx = OffsetXAlongHeading(px, 0, 15, angle);
        const int32_t my = OffsetYAlongHeading(py, 0, 15, angle);
        const int32_t f = angle;
        if (!HardOrInsane()) {
            Fire(manager, mx, my, 24, f, 2);
            Fire(manager, mx, my, 24, f - 10, 2);
            Fire(manager, mx, my, 24, f + 10, 2);
            Fire(manager, mx, my, 25, f, 2);
        } else {
            Fire(manager, mx, my, 15, f - sweep - 16, 2);
            Fire(manager, mx, my, 15, f + sweep + 16, 2);
            Fire(manager, mx, my, 25, f, 2);
        }
        sweep += 4;
    }
    angle = WrapAngle(angle + b.turn);
    if (SweepEnded(b, angle)) sweep = 0;
}

static const BlastPoint gunDeathBlasts[8] = {{-106, -32}, {-10, -32}, {-106, 64}, {-10, 64},
                                             {10, -32},   {106, -32}, {10, 64},    {106, 64}};

static void UpdateStage2BossKind9(BossManager* manager, GameObject* gun)
{
    switch (gun->state) {
    case OBJ_STATE_SPAWNED:
        SetUpBoss(gun, 40000, HIT_CLASS_NORMAL);
        SetBossBox(gun, 0, 0, 0, 62, 50);
        SetBossLayer(gun, 0, 9, 0, 512, -58, 11);
        SetBossLayer(gun, 1, 9, 0, 0, 58, 11);
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(gun)) break;
        FollowRigidly(gun);
        AgeTick(gun);
        if (gun->age % 1500 >= 450 && gun->age % ScaleInterval(300) == 0)
            for (const Barrel& b : gunBarrels)
                if (gun->work[b.flag] == 0) {
                    gun->partAngle[b.layer] = b.rest;
                    gun->work[b.flag] = 1;
                }
        for (const Barrel& b : gunBarrels) RunBarrel(manager, gun, b);
        break;
    case OBJ_STATE_DYING:
        SpawnExplosion(manager->particles, gun->x - 58 * PX, gun->y + 16 * PX, 20, 0, 3, 0, 8);
        SpawnExplosion(manager->particles, gun->x + 58 * PX, gun->y + 16 * PX, 20, 0, 3, 0, 8);
        if (PartDeathCount(gun)) BlastsAround(manager, gun, gunDeathBlasts, 8, 1, 1);
        break;
    default: break;
    }
}

enum { CANNON_SHOTS_PER_ROUND = 5, CANNON_ROUND = 8, CANNON_FIRE_AT = 8, CANNON_DONE_AFTER = 15 };

// The top cannon cannot be shot; it aims over the lower half of the field only.
static void UpdateStage2BossKind2(BossManager* manager, GameObject* cannon)
{
    switch (cannon->state) {
    case OBJ_STATE_SPAWNED: SetUpBoss(cannon, 10, HIT_CLASS_INTANGIBLE); break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(cannon)) break;
        FollowRigidly(cannon);
        AgeTick(cannon);
        if (cannon->work[0] == 0) {
            const GameObject* player = ThePlayer(manager);
            int32_t a = ComputeAimAngle(cannon->x, cannon->y, player->x, player->y);
            if (a >= 480 && a <= 768) a = 480;
            if (a <= 32 || a > 768) a = 32;
            cannon->angle = TurnTowardAngle(a, cannon->angle, 4);
        }
        if (cannon->age % ScaleInterval(190) == 0 && cannon->work[0] == 0) {
            cannon->work[0] = 1;
            cannon->work[1] += 1;
            if (cannon->work[1] > CANNON_SHOTS_PER_ROUND) cannon->work[0] = 0;
            if (cannon->work[1] > CANNON_ROUND) cannon->work[1] = 0;
        }
        if (cannon->work[0] > 0) {
            cannon->work[0] += 1;
            if (cannon->work[0] == CANNON_FIRE_AT)
                Fire(manager, OffsetXAlongHeading(cannon->x, 0, 73, cannon->angle),
                     OffsetYAlongHeading(cannon->y, 0, 73, cannon->angle), 30, cannon->angle, 26);
            if (cannon->work[0] > CANNON_DONE_AFTER) cannon->work[0] = 0;
        }
        break;
    case OBJ_STATE_DYING:
        if (PartDeathStep(manager, cannon, 3, 1)) CornerBlasts(manager, cannon, 24, 2);
        break;
    default: break;
    }
}

void UpdateStage2Boss(BossManager* manager, GameObject* boss)
{
    switch (boss->kind) {
    case 1: UpdateStage2BossKind1(manager, boss); break;
    case 2: UpdateStage2BossKind2(manager, boss); break;
    case 6: UpdateStage2BossKind6(manager, boss); break;
    case 7: UpdateStage2BossKind7(manager, boss); break;
    case 8: UpdateStage2BossKind7(manager, boss); break;
    case 9: UpdateStage2BossKind9(manager, boss); break;
    case 21: UpdateStage2BossKind21(manager, boss); break;
    case 22: UpdateStage2BossKind22(manager, boss); break;
    default: break;
    }
}
