// Ogg Vorbis encoding of synthesized sound, shared by the stand-in generator and the sound tests.
#pragma once
#include <cstdint>
#include <vector>

// An Ogg Vorbis stream of the interleaved samples (-1..1); the serial number fixes the bytes, so the
// same input always encodes the same. Empty when the encoder refuses the settings.
std::vector<uint8_t> EncodeOggVorbis(int rate, int channels, const std::vector<float>& samples, float quality,
                                     int serial);
