/*
 * Holds the default control map and the single input snapshot the game reads. Each key row links a
 * script name, an SDL scan code, a set-1 scan code and the bits it makes. KeyboardWord and PadWord
 * fold a snapshot into one word of direction and button bits. HoldByName builds a snapshot from a
 * script's names, which SetCurrentInput then installs for every read until the next pump.
 */
#include "platform/input_map.h"

#include <SDL.h>
#include <strings.h>

namespace {

// Directions take the low four bits, so buttons start at 0x10.
enum : int32_t {
    BIT_DOWN = 0x1, BIT_LEFT = 0x2, BIT_RIGHT = 0x4, BIT_UP = 0x8,
};
// Button n is bit n + 3: ButtonBit(1) is 0x10 and ButtonBit(10) is 0x2000.
constexpr int32_t ButtonBit(int n) { return 0x10 << (n - 1); }

struct KeyRow {
    const char* name;        // as the input scripts spell it
    SDL_Scancode scancode;
    int scanCode;            // set-1 code, extended keys as 0x80 + code
    int32_t bits;
};

// The keyboard half of the map. Arrows are extended keys in set 1, so they carry 0x80 like
// the keyboards of the time reported them; the numeric pad keys use the plain codes.
const KeyRow KEY_ROWS[KEY_ROW_COUNT] = {
    {"down", SDL_SCANCODE_DOWN, 0xD0, BIT_DOWN},
    {"left", SDL_SCANCODE_LEFT, 0xCB, BIT_LEFT},
    {"right", SDL_SCANCODE_RIGHT, 0xCD, BIT_RIGHT},
    {"up", SDL_SCANCODE_UP, 0xC8, BIT_UP},
    {"kp2", SDL_SCANCODE_KP_2, 0x50, BIT_DOWN},
    {"kp4", SDL_SCANCODE_KP_4, 0x4B, BIT_LEFT},
    {"kp6", SDL_SCANCODE_KP_6, 0x4D, BIT_RIGHT},
    {"kp8", SDL_SCANCODE_KP_8, 0x48, BIT_UP},
    {"z", SDL_SCANCODE_Z, 0x2C, ButtonBit(1)},
    {"x", SDL_SCANCODE_X, 0x2D, ButtonBit(2)},
    {"c", SDL_SCANCODE_C, 0x2E, ButtonBit(3)},
    {"a", SDL_SCANCODE_A, 0x1E, ButtonBit(4)},
    {"s", SDL_SCANCODE_S, 0x1F, ButtonBit(5)},
    {"d", SDL_SCANCODE_D, 0x20, ButtonBit(6)},
    {"q", SDL_SCANCODE_Q, 0x10, ButtonBit(7)},
    {"w", SDL_SCANCODE_W, 0x11, ButtonBit(8)},
    {"escape", SDL_SCANCODE_ESCAPE, 0x01, ButtonBit(9)},
    {"space", SDL_SCANCODE_SPACE, 0x39, ButtonBit(10)},
    // Tested by scan code only; they make no bit.
    {"return", SDL_SCANCODE_RETURN, 0x1C, 0},
    {"lshift", SDL_SCANCODE_LSHIFT, 0x2A, 0},
    {"lctrl", SDL_SCANCODE_LCTRL, 0x1D, 0},
    {"f1", SDL_SCANCODE_F1, 0x3B, 0},
};

// Every read between two pumps sees this copy; SetCurrentInput replaces it whole.
InputSnapshot current;

}  // namespace

int32_t KeyboardWord(const InputSnapshot& snapshot)
{
    int32_t word = 0;
    for (int row = 0; row < KEY_ROW_COUNT; ++row)
        if (snapshot.keys[row]) word |= KEY_ROWS[row].bits;
    return word;
}

int32_t PadWord(const PadSample& pad)
{
    int32_t word = 0;
    // The stick counts only strictly past the dead zone: stickY 12000 adds nothing, 12001 sets
    // BIT_DOWN.
    if (pad.dpadDown || pad.stickY > PAD_STICK_DEAD_ZONE) word |= BIT_DOWN;
    if (pad.dpadLeft || pad.stickX < -PAD_STICK_DEAD_ZONE) word |= BIT_LEFT;
    if (pad.dpadRight || pad.stickX > PAD_STICK_DEAD_ZONE) word |= BIT_RIGHT;
    if (pad.dpadUp || pad.stickY < -PAD_STICK_DEAD_ZONE) word |= BIT_UP;
    for (int n = 1; n <= PAD_BUTTON_COUNT; ++n)
        if (pad.buttons[n - 1]) word |= ButtonBit(n);
    return word;
}

int KeyRowForScanCode(int scanCode)
{
    for (int row = 0; row < KEY_ROW_COUNT; ++row)
        if (KEY_ROWS[row].scanCode == scanCode) return row;
    return -1;
}

int KeyRowForName(const std::string& name)
{
    for (int row = 0; row < KEY_ROW_COUNT; ++row)
        if (strcasecmp(KEY_ROWS[row].name, name.c_str()) == 0) return row;
    return -1;
}

int SdlScancodeOfRow(int row)
{
    return KEY_ROWS[row].scancode;
}

bool HoldByName(const std::string& name, InputSnapshot& snapshot)
{
    int row = KeyRowForName(name);
    if (row >= 0) {
        // Names only add to the snapshot and never clear anything, so a line's names accumulate.
        snapshot.keys[row] = true;
        return true;
    }
    if (strcasecmp(name.c_str(), "mouse1") == 0) {
        snapshot.mouseButtons |= 1;
        return true;
    }
    if (strcasecmp(name.c_str(), "mouse2") == 0) {
        snapshot.mouseButtons |= 2;
        return true;
    }
    if (name.size() >= 4 && strncasecmp(name.c_str(), "pad", 3) == 0) {
        int n = 0;
        for (size_t i = 3; i < name.size(); ++i) {
            // Checking n before it grows keeps a long run of digits from overflowing: "pad07"
            // gives 7, while "pad0" and "pad11" are refused.
            if (name[i] < '0' || name[i] > '9' || n > 100) return false;
            n = n * 10 + (name[i] - '0');
        }
        if (n < 1 || n > PAD_BUTTON_COUNT) return false;
        // Marking the pad present is what makes ReadPadState fold PadWord into the keyboard word.
        snapshot.padPresent = true;
        snapshot.pad.buttons[n - 1] = true;
        return true;
    }
    return false;
}

const InputSnapshot& CurrentInput()
{
    return current;
}

void SetCurrentInput(const InputSnapshot& snapshot)
{
    current = snapshot;
}
