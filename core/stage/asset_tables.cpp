// The loading tables as data. Rectangles are (x, y, w, h) in the sheet; runs step from cell to
// cell as PictureCut describes.
#include "core/stage/asset_tables.h"

#include <iterator>

#include "core/stage/pictures.h"

namespace {

// Faces are 80 x 130 cells, 81 px apart along y = 1, leaving a 1 px gap. The run fills
// portraitSprites[3]-[6] at x = 1, 82, 163 and 244, and the lone cut at x = 325 is the next cell
// of that row, stored in entry 8. Entries 0 and 7 come from the two whole stand pictures in
// commonPictureFiles.
constexpr PictureCut orvfaceCuts[] = {
    Run(&portraitSprites[3], 4, 1, 1, 80, 130, 81, 0, ROLE_PORTRAIT, "face"),
    Cut(&portraitSprites[8], 325, 1, 80, 130, ROLE_PORTRAIT, "face"),
};

// Each picture is cut once: the talk window on top, the two 86 x 35 tails side by side at y = 126
// (x = 1 and 88, 1 px apart), and the banner window below them at y = 162.
constexpr PictureCut fukiCuts[] = {
    Cut(&talkWindowSprite, 1, 1, 478, 124, ROLE_WINDOW, "talk window"),
    Cut(&talkTailLeftSprite, 1, 126, 86, 35, ROLE_WINDOW, "tail L"),
    Cut(&talkTailRightSprite, 88, 126, 86, 35, ROLE_WINDOW, "tail R"),
    Cut(&bannerWindowSprite, 1, 162, 478, 153, ROLE_WINDOW, "banner window"),
};

// A WrappedRun takes a count, cells per line, start, size, step within a line and step to the next
// line. The first arm run lays 24 cells of 62 x 62 four to a line, 63 px across and 63 px down,
// making six lines from y = 127. The second lays 40 cells, ten lines of four, from (253, 1). The
// warp ghosts run down at y = 1, 30 and 59.
constexpr PictureCut jikiSoubiCuts[] = {
    Cut(&shieldSprite, 104, 1, 125, 125, ROLE_EFFECT, "shield"),
    // weapon kinds 1-6 in rows below the shield, kinds 7-16 in rows at the right
    WrappedRun(&armSprites[1][0], 24, 4, 1, 127, 62, 62, 63, 0, 0, 63, ROLE_ARM, "arm"),
    WrappedRun(&armSprites[7][0], 40, 4, 253, 1, 62, 62, 63, 0, 0, 63, ROLE_ARM, "arm"),
    Run(&warpGhostSprites[0], 3, 1, 1, 28, 28, 0, 29, ROLE_EFFECT, "g"),
    Cut(&warpGhostSprites[3], 1, 30, 28, 28, ROLE_EFFECT, "g"),   // the cycle runs 0-1-2-1
};

// ship pictures: seven columns of four banks
constexpr PictureCut jikiCuts[] = {
    WrappedRun(&shipSprites[0][0], 28, 4, 1, 1, 52, 65, 0, 66, 53, 0, ROLE_SHIP, "ship"),
    Run(&shipSprites[0][28], 2, 160, 265, 52, 65, 0, 66, ROLE_SHIP, "ship"),
    Run(&companionSprites[0][0], 4, 1, 397, 52, 65, 53, 0, ROLE_SHIP, "pal"),
    Run(&particleSprites[8][0], 5, 372, 1, 93, 93, 0, 94, ROLE_EXPLOSION, "burst"),
    Cut(&particleSprites[8][5], 278, 377, 93, 93, ROLE_EXPLOSION, "burst"),
};

// Laid out like jikiCuts but into shipSprites[1]. The 28 cells go down four at a time, 66 px
// apart, then move 53 px right, so cell 4 starts at (54, 1) and cell 27 at (319, 199). Entries 28
// and 29 sit at (160, 265) and (160, 331), and four companion cells run across y = 397.
constexpr PictureCut jikigoldCuts[] = {
    WrappedRun(&shipSprites[1][0], 28, 4, 1, 1, 52, 65, 0, 66, 53, 0, ROLE_SHIP, "gold"),
    Run(&shipSprites[1][28], 2, 160, 265, 52, 65, 0, 66, ROLE_SHIP, "gold"),
    Run(&companionSprites[1][0], 4, 1, 397, 52, 65, 53, 0, ROLE_SHIP, "pal"),
};

// effectSprites[k - 2] holds spark kind k
constexpr PictureCut bakuCuts[] = {
    Run(&effectSprites[2 - 2], 2, 263, 212, 198, 48, 0, 0, ROLE_CAPTION, "caption"),
    Run(&effectSprites[4 - 2], 20, 1, 202, 148, 14, 0, 15, ROLE_PANEL, "drip"),
    Cut(&effectSprites[24 - 2], 108, 182, 40, 15, ROLE_PANEL, "TIME"),
    GlyphRun(&effectSprites[25 - 2], 10, 117, 142, 17, 26, 18, 0, "0123456789"),
    Cut(&effectSprites[35 - 2], 1, 492, 148, 14, ROLE_PANEL, "full"),
    Run(&effectSprites[45 - 2], 4, 464, 1, 47, 15, 0, 16, ROLE_CAPTION, "lbl"),
    Cut(&effectSprites[55 - 2], 263, 361, 198, 98, ROLE_CAPTION, "caption"),
    GlyphRun(&effectSprites[60 - 2], 11, 492, 83, 20, 26, 0, 27, "0123456789x"),
    Run(&dangerMarkerSprites[0], 5, 1, 101, 21, 21, 22, 0, ROLE_EFFECT, "!"),
    Cut(&extendBannerSprite, 302, 163, 75, 48, ROLE_CAPTION, "1UP"),
    Cut(&reentryCaptionSprite, 263, 261, 198, 48, ROLE_CAPTION, "RE-ENTRY"),
    Cut(&startCaptionSprite, 263, 310, 198, 48, ROLE_CAPTION, "START"),
    Run(&particleSprites[3][0], 5, 0, 130, 20, 20, 20, 0, ROLE_EXPLOSION, nullptr),
    Run(&particleSprites[4][0], 8, 111, 101, 20, 20, 21, 0, ROLE_EXPLOSION, nullptr),
    Run(&particleSprites[5][0], 5, 1, 1, 49, 49, 50, 0, ROLE_EXPLOSION, "bang"),
    Run(&particleSprites[6][0], 5, 1, 51, 49, 49, 50, 0, ROLE_EXPLOSION, "bang"),
    Run(&particleSprites[7][0], 5, 262, 462, 49, 49, 50, 0, ROLE_EXPLOSION, "bang"),
};

// Item cells are 31 x 31 and step 31, so they touch: entries 1-8 lie along y = 100 at x = 0 to
// 217, and entries 9-16 along y = 131, with 0 and 20 cut alone. The label runs fill effectSprites
// for spark kinds 39-44 in stacked pairs, the first two pairs 18 px apart and the last 29.
constexpr PictureCut bonusCuts[] = {
    Cut(&itemSprites[0], 31, 16, 31, 31, ROLE_ITEM, "it"),
    Run(&itemSprites[1], 8, 0, 100, 31, 31, 31, 0, ROLE_ITEM, "it"),
    Run(&itemSprites[9], 8, 0, 131, 31, 31, 31, 0, ROLE_ITEM, "it"),
    Cut(&itemSprites[20], 0, 162, 31, 31, ROLE_ITEM, "it"),
    Run(&effectSprites[39 - 2], 2, 96, 219, 53, 18, 0, 18, ROLE_PANEL, "label"),
    Run(&effectSprites[41 - 2], 2, 149, 219, 53, 18, 0, 18, ROLE_PANEL, "label"),
    Run(&effectSprites[43 - 2], 2, 202, 208, 53, 18, 0, 29, ROLE_PANEL, "label"),
};

// Most enemy runs are two 77 x 77 cells stacked 78 px apart. enemySprites[3] has one 155 x 155
// cell and two rows of 38 x 38 parts over the same columns: entries 8-10 step left, x = 196, 157,
// 118 on y = 313, and entries 12-14 step right, x = 118, 157, 196 on y = 352. enemySprites[5]
// wraps six cells two to a line, 39 px right and 39 px down.
constexpr PictureCut tekiCuts[] = {
    Run(&enemySprites[1][0], 2, 1, 1, 77, 77, 0, 78, ROLE_ENEMY, "e1"),
    Run(&enemySprites[2][0], 2, 313, 313, 155, 77, 0, 78, ROLE_ENEMY, "e2"),
    Cut(&enemySprites[3][0], 79, 157, 155, 155, ROLE_ENEMY, "e3"),
    Run(&enemySprites[3][8], 3, 196, 313, 38, 38, -39, 0, ROLE_ENEMY, "e3"),
    Run(&enemySprites[3][12], 3, 118, 352, 38, 38, 39, 0, ROLE_ENEMY, "e3"),
    Run(&enemySprites[4][0], 2, 1, 157, 77, 77, 0, 78, ROLE_ENEMY, "e4"),
    WrappedRun(&enemySprites[5][0], 6, 2, 157, 391, 38, 38, 39, 0, 0, 39, ROLE_ENEMY, "e5"),
    Run(&enemySprites[6][0], 2, 79, 1, 77, 77, 0, 78, ROLE_ENEMY, "e6"),
    Cut(&enemySprites[7][0], 313, 1, 155, 155, ROLE_ENEMY, "e7"),
    Run(&enemySprites[7][8], 4, 235, 1, 77, 77, 0, 78, ROLE_ENEMY, "e7"),
    Run(&enemySprites[8][0], 4, 1, 469, 38, 38, 39, 0, ROLE_ENEMY, "e8"),
    Run(&enemySprites[10][0], 2, 313, 157, 77, 77, 0, 78, ROLE_ENEMY, "e10"),
    Cut(&enemySprites[11][0], 79, 391, 77, 77, ROLE_ENEMY, "e11"),
    Cut(&enemySprites[11][1], 391, 157, 77, 77, ROLE_ENEMY, "e11"),
    Run(&enemySprites[13][0], 2, 1, 313, 77, 77, 0, 78, ROLE_ENEMY, "e13"),
    Run(&enemySprites[13][2], 2, 235, 313, 77, 77, 0, 78, ROLE_ENEMY, "e13"),
    Run(&enemySprites[14][0], 2, 157, 1, 77, 77, 0, 78, ROLE_ENEMY, "e14"),
};

// A step of 0, 0 places every cell of a run on one rectangle. So shotSprites[6] and [13] each get
// one 14 x 7 cell twice, [8][1]-[8][4] share one 65 x 10 cell, and [8][5]-[8][7] share one 34 x 34
// cell. shotSprites[9] stacks four 147 x 16 cells 17 px apart, from y = 444 to 495.
constexpr PictureCut tama01Cuts[] = {
    Run(&shotSprites[0][0], 8, 1, 404, 31, 31, 32, 0, ROLE_SHOT, "s0"),
    Run(&shotSprites[1][0], 8, 1, 1, 31, 31, 32, 0, ROLE_SHOT, "s1"),
    Run(&shotSprites[4][0], 8, 1, 34, 37, 37, 38, 0, ROLE_SHOT, "s4"),
    Run(&shotSprites[6][0], 2, 498, 11, 14, 7, 0, 0, ROLE_SHOT, nullptr),
    Run(&shotSprites[7][0], 4, 1, 78, 104, 104, 105, 0, ROLE_SHOT, "s7"),
    Cut(&shotSprites[8][0], 474, 395, 36, 30, ROLE_SHOT, "s8"),
    Run(&shotSprites[8][1], 4, 446, 430, 65, 10, 0, 0, ROLE_SHOT, nullptr),
    Run(&shotSprites[8][5], 3, 477, 281, 34, 34, 0, 0, ROLE_SHOT, "s8"),
    Run(&shotSprites[9][0], 4, 364, 444, 147, 16, 0, 17, ROLE_SHOT, "s9"),
    Run(&shotSprites[12][0], 8, 1, 466, 37, 37, 38, 0, ROLE_SHOT, "s12"),
    Run(&shotSprites[13][0], 2, 498, 27, 14, 7, 0, 0, ROLE_SHOT, nullptr),
    Run(&shotSprites[14][0], 4, 1, 183, 104, 102, 105, 0, ROLE_SHOT, "s14"),
    Run(&shotSprites[15][0], 4, 308, 1, 42, 42, 43, 0, ROLE_SHOT, "s15"),
    Run(&blastSprites[0], 4, 1, 286, 104, 104, 105, 0, ROLE_EXPLOSION, "blast"),
};

// Types 10, 11, 17 and 18 are eight 42 x 42 cells each, 43 px apart, on lines at y = 1, 44, 87 and
// 130. Type 19's four 155 x 42 cells run down from y = 278 to 407, left of the warp ring and core
// cut at the same y.
constexpr PictureCut tama01AltCuts[] = {
    Run(&shotSprites[10][0], 8, 1, 1, 42, 42, 43, 0, ROLE_SHOT, "s10"),
    Run(&shotSprites[11][0], 8, 1, 44, 42, 42, 43, 0, ROLE_SHOT, "s11"),
    Cut(&shotSprites[16][0], 345, 1, 100, 100, ROLE_SHOT, "s16"),
    Run(&shotSprites[17][0], 8, 1, 87, 42, 42, 43, 0, ROLE_SHOT, "s17"),
    Run(&shotSprites[18][0], 8, 1, 130, 42, 42, 43, 0, ROLE_SHOT, "s18"),
    Run(&shotSprites[19][0], 4, 1, 278, 155, 42, 0, 43, ROLE_SHOT, "s19"),
    Run(&shotSprites[20][0], 4, 1, 173, 104, 104, 105, 0, ROLE_SHOT, "s20"),
    Cut(&warpRingSprite, 157, 278, 200, 200, ROLE_EFFECT, "warp ring"),
    Cut(&warpCoreSprite, 358, 278, 118, 118, ROLE_EFFECT, "core"),
};

// Generic 16 x 16 frames first; the rows after them replace entries of it, in this order.
constexpr PictureCut tama02Cuts[] = {
    Run(&bulletSprites[0][1], 7, 16, 0, 16, 16, 16, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[1][1], 7, 16, 16, 16, 16, 16, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[2][1], 7, 16, 32, 16, 16, 16, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[3][1], 7, 16, 48, 16, 16, 16, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[4][1], 7, 16, 64, 16, 16, 16, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[5][1], 7, 16, 80, 16, 16, 16, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[6][1], 7, 16, 96, 16, 16, 16, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[7][1], 7, 16, 64, 16, 16, 16, 0, ROLE_BULLET, nullptr),   // kind 4's cells
    Cut(&bulletSprites[7][0], 0, 64, 16, 16, ROLE_BULLET, nullptr),
    Cut(&bulletSprites[0][0], 1, 126, 38, 24, ROLE_EFFECT, "flash"),
    Cut(&bulletSprites[3][0], 1, 126, 38, 24, ROLE_EFFECT, "flash"),
    Cut(&bulletSprites[1][0], 40, 126, 38, 24, ROLE_EFFECT, "flash"),
    Cut(&bulletSprites[2][0], 40, 126, 38, 24, ROLE_EFFECT, "flash"),
    Cut(&bulletSprites[4][0], 40, 126, 38, 24, ROLE_EFFECT, "flash"),
    Run(&bulletSprites[0][8], 4, 141, 24, 29, 29, 30, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[0][12], 4, 141, 54, 29, 29, 30, 0, ROLE_BULLET, nullptr),
    Cut(&bulletSprites[5][0], 1, 152, 52, 34, ROLE_EFFECT, "flash"),
    WrappedRun(&bulletSprites[5][1], 4, 2, 18, 82, 29, 17, 30, 0, 0, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[5][5], 3, 80, 80, 16, 16, 16, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[6][5], 3, 80, 96, 16, 16, 16, 0, ROLE_BULLET, nullptr),
    Cut(&bulletSprites[6][0], 1, 187, 56, 41, ROLE_EFFECT, "flash"),
    Run(&bulletSprites[6][1], 4, 96, 1, 31, 31, 0, 32, ROLE_BULLET, nullptr),
    Run(&bulletSprites[8][1], 4, 96, 1, 31, 31, 0, 32, ROLE_BULLET, nullptr),
    Cut(&bulletSprites[8][0], 58, 187, 56, 41, ROLE_EFFECT, "flash"),
    Run(&bulletSprites[10][0], 2, 49, 100, 23, 23, 24, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[11][0], 2, 2, 241, 47, 11, 40, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[12][0], 2, 142, 1, 18, 18, 0, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[13][0], 2, 142, 1, 18, 18, 0, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[13][2], 5, 161, 1, 18, 18, 19, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[14][0], 2, 365, 1, 18, 18, 0, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[15][0], 2, 365, 1, 18, 18, 0, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[15][2], 5, 384, 1, 18, 18, 19, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[19][0], 4, 257, 0, 26, 256, 27, 0, ROLE_SHOT, "beam"),
    Cut(&bulletSprites[20][0], 1, 152, 52, 34, ROLE_EFFECT, "flash"),
    Run(&bulletSprites[20][1], 4, 142, 165, 28, 28, 29, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[20][5], 3, 143, 197, 26, 26, 27, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[21][0], 5, 142, 131, 16, 16, 17, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[22][0], 5, 142, 148, 16, 16, 17, 0, ROLE_BULLET, nullptr),
    Run(&bulletSprites[23][0], 2, 1, 257, 30, 98, 0, 99, ROLE_BULLET, "b23"),
};

// One cut, still listed through Sheet, so that captionSheet is passed as the picture's own handle
// and captionStrip gets the 272 x 56 strip at (1, 115).
constexpr PictureCut captCuts[] = {
    Cut(&captionStrip, 1, 115, 272, 56, ROLE_CAPTION, "caption strip"),
};

// Explosion particles: 12 frames of a 3-wide grid from the sheet's top-left corner.
constexpr PictureCut ParticleGrid(int row, int size) {
    // Twelve size x size cells, three to a line with no gap: for size 200 the cells sit at x = 0,
    // 200, 400 and y = 0, 200, 400, 600, covering 600 x 800 px of the sheet.
    return WrappedRun(&particleSprites[row][0], 12, 3, 0, 0, size, size, size, 0, 0, size, ROLE_EXPLOSION,
                      "boom");
}
// particleSprites rows 0-2 come from the three bak sheets at 200, 96 and 48 px, and the
// alternative sheets fill rows 9-11 at the same sizes. Rows 3-7 are cut from baku and row 8 from
// jiki.
constexpr PictureCut bak0Cuts[] = {ParticleGrid(0, 200)};
constexpr PictureCut bak1Cuts[] = {ParticleGrid(1, 96)};
constexpr PictureCut bak2Cuts[] = {ParticleGrid(2, 48)};
constexpr PictureCut bak0AltCuts[] = {ParticleGrid(9, 200)};
constexpr PictureCut bak1AltCuts[] = {ParticleGrid(10, 96)};
constexpr PictureCut bak2AltCuts[] = {ParticleGrid(11, 48)};

constexpr PictureCut avatarCuts[] = {
    WrappedRun(&costumeSprites[0][0], 20, 4, 1, 1, 66, 94, 67, 0, 0, 95, ROLE_PORTRAIT, "dress"),
};

// Fills path, handle, cuts, count, role and label; every other field is zero or null, unlike the
// font row, which sets them.
constexpr PictureFile Sheet(const char* path, ImageHandle* whole, const PictureCut* cuts, int cutCount,
                            PictureRole role, const char* label) {
    return {path, whole, cuts, int16_t(cutCount), 0, 0, 0, 0, 0, nullptr, 0, 0, role, label};
}
// The count comes from the array's size, so a row added to a cuts table needs no change here; the
// label is null.
template <int N>
constexpr PictureFile Sheet(const char* path, ImageHandle* whole, const PictureCut (&cuts)[N], PictureRole role) {
    return Sheet(path, whole, cuts, N, role, nullptr);
}
// For a picture with no cuts: width and height go in the two fields before the role, the cut
// pointer is null and the count is 0.
constexpr PictureFile Whole(const char* path, ImageHandle* whole, int width, int height, PictureRole role,
                            const char* label) {
    return {path, whole, nullptr, 0, 0, 0, 0, 0, 0, nullptr, int16_t(width), int16_t(height), role, label};
}

}  // namespace

