// The stand-in sounds leave headroom: the busiest moment of play mixes under full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/stage/music.h"
#include "core/stage/sound_effects.h"
#include "core/world/globals.h"
#include "core/world/rules.h"
#include "mkdata_fixture.h"
#include "platform/kit.h"
#include "platform/mixer.h"
#include "platform/sound_test_access.h"

namespace {

constexpr int kFrameSamples = MIXER_RATE / 60;

class StandInMix : public ::testing::Test {
 protected:
    void SetUp() override {
        inside = new WorkingFolder(StandInFolder());
        savedStage = stage;
        std::copy(std::begin(soundCooldown), std::end(soundCooldown), savedCooldowns);
        std::fill(std::begin(soundCooldown), std::end(soundCooldown), 0);
    }
    void TearDown() override {
        LoadMusicSet(MUSIC_SET_RELEASE);
        musicSetLoaded = -1;
        ReleaseAllSounds(0);
        std::fill(std::begin(soundHandles), std::end(soundHandles), 0);
        std::copy(std::begin(savedCooldowns), std::end(savedCooldowns), soundCooldown);
        stage = savedStage;
        delete inside;
    }
    WorkingFolder* inside = nullptr;
    int32_t savedStage = 0;
    int32_t savedCooldowns[SOUND_TABLE_SIZE] = {};
};

}  // namespace

TEST_F(StandInMix, EveryMountFiringOverExplosionsAndMusicStaysUnderFullScale) {
    SetSoundCooldownLengths();
    LoadSoundEffects();
    stage = 1;
    LoadMusicSet(1);
    PlayMusicSlot(0);
    // Every firing sound the ship and its arms make, the enemies' shots, and the blasts and
    // hits of a crowded screen, each as often as its cooldown lets it, for three seconds.
    const int32_t firing[] = {SOUND_PLAYER_SHOT, SOUND_SHOT, SOUND_ROCKET, SOUND_PLAYER_LASER, SOUND_BOOMERANG,
                              SOUND_PLAYER_SHOT_2, SOUND_BOMBER, SOUND_BLADE, SOUND_DRILL, SOUND_SAW,
                              SOUND_GUN, SOUND_LASER, SOUND_ELECTRIC, SOUND_ENEMY_SHOT, SOUND_ENEMY_SHOT_2};
    const int32_t blasts[] = {SOUND_HIT, SOUND_EXPLOSION, SOUND_BIG_EXPLOSION, SOUND_SHELL_BURST,
                              SOUND_LARGE_EXPLOSION, SOUND_BOMB, SOUND_PLAYER_HIT};
    std::vector<int16_t> out(size_t(kFrameSamples) * MIXER_CHANNELS);
    int peak = 0;
    for (int frame = 0; frame < 180; frame++) {
        for (int32_t sound : firing) PlaySoundEffect(sound);
        if (frame % 6 == 0)
            for (int32_t sound : blasts) PlaySoundEffect(sound);
        TickSoundCooldowns();
        SoundTestMix(out.data(), kFrameSamples);
        for (int16_t sample : out) peak = std::max(peak, std::abs(int(sample)));
    }
    EXPECT_GT(peak, 3000);    // the mix is heard at all
    EXPECT_LT(peak, 32767);   // and never clips
}
