// The enemy-bullet family.
#pragma once
#include "core/objects.h"

void UpdateEnemyBullets(EnemyBulletManager* manager);
