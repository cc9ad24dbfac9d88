// The end of every frame of every screen, and the logo screens.
#pragma once
#include <cstdint>

// Closes a frame of any screen: sound cooldowns, message pump, present, 17 ms pacing.
// 0, or -1 once the window has been closed (nothing is presented then).
int32_t EndFrame();

// Milliseconds from `since` to `now` on the kit's 31-bit clock, across a wrap.
int32_t ClockElapsed(int32_t since, int32_t now);

void ShowStartupLogo();
void ShowLogo();
