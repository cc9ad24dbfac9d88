// Stand-in sounds: short synthesized effects as 16-bit WAV, and short looping tunes encoded as
// Ogg Vorbis. Every sample comes from the table row and the name, so each run writes the same
// bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/stage/asset_tables.h"

std::vector<uint8_t> SynthesizeEffectWav(const SoundEffectFile& effect);
// Empty when the encoder fails.
std::vector<uint8_t> SynthesizeMusicOgg(const std::string& path);
