// The common loading tables: which rectangle of which file each handle-table entry shows.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "core/stage/asset_tables.h"
#include "core/stage/pictures.h"

namespace {

// The default values (no path, corner -1, size 0, times 0) are what an entry keeps when no cut or
// grid reaches it.
struct FoundCut {
    std::string path;
    int x = -1, y = -1, w = 0, h = 0;
    int times = 0;   // how many cuts write the entry
};

// The rectangle that ends up in `entry` when the tables are loaded in order: later cuts win.
FoundCut FinalCutOf(const ImageHandle* entry) {
    // Files are walked in table order, the order the loader follows, so each later match
    // overwrites `found` and the result is the rectangle that wins.
    FoundCut found;
    for (int32_t f = 0; f < commonPictureFileCount; f++) {
        const PictureFile& file = commonPictureFiles[f];
        for (int c = 0; c < file.cutCount; c++) {
            const PictureCut& cut = file.cuts[c];
            // The entry is matched by address against each target slot of the cut, so the same
            // entry reached through a different table row still counts.
            for (int i = 0; i < cut.count; i++)
                if (cut.target + i == entry) {
                    // The corner comes from the cut's own cell helpers for index i; `times`
                    // carries the earlier count forward because the whole struct is replaced.
                    found = {file.path, CutCellX(cut, i), CutCellY(cut, i), cut.w, cut.h, found.times + 1};
                }
        }
        // A null grid is skipped before the range test; the range is half-open, so `file.grid +
        // file.gridCount` itself is not a cell of this file.
        if (file.grid != nullptr && entry >= file.grid && entry < file.grid + file.gridCount) {
            // The cell number is the entry's offset in the grid, so an entry at `file.grid + 3`
            // gives n = 3.
            int n = int(entry - file.grid);
            found = {file.path, GridCellX(file, n), GridCellY(file, n), file.cellWidth, file.cellHeight,
                     found.times + 1};
        }
    }
    // With no match the default struct comes back, which the empty-entry test reads as times 0.
    return found;
}

// One row of expectations: a name for the failure trace, the entry's address, and the file and
// rectangle it must finally show.
struct ExpectedCut {
    const char* name;
    const ImageHandle* entry;
    const char* path;
    int x, y, w, h;
};

// Entries named "spark N" sit at index N - 2 of `effectSprites`; "repeats" rows show one rectangle
// written to several indices (bullet 5 frames 1 and 3 both at (18, 82)), and "replaced" rows show
// a later cut overriding a grid cell, as bullet 6 frame 2 becomes 31 x 31 at (96, 33) instead of a
// 16 x 16 cell; bullet 7 frame 6 at (96, 64) is column 6, row 4 of 16-px cells.
const ExpectedCut kExpected[] = {
    {"portrait inset 6", &portraitSprites[6], "data/orvface.bmp", 244, 1, 80, 130},
    {"portrait inset 8", &portraitSprites[8], "data/orvface.bmp", 325, 1, 80, 130},
    {"ship form 0 n 5", &shipSprites[0][5], "data/jiki.bmp", 54, 67, 52, 65},
    {"ship form 1 n 27", &shipSprites[1][27], "data/jikigold.bmp", 319, 199, 52, 65},
    {"ship form 1 n 29", &shipSprites[1][29], "data/jikigold.bmp", 160, 331, 52, 65},
    {"companion row 1 n 3", &companionSprites[1][3], "data/jikigold.bmp", 160, 397, 52, 65},
    {"arm kind 6 frame 3", &armSprites[6][3], "data/jiki_soubi.bmp", 190, 442, 62, 62},
    {"arm kind 16 frame 1", &armSprites[16][1], "data/jiki_soubi.bmp", 316, 568, 62, 62},
    {"warp ghost 3 repeats 1", &warpGhostSprites[3], "data/jiki_soubi.bmp", 1, 30, 28, 28},
    {"warp ghost 2", &warpGhostSprites[2], "data/jiki_soubi.bmp", 1, 59, 28, 28},
    {"danger marker 4", &dangerMarkerSprites[4], "data/baku.bmp", 89, 101, 21, 21},
    {"item 0", &itemSprites[0], "data/bonus.bmp", 31, 16, 31, 31},
    {"item 8", &itemSprites[8], "data/bonus.bmp", 217, 100, 31, 31},
    {"item 20", &itemSprites[20], "data/bonus.bmp", 0, 162, 31, 31},
    {"spark 3", &effectSprites[3 - 2], "data/baku.bmp", 263, 212, 198, 48},
    {"spark 23 drip", &shieldDripSprites[19], "data/baku.bmp", 1, 487, 148, 14},
    {"spark 24 time label", &bossTimeLabelSprite, "data/baku.bmp", 108, 182, 40, 15},
    {"spark 34 digit 9", &smallDigitSprites[9], "data/baku.bmp", 279, 142, 17, 26},
    {"spark 35 shield full", &shieldFullSprite, "data/baku.bmp", 1, 492, 148, 14},
    {"spark 44", &effectSprites[44 - 2], "data/bonus.bmp", 202, 237, 53, 18},
    {"spark 48", &effectSprites[48 - 2], "data/baku.bmp", 464, 49, 47, 15},
    {"spark 70 sign", &effectSprites[70 - 2], "data/baku.bmp", 492, 353, 20, 26},
    {"glyph A", &fontGlyphs['A'], "data/font.dds", 24, 96, 24, 24},
    {"enemy 3 frame 10", &enemySprites[3][10], "data/teki.bmp", 118, 313, 38, 38},
    {"enemy 5 frame 5", &enemySprites[5][5], "data/teki.bmp", 196, 469, 38, 38},
    {"enemy 11 frame 1", &enemySprites[11][1], "data/teki.bmp", 391, 157, 77, 77},
    {"enemy 13 frame 3", &enemySprites[13][3], "data/teki.bmp", 235, 391, 77, 77},
    {"shot 9 frame 3", &shotSprites[9][3], "data/tama_01.bmp", 364, 495, 147, 16},
    {"shot 8 frame 4", &shotSprites[8][4], "data/tama_01.bmp", 446, 430, 65, 10},
    {"shot 19 frame 2", &shotSprites[19][2], "data/tama_01_.bmp", 1, 364, 155, 42},
    {"blast 3", &blastSprites[3], "data/tama_01.bmp", 316, 286, 104, 104},
    // bullets: the generic 16 x 16 rows, and the rows after them that replace entries
    {"bullet 7 frame 0 is a cell", &bulletSprites[7][0], "data/tama_02.bmp", 0, 64, 16, 16},
    {"bullet 7 uses kind 4's row", &bulletSprites[7][6], "data/tama_02.bmp", 96, 64, 16, 16},
    {"bullet 2 frame 7", &bulletSprites[2][7], "data/tama_02.bmp", 112, 32, 16, 16},
    {"bullet 3 flash", &bulletSprites[3][0], "data/tama_02.bmp", 1, 126, 38, 24},
    {"bullet 4 flash", &bulletSprites[4][0], "data/tama_02.bmp", 40, 126, 38, 24},
    {"bullet 5 frame 1 replaced", &bulletSprites[5][1], "data/tama_02.bmp", 18, 82, 29, 17},
    {"bullet 5 frame 3 repeats 1", &bulletSprites[5][3], "data/tama_02.bmp", 18, 82, 29, 17},
    {"bullet 5 frame 4 repeats 2", &bulletSprites[5][4], "data/tama_02.bmp", 48, 82, 29, 17},
    {"bullet 6 frame 2 replaced", &bulletSprites[6][2], "data/tama_02.bmp", 96, 33, 31, 31},
    {"bullet 6 frame 6", &bulletSprites[6][6], "data/tama_02.bmp", 96, 96, 16, 16},
    {"bullet 0 frame 13", &bulletSprites[0][13], "data/tama_02.bmp", 171, 54, 29, 29},
    {"bullet 15 frame 6", &bulletSprites[15][6], "data/tama_02.bmp", 460, 1, 18, 18},
    {"bullet 19 frame 3", &bulletSprites[19][3], "data/tama_02.bmp", 338, 0, 26, 256},
    {"bullet 20 frame 7", &bulletSprites[20][7], "data/tama_02.bmp", 197, 197, 26, 26},
    {"bullet 22 frame 4", &bulletSprites[22][4], "data/tama_02.bmp", 210, 148, 16, 16},
    {"bullet 23 frame 1", &bulletSprites[23][1], "data/tama_02.bmp", 1, 356, 30, 98},
    {"particle 1 frame 7", &particleSprites[1][7], "data/bak1.bmp", 96, 192, 96, 96},
    {"particle 11 frame 11", &particleSprites[11][11], "data/bak2_.bmp", 96, 144, 48, 48},
    {"particle 4 frame 7", &particleSprites[4][7], "data/baku.bmp", 258, 101, 20, 20},
    {"particle 8 frame 5", &particleSprites[8][5], "data/jiki.bmp", 278, 377, 93, 93},
    {"costume row 4 column 3", &costumeSprites[4][3], "data/avatar.bmp", 202, 381, 66, 94},
    {"talk tail right", &talkTailRightSprite, "data/fuki.dds", 88, 126, 86, 35},
    {"warp core", &warpCoreSprite, "data/tama_01_.bmp", 358, 278, 118, 118},
    {"caption strip", &captionStrip, "data/capt.dds", 1, 115, 272, 56},
};

}  // namespace

