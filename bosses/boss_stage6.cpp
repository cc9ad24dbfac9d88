// Stage 6's final boss: the controller, the core with its laser eyes, the upper body with its
// turrets, the lower hull with the lower core and its guns, and the six regrowing arms with their
// claw tips. The whole assembly fights in four battle modes kept in the controller's work[6];
// its work[1] is the move step that the controller and the lower hull share.
#include "bosses/boss_family.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "platform/random.h"

// Fixed-point scale: positions and offsets are kept in 1/1024 px, so N * PX is N pixels and a
// division by PX drops back to whole pixels.
enum { PX = 1024 };

// The controller's work fields.
enum {
    CTL_MOTION = 0,      // 0 entry, 1 fighting
    // Selects which RegroupStep case runs (0 to 5); steps 6 and 7 are the hanging climb and sway.
    // The lower hull copies this value into its own work[1], and it also sets 4 (docked) and 7
    // (lower core gone) itself.
    CTL_MOVE_STEP = 1,
    // The height the controller steers to. Each fighting frame resets it to 320 px above the
    // player; only the hanging steps 6 and 7 overwrite it after that reset.
    CTL_TARGET_Y = 2,
    // Frame counter, held at 0 while step 6 lasts. In step 7 its place in a 600-frame cycle picks
    // the high or the low hang height.
    CTL_HANG_CLOCK = 3,
    CTL_WAIT = 4,        // the move steps' wait; in death, the kept hand-over decision
    // Frames in which the controller's target speed is forced to 0. The core writes 2 here on
    // every frame its eye charge runs.
    CTL_PAUSE = 5,
    // The current BattleMode. RaiseBattleMode, the core and RegroupStep only ever write a higher
    // value, so the mode climbs from 0 to 3 and never drops.
    CTL_MODE = 6,
};

// The order matters, because parts compare modes with < and >. The upper body dies on anything
// above MODE_OPENING, and the hull on anything above MODE_HANGING.
enum BattleMode { MODE_OPENING = 0, MODE_REGROUP = 1, MODE_HANGING = 2, MODE_LAST_STAND = 3 };

// Child slots of the controller.
enum { SLOT_CORE = 0, SLOT_UPPER_BODY = 1, SLOT_LOWER_HULL = 8 };

enum {
    SMALL_PART_HIT_POINTS = 10,
    SMALL_PART_RADIUS = 64,
    UPPER_BODY_HIT_POINTS = 93000,
    LOWER_HULL_HIT_POINTS = 93000,
    LOWER_CORE_HIT_POINTS = 103333,
    CLAW_TIP_HIT_POINTS = 4133,
    // Starting speed of the entry. The entry loses 1 every 5th frame, so it comes to rest after
    // about 36 * 5 = 180 frames.
    ENTRY_SPEED = 36,
    // The offsetY the hull settles at when it docks; DockHull snaps to it once the value is
    // reached.
    HULL_DOCKED_OFFSET = 258 * PX,
    // An arm's work[1] starts at this value. It is the arm's pull-back distance along its reversed
    // heading, and it also counts down one per frame before the arm may swing.
    ARM_RETRACTION = 150,
};

// The core's death cause, decided in its first dying frame and kept (in its `cycle`, which
// the core does not otherwise use). Its hit points tell: only the time-out's global kill ends it
// with some left. The clock alone cannot, since a core shot down in the frame the clock runs
// out starts dying with the clock already at 0.
enum { CORE_DEATH_UNDECIDED = 0, CORE_DEATH_DESTROYED = 1, CORE_DEATH_TIME_OUT = 2 };

// Every part reads the single shared mode from the controller's work, so all parts agree on it
// within a frame.
static int32_t BattleModeOf(const GameObject* part) { return ControllerWork(part, CTL_MODE); }

// Never lowers the mode: a call at or below the current mode does nothing, which lets dying parts
// call it on every frame.
static void RaiseBattleMode(const GameObject* part, int32_t mode)
{
    if (BattleModeOf(part) < mode) SetControllerWork(part, CTL_MODE, mode);
}

// The per-difficulty miss threshold. A missCount at or below it makes the extra boss due when the
// core is destroyed.
static int32_t ExtraBossLimit()
{
    return extraBossMissLimit[DifficultyIndex()];
}

// Every small part of this boss: 10 hit points, a circle of 64 px, no class, no score.
static void SetUpSmallPart(GameObject* part)
{
    SetUpBoss(part, SMALL_PART_HIT_POINTS, HIT_CLASS_INTANGIBLE);
    part->scoreValue = 0;
    part->dropItem = 0;
    SetBossBox(part, 0, 0, 0, SMALL_PART_RADIUS, SMALL_PART_RADIUS);
}

// Explosions with a random spread of +/-30 px around each centre; y is drawn before x.
struct SpreadPoint {
    // Centre offsets in whole pixels, relative to the object.
    int32_t cx, cy;
};
static void SpreadBlasts(const BossManager* manager, const GameObject* object, const SpreadPoint* points,
                         int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        // Two draws per point. For a non-negative draw, % 61 - 30 gives -30..30 px; e.g. a draw of
        // 100 gives 100 % 61 - 30 = 9 px.
        const int32_t rb = GameRand();
        const int32_t ra = GameRand();
        const int32_t x = object->x + (points[i].cx + ra % 61 - 30) * PX;
        const int32_t y = object->y + (points[i].cy + rb % 61 - 30) * PX;
        SpawnExplosion(manager->particles, x, y, 20, 10, 102, 1, 2);
    }
}

static void BlastRing(const BossManager* manager, int32_t x, int32_t y)
{
    SpawnShellObject(manager->shells, x, y, 1, 256, 2, 0);
}

// ===================================== the controller =====================================

static void SetUpStage6Controller(const BossManager* manager, GameObject* boss)
{
    // childAlive[SLOT_CORE] doubles as a set-up phase. The first call attaches the upper body, the
    // hull and the six arms, then leaves the state SPAWNED. The next call takes the else path and
    // attaches the core.
    if (boss->childAlive[SLOT_CORE] == 0) {
        // The first two calls count themselves in the core's slot before the core exists.
        boss->childAlive[SLOT_CORE] = 1;
        StartFight(FIGHT_STAGE6_FINAL);
        AttachPart(manager, boss, 9, 0, 0, 256, SLOT_UPPER_BODY);
        AttachPart(manager, boss, 11, 0, 458, 256, SLOT_LOWER_HULL);
        // Kind 7 arms sit at negative x and kind 8 arms mirror them at positive x. Their slots 2
        // to 7 feed ArmBaseAngle and ArmSwingsBack.
        AttachPart(manager, boss, 7, -119, 53, 256, 2);
        AttachPart(manager, boss, 7, -106, -3, 256, 3);
        AttachPart(manager, boss, 7, -82, -48, 256, 4);
        AttachPart(manager, boss, 8, 119, 53, 256, 5);
        AttachPart(manager, boss, 8, 106, -3, 256, 6);
        AttachPart(manager, boss, 8, 82, -48, 256, 7);
        boss->childAlive[SLOT_CORE] = 2;
        // The controller is set up with 0 hit points and the intangible class; only its parts
        // carry hit points.
        SetUpBoss(boss, 0, HIT_CLASS_INTANGIBLE);
        boss->state = OBJ_STATE_SPAWNED;
        boss->dropItem = 0;
        // The entry starts at heading 256 and ENTRY_SPEED; MoveController then brakes it.
        boss->speed = ENTRY_SPEED;
        boss->angle = 256;
        boss->angle2 = 256;
        return;
    }
    // The slot reads 3 during the core's attach and 1 after it, so it counts the core as alive
    // from here on.
    boss->childAlive[SLOT_CORE] = 3;
    AttachPart(manager, boss, 6, 0, 0, 256, SLOT_CORE);
    boss->childAlive[SLOT_CORE] = 1;
    boss->state = OBJ_STATE_ACTIVE;
    boss->age = 0;
}