// Only teki, tama_02 and capt pass a handle for the whole sheet; the other sheets pass nullptr.
// The font row is written out in full because it fills the fields both helpers leave zero and
// points them at fontGlyphs. Within tama02Cuts order matters: bulletSprites[6][1], set at (16, 96)
// by the generic run for row 6, is later replaced by the 31 x 31 cell at (96, 1).
extern const PictureFile commonPictureFiles[] = {
    Sheet("data/orvface.bmp", nullptr, orvfaceCuts, ROLE_PORTRAIT),
    Whole("data/stand0.dds", &portraitSprites[0], 280, 397, ROLE_PORTRAIT, "ORVANTE"),
    Whole("data/stand0R.dds", &portraitSprites[7], 280, 397, ROLE_PORTRAIT, "ORVANTE R"),
    Sheet("data/fuki.dds", nullptr, fukiCuts, ROLE_WINDOW),
    Whole("data/waku.bmp", &panelFrameSprite, 160, 480, ROLE_PANEL, "panel"),
    Sheet("data/jiki_soubi.bmp", nullptr, jikiSoubiCuts, ROLE_ARM),
    Sheet("data/jiki.bmp", nullptr, jikiCuts, ROLE_SHIP),
    Sheet("data/jikigold.bmp", nullptr, jikigoldCuts, ROLE_SHIP),
    Sheet("data/baku.bmp", nullptr, bakuCuts, ROLE_EXPLOSION),
    Sheet("data/bonus.bmp", nullptr, bonusCuts, ROLE_ITEM),
    {"data/font.dds", nullptr, nullptr, 0, 128, 16, 8, 24, 24, fontGlyphs, 0, 0, ROLE_FONT, nullptr},
    Sheet("data/teki.bmp", &tekiSheet, tekiCuts, ROLE_ENEMY),
    Sheet("data/tama_01.bmp", nullptr, tama01Cuts, ROLE_SHOT),
    Sheet("data/tama_01_.bmp", nullptr, tama01AltCuts, ROLE_SHOT),
    Whole("data/demodemo.dds", &demoCaption, 240, 48, ROLE_CAPTION, "DEMO PLAY"),
    Sheet("data/tama_02.bmp", &bulletSheet, tama02Cuts, ROLE_BULLET),
    Sheet("data/capt.dds", &captionSheet, captCuts, ROLE_CAPTION),
    Sheet("data/bak0.bmp", nullptr, bak0Cuts, ROLE_EXPLOSION),
    Sheet("data/bak1.bmp", nullptr, bak1Cuts, ROLE_EXPLOSION),
    Sheet("data/bak2.bmp", nullptr, bak2Cuts, ROLE_EXPLOSION),
    Sheet("data/bak0_.bmp", nullptr, bak0AltCuts, ROLE_EXPLOSION),
    Sheet("data/bak1_.bmp", nullptr, bak1AltCuts, ROLE_EXPLOSION),
    Sheet("data/bak2_.bmp", nullptr, bak2AltCuts, ROLE_EXPLOSION),
    Whole("data/mel.bmp", &melScenePicture, 480, 480, ROLE_SCREEN, "scene"),
    Whole("data/akuma.bmp", &overlayPicture, 480, 480, ROLE_SCREEN, "overlay"),
    Sheet("data/avatar.bmp", nullptr, avatarCuts, ROLE_PORTRAIT),
};
// std::size keeps the count in step with the table.
extern const int32_t commonPictureFileCount = int32_t(std::size(commonPictureFiles));

