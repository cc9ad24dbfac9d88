// Each stage's own pictures: loaded and cut into the shared handle tables when a stage starts,
// freed when another stage (or 0, for the screens outside play) replaces them. The drawing steps
// read the tables by kind and frame; an entry a stage does not cut holds 0 and draws nothing.
#pragma once
#include <cstdint>

#include "core/stage/asset_tables.h"
#include "platform/kit.h"

extern ImageHandle talkStrips[16];            // one line of the stage's talk scenes each
extern ImageHandle tileSprites[17];           // [tile id], ids 1-16
extern ImageHandle farTileSprites[4];         // stage 1's far layer
extern ImageHandle scenerySprites[8];         // falling scenery, or the stage-6 pulse in [0]
extern ImageHandle stageObjectSprites[10][6]; // [kind][frame]

// Whole pictures the stage's cuts come from.
extern ImageHandle stageTalkSheet, stageTileSheet, stageFarTileSheet, stageBossSheet, stageEnemySheet,
    stageEnemySheet2, sceneSheetA, sceneSheetB;

// The stage whose pictures are loaded; 0 at start-up and after a call with 0.
extern int32_t stagePicturesLoaded;
// The talk strip the boss banner shows: the stage's last one.
extern int16_t bannerCaptionLine;

// Frees the previous stage's pictures and loads and cuts those of `stage` (0-6); nothing at all
// when that stage is the one loaded.
void LoadStageGraphics(int32_t stage);

// Every picture file any stage loads or cuts, for the stand-in generator.
extern const PictureFile* const stagePictureFiles;
extern const int32_t stagePictureFileCount;