// Mode 1's move steps: park at -80 px, wait, dock the hull, climb out of the field.
static int32_t RegroupStep(GameObject* boss, int32_t f)
{
    // The step wait is shared by steps 2, 3 and 4. After the core ends, the same field holds the
    // hand-over decision.
    int32_t* wait = &boss->work[CTL_WAIT];
    // Each case returns the target speed f that MoveController eases the speed toward. A case ends
    // by moving CTL_MOVE_STEP on.
    switch (boss->work[CTL_MOVE_STEP]) {
    case 0:
        // Step 0: brake to rest, then pick the heading toward y = -80 px: 768 when y is greater
        // than -80 px, 256 otherwise.
        f = 0;
        if (boss->speed <= 0) {
            boss->speed = 0;
            boss->angle2 = boss->y > -80 * PX ? 768 : 256;
            boss->work[CTL_MOVE_STEP] = 1;
        }
        break;
    case 1:
        f = 20;
        // The step ends once y reaches -80 px from whichever side it started; e.g. heading 768
        // from y = 0 stops at y <= -80 px.
        if ((boss->angle2 == 768 && boss->y <= -80 * PX) || (boss->angle2 != 768 && boss->y >= -80 * PX)) {
            *wait = 0;
            boss->work[CTL_MOVE_STEP] = 2;
        }
        break;
    case 2:
        // Step 2: brake to 0, then hold for 21 stopped frames before step 3.
        f = 0;
        if (boss->speed <= 0) {
            boss->speed = 0;
            *wait += 1;
            if (*wait > 20) boss->work[CTL_MOVE_STEP] = 3;
        }
        break;
    case 3:
        // Creeps at speed 1 while the hull docks; the hull moves the step on.
        boss->speed = 0;
        *wait = 0;
        // The sound repeats on every frame that step 3 lasts, until DockHull sets step 4.
        PlaySoundEffect(SOUND_BOOST);
        break;
    case 4:
        // Step 4 is the climb. A wait of 0 launches at speed 64, a wait of 1 brakes by 4 a frame
        // to 0, and then the wait counts up. Once the wait passes 160, speed regains 4 a frame up
        // to 64.
        f = 64;
        boss->angle2 = 768;
        if (*wait == 0) {
            boss->speed = 64;
            *wait = 1;
        }
        if (*wait == 1) {
            boss->speed -= 4;
            if (boss->speed <= 0) {
                boss->speed = 0;
                *wait = 2;
            }
        } else {
            *wait += 1;
            if (*wait > 160) boss->speed = boss->speed + 4 > 64 ? 64 : boss->speed + 4;
        }
        // Passing y = -640 px ends the climb.
        if (boss->y <= -640 * PX) {
            *wait = 0;
            boss->work[CTL_MOVE_STEP] = 5;
        }
        break;
    case 5:
        // Step 5: brake to rest, switch the mode to MODE_HANGING, and turn to heading 256 for step
        // 6.
        f = 0;
        boss->angle2 = 768;
        if (boss->speed <= 0) {
            boss->speed = 0;
            boss->work[CTL_MODE] = MODE_HANGING;
            boss->angle2 = 256;
            boss->work[CTL_MOVE_STEP] = 6;
        }
        break;
    default: break;
    }
    return f;
}

static void MoveController(const BossManager* manager, GameObject* boss)
{
    const GameObject* player = ThePlayer(manager);
    // This frame's aim and turn use the position and heading from before this frame's move.
    const int32_t px = boss->x;
    const int32_t py = boss->y;
    const int32_t heading = boss->angle2;
    if (boss->work[CTL_MOTION] == 0) {
        // Entry: speed drops by 1 on every 5th frame. At 0 the controller starts fighting, with
        // heading 768 and a target 320 px above the player.
        if (boss->age % 5 == 0) boss->speed -= 1;
        if (boss->speed <= 0) {
            boss->speed = 0;
            boss->work[CTL_MOTION] = 1;
            boss->angle2 = 768;
            boss->work[CTL_TARGET_Y] = player->y - 320 * PX;
        }
    } else {
        const int32_t mode = boss->work[CTL_MODE];
        int32_t tx = player->x;
        int32_t ty = boss->work[CTL_TARGET_Y];
        int32_t f = 10;
        if (mode == MODE_HANGING) {
            // Hanging clamps only x and uses a flat target speed of 6. The other modes also clamp
            // y to -200..-90 px and scale speed with the unclamped pixel distance; e.g. d = 240
            // gives f = 240 / 20 + 8 = 20.
            tx = Clamp(tx, -80 * PX, 80 * PX);
            f = 6;
        } else {
            const int32_t d = ComputeDistance(px / PX, py / PX, tx / PX, ty / PX);
            tx = Clamp(tx, -80 * PX, 80 * PX);
            ty = Clamp(ty, -200 * PX, -90 * PX);
            f = d / 20 + 8;
        }
        // In regroup the heading comes from RegroupStep, so the turn is skipped there. Every other
        // mode turns toward the target with a step of 8.
        if (mode != MODE_REGROUP) boss->angle2 = TurnTowardAngle(ComputeAimAngle(px, py, tx, ty), heading, 8);
        boss->work[CTL_TARGET_Y] = player->y - 320 * PX;
        // n spaces out the speed changes: every 3rd frame normally, every frame in regroup.
        int32_t n = 3;
        switch (mode) {
        // The opening mode approaches at half the target speed.
        case MODE_OPENING: f = f / 2; break;
        case MODE_REGROUP:
            // Regroup and hanging hold cycle and the pause at 0. This keeps an eye charge that is
            // still running from stopping these moves.
            boss->cycle = 0;
            boss->work[CTL_PAUSE] = 0;
            n = 1;
            f = RegroupStep(boss, f);
            break;
        case MODE_HANGING:
            boss->cycle = 0;
            boss->work[CTL_PAUSE] = 0;
            // Step 6 heads for y = -750 px at half speed, with the hang clock held at 0. Step 7
            // alternates: about 400 frames aimed at -410 px, then about 200 at -230 px.
            if (boss->work[CTL_MOVE_STEP] == 6) {
                boss->work[CTL_HANG_CLOCK] = 0;
                boss->work[CTL_TARGET_Y] = -750 * PX;
                f = f / 2;
            } else if (boss->work[CTL_MOVE_STEP] == 7) {
                boss->work[CTL_TARGET_Y] = boss->work[CTL_HANG_CLOCK] % 600 > 400 ? -230 * PX : -410 * PX;
            }
            break;
        // Last stand forces step 0, which also ends the doubled vertical speed of steps 6 and 7.
        case MODE_LAST_STAND: boss->work[CTL_MOVE_STEP] = 0; break;
        default: break;
        }
        // While the pause runs, the target speed is 0, and the pause counts down one per frame.
        if (boss->work[CTL_PAUSE] > 0) f = 0;
        if (boss->work[CTL_PAUSE] > 0) boss->work[CTL_PAUSE] -= 1;
        if (boss->age % n == 0) boss->speed = StepToward(boss->speed, f);
    }
    // Velocity is the table entry for the heading times the speed; both tables are indexed by the
    // 0..1023 angle.
    boss->vx = cosTable[boss->angle2] * boss->speed;
    boss->vy = sinTable[boss->angle2] * boss->speed;
    // Steps 6 and 7 double only the vertical component, so the hang moves twice as fast in y as in
    // x.
    if (boss->work[CTL_MOVE_STEP] == 6 || boss->work[CTL_MOVE_STEP] == 7) boss->vy *= 2;
    boss->x += boss->vx;
    boss->y += boss->vy;
    AgeTick(boss);
    // Both counters wrap at 65535, so they stay in range over a long fight.
    boss->cycle = (boss->cycle + 1) % 65535;
    boss->work[CTL_HANG_CLOCK] = (boss->work[CTL_HANG_CLOCK] + 1) % 65535;
}

