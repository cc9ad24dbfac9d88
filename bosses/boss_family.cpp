// The boss family: the walk with its shared rules, the fights, and the roles' deaths.
#include "bosses/boss_family.h"

#include "bosses/bosses.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "enemies/player_contact.h"
#include "platform/random.h"

// The fixed-point scale of positions, as in the other boss files.
enum { PX = 1024 };

// ---- Dispatch

enum { BOSS_KIND_COUNT = 32, CULL_MARGIN = 120 };

// Stages with a handler, one bit per stage (bit s for stage s).
#define ON(s) (1 << (s))
// Bit s is set when stage s has a handler for the kind; stages 1 to 6 fit in bits 1 to 6, so kind
// 4 (stages 1, 5 and 6) is 0x62.
static const uint8_t bossKindStages[BOSS_KIND_COUNT] = {
    0,                                                  // 0: dropped
    ON(1) | ON(2) | ON(3) | ON(4) | ON(5) | ON(6),      // 1 final-boss controllers
    ON(1) | ON(2) | ON(3) | ON(4) | ON(5) | ON(6),      // 2
    ON(1) | ON(3) | ON(4) | ON(5) | ON(6),              // 3
    ON(1) | ON(5) | ON(6),                              // 4
    ON(1) | ON(3) | ON(5) | ON(6),                      // 5
    ON(1) | ON(2) | ON(3) | ON(4) | ON(5) | ON(6),      // 6 the cores of stages 2-6
    ON(1) | ON(2) | ON(3) | ON(4) | ON(5) | ON(6),      // 7
    ON(2) | ON(3) | ON(4) | ON(5) | ON(6),              // 8
    ON(2) | ON(3) | ON(4) | ON(6),                      // 9
    ON(3) | ON(4) | ON(6),                              // 10
    ON(6),                                              // 11
    ON(6),                                              // 12
    0, 0, 0, 0, 0, 0, 0, 0,                             // 13-20: dropped
    ON(1) | ON(2) | ON(3) | ON(4) | ON(5) | ON(6),      // 21 mid-boss and extra-boss controllers
    ON(1) | ON(2) | ON(3) | ON(4) | ON(5) | ON(6),      // 22 their cores
    ON(1) | ON(3) | ON(4) | ON(5),                      // 23
    ON(1) | ON(3) | ON(4) | ON(5),                      // 24
    ON(1) | ON(4) | ON(5),                              // 25
    ON(1) | ON(4) | ON(5),                              // 26
    ON(1) | ON(4) | ON(5),                              // 27
    ON(1) | ON(4),                                      // 28
    ON(4),                                              // 29
    ON(4),                                              // 30
    ON(4),                                              // 31
};
#undef ON

// Kind 0, kinds 13 to 20 and anything outside the table are dropped.
static bool DroppedKind(int32_t kind) { return kind < 1 || kind >= BOSS_KIND_COUNT || (kind >= 13 && kind <= 20); }

// Returns -1 for a dropped kind, which UpdateBosses removes; 0 for a kind with no handler on this
// stage or for a stage outside 1 to 6, which is only culled; and 1 for a kind that has a handler,
// which is run. Kind 11 gives 1 on stage 6 and 0 on stage 5.
int32_t BossHandlerKnown(int32_t kind, int32_t stage)
{
    if (DroppedKind(kind)) return -1;
    if (stage < 1 || stage > 6) return 0;
    return (bossKindStages[kind] >> stage) & 1;
}

static void RunBossHandler(BossManager* manager, GameObject* boss)
{
    switch (stage) {
    case 1: UpdateStage1Boss(manager, boss); break;
    case 2: UpdateStage2Boss(manager, boss); break;
    case 3: UpdateStage3Boss(manager, boss); break;
    case 4: UpdateStage4Boss(manager, boss); break;
    case 5: UpdateStage5Boss(manager, boss); break;
    case 6: UpdateStage6Boss(manager, boss); break;
    default: break;
    }
}

