// The results screen after a game: high score and score, and in normal play the offer to save
// the game's replay.
#pragma once
#include <cstdint>

#include "core/stage/asset_tables.h"
#include "platform/kit.h"

enum {
    RESULTS_CHOICE_YES = 0, RESULTS_CHOICE_NO = 1,
    RESULTS_CHOICE_FRAME = 160,   // texts alone before the choice (or before the end count)
    RESULTS_END_FRAME = 320,      // where the screen ends outside normal play
};

struct ResultsRun {
    int32_t frame;
    int32_t choice;
};
extern ResultsRun resultsRun;

extern ImageHandle yesNoPicture;   // "data/yesno.bmp"

extern const PictureFile* const resultsPictureFiles;
extern const int32_t resultsPictureFileCount;

// cleared: only its low 16 bits count.
void ShowResults(int32_t cleared);
// One frame; 1 when the screen is over.
int32_t RunResultsFrame(int32_t cleared);
