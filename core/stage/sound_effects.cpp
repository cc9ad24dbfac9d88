#include "core/stage/sound_effects.h"

#include "core/stage/asset_tables.h"

SoundHandle soundHandles[38];

// The caller selects playback and frees every earlier sound first.
void LoadSoundEffects() {
    for (const SoundEffectFile& effect : soundEffectFiles) {
        soundHandles[effect.number] = LoadSoundFile(effect.path, 3, -1);
        SetSoundVolume(effect.volume, soundHandles[effect.number]);
    }
}
