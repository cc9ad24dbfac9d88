// Control of the kit for the headless runner and the tests: headless runs, scripted input,
// the start-up answer, pictures out, closing. The game's own code never includes this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/output_file.h"

// Back to a windowed, drawing, unscripted kit with no hook. Call before StartPlatform.
void HarnessReset();
// Set before StartPlatform: no window, virtual clock, scripted input, off-screen picture.
void HarnessSetHeadless(bool headless);
// Headless only: false skips every pixel (the draw calls still run and return).
void HarnessSetDrawing(bool drawing);
// The answer AskYesNo gives: headless always (default no); in a window only once set, so a
// window run driven from outside never waits on the box.
void HarnessSetAnswer(bool yes);

// Held input from the pump made after `frame` presented frames, until the next entry.
// Names: down left right up z x c a s d q w escape space kp2 kp4 kp6 kp8 mouse1 mouse2
// pad1..pad10. False (and nothing added) for an unknown name or a frame out of order.
bool HarnessAddInput(int32_t frame, const std::vector<std::string>& names, std::string* error);
// Lines "FRAME NAME...", '#' starts a comment; spaces, tabs and CRs part words. A script is text:
// any other control byte is refused, named by its line and column. A refusal quotes at most a
// short piece of the word it refuses.
bool HarnessLoadInputScript(const std::string& text, std::string* error);
// The most a key script file may hold. A line of a few keys for every frame of the longest game the
// replay buffer holds (some 360 000 frames) comes to about 7 MB.
constexpr size_t HARNESS_SCRIPT_MOST_BYTES = size_t(64) << 20;
// The script the file, pipe or FIFO `path` names (platform/input_file.h), read once. One larger
// than HARNESS_SCRIPT_MOST_BYTES is refused without being read whole.
bool HarnessLoadInputFile(const char* path, std::string* error);
// True once the pump has handed out the script's last entry (at once with no script): the input
// held now is held for good.
bool HarnessInputScriptUsedUp();

// Saves the picture presented as frame `frame` (counted from 1) as PNG.
void HarnessAddShot(int32_t frame, const std::string& pngPath);
// The shots asked for and not saved: their frame was not presented (yet), or the picture could
// not be written (why says why; empty for a frame not presented).
struct HarnessShotNotSaved {
    int32_t frame;
    std::string path;
    std::string why;
};
std::vector<HarnessShotNotSaved> HarnessShotsNotSaved();
// The pump returns -1 once this many frames were presented (0 = never).
void HarnessCloseAfterFrames(int32_t frames);
// The pump returns -1 from its next call on.
void HarnessRequestClose();
// Asked at every pump, as the frame limit is: true makes it return -1. A close decided here
// ends the frame being made, so no later frame's work runs (null = none).
typedef bool (*HarnessCloseTest)();
void HarnessSetCloseTest(HarnessCloseTest test);
int32_t HarnessPresentedFrames();

// Called at every present with the number of the frame just presented (from 1).
typedef void (*HarnessPresentHook)(int32_t frame);
void HarnessSetPresentHook(HarnessPresentHook hook);

// Picture handles made and not yet released (sheets and sub-images alike).
int32_t HarnessLivePictureCount();

// The back buffer as it stands.
bool HarnessReadPixel(int x, int y, uint8_t rgb[3]);
// Written as an output the user named (platform/output_file.h), opened as the shell's ">" opens
// it, and refused where the check set below refuses it. False, with why in *why when given, when
// it was not written.
bool HarnessSavePicture(const char* pngPath, std::string* why = nullptr);
// The check every picture saved is opened under (null = none).
void HarnessSetOutputCheck(OutputCheck check);

// The virtual clock's value at StartPlatform (default 0).
void HarnessSetClockStart(int32_t ms);
