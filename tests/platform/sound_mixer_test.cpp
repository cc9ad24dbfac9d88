// What the mixer plays, pulled with no device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/harness.h"
#include "platform/kit.h"
#include "platform/sound_internal.h"
#include "platform/sound_test_access.h"
#include "sound_fixtures.h"

namespace {

class SoundMixerTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSoundLayer(); }
  void TearDown() override { ResetSoundLayer(); }
};

std::vector<int32_t> Constant(int frames, int32_t value) {
  return std::vector<int32_t>(static_cast<size_t>(frames) * 2, value);
}

// Every frame distinct, left and right apart, so an off-by-one anywhere shows.
std::vector<int32_t> Ramp(int frames) {
  std::vector<int32_t> samples;
  for (int i = 0; i < frames; ++i) {
    samples.push_back(100 + i * 7);
    samples.push_back(-100 - i * 5);
  }
  return samples;
}

TEST_F(SoundMixerTest, VolumeIsHundredthsOfDecibelsBelowFull) {
  struct Case {
    int volume;
    int16_t expected;  // from a sample of 10000
  } cases[] = {
      {10000, 10000}, {12000, 10000}, {8000, 1000}, {9000, 3162}, {6000, 100}, {0, 0}, {-500, 0},
  };
  SoundHandle sound = LoadStereoWav("constant.wav", Constant(64, 10000));
  ASSERT_NE(sound, -1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    SetSoundVolume(c.volume, sound);
    StartSound(sound, SOUND_PLAY_ONCE, 1);
    std::vector<int16_t> out = PullFrames(64);
    EXPECT_EQ(out[0], c.expected);
    EXPECT_EQ(out[127], c.expected);
  }
}

TEST_F(SoundMixerTest, VoicesAndSoundsAreSummedAndClipped) {
  SoundHandle loud = LoadStereoWav("loud.wav", Constant(16, 20000));
  SoundHandle low = LoadStereoWav("low.wav", Constant(16, -20000));
  ASSERT_NE(loud, -1);
  ASSERT_NE(low, -1);
  StartSound(loud, SOUND_PLAY_ONCE, 1);
  StartSound(loud, SOUND_PLAY_ONCE, 1);
  EXPECT_EQ(PullFrames(1)[0], 32767);
  StartSound(low, SOUND_PLAY_ONCE, 1);
  EXPECT_EQ(PullFrames(1)[0], 20000);  // 40000 - 20000: summed before clipping
  HaltSound(loud);
  StartSound(low, SOUND_PLAY_ONCE, 1);
  StartSound(low, SOUND_PLAY_ONCE, 1);
  EXPECT_EQ(PullFrames(1)[0], -32768);
}

TEST_F(SoundMixerTest, LoopedSoundWrapsSampleExactly) {
  const int frames = 100;
  std::vector<int32_t> ramp = Ramp(frames);
  SoundHandle sound = LoadStereoWav("ramp.wav", ramp);
  ASSERT_NE(sound, -1);
  StartSound(sound, SOUND_PLAY_LOOP, 1);
  // Pulled in uneven pieces so that loop points fall inside and at the edges of a pull.
  std::vector<int16_t> out;
  for (int piece : {37, 63, 100, 1, 249}) {
    std::vector<int16_t> part = PullFrames(piece);
    out.insert(out.end(), part.begin(), part.end());
  }
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], ramp[i % ramp.size()]) << "sample " << i;
  EXPECT_EQ(IsSoundPlaying(sound), 1);
}

// A looped tune whose pass gives no frame at all stops instead of being rewound: rewinding would
// spin forever, and rewinding a damaged stream read to its end overflows a heap buffer in
// Debian's libvorbisfile.
TEST_F(SoundMixerTest, AnEmptyStreamedPassIsNeverRewound) {
  SetSoundLoadMode(2);
  SoundHandle empty = LoadSoundFile(WriteFixture("empty.ogg", MakeOgg(22050, 1, {})).c_str(), 3, -1);
  ASSERT_NE(empty, -1);
  StartSound(empty, SOUND_PLAY_LOOP, 1);
  std::vector<int16_t> out = PullFrames(500);
  EXPECT_EQ(out, std::vector<int16_t>(1000, 0));
  EXPECT_EQ(IsSoundPlaying(empty), 0);
}

