// The millisecond clock: wall time in a window, a virtual clock that only presents advance
// when headless, so a headless run never waits and always sees the same times.
#include <SDL.h>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {
uint32_t virtualClock = 0;
uint32_t virtualClockStart = 0;
}  // namespace

void AdvanceVirtualClock(int32_t ms)
{
    if (ms > 0) virtualClock += static_cast<uint32_t>(ms);
}

void ResetVirtualClock()
{
    virtualClock = virtualClockStart;
}

void SetVirtualClockStart(int32_t ms)
{
    virtualClockStart = static_cast<uint32_t>(ms);
    virtualClock = virtualClockStart;
}

int32_t ReadMillisecondClock()
{
    uint32_t now = PlatformIsHeadless() ? virtualClock : static_cast<uint32_t>(SDL_GetTicks64());
    return static_cast<int32_t>(now & 0x7FFFFFFFu);
}

void SleepMilliseconds(int32_t ms)
{
    if (ms <= 0) return;
    // Headless, the wait passes at once on the virtual clock, so a loop waiting on it ends.
    if (PlatformIsHeadless()) {
        AdvanceVirtualClock(ms);
        return;
    }
    SDL_Delay(static_cast<Uint32>(ms));
}
