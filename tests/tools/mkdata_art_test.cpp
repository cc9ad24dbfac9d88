// The stand-in art reads as the game means it: sprites are shapes, stages differ at a glance,
// enemy fire never looks like the player's, what a screen lays over something else lets it show,
// words keep to the rows and columns left for them, and a costume part keeps inside the box a
// screen shows it in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/draw/panel.h"
#include "core/stage/asset_tables.h"
#include "core/stage/pictures.h"
#include "core/stage/stage_pictures.h"
#include "core/world/globals.h"
#include "frontend/ending.h"
#include "frontend/picture_tables.h"
#include "frontend/scenes.h"
#include "frontend/screen_pictures.h"
#include "frontend/title_menu.h"
#include "mkdata_fixture.h"
#include "tests/frontend/frame_probe.h"
#include "tests/frontend/headless_screen.h"

namespace {

struct Bmp {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    // red, green and blue of a pixel, rows counted from the top
    void At(int x, int y, int* r, int* g, int* b) const {
        size_t row = size_t(width * 3 + 3) / 4 * 4;
        const uint8_t* p = &bytes[54 + size_t(height - 1 - y) * row + size_t(x) * 3];
        *b = p[0], *g = p[1], *r = p[2];
    }
    Pixel At(int x, int y) const {
        int r, g, b;
        At(x, y, &r, &g, &b);
        return {uint8_t(r), uint8_t(g), uint8_t(b)};
    }
};

const Pixel kMagenta = {255, 0, 255};
const Pixel kOutline = {16, 16, 24};   // every word the generator writes has this outline, and no shape uses it

// Outline pixels in the rectangle [x0, x1) x [y0, y1) of a sheet: how many words show there.
int WordPixels(const Bmp& sheet, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) count += sheet.At(x, y) == kOutline;
    return count;
}

Bmp ReadBmp(const std::string& path) {
    Bmp bmp;
    bmp.bytes = ReadBytes(StandInFolder() + "/" + path);
    if (bmp.bytes.size() < 54 || bmp.bytes[0] != 'B' || bmp.bytes[1] != 'M') return {};
    auto at = [&](int offset) { return int(bmp.bytes[offset] | bmp.bytes[offset + 1] << 8 | bmp.bytes[offset + 2] << 16); };
    bmp.width = at(18);
    bmp.height = at(22);
    return bmp;
}

// The handle tables of sprites the game draws turned, mirrored or small.
bool IsTurnedSprite(const ImageHandle* cell) {
    struct Range {
        const ImageHandle* first;
        size_t count;
    };
    const Range ranges[] = {
        {&shipSprites[0][0], 2 * 30},     {&companionSprites[0][0], 2 * 4}, {&armSprites[0][0], 17 * 4},
        {&warpGhostSprites[0], 4},        {&dangerMarkerSprites[0], 5},     {&itemSprites[0], 21},
        {&enemySprites[0][0], 32 * 16},   {&bossSprites[0][0], 32 * 16},    {&shotSprites[0][0], 21 * 8},
        {&blastSprites[0], 4},            {&bulletSprites[0][0], 40 * 16},  {&particleSprites[0][0], 12 * 12},
        {&stageObjectSprites[0][0], 10 * 6},
    };
    for (const Range& range : ranges)
        for (size_t i = 0; i < range.count; i++)
            if (cell == range.first + i) return true;
    return false;
}

// The pictures the field shows whole: the overlay scene, the curtain before it, the stage-6 pulse.
bool IsFieldPicture(const ImageHandle* whole) {
    if (whole == &melScenePicture || whole == &overlayPicture) return true;
    for (const ImageHandle& scenery : scenerySprites)
        if (whole == &scenery) return true;
    return false;
}

// The cells of every table whose handles lie in `first[0 .. count-1]`, with the file each is cut from.
struct Cell {
    const PictureFile* file;
    const PictureCut* cut;
    int index;
    int x, y, w, h;
};
std::vector<Cell> CellsOf(const ImageHandle* first, size_t count) {
    std::vector<Cell> cells;
    for (int32_t t = 0; t < pictureTableCount; t++)
        for (int32_t f = 0; f < pictureTables[t].count; f++) {
            const PictureFile& file = pictureTables[t].files[f];
            for (int c = 0; c < file.cutCount; c++) {
                const PictureCut& cut = file.cuts[c];
                for (int i = 0; i < cut.count; i++)
                    for (size_t k = 0; k < count; k++)
                        if (cut.target + i == first + k)
                            cells.push_back({&file, &cut, i, CutCellX(cut, i), CutCellY(cut, i), cut.w, cut.h});
            }
        }
    return cells;
}

