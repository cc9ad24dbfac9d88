#include "frontend/closet.h"

#include "core/draw/panel.h"
#include "core/io/input.h"
#include "core/io/options.h"
#include "core/stage/pictures.h"
#include "core/world/globals.h"
#include "core/world/rules.h"
#include "frontend/title_menu.h"

ClosetState closet;
ImageHandle closetBackPicture;
ImageHandle closetCursorPicture;

// How far each column's costume picture sits above or below its grid cell.
static const int32_t costumeLift[COSTUME_COLUMNS] = {9, -12, -28, -30};

void EnterCloset()
{
    closet.column = 0;
    closet.row = costumeChoice[0];
    closet.blink = 0;
}

// Steps the row by `step` (1 down, 4 up) until it lands on an available costume. Row 0 is always
// available, so the search ends; the bound keeps it finite even if it were not.
static void StepToAvailableRow(int32_t step)
{
    int32_t row = closet.row;
    for (int32_t tries = 0; tries < COSTUME_ROWS; ++tries) {
        row = ((row % COSTUME_ROWS + COSTUME_ROWS) % COSTUME_ROWS + step) % COSTUME_ROWS;
        if (costumeAvailable[row][closet.column] == 1) break;
    }
    closet.row = row;
    PlaySoundEffect(SOUND_CURSOR);
    costumeChoice[closet.column] = static_cast<int16_t>(row);
}

static void StepColumn(int32_t step)
{
    closet.column = (closet.column + step) % COSTUME_COLUMNS;
    PlaySoundEffect(SOUND_CURSOR);
    closet.row = costumeChoice[closet.column];
}

void RunCloset()
{
    closet.blink = (closet.blink + 1) % 8;
    if (TakePress(inputBits, INPUT_UP, &upLatch)) StepToAvailableRow(COSTUME_ROWS - 1);
    if (TakePress(inputBits, INPUT_DOWN, &downLatch)) StepToAvailableRow(1);
    if (TakePress(inputBits, INPUT_LEFT, &leftLatch)) StepColumn(COSTUME_COLUMNS - 1);
    if (TakePress(inputBits, INPUT_RIGHT, &rightLatch)) StepColumn(1);
    // Both are taken, so neither still-held button reads as a press on the main menu.
    int32_t fire = TakePress(inputBits, INPUT_FIRE, &fireLatch);
    int32_t warp = TakePress(inputBits, INPUT_WARP, &warpLatch);
    if (fire || warp) {
        PlaySoundEffect(SOUND_DECIDE);
        titleRun.cursor = 0;
        titleState = TITLE_MAIN_MENU;
        WriteCostumeChoiceFile();
    }
    DrawCloset();
}

void DrawCloset()
{
    DrawImageAt(0, 0, closetBackPicture, 1);
    for (int32_t column = 0; column < COSTUME_COLUMNS; ++column) {
        if (column == closet.column && (closet.blink / 4) % 2 == 1) continue;
        DrawImageAt(264 + 91 * column, 34 + 89 * costumeChoice[column], closetCursorPicture, 1);
    }
    for (int32_t row = 0; row < COSTUME_ROWS; ++row)
        for (int32_t column = 0; column < COSTUME_COLUMNS; ++column)
            if (costumeAvailable[row][column] == 1)
                DrawImageAt(272 + 91 * column, 39 + 89 * row + costumeLift[column], costumeSprites[row][column], 1);
    DrawDressedCharacter(56, 194);
}
