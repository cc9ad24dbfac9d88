// The kit's clock inside the kit: a headless run's clock is virtual, moved on at every present.
#pragma once
#include <cstdint>

void AdvanceVirtualClock(int32_t ms);
void ResetVirtualClock();
// Where the virtual clock stands at StartPlatform.
void SetVirtualClockStart(int32_t ms);
