// The end of every frame of every screen, and the logo screens.
#include "core/io/end_frame.h"

#include "core/stage/music.h"
#include "core/world/globals.h"
#include "core/world/rules.h"
#include "platform/kit.h"

// 17 ms per frame gives about 59 frames a second; the mask keeps the clock's low 31 bits.
enum { FRAME_MS = 17, CLOCK_MASK = 0x7FFFFFFF };

static int32_t lastFrameEnd;

int32_t ClockElapsed(int32_t since, int32_t now)
{
    // Unsigned subtraction then the mask: since 0x7FFFFFF0 and now 5 give 0x80000015, masked to 21
    // ms, the true time across the wrap.
    return static_cast<int32_t>((static_cast<uint32_t>(now) - static_cast<uint32_t>(since)) & CLOCK_MASK);
}

int32_t EndFrame()
{
    TickSoundCooldowns();
    // A closed window sets the leave and quit flags and returns -1 before anything is presented.
    if (PumpWindowMessages() == -1) {
        windowClosed = 1;
        leaveStage = 1;
        quitGame = 1;
        stage = 0;
        respawnTimer = 1;
        mountWeapon[0] = mountWeapon[1] = mountWeapon[2] = 1;
        return -1;
    }
    PresentFrame();
    // The back buffer is selected and cleared after presenting, so the next frame starts on a
    // blank picture.
    SelectDrawTarget(DRAW_TARGET_BACK_BUFFER);
    ClearDrawTarget();
    // The clock is 31 bits wide: measured modulo its width a wrap is just another millisecond.
    for (;;) {
        int32_t elapsed = ClockElapsed(lastFrameEnd, ReadMillisecondClock());
        if (elapsed >= FRAME_MS) break;
        SleepMilliseconds(FRAME_MS - elapsed);
    }
    // The next frame's 17 ms count from the end of this wait, so its drawing time is part of its
    // own budget.
    lastFrameEnd = ReadMillisecondClock();
    return 0;
}

static void ShowLogoFrames(ImageHandle logo, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i) {
        DrawImageAt(0, 0, logo, 1);
        // A closed window ends the logo early.
        if (EndFrame() == -1) break;
    }
}

void ShowStartupLogo()
{
    ImageHandle logo = LoadImageFile("data/logo.bmp", 0);
    ShowLogoFrames(logo, 30);
    ReleaseHandle(logo, 0);
}

void ShowLogo()
{
    ImageHandle logo = LoadImageFile("data/logo.bmp", 0);
    PlayMusicSlot(-1);
    ShowLogoFrames(logo, 20);
    ReleaseHandle(logo, 0);
}
