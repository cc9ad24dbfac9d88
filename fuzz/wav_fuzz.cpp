// WAV files decoded whole, as the sound loader does: a sound is refused or stays within the memory
// bound, and plays once through the mixer to exactly its last frame.
#include <algorithm>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "platform/mixer.h"
#include "platform/sound_wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    auto clip = std::make_shared<PcmClip>();
    if (!DecodeWav(bytes, *clip)) return 0;
    FUZZ_CHECK(clip->samples.size() % MIXER_CHANNELS == 0);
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
