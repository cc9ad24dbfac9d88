// Writes the fuzz targets' starting corpora: a few small files of each kind made here to reach the
// readers' less common branches, the smallest files of each kind the stand-in generator made, and
// the inputs that once broke a target, kept as test fixtures named TARGET-what (ogg-xyz.ogg).
//   fuzz-seed-maker GENERATED_DATA_DIR FIXTURES_DIR OUT_DIR
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/mixer.h"
#include "tools/mkdata/byte_writer.h"
#include "tools/mkdata/ogg_encode.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

fs::path outRoot;

void Seed(const std::string& target, const std::string& name, const Bytes& bytes)
{
    fs::create_directories(outRoot / target);
    std::ofstream(outRoot / target / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A picture seed serves its own reader and the loader.
void PictureSeed(const std::string& target, const std::string& name, const Bytes& bytes)
{
    Seed(target, name, bytes);
    Seed("picture", name, bytes);
}

// And a sound seed its own reader and the sound loader.
void SoundSeed(const std::string& target, const std::string& name, const Bytes& bytes)
{
    Seed(target, name, bytes);
    Seed("sound", name, bytes);
}

void SetRiffSize(Bytes& wav)
{
    const uint32_t riff = uint32_t(wav.size() - 8);
    for (int i = 0; i < 4; ++i) wav[4 + i] = uint8_t(riff >> (8 * i));
}

// BMP with the 40-byte header (or a longer one when masks are given), rows padded to 4 bytes.
Bytes Bmp(int width, int height, int bits, const std::vector<uint32_t>& palette, uint32_t compression,
          const std::vector<uint32_t>& masks, int infoSize = 40)
{
    const size_t rowBytes = (size_t(width) * bits + 31) / 32 * 4;
    const int rows = height < 0 ? -height : height;
    const uint32_t pixelOffset = 14 + infoSize + uint32_t(palette.size()) * 4 +
                                 (infoSize == 40 ? uint32_t(masks.size()) * 4 : 0);
    Bytes out;
    PutTag(out, "BM");
    Put32(out, pixelOffset + uint32_t(rowBytes * rows));
    Put32(out, 0);
    Put32(out, pixelOffset);
    Put32(out, infoSize);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, compression);
    Put32(out, uint32_t(rowBytes * rows));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, uint32_t(palette.size()));
    Put32(out, 0);
    for (uint32_t mask : masks) Put32(out, mask);
    while (out.size() < 14 + size_t(infoSize)) out.push_back(0);
    for (uint32_t colour : palette) Put32(out, colour);
    for (size_t i = 0; i < rowBytes * rows; ++i) out.push_back(uint8_t(i * 29 + 3));
    return out;
}

Bytes CoreBmp24(int width, int height)
{
    const size_t rowBytes = (size_t(width) * 24 + 31) / 32 * 4;
    Bytes out;
    PutTag(out, "BM");
    Put32(out, uint32_t(26 + rowBytes * height));
    Put32(out, 0);
    Put32(out, 26);
    Put32(out, 12);
    Put16(out, uint32_t(width));
    Put16(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, 24);
    for (size_t i = 0; i < rowBytes * height; ++i) out.push_back(uint8_t(i * 17));
    return out;
}

Bytes Dds(int width, int height, uint32_t flags, uint32_t pitch, uint32_t pfFlags, const char* fourCC,
          uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a, size_t dataBytes)
{
    Bytes out;
    PutTag(out, "DDS ");
    Put32(out, 124);
    Put32(out, flags);
    Put32(out, uint32_t(height));
    Put32(out, uint32_t(width));
    Put32(out, pitch);
    while (out.size() < 76) out.push_back(0);
    Put32(out, 32);
    Put32(out, pfFlags);
    if (fourCC) PutTag(out, fourCC);
    else Put32(out, 0);
    Put32(out, bits);
    Put32(out, r);
    Put32(out, g);
    Put32(out, b);
    Put32(out, a);
    Put32(out, 0x1000);
    while (out.size() < 128) out.push_back(0);
    for (size_t i = 0; i < dataBytes; ++i) out.push_back(uint8_t(i * 53 + 7));
    return out;
}

