// Cut-scenes, the transformation scene, the ending and the costume roulette.
#pragma once
#include <cstdint>

int32_t PlayCutscene(int32_t scene);
void PlayTransformationScene();
void PlayEnding();
void RunCostumeRoulette();
