// The sound-effect handles, indexed by effect number (entries 0 and 18 unused), and their loading.
#pragma once
#include "platform/kit.h"

extern SoundHandle soundHandles[38];

// Selects MIDI playback, frees every sound, then loads the 36 effects with their volumes in
// number order. Nothing is tested: a missing file gives a handle that plays nothing.
void LoadSoundEffects();
