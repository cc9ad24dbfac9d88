// Sound files made by the tests themselves: WAVs written byte by byte, Ogg Vorbis encoded
// with libvorbisenc.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit.h"

// A PCM WAV of interleaved integer samples in the bit depth's signed range (8-bit ones are
// stored unsigned, as the format wants), or of floats.
std::vector<uint8_t> MakeWav(int rate, int channels, int bits, const std::vector<int32_t>& samples);
std::vector<uint8_t> MakeWavFloat(int rate, int channels, const std::vector<float>& samples);
// A PCM WAV with a format chunk for each format, in order, before its data chunk of raw bytes.
struct WavFormat {
  int rate, channels, bits;
};
std::vector<uint8_t> MakeWavOfFormats(const std::vector<WavFormat>& formats, const std::vector<uint8_t>& data);

// An Ogg Vorbis stream of the interleaved samples (-1..1).
std::vector<uint8_t> MakeOgg(int rate, int channels, const std::vector<float>& samples);

// Writes the bytes under the test build's scratch folder, under the running test's name, and
// returns the full path.
std::string WriteFixture(const std::string& name, const std::vector<uint8_t>& bytes);

// Every test of the sound layer starts from no sounds, the whole-decode load mode and a mixer
// that only the test moves.
void ResetSoundLayer();
// Mixes and returns the next frames (interleaved stereo).
std::vector<int16_t> PullFrames(int frames);
// A 44100 Hz stereo 16-bit WAV of the interleaved samples, loaded with 3 buffers.
SoundHandle LoadStereoWav(const std::string& name, const std::vector<int32_t>& samples);
