/*
 * Converts decoded samples from a source format to the mixer's 16-bit format through an SDL audio
 * stream. Open must succeed first and only once; Put then feeds source bytes and counts the frames
 * they hold, and Get drains whole converted frames. Finish ends the input and caps the output at
 * the input's length at the mixer's rate; Reset clears the counts for reuse.
 */
#include "platform/sound_convert.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace {

// Available and Get divide by this, so a partial frame in the stream is never counted or returned.
constexpr int kMixerFrameBytes = MIXER_CHANNELS * static_cast<int>(sizeof(int16_t));

SDL_AudioStream* Stream(void* stream) { return static_cast<SDL_AudioStream*>(stream); }

}  // namespace

bool IsPlausibleSourceFormat(int channels, int rate) {
  return channels >= 1 && channels <= 8 && rate >= 1000 && rate <= 384000;
}

PcmConverter::~PcmConverter() {
  if (stream_) SDL_FreeAudioStream(Stream(stream_));
}

bool PcmConverter::Open(uint16_t sdlFormat, int channels, int rate) {
  if (stream_ || !IsPlausibleSourceFormat(channels, rate)) return false;
  stream_ = SDL_NewAudioStream(sdlFormat, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                               MIXER_CHANNELS, MIXER_RATE);
  // For example, signed 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame.
  sourceFrameBytes_ = SDL_AUDIO_BITSIZE(sdlFormat) / 8 * channels;
  sourceRate_ = rate;
  silenceByte_ = sdlFormat == AUDIO_U8 ? 0x80 : 0;
  return stream_ != nullptr && sourceFrameBytes_ > 0;
}

bool PcmConverter::Put(const void* data, int bytes) {
  // Input is refused once Finish has run, or when the byte count would leave a partial frame.
  if (finalFrames_ >= 0 || bytes % sourceFrameBytes_ != 0) return false;
  const int piece = sourceFrameBytes_ * 1024;
  const Uint8* at = static_cast<const Uint8*>(data);
  for (int done = 0; done < bytes; done += piece) {
    int n = std::min(bytes - done, piece);
    if (SDL_AudioStreamPut(Stream(stream_), at + done, n) != 0) return false;
  }
  framesIn_ += bytes / sourceFrameBytes_;
  return true;
}

int PcmConverter::Available() const {
  int64_t ready = SDL_AudioStreamAvailable(Stream(stream_)) / kMixerFrameBytes;
  // After Finish, what is left is capped at the final length minus the frames already taken.
  if (finalFrames_ >= 0) ready = std::min(ready, finalFrames_ - framesOut_);
  return static_cast<int>(std::max<int64_t>(ready, 0));
}

int PcmConverter::Get(int16_t* out, int frames) {
  frames = std::min(frames, Available());
  if (frames <= 0) return 0;
  int got = SDL_AudioStreamGet(Stream(stream_), out, frames * kMixerFrameBytes);
  int whole = got > 0 ? got / kMixerFrameBytes : 0;
  framesOut_ += whole;
  return whole;
}

bool PcmConverter::Finish() {
  if (finalFrames_ >= 0) return true;
  // SDL's flush loses the resampler's tail whenever the input happened to end on its internal
  // block boundary, so the tail is pushed out with silence instead and the output cut back to
  // the input's exact length.
  if (sourceRate_ != MIXER_RATE) {
    // The loop puts 1024 frames per pass, so the padding rounds up: a 22050 Hz source asks for
    // 3150 frames and gets 4096.
    int padFrames = 2048 + sourceRate_ / 20;
    std::vector<Uint8> silence(static_cast<size_t>(sourceFrameBytes_) * 1024, silenceByte_);
    for (int done = 0; done < padFrames; done += 1024)
      if (SDL_AudioStreamPut(Stream(stream_), silence.data(), static_cast<int>(silence.size())) != 0) return false;
  }
  SDL_AudioStreamFlush(Stream(stream_));
  // Truncated, so one second of input yields exactly MIXER_RATE frames.
  finalFrames_ = framesIn_ * MIXER_RATE / sourceRate_;
  return true;
}

void PcmConverter::Reset() {
  // The format set by Open is kept, so Put can follow without opening again.
  SDL_AudioStreamClear(Stream(stream_));
  framesIn_ = 0;
  framesOut_ = 0;
  finalFrames_ = -1;
}
