#include "platform/sound_convert.h"

#include <SDL.h>

bool IsPlausibleSourceFormat(int channels, int rate) {
  return channels >= 1 && channels <= 8 && rate >= 1000 && rate <= 384000;
}

PcmConverter::~PcmConverter() {
  if (stream_) SDL_FreeAudioStream(static_cast<SDL_AudioStream*>(stream_));
}

bool PcmConverter::Open(uint16_t sdlFormat, int channels, int rate) {
  if (stream_ || !IsPlausibleSourceFormat(channels, rate)) return false;
  stream_ = SDL_NewAudioStream(sdlFormat, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                               MIXER_CHANNELS, MIXER_RATE);
  return stream_ != nullptr;
}

bool PcmConverter::Put(const void* data, int bytes) {
  return SDL_AudioStreamPut(static_cast<SDL_AudioStream*>(stream_), data, bytes) == 0;
}

int PcmConverter::Get(int16_t* out, int frames) {
  constexpr int kFrameBytes = MIXER_CHANNELS * static_cast<int>(sizeof(int16_t));
  int got = SDL_AudioStreamGet(static_cast<SDL_AudioStream*>(stream_), out, frames * kFrameBytes);
  return got > 0 ? got / kFrameBytes : 0;
}

void PcmConverter::Flush() { SDL_AudioStreamFlush(static_cast<SDL_AudioStream*>(stream_)); }
