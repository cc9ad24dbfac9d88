// The pictures of one stage.
#pragma once
#include <cstdint>

void LoadStageGraphics(int32_t stage);
