/*
 * Builds the sound tests' fixture files. WAV bytes are a RIFF header with one or more format
 * chunks and a data chunk, followed by integer or float samples. Ogg bytes come from the Vorbis
 * encoder. WriteFixture stores the bytes in a file of the running test, and the sound-layer
 * helpers load, mix and reset against such files.
 */
#include "sound_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/sound_test_access.h"
#include "tools/mkdata/byte_writer.h"
#include "tools/mkdata/ogg_encode.h"

namespace {

// Each format body is 16 bytes, so a chunk is 24 bytes with its tag and size. Byte rate and block
// align follow from the format: 44100 Hz stereo 16-bit gives 176400 and 4.
void PutFormatChunk(std::vector<uint8_t>& out, const WavFormat& format, uint16_t formatTag) {
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, formatTag);
  Put16(out, static_cast<uint16_t>(format.channels));
  Put32(out, static_cast<uint32_t>(format.rate));
  Put32(out, static_cast<uint32_t>(format.rate * format.channels * format.bits / 8));
  Put16(out, static_cast<uint16_t>(format.channels * format.bits / 8));
  Put16(out, static_cast<uint16_t>(format.bits));
}

std::vector<uint8_t> WavHeader(const std::vector<WavFormat>& formats, uint16_t formatTag, size_t dataBytes) {
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  // The RIFF size counts every byte after this field: the WAVE tag, each 24-byte format chunk, the
  // 8-byte data header and the data. One format with 100 data bytes gives 136.
  Put32(out, static_cast<uint32_t>(4 + 24 * formats.size() + 8 + dataBytes));
  PutTag(out, "WAVE");
  for (const WavFormat& format : formats) PutFormatChunk(out, format, formatTag);
  PutTag(out, "data");
  Put32(out, static_cast<uint32_t>(dataBytes));
  return out;
}

}  // namespace

std::vector<uint8_t> MakeWavOfFormats(const std::vector<WavFormat>& formats, const std::vector<uint8_t>& data) {
  // Tag 1 marks integer PCM, and the data bytes are appended as given.
  std::vector<uint8_t> out = WavHeader(formats, 1, data.size());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> MakeWav(int rate, int channels, int bits, const std::vector<int32_t>& samples) {
  std::vector<uint8_t> out = WavHeader({{rate, channels, bits}}, 1, samples.size() * bits / 8);
  for (int32_t s : samples) {
    // Any bit depth other than 8 or 16 is written as 32-bit words.
    if (bits == 8) out.push_back(static_cast<uint8_t>(s + 128));  // 8-bit WAV is unsigned
    else if (bits == 16) Put16(out, static_cast<uint16_t>(s));
    else Put32(out, static_cast<uint32_t>(s));
  }
  return out;
}

std::vector<uint8_t> MakeWavFloat(int rate, int channels, const std::vector<float>& samples) {
  // Tag 3 marks IEEE float samples of four bytes each.
  std::vector<uint8_t> out = WavHeader({{rate, channels, 32}}, 3, samples.size() * 4);
  for (float s : samples) {
    uint32_t bits;
    // memcpy takes the float's bit pattern without breaking aliasing rules.
    std::memcpy(&bits, &s, 4);
    Put32(out, bits);
  }
  return out;
}

std::vector<uint8_t> MakeOgg(int rate, int channels, const std::vector<float>& samples) {
  return EncodeOggVorbis(rate, channels, samples, 0.4f, 1);
}

std::string WriteFixture(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::filesystem::path folder = std::filesystem::path(ORVANTE_BINARY_DIR) / "sound_fixtures";
  std::filesystem::create_directories(folder);
  // CTest runs tests side by side, so each test writes under its own name.
  std::string owner = "shared";
  // Outside a running test there is no test info, so the file keeps the shared prefix.
  if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
    owner = std::string(test->test_suite_name()) + "." + test->name();
  std::filesystem::path path = folder / (owner + "." + name);
  FILE* f = std::fopen(path.c_str(), "wb");
  // If the open fails, nothing is written, but the path is still returned.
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
  // Two values per frame, one for each stereo channel.
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  SoundTestMix(out.data(), frames);
  return out;
}

SoundHandle LoadStereoWav(const std::string& name, const std::vector<int32_t>& samples) {
  return LoadSoundFile(WriteFixture(name, MakeWav(44100, 2, 16, samples)).c_str(), 3, -1);
}
