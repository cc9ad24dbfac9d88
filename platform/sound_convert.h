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
  // Everything put so far becomes available to Get.
  void Flush();

 private:
  void* stream_ = nullptr;
};

bool IsPlausibleSourceFormat(int channels, int rate);