// The hue (0 to 359) most of a cell's coloured pixels share, from a histogram of 10-degree bins;
// -1 when it has none. Magenta, dark rims and near-white cores are not colours here.
int MainHue(const Bmp& sheet, const Cell& cell) {
    int bins[36] = {};
    for (int y = cell.y; y < cell.y + cell.h; y++)
        for (int x = cell.x; x < cell.x + cell.w; x++) {
            Pixel p = sheet.At(x, y);
            int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
            if (p == kMagenta || high < 80 || (high - low) * 4 < high) continue;
            double span = high - low, hue;
            if (high == p[0]) hue = 60 * ((p[1] - p[2]) / span);
            else if (high == p[1]) hue = 60 * (2 + (p[2] - p[0]) / span);
            else hue = 60 * (4 + (p[0] - p[1]) / span);
            if (hue < 0) hue += 360;
            bins[int(hue) / 10 % 36]++;
        }
    int best = int(std::max_element(bins, bins + 36) - bins);
    return bins[best] == 0 ? -1 : best * 10 + 5;
}

int HueDistance(int a, int b) {
    int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

// Pixels of the back buffer in [x0, x1) x [y0, y1) that are not black.
int InkOnScreen(int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            uint8_t rgb[3] = {};
            EXPECT_TRUE(HarnessReadPixel(x, y, rgb));
            count += rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0;
        }
    return count;
}

// A sheet per path, read once; a sheet stays where it is while others are read.
const Bmp& Sheet(const std::string& path) {
    static std::map<std::string, Bmp> sheets;
    auto found = sheets.find(path);
    if (found == sheets.end()) found = sheets.emplace(path, ReadBmp(path)).first;
    return found->second;
}

// The stand-in folder drawn on a headless screen, with one of the common picture files loaded for
// the life of the object.
struct StandInScreen {
    explicit StandInScreen(const char* path) : inside(StandInFolder()), kit("", true) {
        SetTransparentColor(255, 0, 255);
        for (int32_t f = 0; f < commonPictureFileCount; ++f)
            if (std::string(commonPictureFiles[f].path) == path) file = &commonPictureFiles[f];
        EXPECT_NE(file, nullptr) << path;
        if (file != nullptr) LoadScreenPictures(file, 1);
    }
    ~StandInScreen() {
        if (file != nullptr) ReleaseScreenPictures(file, 1);
    }
    WorkingFolder inside;
    HeadlessScreen kit;
    const PictureFile* file = nullptr;
};

}  // namespace

TEST(MkdataArt, NoSpriteOrFieldPictureHoldsWords) {
    int checked = 0;
    for (int32_t t = 0; t < pictureTableCount; t++)
        for (int32_t f = 0; f < pictureTables[t].count; f++) {
            const PictureFile& file = pictureTables[t].files[f];
            if (file.cutCount == 0 && IsFieldPicture(file.whole)) {
                const Bmp& sheet = Sheet(file.path);
                ASSERT_GT(sheet.width, 0) << file.path;
                EXPECT_EQ(WordPixels(sheet, 0, 0, sheet.width, sheet.height), 0) << file.path;
                checked++;
            }
            for (int c = 0; c < file.cutCount; c++) {
                const PictureCut& cut = file.cuts[c];
                if (!IsTurnedSprite(cut.target) && !IsFieldPicture(cut.target)) continue;
                for (int i = 0; i < cut.count; i++) {
                    if (!IsTurnedSprite(cut.target + i) && !IsFieldPicture(cut.target + i)) continue;
                    const Bmp& sheet = Sheet(file.path);
                    ASSERT_GT(sheet.width, 0) << file.path;
                    int x = CutCellX(cut, i), y = CutCellY(cut, i);
                    EXPECT_EQ(WordPixels(sheet, x, y, x + cut.w, y + cut.h), 0)
                        << file.path << " cut " << c << " cell " << i << " (" << (cut.label != nullptr ? cut.label : "")
                        << ")";
                    checked++;
                }
            }
        }
    EXPECT_GT(checked, 500);
}

