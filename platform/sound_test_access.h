// For tests only: drive the mixer by hand, with no device, and look inside a sound.
#pragma once
#include <cstdint>

#include "platform/kit.h"

// Mixes the next frames (interleaved 16-bit stereo at MIXER_RATE) and advances every voice.
// Any open device is closed first, so nothing else moves the mixer behind the test's back.
void SoundTestMix(int16_t* out, int frames);

// -1 when the handle or voice does not exist; otherwise the voice's frame position in its
// current pass, and whether it plays.
int64_t SoundTestVoicePosition(SoundHandle handle, int voice, bool* playing);
