// The stage pictures as data: for every stage the files it loads and the cells it cuts, grouped
// by when they apply. The loader walks the groups; the generator walks the same groups flattened,
// so every stand-in sheet holds every cell any stage or difficulty cuts from it.
#include "core/stage/stage_picture_tables.h"

#include <array>
#include <iterator>

#include "core/stage/pictures.h"
#include "core/stage/stage_picture_layout.h"
#include "core/stage/stage_pictures.h"

namespace {

// Short role names used by every table below.
constexpr PictureRole BOSS = ROLE_BOSS, ENEMY = ROLE_ENEMY, BULLET = ROLE_BULLET;

// The file keeps only cuts.data(), so the array must outlive it; every array passed here is a
// namespace-scope constexpr object. Width and height stay 0, so the picture's size comes from its
// cuts alone.
template <std::size_t N>
constexpr PictureFile Sheet(const char* path, ImageHandle* whole, const std::array<PictureCut, N>& cuts,
                            PictureRole role) {
    return {path, whole, cuts.data(), int16_t(N), 0, 0, 0, 0, 0, nullptr, 0, 0, role, nullptr};
}
template <int N>
constexpr PictureFile Sheet(const char* path, ImageHandle* whole, const PictureCut (&cuts)[N], PictureRole role) {
    return {path, whole, cuts, int16_t(N), 0, 0, 0, 0, 0, nullptr, 0, 0, role, nullptr};
}
// A sheet whose cells all come from another group's cuts (a difficulty's own cells).
constexpr PictureFile BareSheet(const char* path, ImageHandle* whole, PictureRole role) {
    // No cuts and no grid: the loader keeps the whole sheet in `whole` and cuts nothing. The
    // sheet's cells are listed in other groups' entries with the same path and slot.
    return {path, whole, nullptr, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, role, nullptr};
}
constexpr PictureFile Whole(const char* path, ImageHandle* whole, int width, int height, PictureRole role,
                            const char* label) {
    // Loaded whole into `whole`; width and height give the least size of the picture and `label`
    // names it, as there are no cuts to size it by.
    return {path, whole, nullptr, 0, 0, 0, 0, 0, 0, nullptr, int16_t(width), int16_t(height), role, label};
}

// ---- shared by the stages ---------------------------------------------------------------------

// Talk strips 0 .. bannerCaptionLine, one under the other.
constexpr PictureCut TalkStrips(int lastLine) {
    // Strips start at (1, 1) and sit 106 px apart, 105 tall with a 1 px gap: strip n is at y 1 +
    // 106n. TalkStrips(7) makes strips 0-7, the last at y 743 ending at 848.
    return Run(&talkStrips[0], lastLine + 1, 1, 1, 451, 105, 0, 106, ROLE_WINDOW, "talk line");
}
constexpr PictureCut talk1Cuts[] = {TalkStrips(7)};
constexpr PictureCut talk2Cuts[] = {TalkStrips(5)};
constexpr PictureCut talk3Cuts[] = {TalkStrips(5)};
constexpr PictureCut talk4Cuts[] = {TalkStrips(4)};
constexpr PictureCut talk5Cuts[] = {TalkStrips(5)};
// Stage 6 needs 16 strips, the last at y 1 + 106 * 15 = 1591.
constexpr PictureCut talk6Cuts[] = {TalkStrips(15)};

// Tile 1 at the bottom of the sheet, tile 16 at the top.
constexpr PictureCut tileCuts[] = {Run(&tileSprites[1], 16, 0, 1800, 480, 120, 0, -120, ROLE_TILE, "tile")};
// Four far tiles stacked down the sheet at y 0, 120, 240 and 360, only stage 1 loads them.
constexpr PictureCut farTileCuts[] = {Run(&farTileSprites[0], 4, 0, 0, 120, 120, 0, 120, ROLE_TILE, "far")};

// The bullet-row pieces some stages take from the common bullet sheet, by the rows' three lines.
constexpr std::array<PictureCut, 6> BulletRowPieces(int y1, int y2, int y3) {
    // Kind 9 takes frames 0-3 from columns x 429 and 346 on lines y1 and y2, 52 tall; kind 24
    // takes only frames 0 and 2, 7 px tall, from line y3.
    return {Cut(&bulletSprites[9][0], 429, y1, 82, 52, BULLET, "b9"), Cut(&bulletSprites[9][1], 429, y2, 82, 52, BULLET, "b9"),
            Cut(&bulletSprites[9][2], 346, y1, 82, 52, BULLET, "b9"), Cut(&bulletSprites[9][3], 346, y2, 82, 52, BULLET, "b9"),
            Cut(&bulletSprites[24][0], 429, y3, 82, 7, BULLET, nullptr),
            Cut(&bulletSprites[24][2], 346, y3, 82, 7, BULLET, nullptr)};
}
// Stage 1's lines: frame 0 of kind 9 at (429, 156), frame 1 at (429, 209), 53 px lower.
constexpr auto bulletRows1 = BulletRowPieces(156, 209, 271);
constexpr auto bulletRows3 = BulletRowPieces(290, 343, 405);
// Stages 4 and 6 both use these lines, so both take the same cells.
constexpr auto bulletRows46 = BulletRowPieces(22, 75, 137);

// Stage cells on the common enemy sheet, right of the common cells.
constexpr PictureCut commonEnemy1Cuts[] = {Cut(&enemySprites[15][0], 470, 1, 38, 38, ENEMY, "e15")};
// Stage 2's cell sits at the same x as stage 1's, at y 41, below it.
constexpr PictureCut commonEnemy2Cuts[] = {Cut(&enemySprites[22][0], 470, 41, 77, 38, ENEMY, "e22")};

// ---- stage 1 ------------------------------------------------------------------------------------

constexpr SheetCells boss1Cells[] = {
    Packed(&bossSprites[2][0], 1, 327, 326, BOSS, "b2"),     Packed(&bossSprites[3][0], 1, 169, 162, BOSS, "b3"),
    Packed(&bossSprites[7][0], 1, 171, 134, BOSS, "b7"),     Packed(&bossSprites[4][0], 2, 124, 124, BOSS, "b4"),
    Packed(&bossSprites[2][8], 3, 69, 63, BOSS, "b2"),       Packed(&bossSprites[2][12], 3, 69, 63, BOSS, "b2"),
    Packed(&bossSprites[3][8], 3, 45, 70, BOSS, "b3"),       Packed(&bossSprites[3][12], 3, 45, 70, BOSS, "b3"),
    Packed(&bossSprites[5][0], 1, 76, 58, BOSS, "b5"),       Packed(&bossSprites[6][0], 1, 76, 58, BOSS, "b6"),
};
// Clear of the difficulty cells of enemy kind 17 at y 157.
constexpr SheetCells enemy1Cells[] = {
    Packed(&enemySprites[16][0], 2, 270, 174, ENEMY, "e16"), Packed(&enemySprites[18][0], 2, 155, 155, ENEMY, "e18"),
    Packed(&enemySprites[16][8], 1, 47, 47, ENEMY, "e16"),   Packed(&enemySprites[16][9], 1, 41, 41, ENEMY, "e16"),
};
// The SameCells entry gives boss kind 24 exactly boss kind 23's 47 by 47 cell, so both kinds draw
// one picture and the sheet holds it once.
constexpr SheetCells enemy1bCells[] = {
    Packed(&bossSprites[22][0], 1, 232, 236, BOSS, "b22"),   Packed(&bossSprites[27][0], 1, 254, 349, BOSS, "b27"),
    Packed(&bossSprites[28][0], 1, 254, 349, BOSS, "b28"),   Packed(&bossSprites[23][0], 1, 47, 47, BOSS, "b23"),
    SameCells(&bossSprites[24][0], 1, 47, 47, BOSS, "b23"),  Packed(&bossSprites[25][0], 1, 47, 47, BOSS, "b25"),
    Packed(&bossSprites[26][0], 1, 23, 47, BOSS, nullptr),
};
// Packed from y 1: b2 (327 wide) at x 1, b3 at 329, b7 at 499 and both b4 cells at 671 fill the
// shelf to x 921. The first b2 run of three 69-wide cells needs 210 px, more than is left, so it
// opens a new shelf at y 1 + 327 = 328.
constexpr auto boss1Cuts = LayOutSheet(1, boss1Cells);
// Starts at y 237, under the kind 17 cells below, which span y 157 to 235. The two e16 cells land
// at (1, 237) and (272, 237).
constexpr auto enemy1Cuts = LayOutSheet(237, enemy1Cells);
// The second enemy sheet is a separate file, so its packing starts again at the top.
constexpr auto enemy1bCuts = LayOutSheet(1, enemy1bCells);
// Easy and hard put kind 17 at different places on the same sheet; both cells fall in the
// flattened list, so the sheet made from it holds both.
constexpr PictureCut enemy1EasyCuts[] = {Cut(&enemySprites[17][0], 136, 157, 78, 78, ENEMY, "e17")};
constexpr PictureCut enemy1HardCuts[] = {Cut(&enemySprites[17][0], 57, 157, 78, 78, ENEMY, "e17 hard")};

// Stage 1 files. Each handle named here is the slot its file is kept in; stage 1 alone loads far
// tiles.
constexpr PictureFile stage1Files[] = {
    Sheet("data/kaiwa1.bmp", &stageTalkSheet, talk1Cuts, ROLE_WINDOW),
    Whole("data/stand1.dds", &portraitSprites[1], 280, 397, ROLE_PORTRAIT, "PARTNER 1"),
    Whole("data/win_1.bmp", &portraitSprites[2], 480, 240, ROLE_CAPTION, "BOSS BREAK 1"),
    Sheet("data/haikei1.bmp", &stageTileSheet, tileCuts, ROLE_TILE),
    Sheet("data/boss1.bmp", &stageBossSheet, boss1Cuts, BOSS),
    Sheet("data/teki1.bmp", &stageEnemySheet, enemy1Cuts, ENEMY),
    Sheet("data/teki1_.bmp", &stageEnemySheet2, enemy1bCuts, ENEMY),
    Sheet("data/haikei1_.bmp", &stageFarTileSheet, farTileCuts, ROLE_TILE),
};
// These cut from the common sheets tekiSheet and bulletSheet, loaded with the common pictures, not
// from stage files.
constexpr PictureFile stage1HeldCuts[] = {
    Sheet("data/teki.bmp", &tekiSheet, commonEnemy1Cuts, ENEMY),
    Sheet("data/tama_02.bmp", &bulletSheet, bulletRows1, BULLET),
};
// The path and slot repeat stage1Files' teki1.bmp entry, so these cuts read the sheet that entry
// keeps in stageEnemySheet.
constexpr PictureFile stage1EasyCuts[] = {Sheet("data/teki1.bmp", &stageEnemySheet, enemy1EasyCuts, ENEMY)};
constexpr PictureFile stage1HardCuts[] = {Sheet("data/teki1.bmp", &stageEnemySheet, enemy1HardCuts, ENEMY)};

// ---- stage 2 ------------------------------------------------------------------------------------

constexpr SheetCells boss2Cells[] = {
    Packed(&bossSprites[6][0], 1, 383, 182, BOSS, "b6"),     Packed(&bossSprites[9][0], 1, 383, 125, BOSS, "b9"),
    Packed(&bossSprites[2][0], 1, 147, 147, BOSS, "b2"),     Packed(&bossSprites[7][0], 1, 147, 160, BOSS, "b7"),
    Packed(&bossSprites[8][0], 1, 147, 160, BOSS, "b8"),     Packed(&bossSprites[6][8], 3, 41, 34, BOSS, "b6"),
    Packed(&bossSprites[9][8], 1, 39, 39, BOSS, "b9"),       Packed(&enemySprites[21][0], 4, 57, 57, ENEMY, "e21"),
    Packed(&stageObjectSprites[7][0], 3, 57, 57, ENEMY, "o7"),
    Packed(&bulletSprites[26][0], 1, 63, 51, BULLET, "t26"), Packed(&bulletSprites[26][1], 4, 57, 57, BULLET, "t26"),
    Packed(&bulletSprites[27][1], 3, 136, 136, BULLET, "t27"), SameCells(&bulletSprites[27][9], 3, 136, 136, BULLET, "t27"),
    Packed(&bulletSprites[28][1], 3, 136, 136, BULLET, "t28"), SameCells(&bulletSprites[28][9], 3, 136, 136, BULLET, "t28"),
};
// All four 96 px objects and the four t33 cells share the first shelf, then e16 at x 777 and e15
// at 875 end at 931; e19 needs 56 px more, reaching 1043, and opens a shelf at y 1 + 97 = 98.
constexpr SheetCells enemy2Cells[] = {
    Packed(&stageObjectSprites[2][0], 1, 96, 96, ENEMY, "o2"), Packed(&stageObjectSprites[3][0], 1, 96, 96, ENEMY, "o3"),
    Packed(&stageObjectSprites[4][0], 1, 96, 96, ENEMY, "o4"), Packed(&stageObjectSprites[5][0], 1, 96, 96, ENEMY, "o5"),
    Packed(&bulletSprites[33][0], 4, 96, 96, BULLET, "t33"),   Packed(&enemySprites[16][0], 2, 48, 96, ENEMY, "e16"),
    Packed(&enemySprites[15][0], 1, 55, 55, ENEMY, "e15"),     Packed(&enemySprites[19][0], 1, 55, 55, ENEMY, "e19"),
    Packed(&enemySprites[20][0], 1, 55, 55, ENEMY, "e20"),     Packed(&enemySprites[17][0], 4, 55, 36, ENEMY, "e17"),
    Packed(&bulletSprites[34][0], 1, 96, 24, BULLET, "t34"),   Packed(&bulletSprites[34][2], 1, 96, 24, BULLET, "t34"),
};
// b6 at (1, 1) and b9 at (385, 1) leave x 769; b2 fits at 769, but b7 would end at 1065, so it
// starts a new shelf at y 1 + 183 = 184.
constexpr auto boss2Cuts = LayOutSheet(1, boss2Cells);
constexpr auto enemy2Cuts = LayOutSheet(1, enemy2Cells);
// The twin mid-bosses' cells move with the difficulty.
constexpr PictureCut enemy2bEasyCuts[] = {
    Cut(&bossSprites[21][0], 57, 1, 164, 164, BOSS, "b21"),
    Cut(&bossSprites[22][0], 57, 1, 164, 164, BOSS, "b21"),
    Cut(&bossSprites[21][8], 1, 1, 55, 55, BOSS, "b21"),
};
constexpr PictureCut enemy2bHardCuts[] = {
    Cut(&bossSprites[21][0], 222, 1, 164, 164, BOSS, "b21 hard"),
    Cut(&bossSprites[22][0], 222, 1, 164, 164, BOSS, "b21 hard"),
    Cut(&bossSprites[21][8], 1, 57, 55, 55, BOSS, "hard"),
};

// Stage 2's second enemy sheet is loaded bare: its cells are the easy or hard mid-boss cuts below.
constexpr PictureFile stage2Files[] = {
    Sheet("data/kaiwa2.bmp", &stageTalkSheet, talk2Cuts, ROLE_WINDOW),
    Whole("data/stand2.dds", &portraitSprites[1], 280, 397, ROLE_PORTRAIT, "PARTNER 2"),
    Whole("data/win_2.bmp", &portraitSprites[2], 480, 240, ROLE_CAPTION, "BOSS BREAK 2"),
    Sheet("data/haikei2.bmp", &stageTileSheet, tileCuts, ROLE_TILE),
    Sheet("data/boss2.bmp", &stageBossSheet, boss2Cuts, BOSS),
    Sheet("data/teki2.bmp", &stageEnemySheet, enemy2Cuts, ENEMY),
    BareSheet("data/teki2_.bmp", &stageEnemySheet2, BOSS),
};
constexpr PictureFile stage2HeldCuts[] = {Sheet("data/teki.bmp", &tekiSheet, commonEnemy2Cuts, ENEMY)};
// Only one of these two groups applies per difficulty, but both sets of cells sit on teki2_.bmp.
constexpr PictureFile stage2EasyCuts[] = {Sheet("data/teki2_.bmp", &stageEnemySheet2, enemy2bEasyCuts, BOSS)};
constexpr PictureFile stage2HardCuts[] = {Sheet("data/teki2_.bmp", &stageEnemySheet2, enemy2bHardCuts, BOSS)};

// ---- stage 3 ------------------------------------------------------------------------------------

constexpr SheetCells boss3Cells[] = {
    Packed(&bossSprites[6][0], 1, 317, 235, BOSS, "b6"),     Packed(&bossSprites[7][0], 1, 228, 281, BOSS, "b7"),
    Packed(&bossSprites[8][0], 1, 228, 281, BOSS, "b8"),     Packed(&bossSprites[5][8], 1, 137, 246, BOSS, "b5"),
    Packed(&bossSprites[5][9], 1, 137, 300, BOSS, "b5"),     Packed(&bossSprites[9][0], 1, 89, 173, BOSS, "b9"),
    Packed(&bossSprites[10][0], 1, 89, 173, BOSS, "b10"),    Packed(&bossSprites[4][9], 1, 173, 70, BOSS, "b4"),
    Packed(&bossSprites[4][11], 1, 173, 70, BOSS, "b4"),     Packed(&bossSprites[4][13], 1, 173, 70, BOSS, "b4"),
    Packed(&bossSprites[5][10], 5, 51, 104, BOSS, "b5"),     Packed(&bossSprites[2][0], 1, 97, 97, BOSS, "b2"),
    Packed(&bossSprites[3][0], 1, 54, 54, BOSS, "b3"),       Packed(&bossSprites[9][8], 1, 67, 67, BOSS, "b9"),
    Packed(&bossSprites[6][8], 4, 57, 33, BOSS, "b6"),       Packed(&bossSprites[6][12], 4, 40, 31, BOSS, "b6"),
    Packed(&bossSprites[7][8], 4, 35, 72, BOSS, "b7"),       Packed(&bossSprites[8][8], 4, 35, 72, BOSS, "b8"),
    Packed(&enemySprites[23][0], 6, 38, 38, ENEMY, "e23"),
};
constexpr SheetCells enemy3Cells[] = {
    Packed(&enemySprites[21][0], 1, 225, 225, ENEMY, "e21"), Packed(&enemySprites[21][8], 1, 112, 112, ENEMY, "e21"),
    Packed(&enemySprites[17][0], 1, 112, 112, ENEMY, "e17"), Packed(&enemySprites[20][0], 1, 112, 112, ENEMY, "e20"),
    Packed(&enemySprites[16][0], 1, 55, 55, ENEMY, "e16"),   Packed(&enemySprites[19][0], 1, 55, 55, ENEMY, "e19"),
    Packed(&enemySprites[22][0], 1, 55, 55, ENEMY, "e22"),
};
constexpr SheetCells enemy3bCells[] = {
    Packed(&bossSprites[22][0], 1, 127, 127, BOSS, "b22"),   Packed(&bossSprites[23][0], 1, 77, 77, BOSS, "b23"),
    Packed(&bossSprites[24][0], 1, 43, 43, BOSS, "b24"),
};
// All three sheets of stage 3 are packed from the top, with no fixed cells to clear.
constexpr auto boss3Cuts = LayOutSheet(1, boss3Cells);
constexpr auto enemy3Cuts = LayOutSheet(1, enemy3Cells);
constexpr auto enemy3bCuts = LayOutSheet(1, enemy3bCells);

constexpr PictureFile stage3Files[] = {
    Sheet("data/kaiwa3.bmp", &stageTalkSheet, talk3Cuts, ROLE_WINDOW),
    Whole("data/stand3.dds", &portraitSprites[1], 280, 397, ROLE_PORTRAIT, "PARTNER 3"),
    Whole("newData/win_3.bmp", &portraitSprites[2], 480, 240, ROLE_CAPTION, "BOSS BREAK 3"),
    Sheet("data/haikei3.bmp", &stageTileSheet, tileCuts, ROLE_TILE),
    Sheet("data/boss3.bmp", &stageBossSheet, boss3Cuts, BOSS),
    Sheet("data/teki3.bmp", &stageEnemySheet, enemy3Cuts, ENEMY),
    Sheet("data/teki3_.bmp", &stageEnemySheet2, enemy3bCuts, BOSS),
};
// Stage 3 takes its bullet pieces from the bullet rows at y 290, 343 and 405.
constexpr PictureFile stage3HeldCuts[] = {Sheet("data/tama_02.bmp", &bulletSheet, bulletRows3, BULLET)};

// ---- stage 4 ------------------------------------------------------------------------------------

constexpr SheetCells boss4Cells[] = {
    Packed(&bossSprites[6][0], 1, 298, 365, BOSS, "b6"),     Packed(&bossSprites[9][0], 1, 129, 301, BOSS, "b9"),
    Packed(&bossSprites[10][0], 1, 129, 301, BOSS, "b10"),   Packed(&bossSprites[7][0], 1, 138, 209, BOSS, "b7"),
    Packed(&bossSprites[8][0], 1, 138, 209, BOSS, "b8"),     Packed(&bossSprites[2][0], 5, 104, 38, BOSS, "b2"),
    Packed(&bossSprites[3][0], 5, 52, 52, BOSS, "b3"),       Packed(&bulletSprites[25][0], 2, 30, 98, BULLET, "t25"),
    Packed(&bulletSprites[26][0], 4, 82, 82, BULLET, "t26"), Packed(&bulletSprites[26][4], 4, 82, 53, BULLET, "t26"),
    Packed(&bulletSprites[27][0], 4, 82, 82, BULLET, "t27"), Packed(&bulletSprites[27][4], 1, 82, 26, BULLET, nullptr),
    Packed(&bulletSprites[27][6], 1, 82, 26, BULLET, nullptr),
};
// The two 1075 px objects fill x 1-474 and b22 fits at x 475 to 890; b23 would end at 1128, so it
// opens a shelf at y 1 + 1076 = 1077, making this sheet over 1000 px tall.
constexpr SheetCells enemy4Cells[] = {
    Packed(&stageObjectSprites[8][0], 1, 236, 1075, ENEMY, "o8"), Packed(&stageObjectSprites[9][0], 1, 236, 1075, ENEMY, "o9"),
    Packed(&bossSprites[22][0], 1, 415, 341, BOSS, "b22"),   Packed(&bossSprites[23][0], 1, 236, 152, BOSS, "b23"),
    Packed(&bossSprites[24][0], 1, 236, 152, BOSS, "b24"),   Packed(&bossSprites[22][8], 4, 126, 40, BOSS, "b22"),
    Packed(&bossSprites[22][12], 4, 126, 40, BOSS, "b22"),   Packed(&bossSprites[23][8], 3, 57, 93, BOSS, "b23"),
    Packed(&bossSprites[24][8], 3, 57, 93, BOSS, "b24"),     Packed(&bossSprites[25][9], 4, 54, 158, BOSS, "b25"),
    Packed(&bossSprites[26][9], 4, 54, 158, BOSS, "b26"),    Packed(&bossSprites[27][0], 4, 104, 54, BOSS, "b27"),
    Packed(&bossSprites[28][8], 2, 76, 76, BOSS, "b28"),     Packed(&bossSprites[29][8], 2, 76, 76, BOSS, "b29"),
    Packed(&bossSprites[30][0], 1, 48, 154, BOSS, "b30"),    Packed(&bossSprites[31][0], 1, 48, 154, BOSS, "b31"),
    Packed(&enemySprites[15][0], 6, 76, 76, ENEMY, "e15"),   Packed(&enemySprites[16][0], 6, 76, 76, ENEMY, "e16"),
    Packed(&enemySprites[17][0], 4, 48, 45, ENEMY, "e17"),   Packed(&bulletSprites[28][0], 1, 57, 57, BULLET, "t28"),
    Packed(&bulletSprites[28][1], 1, 36, 36, BULLET, "t28"), Packed(&bulletSprites[28][2], 4, 44, 44, BULLET, "t28"),
    Packed(&bulletSprites[29][0], 7, 36, 36, BULLET, "t29"),
};
// Int16 cell positions hold this sheet's height of well over 1077 px.
constexpr auto boss4Cuts = LayOutSheet(1, boss4Cells);
constexpr auto enemy4Cuts = LayOutSheet(1, enemy4Cells);

// Stage 4 loads no second enemy sheet; every stage 4 enemy and mid-boss cell is on teki4.bmp.
constexpr PictureFile stage4Files[] = {
    Sheet("data/kaiwa4.bmp", &stageTalkSheet, talk4Cuts, ROLE_WINDOW),
    Whole("data/stand4.dds", &portraitSprites[1], 280, 397, ROLE_PORTRAIT, "PARTNER 4"),
    Whole("data/win_4.bmp", &portraitSprites[2], 480, 240, ROLE_CAPTION, "BOSS BREAK 4"),
    Sheet("data/haikei4.bmp", &stageTileSheet, tileCuts, ROLE_TILE),
    Sheet("data/boss4.bmp", &stageBossSheet, boss4Cuts, BOSS),
    Sheet("data/teki4.bmp", &stageEnemySheet, enemy4Cuts, ENEMY),
};
constexpr PictureFile stage4HeldCuts[] = {Sheet("data/tama_02.bmp", &bulletSheet, bulletRows46, BULLET)};

// ---- stage 5 ------------------------------------------------------------------------------------

constexpr SheetCells boss5Cells[] = {
    Packed(&bossSprites[6][0], 16, 70, 93, BOSS, "b6"),      Packed(&bulletSprites[29][1], 3, 136, 136, BULLET, "t29"),
    SameCells(&bulletSprites[29][9], 3, 136, 136, BULLET, "t29"),
    Packed(&bossSprites[2][1], 3, 57, 57, BOSS, "b2"),       Packed(&bossSprites[3][1], 3, 57, 57, BOSS, "b3"),
    Packed(&bossSprites[4][1], 3, 57, 57, BOSS, "b4"),       Packed(&bossSprites[5][1], 3, 57, 57, BOSS, "b5"),
    Packed(&bossSprites[7][1], 3, 57, 57, BOSS, "b7"),       Packed(&bossSprites[8][1], 3, 57, 57, BOSS, "b8"),
    Packed(&bulletSprites[28][0], 1, 63, 51, BULLET, "t28"), Packed(&bulletSprites[28][1], 4, 57, 57, BULLET, "t28"),
    Packed(&bulletSprites[30][1], 2, 25, 25, BULLET, nullptr), Packed(&bulletSprites[31][1], 4, 25, 25, BULLET, nullptr),
    Packed(&bulletSprites[32][0], 5, 41, 32, BULLET, "t32"),
};
constexpr SheetCells enemy5Cells[] = {
    Packed(&enemySprites[20][0], 2, 193, 117, ENEMY, "e20"), Packed(&enemySprites[22][0], 2, 193, 117, ENEMY, "e22"),
    Packed(&enemySprites[29][0], 1, 186, 186, ENEMY, "e29"), Packed(&enemySprites[28][0], 1, 108, 108, ENEMY, "e28"),
    Packed(&enemySprites[15][0], 1, 96, 96, ENEMY, "e15"),   Packed(&enemySprites[17][0], 1, 96, 96, ENEMY, "e17"),
    Packed(&enemySprites[16][0], 2, 96, 96, ENEMY, "e16"),   Packed(&enemySprites[18][0], 2, 96, 96, ENEMY, "e18"),
    Packed(&enemySprites[24][0], 4, 93, 93, ENEMY, "e24"),   Packed(&enemySprites[27][0], 4, 93, 93, ENEMY, "e27"),
    Packed(&stageObjectSprites[2][0], 1, 96, 96, ENEMY, "o2"), Packed(&stageObjectSprites[3][0], 2, 96, 96, ENEMY, "o3"),
    Packed(&stageObjectSprites[4][0], 2, 96, 96, ENEMY, "o4"), Packed(&enemySprites[23][0], 1, 53, 53, ENEMY, "e23"),
    Packed(&enemySprites[19][0], 1, 47, 47, ENEMY, "e19"),   Packed(&enemySprites[21][0], 1, 47, 47, ENEMY, "e21"),
    Packed(&stageObjectSprites[5][0], 1, 48, 48, ENEMY, "o5"), Packed(&stageObjectSprites[6][0], 1, 48, 48, ENEMY, "o6"),
    Packed(&stageObjectSprites[7][1], 5, 48, 48, ENEMY, "o7"), Packed(&enemySprites[25][0], 4, 35, 35, ENEMY, "e25"),
    Packed(&enemySprites[20][8], 3, 37, 34, ENEMY, nullptr), Packed(&enemySprites[20][12], 3, 37, 34, ENEMY, nullptr),
    Packed(&enemySprites[22][8], 3, 37, 34, ENEMY, nullptr), Packed(&enemySprites[22][12], 3, 37, 34, ENEMY, nullptr),
};
constexpr SheetCells enemy5bCells[] = {
    Packed(&bossSprites[24][0], 1, 144, 243, BOSS, "b24"),   Packed(&bossSprites[27][0], 1, 144, 243, BOSS, "b27"),
    Packed(&bossSprites[22][0], 1, 54, 54, BOSS, "b22"),     Packed(&bossSprites[23][0], 1, 44, 18, BOSS, nullptr),
    Packed(&bossSprites[25][8], 1, 19, 37, BOSS, nullptr),   Packed(&bossSprites[25][9], 1, 19, 23, BOSS, nullptr),
    Packed(&bossSprites[26][0], 1, 19, 16, BOSS, nullptr),
    Packed(&bulletSprites[25][0], 1, 62, 27, BULLET, nullptr), Packed(&bulletSprites[25][1], 4, 33, 17, BULLET, nullptr),
    Packed(&bulletSprites[26][0], 1, 62, 27, BULLET, nullptr), Packed(&bulletSprites[26][1], 4, 33, 17, BULLET, nullptr),
    Packed(&bulletSprites[27][0], 1, 39, 27, BULLET, nullptr), Packed(&bulletSprites[27][1], 4, 16, 17, BULLET, nullptr),
};
// Sixteen 70 px b6 cells fit 1023 / 71 = 14 to a line, so they wrap: cells 0-13 on y 1, cells 14
// and 15 at (1, 95) and (72, 95), and the shelf is 188 high; the t29 run then opens a shelf at y
// 189.
constexpr auto boss5Cuts = LayOutSheet(1, boss5Cells);
constexpr auto enemy5Cuts = LayOutSheet(1, enemy5Cells);
constexpr auto enemy5bCuts = LayOutSheet(1, enemy5bCells);

// Stage 5 has no held-cut or difficulty groups; all its cells come from its own three sheets.
constexpr PictureFile stage5Files[] = {
    Sheet("data/kaiwa5.bmp", &stageTalkSheet, talk5Cuts, ROLE_WINDOW),
    Whole("data/stand5.dds", &portraitSprites[1], 280, 397, ROLE_PORTRAIT, "PARTNER 5"),
    Whole("data/win_5.bmp", &portraitSprites[2], 480, 240, ROLE_CAPTION, "BOSS BREAK 5"),
    Sheet("data/haikei5.bmp", &stageTileSheet, tileCuts, ROLE_TILE),
    Sheet("data/boss5.bmp", &stageBossSheet, boss5Cuts, BOSS),
    Sheet("data/teki5.bmp", &stageEnemySheet, enemy5Cuts, ENEMY),
    Sheet("data/teki5_.bmp", &stageEnemySheet2, enemy5bCuts, BOSS),
};

// ---- stage 6 ------------------------------------------------------------------------------------

constexpr SheetCells boss6Cells[] = {
    Packed(&bossSprites[9][0], 1, 415, 282, BOSS, "b9"),     Packed(&bossSprites[11][1], 1, 386, 391, BOSS, "b11"),
    Packed(&bossSprites[12][1], 1, 386, 375, BOSS, "b12"),   Packed(&bossSprites[12][9], 2, 386, 164, BOSS, "b12"),
    Packed(&bossSprites[6][0], 1, 246, 298, BOSS, "b6"),     Packed(&bossSprites[21][8], 6, 203, 51, BOSS, "b21"),
    Packed(&bossSprites[11][8], 4, 87, 87, BOSS, "b11"),     Packed(&bossSprites[11][12], 4, 87, 87, BOSS, "b11"),
    Packed(&bossSprites[6][8], 2, 75, 109, BOSS, "b6"),      Packed(&bossSprites[6][12], 2, 75, 109, BOSS, "b6"),
    Packed(&bossSprites[7][1], 1, 21, 130, BOSS, nullptr),   Packed(&bossSprites[8][1], 1, 21, 130, BOSS, nullptr),
    Packed(&bossSprites[7][9], 1, 21, 108, BOSS, nullptr),   Packed(&bossSprites[8][9], 1, 21, 108, BOSS, nullptr),
    Packed(&bossSprites[10][1], 6, 55, 74, BOSS, "b10"),     Packed(&bossSprites[2][8], 4, 86, 62, BOSS, "b2"),
    Packed(&bossSprites[3][8], 2, 62, 62, BOSS, "b3"),       Packed(&bossSprites[4][0], 3, 58, 58, BOSS, "b4"),
    Packed(&bossSprites[5][8], 3, 42, 58, BOSS, "b5"),       Packed(&bossSprites[5][12], 3, 42, 58, BOSS, "b5"),
    Packed(&bossSprites[9][8], 3, 27, 33, BOSS, nullptr),    Packed(&enemySprites[25][0], 6, 38, 38, ENEMY, "e25"),
    Packed(&bulletSprites[33][0], 4, 82, 26, BULLET, nullptr), Packed(&bulletSprites[34][0], 1, 82, 26, BULLET, nullptr),
    Packed(&bulletSprites[34][2], 1, 82, 26, BULLET, nullptr),
};
// Packed from y 1, like the other enemy sheets without fixed cells.
constexpr SheetCells enemy6Cells[] = {
    Packed(&enemySprites[22][0], 4, 157, 78, ENEMY, "e22"),  Packed(&enemySprites[20][0], 1, 155, 155, ENEMY, "e20"),
    Packed(&enemySprites[15][0], 4, 77, 77, ENEMY, "e15"),   Packed(&enemySprites[16][0], 5, 77, 77, ENEMY, "e16"),
    Packed(&enemySprites[17][0], 5, 77, 77, ENEMY, "e17"),   Packed(&enemySprites[18][0], 4, 77, 102, ENEMY, "e18"),
    Packed(&enemySprites[19][0], 3, 77, 77, ENEMY, "e19"),   Packed(&enemySprites[23][0], 1, 77, 77, ENEMY, "e23"),
    Packed(&enemySprites[24][8], 1, 77, 77, ENEMY, "e24"),   Packed(&enemySprites[20][8], 4, 38, 38, ENEMY, nullptr),
    Packed(&enemySprites[20][12], 4, 38, 38, ENEMY, nullptr), Packed(&enemySprites[21][0], 4, 38, 38, ENEMY, "e21"),
};
// Frames 1-7 of bullet kinds 25-29 sit in a 16 px grid at the top left.
constexpr SheetCells enemy6bCells[] = {
    FixedCells(&bulletSprites[25][1], 7, 16, 0, 16, 16, BULLET, nullptr),
    FixedCells(&bulletSprites[26][1], 7, 16, 16, 16, 16, BULLET, nullptr),
    FixedCells(&bulletSprites[27][1], 7, 16, 32, 16, 16, BULLET, nullptr),
    FixedCells(&bulletSprites[28][1], 7, 16, 48, 16, 16, BULLET, nullptr),
    FixedCells(&bulletSprites[29][1], 7, 16, 64, 16, 16, BULLET, nullptr),
    Packed(&bossSprites[22][0], 1, 246, 298, BOSS, "b22"),   Packed(&stageObjectSprites[3][0], 6, 90, 90, ENEMY, "o3"),
    Packed(&stageObjectSprites[2][0], 1, 96, 96, ENEMY, "o2"),
    Packed(&bulletSprites[25][0], 1, 38, 24, BULLET, nullptr), Packed(&bulletSprites[26][0], 1, 38, 24, BULLET, nullptr),
    Packed(&bulletSprites[27][0], 1, 38, 24, BULLET, nullptr), Packed(&bulletSprites[28][0], 1, 38, 24, BULLET, nullptr),
    Packed(&bulletSprites[29][0], 1, 38, 24, BULLET, nullptr),
    Packed(&bulletSprites[30][0], 1, 52, 34, BULLET, nullptr), Packed(&bulletSprites[30][1], 4, 29, 17, BULLET, nullptr),
    Packed(&bulletSprites[31][0], 1, 56, 41, BULLET, nullptr), Packed(&bulletSprites[31][1], 4, 31, 31, BULLET, nullptr),
    Packed(&bulletSprites[32][1], 4, 31, 31, BULLET, nullptr),
    Packed(&bulletSprites[35][0], 1, 63, 63, BULLET, "t35"), Packed(&bulletSprites[35][1], 4, 45, 45, BULLET, nullptr),
    Packed(&bulletSprites[36][0], 1, 63, 63, BULLET, "t36"), Packed(&bulletSprites[36][1], 4, 45, 45, BULLET, nullptr),
    Packed(&bulletSprites[37][0], 1, 31, 31, BULLET, nullptr), Packed(&bulletSprites[37][1], 4, 22, 22, BULLET, nullptr),
};
constexpr auto boss6Cuts = LayOutSheet(1, boss6Cells);
constexpr auto enemy6Cuts = LayOutSheet(1, enemy6Cells);
// The fixed 16 px grid covers y 0-79 (five rows 16 apart, cells at x 16 to 112), and packing
// ignores fixed cells, so the packed runs must start at y 81 to stay clear of them.
constexpr auto enemy6bCuts = LayOutSheet(81, enemy6bCells);

// Besides the usual files, stage 6 fills portrait slots 9-13 with five whole pictures.
constexpr PictureFile stage6Files[] = {
    Sheet("data/kaiwa6.bmp", &stageTalkSheet, talk6Cuts, ROLE_WINDOW),
    Whole("data/stand6.dds", &portraitSprites[1], 280, 397, ROLE_PORTRAIT, "PARTNER 6"),
    Whole("data/win_6.bmp", &portraitSprites[2], 480, 240, ROLE_CAPTION, "BOSS BREAK 6"),
    Sheet("data/haikei6.bmp", &stageTileSheet, tileCuts, ROLE_TILE),
    Sheet("data/boss6.bmp", &stageBossSheet, boss6Cuts, BOSS),
    Sheet("data/teki6.bmp", &stageEnemySheet, enemy6Cuts, ENEMY),
    Sheet("data/teki6_.bmp", &stageEnemySheet2, enemy6bCuts, BOSS),
    Whole("data/gaki1.bmp", &portraitSprites[9], 210, 240, ROLE_PORTRAIT, "EXTRA 1"),
    Whole("data/gaki2.bmp", &portraitSprites[10], 210, 240, ROLE_PORTRAIT, "EXTRA 2"),
    Whole("data/gaki3.bmp", &portraitSprites[11], 210, 240, ROLE_PORTRAIT, "EXTRA 3"),
    Whole("data/gaki4.bmp", &portraitSprites[12], 210, 240, ROLE_PORTRAIT, "EXTRA 4"),
    Whole("data/gaki5.bmp", &portraitSprites[13], 210, 240, ROLE_PORTRAIT, "EXTRA 5"),
};
constexpr PictureFile stage6HeldCuts[] = {Sheet("data/tama_02.bmp", &bulletSheet, bulletRows46, BULLET)};

// ---- scenery of the overlay scene -------------------------------------------------------------

constexpr PictureCut sceneACuts[] = {
    WrappedRun(&scenerySprites[0], 4, 2, 1, 1, 238, 238, 239, 0, 0, 239, ROLE_SCREEN, "scenery"),
};
// Each scenery run cuts four 238 px cells two to a line: (1, 1), (240, 1), (1, 240) and (240,
// 240). Sheet A fills scenerySprites 0-3, sheet B 4-7.
constexpr PictureCut sceneBCuts[] = {
    WrappedRun(&scenerySprites[4], 4, 2, 1, 1, 238, 238, 239, 0, 0, 239, ROLE_SCREEN, "scenery"),
};
// Both sheets keep their whole picture in their own slot, apart from the scenery cells.
constexpr PictureFile sceneryFiles[] = {
    Sheet("data/mel2.bmp", &sceneSheetA, sceneACuts, ROLE_SCREEN),
    Sheet("data/mel3.bmp", &sceneSheetB, sceneBCuts, ROLE_SCREEN),
};
// On stage 6 the whole picture itself goes into scenerySprites[0], and no other scenery slot is
// filled.
constexpr PictureFile scenery6Files[] = {
    Whole("data/mel4.bmp", &scenerySprites[0], 480, 480, ROLE_SCREEN, "pulse"),
};

template <std::size_t N>
constexpr StagePictureGroup Group(int stageNumber, StagePictureUse use, StagePictureWhen when,
                                  const PictureFile (&files)[N]) {
    // The file count is taken from the array's length, so a group always matches its table.
    return {int8_t(stageNumber), use, when, files, int32_t(N)};
}

// Scenery first: it stands for every stage, 0 included.
constexpr StagePictureGroup groups[] = {
    Group(6, STAGE_LOAD, ON_STAGE, scenery6Files),
    Group(6, STAGE_LOAD, ON_OTHER_STAGES, sceneryFiles),
    Group(1, STAGE_LOAD, ON_STAGE, stage1Files),
    Group(1, STAGE_CUT_HELD, ON_STAGE, stage1HeldCuts),
    Group(1, STAGE_CUT_HELD, ON_STAGE_EASY_OR_NORMAL, stage1EasyCuts),
    Group(1, STAGE_CUT_HELD, ON_STAGE_HARD_OR_INSANE, stage1HardCuts),
    Group(2, STAGE_LOAD, ON_STAGE, stage2Files),
    Group(2, STAGE_CUT_HELD, ON_STAGE, stage2HeldCuts),
    Group(2, STAGE_CUT_HELD, ON_STAGE_EASY_OR_NORMAL, stage2EasyCuts),
    Group(2, STAGE_CUT_HELD, ON_STAGE_HARD_OR_INSANE, stage2HardCuts),
    Group(3, STAGE_LOAD, ON_STAGE, stage3Files),
    Group(3, STAGE_CUT_HELD, ON_STAGE, stage3HeldCuts),
    Group(4, STAGE_LOAD, ON_STAGE, stage4Files),
    Group(4, STAGE_CUT_HELD, ON_STAGE, stage4HeldCuts),
    Group(5, STAGE_LOAD, ON_STAGE, stage5Files),
    Group(6, STAGE_LOAD, ON_STAGE, stage6Files),
    Group(6, STAGE_CUT_HELD, ON_STAGE, stage6HeldCuts),
};
// Sums the groups' file counts: 60 entries, counting each repeated path once per entry.
constexpr int32_t CountFiles() {
    int32_t total = 0;
    for (const StagePictureGroup& group : groups) total += group.count;
    return total;
}

// Copies every group's entries in group order; a path such as teki1.bmp or tama_02.bmp appears
// once per entry that names it, and each copy points to the same cut arrays.
constexpr std::array<PictureFile, CountFiles()> FlattenGroups() {
    std::array<PictureFile, CountFiles()> all{};
    int32_t n = 0;
    for (const StagePictureGroup& group : groups)
        for (int32_t f = 0; f < group.count; f++) all[n++] = group.files[f];
    return all;
}

// Built at compile time; it lives for the whole program, so the pointer exported below never
// dangles.
constexpr std::array<PictureFile, CountFiles()> allStageFiles = FlattenGroups();

}  // namespace

// The extern on these definitions gives the const objects external linkage, which a const at
// namespace scope lacks by default.
extern const StagePictureGroup* const stagePictureGroups = groups;
// 17 groups in all.
extern const int32_t stagePictureGroupCount = int32_t(std::size(groups));
// Indexed by stage number, entry 0 for no stage; each value is the last strip TalkStrips cuts for
// that stage, 7, 5, 5, 4, 5 and 15.
extern const int16_t stageBannerCaptionLines[7] = {0, 7, 5, 5, 4, 5, 15};

extern const PictureFile* const stagePictureFiles = allStageFiles.data();
// 60 entries, the flattened groups.
extern const int32_t stagePictureFileCount = int32_t(allStageFiles.size());