TEST(MkdataArt, EveryStageHasItsOwnTiles) {
    std::vector<Bmp> sheets;
    for (int stage = 1; stage <= 6; stage++) {
        sheets.push_back(ReadBmp("data/haikei" + std::to_string(stage) + ".bmp"));
        ASSERT_GT(sheets.back().width, 0) << stage;
    }
    for (size_t a = 0; a < sheets.size(); a++)
        for (size_t b = a + 1; b < sheets.size(); b++) {
            // compared at the same spot of the same tile: the colours differ, not just the number
            int ra, ga, ba, rb, gb, bb;
            sheets[a].At(2, 1801, &ra, &ga, &ba);
            sheets[b].At(2, 1801, &rb, &gb, &bb);
            EXPECT_TRUE(ra != rb || ga != gb || ba != bb) << "stages " << a + 1 << " and " << b + 1;
            EXPECT_FALSE(sheets[a].bytes == sheets[b].bytes) << "stages " << a + 1 << " and " << b + 1;
        }
}

// Enemy fire never takes a hue of the player's shots, carries a light core, and keeps far enough
// from magenta that no compression could turn it transparent.
TEST(MkdataArt, EnemyFireNeverLooksLikeThePlayersShots) {
    std::vector<int> shotHues, fireHues;
    for (const Cell& cell : CellsOf(&shotSprites[0][0], 21 * 8)) {
        if (cell.cut->role != ROLE_SHOT) continue;
        int hue = MainHue(Sheet(cell.file->path), cell);
        ASSERT_GE(hue, 0) << cell.file->path << " at " << cell.x << "," << cell.y;
        shotHues.push_back(hue);
    }
    for (const Cell& cell : CellsOf(&bulletSprites[0][0], 40 * 16)) {
        const Bmp& sheet = Sheet(cell.file->path);
        ASSERT_GT(sheet.width, 0) << cell.file->path;
        SCOPED_TRACE(std::string(cell.file->path) + " at " + std::to_string(cell.x) + "," + std::to_string(cell.y));
        int hue = MainHue(sheet, cell);
        ASSERT_GE(hue, 0);
        fireHues.push_back(hue);
        bool lightCore = false;
        for (int y = cell.y; y < cell.y + cell.h; y++)
            for (int x = cell.x; x < cell.x + cell.w; x++) {
                Pixel p = sheet.At(x, y);
                lightCore = lightCore || std::min({p[0], p[1], p[2]}) >= 190;
                if (p == kMagenta) continue;
                int offMagenta = std::max({255 - p[0], int(p[1]), 255 - p[2]});
                ASSERT_GE(offMagenta, 40) << "a colour near magenta at " << x << "," << y;
            }
        EXPECT_TRUE(lightCore);
    }
    ASSERT_GT(shotHues.size(), 50u);
    ASSERT_GT(fireHues.size(), 300u);
    for (int fire : fireHues)
        for (int shot : shotHues) ASSERT_GE(HueDistance(fire, shot), 30) << "enemy fire " << fire << ", shot " << shot;
}

// The text painter folds "_" of a replay's name to cell 91, and the font shows an underscore there;
// no character the game may print lands on an empty cell. The replay list sets names 16 rows apart:
// the underscore keeps clear of the name below it.
TEST(MkdataArt, TheFontShowsWhatTheTextPainterIsGiven) {
    StandInScreen screen("data/font.dds");
    ASSERT_NE(screen.file, nullptr);
    for (int c = 33; c <= 126; c++) {
        const char text[2] = {char(c), 0};
        ClearDrawTarget();
        DrawFontText(100, 100, text);
        EXPECT_GT(InkOnScreen(98, 98, 122, 126), 0) << "'" << text << "' shows nothing";
    }
    // the rows of the screen in which `text` at (100, y) shows ink within the "_" of "easy_0"
    const int left = 100 + 20 * 4 - 2, right = left + 24;
    auto inkRows = [&](int y, const char* text) {
        ClearDrawTarget();
        DrawFontText(100, y, text);
        std::vector<int> rows;
        for (int row = y - 2; row < y + 26; row++)
            if (InkOnScreen(left, row, right, row + 1) > 0) rows.push_back(row);
        return rows;
    };
    const std::vector<int> below = inkRows(116, "NORMAL"), capital = inkRows(100, "NORMAL");
    const std::vector<int> underscore = inkRows(100, "easy_0");   // left on the screen
    ASSERT_FALSE(below.empty());
    ASSERT_FALSE(capital.empty());
    ASSERT_FALSE(underscore.empty());
    // a line in the lower half of the capitals' rows, nothing above it: no bracket
    EXPECT_GT(underscore.front(), (capital.front() + capital.back()) / 2);
    int wide = 0;
    for (int x = left; x < right; x++) wide += InkOnScreen(x, underscore.front(), x + 1, underscore.back() + 1) > 0;
    EXPECT_GE(wide, 10);
    // a clear row between it and the top of the name below
    EXPECT_LT(underscore.back() + 1, below.front());
}

