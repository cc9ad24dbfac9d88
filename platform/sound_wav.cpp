#include "platform/sound_wav.h"

#include <SDL.h>

#include "platform/sound_convert.h"

namespace {

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Every chunk must lie inside the file. SDL reserves a chunk's declared size before reading
// it, so a damaged length would otherwise ask for gigabytes.
bool ChunksFitInFile(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 12 || SDL_memcmp(bytes.data(), "RIFF", 4) != 0 || SDL_memcmp(&bytes[8], "WAVE", 4) != 0)
    return false;
  size_t at = 12;
  while (bytes.size() - at >= 8) {
    uint64_t size = Read32(bytes, at + 4);
    if (size > bytes.size() - at - 8) return false;
    at += 8 + size + (size & 1);
    if (at > bytes.size()) break;  // a missing pad byte at the very end is harmless
  }
  return true;
}

uint16_t Read16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// How many frames the data chunk holds once at the mixer's rate, from the format chunk's bits
// per sample (4 for the ADPCM kinds, so never an underestimate); -1 without a usable header.
// The chunks are known to fit in the file.
int64_t MixerFramesOf(const std::vector<uint8_t>& bytes) {
  int64_t channels = 0, rate = 0, blockAlign = 0, bits = 0, dataBytes = -1;
  bool formatSeen = false;
  size_t at = 12;
  while (bytes.size() - at >= 8 && (!formatSeen || dataBytes < 0)) {
    uint32_t size = Read32(bytes, at + 4);
    if (SDL_memcmp(&bytes[at], "fmt ", 4) == 0 && !formatSeen) {
      // SDL decodes by the first format chunk, however many follow: a later one claiming a
      // smaller sound must not pass a file off as short.
      formatSeen = true;
      if (size < 16) return -1;
      channels = Read16(bytes, at + 10);
      rate = Read32(bytes, at + 12);
      blockAlign = Read16(bytes, at + 20);
      bits = Read16(bytes, at + 22);
    } else if (SDL_memcmp(&bytes[at], "data", 4) == 0 && dataBytes < 0) {
      dataBytes = size;
    }
    at += 8 + uint64_t(size) + (size & 1);
    if (at > bytes.size()) break;
  }
  if (channels <= 0 || rate <= 0 || bits <= 0 || dataBytes < 0) return -1;
  // SDL widens 24-bit samples to 32 bits in place and counts them by the block alignment: blocks
  // smaller than a frame make it take several frames a frame, read from memory past the samples.
  if (bits == 24 && blockAlign < 3 * channels) return -1;
  int64_t sourceFrames = dataBytes * 8 / (bits * channels);
  return sourceFrames * MIXER_RATE / rate + 1;
}

// The file through SDL's own reader: its samples as SDL gives them, and how many frames they make
// at the mixer's rate.
struct SdlSamples {
  SDL_AudioSpec spec = {};
  Uint8* data = nullptr;
  Uint32 length = 0;
  int64_t mixerFrames = -1;
  SdlSamples() = default;
  SdlSamples(const SdlSamples&) = delete;
  SdlSamples& operator=(const SdlSamples&) = delete;
  ~SdlSamples() { SDL_FreeWAV(data); }
};

// False when SDL refuses the file.
bool ReadWithSdl(const std::vector<uint8_t>& bytes, SdlSamples& samples) {
  // A cut-off file is refused rather than played short.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &samples.spec, &samples.data, &samples.length)) return false;
  const int frameBytes = SDL_AUDIO_BITSIZE(samples.spec.format) / 8 * samples.spec.channels;
  if (frameBytes <= 0 || samples.spec.freq <= 0) return false;
  samples.mixerFrames = int64_t(samples.length / frameBytes) * MIXER_RATE / samples.spec.freq;
  return true;
}

}  // namespace

int64_t WavMixerFrames(const std::vector<uint8_t>& bytes) {
  return ChunksFitInFile(bytes) ? MixerFramesOf(bytes) : -1;
}

int64_t SdlWavMixerFrames(const std::vector<uint8_t>& bytes) {
  SdlSamples samples;
  return ChunksFitInFile(bytes) && ReadWithSdl(bytes, samples) ? samples.mixerFrames : -1;
}

bool DecodeWav(const std::vector<uint8_t>& bytes, PcmClip& clip) {
  const int64_t claimed = WavMixerFrames(bytes);
  if (claimed < 0 || claimed > MAX_DECODED_FRAMES) return false;
  SdlSamples samples;
  // What SDL made of the file is held to the header's claim (itself within the limit) before a
  // sample is converted: a header read otherwise than SDL reads it must never let a file decode
  // past the limit.
  if (!ReadWithSdl(bytes, samples) || samples.mixerFrames > claimed) return false;
  PcmConverter converter;
  const SDL_AudioSpec& spec = samples.spec;
  if (!converter.Open(spec.format, spec.channels, spec.freq) ||
      !converter.Put(samples.data, static_cast<int>(samples.length)) || !converter.Finish())
    return false;
  clip.samples.clear();
  clip.samples.reserve(size_t(samples.mixerFrames) * MIXER_CHANNELS);
  int16_t chunk[1024 * MIXER_CHANNELS];
  for (;;) {
    int got = converter.Get(chunk, 1024);
    if (got <= 0) break;
    clip.samples.insert(clip.samples.end(), chunk, chunk + got * MIXER_CHANNELS);
  }
  return true;
}
