// The boss family: UpdateBosses (bosses.h) walks bossList, runs the handler of each (kind,
// stage) and then the rules every boss-list object shares. Each stage's bosses live in their
// own file behind one dispatch; a kind the stage does not know does nothing there (the family's
// table decides which pairs have a handler at all).
//
// A boss is built from three roles. The controller is what the stage script spawns: no hit
// points, class 98; it starts the fight, attaches the others and runs the death of the whole
// boss. The core hangs in the controller's slot 0 and carries the hit points the gauge shows;
// when it dies the controller dies. Every other attached object is a part.
//
// A handler switches on state: 1 set-up (SetUpBoss, the role's extras, state 2), 2 active
// (EnemyStarted for the start delay, then the behaviour and AgeTick), 3 the role's death step
// below, 4 (controllers) EndFight.
#pragma once
#include <cstdint>

#include "core/world/objects.h"
#include "enemies/enemy_family.h"   // EnemyStarted and AgeTick serve bosses too

void UpdateStage1Boss(BossManager* manager, GameObject* boss);  // boss_stage1.cpp
void UpdateStage2Boss(BossManager* manager, GameObject* boss);  // boss_stage2.cpp (kind 8 runs kind 7's handler)
void UpdateStage3Boss(BossManager* manager, GameObject* boss);  // boss_stage3.cpp
void UpdateStage4Boss(BossManager* manager, GameObject* boss);  // boss_stage4.cpp
void UpdateStage5Boss(BossManager* manager, GameObject* boss);  // boss_stage5.cpp
void UpdateStage6Boss(BossManager* manager, GameObject* boss);  // boss_stage6.cpp, kinds 1-12
void UpdateExtraBoss(BossManager* manager, GameObject* boss);   // boss_extra.cpp, stage 6 kinds 21 and up

// Which (kind, stage) pairs have a handler: 1 a handler, 0 a known kind without one on this stage
// (culled with a 120 px margin), -1 a kind the family drops at once.
int32_t BossHandlerKnown(int32_t kind, int32_t stage);

// ---- The fights.

enum BossFight {
    FIGHT_STAGE1_FINAL,
    FIGHT_STAGE1_MID,
    FIGHT_STAGE2_FINAL,
    FIGHT_STAGE2_TWIN_A,
    FIGHT_STAGE2_TWIN_B,
    FIGHT_STAGE3_FINAL,
    FIGHT_STAGE3_MID,
    FIGHT_STAGE4_FINAL,
    FIGHT_STAGE4_MID,
    FIGHT_STAGE5_FINAL,
    FIGHT_STAGE5_MID,
    FIGHT_STAGE6_FINAL,
    FIGHT_STAGE6_EXTRA,
    BOSS_FIGHT_COUNT,
};

// What the controller's state-4 frame does to the stage.
enum FightEnd {
    FIGHT_END_STAGE_CLEAR,   // battlePhase 0: the stage is over and tallied
    FIGHT_END_MID_BOSS,      // battlePhase 10, the script jumps to its second section, timer back
    FIGHT_END_TWIN_A,        // as a mid-boss, and the stopped scroll starts again
    FIGHT_END_TWIN_B,        // the object just leaves
    FIGHT_END_LAST_BOSS,     // the extra boss is due (8) or the stage is over (0), by missCount
};

struct BossFightRow {
    int32_t timer;           // bossTimer at the start; 0 leaves the clock alone
    int32_t timerStart;      // bossTimerStart at the start
    int32_t phase;           // battlePhase at the start; 0 leaves it alone
    int32_t coreHitPoints;
    int32_t blastStep;       // death step of the blast ring
    int32_t endStep;         // the controller's death ends once its step exceeds this
    int32_t twin;            // 1: the twins' own death (no kill-all, the blast raises the phase)
    int32_t scrollAfter;     // scrollPosition after a mid-boss
    int32_t restartsScroll;  // 1: the mid-boss had stopped the scroll and starts it again
    FightEnd end;
};

extern const BossFightRow bossFights[BOSS_FIGHT_COUNT];
// The most hits a player may have taken for the extra boss to follow, by difficulty (never on easy).
extern const int16_t extraBossMissLimit[4];

// Starts the fight from the controller's set-up: one more controller alive, the fight's clock
// and battle phase. Attach the parts afterwards.
void StartFight(BossFight fight);
// The controller's state-4 frame: the fight's result, then state 0 and one more drift.
void EndFight(GameObject* controller, BossFight fight);

// ---- Small terms every stage shares.

// The difficulty as a table index; a value out of range reads as normal.
int32_t DifficultyIndex();
const GameObject* ThePlayer(const BossManager* manager);
// The heading from (x, y) to the player.
int32_t AimAt(const BossManager* manager, int32_t x, int32_t y);
int32_t Clamp(int32_t v, int32_t lo, int32_t hi);
// One step toward the target; none once there.
int32_t StepToward(int32_t value, int32_t target);
// The scroll speed, with the far layer and the drift that follow it.
void SetScrollSpeed(int32_t speed);

// A free bullet into list A from (x, y).
void Fire(const BossManager* manager, int32_t x, int32_t y, int32_t speed, int32_t heading, int32_t kind);
// A free bullet from the point `forward` px (and `side` px across) along heading `along` from the object.
void FireAlong(const BossManager* manager, const GameObject* from, int32_t side, int32_t forward, int32_t along,
               int32_t speed, int32_t heading, int32_t kind);

// ---- Set-up.

