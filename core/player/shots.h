// The player's shots: firing into the pool, and the per-frame update with its hit tests.
#pragma once
#include <cstdint>

#include "core/player/shot_pool.h"
#include "core/world/objects.h"

// The point each arm eases toward. The shot update writes them (the homing arm chases the nearest
// target), the player step reads them. They are reset with a new game.
extern int32_t leftArmAimX, leftArmAimY, rightArmAimX, rightArmAimY;

void ResetShotPool();
void ResetShotSlot(int32_t slot);
// 1 when the slot holds no shot. A slot outside the pool is never free.
int32_t IsShotSlotFree(int32_t slot);
void StepShotAnimation(int32_t slot, int32_t limit);
// 1 when the shot was placed; 0 when the slot is busy or outside the pool (nothing changes then).
int32_t FireShot(int32_t slot, int32_t type, int32_t x, int32_t y, int32_t heading, int32_t owner);
// The spark left where the ship warped from; the drawing step asks for it.
void SpawnWarpSpark(int32_t x, int32_t y);
void UpdateShots(ShotManager* manager);
