// The enemy family: the terms every enemy kind is written in, and where each kind's handler
// lives. UpdateEnemies (enemies.h) walks enemyList, runs the handler of each (kind, stage) and
// then the shared rules; the common kinds 0-14 run on every stage, kinds 15-29 through the
// dispatch of the stage's own file.
#pragma once
#include <cstdint>

#include "core/world/objects.h"

// What the family rules do with each (kind, stage) pair besides calling its handler: how far
// past the field's half size (px) it may go before it is culled, and how much it adds to the
// count of large enemies.
struct EnemyPairRule {
    int32_t cullMargin;
    int32_t largeWeight;
};
// Any pair, also kinds and stages without a handler (margin 120, weight 0).
EnemyPairRule EnemyRuleFor(int32_t kind, int32_t stageNumber);

// Does the enemy touch an active, started stage object (hit class above 98)? Changes nothing.
int32_t TouchesStageObject(EnemyManager* manager, GameObject* enemy);
// The kinds that fly into ground structures: touching one starts the enemy's death.
void BlowUpOnStageObject(EnemyManager* manager, GameObject* enemy);

// Common kinds (enemy_common.cpp: 0-7; enemy_common_8_14.cpp: 8-14).
void UpdateEnemyKind0(EnemyManager* manager, GameObject* enemy);
void UpdateEnemyKind1(EnemyManager* manager, GameObject* enemy);
void UpdateEnemyKind2(EnemyManager* manager, GameObject* enemy);
void UpdateEnemyKind3(EnemyManager* manager, GameObject* enemy);
void UpdateEnemyKind4(EnemyManager* manager, GameObject* enemy);
void UpdateEnemyKind5(EnemyManager* manager, GameObject* enemy);
void UpdateEnemyKind6(EnemyManager* manager, GameObject* enemy);
void UpdateEnemyKind7(EnemyManager* manager, GameObject* enemy);
void UpdateEnemyKind8(EnemyManager* manager, GameObject* enemy);
void UpdateEnemyKind9(EnemyManager* manager, GameObject* enemy);
void UpdateEnemyKind10(EnemyManager* manager, GameObject* enemy);
void UpdateEnemyKind11(EnemyManager* manager, GameObject* enemy);
void UpdateEnemyKind12(EnemyManager* manager, GameObject* enemy);
void UpdateEnemyKind13(EnemyManager* manager, GameObject* enemy);
void UpdateEnemyKind14(EnemyManager* manager, GameObject* enemy);

// Stage kinds 15-29, one dispatch per stage (enemy_stageN.cpp). A kind the stage does not know
// does nothing.
void UpdateStage1Enemy(EnemyManager* manager, GameObject* enemy);
void UpdateStage2Enemy(EnemyManager* manager, GameObject* enemy);
void UpdateStage3Enemy(EnemyManager* manager, GameObject* enemy);
void UpdateStage4Enemy(EnemyManager* manager, GameObject* enemy);
void UpdateStage5Enemy(EnemyManager* manager, GameObject* enemy);
void UpdateStage6Enemy(EnemyManager* manager, GameObject* enemy);

// ---- The shared terms every handler is written in.

// The set-up every kind shares in its first call: active, no start delay, standing still, the
// given hit points (also the maximum), score value, class 100 and a circle of `radius` px at
// the centre as box 0. A kind changes what differs afterwards.
void SetUpEnemy(GameObject* enemy, int32_t hitPoints, int32_t scoreValue, int32_t radius, int32_t speed);

// The start delay of state 2: while `step` is 0, `delay` counts down and `step` becomes 1 once
// it falls below 0. True while the behaviour proper may run (also in the frame it starts).
bool EnemyStarted(GameObject* enemy);

// The score multiplier of an enemy or a boss-list object, rewritten every frame it stays on its
// list. While a fight's clock runs it follows the clock: 32 at the start, 8 at half time, toward
// 0 at the end (a clock started at 1 or less has no half time and gives 0). Otherwise it decays
// with the object's age, faster for weaker targets. Never below 1.
void UpdateScoreMultiplier(GameObject* object);

// A kill without score or item, as the family's rules and the handlers' own kills make it: state 3
// with `step` 0, so the death burst comes in the second update after the kill and the enemy
// leaves in the third, whatever its start delay had reached.
void StartEnemyDeath(GameObject* enemy);

