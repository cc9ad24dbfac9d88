// The enemy family.
#pragma once
#include "core/world/objects.h"

void UpdateEnemies(EnemyManager* manager);
