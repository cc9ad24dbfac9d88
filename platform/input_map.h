// The default control map: which keys, pad buttons and mouse buttons make which bits.
#pragma once
#include <cstdint>
#include <string>

enum { PAD_BUTTON_COUNT = 10, KEY_ROW_COUNT = 22 };

// A pad as the map sees it: buttons 1..10, the d-pad and the left stick (-32768..32767, down positive).
struct PadSample {
    bool buttons[PAD_BUTTON_COUNT] = {};
    bool dpadDown = false, dpadLeft = false, dpadRight = false, dpadUp = false;
    int stickX = 0, stickY = 0;
};

// Everything the game can read between two pumps.
struct InputSnapshot {
    bool keys[KEY_ROW_COUNT] = {};
    bool padPresent = false;
    PadSample pad;
    int mouseButtons = 0;   // bit 0 left, bit 1 right
};

// The stick must leave this much of its travel before it counts as a direction.
constexpr int PAD_STICK_DEAD_ZONE = 12000;

int32_t KeyboardWord(const InputSnapshot& snapshot);
int32_t PadWord(const PadSample& pad);
// Row of the key table for a set-1 scan code, or -1.
int KeyRowForScanCode(int scanCode);
// Row of the key table for a script name ("z", "escape", "kp2"), or -1.
int KeyRowForName(const std::string& name);
// The SDL scan code of a row (an int so no SDL type leaks into this header).
int SdlScancodeOfRow(int row);
// Marks one scripted name as held: a key name, "mouse1", "mouse2" or "pad1".."pad10".
bool HoldByName(const std::string& name, InputSnapshot& snapshot);

const InputSnapshot& CurrentInput();
void SetCurrentInput(const InputSnapshot& snapshot);