// The gauges show the cores' hit points as their own handler left them.
static void CopyGauge(const GameObject* boss)
{
    const int32_t kind = boss->kind;
    // Stage 2 shows two gauges at once: kind 6 takes the first and clears the second, kind 21 the
    // first and kind 22 the second.
    if (stage == 2) {
        if (kind == 6) {
            gaugeValue[0] = boss->hitPoints;
            gaugeValue[1] = 0;
        } else if (kind == 21) {
            gaugeValue[0] = boss->hitPoints;
        } else if (kind == 22) {
            gaugeValue[1] = boss->hitPoints;
        }
        return;
    }
    // Stage 1's cores are kinds 2 and 22; stages 3 to 6 use kinds 6 and 22.
    const bool core = stage == 1 ? (kind == 2 || kind == 22) : (stage >= 3 && stage <= 6 && (kind == 6 || kind == 22));
    if (core) {
        gaugeValue[0] = boss->hitPoints;
        gaugeValue[1] = 0;
    }
}

// ---- The shared rules

static bool AliveState(const GameObject* boss)
{
    return boss->state == OBJ_STATE_SPAWNED || boss->state == OBJ_STATE_ACTIVE;
}

// An alive object that is not exempt starts dying once the stage is cleared, the boss timer
// reaches 0 or a kill-all runs; step goes back to 0 so its death steps count from the start.
static void KillByGlobalRule(GameObject* boss)
{
    if (!AliveState(boss) || boss->exemptFlag != 0) return;
    if (battlePhase == BATTLE_PHASE_CLEARED || bossTimer == 0 || killAllTimer > 0) {
        boss->state = OBJ_STATE_DYING;
        boss->step = 0;
    }
}

static void TouchPlayer(const BossManager* manager, GameObject* boss)
{
    // Intangible objects neither hurt the player nor lose hit points, and nothing touches during
    // respawn or invincibility.
    if (!AliveState(boss) || boss->hitClass < HIT_CLASS_NORMAL) return;
    if (respawnTimer != 0 || invincibleTimer != 0) return;
    GameObject* player = &manager->player->record;
    if (TestObjectHit(player, boss) != 1) return;
    PlayerTakesContact(manager->player, manager->particles, manager->sparks);
    // Class 101 armour hurts the player but takes nothing back.
    if (boss->hitClass <= HIT_CLASS_NORMAL) {
        // Only the normal class loses 80 hit points a touch; the object is destroyed with score
        // only once they fall below 0, not at 0.
        boss->hitPoints -= 80;
        if (boss->hitPoints < 0) DestroyWithScore(manager->player, manager->items, boss, manager->sparks);
    }
}

static void Cull(GameObject* boss)
{
    // The bounds lie 120 units beyond the field's half extents: with a half width of 320 a boss is
    // removed past 440 units either side.
    const int32_t w = (fieldHalfWidth + CULL_MARGIN) * PX;
    const int32_t h = (fieldHalfHeight + CULL_MARGIN) * PX;
    if (boss->x < -w || boss->x > w || boss->y < -h || boss->y > h) boss->state = OBJ_STATE_REMOVE;
}

static void FollowParentIntoDeath(GameObject* boss)
{
    // Exempt objects are skipped, so the sleeping extra boss does not follow the dying final boss.
    if (boss->parent.ptr == nullptr || boss->state == OBJ_STATE_REMOVE || boss->exemptFlag != 0) return;
    const int32_t parentState = ParentState(boss);
    // A parent removed, dying or in a later state sends a still-alive child into its death.
    if ((parentState == OBJ_STATE_REMOVE || parentState >= OBJ_STATE_DYING) && boss->state < OBJ_STATE_DYING)
        boss->state = OBJ_STATE_DYING;   // keeps its step
}

