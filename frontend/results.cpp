/*
 * Shows the results screen. ShowResults plays the game-over music on a loss, resets resultsRun
 * with NO chosen, loads the yes/no picture and calls RunResultsFrame until it returns 1. Each
 * frame draws the scores, counts a frame and checks the leave keys. From frame 160, normal play
 * asks whether to save the replay and waits for fire; other modes end at frame 320.
 */
#include "frontend/results.h"

#include <iterator>

#include "core/draw/panel.h"
#include "core/io/end_frame.h"
#include "core/io/input.h"
#include "core/io/replay.h"
#include "core/io/statdump.h"
#include "core/stage/music.h"
#include "core/world/globals.h"
#include "core/world/rules.h"
#include "frontend/screen_pictures.h"

ResultsRun resultsRun;
ImageHandle yesNoPicture;

static constexpr PictureFile resultsFiles[] = {
    {"data/yesno.bmp", &yesNoPicture, nullptr, 0, 0, 0, 0, 0, 0, nullptr, 394, 80, ROLE_CAPTION, "YES / NO"},
};
extern const PictureFile* const resultsPictureFiles = resultsFiles;
extern const int32_t resultsPictureFileCount = int32_t(std::size(resultsFiles));

static void DrawResultTexts(int32_t cleared)
{
    DrawFontText(241, 159, "HI      ");
    DrawFontText(230, 159, "  -SCORE");
    DrawSmallNumber(246, 184, highScore[difficulty], 10);
    DrawFontText(241, 228, "SCORE");
    DrawSmallNumber(246, 253, score, 10);
    DrawFontText(232, 77, cleared ? "  CLEAR  " : "GAME OVER");
}

// The choice of normal play; 1 when it has been made.
static int32_t RunSaveChoice()
{
    // The frame is pinned at 160 on every call, so the count stops while the choice waits and
    // cannot grow without bound.
    resultsRun.frame = RESULTS_CHOICE_FRAME;
    inputBits = ReadInput();
    // There are only two rows, so up moves only from NO to YES and down only back, with no wrap.
    if (TakePress(inputBits, INPUT_UP, &upLatch) && resultsRun.choice == RESULTS_CHOICE_NO) {
        resultsRun.choice = RESULTS_CHOICE_YES;
        PlaySoundEffect(SOUND_DECIDE);
    }
    if (TakePress(inputBits, INPUT_DOWN, &downLatch) && resultsRun.choice == RESULTS_CHOICE_YES) {
        resultsRun.choice = RESULTS_CHOICE_NO;
        PlaySoundEffect(SOUND_DECIDE);
    }
    if (TakePress(inputBits, INPUT_FIRE, &fireLatch)) {
        // One that cannot be saved (its folder missing too) is named, and the game goes on.
        if (resultsRun.choice == RESULTS_CHOICE_YES) SaveReplayFile(SavedReplayPath(difficulty, score).c_str());
        return 1;
    }
    DrawImageAt(123, 321, yesNoPicture, 1);
    // The cursor goes at y 360 for YES and 380 for NO.
    DrawFontText(268, resultsRun.choice == RESULTS_CHOICE_YES ? 360 : 380, ">");
    NoteWaitingForPress();   // the choice has no time limit
    return 0;
}

int32_t RunResultsFrame(int32_t cleared)
{
    DrawResultTexts(cleared);
    resultsRun.frame += 1;
    if (EndFrame() < 0) return 1;
    // Escape or a closed window sets stage 0 and ends the screen, skipping the save offer.
    if (IsKeyHeld(KEY_ESCAPE) == 1 || windowClosed == 1) {
        stage = 0;
        return 1;
    }
    if (resultsRun.frame < RESULTS_CHOICE_FRAME) return 0;
    if (playMode == PLAY_MODE_NORMAL) return RunSaveChoice();
    // Outside normal play the screen ends on its own at frame 320.
    return resultsRun.frame >= RESULTS_END_FRAME;
}

void ShowResults(int32_t cleared)
{
    // Only the low 16 bits count, so a cleared value of 0x10000 reads as not cleared and plays the
    // game-over music.
    int32_t isCleared = (cleared & 0xFFFF) != 0;
    if (!isCleared) {
        LoadMusicSet(MUSIC_SET_GAME_OVER);
        PlayMusicSlot(0);
    }
    // NO is chosen at first, so fire pressed without moving saves nothing.
    resultsRun = ResultsRun{0, RESULTS_CHOICE_NO};
    LoadScreenPictures(resultsPictureFiles, resultsPictureFileCount);
    while (RunResultsFrame(isCleared) == 0) {
    }
    ReleaseScreenPictures(resultsPictureFiles, resultsPictureFileCount);
}