TEST_F(SoundMixerTest, OnceSoundStopsAtItsLastFrame) {
  const int frames = 100;
  std::vector<int32_t> ramp = Ramp(frames);
  SoundHandle sound = LoadStereoWav("ramp.wav", ramp);
  ASSERT_NE(sound, -1);
  EXPECT_EQ(IsSoundPlaying(sound), 0);
  StartSound(sound, SOUND_PLAY_ONCE, 1);
  EXPECT_EQ(IsSoundPlaying(sound), 1);
  std::vector<int16_t> first = PullFrames(frames - 1);
  EXPECT_EQ(IsSoundPlaying(sound), 1);
  std::vector<int16_t> last = PullFrames(1);
  EXPECT_EQ(last[0], ramp[(frames - 1) * 2]);
  EXPECT_EQ(IsSoundPlaying(sound), 0);
  std::vector<int16_t> after = PullFrames(10);
  EXPECT_EQ(after, std::vector<int16_t>(20, 0));
}

TEST_F(SoundMixerTest, BuffersAreUsedInTurnAndTheFourthStartRestartsTheFirst) {
  SoundHandle sound = LoadStereoWav("long.wav", Constant(1000, 1000));
  ASSERT_NE(sound, -1);
  for (int i = 0; i < 3; ++i) {
    StartSound(sound, SOUND_PLAY_ONCE, 1);
    PullFrames(10);
  }
  bool playing = false;
  EXPECT_EQ(SoundTestVoicePosition(sound, 0, &playing), 30);
  EXPECT_EQ(SoundTestVoicePosition(sound, 1, &playing), 20);
  EXPECT_EQ(SoundTestVoicePosition(sound, 2, &playing), 10);
  EXPECT_EQ(PullFrames(1)[0], 3000);

  StartSound(sound, SOUND_PLAY_ONCE, 1);
  EXPECT_EQ(SoundTestVoicePosition(sound, 0, &playing), 0);
  EXPECT_TRUE(playing);
  EXPECT_EQ(SoundTestVoicePosition(sound, 1, &playing), 21);
  EXPECT_EQ(SoundTestVoicePosition(sound, 2, &playing), 11);
  EXPECT_EQ(PullFrames(1)[0], 3000);  // still three voices, not four
}

TEST_F(SoundMixerTest, HaltStopsEveryBuffer) {
  SoundHandle sound = LoadStereoWav("long.wav", Constant(1000, 1000));
  SoundHandle other = LoadStereoWav("other.wav", Constant(1000, 7));
  ASSERT_NE(sound, -1);
  StartSound(sound, SOUND_PLAY_LOOP, 1);
  StartSound(sound, SOUND_PLAY_ONCE, 1);
  StartSound(sound, SOUND_PLAY_ONCE, 1);
  StartSound(other, SOUND_PLAY_ONCE, 1);
  PullFrames(5);
  HaltSound(sound);
  EXPECT_EQ(IsSoundPlaying(sound), 0);
  EXPECT_EQ(IsSoundPlaying(other), 1);
  for (int i = 0; i < 3; ++i) {
    bool playing = true;
    SoundTestVoicePosition(sound, i, &playing);
    EXPECT_FALSE(playing) << "buffer " << i;
  }
  EXPECT_EQ(PullFrames(1)[0], 7);
}

TEST_F(SoundMixerTest, VirtualClockAdvancesTheMixerAtEachPresent) {
  // One second of sound; 17 ms presents leave it playing after 58 and end it within the 59th.
  SoundHandle sound = LoadStereoWav("second.wav", Constant(44100, 1));
  ASSERT_NE(sound, -1);
  StartSound(sound, SOUND_PLAY_ONCE, 1);
  for (int i = 0; i < 58; ++i) SoundOnPresent(17);
  EXPECT_EQ(IsSoundPlaying(sound), 1);
  bool playing = false;
  EXPECT_EQ(SoundTestVoicePosition(sound, 0, &playing), 58 * 17 * 441 / 10);  // no frame lost to rounding
  SoundOnPresent(17);
  EXPECT_EQ(IsSoundPlaying(sound), 0);
}

