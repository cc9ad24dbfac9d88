// Our software mixer: every voice of every sound summed with its sound's gain into 16-bit
// stereo at one fixed rate. It knows nothing of devices or files; whoever calls it holds the
// lock that guards the sounds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int MIXER_RATE = 44100;
constexpr int MIXER_CHANNELS = 2;

// The most a sound decoded whole may hold: five minutes in the mixer's format (about 53 MB).
// Checked from the file's header before decoding, so a tiny file of a very low rate, which
// would decode to gigabytes, is refused as a failed load instead.
constexpr int64_t MAX_DECODED_FRAMES = int64_t(MIXER_RATE) * 300;

// A sound decoded once, as interleaved frames in the mixer's format.
struct PcmClip {
  std::vector<int16_t> samples;
  size_t Frames() const { return samples.size() / MIXER_CHANNELS; }
};

// A sound decoded while it plays. Read fills whole frames in the mixer's format and returns
// how many it wrote; it writes fewer than asked only at the end. AtEnd tells, after a read,
// that nothing more follows, so a once-sound stops on the call that plays its last frame.
// Rewind starts it over.
class SampleStream {
 public:
  virtual ~SampleStream() = default;
  virtual int Read(int16_t* out, int frames) = 0;
  virtual bool AtEnd() const = 0;
  virtual bool Rewind() = 0;
};

// One playback buffer of a sound.
struct MixerVoice {
  bool playing = false;
  bool looping = false;
  size_t position = 0;                  // frames into the current pass
  std::unique_ptr<SampleStream> stream;  // only for sounds decoded while playing
  // The stream's decoder has fallen behind position (moved on unheard) and is brought up to
  // it before its next samples are mixed.
  bool streamBehind = false;
  bool streamRead = false;  // the decoder has given samples since it was opened or rewound
};

struct MixerSound {
  float gain = 1.0f;
  std::shared_ptr<const PcmClip> clip;  // null for a sound decoded while playing
  int64_t streamFrames = -1;             // one pass of a sound decoded while playing
  std::vector<MixerVoice> voices;
  int nextVoice = 0;
};

// 10000 is full volume and every unit below takes 1/100 dB off, down to -100 dB.
float GainFromVolume(int volume);

// Adds every playing voice of the sound into accum (frames * MIXER_CHANNELS floats).
// A looped voice wraps within the same call, so the loop point has no gap.
void MixSound(MixerSound& sound, float* accum, int frames);

// Moves every playing voice on by frames exactly as MixSound would, without producing a
// sample: nothing is decoded for a streamed voice, whose pass length is known.
void AdvanceSound(MixerSound& sound, int frames);

// Rounds and clips the sums to 16 bits.
void ClipToPcm(const float* accum, int16_t* out, int count);
