// Reading the controls.
#pragma once
#include <cstdint>

int32_t ReadInput();
