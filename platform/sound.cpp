// The kit's sound operations: a table of sounds behind handles, mixed by our mixer in SDL's
// audio callback, or advanced by the virtual clock when no device plays them.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/handles.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/mixer.h"
#include "platform/one_line.h"
#include "platform/sound_internal.h"
#include "platform/sound_test_access.h"
#include "platform/sound_wav.h"
#include "platform/standard_descriptors.h"
#include "platform/vorbis_stream.h"

namespace {

enum { LOAD_MODE_COMPRESSED = 2 };
// The largest sound file worth reading: the longest sound we decode, held in a source richer than
// any the game's sounds need (32-bit stereo at 96 kHz). A streamed Ogg tune of that length is far
// smaller.
constexpr size_t kMaxSoundFileBytes = size_t(MAX_DECODED_FRAMES / MIXER_RATE) * 96000 * 2 * 4;
constexpr int kMixChunkFrames = 512;
constexpr int kMaxBuffers = 16;

struct SoundSystem {
  SDL_AudioDeviceID device = 0;
  bool audioInitialised = false;
  int loadMode = 0;
  int32_t nextHandle = SOUND_HANDLE_FIRST;
  int64_t clockRemainder = 0;  // thousandths of a frame not yet mixed by the clock
  // Guarded by the device lock while a device is open.
  std::map<int32_t, std::unique_ptr<MixerSound>> sounds;
  // A sound decoded while playing keeps its compressed file here.
  std::map<int32_t, std::shared_ptr<const std::vector<uint8_t>>> compressed;
};

SoundSystem g_sound;

class DeviceLock {
 public:
  DeviceLock() : device_(g_sound.device) {
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

// Nobody listens: the voices move on by arithmetic alone.
void AdvanceAll(int frames) {
  for (auto& entry : g_sound.sounds) AdvanceSound(*entry.second, frames);
}

void MixAll(int16_t* out, int frames) {
  float accum[kMixChunkFrames * MIXER_CHANNELS];
  while (frames > 0) {
    int n = std::min(frames, kMixChunkFrames);
    std::fill(accum, accum + n * MIXER_CHANNELS, 0.0f);
    for (auto& entry : g_sound.sounds) MixSound(*entry.second, accum, n);
    if (out) {
      ClipToPcm(accum, out, n * MIXER_CHANNELS);
      out += n * MIXER_CHANNELS;
    }
    frames -= n;
  }
}

// SDL holds the device lock while it calls this.
void AudioCallback(void*, Uint8* stream, int len) {
  MixAll(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(MIXER_CHANNELS * sizeof(int16_t)));
}

void CloseDevice() {
  if (g_sound.device) SDL_CloseAudioDevice(g_sound.device);
  g_sound.device = 0;
}

MixerSound* FindSound(SoundHandle handle) {
  auto found = g_sound.sounds.find(handle);
  return found == g_sound.sounds.end() ? nullptr : found->second.get();
}

int32_t TakeHandle() {
  // Handles are not reused while the range lasts, so a stale one never reaches a new sound.
  for (;;) {
    int32_t handle = g_sound.nextHandle;
    g_sound.nextHandle = handle == SOUND_HANDLE_LAST ? SOUND_HANDLE_FIRST : handle + 1;
    if (!g_sound.sounds.count(handle)) return handle;
  }
}

bool StartsWith(const std::vector<uint8_t>& bytes, const char* magic) {
  size_t n = SDL_strlen(magic);
  return bytes.size() >= n && SDL_memcmp(bytes.data(), magic, n) == 0;
}

// The game plays on without sound; one line beside the one that says how it draws tells why:
// SDL's reason, and what the sound library printed on the way.
void SayStartedSilent(const std::string& reason, const std::string& said) {
  const std::string error = EscapedPiece(reason, REASON_MOST);
  std::string line = "sound: silent (no sound device: " + (error.empty() ? std::string("SDL gave no reason") : error);
  const std::string printed = PrintedReason(said);
  if (!printed.empty()) line += "; " + printed;
  std::fprintf(stderr, "%s)\n", line.c_str());
}

}  // namespace

int SoundStartup() {
  if (PlatformIsHeadless()) return 0;  // the virtual clock drives the mixer
  SDL_ClearError();  // so the reason given is this start's, not an older one
  // ALSA and PipeWire print their complaints line by line; they belong in the one line.
  KeepStderr();
  g_sound.audioInitialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (g_sound.audioInitialised) {
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = MIXER_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = MIXER_CHANNELS;
    want.samples = 1024;
    want.callback = AudioCallback;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts from our format to whatever the device wants.
    g_sound.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  const std::string reason = g_sound.device ? "" : SDL_GetError();
  // Without a device nothing of SDL's sound is left running to print more later (ALSA's search
  // for devices plugged in).
  if (!g_sound.device && g_sound.audioInitialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (!g_sound.device) g_sound.audioInitialised = false;
  const std::string said = GiveBackStderr();
  if (!g_sound.device) {
    SayStartedSilent(reason, said);
    return -1;
  }
  SDL_PauseAudioDevice(g_sound.device, 0);
  return 0;
}

void SoundShutdown() {
  CloseDevice();
  g_sound.sounds.clear();
  g_sound.compressed.clear();
  g_sound.clockRemainder = 0;  // a second run moves its mixer exactly like the first
  if (g_sound.audioInitialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_sound.audioInitialised = false;
}

void SoundOnPresent(int32_t elapsedMs) {
  if (g_sound.device || elapsedMs <= 0) return;
  int64_t thousandths = g_sound.clockRemainder + static_cast<int64_t>(elapsedMs) * MIXER_RATE;
  int64_t frames = thousandths / 1000;
  g_sound.clockRemainder = thousandths % 1000;
  AdvanceAll(static_cast<int>(std::min<int64_t>(frames, MIXER_RATE * 10)));
}

void ReleaseSoundHandle(int32_t handle) {
  std::unique_ptr<MixerSound> doomed;
  {
    DeviceLock lock;
    auto found = g_sound.sounds.find(handle);
    if (found == g_sound.sounds.end()) return;
    doomed = std::move(found->second);
    g_sound.sounds.erase(found);
  }
  g_sound.compressed.erase(handle);
}

int SelectMidiPlayback(int) { return 0; }  // nothing we play is MIDI

int ReleaseAllSounds(int) {
  std::map<int32_t, std::unique_ptr<MixerSound>> doomed;
  {
    DeviceLock lock;
    doomed.swap(g_sound.sounds);
  }
  g_sound.compressed.clear();
  return 0;
}

int SetSoundLoadMode(int mode) {
  g_sound.loadMode = mode;
  return 0;
}

namespace {

// The sound of a file's bytes, decoded whole or kept for streaming; null when refused.
std::unique_ptr<MixerSound> DecodeSound(const std::shared_ptr<std::vector<uint8_t>>& bytes, int buffers,
                                        bool* streamed) {
  auto sound = std::make_unique<MixerSound>();
  sound->voices.resize(std::clamp(buffers, 1, kMaxBuffers));
  *streamed = false;
  if (StartsWith(*bytes, "RIFF")) {
    auto clip = std::make_shared<PcmClip>();
    if (!DecodeWav(*bytes, *clip)) return nullptr;
    sound->clip = std::move(clip);
  } else if (StartsWith(*bytes, "OggS") && IsCompleteOggFile(*bytes)) {
    if (g_sound.loadMode == LOAD_MODE_COMPRESSED) {
      std::unique_ptr<VorbisStream> probe = VorbisStream::Open(bytes);
      if (!probe) return nullptr;
      sound->streamFrames = probe->PassFrames();
      *streamed = true;
    } else {
      auto clip = std::make_shared<PcmClip>();
      if (!DecodeVorbisWhole(bytes, *clip)) return nullptr;
      sound->clip = std::move(clip);
    }
  } else {
    return nullptr;
  }
  return sound;
}

}  // namespace

SoundHandle LoadSoundFile(const char* path, int buffers, int) {
  if (!path) return -1;
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  if (!ReadDataFile("sound", path, kMaxSoundFileBytes, *bytes)) return -1;
  bool streamed = false;
  std::unique_ptr<MixerSound> sound = DecodeSound(bytes, buffers, &streamed);
  if (!sound) {
    ReportLoadFailure("sound", path, false);
    return -1;
  }

  DeviceLock lock;
  int32_t handle = TakeHandle();
  g_sound.sounds.emplace(handle, std::move(sound));
  if (streamed) g_sound.compressed.emplace(handle, std::move(bytes));
  return handle;
}

int SetSoundVolume(int volume, SoundHandle handle) {
  DeviceLock lock;
  MixerSound* sound = FindSound(handle);
  if (!sound) return -1;
  sound->gain = GainFromVolume(volume);
  return 0;
}

// Always from the start: the game never asks to resume a buffer where it stopped.
int StartSound(SoundHandle handle, int playType, int) {
  std::unique_ptr<SampleStream> stream;
  auto file = g_sound.compressed.find(handle);
  if (file != g_sound.compressed.end()) {
    stream = VorbisStream::Open(file->second);
    if (!stream) return -1;
  }
  DeviceLock lock;
  MixerSound* sound = FindSound(handle);
  if (!sound) return -1;
  MixerVoice& voice = sound->voices[sound->nextVoice];
  sound->nextVoice = (sound->nextVoice + 1) % static_cast<int>(sound->voices.size());
  voice.stream.swap(stream);  // the old decoder, if any, dies after the lock is let go
  voice.position = 0;
  voice.streamBehind = false;
  voice.streamRead = false;
  voice.looping = playType == SOUND_PLAY_LOOP;
  voice.playing = true;
  return 0;
}

int HaltSound(SoundHandle handle) {
  DeviceLock lock;
  MixerSound* sound = FindSound(handle);
  if (!sound) return -1;
  for (MixerVoice& voice : sound->voices) voice.playing = false;
  return 0;
}

int IsSoundPlaying(SoundHandle handle) {
  DeviceLock lock;
  MixerSound* sound = FindSound(handle);
  if (!sound) return 0;
  for (const MixerVoice& voice : sound->voices)
    if (voice.playing) return 1;
  return 0;
}

void SoundTestMix(int16_t* out, int frames) {
  CloseDevice();
  MixAll(out, frames);
}

int64_t SoundTestVoicePosition(SoundHandle handle, int voice, bool* playing) {
  DeviceLock lock;
  MixerSound* sound = FindSound(handle);
  if (!sound || voice < 0 || voice >= static_cast<int>(sound->voices.size())) return -1;
  if (playing) *playing = sound->voices[voice].playing;
  return static_cast<int64_t>(sound->voices[voice].position);
}
