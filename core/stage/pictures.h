// The pictures every stage shares, cut into the handle tables the drawing steps index by kind
// and frame. Everything here stays loaded until shutdown. An entry without a picture holds 0 and
// draws nothing.
#pragma once
#include <cstdint>
#include "core/stage/asset_tables.h"
#include "platform/kit.h"

// portraits: [0] and [7] whole pictures, [3]-[6] and [8] insets; the stage fills [1], [2], [9]-[13]
extern ImageHandle portraitSprites[14];

extern ImageHandle talkWindowSprite;
extern ImageHandle talkTailLeftSprite;
extern ImageHandle talkTailRightSprite;
extern ImageHandle bannerWindowSprite;
extern ImageHandle panelFrameSprite;
extern ImageHandle shieldSprite;
extern ImageHandle extendBannerSprite;
extern ImageHandle warpRingSprite;
extern ImageHandle warpCoreSprite;
extern ImageHandle reentryCaptionSprite;
extern ImageHandle startCaptionSprite;
extern ImageHandle captionSheet;
extern ImageHandle captionStrip;
extern ImageHandle demoCaption;
extern ImageHandle melScenePicture;
extern ImageHandle overlayPicture;
// common sheets that stage pictures cut from as well
extern ImageHandle tekiSheet;
extern ImageHandle bulletSheet;

// the ship's centre inside its 52 x 65 picture
extern int32_t shipOriginX;
extern int32_t shipOriginY;

extern ImageHandle shipSprites[2][30];        // [form][n]
extern ImageHandle companionSprites[2][4];    // [row][n]
extern ImageHandle armSprites[17][4];         // [weapon kind][frame], kinds 1-16
extern ImageHandle warpGhostSprites[4];
extern ImageHandle dangerMarkerSprites[5];
extern ImageHandle itemSprites[21];           // [item type]
extern ImageHandle effectSprites[69];         // [spark kind - 2], kinds 2-70
extern ImageHandle fontGlyphs[128];           // [character code]
extern ImageHandle enemySprites[32][16];      // [kind][frame]; the stage fills rows 15-31
extern ImageHandle bossSprites[32][16];       // [kind][frame]; all rows are the stage's
extern ImageHandle shotSprites[21][8];        // [shot type][frame]
extern ImageHandle blastSprites[4];
extern ImageHandle bulletSprites[40][16];     // [kind][frame]; the stage fills rows 25-39 and more
extern ImageHandle particleSprites[12][12];   // [row][frame]
extern ImageHandle costumeSprites[5][4];      // [row][column]

// Named parts of effectSprites (spark kind k sits at k - 2).
inline ImageHandle* const shieldDripSprites = &effectSprites[4 - 2];   // 20 pictures
inline ImageHandle& bossTimeLabelSprite = effectSprites[24 - 2];
inline ImageHandle* const smallDigitSprites = &effectSprites[25 - 2];  // digits 0-9
inline ImageHandle& shieldFullSprite = effectSprites[35 - 2];

// Loads one picture file of a loading table and makes every cut it lists. Nothing is tested:
// a missing file gives handles that draw nothing. A file that keeps no whole picture still holds
// its sheet's own handle here until ReleasePictureFile: its cuts share the sheet's pixels, and
// releasing them never frees the sheet while that handle lives.
void LoadPictureFile(const PictureFile& file);
// Releases every picture the last load of the file made, its cuts first, then its sheet, and sets
// the table's handles to 0.
void ReleasePictureFile(const PictureFile& file);

// Sets magenta transparent and loads and cuts every common picture, in load order.
void LoadCommonPictures();
