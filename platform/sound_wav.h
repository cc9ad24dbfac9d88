// WAV files of any layout SDL reads, decoded once to the mixer's format.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/mixer.h"

// False for anything SDL cannot read completely: a missing header, a truncated data chunk,
// an unknown encoding.
bool DecodeWav(const std::vector<uint8_t>& bytes, PcmClip& clip);
