// Stage 2's enemy kinds, reached through UpdateStage2Enemy.
#pragma once
#include "core/world/objects.h"

void UpdateStage2EnemyKind15(EnemyManager* manager, GameObject* enemy);  // horizontal flier
void UpdateStage2EnemyKind16(EnemyManager* manager, GameObject* enemy);  // wall emitter
void UpdateStage2EnemyKind17(EnemyManager* manager, GameObject* enemy);  // missile silo
void UpdateStage2EnemyKind18(EnemyManager* manager, GameObject* enemy);  // flier spawner
void UpdateStage2EnemyKind19(EnemyManager* manager, GameObject* enemy);  // spinning side diver
void UpdateStage2EnemyKind20(EnemyManager* manager, GameObject* enemy);  // spinning top diver
void UpdateStage2EnemyKind21(EnemyManager* manager, GameObject* enemy);  // spinning mine
void UpdateStage2EnemyKind22(EnemyManager* manager, GameObject* enemy);  // turret on the missile ship