// The results screen draws "data/yesno.bmp" at (123, 321) and its cursor, the font's 24 px cell
// for ">" centred 10 px right of x 268, at y 360 on YES and 380 on NO: the question shows above,
// each answer just right of its cursor, and nothing under the cursor.
TEST(MkdataArt, TheSaveQuestionLeavesTheCursorRoomBesideEachAnswer) {
    const Bmp& box = Sheet("data/yesno.bmp");
    ASSERT_GT(box.width, 0);
    const int cursorLeft = 268 + 10 - 12 - 123, cursorRight = cursorLeft + 24, besideRight = cursorRight + 80;
    const int yesTop = 360 - 321, noTop = 380 - 321;
    EXPECT_GT(WordPixels(box, 0, 0, box.width, yesTop), 0) << "the question";
    EXPECT_EQ(WordPixels(box, cursorLeft, yesTop, cursorRight, box.height), 0) << "under the cursor";
    EXPECT_GT(WordPixels(box, cursorRight, yesTop, besideRight, noTop), 0) << "YES";
    EXPECT_GT(WordPixels(box, cursorRight, noTop + 4, besideRight, box.height), 0) << "NO";
    EXPECT_EQ(WordPixels(box, besideRight, yesTop, box.width, box.height), 0) << "further along the rows";
}

// The flip-book pictures keep the transparent colour around the figure, so the backdrop drawn
// behind picture 10 shows and flickers: frames 120, 122 and 124 differ beside the figure.
TEST(MkdataArt, TheTransformationBackdropShowsAroundTheFigure) {
    WorkingFolder inside(StandInFolder());
    HeadlessScreen kit("", true);
    SetTransparentColor(255, 0, 255);
    FrameProbe probe({120, 122, 124}, {{180, 40}, {460, 245}});
    playMode = PLAY_MODE_NORMAL;
    fireLatch = 0;
    PlayTransformationScene();
    for (size_t point = 0; point < 2; point++) {
        EXPECT_FALSE(probe.At(120, point) == probe.At(122, point) && probe.At(122, point) == probe.At(124, point))
            << "point " << point;
    }
}

// The roll lays a block's credit lines one over another as they fade in: each line stands on the
// transparent colour, and shows the line before it unchanged with something added, so a cross-fade
// never shows two different lines on top of each other.
TEST(MkdataArt, CreditLinesBuildOnEachOtherOnATransparentGround) {
    const Bmp& staff = Sheet("data/staff.bmp");
    ASSERT_GT(staff.width, 0);
    std::vector<Cell> lines = CellsOf(&creditLines[0][0], CREDIT_BLOCKS * CREDIT_LINES);
    ASSERT_EQ(lines.size(), size_t(CREDIT_BLOCKS * CREDIT_LINES));
    auto cellOf = [&](int block, int line) {
        for (const Cell& cell : lines)
            if (cell.cut->target + cell.index == &creditLines[block][line]) return cell;
        return Cell{};
    };
    for (int block = 0; block < CREDIT_BLOCKS; block++)
        for (int line = 0; line < CREDIT_LINES; line++) {
            SCOPED_TRACE("block " + std::to_string(block) + " line " + std::to_string(line));
            const Cell cell = cellOf(block, line);
            ASSERT_NE(cell.file, nullptr);
            int ground = 0, ink = 0, added = 0, lost = 0;
            for (int y = 0; y < cell.h; y++)
                for (int x = 0; x < cell.w; x++) {
                    Pixel p = staff.At(cell.x + x, cell.y + y);
                    ground += p == kMagenta;
                    ink += p != kMagenta;
                    if (line == 0) continue;
                    const Cell before = cellOf(block, line - 1);
                    Pixel q = staff.At(before.x + x, before.y + y);
                    lost += q != kMagenta && q != p;
                    added += q == kMagenta && p != kMagenta;
                }
            EXPECT_GT(ground, cell.w * cell.h / 2);
            EXPECT_GT(ink, 0);
            EXPECT_EQ(lost, 0);
            if (line > 0) {
                EXPECT_GT(added, 0);
            }
        }
}