Bytes Wav(uint16_t formatTag, int rate, int channels, int bits, size_t frames, bool extraChunk)
{
    const uint32_t dataBytes = uint32_t(frames * channels * bits / 8);
    const bool extensible = formatTag == 0xFFFE;
    const uint32_t fmtBytes = extensible ? 40 : 16;
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, 0);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, fmtBytes);
    Put16(out, formatTag);
    Put16(out, uint32_t(channels));
    Put32(out, uint32_t(rate));
    Put32(out, uint32_t(rate * channels * bits / 8));
    Put16(out, uint32_t(channels * bits / 8));
    Put16(out, uint32_t(bits));
    if (extensible) {
        Put16(out, 22);
        Put16(out, uint32_t(bits));
        Put32(out, channels == 2 ? 3 : 4);
        // The PCM sub-format's GUID.
        const uint8_t guid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        out.insert(out.end(), guid, guid + 16);
    }
    if (extraChunk) {   // an odd-sized chunk before the samples, with its pad byte
        PutTag(out, "LIST");
        Put32(out, 5);
        PutTag(out, "INFOx");
        out.push_back(0);
    }
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (uint32_t i = 0; i < dataBytes; ++i) out.push_back(uint8_t(i * 37 + (i >> 3)));
    SetRiffSize(out);
    return out;
}

// The samples of `read` with the format chunk of `claimed` after its own, which SDL passes over.
// Both are plain WAVs of Wav's layout, whose format chunk lies at bytes 12 to 36.
Bytes TwoFormatWav(const Bytes& read, const Bytes& claimed)
{
    Bytes out = read;
    out.insert(out.begin() + 36, claimed.begin() + 12, claimed.begin() + 36);
    SetRiffSize(out);
    return out;
}

Bytes FloatWav(int rate, int channels, size_t frames)
{
    Bytes out = Wav(3, rate, channels, 32, 0, false);
    const uint32_t dataBytes = uint32_t(frames * channels * 4);
    out.resize(out.size() - 4);
    Put32(out, dataBytes);
    for (size_t i = 0; i < frames * channels; ++i) {
        float v = 0.7f * float(std::sin(0.05 * double(i)));
        uint32_t word;
        std::memcpy(&word, &v, 4);
        Put32(out, word);
    }
    SetRiffSize(out);
    return out;
}

Bytes Tune(int rate, int channels, size_t frames, int serial)
{
    std::vector<float> samples;
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) samples.push_back(0.5f * float(std::sin(0.0007 * double(i * i) / (c + 1))));
    return EncodeOggVorbis(rate, channels, samples, 0.0f, serial);
}

Bytes Text(const std::string& text, uint8_t first)
{
    Bytes out = {first};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// The smallest generated files with the suffix, up to the count and size.
void TakeGenerated(const fs::path& data, const std::string& suffix, const std::vector<std::string>& targets,
                   size_t count, uintmax_t maxBytes)
{
    std::vector<std::pair<uintmax_t, fs::path>> files;
    for (const auto& entry : fs::recursive_directory_iterator(data))
        if (entry.is_regular_file() && entry.path().extension() == suffix && entry.file_size() <= maxBytes)
            files.emplace_back(entry.file_size(), entry.path());
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i < files.size() && i < count; ++i)
        for (const std::string& target : targets)
            fs::copy_file(files[i].second, outRoot / target / ("generated_" + files[i].second.filename().string()),
                          fs::copy_options::overwrite_existing);
}

