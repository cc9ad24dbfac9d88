// The costume roulette after a stage clear that won costumes: one reel per won costume spins
// random faces, stops on the won costume and shows its row and column.
#pragma once
#include <cstdint>

#include "core/stage/asset_tables.h"
#include "platform/kit.h"

enum {
    ROULETTE_SPIN_LAST = 120,     // the last spinning frame, and the stop's sound
    ROULETTE_END_FRAME = 240,
    ROULETTE_SKIP_FROM = 40,      // fire after this and before 119 jumps to the stop
    ROULETTE_SKIP_TO = 119,
    ROULETTE_LEAVE_AFTER = 160,   // fire after this ends the roulette
    ROULETTE_REELS_MAX = 2,
    ROULETTE_LABELS = 4,
};

struct RouletteRun {
    int32_t frame;
    int32_t reels;
    int32_t firstX;
};
extern RouletteRun rouletteRun;

extern ImageHandle rouletteBackground, rouletteMachine, rouletteWindow;
extern ImageHandle rouletteRowLabels[ROULETTE_LABELS], rouletteColumnLabels[ROULETTE_LABELS];

extern const PictureFile* const roulettePictureFiles;
extern const int32_t roulettePictureFileCount;

// The parts of RunCostumeRoulette once a roulette runs, callable one by one.
void BeginRoulette();
// One frame; 1 when the roulette is over.
int32_t RunRouletteFrame();
void EndRoulette();