void UpdateBosses(BossManager* manager)
{
    GameObject* boss = manager->bosses->first;
    while (boss) {
        // Cleared before each object, so each handler starts from 0 whatever the one before left.
        fieldQuiet = 0;
        bool cullable = false;
        const int32_t known = BossHandlerKnown(boss->kind, stage);
        if (known == 1) {
            RunBossHandler(manager, boss);
            CopyGauge(boss);
        } else if (known == 0) {
            cullable = true;
        } else {
            boss->state = OBJ_STATE_REMOVE;
        }

        // Taken right after the handler: an object that Cull or FollowParentIntoDeath marks for
        // removal later in the frame is still counted for score now and is unlinked on the next
        // pass.
        const bool remove = boss->state == OBJ_STATE_REMOVE;
        if (!remove) KillByGlobalRule(boss);
        TouchPlayer(manager, boss);
        if (cullable) Cull(boss);
        FollowParentIntoDeath(boss);

        if (remove) {
            // RemoveNode returns the next node, which the loop goes on with.
            boss = RemoveNode(manager->bosses, boss);
            continue;
        }
        UpdateScoreMultiplier(boss);
        boss = boss->next;
    }
}

// ---- The fights

const BossFightRow bossFights[BOSS_FIGHT_COUNT] = {
    // timer  start  phase  core     blast end  twin scroll   restart end
    {3000, 3000, 9, 40000, 180, 200, 0, 0, 0, FIGHT_END_STAGE_CLEAR},         // stage 1 final
    {3000, 3000, 9, 16666, 60, 80, 0, 120000, 0, FIGHT_END_MID_BOSS},         // stage 1 mid
    {4000, 4000, 9, 60000, 180, 200, 0, 0, 0, FIGHT_END_STAGE_CLEAR},         // stage 2 final
    {3000, 3000, 8, 20000, 60, 80, 1, 239880, 1, FIGHT_END_TWIN_A},           // stage 2 twin A
    {0, 0, 0, 20000, 60, 80, 1, 0, 0, FIGHT_END_TWIN_B},                      // stage 2 twin B
    {5000, 5000, 9, 48000, 180, 200, 0, 0, 0, FIGHT_END_STAGE_CLEAR},         // stage 3 final
    {3000, 3000, 9, 30000, 60, 80, 0, 120000, 0, FIGHT_END_MID_BOSS},         // stage 3 mid
    {6000, 6000, 9, 76800, 180, 200, 0, 0, 0, FIGHT_END_STAGE_CLEAR},         // stage 4 final
    {3001, 3000, 9, 28800, 60, 80, 0, 120000, 0, FIGHT_END_MID_BOSS},         // stage 4 mid
    {7000, 7000, 9, 33000, 180, 200, 0, 0, 0, FIGHT_END_STAGE_CLEAR},         // stage 5 final
    {3000, 3000, 9, 4400, 60, 80, 0, 119840, 1, FIGHT_END_MID_BOSS},          // stage 5 mid
    {8000, 8000, 9, 186000, 180, 200, 0, 0, 0, FIGHT_END_LAST_BOSS},          // stage 6 final
    {8000, 8000, 8, 248000, 180, 200, 0, 0, 0, FIGHT_END_STAGE_CLEAR},        // stage 6 extra
};

// Indexed by DifficultyIndex: the last boss leads to the extra phase when missCount is at or below
// the limit, so index 2 with 6 misses qualifies and 7 does not; with -1 no count of 0 or more
// qualifies.
const int16_t extraBossMissLimit[4] = {-1, 3, 6, 12};

static const BossFightRow& FightRow(BossFight fight)
{
    // A fight out of range falls back to the stage 1 final row.
    if (fight < 0 || fight >= BOSS_FIGHT_COUNT) return bossFights[FIGHT_STAGE1_FINAL];
    return bossFights[fight];
}

void StartFight(BossFight fight)
{
    const BossFightRow& row = FightRow(fight);
    // Every fight counts one more boss; ControllerDeathStep takes it back.
    bossesAlive += 1;
    // A row with timer 0 or phase 0, as twin B's, keeps what the fight already running set.
    if (row.timer != 0) {
        bossTimer = row.timer;
        bossTimerStart = row.timerStart;
    }
    if (row.phase != 0) battlePhase = row.phase;
}

