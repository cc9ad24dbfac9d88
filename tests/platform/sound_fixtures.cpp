#include "sound_fixtures.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/sound_test_access.h"

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

std::vector<uint8_t> WavHeader(int rate, int channels, int bits, uint16_t formatTag, size_t dataBytes) {
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  Put32(out, static_cast<uint32_t>(36 + dataBytes));
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, formatTag);
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(out, static_cast<uint16_t>(channels * bits / 8));
  Put16(out, static_cast<uint16_t>(bits));
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, static_cast<uint32_t>(dataBytes));
  return out;
}

}  // namespace

std::vector<uint8_t> MakeWav(int rate, int channels, int bits, const std::vector<int32_t>& samples) {
  std::vector<uint8_t> out = WavHeader(rate, channels, bits, 1, samples.size() * bits / 8);
  for (int32_t s : samples) {
    if (bits == 8) out.push_back(static_cast<uint8_t>(s + 128));  // 8-bit WAV is unsigned
    else if (bits == 16) Put16(out, static_cast<uint16_t>(s));
    else Put32(out, static_cast<uint32_t>(s));
  }
  return out;
}

std::vector<uint8_t> MakeWavFloat(int rate, int channels, const std::vector<float>& samples) {
  std::vector<uint8_t> out = WavHeader(rate, channels, 32, 3, samples.size() * 4);
  for (float s : samples) {
    uint32_t bits;
    std::memcpy(&bits, &s, 4);
    Put32(out, bits);
  }
  return out;
}

std::vector<uint8_t> MakeOgg(int rate, int channels, const std::vector<float>& samples) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, channels, rate, 0.4f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::vector<uint8_t> out;
  ogg_page page;
  auto emit = [&](bool flush) {
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
      out.insert(out.end(), page.header, page.header + page.header_len);
      out.insert(out.end(), page.body, page.body + page.body_len);
    }
  };

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  emit(true);

  size_t frames = samples.size() / channels;
  size_t at = 0;
  for (;;) {
    size_t n = std::min<size_t>(1024, frames - at);
    float** buffer = vorbis_analysis_buffer(&dsp, 1024);
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * channels + c];
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));  // 0 marks the end
    at += n;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        emit(false);
      }
    }
    if (n == 0) break;
  }
  emit(true);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::string WriteFixture(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::filesystem::path folder = std::filesystem::path(ORVANTE_BINARY_DIR) / "sound_fixtures";
  std::filesystem::create_directories(folder);
  // CTest runs tests side by side, so each test writes under its own name.
  std::string owner = "shared";
  if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
    owner = std::string(test->test_suite_name()) + "." + test->name();
  std::filesystem::path path = folder / (owner + "." + name);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path.string();
}

void ResetSoundLayer() {
  SoundTestMix(nullptr, 0);
  ReleaseAllSounds(0);
  SetSoundLoadMode(0);
}

std::vector<int16_t> PullFrames(int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  SoundTestMix(out.data(), frames);
  return out;
}

SoundHandle LoadStereoWav(const std::string& name, const std::vector<int32_t>& samples) {
  return LoadSoundFile(WriteFixture(name, MakeWav(44100, 2, 16, samples)).c_str(), 3, -1);
}
