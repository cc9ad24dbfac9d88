// The results screen.
#pragma once
#include <cstdint>

void ShowResults(int32_t cleared);
