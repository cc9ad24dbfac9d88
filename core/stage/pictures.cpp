/*
 * Holds the handle tables of the common pictures and the loader that fills any table from
 * PictureFile entries. LoadPictureFile either grid-loads a file or loads its sheet and cuts each
 * run of sub-images from it; ReleasePictureFile frees what the same entry's load made. Sheets of
 * files without a `whole` slot are held in cutOnlySheets, keyed by the entry's address, so release
 * must be given the very table entry that was loaded, not a copy of it.
 */
#include "core/stage/pictures.h"

#include <vector>

ImageHandle portraitSprites[14];
ImageHandle talkWindowSprite;
ImageHandle talkTailLeftSprite;
ImageHandle talkTailRightSprite;
ImageHandle bannerWindowSprite;
ImageHandle panelFrameSprite;
ImageHandle shieldSprite;
ImageHandle extendBannerSprite;
ImageHandle warpRingSprite;
ImageHandle warpCoreSprite;
ImageHandle reentryCaptionSprite;
ImageHandle startCaptionSprite;
ImageHandle captionSheet;
ImageHandle captionStrip;
ImageHandle demoCaption;
ImageHandle melScenePicture;
ImageHandle overlayPicture;
ImageHandle tekiSheet;
ImageHandle bulletSheet;

int32_t shipOriginX;
int32_t shipOriginY;

ImageHandle shipSprites[2][30];
ImageHandle companionSprites[2][4];
ImageHandle armSprites[17][4];
ImageHandle warpGhostSprites[4];
ImageHandle dangerMarkerSprites[5];
ImageHandle itemSprites[21];
ImageHandle effectSprites[69];
ImageHandle fontGlyphs[128];
ImageHandle enemySprites[32][16];
ImageHandle bossSprites[32][16];
ImageHandle shotSprites[21][8];
ImageHandle blastSprites[4];
ImageHandle bulletSprites[40][16];
ImageHandle particleSprites[12][12];
ImageHandle costumeSprites[5][4];

namespace {

// The sheet of a file that keeps no whole picture, waiting for ReleasePictureFile: one place per
// file, holding its last load's sheet.
struct CutOnlySheet {
    const PictureFile* file;
    ImageHandle sheet;
};
// One element per distinct file entry ever loaded; elements are never removed, only their sheet
// set back to 0.
std::vector<CutOnlySheet> cutOnlySheets;

// The returned reference points into the vector, and a later push_back may move it, so it is used
// at once and never kept.
ImageHandle& CutOnlySheetOf(const PictureFile& file) {
    for (CutOnlySheet& held : cutOnlySheets)
        if (held.file == &file) return held.sheet;
    cutOnlySheets.push_back({&file, 0});
    return cutOnlySheets.back().sheet;
}

void Release(ImageHandle& handle) {
    ReleaseHandle(handle, 0);
    handle = 0;
}

}  // namespace

void LoadPictureFile(const PictureFile& file) {
    // A grid file ignores `whole` and `cuts`; its cells go straight into grid[].
    if (file.grid != nullptr) {
        LoadImageGrid(file.path, file.gridCount, file.gridAcross, file.gridDown, file.cellWidth, file.cellHeight,
                      file.grid);
        return;
    }
    ImageHandle sheet = LoadImageFile(file.path, 0);
    if (file.whole != nullptr) *file.whole = sheet;
    else CutOnlySheetOf(file) = sheet;
    // Runs are cut in table order, so a later run overwrites entries an earlier one wrote. A run
    // with count 3, wrap 3, x 1 and stepX 71 cuts cells at x 1, 72 and 143.
    for (int c = 0; c < file.cutCount; c++) {
        const PictureCut& cut = file.cuts[c];
        for (int i = 0; i < cut.count; i++)
            cut.target[i] = MakeSubImage(CutCellX(cut, i), CutCellY(cut, i), cut.w, cut.h, sheet);
    }
}

void ReleasePictureFile(const PictureFile& file) {
    for (int c = 0; c < file.cutCount; c++)
        for (int i = 0; i < file.cuts[c].count; i++) Release(file.cuts[c].target[i]);
    // The grid test sits in the loop condition, so a file without a grid releases nothing here.
    for (int i = 0; file.grid != nullptr && i < file.gridCount; i++) Release(file.grid[i]);
    if (file.whole != nullptr) Release(*file.whole);
    // The held element is kept with its sheet at 0, ready for the next load of the same entry.
    for (CutOnlySheet& held : cutOnlySheets)
        if (held.file == &file) Release(held.sheet);
}

void LoadCommonPictures() {
    SetTransparentColor(255, 0, 255);
    for (int32_t f = 0; f < commonPictureFileCount; f++) LoadPictureFile(commonPictureFiles[f]);
    // 26 and 33 are half of the 52 by 65 ship picture, the height rounded up.
    shipOriginX = 26;
    shipOriginY = 33;
}