// A streamed tune moved on by the clock without being heard keeps exactly the positions, loop
// wraps and end a pulled one has, and samples pulled afterwards are the ones an unbroken play
// gives at that point.
TEST_F(SoundMixerTest, UnheardStreamsMoveLikePulledOnes) {
  struct Case {
    int rate, channels, frames, playType;
  } cases[] = {
      {22050, 1, 7000, SOUND_PLAY_ONCE}, {22050, 1, 7000, SOUND_PLAY_LOOP},
      {44100, 2, 4410, SOUND_PLAY_LOOP},  // a pass of exactly ten presents
      {32000, 1, 5003, SOUND_PLAY_ONCE},
  };
  constexpr int kPresentFrames = 441;  // 10 ms
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.frames << " frames, type " << c.playType);
    std::vector<float> samples;
    for (int i = 0; i < c.frames * c.channels; ++i) samples.push_back(0.5f * std::sin(i * 0.05f));
    std::string path = WriteFixture("tune.ogg", MakeOgg(c.rate, c.channels, samples));
    SetSoundLoadMode(2);
    SoundHandle sound = LoadSoundFile(path.c_str(), 3, -1);
    ASSERT_NE(sound, -1);

    struct Step {
      int64_t position;
      bool playing;
    };
    std::vector<Step> pulled, unheard;
    StartSound(sound, c.playType, 1);
    std::vector<int16_t> heard;
    for (int i = 0; i < 50; ++i) {
      std::vector<int16_t> part = PullFrames(kPresentFrames);
      heard.insert(heard.end(), part.begin(), part.end());
      bool playing = false;
      pulled.push_back({SoundTestVoicePosition(sound, 0, &playing), playing});
    }
    StartSound(sound, c.playType, 1);
    StartSound(sound, c.playType, 1);  // the third buffer is left idle
    HaltSound(sound);
    StartSound(sound, c.playType, 1);
    for (int i = 0; i < 50; ++i) {
      SoundOnPresent(10);
      bool playing = false;
      unheard.push_back({SoundTestVoicePosition(sound, 0, &playing), playing});
    }
    for (int i = 0; i < 50; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(unheard[i].position, pulled[i].position);
      EXPECT_EQ(unheard[i].playing, pulled[i].playing);
    }
    EXPECT_EQ(IsSoundPlaying(sound), pulled.back().playing ? 1 : 0);

    // Halfway through, heard from then on.
    HaltSound(sound);
    StartSound(sound, c.playType, 1);
    for (int i = 0; i < 25; ++i) SoundOnPresent(10);
    std::vector<int16_t> rest = PullFrames(25 * kPresentFrames);
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), heard.begin() + 25 * kPresentFrames * 2));
    HaltSound(sound);
    ReleaseAllSounds(0);
  }
}

TEST_F(SoundMixerTest, ReleasedAndInvalidHandlesAreSilentNoOps) {
  SoundHandle sound = LoadStereoWav("long.wav", Constant(1000, 1000));
  ASSERT_NE(sound, -1);
  StartSound(sound, SOUND_PLAY_LOOP, 1);
  EXPECT_EQ(ReleaseHandle(sound, 0), 0);
  EXPECT_EQ(PullFrames(1)[0], 0);
  for (SoundHandle handle : {sound, 0, -1}) {
    SCOPED_TRACE(handle);
    SetSoundVolume(8000, handle);
    StartSound(handle, SOUND_PLAY_ONCE, 1);
    HaltSound(handle);
    EXPECT_EQ(IsSoundPlaying(handle), 0);
    ReleaseHandle(handle, 0);
  }
  SoundHandle next = LoadStereoWav("long.wav", Constant(1000, 1000));
  EXPECT_NE(next, sound);  // a stale handle never reaches a new sound
}

TEST_F(SoundMixerTest, ReleaseAllSoundsSilencesEverything) {
  SoundHandle a = LoadStereoWav("a.wav", Constant(1000, 1000));
  SoundHandle b = LoadStereoWav("b.wav", Constant(1000, 1000));
  StartSound(a, SOUND_PLAY_LOOP, 1);
  StartSound(b, SOUND_PLAY_LOOP, 1);
  ReleaseAllSounds(0);
  EXPECT_EQ(IsSoundPlaying(a), 0);
  EXPECT_EQ(IsSoundPlaying(b), 0);
  EXPECT_EQ(PullFrames(1)[0], 0);
}

