// The enemy-bullet family.
#pragma once
#include "core/world/objects.h"

void UpdateEnemyBullets(EnemyBulletManager* manager);
