// Ogg Vorbis through vorbisfile, read from the compressed bytes kept in memory. The same
// decoder serves a tune decoded whole at load and one decoded while it plays, so both give
// the same samples.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mixer.h"

class VorbisStream : public SampleStream {
 public:
  // Null when the bytes are not an Ogg Vorbis stream we can play, or when its pages claim a tune
  // longer than MAX_DECODED_FRAMES.
  static std::unique_ptr<VorbisStream> Open(std::shared_ptr<const std::vector<uint8_t>> bytes);
  ~VorbisStream() override;
  int Read(int16_t* out, int frames) override;
  bool AtEnd() const override;
  // Starts a fresh decoder on the same bytes: every pass decodes exactly like the first.
  bool Rewind() override;
  // True when decoding stopped at damaged data rather than at the end.
  bool BrokeOff() const;
  // The whole tune's length at the mixer's rate, as its pages give it; -1 when unknown.
  int64_t MixerFrames() const;
  // Exactly the frames one whole pass of Read gives at the mixer's rate, from the length the
  // pages give; -1 when unknown.
  int64_t PassFrames() const;

 private:
  struct Impl;
  explicit VorbisStream(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// True when the bytes are whole Ogg pages end to end and the last one closes the stream, so
// a file cut short is told from a short tune.
// It also keeps damaged streams out of the mixer, whose rewinding of them would trip a heap
// overflow in Debian's libvorbisfile.
bool IsCompleteOggFile(const std::vector<uint8_t>& bytes);

// False when the stream cannot be opened or breaks off before its end.
bool DecodeVorbisWhole(std::shared_ptr<const std::vector<uint8_t>> bytes, PcmClip& clip);
