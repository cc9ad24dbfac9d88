// The WAV header as the loader reads it, held against SDL's own reader: SDL never makes more
// frames of a file than the header claims, so the length limit holds before SDL decodes anything.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sound_wav.h"
#include "sound_fixtures.h"

namespace {

std::vector<uint8_t> Fixture(const std::string& name) {
  std::ifstream in(std::string(ORVANTE_SOURCE_DIR) + "/tests/platform/fixtures/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> WithBlockAlign(std::vector<uint8_t> wav, uint16_t blockAlign) {
  wav[32] = static_cast<uint8_t>(blockAlign);
  wav[33] = static_cast<uint8_t>(blockAlign >> 8);
  return wav;
}

// Frames at the mixer's rate, -1 for a header refused or a file SDL refuses. SDL reads the first
// format chunk, and counts 24-bit frames by the block alignment, so blocks smaller than a frame
// make it give more frames than the data holds (as in the fuzz finding: 40 bytes of 24-bit mono,
// one a block, at 273 Hz).
TEST(SoundWavTest, TheHeaderNeverClaimsLessThanSdlDecodes) {
  const std::vector<uint8_t> samples(2400, 0x40);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int64_t claimed, sdl;
  } cases[] = {
      {"24-bit stereo", MakeWavOfFormats({{22050, 2, 24}}, samples), 801, 800},
      {"8-bit mono at 1 kHz, then 8 channels of 32 bits at 384 kHz",
       MakeWavOfFormats({{1000, 1, 8}, {384000, 8, 32}}, samples), 105841, 105840},
      {"8 channels of 32 bits at 384 kHz, then 8-bit mono at 1 kHz",
       MakeWavOfFormats({{384000, 8, 32}, {1000, 1, 8}}, samples), 9, 8},
      {"24-bit mono in 1-byte blocks", WithBlockAlign(MakeWavOfFormats({{22050, 1, 24}}, samples), 1), -1, 4800},
      {"24-bit stereo in 3-byte blocks", WithBlockAlign(MakeWavOfFormats({{22050, 2, 24}}, samples), 3), -1, 1600},
      {"32-bit, 8 channels in 1-byte blocks", WithBlockAlign(MakeWavOfFormats({{22050, 8, 32}}, samples), 1), 151,
       150},
      {"fuzz finding", Fixture("wav-24-bit-in-1-byte-blocks.wav"), -1, 6461},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WavMixerFrames(c.bytes), c.claimed);
    EXPECT_EQ(SdlWavMixerFrames(c.bytes), c.sdl);
    PcmClip clip;
    EXPECT_EQ(DecodeWav(c.bytes, clip), c.claimed >= 0);
    EXPECT_EQ(static_cast<int64_t>(clip.Frames()), c.claimed >= 0 ? c.sdl : 0);
  }
}

}  // namespace
