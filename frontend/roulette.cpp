// The costume roulette.
#include "frontend/roulette.h"

#include <iterator>

#include "core/io/end_frame.h"
#include "core/io/input.h"
#include "core/stage/pictures.h"
#include "core/world/globals.h"
#include "core/world/rules.h"
#include "frontend/scenes.h"
#include "frontend/screen_pictures.h"
#include "platform/random.h"

// Runs the costume roulette. RunCostumeRoulette goes ahead only in normal play with at least one
// won costume. BeginRoulette counts the reels, places them, loads the pictures and holds the fire
// latch. RunRouletteFrame spins random faces up to frame 120 and then shows each won costume with
// its row and column labels, until frame 240 or a fire press. EndRoulette frees the pictures and
// clears wonCostume, and the reel and frame state stays in rouletteRun between calls.
RouletteRun rouletteRun;
ImageHandle rouletteBackground, rouletteMachine, rouletteWindow;
ImageHandle rouletteRowLabels[ROULETTE_LABELS], rouletteColumnLabels[ROULETTE_LABELS];

static constexpr PictureCut labelCuts[] = {
    Cut(&rouletteRowLabels[0], 1, 1, 99, 28, ROLE_CAPTION, "ROW 1"),
    Cut(&rouletteRowLabels[1], 1, 30, 99, 28, ROLE_CAPTION, "ROW 2"),
    Cut(&rouletteRowLabels[2], 1, 59, 99, 28, ROLE_CAPTION, "ROW 3"),
    Cut(&rouletteRowLabels[3], 1, 88, 99, 28, ROLE_CAPTION, "ROW 4"),
    Cut(&rouletteColumnLabels[0], 101, 1, 99, 28, ROLE_CAPTION, "COLUMN A"),
    Cut(&rouletteColumnLabels[1], 101, 30, 99, 28, ROLE_CAPTION, "COLUMN B"),
    Cut(&rouletteColumnLabels[2], 101, 59, 99, 28, ROLE_CAPTION, "COLUMN C"),
    Cut(&rouletteColumnLabels[3], 101, 88, 99, 28, ROLE_CAPTION, "COLUMN D"),
};

static constexpr PictureFile rouletteFiles[] = {
    {"data/titleback.bmp", &rouletteBackground, nullptr, 0, 0, 0, 0, 0, 0, nullptr, 640, 480, ROLE_SCREEN, nullptr},
    {"data/rulet.dds", &rouletteMachine, nullptr, 0, 0, 0, 0, 0, 0, nullptr, 340, 250, ROLE_PANEL, "ROULETTE"},
    {"data/ruletCur.bmp", &rouletteWindow, nullptr, 0, 0, 0, 0, 0, 0, nullptr, 82, 120, ROLE_WINDOW, nullptr},
    {"data/ruletMoji.dds", nullptr, labelCuts, int16_t(std::size(labelCuts)), 0, 0, 0, 0, 0, nullptr, 0, 0,
     ROLE_CAPTION, nullptr},
};
extern const PictureFile* const roulettePictureFiles = rouletteFiles;
extern const int32_t roulettePictureFileCount = int32_t(std::size(rouletteFiles));

enum {
    ONE_REEL_X = 285,
    TWO_REELS_X = 203,
    REEL_SPACING = 164,
    REEL_Y = 201,
    COSTUME_INSET_X = 8,
    MACHINE_X = 150, MACHINE_Y = 132,
    LABEL_INSET_X = 11,
    ROW_LABEL_Y = 285, COLUMN_LABEL_Y = 314,
    COSTUME_COLUMNS = 4,
    SPIN_ROWS = 3,   // rows 1 to 3 show while spinning
    FIRST_WON_ID = 4, LAST_WON_ID = 19,
};

// Costume pictures sit at different heights in their column.
static const int32_t columnLift[COSTUME_COLUMNS] = {20, -1, -17, -19};

// A wonCostume entry counts as a reel when it is 0 or more; -1 marks an empty entry.
static int32_t WonReels()
{
    int32_t reels = 0;
    for (int16_t won : wonCostume) reels += won >= 0;
    return reels;
}

// The window goes down first and the costume on top of it, 8 pixels in and shifted by its column's
// lift. Column 0 is drawn at y 221.
static void DrawCostume(int32_t x, int32_t row, int32_t column)
{
    DrawImageAt(x, REEL_Y, rouletteWindow, 1);
    DrawImageAt(x + COSTUME_INSET_X, REEL_Y + columnLift[column], costumeSprites[row][column], 1);
}