// The boss time draws its digit cells (17 x 26) centred at (460, 7) and (472, 7): the top six rows
// of a cell lie above the screen, and the digits stand 12 px apart. Both digits show as much ink
// as the same digit drawn well inside the screen: none cut off, none over the other.
TEST(MkdataArt, TheBossTimeShowsBothDigitsWhole) {
    StandInScreen screen("data/baku.bmp");
    ASSERT_NE(screen.file, nullptr);
    const int32_t savedTimer = bossTimer, savedStart = bossTimerStart;
    bossTimerStart = 10000;
    for (int digit = 0; digit <= 9; digit++) {
        SCOPED_TRACE(digit);
        ClearDrawTarget();
        DrawImageAt(100, 100, smallDigitSprites[digit], 1);
        int alone = InkOnScreen(90, 90, 130, 140);
        ASSERT_GT(alone, 20);
        bossTimer = digit == 0 ? 0 : (11 * digit - 1) * 100;   // shows the digit twice
        ClearDrawTarget();
        DrawBossTime();
        EXPECT_EQ(InkOnScreen(450, 0, 480, 40), 2 * alone);
    }
    bossTimer = savedTimer;
    bossTimerStart = savedStart;
}

// At its full size the boss-break banner stands from y 120 of the field, under the banner window,
// which covers the field down to y 153 while the partner's last line shows. What the banner shows
// below the window's edge carries on from what the window hides: no row there is one colour across
// most of the field, as a band along the banner's top, cut short by the window, would be.
TEST(MkdataArt, TheBossBannerShowsNothingCutShortUnderTheBannerWindow) {
    StandInScreen screen("data/fuki.dds");
    ASSERT_NE(screen.file, nullptr);
    for (const char* path : {"data/win_1.bmp", "data/win_2.bmp", "newData/win_3.bmp", "data/win_4.bmp",
                             "data/win_5.bmp", "data/win_6.bmp"}) {
        SCOPED_TRACE(path);
        ImageHandle banner = LoadImageFile(path, 0);
        ASSERT_GT(banner, 0);
        ClearDrawTarget();
        DrawImageRotated(240, 240, 1.0, 0, banner, 1, 0);
        DrawImageAt(1, 1, bannerWindowSprite, 1);
        for (int y = 154; y < 162; y++) {
            std::map<Pixel, int> colours;
            for (int x = 0; x < 480; x++) {
                Pixel p{};
                EXPECT_TRUE(HarnessReadPixel(x, y, p.data()));
                colours[p]++;
            }
            int most = 0;
            for (const auto& [colour, count] : colours) most = std::max(most, count);
            EXPECT_LT(most, 480 * 3 / 4) << "row " << y;
        }
        ReleaseHandle(banner, 0);
    }
}