static int32_t LastBossResult()
{
    return missCount <= extraBossMissLimit[DifficultyIndex()] ? BATTLE_PHASE_EXTRA : BATTLE_PHASE_CLEARED;
}

void EndFight(GameObject* controller, BossFight fight)
{
    const BossFightRow& row = FightRow(fight);
    // Twin B leaves the phase alone; twin A's blast has already moved it on in
    // ControllerDeathStep.
    switch (row.end) {
    case FIGHT_END_STAGE_CLEAR: battlePhase = BATTLE_PHASE_CLEARED; break;
    case FIGHT_END_LAST_BOSS: battlePhase = LastBossResult(); break;
    case FIGHT_END_MID_BOSS:
    case FIGHT_END_TWIN_A:
        battlePhase = BATTLE_PHASE_NONE;
        // Mid-boss and twin A ends jump the scroll position to the row's value, for example 120000
        // after the stage 1 mid-boss.
        scrollPosition = row.scrollAfter;
        break;
    case FIGHT_END_TWIN_B: break;
    }
    controller->state = OBJ_STATE_REMOVE;
    controller->y += driftSpeed;
    if (row.end == FIGHT_END_MID_BOSS || row.end == FIGHT_END_TWIN_A) {
        // A large timer keeps KillByGlobalRule from firing on a run-out boss timer before the next
        // fight sets its own.
        bossTimer = bossTimerStart = 100000;
        // The sink above used the stopped drift; the scenery moves again from the next frame.
        if (row.restartsScroll) SetScrollSpeed(1024);
    }
}

// ---- Small terms

int32_t DifficultyIndex() { return difficulty >= 0 && difficulty <= 3 ? difficulty : DIFFICULTY_NORMAL; }

const GameObject* ThePlayer(const BossManager* manager) { return &manager->player->record; }

int32_t AimAt(const BossManager* manager, int32_t x, int32_t y)
{
    const GameObject* player = ThePlayer(manager);
    return ComputeAimAngle(x, y, player->x, player->y);
}

// Expects lo no greater than hi.
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Moves one step a call toward target and stops on it.
int32_t StepToward(int32_t value, int32_t target)
{
    if (value < target) return value + 1;
    if (value > target) return value - 1;
    return value;
}

// The far layer moves at a third and the drift at half: 1024 gives 341 and 512.
void SetScrollSpeed(int32_t speed)
{
    scrollSpeed = speed;
    farScrollSpeed = scrollSpeed / 3;
    driftSpeed = scrollSpeed / 2;
}

void Fire(const BossManager* manager, int32_t x, int32_t y, int32_t speed, int32_t heading, int32_t kind)
{
    // Boss shots all go to the first bullet list, with 0 as the last argument.
    FireEnemyBullet(manager->player, manager->bulletsA, x, y, speed, heading, kind, 0);
}

void FireAlong(const BossManager* manager, const GameObject* from, int32_t side, int32_t forward, int32_t along,
               int32_t speed, int32_t heading, int32_t kind)
{
    const int32_t x = OffsetXAlongHeading(from->x, side, forward, along);
    const int32_t y = OffsetYAlongHeading(from->y, side, forward, along);
    Fire(manager, x, y, speed, heading, kind);
}

// ---- Set-up

void SetUpBoss(GameObject* boss, int32_t hitPoints, int32_t hitClass)
{
    boss->state = OBJ_STATE_ACTIVE;
    boss->hitClass = hitClass;
    boss->hitPoints = hitPoints;
    boss->maxHitPoints = hitPoints;
    // Score matches starting hit points, so a controller set up with 0 is worth nothing.
    boss->scoreValue = hitPoints;
    boss->delay = 0;
    boss->vx = 0;
    boss->vy = 0;
    boss->age = 0;
    boss->step = 0;
    boss->cycle = 0;
    boss->animTick = 0;
    boss->animFrame = 0;
    // Work fields and hit boxes are cleared, so each handler starts its counters from 0.
    for (int32_t& w : boss->work) w = 0;
    boss->boxIsRect = 0;
    for (int32_t i = 0; i < 4; ++i) boss->boxX[i] = boss->boxY[i] = boss->boxHalfW[i] = boss->boxHalfH[i] = 0;
}

