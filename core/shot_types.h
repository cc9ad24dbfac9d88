// Per-type behaviour of the player's shots.
#pragma once
#include <cstdint>

#include "core/objects.h"

// Runs the handler of the slot's shot type for this frame.
void RunShotHandler(ShotManager* manager, int32_t slot);
