// Ogg Vorbis the way the sound loader and the mixer take it: only complete files pass; a tune
// decoded whole stays within the memory bound; the same tune streamed through a looping voice
// gives the same samples on every pass; a damaged stream is mixed until it plays out or stops.
#include <algorithm>
#include <cstring>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "fuzz/ogg_pages.h"
#include "platform/mixer.h"
#include "platform/vorbis_stream.h"

namespace {

constexpr int COMPARED_FRAMES = 1 << 15;

// Mixes a looping voice of the stream for the given frames with full gain, so the sums are the
// samples themselves.
std::vector<float> MixLooping(std::unique_ptr<VorbisStream> stream, int frames, bool* playing)
{
    MixerSound sound;
    sound.voices.resize(1);
    sound.voices[0].stream = std::move(stream);
    sound.voices[0].looping = true;
    sound.voices[0].playing = true;
    std::vector<float> accum(size_t(frames) * MIXER_CHANNELS, 0.0f);
    // In uneven pieces, as the device asks for them.
    for (int done = 0, piece = 1; done < frames; done += piece, piece = piece * 3 % 1021 + 1)
        MixSound(sound, accum.data() + size_t(done) * MIXER_CHANNELS, std::min(piece, frames - done));
    *playing = sound.voices[0].playing;
    return accum;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    return MutateKeepingOggChecksums(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    // The loader's two conditions for taking a file as Ogg.
    if (size < 4 || std::memcmp(data, "OggS", 4) != 0 || !IsCompleteOggFile(*bytes)) return 0;

    PcmClip clip;
    const bool whole = DecodeVorbisWhole(bytes, clip);
    FUZZ_CHECK(clip.samples.size() % MIXER_CHANNELS == 0);
    FUZZ_CHECK(clip.samples.size() <= size_t(MAX_DECODED_FRAMES) * MIXER_CHANNELS);

    std::unique_ptr<VorbisStream> stream = VorbisStream::Open(bytes);
    if (!stream) {
        FUZZ_CHECK(!whole);
        return 0;
    }
    if (!whole || clip.Frames() == 0 || clip.Frames() > size_t(COMPARED_FRAMES)) {
        // Whatever the damage, the mixer plays it out or stops, and never rewinds a broken stream.
        bool playing = false;
        MixLooping(std::move(stream), COMPARED_FRAMES, &playing);
        return 0;
    }
    // Streamed, every pass is the tune decoded whole: each starts on a fresh decoder, so the voice
    // that starts over plays exactly what it played the first time.
    const int frames = int(clip.Frames()) * 2 + 100;
    bool playing = false;
    std::vector<float> accum = MixLooping(std::move(stream), frames, &playing);
    FUZZ_CHECK(playing);
    for (size_t i = 0; i < accum.size(); ++i) FUZZ_CHECK(accum[i] == clip.samples[i % clip.samples.size()]);
    return 0;
}
