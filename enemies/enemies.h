// The enemy family.
#pragma once
#include "core/objects.h"

void UpdateEnemies(EnemyManager* manager);
