// Loading sound files: the layouts we read, the Ogg paths, and the files we refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/kit.h"
#include "platform/sound_test_access.h"
#include "sound_fixtures.h"

namespace {

class SoundLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSoundLayer(); }
  void TearDown() override { ResetSoundLayer(); }
};

std::vector<float> Tone(int rate, int channels, int frames) {
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples.push_back(0.5f * static_cast<float>(std::sin(2 * M_PI * (440 + 220 * c) * i / rate)));
  return samples;
}

// Plays the sound once and returns everything it gave, up to a limit.
std::vector<int16_t> PlayToEnd(SoundHandle sound, int limitFrames) {
  StartSound(sound, SOUND_PLAY_ONCE, 1);
  std::vector<int16_t> out;
  int frames = 0;
  while (IsSoundPlaying(sound) && frames < limitFrames) {
    std::vector<int16_t> part = PullFrames(300);
    out.insert(out.end(), part.begin(), part.end());
    frames += 300;
  }
  return out;
}

// Playing a WAV from a half-second of constant level gives half a second at the mixer's rate.
TEST_F(SoundLoadTest, WavLayoutsAreConvertedToTheMixerFormat) {
  struct Case {
    const char* name;
    int rate, channels, bits;
    int32_t value;
    int16_t expected;
  } cases[] = {
      {"u8_mono_11025", 11025, 1, 8, 64, 16384},
      {"s16_mono_22050", 22050, 1, 16, 1000, 1000},
      {"s16_stereo_44100", 44100, 2, 16, -1234, -1234},
      {"s32_stereo_48000", 48000, 2, 32, 1 << 29, 8192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> samples(static_cast<size_t>(c.rate / 2 * c.channels), c.value);
    SoundHandle sound = LoadSoundFile(WriteFixture(std::string(c.name) + ".wav",
                                                   MakeWav(c.rate, c.channels, c.bits, samples)).c_str(), 3, -1);
    ASSERT_NE(sound, -1);
    std::vector<int16_t> out = PlayToEnd(sound, 44100);
    size_t played = 0;
    while (played < out.size() && out[played] != 0) ++played;
    EXPECT_NEAR(static_cast<double>(played) / 2, 22050, 64);
    // Both channels, away from the resampler's edges, where its ripple stays within 0.5%.
    EXPECT_NEAR(out[22050], c.expected, 48);
    EXPECT_NEAR(out[22051], c.expected, 48);
  }
  SoundHandle floats = LoadSoundFile(WriteFixture("f32.wav", MakeWavFloat(44100, 1, std::vector<float>(100, 0.25f))).c_str(), 3, -1);
  ASSERT_NE(floats, -1);
  StartSound(floats, SOUND_PLAY_ONCE, 1);
  EXPECT_NEAR(PullFrames(1)[0], 8192, 1);
}

TEST_F(SoundLoadTest, OggStreamedGivesTheSameSamplesAsDecodedWhole) {
  struct Case {
    int rate, channels;
  } cases[] = {{44100, 2}, {22050, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    std::string path = WriteFixture("tune.ogg", MakeOgg(c.rate, c.channels, Tone(c.rate, c.channels, c.rate / 3)));
    SoundHandle whole = LoadSoundFile(path.c_str(), 3, -1);
    SetSoundLoadMode(2);
    SoundHandle streamed = LoadSoundFile(path.c_str(), 3, -1);
    SetSoundLoadMode(0);
    ASSERT_NE(whole, -1);
    ASSERT_NE(streamed, -1);

    std::vector<int16_t> a = PlayToEnd(whole, 44100);
    std::vector<int16_t> b = PlayToEnd(streamed, 44100);
    EXPECT_EQ(IsSoundPlaying(streamed), 0);
    EXPECT_NEAR(a.size() / 2.0, 44100 / 3.0, 600);
    EXPECT_EQ(a, b);
    int peak = 0;
    for (int16_t s : a) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 12000);  // it is the tone, not silence

    // Looped, the streamed tune starts over exactly where the whole one wraps.
    StartSound(whole, SOUND_PLAY_LOOP, 1);
    std::vector<int16_t> loopWhole = PullFrames(40000);
    HaltSound(whole);
    StartSound(streamed, SOUND_PLAY_LOOP, 1);
    std::vector<int16_t> loopStreamed = PullFrames(40000);
    HaltSound(streamed);
    EXPECT_EQ(loopWhole, loopStreamed);
    ReleaseAllSounds(0);
  }
}

TEST_F(SoundLoadTest, MissingTruncatedOrCorruptFilesGiveMinusOne) {
  std::vector<uint8_t> wav = MakeWav(22050, 1, 16, std::vector<int32_t>(2000, 300));
  std::vector<uint8_t> ogg = MakeOgg(22050, 1, Tone(22050, 1, 8000));
  auto cut = [](std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
  };
  std::vector<uint8_t> unknownEncoding = wav;
  unknownEncoding[20] = 0x55;  // format tag of an encoding nobody here reads
  std::vector<uint8_t> badOggHeader = ogg;
  badOggHeader[40] ^= 0xFF;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty.wav", {}},
      {"riff_only.wav", cut(wav, 12)},
      {"header_only.wav", cut(wav, 44)},
      {"short_data.wav", cut(wav, wav.size() - 101)},
      {"unknown_encoding.wav", unknownEncoding},
      {"text.wav", {'h', 'e', 'l', 'l', 'o'}},
      {"capture_only.ogg", cut(ogg, 4)},
      {"half.ogg", cut(ogg, ogg.size() / 2)},
      {"one_byte_short.ogg", cut(ogg, ogg.size() - 1)},
      {"bad_header.ogg", badOggHeader},
  };
  for (int mode : {0, 2}) {
    SetSoundLoadMode(mode);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(LoadSoundFile(WriteFixture(c.name, c.bytes).c_str(), 3, -1), -1);
    }
    EXPECT_EQ(LoadSoundFile(WriteFixture("good.ogg", ogg).c_str(), 3, -1) == -1, false);
  }
  EXPECT_EQ(LoadSoundFile("no/such/folder/sound.wav", 3, -1), -1);
  EXPECT_EQ(LoadSoundFile(nullptr, 3, -1), -1);
}

}  // namespace
