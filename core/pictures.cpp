/*
 * Holds the image handles for sprites, sheets and captions, and loads them from the table of
 * common picture files. Each file is either handed to LoadImageGrid, which fills its grid array,
 * or loaded as one sheet. That sheet may be kept whole, cut into sub-images, or both.
 * LoadCommonPictures sets the transparent colour and then loads every entry in table order.
 */
#include "core/pictures.h"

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

void LoadPictureFile(const PictureFile& file) {
    // A grid file returns early, so its whole and cuts fields are never used.
    if (file.grid != nullptr) {
        LoadImageGrid(file.path, file.gridCount, file.gridAcross, file.gridDown, file.cellWidth, file.cellHeight,
                      file.grid);
        return;
    }
    ImageHandle sheet = LoadImageFile(file.path, 0);
    // The whole field is optional; a null one means only the cuts are kept.
    if (file.whole != nullptr) *file.whole = sheet;
    for (int c = 0; c < file.cutCount; c++) {
        const PictureCut& cut = file.cuts[c];
        for (int i = 0; i < cut.count; i++)
            cut.target[i] = MakeSubImage(CutCellX(cut, i), CutCellY(cut, i), cut.w, cut.h, sheet);
    }
}

void LoadCommonPictures() {
    // Set before the loop, so it stands for every file that follows.
    SetTransparentColor(255, 0, 255);
    for (int32_t f = 0; f < commonPictureFileCount; f++) LoadPictureFile(commonPictureFiles[f]);
    shipOriginX = 26;
    shipOriginY = 33;
}