void SetBossBox(GameObject* boss, int32_t i, int32_t dx, int32_t dy, int32_t halfW, int32_t halfH)
{
    // Only indices 0 to 3 are stored; others are ignored.
    if (i < 0 || i >= 4) return;
    boss->boxX[i] = dx;
    boss->boxY[i] = dy;
    boss->boxHalfW[i] = halfW;
    boss->boxHalfH[i] = halfH;
}

void SetBossLayer(GameObject* boss, int32_t i, int32_t sprite, int32_t frame, int32_t angle, int32_t dx, int32_t dy)
{
    if (i < 0 || i >= 4) return;
    boss->partSprite[i] = sprite;
    boss->partFrame[i] = frame;
    boss->partAngle[i] = angle;
    // Layer offsets are stored scaled by PX, unlike the box values, which are stored as given.
    boss->partOffsetX[i] = dx * PX;
    boss->partOffsetY[i] = dy * PX;
}

void SetUpCore(GameObject* core, BossFight fight, int32_t hitClass)
{
    SetUpBoss(core, FightRow(fight).coreHitPoints, hitClass);
    // Both maxima start at 0, which keeps the gauge hidden until ReportCoreGauge fills in the
    // first.
    gaugeMax[0] = gaugeMax[1] = 0;
}

void ReportCoreGauge(const GameObject* core)
{
    // A core still intangible leaves the gauge maximum as it is.
    if (core->hitClass != HIT_CLASS_NORMAL) return;
    gaugeMax[0] = core->maxHitPoints;
    gaugeMax[1] = 0;
}

static bool SlotInRange(int32_t slot) { return slot >= 0 && slot < 20; }

void AttachPart(const BossManager* manager, GameObject* owner, int32_t kind, int32_t dx, int32_t dy, int32_t heading,
                int32_t slot)
{
    AttachBossPart(kind, manager->bosses, dx, dy, heading, owner, slot);
    // The slot marks the part as alive in its owner until ClearParentSlot clears it; a slot
    // outside 0 to 19 attaches the part without marking it.
    if (SlotInRange(slot)) owner->childAlive[slot] = 1;
}

void SetUpController(const BossManager* manager, GameObject* controller, BossFight fight, int32_t entrySpeed,
                     const BossPartPlace* parts, int32_t count)
{
    // Controllers have no hit points of their own and stay intangible; their parts carry the
    // fight.
    SetUpBoss(controller, 0, HIT_CLASS_INTANGIBLE);
    controller->speed = entrySpeed;
    // Each part is attached facing 256.
    StartFight(fight);
    for (int32_t i = 0; i < count; ++i)
        AttachPart(manager, controller, parts[i].kind, parts[i].dx, parts[i].dy, 256, parts[i].slot);
}

void StepAlongHeading(GameObject* controller, bool quarterVertical)
{
    // Velocity is the table value for the heading times the speed; the tables carry the
    // fixed-point scale.
    controller->vx = cosTable[controller->angle2] * controller->speed;
    controller->vy = sinTable[controller->angle2] * controller->speed;
    // Integer division truncates toward 0, so a small vertical speed can come out as 0.
    if (quarterVertical) controller->vy /= 4;
    controller->x += controller->vx;
    controller->y += controller->vy;
    AgeTick(controller);
}

void StepAcrossAndDown(GameObject* controller, int32_t across, int32_t down)
{
    // cosTable[0] and sinTable[256] serve as unit steps, so `across` moves sideways and `down`
    // downward.
    controller->vx = cosTable[0] * across;
    controller->vy = sinTable[256] * down;
    controller->x += controller->vx;
    controller->y += controller->vy;
    AgeTick(controller);
}

void FallsWithCore(GameObject* controller)
{
    // Slot 0 holds the core; once it is cleared the controller dies.
    if (controller->childAlive[0] <= 0) controller->state = OBJ_STATE_DYING;
}

// ---- Parents and slots