static void UpdateStage6BossKind1(BossManager* manager, GameObject* boss)
{
    switch (boss->state) {
    case OBJ_STATE_SPAWNED: SetUpStage6Controller(manager, boss); break;
    case OBJ_STATE_ACTIVE:
        // Movement waits for EnemyStarted, but FallsWithCore is checked on every active frame.
        if (EnemyStarted(boss)) MoveController(manager, boss);
        FallsWithCore(boss);
        break;
    case OBJ_STATE_DYING:
        // The arms and claw tips end on this.
        battlePhase = BATTLE_PHASE_LAST_BOSS_DYING;
        ControllerDeathStep(manager, boss, FIGHT_STAGE6_FINAL);
        break;
    case OBJ_STATE_FINISHED:
        EndFight(boss, FIGHT_STAGE6_FINAL);
        // The hand-over was decided once, when the core ended; a hit taken since changes nothing.
        battlePhase = boss->work[CTL_WAIT] == 1 ? BATTLE_PHASE_EXTRA : BATTLE_PHASE_CLEARED;
        break;
    default: break;
    }
}

// ===================================== the core and its eyes =====================================

static const BlastPoint coreEndBlasts[7] = {{-60, -18}, {-80, 54}, {0, -80}, {0, 0}, {0, 60}, {60, -18}, {80, 54}};

void SetLastCoreShape(GameObject* core)
{
    // The core's circle box sits at the centre and a flat band 54 px below it. Layers 0 and 1 are
    // the side pieces 54 px to either side, whose sprite rows UpdateStage6BossKind6 rewrites every
    // frame; layer 2 is the eye layer.
    SetBossBox(core, 0, 0, 0, 104, 104);
    SetBossBox(core, 1, 0, 54, 109, 40);
    SetBossLayer(core, 0, 6, 0, 256, -54, 148);
    SetBossLayer(core, 1, 6, 4, 256, 54, 148);
    SetBossLayer(core, 2, 2, 5, 256, 0, -26);
}

static void SetUpLastCore(const BossManager* manager, GameObject* core)
{
    SetUpCore(core, FIGHT_STAGE6_FINAL, HIT_CLASS_NORMAL);
    core->dropItem = 0;
    SetLastCoreShape(core);
    // Both eyes (kind 2) sit 22 px either side and 29 px up, and both attach in slot 0.
    AttachPart(manager, core, 2, -22, -29, 256, 0);
    AttachPart(manager, core, 2, 22, -29, 256, 0);
}

// A fan volley: angle steps (times the spread step) and speeds, outermost first.
struct FanShot {
    // step is multiplied by the core's burst counter work[2], which runs from 1 to 5, so each
    // volley of a burst is wider than the last.
    int32_t step, speed;
};
static const FanShot fanEasy[4] = {{48, 24}, {16, 12}, {-16, 12}, {-48, 24}};
static const FanShot fanHard[6] = {{36, 24}, {24, 18}, {12, 12}, {-12, 12}, {-24, 18}, {-36, 24}};

static void CoreFanVolley(const BossManager* manager, const GameObject* core)
{
    const FanShot* shots = HardOrInsane() ? fanHard : fanEasy;
    const int32_t count = HardOrInsane() ? 6 : 4;
    // E.g. the easy outer shot at s = 3 flies 48 * 3 = 144 angle units off the burst's aim.
    const int32_t s = core->work[2];
    for (int32_t i = 0; i < count; ++i)
        Fire(manager, core->x, core->y + 61 * PX, shots[i].speed, core->work[1] + shots[i].step * s, 3);
}

static void CoreActive(const BossManager* manager, GameObject* core, int32_t mode)
{
    // work[6] publishes the mode for the eyes, which copy it from here.
    core->work[6] = mode;
    FollowRigidly(core);
    AgeTick(core);
    // partFrame[0] toggles between 0 and 1 every 3 frames; partFrame[1] shows the same phase 4
    // frames further on the sheet.
    if (core->age % 3 == 0) {
        core->partFrame[0] += 1;
        if (core->partFrame[0] > 1) core->partFrame[0] = 0;
    }
    core->partFrame[1] = core->partFrame[0] + 4;

    // Regroup and hanging hold the eye layer at frame 5 and start nothing new, but a charge
    // already running in work[5] still finishes below.
    if (mode == MODE_REGROUP || mode == MODE_HANGING) {
        core->partFrame[2] = 5;
    } else if (core->age % ScaleIntervalNarrow(220) == 0 && core->work[0] == 0) {
        core->work[4] += 1;
        if (core->work[4] > 3) core->work[4] = 1;
        if (core->work[4] <= 2) {
            core->work[0] = 1;
            core->work[1] = Clamp(AimAt(manager, core->x, core->y), 64, 448);
            core->work[2] = core->work[3] = 1;
        } else if (core->work[5] == 0) {
            core->work[5] = 1;
            core->partFrame[2] = 0;
        }
    }

    // A burst fires one volley every ScaleInterval(15) frames, with a spread of 1, 2 and so on. It
    // stops when the spread reaches 6, which makes five volleys.
    if (core->work[0] == 1 && core->age % ScaleInterval(15) == 0) {
        CoreFanVolley(manager, core);
        core->work[2] += core->work[3];
        if (core->work[2] >= 6) core->work[0] = 0;
    }

    // The charge counts work[5] from 1 to 80 and steps the eye layer every 8 frames, up to 5. The
    // eyes aim at 40 to 44 and fire from 45 to 79, while each frame also pauses the controller.
    if (core->work[5] > 0) {
        core->work[5] += 1;
        if (core->work[5] % 8 == 0) {
            core->partFrame[2] += 1;
            if (core->partFrame[2] > 4) core->partFrame[2] = 5;
        }
        SetControllerWork(core, CTL_PAUSE, 2);
        if (core->work[5] >= 80) core->work[5] = 0;
    }
}

static void CoreDeathStep(const BossManager* manager, GameObject* core)
{
    // Runs on every dying frame. From the first frame on, cycle holds the death cause, and the
    // core ends once step passes 198.
    ClearParentSlot(core);
    if (core->cycle == CORE_DEATH_UNDECIDED)
        core->cycle = core->hitPoints > 0 ? CORE_DEATH_TIME_OUT : CORE_DEATH_DESTROYED;
    // A large explosion every 8th step.
    if (core->step % 8 == 0) SpawnExplosion(manager->particles, core->x, core->y, 20, 0, 3, 0, 8);
    if (core->cycle == CORE_DEATH_TIME_OUT) {
        // The closing ring follows the core; a time-out never brings the extra boss.
        ringX = FieldToScreenX(core->x) / PX;
        ringY = FieldToScreenY(core->y) / PX;
        missCount = 5000;
    } else if (missCount > ExtraBossLimit()) {
        const int16_t floor = core->step <= 140 ? 90 : -320;
        bannerOffset = static_cast<int16_t>(bannerOffset - 60 < floor ? floor : bannerOffset - 60);
    }
    core->step += 1;
    if (core->step <= 198) return;
    BlastsAround(manager, core, coreEndBlasts, 7, 1, 1);
    core->state = OBJ_STATE_REMOVE;
    // The extra boss is due only if the core was destroyed and missCount is within the limit. The
    // result is stored in the controller's CTL_WAIT, where its FINISHED step reads it.
    const bool extraDue = core->cycle != CORE_DEATH_TIME_OUT && missCount <= ExtraBossLimit();
    SetControllerWork(core, CTL_WAIT, extraDue ? 1 : 0);
    if (extraDue)
        SpawnBossObject(21, manager->bosses, core->x, core->y, 256);
    else
        bannerOffset = -320;
}

static void UpdateStage6BossKind6(BossManager* manager, GameObject* core)
{
    switch (core->state) {
    case OBJ_STATE_SPAWNED: SetUpLastCore(manager, core); break;
    case OBJ_STATE_ACTIVE: {
        const int32_t hp = core->hitPoints;
        const int32_t max = core->maxHitPoints;
        // The hit-point thresholds are checked lowest first. Below a third, the mode rises to last
        // stand; below two thirds, only the opening moves on to regroup. E.g. with max 300000,
        // under 100000 is last stand and under 200000 is regroup.
        if (hp < max / 3)
            RaiseBattleMode(core, MODE_LAST_STAND);
        else if (hp < max * 2 / 3 && BattleModeOf(core) <= MODE_OPENING)
            SetControllerWork(core, CTL_MODE, MODE_REGROUP);
        const int32_t mode = BattleModeOf(core);
        // The core turns intangible while regrouping and takes the normal class from hanging on;
        // in the opening its class stays as set up.
        if (mode == MODE_REGROUP) core->hitClass = HIT_CLASS_INTANGIBLE;
        if (mode == MODE_HANGING || mode == MODE_LAST_STAND) core->hitClass = HIT_CLASS_NORMAL;
        if (EnemyStarted(core)) CoreActive(manager, core, mode);
        break;
    }
    case OBJ_STATE_DYING: CoreDeathStep(manager, core); break;
    default: break;
    }
    // This runs after the state step, in every state. The side layers show row 6 in the opening
    // and in last stand and row 1 otherwise, and the gauge is reported every frame.
    const int32_t mode = BattleModeOf(core);
    const int32_t sideRow = mode == MODE_OPENING || mode == MODE_LAST_STAND ? 6 : 1;
    core->partSprite[0] = core->partSprite[1] = sideRow;
    ReportCoreGauge(core);
}

