// The staff roll after the ending scene of a full clear: pictures travelling right to left
// across the middle of the screen, credit blocks fading in and out at the bottom.
#pragma once
#include <cstdint>

#include "core/stage/asset_tables.h"
#include "platform/kit.h"

enum {
    ENDING_PANELS = 7,
    CREDIT_BLOCKS = 5,
    CREDIT_LINES = 4,
    ENDING_FRAMES = 4200,
    ENDING_TRAVEL_FROM = 301,     // the first frame the panels move
    CREDIT_BLOCK_FIRST = 1200,    // block b starts at 1200 + 600 b
    CREDIT_BLOCK_EVERY = 600,
    CREDIT_BLOCK_LENGTH = 500,
    CREDIT_FADE_FROM = 436,       // from here only the last line shows, fading out
};

struct EndingRun {
    int32_t frame;
    int32_t panelX[ENDING_PANELS];
    int32_t creditTimer[CREDIT_BLOCKS];   // 0: not started or over
    int32_t fade;
};
extern EndingRun endingRun;

extern ImageHandle endingPanels[ENDING_PANELS];
extern ImageHandle creditLines[CREDIT_BLOCKS][CREDIT_LINES];

extern const PictureFile* const endingPictureFiles;
extern const int32_t endingPictureFileCount;

// The parts of PlayEnding, callable one by one.
void BeginEnding();
// One frame; 1 when the roll is over.
int32_t RunEndingFrame();
void EndEnding();
