// The player's shots.
#pragma once
#include "core/objects.h"
#include "core/shot_pool.h"

void ResetShotPool();
void UpdateShots(ShotManager* manager);
