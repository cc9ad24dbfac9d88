// Sample conversion to the mixer's format, fed in uneven pieces: formats outside the plausible range
// are refused, only whole frames are taken, the output is exactly the input's length at the mixer's
// rate, and a reset converter converts the same input to the same samples.
#include <SDL.h>

#include "fuzz/fuzz_support.h"
#include "platform/sound_convert.h"

namespace {

const uint16_t FORMATS[] = {AUDIO_U8,     AUDIO_S8,     AUDIO_S16LSB, AUDIO_S16MSB,
                            AUDIO_S32LSB, AUDIO_S32MSB, AUDIO_F32LSB, AUDIO_F32MSB};

// Puts the data in pieces whose lengths come from the input, taking out what is ready between them.
std::vector<int16_t> Convert(PcmConverter& converter, const uint8_t* pieces, size_t pieceCount,
                             const uint8_t* data, size_t size, int frameBytes, int64_t* framesIn)
{
    std::vector<int16_t> out;
    int16_t chunk[300 * MIXER_CHANNELS];
    size_t at = 0;
    *framesIn = 0;
    for (size_t i = 0; i <= pieceCount && at < size; ++i) {
        size_t want = i < pieceCount ? size_t(pieces[i]) * 7 : size - at;
        size_t n = std::min(want, size - at);
        bool whole = n % size_t(frameBytes) == 0;
        FUZZ_CHECK(converter.Put(data + at, int(n)) == whole);
        if (whole) *framesIn += int64_t(n) / frameBytes;
        at += n;
        int asked = i < pieceCount ? pieces[i] % 300 : 150;
        int ready = converter.Available();
        int got = converter.Get(chunk, asked);
        FUZZ_CHECK(got >= 0 && got <= asked && got <= ready);
        out.insert(out.end(), chunk, chunk + got * MIXER_CHANNELS);
    }
    FUZZ_CHECK(converter.Finish());
    for (;;) {
        int got = converter.Get(chunk, 300);
        FUZZ_CHECK(got >= 0 && got <= 300);
        if (got == 0) break;
        out.insert(out.end(), chunk, chunk + got * MIXER_CHANNELS);
    }
    FUZZ_CHECK(converter.Available() == 0);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6) return 0;
    const uint16_t format = FORMATS[data[0] % std::size(FORMATS)];
    const int channels = data[1] % 10;
    const int rate = int(data[2] | data[3] << 8 | (data[4] & 0x07) << 16);
    const size_t pieceCount = std::min<size_t>(data[5] % 8, size - 6);
    const uint8_t* pieces = data + 6;
    data += 6 + pieceCount;
    size -= 6 + pieceCount;

    PcmConverter converter;
    const bool opened = converter.Open(format, channels, rate);
    FUZZ_CHECK(opened == IsPlausibleSourceFormat(channels, rate));
    if (!opened) return 0;
    const int frameBytes = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;

    int64_t framesIn = 0;
    std::vector<int16_t> first = Convert(converter, pieces, pieceCount, data, size, frameBytes, &framesIn);
    FUZZ_CHECK(int64_t(first.size()) == framesIn * MIXER_RATE / rate * MIXER_CHANNELS);

    converter.Reset();
    int64_t framesAgain = 0;
    std::vector<int16_t> again = Convert(converter, pieces, pieceCount, data, size, frameBytes, &framesAgain);
    FUZZ_CHECK(again == first);
    return 0;
}
