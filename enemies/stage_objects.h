// Stage objects.
#pragma once
#include "core/objects.h"

void UpdateStageObjects(StageObjectManager* manager);