// The real present path of a headless run moves the mixer, 17 ms of sound per frame.
TEST(SoundHeadlessTest, PresentsAdvanceTheMixerDeterministically) {
  HarnessReset();
  HarnessSetHeadless(true);
  HarnessSetDrawing(false);
  ASSERT_EQ(StartPlatform(), 0);
  SoundHandle sound = LoadStereoWav("half_second.wav", Constant(22050, 1));
  ASSERT_NE(sound, -1);
  StartSound(sound, SOUND_PLAY_ONCE, 1);
  for (int frame = 1; frame <= 29; ++frame) PresentFrame();  // 493 ms
  EXPECT_EQ(IsSoundPlaying(sound), 1);
  PresentFrame();  // 510 ms
  EXPECT_EQ(IsSoundPlaying(sound), 0);
  ShutDownPlatform();
  HarnessReset();
  EXPECT_EQ(IsSoundPlaying(sound), 0);  // shutting down freed it
}

}  // namespace

// A window on a machine with no audio device: wall time between presents moves the mixer,
// so a once-sound ends instead of playing forever. The device opens at the first present, so the
// driver stays one that cannot open until then.
TEST(SoundWindowedTest, WithoutADeviceWallTimeEndsAOnceSound) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);  // never a real display from a test
  const char* audioBefore = getenv("SDL_AUDIODRIVER");
  const std::string savedAudio = audioBefore ? audioBefore : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  HarnessReset();
  ChangeWindowMode(1);
  testing::internal::CaptureStderr();
  const bool started = StartPlatform() == 0;
  if (started) PresentFrame();  // the devices start: the sound's cannot
  const std::string said = testing::internal::GetCapturedStderr();
  if (audioBefore)
    setenv("SDL_AUDIODRIVER", savedAudio.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  if (!started) GTEST_SKIP() << "no video driver here";
  EXPECT_NE(said.find("sound: silent (no sound device: "), std::string::npos) << said;
  SoundHandle sound = LoadStereoWav("tenth.wav", Constant(4410, 1));
  ASSERT_NE(sound, -1);
  PresentFrame();  // the time spent loading is not the sound's
  const int32_t begun = ReadMillisecondClock();
  StartSound(sound, SOUND_PLAY_ONCE, 1);
  int32_t waited = 0;
  while (IsSoundPlaying(sound) && waited < 5000) {
    SleepMilliseconds(10);
    PresentFrame();
    waited = (ReadMillisecondClock() - begun) & 0x7FFFFFFF;
  }
  EXPECT_EQ(IsSoundPlaying(sound), 0);
  EXPECT_GE(waited, 90);  // not before a tenth of a second of sound has passed
  ShutDownPlatform();
  HarnessReset();
}

// With no sound device the game plays silent and says why in one line, beside the one that says
// how it draws, with what the sound library printed on the way (ALSA, given a configuration it
// cannot read, complains line by line); a device that opens says nothing, nor does a headless run,
// which opens none.
TEST(SoundStartupTest, NoSoundDeviceIsSaidInOneLine) {
  const char* audioBefore = getenv("SDL_AUDIODRIVER");
  const std::string savedAudio = audioBefore ? audioBefore : "";
  struct Case {
    bool headless;
    const char* driver;
    int status;
    const char* reason;  // in the line; null: nothing is said
  };
  const Case cases[] = {
      {false, "no-such-driver", -1, "no-such-driver"},
      // what ALSA printed, which SDL's own reason never holds
      {false, "alsa", -1, "Cannot access file /nonexistent/alsa.conf"},
      {false, "dummy", 0, nullptr},
      {true, "no-such-driver", 0, nullptr},
  };
  setenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.headless ? "headless, " : "window, ") + c.driver);
    HarnessReset();
    HarnessSetHeadless(c.headless);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SoundStartup(), c.status);
    const std::string said = testing::internal::GetCapturedStderr();
    SoundShutdown();
    if (c.reason) {
      EXPECT_EQ(said.rfind("sound: silent (no sound device: ", 0), 0u) << said;
      EXPECT_NE(said.find(c.reason), std::string::npos) << "the reason in: " << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    } else {
      EXPECT_EQ(said, "");
    }
  }
  unsetenv("ALSA_CONFIG_PATH");
  if (audioBefore)
    setenv("SDL_AUDIODRIVER", savedAudio.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  HarnessReset();
}