static void UpdateStage6BossKind2(BossManager* manager, GameObject* eye)
{
    switch (eye->state) {
    case OBJ_STATE_SPAWNED:
        SetUpSmallPart(eye);
        // work[4] holds the eye's aim, starting at 256.
        eye->work[4] = 256;
        break;
    case OBJ_STATE_ACTIVE: {
        const GameObject* core = GetParent(eye);
        // The eye copies the mode only when its parent really is the kind-6 core; otherwise it
        // uses 0.
        eye->work[6] = core != nullptr && core->kind == 6 ? core->work[6] : 0;
        if (!EnemyStarted(eye)) break;
        FollowRigidly(eye);
        AgeTick(eye);
        const int32_t charge = core ? core->work[5] : 0;
        // A charge of 40 to 44 refreshes work[4] with the aim at the player. From 45 on, the
        // attached bullet of type 33 is fired on every frame, with the eye passed along.
        if (charge >= 45)
            FireAttachedBullet(manager->player, manager->bulletsB, eye->x, eye->y, 80, 0, 33, -1, eye);
        else if (charge >= 40)
            eye->work[4] = AimAt(manager, eye->x, eye->y);
        break;
    }
    case OBJ_STATE_DYING:
        // Two quiet frames.
        if (eye->step >= 0) eye->step = -1;
        // The first dying frame leaves step at -2; the second takes it to -3 and removes the eye.
        eye->step -= 1;
        if (eye->step < -2) eye->state = OBJ_STATE_REMOVE;
        break;
    default: break;
    }
}

// ===================================== the upper body and its turrets =====================================

static const SpreadPoint upperBodyBlasts[10] = {{-180, 72}, {-90, -80}, {-90, 0}, {-90, 57}, {180, 72},
                                               {90, -80},  {90, 0},    {90, 57},  {0, 55},   {0, -38}};

static void SetUpUpperBody(const BossManager* manager, GameObject* body)
{
    SetUpBoss(body, UPPER_BODY_HIT_POINTS, HIT_CLASS_NORMAL);
    // The boxes are a low band, a centre circle and two side struts at ±180 px. UpperBodySpread
    // fires from part offsets 0 and 1.
    SetBossBox(body, 0, 0, 61, 200, 27);
    SetBossBox(body, 1, 0, -28, 102, 102);
    SetBossBox(body, 2, -180, 67, 16, 61);
    SetBossBox(body, 3, 180, 67, 16, 61);
    SetBossLayer(body, 0, 9, 0, 256, -179, 69);
    SetBossLayer(body, 1, 9, 0, 256, 179, 69);
    // Two turrets (kind 3) hang 127 px below the side layers.
    AttachPart(manager, body, 3, -179, 127, 256, 0);
    AttachPart(manager, body, 3, 179, 127, 256, 0);
}

static void UpperBodySpread(const BossManager* manager, const GameObject* body)
{
    // Forty passes, each firing one bullet per side. Each bullet takes that side's stored aim plus
    // an offset of -30..30 (-40..40 on hard) and a speed of 20..39, for non-negative draws.
    const int32_t range = HardOrInsane() ? 81 : 61;
    const int32_t half = range / 2;
    const int32_t lx = body->x + body->partOffsetX[0], ly = body->y + body->partOffsetY[0];
    const int32_t rx = body->x + body->partOffsetX[1], ry = body->y + body->partOffsetY[1];
    for (int32_t i = 0; i < 40; ++i) {
        const int32_t r1 = GameRand();
        const int32_t r2 = GameRand();
        const int32_t r3 = GameRand();
        const int32_t r4 = GameRand();
        Fire(manager, lx, ly, r2 % 20 + 20, body->work[1] + r1 % range - half, 0);
        Fire(manager, rx, ry, r4 % 20 + 20, body->work[2] + r3 % range - half, 0);
    }
}

static void UpperBodyActive(const BossManager* manager, GameObject* body)
{
    FollowRigidly(body);
    AgeTick(body);
    // At each ScaleInterval(240) gate while idle, work[3] runs 1, 2, 3, 4, then cycles 2, 3, 4.
    // Only 3 and 4 arm the spread and store an aim from each muzzle.
    if (body->age % ScaleInterval(240) == 0 && body->work[0] == 0) {
        body->work[3] += 1;
        if (body->work[3] > 4) body->work[3] = 2;
        if (body->work[3] > 2) {
            body->work[0] = 1;
            body->work[1] = AimAt(manager, body->x + body->partOffsetX[0], body->y + body->partOffsetY[0]);
            body->work[2] = AimAt(manager, body->x + body->partOffsetX[1], body->y + body->partOffsetY[1]);
        }
    }
    // On every ScaleInterval(4) tick, an armed body opens its muzzle frame by 1. On passing 4 it
    // fires the spread once and disarms, and the frame then closes back a step per tick.
    if (body->age % ScaleInterval(4) == 0) {
        if (body->work[0] == 0) {
            if (body->partFrame[0] > 0) body->partFrame[0] -= 1;
        } else {
            body->partFrame[0] += 1;
            if (body->partFrame[0] > 4) {
                body->partFrame[0] = 4;
                body->work[0] = 0;
                UpperBodySpread(manager, body);
            }
        }
    }
    body->partFrame[1] = body->partFrame[0];
}

static void UpperBodyDeathStep(const BossManager* manager, GameObject* body)
{
    // This death alone pushes the fight into regroup, even if the core still has two thirds of its
    // hit points.
    RaiseBattleMode(body, MODE_REGROUP);
    ClearParentSlot(body);
    // Step 47 is the last frame: rings at both struts, then step reaches 48 and the body is
    // removed.
    if (body->step == 47) {
        BlastRing(manager, body->x - 180 * PX, body->y + 72 * PX);
        BlastRing(manager, body->x + 180 * PX, body->y + 72 * PX);
        PlaySoundEffect(SOUND_BIG_EXPLOSION);
    }
    body->step += 1;
    if (body->step % 8 == 0) SpreadBlasts(manager, body, upperBodyBlasts, 10);
    if (body->step >= 48) {
        SpawnExplosion(manager->particles, body->x, body->y, 20, 0, 3, 0, 8);
        body->state = OBJ_STATE_REMOVE;
    }
}

static void UpdateStage6BossKind9(BossManager* manager, GameObject* body)
{
    switch (body->state) {
    case OBJ_STATE_SPAWNED: SetUpUpperBody(manager, body); break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(body)) UpperBodyActive(manager, body);
        // It breaks away as soon as the boss regroups.
        if (BattleModeOf(body) > MODE_OPENING) body->state = OBJ_STATE_DYING;
        break;
    case OBJ_STATE_DYING: UpperBodyDeathStep(manager, body); break;
    default: break;
    }
}