// A separate list, holding one whole 640 x 480 picture with no handle.
extern const PictureFile screenPictureFiles[] = {
    Whole("data/logo.bmp", nullptr, 640, 480, ROLE_SCREEN, "ORVANTE THE QUILLSTAR"),
};
extern const int32_t screenPictureFileCount = int32_t(std::size(screenPictureFiles));

// LoadSoundEffects stores each handle at the row's number, not its position. Numbers run 1-37 with
// 18 left out, so every number fits the 38 entries of soundHandles, and entries 0 and 18 are not
// filled by it.
extern const SoundEffectFile soundEffectFiles[SOUND_EFFECT_COUNT] = {
    {1, "data/hit.wav", 8900, SOUND_ROLE_HIT},
    {2, "data/bak1.wav", 10200, SOUND_ROLE_EXPLOSION},
    {3, "data/tekitama.wav", 7700, SOUND_ROLE_SHOT},
    {4, "data/jikitama.wav", 9800, SOUND_ROLE_SHOT},
    {5, "data/bak2.wav", 10600, SOUND_ROLE_EXPLOSION},
    {6, "data/bak3.wav", 10600, SOUND_ROLE_BIG_EXPLOSION},
    {7, "data/cursol.wav", 10000, SOUND_ROLE_MENU},
    {8, "data/shot.wav", 8800, SOUND_ROLE_SHOT},
    {9, "data/gure.wav", 9900, SOUND_ROLE_EXPLOSION},
    {10, "data/power.wav", 10400, SOUND_ROLE_ITEM},
    {11, "data/maxim.wav", 10400, SOUND_ROLE_ITEM},
    {12, "data/bonus.wav", 10400, SOUND_ROLE_ITEM},
    {13, "data/gun.wav", 9600, SOUND_ROLE_SHOT},
    {14, "data/ext.wav", 10400, SOUND_ROLE_ITEM},
    {15, "data/laser.wav", 9900, SOUND_ROLE_LASER},
    {16, "data/RocketSht.wav", 8700, SOUND_ROLE_SWEEP},
    {17, "data/bomber.wav", 9900, SOUND_ROLE_BIG_EXPLOSION},
    {19, "data/decide.wav", 9900, SOUND_ROLE_MENU},
    {20, "data/ruret.wav", 9900, SOUND_ROLE_MENU},
    {21, "data/jikitama2.wav", 9800, SOUND_ROLE_SHOT},
    {22, "data/jikilaser.wav", 8800, SOUND_ROLE_LASER},
    {23, "data/boomeran.wav", 8800, SOUND_ROLE_SWEEP},
    {24, "data/blade.wav", 8800, SOUND_ROLE_MACHINE},
    {25, "data/drill.wav", 8000, SOUND_ROLE_MACHINE},
    {26, "data/saw.wav", 8000, SOUND_ROLE_MACHINE},
    {27, "data/boost.wav", 10000, SOUND_ROLE_SWEEP},
    {28, "data/docking.wav", 10500, SOUND_ROLE_ITEM},
    {29, "data/dengeki.wav", 8700, SOUND_ROLE_LASER},
    {30, "data/tekitama2.wav", 9900, SOUND_ROLE_SHOT},
    {31, "data/bak4.wav", 10600, SOUND_ROLE_BIG_EXPLOSION},
    {32, "data/bakudan.wav", 10600, SOUND_ROLE_BIG_EXPLOSION},
    {33, "data/shock.wav", 10600, SOUND_ROLE_HIT},
    {34, "data/hyper.wav", 10600, SOUND_ROLE_SWEEP},
    {35, "data/shield.wav", 10600, SOUND_ROLE_ITEM},
    {36, "data/warp.wav", 10600, SOUND_ROLE_SWEEP},
    {37, "data/earth_baku.wav", 10600, SOUND_ROLE_BIG_EXPLOSION},
};

