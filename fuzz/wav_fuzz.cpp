// WAV files decoded whole, as the sound loader does: SDL never makes more of a file than its header
// claims as the loader reads it, so a sound is refused or stays within that claim and the memory
// bound, and plays once through the mixer to exactly its last frame.
#include <algorithm>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "platform/mixer.h"
#include "platform/sound_wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    const int64_t claimed = WavMixerFrames(bytes);
    // Where the header can be read, it is read as SDL reads it: the loader's check of what SDL gave
    // against the claim is a second line that never has to refuse.
    if (claimed >= 0) FUZZ_CHECK(SdlWavMixerFrames(bytes) <= claimed);

    auto clip = std::make_shared<PcmClip>();
    if (!DecodeWav(bytes, *clip)) return 0;
    FUZZ_CHECK(clip->samples.size() % MIXER_CHANNELS == 0);
    FUZZ_CHECK(claimed >= 0 && int64_t(clip->Frames()) <= claimed);
    FUZZ_CHECK(int64_t(clip->Frames()) <= MAX_DECODED_FRAMES);

    const int frames = int(std::min<size_t>(clip->Frames(), 1 << 16));
    if (frames != int(clip->Frames())) return 0;
    MixerSound sound;
    sound.clip = clip;
    sound.voices.resize(1);
    sound.voices[0].playing = true;
    std::vector<float> accum(size_t(frames + 1) * MIXER_CHANNELS, 0.0f);
    MixSound(sound, accum.data(), frames + 1);
    FUZZ_CHECK(!sound.voices[0].playing);
    FUZZ_CHECK(sound.voices[0].position == clip->Frames());
    for (size_t i = 0; i < clip->samples.size(); ++i) FUZZ_CHECK(accum[i] == clip->samples[i]);
    FUZZ_CHECK(accum[frames * MIXER_CHANNELS] == 0.0f);
    return 0;
}
