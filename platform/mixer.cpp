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

// Plays a clip voice into accum, or with no accum only moves it on as playing would.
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
    if (accum) AddFrames(&clip.samples[voice.position * MIXER_CHANNELS], n, gain, accum + done * MIXER_CHANNELS);
    voice.position += n;
    done += n;
  }
  if (voice.position >= total && !voice.looping) voice.playing = false;
}

// Brings a decoder that was moved on unheard to the voice's position: from the start of the
// pass, decoding and dropping what was not heard, so the samples match an unbroken play.
bool CatchUpStream(MixerVoice& voice) {
  voice.streamBehind = false;
  if (voice.streamRead && !voice.stream->Rewind()) return false;
  voice.streamRead = false;
  int16_t chunk[kStreamChunkFrames * MIXER_CHANNELS];
  size_t skipped = 0;
  while (skipped < voice.position) {
    int want = static_cast<int>(std::min<size_t>(voice.position - skipped, kStreamChunkFrames));
    int got = voice.stream->Read(chunk, want);
    if (got > 0) voice.streamRead = true;
    skipped += got;
    if (got < want) return false;
  }
  return true;
}

// Plays a streamed voice into accum, or with no accum only decodes it on as playing would.
void MixStreamVoice(float gain, MixerVoice& voice, float* accum, int frames) {
  if (voice.streamBehind && !CatchUpStream(voice)) {
    voice.playing = false;
    return;
  }
  int16_t chunk[kStreamChunkFrames * MIXER_CHANNELS];
  int done = 0;
  bool freshPass = voice.position == 0;
  while (done < frames) {
    int want = std::min(frames - done, kStreamChunkFrames);
    int got = voice.stream->Read(chunk, want);
    if (got > 0) voice.streamRead = true;
    if (accum) AddFrames(chunk, got, gain, accum + done * MIXER_CHANNELS);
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
    voice.streamRead = false;
    freshPass = true;
  }
}

// The stream's walk of MixStreamVoice, by its known pass length: the voice ends (or wraps to
// 0) on the very call that reaches the last frame of a pass, and a pass with no frames at all
// stops it.
void AdvanceStreamVoice(int64_t passFrames, MixerVoice& voice, int frames) {
  if (passFrames < 0) {
    // Length unknown: only decoding tells where the pass ends.
    MixStreamVoice(0.0f, voice, nullptr, frames);
    return;
  }
  if (passFrames == 0) {
    voice.playing = false;
    return;
  }
  const size_t pass = static_cast<size_t>(passFrames);
  voice.streamBehind = true;
  size_t reached = voice.position + static_cast<size_t>(frames);
  if (reached < pass) {
    voice.position = reached;
  } else if (!voice.looping) {
    voice.position = std::max(voice.position, pass);
    voice.playing = false;
  } else {
    voice.position = (reached - pass) % pass;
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

void AdvanceSound(MixerSound& sound, int frames) {
  for (MixerVoice& voice : sound.voices) {
    if (!voice.playing) continue;
    if (voice.stream) {
      AdvanceStreamVoice(sound.streamFrames, voice, frames);
    } else if (sound.clip) {
      MixClipVoice(*sound.clip, sound.gain, voice, nullptr, frames);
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