static void UpdateStage6BossKind3(BossManager* manager, GameObject* turret)
{
    switch (turret->state) {
    case OBJ_STATE_SPAWNED:
        SetUpSmallPart(turret);
        turret->angle = 256;
        SetBossLayer(turret, 0, 3, 0, 256, 0, 0);
        SetBossLayer(turret, 1, 3, 1, 256, 0, 0);
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(turret)) break;
        FollowRigidly(turret);
        AgeTick(turret);
        // This uses the same 240-frame gate as the upper body. work[3] cycles 1 to 6 and any value
        // above 1 starts a burst, so five of every six gates fire.
        if (turret->age % ScaleInterval(240) == 0 && turret->work[0] == 0) {
            turret->work[3] += 1;
            if (turret->work[3] > 6) turret->work[3] = 1;
            if (turret->work[3] > 1) turret->work[0] = 1;
        }
        // An idle turret tracks the player with a turn step of 4. A burst fires every 4th frame
        // from 31 px along the barrel, with work[0] running 1 to 9, which makes nine shots.
        if (turret->work[0] == 0) {
            turret->angle = TurnTowardAngle(AimAt(manager, turret->x, turret->y), turret->angle, 4);
            turret->partAngle[0] = turret->angle;
        } else if (turret->age % 4 == 0) {
            Fire(manager, OffsetXAlongHeading(turret->x, 0, 31, turret->angle),
                 OffsetYAlongHeading(turret->y, 0, 31, turret->angle), 24, turret->angle, 1);
            turret->work[0] += 1;
            if (turret->work[0] >= 10) turret->work[0] = 0;
        }
        break;
    case OBJ_STATE_DYING: turret->state = OBJ_STATE_REMOVE; break;
    default: break;
    }
}

// ===================================== the lower hull, the lower core and its guns =====================================

static const SpreadPoint hullBlasts[8] = {{-100, -140}, {-129, 0}, {-142, 134}, {0, -140},
                                          {0, 0},       {100, -140}, {129, 0},  {142, 134}};

static void SetUpLowerHull(const BossManager* manager, GameObject* hull)
{
    // The lower core (kind 12) attaches in the hull's slot 0, 283 px down; childAlive[0] later
    // tells whether it still lives.
    AttachPart(manager, hull, 12, 0, 283, 256, 0);
    SetUpBoss(hull, LOWER_HULL_HIT_POINTS, HIT_CLASS_INTANGIBLE);
    hull->dropItem = 0;
    hull->speed = 9;
    // angle2 is reused as the spinning fire angle in LowerHullActive.
    hull->angle2 = 0;
    SetBossBox(hull, 0, 0, -40, 107, 138);
    SetBossBox(hull, 1, -154, 76, 11, 114);
    SetBossBox(hull, 2, 154, 76, 11, 114);
    SetBossBox(hull, 3, 0, -90, 140, 55);
    SetBossLayer(hull, 0, 10, 0, 256, -169, 234);
    SetBossLayer(hull, 1, 10, 4, 256, 169, 234);
    SetBossLayer(hull, 2, 21, 6, 256, 0, 107);
}

static void DockHull(const BossManager* manager, GameObject* hull)
{
    // animFrame 1 is set from the first docking frame on; UpdateStage6BossKind11 runs
    // LowerHullActive only once it is set.
    hull->animFrame = 1;
    hull->partSprite[0] = hull->partSprite[1] = 11;
    // Each frame, offsetY moves by the heading-768 table entry times 64 until it is no longer
    // above HULL_DOCKED_OFFSET; it then snaps to that offset.
    hull->vy = sinTable[768] * 64;
    hull->offsetY += hull->vy;
    if (hull->offsetY > HULL_DOCKED_OFFSET) return;
    hull->vy = 0;
    hull->offsetY = HULL_DOCKED_OFFSET;
    // Docking moves the shared step to 4, which starts RegroupStep's climb.
    SetControllerWork(hull, CTL_MOVE_STEP, 4);
    for (int32_t i = 0; i < 64; ++i) {
        // The headings come out as 0, 1 or 2 only; kept, the sparks' spread comes from their own draws.
        const int32_t r = GameRand();
        SpawnImpactSparks(manager->particles, hull->x, hull->y - 187 * PX, 2000, (r % 361) / 180);
    }
    PlaySoundEffect(SOUND_DOCKING);
}

static void HullSideSalvo(const BossManager* manager, const GameObject* hull)
{
    const int32_t lx = hull->x + hull->partOffsetX[0], ly = hull->y + hull->partOffsetY[0];
    const int32_t rx = hull->x + hull->partOffsetX[1], ry = hull->y + hull->partOffsetY[1];
    // Hard and insane add two shots per side at 192 and 320, which is 256 ± 64.
    if (HardOrInsane()) {
        Fire(manager, lx, ly, 24, 192, 6);
        Fire(manager, lx, ly, 24, 320, 6);
        Fire(manager, rx, ry, 24, 192, 6);
        Fire(manager, rx, ry, 24, 320, 6);
    }
    Fire(manager, lx, ly, 24, 256, 6);
    Fire(manager, rx, ry, 24, 256, 6);
}

static void LowerHullActive(const BossManager* manager, GameObject* hull)
{
    FollowRigidly(hull);
    AgeTick(hull);
    hull->cycle = (hull->cycle + 1) % 65535;
    // The cycle position picks the ring interval: 12 frames below 381, 24 up to 490 and 36 up to
    // 599. The spin step is 4, or 7 for the last 99 frames of each 300.
    hull->work[0] = hull->cycle % 600 > 490 ? 36 : hull->cycle % 600 > 380 ? 24 : 12;
    hull->work[2] = hull->cycle % 300 > 200 ? 7 : 4;
    hull->angle2 = WrapAngle(hull->angle2 + hull->work[2]);
    if (hull->childAlive[0] != 0) {
        // While the lower core lives the hull only turns.
        hull->cycle = 0;
    } else {
        // Fires on the three frames where the age modulo the interval is 0, 1 or 2. Each firing
        // frame sends eight bullets: four at right angles plus their mirrors about heading 0.
        if (hull->age % ScaleInterval(hull->work[0]) <= 2) {
            for (int32_t o = 0; o < 1024; o += 256) {
                Fire(manager, hull->x, hull->y - 25 * PX, 24, o + hull->angle2, 1);
                Fire(manager, hull->x, hull->y - 25 * PX, 24, 1024 - o - hull->angle2, 1);
            }
        }
        // In the first 350 frames of each 600-frame cycle, the side guns arm at every
        // ScaleInterval(120) gate.
        if (hull->cycle % 600 < 350 && hull->work[3] == 0 && hull->age % ScaleInterval(120) == 0) hull->work[3] = 1;
    }
    // An armed side gun opens one frame per 4-frame tick. Passing 2 fires the salvo once, holds
    // frame 3 and disarms.
    if (hull->age % 4 == 0) {
        if (hull->work[3] == 0) {
            if (hull->partFrame[0] > 0) hull->partFrame[0] -= 1;
        } else {
            hull->partFrame[0] += 1;
            if (hull->partFrame[0] > 2) {
                hull->partFrame[0] = 3;
                HullSideSalvo(manager, hull);
                hull->work[3] = 0;
            }
        }
    }
}

// The falling death of the hull and the lower core: about 120 frames, a ring at the end.
static void FallingDeathStep(const BossManager* manager, GameObject* part, const SpreadPoint* blasts, int32_t count)
{
    AgeTick(part);
    // The part falls along heading 256, with speed growing by 1 each frame.
    part->y += sinTable[256] * part->speed;
    part->speed += 1;
    ClearParentSlot(part);
    if (part->step % 4 == 0) SpawnExplosion(manager->particles, part->x, part->y, 20, 0, 3, 1, 8);
    part->step += 1;
    // The blast rhythm uses age, which AgeTick has already advanced this frame.
    if (part->age % 8 == 0) SpreadBlasts(manager, part, blasts, count);
    if (part->step > 120) {
        part->state = OBJ_STATE_REMOVE;
        BlastRing(manager, part->x, part->y);
        PlaySoundEffect(SOUND_BIG_EXPLOSION);
        whiteFlash = 196;
    }
    // Bullet cancelling is renewed on every dying frame, the last one included.
    cancelBulletsTimer = 3;
}

