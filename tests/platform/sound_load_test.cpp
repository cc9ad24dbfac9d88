// Loading sound files: the layouts we read, the Ogg paths, and the files we refuse.
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/mixer.h"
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

// Loads a sound as the game does, adding what the load said on stderr to `said`.
SoundHandle LoadSaying(const std::string& path, std::string* said) {
  testing::internal::CaptureStderr();
  SoundHandle sound = LoadSoundFile(path.c_str(), 3, -1);
  *said += testing::internal::GetCapturedStderr();
  return sound;
}

// Whether `said` names the sound at `path` once, as one that did not load for `why`.
bool NamedOnce(const std::string& said, const std::string& path, const std::string& why) {
  const std::string line = "cannot load sound " + path + ": " + why + "\n";
  const size_t at = said.find(line);
  return at != std::string::npos && said.find(line, at + 1) == std::string::npos;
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
  std::string said;
  std::vector<std::string> refused;
  for (int mode : {0, 2}) {
    SetSoundLoadMode(mode);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      refused.push_back(WriteFixture(c.name, c.bytes));
      EXPECT_EQ(LoadSaying(refused.back(), &said), -1);
    }
    EXPECT_EQ(LoadSaying(WriteFixture("good.ogg", ogg), &said) == -1, false);
  }
  EXPECT_EQ(LoadSaying("no/such/folder/sound.wav", &said), -1);
  EXPECT_EQ(LoadSoundFile(nullptr, 3, -1), -1);
  // Each is named once, for both load modes together.
  for (const std::string& path : refused)
    EXPECT_TRUE(NamedOnce(said, path, "damaged or of a kind not read here")) << path << " in:\n" << said;
  EXPECT_TRUE(NamedOnce(said, "no/such/folder/sound.wav", "missing or unreadable")) << said;
  EXPECT_EQ(said.find("good.ogg"), std::string::npos) << said;
}

// A 5 MB WAV of 8-bit mono at 1 kHz would decode to almost 900 MB at the mixer's format: it is
// refused from its header, before any decoding. The same rate for a short sound still loads.
TEST_F(SoundLoadTest, ASoundTooLongWhenDecodedIsRefused) {
  std::vector<uint8_t> huge = MakeWav(1000, 1, 8, std::vector<int32_t>(5'000'000, 20));
  std::string said;
  EXPECT_EQ(LoadSaying(WriteFixture("huge.wav", huge), &said), -1);
  SoundHandle small = LoadSoundFile(WriteFixture("small.wav", MakeWav(1000, 1, 8, std::vector<int32_t>(500, 20))).c_str(), 3, -1);
  EXPECT_NE(small, -1);
  // An Ogg tune is held to the same bound, read from its pages' length, decoded whole or not.
  std::vector<uint8_t> longTune = MakeOgg(4000, 1, std::vector<float>(4000 * 301, 0.0f));
  std::vector<uint8_t> shortTune = MakeOgg(4000, 1, Tone(4000, 1, 4000));
  for (int mode : {0, 2}) {
    SetSoundLoadMode(mode);
    EXPECT_EQ(LoadSaying(WriteFixture("long.ogg", longTune), &said), -1) << mode;
    EXPECT_NE(LoadSoundFile(WriteFixture("short.ogg", shortTune).c_str(), 3, -1), -1) << mode;
  }
  for (const char* refused : {"huge.wav", "long.ogg"}) EXPECT_NE(said.find(refused), std::string::npos) << said;
}

// SDL decodes a WAV by its first format chunk and passes over any later one, so the length is
// measured by that chunk too. 400 KB of 8-bit mono at 1 kHz is 400 s, past the limit, however
// short a second chunk claims it is (8 channels of 32 bits at 384 kHz: 13 ms); it is refused from
// its header, before anything is decoded. The same chunks the other way round load, and the
// sound lasts exactly as long as its first chunk says.
TEST_F(SoundLoadTest, AWavIsMeasuredByTheFormatChunkItIsDecodedBy) {
  const WavFormat longest = {1000, 1, 8}, shortest = {384000, 8, 32};
  const std::vector<uint8_t> samples(400'000, 0x90);
  const std::string longFirst = WriteFixture("long_first.wav", MakeWavOfFormats({longest, shortest}, samples));
  const std::string shortFirst = WriteFixture("short_first.wav", MakeWavOfFormats({shortest, longest}, samples));
  const int64_t shortFrames = int64_t(samples.size()) / (8 * 4) * MIXER_RATE / 384000;
  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    SetSoundLoadMode(mode);
    std::string said;
    EXPECT_EQ(LoadSaying(longFirst, &said), -1);
    EXPECT_EQ(said.empty(), mode != 0) << "named once: " << said;
    SoundHandle sound = LoadSoundFile(shortFirst.c_str(), 3, -1);
    ASSERT_NE(sound, -1);
    StartSound(sound, SOUND_PLAY_ONCE, 1);
    PullFrames(static_cast<int>(shortFrames) - 1);
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    PullFrames(1);
    EXPECT_EQ(IsSoundPlaying(sound), 0);
    ReleaseAllSounds(0);
  }
}

