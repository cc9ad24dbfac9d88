// The boss family.
#pragma once
#include "core/world/objects.h"

void UpdateBosses(BossManager* manager);