static void UpdateStage6BossKind11(BossManager* manager, GameObject* hull)
{
    switch (hull->state) {
    case OBJ_STATE_SPAWNED: SetUpLowerHull(manager, hull); break;
    case OBJ_STATE_ACTIVE:
        // Mirrors the controller's step into work[1]. The lower core reads it through
        // ParentWork(core, 1) to know the hull has docked, at step 3 or later.
        hull->work[1] = ControllerWork(hull, CTL_MOVE_STEP);
        hull->work[6] = BattleModeOf(hull);
        if (ControllerWork(hull, CTL_MOVE_STEP) == 3) DockHull(manager, hull);
        // Once the lower core is gone, the hull sets step 7 on every frame, which turns the
        // controller's hang into the sway.
        if (hull->childAlive[0] == 0) SetControllerWork(hull, CTL_MOVE_STEP, 7);
        // The hull becomes hittable only when both hanging and step 7 hold.
        if (BattleModeOf(hull) >= MODE_HANGING && ControllerWork(hull, CTL_MOVE_STEP) == 7)
            hull->hitClass = HIT_CLASS_NORMAL;
        // Before the docking the hull waits where it was attached.
        if (hull->animFrame == 1 && EnemyStarted(hull)) LowerHullActive(manager, hull);
        // Last stand ends the hull.
        if (BattleModeOf(hull) > MODE_HANGING) hull->state = OBJ_STATE_DYING;
        hull->partFrame[1] = hull->partFrame[0] + 4;
        break;
    case OBJ_STATE_DYING:
        // However the hull came to be dying, the mode is at least last stand from here on.
        RaiseBattleMode(hull, MODE_LAST_STAND);
        FallingDeathStep(manager, hull, hullBlasts, 8);
        break;
    default: break;
    }
    // Once the lower core is gone, layer 2 cycles frames 0 to 3 every 4 stage frames, in any
    // state.
    if (hull->childAlive[0] == 0 && stageFrame % 4 == 0) {
        hull->partFrame[2] += 1;
        if (hull->partFrame[2] > 3) hull->partFrame[2] = 0;
    }
}

static const SpreadPoint lowerCoreBlasts[9] = {{-61, -128}, {-101, 0}, {-121, 115}, {0, -128}, {0, 0},
                                               {0, 115},    {61, -128}, {101, 0},   {121, 115}};

static void UpdateStage6BossKind12(BossManager* manager, GameObject* core)
{
    switch (core->state) {
    case OBJ_STATE_SPAWNED:
        SetUpBoss(core, LOWER_CORE_HIT_POINTS, HIT_CLASS_INTANGIBLE);
        core->speed = 0;
        SetBossBox(core, 0, 0, 99, 150, 75);
        SetBossBox(core, 1, 0, -81, 107, 107);
        SetBossLayer(core, 0, 12, 0, 256, 0, 213);
        break;
    case OBJ_STATE_ACTIVE:
        // Wakes when the hull's mirrored step reaches 3, and attaches its two guns (kinds 4 and 5)
        // once, guarded by work[0].
        if (ParentWork(core, 1) >= 3) {
            core->animFrame = 1;
            if (core->work[0] == 0) {
                AttachPart(manager, core, 4, 0, -1, 256, 0);
                AttachPart(manager, core, 5, 0, -1, 256, 0);
                core->work[0] = 1;
            }
        }
        // Hittable from hanging on.
        if (ParentWork(core, 6) >= MODE_HANGING) core->hitClass = HIT_CLASS_NORMAL;
        if (core->animFrame != 1 || !EnemyStarted(core)) break;
        FollowRigidly(core);
        AgeTick(core);
        if (core->age % 3 == 0) {
            core->partFrame[0] += 1;
            if (core->partFrame[0] > 2) core->partFrame[0] = 1;
        }
        // work[1] is the gun clock, 1 to 600, which runs only once the guns exist and the core is
        // hittable. Kind 4 fires while the clock is 1 to 399; kind 5 opens at 400 and widens past
        // 550.
        if (core->work[0] == 1 && core->hitClass == HIT_CLASS_NORMAL) {
            core->work[1] += 1;
            if (core->work[1] > 600) core->work[1] = 1;
        }
        break;
    case OBJ_STATE_DYING: FallingDeathStep(manager, core, lowerCoreBlasts, 9); break;
    default: break;
    }
}

static void SetUpGun(GameObject* gun)
{
    SetUpSmallPart(gun);
    gun->angle = 256;
}

// Three bullets at speeds 10, 24 and 38 along one line.
static void FireTriple(const BossManager* manager, const GameObject* gun, int32_t heading)
{
    static const int32_t speeds[3] = {10, 24, 38};
    for (int32_t speed : speeds) Fire(manager, gun->x, gun->y, speed, heading, 3);
}

static void GunVolley(const BossManager* manager, const GameObject* gun, int32_t e)
{
    // The volley fires a centre triple plus one mirrored pair of triples per offset, and offset 0
    // repeats the centre. E.g. easy wide gives 1 + 2 * 3 = 7 triples, which is 21 bullets.
    static const int32_t wideEasy[3] = {0, 48, 96};
    static const int32_t wideHard[5] = {0, 32, 64, 96, 128};
    static const int32_t narrowEasy[5] = {0, 6, 12, 18, 24};
    static const int32_t narrowHard[5] = {0, 12, 24, 36, 48};
    const bool hard = HardOrInsane();
    const int32_t* offsets;
    int32_t count;
    if (gun->work[3] == 1) {
        offsets = hard ? wideHard : wideEasy;
        count = hard ? 5 : 3;
    } else {
        offsets = hard ? narrowHard : narrowEasy;
        count = 5;
    }
    FireTriple(manager, gun, e);
    for (int32_t i = 0; i < count; ++i) {
        FireTriple(manager, gun, e + offsets[i]);
        FireTriple(manager, gun, e - offsets[i]);
    }
}

static void UpdateStage6BossKind4(BossManager* manager, GameObject* gun)
{
    switch (gun->state) {
    case OBJ_STATE_SPAWNED: SetUpGun(gun); break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(gun)) break;
        FollowRigidly(gun);
        AgeTick(gun);
        const int32_t clock = ParentWork(gun, 1);
        // Each armed burst flips work[3] between 1 and 2: 1 picks the wide offsets, 2 the narrow
        // ones.
        if (clock >= 1 && clock <= 399 && gun->age % ScaleInterval(120) == 0 && gun->work[0] == 0) {
            gun->work[3] += 1;
            if (gun->work[3] > 2) gun->work[3] = 1;
            gun->work[0] = 1;
        }
        if (gun->age % 4 != 0) break;
        if (gun->work[0] == 0) {
            if (gun->animFrame > 0) gun->animFrame -= 1;
        } else {
            gun->animFrame += 1;
            // The gun opens one frame per 4-frame tick. At 4 it fires once, aimed at the player,
            // then holds frame 3 and disarms.
            if (gun->animFrame >= 4) {
                gun->animFrame = 3;
                GunVolley(manager, gun, AimAt(manager, gun->x, gun->y));
                gun->work[0] = 0;
            }
        }
        break;
    }
    case OBJ_STATE_DYING: gun->state = OBJ_STATE_REMOVE; break;
    default: break;
    }
}

// One muzzle's spread of the kind-5 gun, by the gun clock and difficulty.
static void GunSpread(const BossManager* manager, int32_t x, int32_t y, int32_t aim, int32_t clock)
{
    int32_t count, first, speed;
    // The spread is symmetric about the aim; e.g. count 5 with first -120 fires at aim -120, -60,
    // 0, 60 and 120.
    if (clock > 550) {
        count = HardOrInsane() ? 7 : 5;
        first = HardOrInsane() ? -180 : -120;
        speed = HardOrInsane() ? 45 : 40;
    } else {
        count = HardOrInsane() ? 6 : 4;
        first = HardOrInsane() ? -150 : -90;
        speed = HardOrInsane() ? 45 : difficulty == DIFFICULTY_EASY ? 30 : 40;
    }
    for (int32_t i = 0; i < count; ++i) Fire(manager, x, y, speed, aim + 60 * i + first, 2);
}

