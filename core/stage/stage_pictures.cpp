/*
 * Swaps one stage's pictures for another's in the shared handle tables. LoadStageGraphics does
 * nothing when asked for the stage already loaded. Otherwise it releases every handle a stage can
 * fill, then walks the constant groups in order, loading files or cutting from sheets already
 * held, and records the stage and its banner caption. A cut-held group relies on an earlier load
 * having filled its file's `whole`, so group order matters.
 */
#include "core/stage/stage_pictures.h"

#include "core/stage/pictures.h"
#include "core/stage/stage_picture_tables.h"
#include "core/world/globals.h"

ImageHandle talkStrips[16];
ImageHandle tileSprites[17];
ImageHandle farTileSprites[4];
ImageHandle scenerySprites[8];
ImageHandle stageObjectSprites[10][6];
ImageHandle stageTalkSheet, stageTileSheet, stageFarTileSheet, stageBossSheet, stageEnemySheet, stageEnemySheet2,
    sceneSheetA, sceneSheetB;
int32_t stagePicturesLoaded;
int16_t bannerCaptionLine;

// The handle is zeroed even when it was already 0, so a second release of the same entry calls
// nothing.
static void Release(ImageHandle& handle) {
    if (handle != 0) ReleaseHandle(handle, 0);
    handle = 0;
}

static void ReleaseRun(ImageHandle* handles, int32_t count) {
    for (int32_t i = 0; i < count; i++) Release(handles[i]);
}

// Sub-images first, then the sheets they were cut from.
static void ReleaseStagePictures() {
    ReleaseRun(talkStrips, 16);
    // Entry 0 is skipped because tile ids run from 1 to 16.
    ReleaseRun(&tileSprites[1], 16);
    ReleaseRun(farTileSprites, 4);
    for (int32_t row = 1; row <= 9; row++) ReleaseRun(stageObjectSprites[row], 6);
    for (int32_t column = 0; column < 16; column++) {
        for (int32_t row = 1; row <= 31; row++) Release(bossSprites[row][column]);
        for (int32_t row = 15; row <= 31; row++) Release(enemySprites[row][column]);
        for (int32_t row = 25; row <= 39; row++) Release(bulletSprites[row][column]);
    }
    ReleaseRun(bulletSprites[9], 4);
    ReleaseRun(bulletSprites[24], 4);
    Release(stageTalkSheet);
    Release(portraitSprites[1]);
    Release(portraitSprites[2]);
    ReleaseRun(&portraitSprites[9], 5);
    Release(stageTileSheet);
    Release(stageFarTileSheet);
    Release(stageBossSheet);
    Release(stageEnemySheet);
    Release(stageEnemySheet2);
    ReleaseRun(scenerySprites, 8);
    Release(sceneSheetA);
    Release(sceneSheetB);
}

// For a group with stage 3, ON_OTHER_STAGES applies when loading 0, 1, 2, 4, 5 or 6, and never for
// 3.
static bool GroupApplies(const StagePictureGroup& group, int32_t stageNumber) {
    switch (group.when) {
    case ON_STAGE: return stageNumber == group.stage;
    case ON_OTHER_STAGES: return stageNumber != group.stage;
    case ON_STAGE_EASY_OR_NORMAL: return stageNumber == group.stage && difficulty <= DIFFICULTY_NORMAL;
    case ON_STAGE_HARD_OR_INSANE: return stageNumber == group.stage && difficulty > DIFFICULTY_NORMAL;
    }
    return false;
}

// Cuts from a sheet some earlier load holds: the common sheets, or this stage's own.
static void CutFromHeldSheet(const PictureFile& file) {
    for (int32_t c = 0; c < file.cutCount; c++) {
        const PictureCut& cut = file.cuts[c];
        // Each cut fills `count` consecutive target entries from one sheet, with cell i placed by
        // CutCellX and CutCellY.
        for (int32_t i = 0; i < cut.count; i++)
            cut.target[i] = MakeSubImage(CutCellX(cut, i), CutCellY(cut, i), cut.w, cut.h, *file.whole);
    }
}

void LoadStageGraphics(int32_t stageNumber) {
    // `stagePicturesLoaded` starts at 0, so a call with 0 at start-up returns here without
    // applying any group.
    if (stageNumber == stagePicturesLoaded) return;
    // Releasing first means any entry the new stage does not cut stays 0.
    ReleaseStagePictures();
    for (int32_t g = 0; g < stagePictureGroupCount; g++) {
        const StagePictureGroup& group = stagePictureGroups[g];
        if (!GroupApplies(group, stageNumber)) continue;
        for (int32_t f = 0; f < group.count; f++) {
            if (group.use == STAGE_LOAD) LoadPictureFile(group.files[f]);
            else CutFromHeldSheet(group.files[f]);
        }
    }
    // Stage 0 keeps the previous stage's caption line.
    if (stageNumber >= 1 && stageNumber <= 6) bannerCaptionLine = stageBannerCaptionLines[stageNumber];
    stagePicturesLoaded = stageNumber;
}