// One call of the death sequence (state 3): raises `step`; true in the call that takes it from
// 1 to 2, when the kind spawns its death burst; the call that brings it to 3 ends the enemy.
bool EnemyDeathStep(GameObject* enemy);

// vx, vy from the heading (taken modulo a turn) and `speed`, then move by them.
void AdvanceAlong(GameObject* object, int32_t heading);
// Heading from the object to the player.
int32_t AimAtPlayer(const EnemyManager* manager, const GameObject* object);
// age := (age + 1) mod 65535.
void AgeTick(GameObject* object);
// "On even age": the age before this frame's tick.
bool EvenAge(const GameObject* object);
// Hard and insane, where most patterns grow (bosses' too).
bool HardOrInsane();
// speed - 1, not below `floor`; speed + 1, not above `cap`.
void SlowDown(GameObject* object, int32_t floor);
void SpeedUp(GameObject* object, int32_t cap);
// On every n-th age one step faster; never above `cap`, whatever the age.
void AccelerateEvery(GameObject* object, int32_t n, int32_t cap);
// After the age tick: on every n-th age the frame steps through 0..last and back to 0.
void CycleFrames(GameObject* object, int32_t n, int32_t last);
// After the age tick: on every n-th age the frame flips between 0 and 1.
void FrameToggle(GameObject* object, int32_t n);
// After the age tick: every third age the frame steps up to 5 once, then flickers between 4 and 5.
void FlickerFrames(GameObject* object);

// One bullet into bullet list A from the point (side, forward) px along `along` from the
// object, with no extra value.
void FireFromPoint(const EnemyManager* manager, const GameObject* object, int32_t side, int32_t forward,
                   int32_t along, int32_t speed, int32_t heading, int32_t kind);

// Script gates 0, 2 and 4 by column: at or left of -80 px, between, at or right of 80 px.
void HoldColumnGate(const GameObject* enemy);

// An invisible spawner's set-up: active, nothing to hit and no size, class 98, standing still and
// started at once (no start delay).
void SetUpSpawner(GameObject* spawner);

// The carriers' phase in which they stand and their turrets fire.
const int32_t CARRIER_STOPPED = 1;

// A turret's set-up: active, 70 hit points worth 70, a circle of 25 px, class 98 (it cannot be
// shot and does not ram: it dies with its carrier), standing still, work cleared.
void SetUpTurret(GameObject* turret);

// Follow the carrier at the offset it was attached with; age tick; frame 0. A carrier that is
// gone leaves the turret where it stands (the family's parent rule ends it).
void TurretStep(GameObject* turret);

// The carrier's phase as its turret reads it: 1 while it has stopped to fire. A carrier that is
// gone reads as not firing.
int32_t CarrierPhase(const GameObject* turret);

// The blasts every burst is made of, at (x, y), each through SpawnExplosion (random draws).
// `rows` goes onto the count: 0 for the common explosion rows, 10000 for stage 6's own.
enum { COMMON_EXPLOSION_ROWS = 0, STAGE6_EXPLOSION_ROWS = 10000 };
void PuffBlast(ObjectList* particles, int32_t x, int32_t y, int32_t rows);
void SparkBlast(ObjectList* particles, int32_t x, int32_t y, int32_t rows);
void DebrisBlast(ObjectList* particles, int32_t x, int32_t y, int32_t rows);
void CentreBlast(ObjectList* particles, int32_t x, int32_t y, int32_t rows);
void CornerBlast(ObjectList* particles, int32_t x, int32_t y, int32_t rows);
// A corner blast at each corner (+-dx, +-dy px) about (x, y), top-left first.
void CornerBlasts(ObjectList* particles, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t rows);

// The death bursts (18 and 24 random draws through SpawnExplosion).
void SmallDeathBurst(const EnemyManager* manager, const GameObject* enemy);
// The small burst's blasts in the other order: spark, debris, then the puff.
void SmallDeathBurstPuffLast(const EnemyManager* manager, const GameObject* enemy, int32_t rows);
void LargeDeathBurst(const EnemyManager* manager, const GameObject* enemy);
// The large burst with its corners (+-dx, +-dy px) of the kind's own size: the centre blast,
// then the four corners, top-left first. The large burst is the one 48 px either way.
void CornerDeathBurst(const EnemyManager* manager, const GameObject* enemy, int32_t dx, int32_t dy);
