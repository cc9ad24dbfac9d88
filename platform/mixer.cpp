#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

float GainFromVolume(int volume) {
  if (volume >= 10000) return 1.0f;
  int hundredthsOfDb = std::max(volume, 0) - 10000;
  return static_cast<float>(std::pow(10.0, hundredthsOfDb / 2000.0));
}

namespace {

constexpr int kStreamChunkFrames = 256;

void AddFrames(const int16_t* samples, int frames, float gain, float* accum) {
  for (int i = 0; i < frames * MIXER_CHANNELS; ++i) accum[i] += samples[i] * gain;
}

void MixClipVoice(const PcmClip& clip, float gain, MixerVoice& voice, float* accum, int frames) {
  size_t total = clip.Frames();
  int done = 0;
  while (done < frames) {
    if (voice.position >= total) {
      if (!voice.looping || total == 0) {
        voice.playing = false;
        return;
      }
      voice.position = 0;
    }
    int n = static_cast<int>(std::min<size_t>(frames - done, total - voice.position));
    AddFrames(&clip.samples[voice.position * MIXER_CHANNELS], n, gain, accum + done * MIXER_CHANNELS);
    voice.position += n;
    done += n;
  }
  if (voice.position >= total && !voice.looping) voice.playing = false;
}

void MixStreamVoice(float gain, MixerVoice& voice, float* accum, int frames) {
  int16_t chunk[kStreamChunkFrames * MIXER_CHANNELS];
  int done = 0;
  bool freshPass = voice.position == 0;
  while (done < frames) {
    int want = std::min(frames - done, kStreamChunkFrames);
    int got = voice.stream->Read(chunk, want);
    AddFrames(chunk, got, gain, accum + done * MIXER_CHANNELS);
    done += got;
    voice.position += got;
    if (got > 0) freshPass = false;
    if (!voice.stream->AtEnd()) continue;
    // A pass that gave nothing at all would loop forever; and a damaged stream read to its end
    // must not be rewound and read again, which overflows a heap buffer inside Debian's
    // libvorbisfile. Keep this guard (and the completeness check at load) in place.
    if (!voice.looping || freshPass || !voice.stream->Rewind()) {
      voice.playing = false;
      return;
    }
    voice.position = 0;
    freshPass = true;
  }
}

}  // namespace

void MixSound(MixerSound& sound, float* accum, int frames) {
  for (MixerVoice& voice : sound.voices) {
    if (!voice.playing) continue;
    if (voice.stream) {
      MixStreamVoice(sound.gain, voice, accum, frames);
    } else if (sound.clip) {
      MixClipVoice(*sound.clip, sound.gain, voice, accum, frames);
    } else {
      voice.playing = false;
    }
  }
}

void ClipToPcm(const float* accum, int16_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    float v = std::nearbyint(accum[i]);
    out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
  }
}