// Two draws per reel and frame, the column first.
static void SpinReel(int32_t x)
{
    // A draw of 13 gives column (13 / 2) % 4 = 2. The same draw for the row gives (6 % 3) + 1 = 1,
    // so spinning rows run 1 to 3 only.
    int32_t columnDraw = GameRand();
    int32_t column = (columnDraw / 2) % COSTUME_COLUMNS;
    DrawImageAt(x, REEL_Y, rouletteWindow, 1);
    int32_t rowDraw = GameRand();
    int32_t row = (rowDraw / 2) % SPIN_ROWS + 1;
    DrawImageAt(x + COSTUME_INSET_X, REEL_Y + columnLift[column], costumeSprites[row][column], 1);
    PlaySoundEffect(SOUND_ROULETTE);
}

static void ShowWonCostume(int32_t x, int32_t id)
{
    if (id < FIRST_WON_ID || id > LAST_WON_ID) return;   // no row label for it
    // Id 9 gives column 1 and row 2, so the row label used is rouletteRowLabels[1]. Ids 4 to 19
    // cover rows 1 to 4, one per row label.
    int32_t column = id % COSTUME_COLUMNS, row = id / COSTUME_COLUMNS;
    DrawCostume(x, row, column);
    DrawImageAt(x - LABEL_INSET_X, ROW_LABEL_Y, rouletteRowLabels[row - 1], 1);
    DrawImageAt(x - LABEL_INSET_X, COLUMN_LABEL_Y, rouletteColumnLabels[column], 1);
}

void BeginRoulette()
{
    int32_t reels = WonReels();
    // A single reel sits at 285. Two reels sit at 203 and 367.
    rouletteRun = RouletteRun{0, reels, reels == 1 ? ONE_REEL_X : TWO_REELS_X};
    LoadScreenPictures(roulettePictureFiles, roulettePictureFileCount);
    // Setting the latch means a fire button still held from before counts only after it is
    // released, because the latch clears only when fire is up.
    fireLatch = 1;
}

void EndRoulette()
{
    ReleaseScreenPictures(roulettePictureFiles, roulettePictureFileCount);
    // After both entries are cleared, RunCostumeRoulette finds no reels until new costumes are
    // won.
    wonCostume[0] = wonCostume[1] = -1;
}

// Drawing follows the frame's EndFrame, so what one pass draws is shown by the next.
int32_t RunRouletteFrame()
{
    RouletteRun& run = rouletteRun;
    run.frame += 1;
    // A negative EndFrame result ends the roulette before any input is read.
    if (EndFrame() < 0) return 1;
    inputBits = ReadInput();
    if ((inputBits & INPUT_FIRE) == 0) fireLatch = 0;
    // A press acts only in its windows, and only then takes the latch.
    int32_t pressed = fireLatch == 0 && (inputBits & INPUT_FIRE) != 0;
    // A press after frame 160 moves the frame to 241, so the check below ends the roulette in this
    // same pass. A press between 41 and 118 moves it to 119, so the next pass is frame 120, the
    // last spin with the stop sound, and from 121 the won costumes show.
    if (pressed && run.frame > ROULETTE_LEAVE_AFTER) {
        fireLatch = 1;
        run.frame = ROULETTE_END_FRAME + 1;
    } else if (pressed && run.frame > ROULETTE_SKIP_FROM && run.frame < ROULETTE_SKIP_TO) {
        fireLatch = 1;
        run.frame = ROULETTE_SKIP_TO;
    }
    // Escape is checked after the press windows and sets escapePressed on the way out.
    if (IsKeyHeld(KEY_ESCAPE) == 1) {
        escapePressed = 1;
        return 1;
    }
    if (run.frame > ROULETTE_END_FRAME) return 1;

    DrawImageAt(0, 0, rouletteBackground, 1);
    DrawImageAt(MACHINE_X, MACHINE_Y, rouletteMachine, 1);
    if (run.frame == ROULETTE_SPIN_LAST) PlaySoundEffect(SOUND_DECIDE);
    // At most two reels are drawn, whatever WonReels counted.
    for (int32_t i = 0; i < run.reels && i < ROULETTE_REELS_MAX; ++i) {
        int32_t x = run.firstX + REEL_SPACING * i;
        if (run.frame <= ROULETTE_SPIN_LAST) SpinReel(x);
        else ShowWonCostume(x, wonCostume[i]);
    }
    return 0;
}

void RunCostumeRoulette()
{
    // Outside normal play, or with nothing won, neither Begin nor EndRoulette runs, so wonCostume
    // is left as it is; BeginTitleRun also clears it.
    if (playMode != PLAY_MODE_NORMAL || WonReels() == 0) return;
    BeginRoulette();
    while (RunRouletteFrame() == 0) {
    }
    EndRoulette();
}
