#include "platform/sound_wav.h"

#include <SDL.h>

#include "platform/sound_convert.h"

bool DecodeWav(const std::vector<uint8_t>& bytes, PcmClip& clip) {
  if (bytes.empty()) return false;
  // A cut-off file is refused rather than played short.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) return false;

  PcmConverter converter;
  bool ok = converter.Open(spec.format, spec.channels, spec.freq) &&
            converter.Put(data, static_cast<int>(length));
  SDL_FreeWAV(data);
  if (!ok || !converter.Finish()) return false;
  clip.samples.clear();
  int16_t chunk[1024 * MIXER_CHANNELS];
  for (;;) {
    int got = converter.Get(chunk, 1024);
    if (got <= 0) break;
    clip.samples.insert(clip.samples.end(), chunk, chunk + got * MIXER_CHANNELS);
  }
  return true;
}
