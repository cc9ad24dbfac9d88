#include "platform/vorbis_stream.h"

#include <SDL.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "platform/sound_convert.h"

namespace {

struct MemoryFile {
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  size_t position = 0;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  MemoryFile& file = *static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  size_t left = file.bytes->size() - file.position;
  size_t items = std::min(count, left / size);
  std::memcpy(out, file.bytes->data() + file.position, items * size);
  file.position += items * size;
  return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  MemoryFile& file = *static_cast<MemoryFile*>(source);
  ogg_int64_t size = static_cast<ogg_int64_t>(file.bytes->size());
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file.position) : size;
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  if (offset < -base || offset > size - base) return -1;
  file.position = static_cast<size_t>(base + offset);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }

constexpr int kDecodeBytes = 4096;

}  // namespace

struct VorbisStream::Impl {
  MemoryFile file;
  OggVorbis_File vorbis;
  bool opened = false;
  PcmConverter converter;
  int channels = 0;
  long rate = 0;
  bool decoderDone = false;
  bool finished = false;
  bool broken = false;  // the stream broke off before its end

  ~Impl() {
    if (opened) ov_clear(&vorbis);
  }

  // A decoder at the start of the file. Every pass of a tune gets a fresh one rather than a seek
  // back: after some damaged files that play through cleanly, vorbisfile's seek leaves Debian's
  // libogg in a state where the next page it takes in corrupts the heap.
  bool OpenDecoder() {
    if (opened) ov_clear(&vorbis);
    opened = false;
    file.position = 0;
    ov_callbacks callbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) return false;
    opened = true;
    return true;
  }

  // The pages claim more than the longest sound we decode. A damaged page can claim any length,
  // so the claim is checked before it is scaled to the mixer's rate (rate is known plausible).
  bool TooLong() { return ov_pcm_total(&vorbis, -1) > MAX_DECODED_FRAMES * rate / MIXER_RATE; }

  // The tune's length in its own frames as its pages give it; -1 when unknown.
  int64_t SourceFrames() {
    ogg_int64_t total = ov_pcm_total(&vorbis, -1);
    return total < 0 || TooLong() ? -1 : total;
  }

  // Feeds the converter one more block; false once the decoder has nothing more.
  bool DecodeMore() {
    char block[kDecodeBytes];
    for (;;) {
      int section = 0;
      long got = ov_read(&vorbis, block, kDecodeBytes, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
      if (got == OV_HOLE) continue;  // a gap in the data: vorbisfile resumes after it
      if (got < 0) broken = true;
      if (got <= 0) return false;
      vorbis_info* info = ov_info(&vorbis, section);
      // A chained file whose later link changes the format is not one tune any more.
      if (!info || info->channels != channels || info->rate != rate) {
        broken = true;
        return false;
      }
      if (!converter.Put(block, static_cast<int>(got))) {
        broken = true;
        return false;
      }
      return true;
    }
  }
};

VorbisStream::VorbisStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VorbisStream::~VorbisStream() = default;

std::unique_ptr<VorbisStream> VorbisStream::Open(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  if (!bytes || bytes->empty()) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->file.bytes = std::move(bytes);
  if (!impl->OpenDecoder()) return nullptr;
  vorbis_info* info = ov_info(&impl->vorbis, -1);
  if (!info) return nullptr;
  impl->channels = info->channels;
  impl->rate = info->rate;
  if (!impl->converter.Open(AUDIO_S16SYS, info->channels, static_cast<int>(info->rate))) return nullptr;
  if (impl->TooLong()) return nullptr;
  return std::unique_ptr<VorbisStream>(new VorbisStream(std::move(impl)));
}

int VorbisStream::Read(int16_t* out, int frames) {
  Impl& s = *impl_;
  int done = 0;
  // Decodes on until the request is met and one more frame waits (or the tune is over), so
  // that AtEnd is known the moment the last frame has been read.
  while (done < frames || (s.converter.Available() == 0 && !s.finished)) {
    if (done < frames) done += s.converter.Get(out + done * MIXER_CHANNELS, frames - done);
    if (done == frames && s.converter.Available() > 0) break;
    if (s.converter.Available() > 0) continue;
    if (!s.decoderDone) {
      if (!s.DecodeMore()) s.decoderDone = true;
    } else if (!s.finished) {
      if (!s.converter.Finish()) s.broken = true;
      s.finished = true;
    } else {
      break;
    }
  }
  return done;
}

bool VorbisStream::AtEnd() const { return impl_->finished && impl_->converter.Available() == 0; }

bool VorbisStream::Rewind() {
  Impl& s = *impl_;
  if (s.broken || !s.OpenDecoder()) return false;
  // Each pass is converted afresh, just as a tune decoded whole wraps to its first frame.
  s.converter.Reset();
  s.decoderDone = false;
  s.finished = false;
  return true;
}

bool VorbisStream::BrokeOff() const { return impl_->broken; }

bool IsCompleteOggFile(const std::vector<uint8_t>& bytes) {
  constexpr size_t kHeaderBytes = 27;
  constexpr uint8_t kEndOfStream = 0x04;
  size_t at = 0;
  bool ended = false;
  while (at < bytes.size()) {
    if (bytes.size() - at < kHeaderBytes || std::memcmp(&bytes[at], "OggS", 4) != 0) return false;
    size_t segments = bytes[at + 26];
    if (bytes.size() - at - kHeaderBytes < segments) return false;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += bytes[at + kHeaderBytes + i];
    size_t pageBytes = kHeaderBytes + segments + body;
    if (bytes.size() - at < pageBytes) return false;
    ended = (bytes[at + 5] & kEndOfStream) != 0;
    at += pageBytes;
  }
  return ended;
}

int64_t VorbisStream::MixerFrames() const {
  int64_t total = impl_->SourceFrames();
  if (total < 0) return -1;
  return total * MIXER_RATE / impl_->rate + 1;
}

int64_t VorbisStream::PassFrames() const {
  int64_t total = impl_->SourceFrames();
  if (total < 0) return -1;
  return total * MIXER_RATE / impl_->rate;
}

bool DecodeVorbisWhole(std::shared_ptr<const std::vector<uint8_t>> bytes, PcmClip& clip) {
  std::unique_ptr<VorbisStream> stream = VorbisStream::Open(std::move(bytes));
  if (!stream) return false;
  int64_t frames = stream->MixerFrames();
  if (frames < 0 || frames > MAX_DECODED_FRAMES) return false;
  clip.samples.clear();
  int16_t chunk[1024 * MIXER_CHANNELS];
  do {
    int got = stream->Read(chunk, 1024);
    clip.samples.insert(clip.samples.end(), chunk, chunk + got * MIXER_CHANNELS);
    // The length the stream gave at its start may be a lie of a damaged file.
    if (clip.samples.size() > size_t(MAX_DECODED_FRAMES) * MIXER_CHANNELS) return false;
  } while (!stream->AtEnd());
  return !stream->BrokeOff();
}