// The talk portraits are head-and-shoulders figures on the transparent colour: the field shows
// around them and below them, where the ship flies, and the partners wear other colours than the
// player character.
TEST(MkdataArt, TalkPortraitsAreFiguresThatLetTheFieldShow) {
    WorkingFolder inside(StandInFolder());
    HeadlessScreen kit("", true);
    SetTransparentColor(255, 0, 255);
    // the colour most of a portrait's pixels show
    auto mainColour = [](ImageHandle portrait, int* covered) {
        ClearDrawTarget();
        DrawImageAt(0, 0, portrait, 1);
        std::map<std::array<uint8_t, 3>, int> counts;
        *covered = 0;
        for (int y = 0; y < 397; y++)
            for (int x = 0; x < 280; x++) {
                Pixel p{};
                EXPECT_TRUE(HarnessReadPixel(x, y, p.data()));
                if (IsBlack(p)) continue;
                ++*covered;
                counts[p]++;
            }
        return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    };
    std::vector<std::string> paths = {"data/stand0.dds", "data/stand0R.dds"};
    for (int stage = 1; stage <= 6; stage++) paths.push_back("data/stand" + std::to_string(stage) + ".dds");
    Pixel player{};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ImageHandle portrait = LoadImageFile(path.c_str(), 0);
        ASSERT_GT(portrait, 0);
        int covered = 0;
        Pixel colour = mainColour(portrait, &covered);
        EXPECT_LT(covered, 280 * 397 / 2);
        // the talk window draws portraits at y 83: from y 380 of the screen down they leave the field clear
        ClearDrawTarget();
        DrawImageAt(0, 83, portrait, 1);
        EXPECT_EQ(InkOnScreen(0, 380, 280, 480), 0);
        if (path == "data/stand0.dds") {
            player = colour;
        } else if (path != "data/stand0R.dds") {
            EXPECT_NE(colour, player);
        }
        ReleaseHandle(portrait, 0);
    }
}

// The closet draws its cursor at (264 + 91 c, 34 + 89 r) on a 480-row screen. The cursor shows whole
// on every row, the fifth included; down the middle of each column the back shows five cells on its
// ground, each inside the cursor of its row with ground above and below it, and no cursor's frame
// lies over a cell.
TEST(MkdataArt, TheClosetCursorAndCellsFitTheRowsTheyAreDrawnAt) {
    const Bmp& back = Sheet("data/closet.bmp");
    const Bmp& cursor = Sheet("data/closetCur.bmp");
    ASSERT_EQ(back.height, 480);
    ASSERT_GT(cursor.width, 0);
    const int middle = cursor.width / 2;
    std::vector<int> frameRows;   // down the cursor's middle: its top and bottom bars
    for (int y = 0; y < cursor.height; y++)
        if (cursor.At(middle, y) != kMagenta) frameRows.push_back(y);
    ASSERT_GE(frameRows.size(), 2u);
    EXPECT_LT(34 + 89 * 4 + frameRows.back(), 480) << "the fifth row's cursor runs off the screen";
    const Pixel ground = back.At(0, 0);
    for (int column = 0; column < 4; column++) {
        SCOPED_TRACE("column " + std::to_string(column));
        const int x = 264 + 91 * column + middle;
        std::vector<std::pair<int, int>> cells;   // first and last row of each run off the ground
        for (int y = 34; y < 480; y++) {
            if (back.At(x, y) == ground) continue;
            if (cells.empty() || cells.back().second != y - 1) cells.push_back({y, y});
            cells.back().second = y;
        }
        ASSERT_EQ(cells.size(), 5u);
        for (int row = 0; row < 5; row++) {
            const int top = 34 + 89 * row;
            EXPECT_GT(cells[row].first, top + frameRows.front()) << "row " << row;
            EXPECT_LT(cells[row].second, top + frameRows.back()) << "row " << row;
            EXPECT_LT(cells[row].second, 479) << "row " << row << " has no ground below";
            for (int frame : frameRows)
                EXPECT_EQ(back.At(x, std::min(top + frame, 479)), ground) << "row " << row << " cursor row " << frame;
        }
    }
}

