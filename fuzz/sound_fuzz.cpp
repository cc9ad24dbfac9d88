// Sound files through the loader the game calls, on a headless kit, in both load modes: a file gives
// -1 or a sound handle. What loads is started looped and once, moved on unheard by the clock (a
// streamed tune by the length its pages give, without decoding it) and then heard, which brings a
// streamed tune's decoder up to where the clock left it. Where the tune decoded whole is as long as
// its pages say, both modes stand at the same frames and give the same samples.
#include <cstring>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "fuzz/ogg_pages.h"
#include "platform/handles.h"
#include "platform/harness.h"
#include "platform/kit.h"
#include "platform/mixer.h"
#include "platform/sound_internal.h"
#include "platform/sound_test_access.h"
#include "platform/vorbis_stream.h"

namespace {

constexpr const char* FILE_NAME = "sound.file";
constexpr int LOAD_WHOLE = 0, LOAD_STREAMED = 2;
constexpr int BUFFERS = 2;   // one looped, one once
constexpr int HEARD_FRAMES = 3000;

// Presents of whole tens of milliseconds (441 frames each), so that no fraction of a frame is
// carried over from one load to the next.
struct Clock {
    int presents;
    int32_t stepMs;
};

struct Played {
    bool loaded = false;
    int64_t position[BUFFERS] = {};
    bool playing[BUFFERS] = {};
    std::vector<int16_t> heard;
};

Played Play(int mode, const Clock& clock)
{
    SetSoundLoadMode(mode);
    Played played;
    const SoundHandle sound = LoadSoundFile(FILE_NAME, BUFFERS, -1);
    FUZZ_CHECK(sound == -1 || IsSoundHandleRange(sound));
    if (sound == -1) return played;
    played.loaded = true;
    FUZZ_CHECK(StartSound(sound, SOUND_PLAY_LOOP, 1) == 0);
    FUZZ_CHECK(StartSound(sound, SOUND_PLAY_ONCE, 1) == 0);
    for (int i = 0; i < clock.presents; ++i) SoundOnPresent(clock.stepMs);
    bool any = false;
    for (int voice = 0; voice < BUFFERS; ++voice) {
        played.position[voice] = SoundTestVoicePosition(sound, voice, &played.playing[voice]);
        FUZZ_CHECK(played.position[voice] >= 0);
        any = any || played.playing[voice];
    }
    FUZZ_CHECK(IsSoundPlaying(sound) == (any ? 1 : 0));
    played.heard.resize(size_t(HEARD_FRAMES) * MIXER_CHANNELS);
    SoundTestMix(played.heard.data(), HEARD_FRAMES);
    FUZZ_CHECK(ReleaseHandle(sound, 0) == 0);
    FUZZ_CHECK(IsSoundPlaying(sound) == 0);
    return played;
}

// The tune decoded to its end has exactly the length its pages give (or they give none, and the
// clock decodes to find the end).
bool OggLengthAsClaimed(const uint8_t* data, size_t size)
{
    auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    PcmClip clip;
    std::unique_ptr<VorbisStream> stream = VorbisStream::Open(bytes);
    if (!stream || !DecodeVorbisWhole(bytes, clip)) return false;
    return stream->PassFrames() < 0 || stream->PassFrames() == int64_t(clip.Frames());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    HarnessReset();
    HarnessSetHeadless(true);
    if (StartPlatform() != 0) std::exit(1);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    return MutateKeepingOggChecksums(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteScratchFile(FILE_NAME, data, size);
    // How far the clock moves comes from the bytes themselves, so every input keeps its timing.
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    const Clock clock = {int(1 + hash % 8), int32_t(10 * (1 + (hash >> 3) % 300))};

    const Played whole = Play(LOAD_WHOLE, clock);
    const Played streamed = Play(LOAD_STREAMED, clock);
    const bool wav = size >= 4 && std::memcmp(data, "RIFF", 4) == 0;
    // A WAV is decoded whole either way; a tune that decodes whole to its end streams as well.
    if (wav) FUZZ_CHECK(whole.loaded == streamed.loaded);
    if (whole.loaded) FUZZ_CHECK(streamed.loaded);
    if (!whole.loaded || (!wav && !OggLengthAsClaimed(data, size))) return 0;
    for (int voice = 0; voice < BUFFERS; ++voice) {
        FUZZ_CHECK(streamed.position[voice] == whole.position[voice]);
        FUZZ_CHECK(streamed.playing[voice] == whole.playing[voice]);
    }
    FUZZ_CHECK(streamed.heard == whole.heard);
    return 0;
}
