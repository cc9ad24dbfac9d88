// Per-type behaviour of the player's shots: set-up on the first run, then motion, homing, bounce,
// growth, sweep and life, type by type.
#pragma once
#include <cstdint>

#include "core/world/objects.h"

// Runs the handler of the slot's shot type for this frame (the shot update calls it for every live
// slot before the cull and the hit tests). Types without behaviour do nothing.
void RunShotHandler(ShotManager* manager, int32_t slot);