// The state-1 defaults every role shares: active, no start delay, standing still, age, step,
// cycle, animation, work fields and hit boxes cleared, the given hit points (also the maximum
// and the score) and class. Controllers pass 0 and HIT_CLASS_INTANGIBLE. Drawn layers, boxes
// and what else differs follow in the handler.
void SetUpBoss(GameObject* boss, int32_t hitPoints, int32_t hitClass);
// Hit box i, centre offset and half sizes in px: equal halves make a circle, others a rectangle.
void SetBossBox(GameObject* boss, int32_t i, int32_t dx, int32_t dy, int32_t halfW, int32_t halfH);
// Drawn layer i: sprite row, frame, heading and offset in px.
void SetBossLayer(GameObject* boss, int32_t i, int32_t sprite, int32_t frame, int32_t angle, int32_t dx, int32_t dy);
// A core's set-up: SetUpBoss with the fight's core hit points, and both gauge maxima cleared;
// ReportCoreGauge at the end of every call sets them.
void SetUpCore(GameObject* core, BossFight fight, int32_t hitClass);
void ReportCoreGauge(const GameObject* core);
// The boxes and layers of the stage-6 final core, which the extra boss's core repeats
// (boss_stage6.cpp).
void SetLastCoreShape(GameObject* core);

// Where a controller attaches a part: kind, slot and offset in px.
struct BossPartPlace {
    int32_t kind, slot, dx, dy;
};
// The set-up every controller shares: SetUpBoss with no hit points and no class, the entry
// speed, the fight started, then the parts attached (heading 256) in the table's order. What
// else a controller sets follows in its handler.
void SetUpController(const BossManager* manager, GameObject* controller, BossFight fight, int32_t entrySpeed,
                     const BossPartPlace* parts, int32_t count);
// A controller's step along angle2 at its speed, at a quarter of the vertical pace while
// `quarterVertical`, and then its age.
void StepAlongHeading(GameObject* controller, bool quarterVertical);
// Moves a controller straight across by one speed and straight down by another, then ages it.
void StepAcrossAndDown(GameObject* controller, int32_t across, int32_t down);
// A controller's state-2 rule after its move: once its core (slot 0) is gone it dies.
void FallsWithCore(GameObject* controller);

// Attaches a part (offset in px) and marks its slot alive in the owner.
void AttachPart(const BossManager* manager, GameObject* owner, int32_t kind, int32_t dx, int32_t dy, int32_t heading, int32_t slot);

// ---- Parents and slots. A removed owner reads as gone: nothing is written to it and its
// fields read as 0.

// The owner's childAlive of the slot; 0 when the owner is gone or the slot is out of range.
int32_t OwnerSlotAlive(const GameObject* owner, int32_t slot);
// The owner's work[i], 0 when the owner is gone.
int32_t ParentWork(const GameObject* part, int32_t i);
// The top of the part's chain of owners (the part itself when it has none); null when a link in
// the chain is gone.
GameObject* BossController(const GameObject* part);
// The controller's (the top of the part's chain) work[i] and slot flag as the parts read and
// write them; a gone controller reads as 0 and takes nothing.
int32_t ControllerWork(const GameObject* part, int32_t i);
void SetControllerWork(const GameObject* part, int32_t i, int32_t value);
int32_t ControllerSlot(const GameObject* part, int32_t slot);
// Clears the part's own slot in its owner.
void ClearParentSlot(const GameObject* part);

// Position := owner position + offset.
void FollowRigidly(GameObject* part);
// Position += (owner position + offset - position) / n, truncated.
void FollowEased(GameObject* part, int32_t n);

// ---- Deaths (state 3).

// The controller's death frame: counts itself out, sinks, holds the kill-all and bullet
// cancelling, the blast ring, the last explosion and the death scatters; state 4 once its step
// passes the fight's end step.
void ControllerDeathStep(const BossManager* manager, GameObject* controller, BossFight fight);
// Four explosions at random points around the dying controller (eight draws).
void DeathScatter(const BossManager* manager, const GameObject* controller);
// The final-boss core of stages 1-5: an explosion every 4 steps, the break banner when shot
// down, the corner explosions and its end after 199 frames.
void FinalCoreDeathStep(const BossManager* manager, GameObject* core);
// The mid-boss core of stages 1, 3 and 4: ends after 79 frames; the cores of stages 3 and 4 also
// explode every 4 steps.
void MidCoreDeathStep(const BossManager* manager, GameObject* core, bool explodes);
// A part's death frame: clears its slot, one explosion (20, 0, debrisKind, centreKind, 8) at the
// part, raises step; true in the frame that ends it (step 2 or more), when state is already 0
// and the caller adds its closing explosions. A part shot down ends in its second death frame,
// one that died with its owner (step still 1) in its first.
bool PartDeathStep(const BossManager* manager, GameObject* part, int32_t debrisKind, int32_t centreKind);
// The last step of a part death without the per-frame explosion (for parts that make their own).
bool PartDeathCount(GameObject* part);

// A closing explosion (20, 10, 102, centreKind, 2) at each offset (px) from the object, x
// mirrored when mirrorX is -1.
struct BlastPoint {
    int32_t dx, dy;
};
void BlastsAround(const BossManager* manager, const GameObject* object, const BlastPoint* points, int32_t count,
                  int32_t centreKind, int32_t mirrorX);
// Four closing explosions at (x -/+ d, y -/+ d) px in the order (-,-), (+,-), (-,+), (+,+).
void CornerBlasts(const BossManager* manager, const GameObject* object, int32_t d, int32_t centreKind);
