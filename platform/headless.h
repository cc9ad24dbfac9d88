// The headless harness as the rest of the kit sees it: whether there is a window, the answer to the
// start-up question, the frame count and the scripted input. platform/harness.h is the side the
// runner and the tests call.
#pragma once
#include <cstdint>

struct InputSnapshot;

// True when the kit runs without a window: virtual clock, scripted input, off-screen picture.
bool PlatformIsHeadless();
// False when a headless run skips every pixel (the game's draw calls still run and return).
bool PlatformDrawsPixels();

// 1 yes, 0 no, -1 none given.
int HeadlessAnswer();
bool HeadlessWindowClosed();        // a close was requested or the frame limit is reached
void HeadlessOnStart();
void HeadlessOnPresent();           // after the presented frame is counted
int32_t PresentedFrameCount();
void CountPresentedFrame();
void RunPresentHook();
void HeadlessInputForFrame(int32_t presentedFrames, InputSnapshot& snapshot);
