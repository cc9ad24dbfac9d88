// WAV files of any layout SDL reads, decoded once to the mixer's format.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/mixer.h"

// The most frames the file can give at the mixer's rate, from its header as SDL reads it: the
// first `fmt ` chunk (SDL ignores any later one) and the first data chunk. -1 without a usable
// header, or when a chunk reaches past the end of the file.
int64_t WavMixerFrames(const std::vector<uint8_t>& bytes);

// What SDL's own reader makes of the file, in frames at the mixer's rate; -1 when SDL refuses it,
// or unasked when a chunk reaches past the end of the file. It never exceeds WavMixerFrames where
// that reads the header (the tests and fuzzing hold it to that), so the loader's limit holds
// before SDL decodes a sample.
int64_t SdlWavMixerFrames(const std::vector<uint8_t>& bytes);

// False for anything SDL cannot read completely (a missing header, a truncated data chunk, an
// unknown encoding) and for a sound longer than MAX_DECODED_FRAMES, told from the header before
// SDL reads the samples and checked again on what SDL gave before a sample is converted.
bool DecodeWav(const std::vector<uint8_t>& bytes, PcmClip& clip);
