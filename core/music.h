// Music sets and their tunes.
#pragma once
#include <cstdint>

void LoadMusicSet(int32_t set);
void PlayMusicSlot(int32_t slot);
