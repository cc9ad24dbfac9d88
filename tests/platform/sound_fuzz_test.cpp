// Both sound readers fed a deterministic corpus of damaged files: none may crash, leak or
// read out of bounds (the test build runs under the sanitizers), and what they accept must
// play to its end.
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "platform/kit.h"
#include "platform/sound_wav.h"
#include "platform/vorbis_stream.h"
#include "sound_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<float> Chirp(int rate, int channels, int frames) {
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples.push_back(0.6f * static_cast<float>(std::sin(0.002 * i * i / (c + 1))));
  (void)rate;
  return samples;
}

// After a change inside a page, the page still carries a valid checksum, so the damage reaches
// the Vorbis decoder instead of being dropped by the Ogg layer.
void ResealOggPages(Bytes& bytes) {
  size_t at = 0;
  while (at + 27 <= bytes.size() && std::equal(bytes.begin() + at, bytes.begin() + at + 4, "OggS")) {
    size_t segments = bytes[at + 26];
    if (at + 27 + segments > bytes.size()) return;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
    if (at + 27 + segments + body > bytes.size()) return;
    ogg_page page;
    page.header = &bytes[at];
    page.header_len = static_cast<long>(27 + segments);
    page.body = &bytes[at + 27 + segments];
    page.body_len = static_cast<long>(body);
    ogg_page_checksum_set(&page);
    at += 27 + segments + body;
  }
}

Bytes Mutate(const Bytes& seed, std::mt19937& rng, bool ogg) {
  Bytes bytes = seed;
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % std::max<size_t>(n, 1)); };
  static const uint32_t kInteresting[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits && !bytes.empty(); ++e) {
    switch (rng() % 6) {
      case 0:  // flip a bit
        bytes[pick(bytes.size())] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:  // a byte to a boundary value
        bytes[pick(bytes.size())] = static_cast<uint8_t>(kInteresting[rng() % 5]);
        break;
      case 2: {  // a header field to a boundary value, where lengths and counts live
        size_t at = pick(std::min<size_t>(bytes.size(), 64) - 3) & ~size_t{1};
        uint32_t v = kInteresting[rng() % 9];
        for (int i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
        break;
      }
      case 3:  // cut short
        bytes.resize(pick(bytes.size()));
        break;
      case 4: {  // lose a run of bytes
        size_t at = pick(bytes.size());
        size_t n = std::min(bytes.size() - at, 1 + pick(64));
        bytes.erase(bytes.begin() + at, bytes.begin() + at + n);
        break;
      }
      case 5: {  // gain a run of junk
        size_t at = pick(bytes.size());
        Bytes junk(1 + pick(64));
        for (uint8_t& b : junk) b = static_cast<uint8_t>(rng());
        bytes.insert(bytes.begin() + at, junk.begin(), junk.end());
        break;
      }
    }
  }
  if (ogg && rng() % 2 == 0) ResealOggPages(bytes);
  return bytes;
}

// Reads a stream to its end (or a generous limit), the way the mixer would, and looped once.
void DrainStream(const std::shared_ptr<const Bytes>& bytes) {
  std::unique_ptr<VorbisStream> stream = VorbisStream::Open(bytes);
  if (!stream) return;
  int16_t out[700 * 2];
  for (int pass = 0; pass < 2; ++pass) {
    for (int reads = 0; reads < 2000 && !stream->AtEnd(); ++reads) stream->Read(out, 700);
    if (!stream->Rewind()) return;
  }
}

TEST(SoundFuzzTest, DamagedFilesNeverCrashEitherReader) {
  std::vector<Bytes> wavSeeds = {
      MakeWav(44100, 2, 16, std::vector<int32_t>(800, 1200)),
      MakeWav(11025, 1, 8, std::vector<int32_t>(300, -40)),
      MakeWavFloat(48000, 2, std::vector<float>(600, 0.3f)),
  };
  std::vector<Bytes> oggSeeds = {
      MakeOgg(22050, 1, Chirp(22050, 1, 3000)),
      MakeOgg(44100, 2, Chirp(44100, 2, 2500)),
  };
  for (const Bytes& seed : oggSeeds) ASSERT_TRUE(IsCompleteOggFile(seed));

  std::mt19937 rng(20240611);
  const int kWavInputs = 6000;
  const int kOggInputs = 3000;
  int wavAccepted = 0, oggAccepted = 0;
  for (int i = 0; i < kWavInputs; ++i) {
    Bytes input = Mutate(wavSeeds[i % wavSeeds.size()], rng, false);
    PcmClip clip;
    if (DecodeWav(input, clip)) ++wavAccepted;
  }
  for (int i = 0; i < kOggInputs; ++i) {
    auto input = std::make_shared<const Bytes>(Mutate(oggSeeds[i % oggSeeds.size()], rng, true));
    bool complete = IsCompleteOggFile(*input);
    PcmClip clip;
    if (complete && DecodeVorbisWhole(input, clip)) ++oggAccepted;
    DrainStream(input);  // the streamed path meets damage mid-tune, framing check or not
  }
  std::printf("sound fuzz: %d WAV inputs (%d accepted), %d Ogg inputs (%d accepted)\n", kWavInputs,
              wavAccepted, kOggInputs, oggAccepted);
  // Some damage is harmless, most is not: both outcomes must have been exercised.
  EXPECT_GT(wavAccepted, 0);
  EXPECT_LT(wavAccepted, kWavInputs);
  EXPECT_GT(oggAccepted, 0);
  EXPECT_LT(oggAccepted, kOggInputs);
}

}  // namespace
