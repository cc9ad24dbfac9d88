/*
 * After ReleaseAllSounds, loads each effect of soundEffectFiles into soundHandles at its number
 * and sets its volume.
 */
#include "core/sound_effects.h"

#include "core/asset_tables.h"

SoundHandle soundHandles[38];

void LoadSoundEffects() {
    SelectMidiPlayback(1);
    ReleaseAllSounds(0);
    for (const SoundEffectFile& effect : soundEffectFiles) {
        soundHandles[effect.number] = LoadSoundFile(effect.path, 3, -1);
        SetSoundVolume(effect.volume, soundHandles[effect.number]);
    }
}
