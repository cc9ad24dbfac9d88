// The game's three input reads. All of them read the snapshot the last pump took, so every
// read within one frame agrees.
#include "platform/input_map.h"
#include "platform/kit.h"

int ReadPadState(int which)
{
    const InputSnapshot& snapshot = CurrentInput();
    if (which == PAD_KEYBOARD_ONLY) return KeyboardWord(snapshot);
    if (which == PAD_KEYBOARD_AND_PAD1) {
        int32_t word = KeyboardWord(snapshot);
        if (snapshot.padPresent) word |= PadWord(snapshot.pad);
        return word;
    }
    return 0;
}

int IsKeyHeld(int scanCode)
{
    int row = KeyRowForScanCode(scanCode);
    if (row < 0) return 0;
    return CurrentInput().keys[row] ? 1 : 0;
}

int ReadMouseButtons()
{
    return CurrentInput().mouseButtons & 3;
}