// The closet's back names the keys it reads in three lines under the dressed figure's stand, which
// ends at y 298, and left of the columns of slots, which start at x 264: each line's words stand
// apart from the next, a clear row between them, and no word lies among the columns under their
// headings.
TEST(MkdataArt, TheClosetsKeyLinesStandApartBesideTheColumns) {
    const Bmp& back = Sheet("data/closet.bmp");
    ASSERT_EQ(back.height, 480);
    EXPECT_EQ(WordPixels(back, 264, 34, back.width, back.height), 0) << "words among the columns";
    std::vector<std::pair<int, int>> lines;   // first and last row of each run of rows showing words
    for (int y = 184; y < 480; y++) {
        if (WordPixels(back, 0, y, 264, y + 1) == 0) continue;
        if (lines.empty() || lines.back().second != y - 1) lines.push_back({y, y});
        lines.back().second = y;
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GE(lines.front().first, 298) << "words over the stand";
}

// The title draws its captions at y 423, under the screens' last rows, and the cut's last row, 478,
// shares its compression blocks with the frame of the caption strip. So each caption's words, their
// outline included, keep to rows 469 to 477: dark outline in the first and the last of their rows,
// the letters' light between.
TEST(MkdataArt, TheTitleCaptionsKeepTheirOutlinedWordsToTheirBand) {
    StandInScreen screen("data/capt.dds");
    ASSERT_NE(screen.file, nullptr);
    ASSERT_EQ(titleCaptionPictureFileCount, 1);
    const PictureFile& file = titleCaptionPictureFiles[0];
    for (int c = 0; c < file.cutCount; c++) {
        const PictureCut& cut = file.cuts[c];
        SCOPED_TRACE(cut.label);
        ImageHandle caption = MakeSubImage(cut.x, cut.y, cut.w, cut.h, captionSheet);
        ASSERT_GT(caption, 0);
        ClearDrawTarget();
        DrawImageAt(0, 423, caption, 1);
        std::vector<int> rows, lightest;   // the rows showing anything, and the lightest channel in each
        for (int y = 423; y < 423 + cut.h; y++) {
            int light = -1;
            for (int x = 0; x < cut.w; x++) {
                Pixel p{};
                EXPECT_TRUE(HarnessReadPixel(x, y, p.data()));
                if (!IsBlack(p)) light = std::max({light, int(p[0]), int(p[1]), int(p[2])});
            }
            if (light < 0) continue;
            rows.push_back(y);
            lightest.push_back(light);
        }
        ASSERT_FALSE(rows.empty());
        EXPECT_GE(rows.front(), 469);
        EXPECT_LE(rows.back(), 477);
        EXPECT_LT(lightest.front(), 100) << "no outline over the letters";
        EXPECT_LT(lightest.back(), 100) << "no outline under the letters";
        EXPECT_GT(*std::max_element(lightest.begin(), lightest.end()), 200) << "no letters";
        ReleaseHandle(caption, 0);
    }
}

// Each costume part is drawn where the closet and the roulette draw it, alone on a black screen:
// the closet at (272 + 91 c, 39 + 89 r + lift) in the slot its back shows at (268 + 91 c, 38 + 89 r),
// 74 x 72 and inside the cursor; the roulette at (x + 8, 201 + lift) in its reel window at (x, 201),
// 82 wide and ending at y 285 where the labels begin. Each screen lifts each column by its own
// amount. No part shows ink outside its box, on either screen.
TEST(MkdataArt, CostumePartsKeepInsideTheirBoxesInTheClosetAndTheRoulette) {
    StandInScreen screen("data/avatar.bmp");
    ASSERT_NE(screen.file, nullptr);
    const int closetLift[4] = {9, -12, -28, -30}, reelLift[4] = {20, -1, -17, -19}, reelX = 285;
    const int partW = 66, partH = 94;
    struct Box {
        int x, y, w, h;
    };
    // Ink the part drawn at (x, y) shows outside `box`: what it shows anywhere less what it shows inside.
    auto inkOutside = [&](ImageHandle part, int x, int y, Box box) {
        ClearDrawTarget();
        DrawImageAt(x, y, part, 1);
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + partW, 640), y1 = std::min(y + partH, 480);
        const int bx0 = std::clamp(box.x, x0, x1), by0 = std::clamp(box.y, y0, y1);
        const int bx1 = std::clamp(box.x + box.w, x0, x1), by1 = std::clamp(box.y + box.h, y0, y1);
        return InkOnScreen(x0, y0, x1, y1) - InkOnScreen(bx0, by0, bx1, by1);
    };
    for (int row = 0; row < 5; row++)
        for (int column = 0; column < 4; column++) {
            SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
            const ImageHandle part = costumeSprites[row][column];
            ASSERT_GT(part, 0);
            EXPECT_EQ(inkOutside(part, 272 + 91 * column, 39 + 89 * row + closetLift[column],
                                 {268 + 91 * column, 38 + 89 * row, 74, 72}),
                      0)
                << "closet";
            EXPECT_EQ(inkOutside(part, reelX + 8, 201 + reelLift[column], {reelX, 201, 82, 285 - 201}), 0)
                << "roulette";
        }
}