static void UpdateStage6BossKind5(BossManager* manager, GameObject* gun)
{
    switch (gun->state) {
    case OBJ_STATE_SPAWNED:
        SetUpGun(gun);
        SetBossLayer(gun, 0, 5, 0, 256, -105, 0);
        SetBossLayer(gun, 1, 5, 4, 256, 105, 0);
        break;
    case OBJ_STATE_ACTIVE: {
        if (EnemyStarted(gun)) {
            FollowRigidly(gun);
            AgeTick(gun);
            const int32_t clock = ParentWork(gun, 1);
            const bool tick = gun->age % 4 == 0;
            // Below 400 the shutters close and the aim counter resets. From 400 on they open one
            // frame per tick, up to 3.
            if (clock < 400) {
                if (tick && gun->partFrame[0] > 0) gun->partFrame[0] -= 1;
                gun->work[0] = 0;
            } else if (tick && gun->partFrame[0] < 3) {
                gun->partFrame[0] += 1;
            }
            const int32_t lx = gun->x + gun->partOffsetX[0], ly = gun->y + gun->partOffsetY[0];
            const int32_t rx = gun->x + gun->partOffsetX[1], ry = gun->y + gun->partOffsetY[1];
            // Once fully open, work[0] counts to 4. At 4 both muzzles lock their aims, which hold
            // for the rest of the open phase.
            if (gun->partFrame[0] == 3 && gun->work[0] < 4) {
                gun->work[0] += 1;
                if (gun->work[0] == 4) {
                    gun->work[1] = AimAt(manager, lx, ly);
                    gun->work[2] = AimAt(manager, rx, ry);
                }
            }
            // Fires every 4th frame once the aims are locked and the clock is past 400.
            if (gun->work[0] > 3 && tick && clock > 400) {
                GunSpread(manager, lx, ly, gun->work[1], clock);
                GunSpread(manager, rx, ry, gun->work[2], clock);
            }
        }
        gun->partFrame[1] = gun->partFrame[0] + 4;
        break;
    }
    case OBJ_STATE_DYING: gun->state = OBJ_STATE_REMOVE; break;
    default: break;
    }
}

// ===================================== the arms and claw tips =====================================

// The base angle of an arm (and its tip) by the arm's slot in the controller.
static int32_t ArmBaseAngle(int32_t slot)
{
    // Indexed by slot. Slots 0 and 1 are not arms and give 0; e.g. slot 3 gives 512.
    static const int32_t angles[8] = {0, 0, 384, 512, 640, 128, 0, 896};
    return slot >= 2 && slot <= 7 ? angles[slot] : 0;
}

// Whether the arm swings back (work[4] down) this frame; the slots keep their phases apart.
static bool ArmSwingsBack(int32_t slot, int32_t age)
{
    // Within each 120 frames: slots 2 and 7 swing back in the second half, 3 and 5 in the first 31
    // frames and the last 29, and 4 and 6 in the first half.
    const int32_t a = age % 120;
    switch (slot) {
    case 2:
    case 7: return a >= 60;
    case 3:
    case 5: return a <= 30 || a > 90;
    case 4:
    case 6: return a <= 60;
    default: return false;
    }
}

static void SetUpArm(const BossManager* manager, GameObject* arm)
{
    // The claw tip (kind 10) attaches in the arm's slot 0.
    AttachPart(manager, arm, 10, 0, 0, 256, 0);
    SetUpSmallPart(arm);
    SetBossBox(arm, 0, 0, 0, 59, 60);
    arm->exemptFlag = 1;
    SetBossLayer(arm, 0, arm->kind == 7 ? 7 : 8, 0, 256, 0, 0);
    arm->work[5] = ArmBaseAngle(arm->slot);
    // A new arm starts fully retracted.
    arm->work[1] = ARM_RETRACTION;
}

static void ArmActive(GameObject* arm)
{
    const bool left = arm->kind == 7;
    // b is the swing, work[4] in -32..32, added to the base angle.
    const int32_t b = WrapAngle(arm->work[4] + arm->work[5]);
    arm->angle = b;
    const GameObject* controller = GetParent(arm);
    if (controller != nullptr) {
        // The arm sits back from its mount by work[1] along the reversed heading, so a fresh arm
        // starts pulled back and slides in one step per frame.
        const int32_t back = WrapAngle(b + 512);
        arm->x = controller->x + arm->offsetX + OffsetXAlongHeading(0, 0, arm->work[1], back);
        arm->y = controller->y + arm->offsetY + OffsetYAlongHeading(0, 0, arm->work[1], back);
    }
    // Part 0 is the joint, 59 along b. Part 1 adds the arm's own position, so it holds the claw
    // point in field coordinates, 48 past the joint along o; TipToClawPoint copies it directly.
    arm->partOffsetX[0] = OffsetXAlongHeading(0, 0, 59, b);
    arm->partOffsetY[0] = OffsetYAlongHeading(0, 0, 59, b);
    const int32_t o = WrapAngle(b + arm->work[3] + arm->work[2]);
    arm->partOffsetX[1] = OffsetXAlongHeading(arm->x + arm->partOffsetX[0], 0, 48, o);
    arm->partOffsetY[1] = OffsetYAlongHeading(arm->y + arm->partOffsetY[0], 0, 48, o);
    arm->partAngle[0] = o;
    AgeTick(arm);
    if (arm->work[1] > 0) arm->work[1] -= 1;
    // Bending and swinging wait until the retraction reaches 0.
    if (arm->work[1] > 0) return;
    // Left arms bend work[2] down to -96 and right arms up to 96, one per frame. With work[3] = -2
    // * work[4], the claw angle is base - swing + bend; e.g. swing 32 on a fully bent right arm
    // gives base + 64.
    if (left)
        arm->work[2] = arm->work[2] - 1 < -96 ? -96 : arm->work[2] - 1;
    else
        arm->work[2] = arm->work[2] + 1 > 96 ? 96 : arm->work[2] + 1;
    if (ArmSwingsBack(arm->slot, arm->age))
        arm->work[4] = arm->work[4] - 2 < -32 ? -32 : arm->work[4] - 2;
    else
        arm->work[4] = arm->work[4] + 2 > 32 ? 32 : arm->work[4] + 2;
    arm->work[3] = -2 * arm->work[4];
}

// Its tip was destroyed (or the fight is over): the arm explodes and, while the fight goes on,
// grows back retracted.
static void ArmBroken(const BossManager* manager, GameObject* arm)
{
    arm->animFrame = 0;
    SpawnExplosion(manager->particles, arm->x, arm->y, 20, 0, 3, 1, 8);
    CornerBlasts(manager, arm, 24, 2);
    // A battlePhase above BATTLE_PHASE_EXTRA means the fight goes on. The arm restarts retracted
    // with the swing zeroed, and since its delay is already spent, it reappears on the next frame.
    if (battlePhase > BATTLE_PHASE_EXTRA) {
        arm->step = 0;
        arm->state = OBJ_STATE_ACTIVE;
        arm->animFrame = 1;
        arm->partFrame[0] = 1;
        arm->work[0] = 0;
        arm->work[1] = ARM_RETRACTION;
        arm->work[2] = arm->work[3] = arm->work[4] = 0;
        return;
    }
    // Otherwise step counts up, and the arm is removed once step passes 1.
    arm->step += 1;
    if (arm->step > 1) arm->state = OBJ_STATE_REMOVE;
}

static void UpdateArm(BossManager* manager, GameObject* arm)
{
    switch (arm->state) {
    case OBJ_STATE_SPAWNED: SetUpArm(manager, arm); break;
    case OBJ_STATE_ACTIVE:
        // An arm stays hidden at step 0 until the mode passes hanging, then waits out its own
        // delay before it appears.
        arm->work[6] = ParentWork(arm, CTL_MODE);
        if (arm->step == 0 && arm->work[6] > MODE_HANGING) {
            arm->delay -= 1;
            if (arm->delay < 0) {
                arm->step = 1;
                arm->animFrame = 1;
                arm->partFrame[0] = 1;
            }
        }
        if (arm->step == 1) ArmActive(arm);
        break;
    case OBJ_STATE_FINISHED: ArmBroken(manager, arm); break;
    default: break;
    }
}

// Both arm kinds share one update; the kind only decides the side, in SetUpArm and ArmActive.
static void UpdateStage6BossKind7(BossManager* manager, GameObject* arm) { UpdateArm(manager, arm); }
static void UpdateStage6BossKind8(BossManager* manager, GameObject* arm) { UpdateArm(manager, arm); }