// Every fixture whose name starts with a target's name and a dash joins that target's corpus.
void TakeRegressions(const fs::path& fixtures)
{
    for (const auto& entry : fs::directory_iterator(fixtures)) {
        const std::string name = entry.path().filename().string();
        const size_t dash = name.find('-');
        if (!entry.is_regular_file() || dash == std::string::npos) continue;
        const fs::path corpus = outRoot / name.substr(0, dash);
        if (!fs::is_directory(corpus)) continue;
        fs::copy_file(entry.path(), corpus / ("regression_" + name), fs::copy_options::overwrite_existing);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: fuzz-seed-maker GENERATED_DATA_DIR FIXTURES_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path generated = argv[1];
    const fs::path fixtures = argv[2];
    outRoot = argv[3];
    fs::remove_all(outRoot);

    std::vector<uint32_t> palette16, palette2 = {0x000000, 0xFF00FF};
    for (uint32_t i = 0; i < 16; ++i) palette16.push_back(i * 0x101010);
    PictureSeed("bmp", "paletted8.bmp", Bmp(5, 3, 8, palette16, 0, {}));
    PictureSeed("bmp", "paletted4.bmp", Bmp(7, 2, 4, palette16, 0, {}));
    PictureSeed("bmp", "paletted1.bmp", Bmp(9, 2, 1, palette2, 0, {}));
    PictureSeed("bmp", "rle8.bmp", [] {
        Bytes b = Bmp(4, 2, 8, {0x0000FF, 0x00FF00, 0xFF0000}, 1, {});
        Bytes rle = {4, 1, 0, 0, 2, 2, 2, 0, 0, 0, 1};
        b.resize(b.size() - 16);
        b.insert(b.end(), rle.begin(), rle.end());
        return b;
    }());
    PictureSeed("bmp", "rgb24_topdown.bmp", Bmp(3, -3, 24, {}, 0, {}));
    PictureSeed("bmp", "rgb32.bmp", Bmp(4, 2, 32, {}, 0, {}));
    PictureSeed("bmp", "rgb32_bitfields.bmp", Bmp(3, 2, 32, {}, 3, {0xFF0000, 0xFF00, 0xFF}));
    PictureSeed("bmp", "rgba32_v4.bmp", Bmp(3, 2, 32, {}, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 108));
    PictureSeed("bmp", "rgb565.bmp", Bmp(5, 2, 16, {}, 3, {0xF800, 0x07E0, 0x001F}));
    PictureSeed("bmp", "core24.bmp", CoreBmp24(3, 2));

    PictureSeed("dds", "rgb24.dds", Dds(5, 3, 0x1007, 0, 0x40, nullptr, 24, 0xFF0000, 0xFF00, 0xFF, 0, 5 * 3 * 3));
    PictureSeed("dds", "rgba32.dds",
                Dds(4, 4, 0x1007, 0, 0x41, nullptr, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 4 * 4 * 4));
    PictureSeed("dds", "rgb32_nomasks_pitch.dds", Dds(3, 2, 0x100F, 16, 0x40, nullptr, 32, 0, 0, 0, 0, 16 * 2));
    PictureSeed("dds", "rgb32_narrow_masks.dds",
                Dds(2, 2, 0x1007, 0, 0x41, nullptr, 32, 0x7C00, 0x3E0, 0x1F, 0x8000, 2 * 2 * 4));
    PictureSeed("dds", "dxt1.dds", Dds(8, 4, 0x81007, 0, 0x4, "DXT1", 0, 0, 0, 0, 0, 2 * 8));
    PictureSeed("dds", "dxt3.dds", Dds(5, 5, 0x81007, 0, 0x4, "DXT3", 0, 0, 0, 0, 0, 4 * 16));
    PictureSeed("dds", "dxt5.dds", Dds(4, 8, 0x81007, 0, 0x4, "DXT5", 0, 0, 0, 0, 0, 2 * 16));

    SoundSeed("wav", "u8_mono.wav", Wav(1, 11025, 1, 8, 40, false));
    SoundSeed("wav", "s16_stereo.wav", Wav(1, 44100, 2, 16, 40, true));
    SoundSeed("wav", "s24_mono.wav", Wav(1, 48000, 1, 24, 30, false));
    SoundSeed("wav", "s32_stereo.wav", Wav(1, 22050, 2, 32, 20, false));
    SoundSeed("wav", "float_stereo.wav", FloatWav(32000, 2, 30));
    SoundSeed("wav", "extensible_s16.wav", Wav(0xFFFE, 44100, 2, 16, 30, false));
    SoundSeed("wav", "extensible_s16_quad.wav", Wav(0xFFFE, 8000, 4, 16, 10, true));
    // Read by its first format chunk, 8-bit mono at 1 kHz, while its second claims far fewer frames.
    SoundSeed("wav", "two_formats.wav", TwoFormatWav(Wav(1, 1000, 1, 8, 2000, false), Wav(1, 384000, 8, 32, 0, false)));
    // Just past the longest sound decoded whole, which only a large file of the lowest rate read
    // reaches. (One just within it takes seconds a run to decode, and would slow the whole target.)
    Seed("wav", "past_limit.wav", Wav(1, 1000, 1, 8, size_t(MAX_DECODED_FRAMES / 441 * 10), false));

    // Convert: format index, channels, rate (three bytes), piece count, piece lengths, samples.
    for (int format = 0; format < 8; ++format) {
        const int rates[] = {44100, 22050, 48000, 8000};
        const int rate = rates[format % 4];
        Bytes b = {uint8_t(format), uint8_t(1 + format % 3), uint8_t(rate), uint8_t(rate >> 8), uint8_t(rate >> 16),
                   3, 12, 40, 5};
        for (int i = 0; i < 600; ++i) b.push_back(uint8_t(i * 11 + (i >> 2)));
        Seed("convert", "format" + std::to_string(format), b);
    }

    SoundSeed("ogg", "mono_short.ogg", Tune(22050, 1, 3000, 1));
    SoundSeed("ogg", "stereo_multipage.ogg", Tune(44100, 2, 40000, 2));
    SoundSeed("ogg", "low_rate.ogg", Tune(8000, 1, 2500, 3));
    // Chained: tunes one after the other in the file. Of one format they play as one tune; of
    // another the tune breaks off where the format changes. libvorbisfile (1.3.7) skips a first
    // link whose sound fits one page, so there decoding gives less than the pages claim.
    const auto chain = [](Bytes first, const Bytes& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    SoundSeed("ogg", "chained.ogg", chain(Tune(22050, 1, 50000, 4), Tune(22050, 1, 5000, 5)));
    SoundSeed("ogg", "chained_one_page_first.ogg", chain(Tune(22050, 1, 3000, 6), Tune(22050, 1, 2000, 7)));
    SoundSeed("ogg", "chained_other_format.ogg", chain(Tune(22050, 1, 50000, 8), Tune(44100, 2, 2000, 9)));

    // Options: the first byte picks the file (0-3 scores, 4-7 practice, 8-11 costume rows,
    // 12 choice, 13 progress, 14 pad).
    const std::pair<int, std::string> options[] = {
        {0, "1234567\r\n"}, {1, "  +99999999999\n"}, {2, "-5"}, {3, "2147483647 trailing"},
        {4, "3\n"}, {5, "7"}, {6, "0"}, {7, "\t\v-2147483648"},
        {8, "1011\r\n"}, {9, "0002"}, {10, "11111"}, {11, "-1111"},
        {12, "4321\n"}, {12, "9999"}, {13, "357"}, {13, "-12"}, {14, "1\r\n"}, {14, "abc"}, {14, ""},
    };
    int n = 0;
    for (const auto& [file, text] : options) Seed("options", "option" + std::to_string(n++), Text(text, uint8_t(file)));

    // Replays: short files; a whole one is too big for a seed and its bytes are all alike.
    Seed("replay", "short", Bytes{0x30, 0x30, 0x30, 0x30, 0x10, 0x14, 0x24, 0xFF, 0x80});
    Seed("replay", "empty", Bytes{});
    for (const auto& entry : fs::recursive_directory_iterator(generated)) {
        if (entry.path().extension() != ".rpy") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        Bytes start(4096);
        in.read(reinterpret_cast<char*>(start.data()), std::streamsize(start.size()));
        start.resize(size_t(in.gcount()));
        Seed("replay", "generated_start", start);
        break;
    }

    Seed("files", "short", Bytes{10, 0, 'a', 'b', 'c'});
    Seed("files", "cut", Bytes{3, 0, 'a', 'b', 'c', 'd', 'e', 'f'});
    Seed("files", "nothing", Bytes{0, 0, 'x'});

    TakeGenerated(generated, ".bmp", {"bmp", "picture"}, 2, 64 * 1024);
    TakeGenerated(generated, ".dds", {"dds", "picture"}, 2, 64 * 1024);
    TakeGenerated(generated, ".wav", {"wav", "sound"}, 3, 16 * 1024);
    TakeGenerated(generated, ".ogg", {"ogg", "sound"}, 2, 32 * 1024);
    TakeRegressions(fixtures);
    return 0;
}
