// Stage 1's enemy kinds, reached through UpdateStage1Enemy.
#pragma once
#include "core/world/objects.h"

void UpdateStage1EnemyKind15(EnemyManager* manager, GameObject* enemy);  // turret on the missile ship
void UpdateStage1EnemyKind16(EnemyManager* manager, GameObject* enemy);  // heavy gunship
void UpdateStage1EnemyKind17(EnemyManager* manager, GameObject* enemy);  // turret on the light carrier
void UpdateStage1EnemyKind18(EnemyManager* manager, GameObject* enemy);  // light carrier