// Each row holds two numbers, five file slots with nullptr for none, and five small flags. The
// first number runs 0-6, then 8 twice, then 9-12 and 100; the two rows for 8 differ only in the
// second number, 4 or 0. Row 100 names no file.
extern const MusicSetRow musicSetRows[MUSIC_SET_ROW_COUNT] = {
    {0, 0, {"data/gogohdemo.ogg", "data/op01.ogg", "data/op02.ogg", "data/op03.ogg", "data/opcm.ogg"},
     {0, 0, 0, 0, 0}},
    {1, 0, {"data/stage1.ogg", nullptr, "data/boss.ogg", nullptr, "data/clear.ogg"}, {1, 2, 1, 0, 0}},
    {2, 0, {"data/stage2.ogg", nullptr, "data/boss.ogg", nullptr, "data/clear.ogg"}, {1, 2, 1, 0, 0}},
    {3, 0, {"data/stage3.ogg", nullptr, "data/boss.ogg", nullptr, "data/clear.ogg"}, {1, 2, 1, 0, 0}},
    {4, 0, {"data/stage4.ogg", nullptr, "data/boss4.ogg", nullptr, "data/clear.ogg"}, {1, 2, 1, 0, 0}},
    {5, 0, {"data/stage5.ogg", nullptr, "data/boss.ogg", nullptr, "data/clear.ogg"}, {1, 2, 1, 0, 0}},
    {6, 0, {"data/stage6_2.ogg", nullptr, "data/boss6.ogg", "data/stage6_1.ogg", "data/clear.ogg"},
     {1, 2, 1, 1, 0}},
    {8, 4, {"data/gogohdemo4.ogg", "data/demo24.ogg", "data/gogohdemo.ogg", nullptr, nullptr}, {0, 1, 0, 0, 0}},
    {8, 0, {"data/gogohdemo.ogg", "data/demo24.ogg", nullptr, nullptr, nullptr}, {0, 1, 0, 0, 0}},
    {9, 0, {"data/op03.ogg", nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0, 0}},
    {10, 0, {"data/end.ogg", nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0, 0}},
    {11, 0, {"data/gameover.ogg", nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0, 0}},
    {12, 0, {"data/tkend.ogg", nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0, 0}},
    {100, 0, {nullptr, nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0, 0}},
};
