// The boss family.
#pragma once
#include "core/objects.h"

void UpdateBosses(BossManager* manager);
