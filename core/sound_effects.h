// The sound-effect handles, indexed by effect number (entries 0 and 18 unused).
#pragma once
#include "platform/kit.h"

extern SoundHandle soundHandles[38];

// Loads the 36 effects with their volumes, in number order.
void LoadSoundEffects();
