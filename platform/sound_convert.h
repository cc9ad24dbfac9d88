// Conversion of decoded samples to the mixer's format through SDL's audio stream, so that
// rate, channel and sample-format changes are SDL's work, not ours.
#pragma once
#include <cstdint>

#include "platform/mixer.h"

class PcmConverter {
 public:
  PcmConverter() = default;
  ~PcmConverter();
  PcmConverter(const PcmConverter&) = delete;
  PcmConverter& operator=(const PcmConverter&) = delete;

  // Rates and channel counts outside what a sound file sensibly holds are refused.
  bool Open(uint16_t sdlFormat, int channels, int rate);
  bool Put(const void* data, int bytes);
  // Whole frames in the mixer's format; returns how many were written.
  int Get(int16_t* out, int frames);
  // Whole frames ready for Get.
  int Available() const;
  // No more input: the rest of what was put becomes available, and nothing beyond the
  // length the input has at the mixer's rate.
  bool Finish();
  // Back to a fresh start, as just opened.
  void Reset();

 private:
  void* stream_ = nullptr;
  int sourceFrameBytes_ = 0;
  int sourceRate_ = 0;
  uint8_t silenceByte_ = 0;
  int64_t framesIn_ = 0;
  int64_t framesOut_ = 0;
  int64_t finalFrames_ = -1;  // set by Finish
};

bool IsPlausibleSourceFormat(int channels, int rate);
