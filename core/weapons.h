// The player's weapons on their three mounts.
#pragma once
#include <cstdint>

void SetArmAngles(int32_t arm);