static void TipShot(const BossManager* manager, const GameObject* tip, int32_t side, int32_t ahead, int32_t speed,
                    int32_t heading, int32_t kind)
{
    // The shot starts at a point offset sideways and ahead of the tip along its own heading.
    const int32_t f = tip->angle;
    Fire(manager, OffsetXAlongHeading(tip->x, side, ahead, f), OffsetYAlongHeading(tip->y, side, ahead, f), speed,
         heading, kind);
}

static void TipLaunch(const BossManager* manager, const GameObject* tip, int32_t kind)
{
    const int32_t f = tip->angle;
    SpawnEnemy(kind, manager->enemies, OffsetXAlongHeading(tip->x, 0, 33, f), OffsetYAlongHeading(tip->y, 0, 33, f),
               f);
}

static void TipWeapon(const BossManager* manager, GameObject* tip)
{
    const int32_t f = tip->angle;
    // The tip's clock work[1] runs 0 to 160; the tip is armed for values 81 to 160, the second
    // half of each cycle.
    const bool armed = tip->work[1] > 80;
    // animFrame is the weapon, 1 to 6, drawn once when the tip appears.
    switch (tip->animFrame) {
    case 1:
        if (tip->age % ScaleInterval(32) == 0 && armed) TipShot(manager, tip, 0, 38, 32, f, 5);
        break;
    case 2:
        if (tip->age % ScaleInterval(160) != 0) break;
        // A three-way shot at the heading and ±80. Hard and insane add four slower shots at ±40
        // and ±120.
        TipShot(manager, tip, 21, 14, 20, f - 80, 2);
        TipShot(manager, tip, 0, 21, 20, f, 2);
        TipShot(manager, tip, -21, 14, 20, f + 80, 2);
        if (HardOrInsane()) {
            TipShot(manager, tip, 21, 14, 16, f - 120, 2);
            TipShot(manager, tip, 0, 21, 16, f - 40, 2);
            TipShot(manager, tip, 0, 21, 16, f + 40, 2);
            TipShot(manager, tip, -21, 14, 16, f + 120, 2);
        }
        break;
    case 3:
        if (tip->age % ScaleInterval(12) == 0 && armed) TipLaunch(manager, tip, 25);
        break;
    case 4:
        // A beam cycle. From 101 it stores the heading in work[4] and fires the attached bullet
        // every frame: kind 24 below 150, kind 9 after. Past 200 it resets. TipActive stops
        // turning at 125, so the beam holds its line.
        tip->work[0] += 1;
        if (tip->work[0] > 100) {
            tip->work[4] = f;
            const int32_t kind = tip->work[0] < 150 ? 24 : 9;
            FireAttachedBullet(manager->player, manager->bulletsB, tip->x, tip->y, 120, 0, kind, -1, tip);
        }
        if (tip->work[0] > 200) tip->work[0] = 0;
        break;
    case 5:
        if (tip->age % ScaleInterval(48) == 0 && armed) TipLaunch(manager, tip, 5);
        break;
    case 6:
        if (tip->age % ScaleInterval(120) == 0 && armed) TipShot(manager, tip, 0, 36, 20, f, 12);
        break;
    default: break;
    }
}

static void TipToClawPoint(GameObject* tip)
{
    const GameObject* arm = GetParent(tip);
    if (arm == nullptr) return;
    // Copies the arm's claw point, which is already in field coordinates.
    tip->x = arm->partOffsetX[1];
    tip->y = arm->partOffsetY[1];
}

static void TipActive(const BossManager* manager, GameObject* tip)
{
    // The tip is hittable on every active frame.
    tip->hitClass = HIT_CLASS_NORMAL;
    TipToClawPoint(tip);
    AgeTick(tip);
    // No aiming or firing while the parent arm is still retracting (its work[1] is non-zero).
    if (ParentWork(tip, 1) != 0) return;
    tip->work[1] += 1;
    if (tip->work[1] > 160) tip->work[1] = 0;
    // Kept on purpose: the clamp pins every upward aim to 448, so the tips never aim up.
    const int32_t e = Clamp(AimAt(manager, tip->x, tip->y), 64, 448);
    if (tip->work[0] < 125) tip->angle = TurnTowardAngle(e, tip->angle, 8);
    TipWeapon(manager, tip);
}

static void UpdateStage6BossKind10(BossManager* manager, GameObject* tip)
{
    switch (tip->state) {
    case OBJ_STATE_SPAWNED: {
        SetUpBoss(tip, CLAW_TIP_HIT_POINTS, HIT_CLASS_INTANGIBLE);
        tip->scoreValue = 0;
        SetBossBox(tip, 0, 0, 0, 18, 18);
        tip->exemptFlag = 1;
        const GameObject* arm = GetParent(tip);
        // The base angle comes from the parent arm's slot, or 0 without a parent; it is kept in
        // work[5] for each regrowth.
        tip->work[5] = ArmBaseAngle(arm ? arm->slot : 0);
        tip->angle = tip->work[5];
        break;
    }
    case OBJ_STATE_ACTIVE:
        // The tip appears at last stand, after its own delay, with a weapon from one random draw.
        if (tip->step == 0 && ParentWork(tip, 6) > MODE_HANGING) {
            tip->delay -= 1;
            if (tip->delay < 0) {
                tip->step = 1;
                const int32_t weapon = GameRand();
                tip->animFrame = weapon % 6 + 1;
            }
        }
        if (tip->step == 1) TipActive(manager, tip);
        // Once battlePhase drops to BATTLE_PHASE_EXTRA or below, every active tip goes to dying,
        // which breaks its arm.
        if (battlePhase <= BATTLE_PHASE_EXTRA) tip->state = OBJ_STATE_DYING;
        break;
    case OBJ_STATE_DYING: {
        GameObject* arm = GetParent(tip);
        // Putting the arm in FINISHED makes its next update run ArmBroken.
        if (arm != nullptr) arm->state = OBJ_STATE_FINISHED;
        SpawnExplosion(manager->particles, tip->x, tip->y, 20, 0, 3, 1, 8);
        tip->step += 1;
        // After two dying frames the tip goes to FINISHED. If the fight goes on, FINISHED regrows
        // it at full hit points and base angle; otherwise it removes the tip.
        if (tip->step >= 2) {
            CornerBlasts(manager, tip, 24, 2);
            tip->state = OBJ_STATE_FINISHED;
        }
        break;
    }
    case OBJ_STATE_FINISHED:
        tip->step = 0;
        tip->animFrame = 0;
        tip->hitClass = HIT_CLASS_INTANGIBLE;
        if (battlePhase > BATTLE_PHASE_EXTRA) {
            tip->hitPoints = CLAW_TIP_HIT_POINTS;
            tip->state = OBJ_STATE_ACTIVE;
            tip->angle = tip->work[5];
            tip->work[0] = 0;
            TipToClawPoint(tip);
        } else {
            tip->state = OBJ_STATE_REMOVE;
        }
        break;
    default: break;
    }
}

// ===================================== dispatch =====================================

void UpdateStage6Boss(BossManager* manager, GameObject* boss)
{
    // Kinds 21 and up belong to the extra boss that the core spawns; any other unknown kind is
    // ignored.
    if (boss->kind >= 21) {
        UpdateExtraBoss(manager, boss);
        return;
    }
    switch (boss->kind) {
    case 1: UpdateStage6BossKind1(manager, boss); break;
    case 2: UpdateStage6BossKind2(manager, boss); break;
    case 3: UpdateStage6BossKind3(manager, boss); break;
    case 4: UpdateStage6BossKind4(manager, boss); break;
    case 5: UpdateStage6BossKind5(manager, boss); break;
    case 6: UpdateStage6BossKind6(manager, boss); break;
    case 7: UpdateStage6BossKind7(manager, boss); break;
    case 8: UpdateStage6BossKind8(manager, boss); break;
    case 9: UpdateStage6BossKind9(manager, boss); break;
    case 10: UpdateStage6BossKind10(manager, boss); break;
    case 11: UpdateStage6BossKind11(manager, boss); break;
    case 12: UpdateStage6BossKind12(manager, boss); break;
    default: break;
    }
}