int32_t OwnerSlotAlive(const GameObject* owner, int32_t slot)
{
    if (owner == nullptr || !SlotInRange(slot)) return 0;
    return owner->childAlive[slot];
}

int32_t ParentWork(const GameObject* part, int32_t i)
{
    const GameObject* parent = GetParent(part);
    // Indices outside 0 to 6, or a missing parent, give 0.
    if (parent == nullptr || i < 0 || i >= 7) return 0;
    return parent->work[i];
}

GameObject* BossController(const GameObject* part)
{
    GameObject* top = const_cast<GameObject*>(part);
    // A boss is a few levels deep at most; the bound only guards a broken chain.
    for (int32_t depth = 0; depth < 8 && top->parent.ptr != nullptr; ++depth) {
        top = GetParent(top);
        if (top == nullptr) return nullptr;
    }
    return top;
}

int32_t ControllerWork(const GameObject* part, int32_t i)
{
    const GameObject* controller = BossController(part);
    return controller ? controller->work[i] : 0;
}

void SetControllerWork(const GameObject* part, int32_t i, int32_t value)
{
    GameObject* controller = BossController(part);
    if (controller) controller->work[i] = value;
}

int32_t ControllerSlot(const GameObject* part, int32_t slot) { return OwnerSlotAlive(BossController(part), slot); }

void ClearParentSlot(const GameObject* part)
{
    GameObject* parent = GetParent(part);
    // A slot outside 0 to 19 is left alone, as AttachPart never marked it.
    if (parent != nullptr && SlotInRange(part->slot)) parent->childAlive[part->slot] = 0;
}

void FollowRigidly(GameObject* part)
{
    const GameObject* parent = GetParent(part);
    if (parent == nullptr) return;
    // The part keeps its stored offset from the parent exactly, every frame.
    part->x = parent->x + part->offsetX;
    part->y = parent->y + part->offsetY;
}

void FollowEased(GameObject* part, int32_t n)
{
    const GameObject* parent = GetParent(part);
    if (parent == nullptr || n == 0) return;
    // Closes 1/n of the gap each call, so with n 4 a gap of 100 shrinks by 25; once the gap is
    // below n the integer division gives 0 and the part stops short.
    part->x += (parent->x + part->offsetX - part->x) / n;
    part->y += (parent->y + part->offsetY - part->y) / n;
}

// ---- Deaths

void DeathScatter(const BossManager* manager, const GameObject* controller)
{
    struct ScatterRow {
        int32_t yRange, yOffset, xRange, yShift, debrisKind, centreKind;
    };
    // Two bands: the first is wide (522 units) and centred 45 units up, the second narrower (320)
    // and 81 units down; each fires once with debris kind 101 and once with 102.
    static const ScatterRow rows[4] = {
        {144, 72, 522, -45, 101, 0},
        {144, 72, 522, -45, 102, 1},
        {160, 80, 320, 81, 101, 0},
        {160, 80, 320, 81, 102, 1},
    };
    for (const ScatterRow& row : rows) {
        const int32_t r1 = GameRand();
        const int32_t r2 = GameRand();
        // For the first band, y falls from 117 units above to 71 below the controller, and x lies
        // within 261 units either side.
        const int32_t y = controller->y + (r1 % row.yRange - row.yOffset) * PX + row.yShift * PX;
        const int32_t x = controller->x + (r2 % row.xRange - row.xRange / 2) * PX;
        SpawnExplosion(manager->particles, x, y, 20, 10, row.debrisKind, row.centreKind, 2);
    }
}