// Debian's libvorbisfile overflows a heap buffer when a damaged stream is read to its end,
// rewound and read again. Two guards keep the game from ever doing that: a file that does not
// end its stream where its bytes end is refused at load (cut short, or its last page not marked
// as the end), and the mixer never rewinds a stream whose pass gave nothing (mixer test).
TEST_F(SoundLoadTest, AnOggThatDoesNotCloseItsStreamIsRefused) {
  std::vector<uint8_t> ogg = MakeOgg(22050, 1, Tone(22050, 1, 8000));
  // The last page loses its end-of-stream mark; its checksum is made right again, so only the
  // missing end tells it from a whole file.
  size_t last = 0;
  for (size_t at = 0; at + 27 <= ogg.size();) {
    last = at;
    size_t segments = ogg[at + 26], body = 0;
    for (size_t i = 0; i < segments; ++i) body += ogg[at + 27 + i];
    at += 27 + segments + body;
  }
  ogg[last + 5] &= static_cast<uint8_t>(~0x04);
  ogg_page page;
  page.header = &ogg[last];
  page.header_len = static_cast<long>(27 + ogg[last + 26]);
  page.body = &ogg[last + page.header_len];
  page.body_len = static_cast<long>(ogg.size() - last - page.header_len);
  ogg_page_checksum_set(&page);
  std::string said;
  for (int mode : {0, 2}) {
    SetSoundLoadMode(mode);
    EXPECT_EQ(LoadSaying(WriteFixture("open_ended.ogg", ogg), &said), -1) << mode;
  }
  EXPECT_TRUE(NamedOnce(said, WriteFixture("open_ended.ogg", ogg), "damaged or of a kind not read here")) << said;
}

// Files that once broke the sound layer (they are fuzz seeds too): two whose pages claim lengths
// that overflowed the sums scaling them to the mixer's rate, and one that plays cleanly from the
// start but whose seek back to it made Debian's libogg corrupt its heap. Each is loaded both ways
// and looped as music is, through several passes; the sanitizers report any fault, and a refused
// file leaves the mixer silent.
TEST_F(SoundLoadTest, FilesThatOnceBrokeTheSoundLayerLoopSafely) {
  struct Case {
    const char* file;
    bool loads;
  } cases[] = {
      {"ogg-length-overflow-1.ogg", false},
      {"ogg-length-overflow-2.ogg", false},
      {"ogg-libogg-negative-memmove.ogg", true},
  };
  std::string said;
  for (int mode : {0, 2}) {
    SetSoundLoadMode(mode);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + (mode == 2 ? " streamed" : " decoded whole"));
      std::string path = std::string(ORVANTE_SOURCE_DIR) + "/tests/platform/fixtures/" + c.file;
      SoundHandle tune = LoadSaying(path, &said);
      EXPECT_EQ(tune != -1, c.loads);
      StartSound(tune, SOUND_PLAY_LOOP, 1);
      int passes = 1;
      bool heard = false;
      int64_t last = 0;
      for (int pulls = 0; pulls < 400 && passes < 4; ++pulls) {
        for (int16_t sample : PullFrames(256)) heard = heard || sample != 0;
        bool playing = false;
        int64_t position = SoundTestVoicePosition(tune, 0, &playing);
        if (position < last) ++passes;
        last = position;
        if (c.loads) {
          ASSERT_TRUE(playing);
        }
      }
      EXPECT_EQ(heard, c.loads);
      if (c.loads) {
        EXPECT_GE(passes, 3);
      }
      ReleaseAllSounds(0);
    }
  }
  for (const Case& c : cases)
    EXPECT_EQ(said.find(c.file) != std::string::npos, !c.loads) << c.file << " in:\n" << said;
}

}  // namespace
