// The closet: the title's screen for dressing the character from the unlocked costumes.
#pragma once
#include <cstdint>

#include "platform/kit.h"

enum { COSTUME_ROWS = 5, COSTUME_COLUMNS = 4 };

struct ClosetState {
    int32_t column;   // 0..3
    int32_t row;
    int32_t blink;    // 0..7: the current column's cursor shows while blink / 4 is even
};
extern ClosetState closet;

extern ImageHandle closetBackPicture;     // "data/closet.bmp"
extern ImageHandle closetCursorPicture;   // "data/closetCur.bmp"

// From the main menu's CLOSET entry.
void EnterCloset();
// One closet frame of the title: keys, leaving (which saves the choice), drawing.
void RunCloset();
void DrawCloset();
// The character in the chosen costumes with its top-left at (x, y): a row-4 costume of column 2
// behind everything, then columns 3, 2, 1, 0.
void DrawDressedCharacter(int32_t x, int32_t y);