void ControllerDeathStep(const BossManager* manager, GameObject* controller, BossFight fight)
{
    const BossFightRow& row = FightRow(fight);
    // Step only rises, so this drops the count once whether death began at step 0 (on its second
    // call) or at step 1 (on its first).
    if (controller->step == 1) bossesAlive -= 1;
    controller->y += driftSpeed;
    // Renewed every frame, these timers last through the whole death; the kill-all makes
    // KillByGlobalRule end the other bosses that are not exempt.
    cancelBulletsTimer = 3;
    // The twins leave each other alive.
    if (!row.twin) killAllTimer = 3;
    controller->step += 1;
    if (controller->step == row.blastStep) {
        SpawnShellObject(manager->shells, controller->x, controller->y - 45 * PX, 1, 256, 2, 0);
        PlaySoundEffect(SOUND_BIG_EXPLOSION);
        if (row.twin)
            battlePhase += 1;
        else
            whiteFlash = 196;
    }
    // Step is raised before the checks: with a blast step of 180 and an end of 200, the blast
    // comes on the 180th call from step 0 and the controller is finished on the 201st, after which
    // its handler calls EndFight.
    if (controller->step > row.endStep) {
        SpawnExplosion(manager->particles, controller->x, controller->y, 20, 0, 3, 0, 8);
        DeathScatter(manager, controller);
        controller->state = OBJ_STATE_FINISHED;
    }
    // Steps 1, 11, 21 and so on bring an explosion sound and a scatter.
    if (controller->step % 10 == 1) {
        PlaySoundEffect(SOUND_EXPLOSION);
        DeathScatter(manager, controller);
    }
}

void CornerBlasts(const BossManager* manager, const GameObject* object, int32_t d, int32_t centreKind)
{
    // Four blasts at the corners of a square d units from the middle.
    const BlastPoint corners[4] = {{-d, -d}, {d, -d}, {-d, d}, {d, d}};
    BlastsAround(manager, object, corners, 4, centreKind, 1);
}

void BlastsAround(const BossManager* manager, const GameObject* object, const BlastPoint* points, int32_t count,
                  int32_t centreKind, int32_t mirrorX)
{
    for (int32_t i = 0; i < count; ++i) {
        // A mirrorX of -1 flips the points left to right.
        const int32_t x = object->x + points[i].dx * mirrorX * PX;
        const int32_t y = object->y + points[i].dy * PX;
        SpawnExplosion(manager->particles, x, y, 20, 10, 102, centreKind, 2);
    }
}

void FinalCoreDeathStep(const BossManager* manager, GameObject* core)
{
    ClearParentSlot(core);
    // An explosion every 4 steps, with centre kind 1; the core is removed after 199 steps, like
    // the extra core.
    if (core->step % 4 == 0) SpawnExplosion(manager->particles, core->x, core->y, 20, 0, 3, 1, 8);
    // Only a core shot down shows the break banner; one ended by a global rule does not.
    if (core->hitPoints <= 0) {
        const int16_t floor = core->step <= 140 ? 90 : -320;
        bannerOffset = static_cast<int16_t>(bannerOffset - 60 < floor ? floor : bannerOffset - 60);
    }
    core->step += 1;
    if (core->step > 198) {
        CornerBlasts(manager, core, 24, 2);
        core->state = OBJ_STATE_REMOVE;
        bannerOffset = -320;
    }
}

void MidCoreDeathStep(const BossManager* manager, GameObject* core, bool explodes)
{
    ClearParentSlot(core);
    if (explodes && core->step % 4 == 0) SpawnExplosion(manager->particles, core->x, core->y, 20, 0, 3, 1, 8);
    core->step += 1;
    // Mid cores last 79 steps counted from 0, and explode only when asked.
    if (core->step > 78) {
        CornerBlasts(manager, core, 24, 2);
        core->state = OBJ_STATE_REMOVE;
    }
}

bool PartDeathCount(GameObject* part)
{
    ClearParentSlot(part);
    part->step += 1;
    // From step 0 the first call returns false and the second removes the part and returns true,
    // so callers can act in the removal frame.
    if (part->step < 2) return false;
    part->state = OBJ_STATE_REMOVE;
    return true;
}

bool PartDeathStep(const BossManager* manager, GameObject* part, int32_t debrisKind, int32_t centreKind)
{
    // An explosion on every call, before the count.
    SpawnExplosion(manager->particles, part->x, part->y, 20, 0, debrisKind, centreKind, 8);
    return PartDeathCount(part);
}
