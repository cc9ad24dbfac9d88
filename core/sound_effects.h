// The 36 sound effects.
#pragma once

void LoadSoundEffects();