// Only the tables are walked, so this test loads no files; each field is compared separately so a
// failure names the coordinate that differs.
TEST(PicturesTable, EntriesShowTheirRectangles) {
    for (const ExpectedCut& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        FoundCut found = FinalCutOf(expected.entry);
        EXPECT_EQ(found.path, expected.path);
        EXPECT_EQ(found.x, expected.x);
        EXPECT_EQ(found.y, expected.y);
        EXPECT_EQ(found.w, expected.w);
        EXPECT_EQ(found.h, expected.h);
    }
}

// These addresses sit between or just past filled entries of their tables (items 17 to 19 between
// 8 and 20, enemy 3 frame 11 after frame 10), so a rule spilling one slot too far would show up
// here.
TEST(PicturesTable, EntriesWithoutARuleStayEmpty) {
    const ImageHandle* empty[] = {
        &itemSprites[17], &itemSprites[18], &itemSprites[19], &effectSprites[36 - 2], &effectSprites[38 - 2],
        &effectSprites[49 - 2], &effectSprites[54 - 2], &effectSprites[56 - 2], &effectSprites[59 - 2],
        &armSprites[0][0], &bulletSprites[9][0], &bulletSprites[24][0], &bulletSprites[7][8],
        &enemySprites[3][11], &enemySprites[15][0], &shotSprites[2][0], &portraitSprites[1],
    };
    // `times` is checked rather than the path because zero means nothing wrote the entry at all.
    for (size_t i = 0; i < std::size(empty); i++) EXPECT_EQ(FinalCutOf(empty[i]).times, 0) << "entry " << i;
}

// A file whose path is listed must keep its whole picture in the named handle, even when the same
// file is also cut, as the caption sheet and the enemy sheet are.
TEST(PicturesTable, WholePicturesAreKeptWhereTheGameLooksForThem) {
    struct Kept {
        const char* path;
        const ImageHandle* handle;
    } kept[] = {
        {"data/stand0.dds", &portraitSprites[0]}, {"data/stand0R.dds", &portraitSprites[7]},
        {"data/waku.bmp", &panelFrameSprite},     {"data/demodemo.dds", &demoCaption},
        {"data/capt.dds", &captionSheet},         {"data/mel.bmp", &melScenePicture},
        {"data/akuma.bmp", &overlayPicture},      {"data/teki.bmp", &tekiSheet},
        {"data/tama_02.bmp", &bulletSheet},
    };
    for (const Kept& k : kept) {
        bool found = false;
        for (int32_t f = 0; f < commonPictureFileCount; f++)
            if (std::string(commonPictureFiles[f].path) == k.path) found = commonPictureFiles[f].whole == k.handle;
        // A path missing from the tables also leaves `found` false and fails here.
        EXPECT_TRUE(found) << k.path;
    }
}
