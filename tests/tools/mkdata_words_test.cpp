// The words on the stand-in pictures: only words from the generator's list, and on the screens
// the game draws, no two texts over each other and none under a picture drawn after it. The
// pictures are painted again here with the generator's own painters, which list every text they
// draw with the box its ink covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/stage/pictures.h"
#include "core/stage/stage_pictures.h"
#include "frontend/cutscenes.h"
#include "frontend/results.h"
#include "frontend/roulette.h"
#include "frontend/title_menu.h"
#include "frontend/transformation.h"
#include "tools/mkdata/picture_art.h"
#include "tools/mkdata/stand_in_words.h"
#include "tools/mkdata/text.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct Box {
    int x, y, w, h;
    bool Meets(const Box& other) const {
        return x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h;
    }
};

struct StandInPictures : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(OpenTextFonts()); }
    static void TearDownTestSuite() { CloseTextFonts(); }

    static const std::vector<PlannedPicture>& Plan() {
        static const std::vector<PlannedPicture> plan = PlanPictures();
        return plan;
    }
    static const PlannedPicture* Planned(const std::string& path) {
        for (const PlannedPicture& picture : Plan())
            if (Lower(picture.path) == Lower(path)) return &picture;
        return nullptr;
    }
    struct Painted {
        Raster raster;
        std::vector<DrawnText> texts;
    };
    // A picture as the generator paints it, with the texts it drew; painted once per test process.
    static const Painted& PaintedOnce(const PlannedPicture& picture) {
        static std::map<std::string, Painted> painted;
        auto found = painted.find(picture.path);
        if (found != painted.end()) return found->second;
        Painted& made = painted[picture.path];
        RecordDrawnTexts(&made.texts);
        made.raster = PaintPicture(picture);
        RecordDrawnTexts(nullptr);
        return made;
    }
    // Where a cell of `path` lies in its picture (nullptr: the whole picture).
    static Box CellArea(const PlannedPicture& picture, const ImageHandle* cell) {
        if (cell == nullptr) return {0, 0, picture.width, picture.height};
        for (const PictureCut* cut : picture.cuts)
            for (int i = 0; i < cut->count; i++)
                if (cut->target + i == cell) return {CutCellX(*cut, i), CutCellY(*cut, i), cut->w, cut->h};
        ADD_FAILURE() << "no such cell in " << picture.path;
        return {0, 0, 0, 0};
    }
    // The ink boxes of the texts in one cell, in the cell's own coordinates.
    static std::vector<Box> TextsIn(const std::string& path, const ImageHandle* cell) {
        const PlannedPicture* picture = Planned(path);
        EXPECT_NE(picture, nullptr) << path;
        if (picture == nullptr) return {};
        Box area = CellArea(*picture, cell);
        std::vector<Box> boxes;
        for (const DrawnText& text : PaintedOnce(*picture).texts) {
            Box box = {text.x, text.y, text.w, text.h};
            if (box.x >= area.x && box.y >= area.y && box.x + box.w <= area.x + area.w && box.y + box.h <= area.y + area.h)
                boxes.push_back({box.x - area.x, box.y - area.y, box.w, box.h});
        }
        return boxes;
    }
    // A cell as painted: its picture and where in it the cell lies.
    struct PaintedCell {
        const Raster* raster;
        Box area;
        // Whether the cell shows something at (x, y) of the cell: not the transparent colour.
        bool Shows(int x, int y) const {
            if (raster == nullptr || x < 0 || y < 0 || x >= area.w || y >= area.h) return false;
            Rgb p = PixelAt(*raster, area.x + x, area.y + y);
            return !(p.r == kMagenta.r && p.g == kMagenta.g && p.b == kMagenta.b);
        }
    };
    static PaintedCell CellOf(const std::string& path, const ImageHandle* cell) {
        const PlannedPicture* picture = Planned(path);
        if (picture == nullptr) return {nullptr, {0, 0, 0, 0}};
        return {&PaintedOnce(*picture).raster, CellArea(*picture, cell)};
    }
};

// One picture the screen may show in a place, at its top-left corner.
struct Placed {
    std::string path;
    const ImageHandle* cell;   // nullptr: the whole picture
    int x, y;
};
// The pictures that may take one place on a screen (one of them at a time), or a text the game
// sets in its font there (each character a 24 px cell centred 20 px apart, as the text painter
// draws them).
struct Place {
    std::string name;
    std::vector<Placed> pictures;
    std::vector<Box> gameText;
};

Place GameText(const std::string& name, int x, int y, const std::string& text) {
    Place place{name, {}, {}};
    for (size_t i = 0; i < text.size(); i++)
        if (text[i] != ' ') place.gameText.push_back({x + 20 * int(i) - 2, y, 24, 24});
    return place;
}

// Every cell (or the whole picture) of every file whose handles lie in first[0 .. count-1], at one place.
void Add(std::vector<Placed>& into, const PictureFile* files, int32_t fileCount, const ImageHandle* first,
         int count, int x, int y) {
    for (int32_t f = 0; f < fileCount; f++) {
        const PictureFile& file = files[f];
        if (file.whole != nullptr && file.whole >= first && file.whole < first + count)
            into.push_back({file.path, nullptr, x, y});
        for (int c = 0; c < file.cutCount; c++)
            for (int i = 0; i < file.cuts[c].count; i++) {
                const ImageHandle* cell = file.cuts[c].target + i;
                if (cell >= first && cell < first + count) into.push_back({file.path, cell, x, y});
            }
    }
}

}  // namespace

TEST_F(StandInPictures, EveryWordDrawnComesFromTheListOfStandInWords) {
    std::map<std::string, std::string> strangers;   // word -> a picture it is on
    size_t texts = 0;
    for (const PlannedPicture& picture : Plan())
        for (const DrawnText& text : PaintedOnce(picture).texts) {
            texts++;
            std::istringstream words(text.text);
            std::string word;
            while (words >> word)
                if (!IsStandInWord(word)) strangers.emplace(word, picture.path);
        }
    EXPECT_GT(texts, 0u);
    for (const auto& [word, path] : strangers) ADD_FAILURE() << "\"" << word << "\" on " << path;
}

namespace {

// Places in the order they are drawn: the texts of two places, each with any of its pictures,
// never meet, and no picture drawn later shows anything over an earlier place's text.
void ExpectEveryTextShows(const std::vector<Place>& screen) {
    struct Placement {
        std::string name;
        const Placed* picture;   // nullptr: the game's text
        std::vector<Box> boxes;
        StandInPictures::PaintedCell cell;
    };
    std::vector<std::vector<Placement>> places;
    for (const Place& place : screen) {
        std::vector<Placement> alternatives;
        if (!place.gameText.empty()) alternatives.push_back({place.name, nullptr, place.gameText, {nullptr, {}}});
        for (const Placed& picture : place.pictures) {
            Placement placement{place.name + " " + picture.path, &picture, {},
                                StandInPictures::CellOf(picture.path, picture.cell)};
            for (Box box : StandInPictures::TextsIn(picture.path, picture.cell)) {
                box.x += picture.x;
                box.y += picture.y;
                placement.boxes.push_back(box);
            }
            alternatives.push_back(placement);
        }
        places.push_back(alternatives);
    }
    for (size_t a = 0; a < places.size(); a++)
        for (size_t b = a + 1; b < places.size(); b++)
            for (const Placement& one : places[a])
                for (const Placement& later : places[b]) {
                    bool bothTheGames = one.picture == nullptr && later.picture == nullptr;   // the game's own layout
                    for (const Box& text : one.boxes) {
                        for (const Box& other : later.boxes)
                            EXPECT_FALSE(!bothTheGames && text.Meets(other))
                                << one.name << " at " << text.x << "," << text.y << " meets " << later.name << " at "
                                << other.x << "," << other.y;
                        if (later.picture == nullptr) continue;
                        int hidden = 0;
                        Box over = {later.picture->x, later.picture->y, later.cell.area.w, later.cell.area.h};
                        if (!text.Meets(over)) continue;
                        for (int y = std::max(text.y, over.y); y < std::min(text.y + text.h, over.y + over.h); y++)
                            for (int x = std::max(text.x, over.x); x < std::min(text.x + text.w, over.x + over.w); x++)
                                hidden += later.cell.Shows(x - over.x, y - over.y);
                        EXPECT_EQ(hidden, 0) << one.name << " at " << text.x << "," << text.y << " under " << later.name;
                    }
                }
}

// The attract demo lays its caption over the scenes before stages 1 to 6 and over the
// transformation: blinking at (1, 393) and the caption strip at (1, 423).
std::vector<Place> DemoCaptions() {
    return {{"demo caption", {{"data/demodemo.dds", nullptr, 1, 393}}, {}},
            {"caption strip", {{"data/capt.dds", &captionStrip, 1, 423}}, {}}};
}

}  // namespace

// A scene draws its panel, the frame over it, then the name plate and the line; the opening's
// lead-in picture covers all of it on purpose and is left out.
TEST_F(StandInPictures, EveryTextShowsInTheStoryScenes) {
    for (int scene = 0; scene < SCENE_COUNT; scene++) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        const CutsceneScript& script = cutsceneScripts[scene];
        std::vector<Place> screen = {{"panel", {}, {}}, {"frame", {}, {}}, {"plate", {}, {}}, {"line", {}, {}}};
        Add(screen[0].pictures, script.files, script.fileCount, cutscenePanels, SCENE_PANELS_MAX, SCENE_PANEL_X,
            SCENE_PANEL_Y);
        Add(screen[1].pictures, script.files, script.fileCount, cutsceneFrames, SCENE_FRAME_PICTURES, 0, 0);
        Add(screen[2].pictures, script.files, script.fileCount, namePlates, NAME_PLATE_COUNT, SCENE_PLATE_X,
            SCENE_PLATE_Y);
        Add(screen[3].pictures, script.files, script.fileCount, cutsceneStrips, SCENE_STRIPS_MAX, SCENE_STRIP_X,
            SCENE_STRIP_Y);
        for (const Place& place : screen) ASSERT_FALSE(place.pictures.empty()) << place.name;
        if (scene >= 1 && scene <= 6)
            for (const Place& caption : DemoCaptions()) screen.push_back(caption);
        ExpectEveryTextShows(screen);
    }
    const PictureFile* files = transformationPictureFiles;
    const int32_t count = transformationPictureFileCount;
    std::vector<Place> screen = {{"picture", {}, {}}, {"frame", {}, {}}, {"plate", {}, {}}, {"line", {}, {}}};
    Add(screen[0].pictures, files, count, transformationBackdropA, TRANSFORMATION_BACKDROPS, SCENE_PANEL_X, SCENE_PANEL_Y);
    Add(screen[0].pictures, files, count, transformationBackdropB, TRANSFORMATION_BACKDROPS, SCENE_PANEL_X, SCENE_PANEL_Y);
    Add(screen[0].pictures, files, count, flipBookPictures, FLIP_BOOK_PICTURES, SCENE_PANEL_X, SCENE_PANEL_Y);
    Add(screen[1].pictures, files, count, &transformationFrame, 1, 0, 0);
    Add(screen[2].pictures, files, count, &transformationPlate, 1, SCENE_PLATE_X, SCENE_PLATE_Y);
    Add(screen[3].pictures, files, count, &transformationCaption, 1, SCENE_STRIP_X, SCENE_STRIP_Y);
    for (const Place& caption : DemoCaptions()) screen.push_back(caption);
    ExpectEveryTextShows(screen);
}

// The machine at (150, 132); one reel at x 285 or two at 203 and 367, each its window at y 201,
// the costume 8 px in at its column's lift, and the labels at (x - 11, 285) and (x - 11, 314). The
// window ends above the labels, and the machine says what was won above the reels.
TEST_F(StandInPictures, TheRouletteShowsEveryTextAndSaysACostumeWasWon) {
    const PictureFile* files = roulettePictureFiles;
    const int32_t count = roulettePictureFileCount;
    const int lift[4] = {20, -1, -17, -19};
    for (const std::vector<int>& reels : {std::vector<int>{285}, std::vector<int>{203, 367}}) {
        SCOPED_TRACE(std::to_string(reels.size()) + " reels");
        std::vector<Place> screen = {{"back", {}, {}}, {"machine", {}, {}}};
        Add(screen[0].pictures, files, count, &rouletteBackground, 1, 0, 0);
        Add(screen[1].pictures, files, count, &rouletteMachine, 1, 150, 132);
        for (int x : reels) {
            const std::string at = " at " + std::to_string(x);
            screen.push_back({"window" + at, {}, {}});
            Add(screen.back().pictures, files, count, &rouletteWindow, 1, x, 201);
            screen.push_back({"costume" + at, {}, {}});
            for (int column = 0; column < 4; column++)
                for (int row = 1; row <= 4; row++)
                    Add(screen.back().pictures, commonPictureFiles, commonPictureFileCount, &costumeSprites[row][column],
                        1, x + 8, 201 + lift[column]);
            screen.push_back({"row" + at, {}, {}});
            Add(screen.back().pictures, files, count, rouletteRowLabels, ROULETTE_LABELS, x - 11, 285);
            screen.push_back({"column" + at, {}, {}});
            Add(screen.back().pictures, files, count, rouletteColumnLabels, ROULETTE_LABELS, x - 11, 314);
        }
        ExpectEveryTextShows(screen);
    }
    std::vector<Box> said = TextsIn("data/rulet.dds", nullptr);
    ASSERT_FALSE(said.empty());
    for (const Box& box : said) EXPECT_LE(132 + box.y + box.h, 201) << "above the reels";
    PaintedCell window = CellOf("data/ruletCur.bmp", nullptr);
    for (int y = 0; y < 120; y++) EXPECT_EQ(window.Shows(41, y), 201 + y < 285) << "window row " << y;
}

// The results screen draws the save question at (123, 321) and its cursor, then its texts in the
// font.
TEST_F(StandInPictures, EveryTextShowsOnTheResultsScreen) {
    std::vector<Place> screen = {{"question", {}, {}}};
    Add(screen[0].pictures, resultsPictureFiles, resultsPictureFileCount, &yesNoPicture, 1, 123, 321);
    for (const Place& text :
         {GameText("yes", 268, 360, ">"), GameText("no", 268, 380, ">"), GameText("heading", 241, 159, "HI      "),
          GameText("heading", 230, 159, "  -SCORE"), GameText("score", 241, 228, "SCORE"),
          GameText("outcome", 232, 77, "GAME OVER")})
        screen.push_back(text);
    ExpectEveryTextShows(screen);
}

// The title: the main menu, and the dimmed title under the level, practice, configuration and
// (empty) replay screens, their texts, then their captions. The glows added over the logo and
// the subtitle as they appear hide nothing and are left out.
TEST_F(StandInPictures, EveryTextShowsOnTheTitle) {
    const PictureFile* files = titlePictureFiles;
    const int32_t count = titlePictureFileCount;
    std::vector<Place> title = {{"back", {}, {}}, {"logo", {}, {}}, {"character", {}, {}}, {"subtitle", {}, {}}};
    Add(title[0].pictures, files, count, &titleBackPicture, 1, 0, 0);
    Add(title[1].pictures, files, count, &titleLogo, 1, 0, 0);
    Add(title[2].pictures, files, count, &titleCharacterB, 1, 360, 0);
    Add(title[3].pictures, files, count, &titleSubtitle, 1, 243, 430);

    std::vector<Place> menu = title;
    const char* const entries[] = {"START", "REPLAY", "PRACTICE", "CLOSET", "CONFIG", "END"};
    for (int i = 0; i < 6; i++) {
        menu.push_back(GameText(entries[i], 100, 276 + 24 * i, entries[i]));
        menu.push_back(GameText("cursor", 84, 276 + 24 * i, ">"));
    }
    ExpectEveryTextShows(menu);

    Place captions[2] = {{"left caption", {}, {}}, {"right caption", {}, {}}};
    Add(captions[0].pictures, titleCaptionPictureFiles, titleCaptionPictureFileCount, &titleCaptionLeft, 1, 1, 423);
    Add(captions[1].pictures, titleCaptionPictureFiles, titleCaptionPictureFileCount, &titleCaptionRight, 1, 367, 423);
    std::vector<Place> levels = title;
    levels.push_back(GameText("heading", 156, 64, "LEVEL SELECTION"));
    const char* const difficulties[] = {"EASY", "NORMAL", "HARD", "INSANE"};
    for (int i = 0; i < 4; i++) {
        levels.push_back(GameText(difficulties[i], 172, 128 + 64 * i, difficulties[i]));
        levels.push_back(GameText("cursor", 156, 128 + 64 * i, ">"));
    }
    std::vector<Place> practice = title;
    practice.push_back(GameText("stage", 172, 176, "STAGE"));
    practice.push_back({"number", {}, {{50 + 24 * 9, 176, 24, 24}, {50 + 24 * 10, 176, 24, 24}}});   // places 9 and 10
    practice.push_back(GameText("cursor", 156, 176, ">"));
    std::vector<Place> replays = title;
    replays.push_back(GameText("empty list", 16, 3, "NOTHING"));
    for (std::vector<Place>* screen : {&levels, &practice, &replays}) {
        screen->push_back(captions[0]);
        screen->push_back(captions[1]);
        ExpectEveryTextShows(*screen);
    }
    std::vector<Place> configuration = title;
    configuration.push_back(GameText("pad", 172, 176, "PAD"));
    configuration.push_back(GameText("keyboard", 172, 240, "KEYBOARD"));
    configuration.push_back(GameText("cursor", 156, 240, ">"));
    ExpectEveryTextShows(configuration);
}

// The closet names every key it reads: LEFT/RIGHT picks the part, UP/DOWN the costume, Z leaves.
// Its words lie on the screen beside the columns of slots, which start at x 264, and under the
// dressed figure's stand, which ends at y 298.
TEST_F(StandInPictures, TheClosetNamesEveryKeyItReads) {
    const PlannedPicture* back = Planned("data/closet.bmp");
    ASSERT_NE(back, nullptr);
    std::string help;
    for (const DrawnText& text : PaintedOnce(*back).texts) {
        if (text.text.find(':') == std::string::npos) continue;   // the headings
        help += text.text + "\n";
        EXPECT_GE(text.x, 0) << text.text;
        EXPECT_LE(text.x + text.w, 264) << text.text;
        EXPECT_GE(text.y, 298) << text.text;
        EXPECT_LE(text.y + text.h, 480) << text.text;
    }
    for (const char* key : {"LEFT/RIGHT: PART", "UP/DOWN: DRESS", "Z: DONE"})
        EXPECT_NE(help.find(key), std::string::npos) << key << " in:\n" << help;
}

// The talk window at (1, 0), a tail at (192, 121) and the line at (12, 10), then the pictures of
// the speakers at rest (leaning either way): the player character from x -110 or -70 at y 83
// with a new face 193 px in at y 193, the partner from x 154 or 194, the last stage's extra
// pictures at (135, 123). The boss banner at its full size over the middle of the field, then
// the banner window at (1, 1) and the stage's last line at (12, 22).
TEST_F(StandInPictures, EveryTextShowsInTheTalkWindowsAndTheBanner) {
    const char* const banners[6] = {"data/win_1.bmp", "data/win_2.bmp", "newData/win_3.bmp",
                                    "data/win_4.bmp", "data/win_5.bmp", "data/win_6.bmp"};
    for (int stage = 1; stage <= 6; stage++) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const std::string talk = "data/kaiwa" + std::to_string(stage) + ".bmp";
        std::vector<Place> window = {{"window", {{"data/fuki.dds", &talkWindowSprite, 1, 0}}, {}},
                                     {"tail",
                                      {{"data/fuki.dds", &talkTailLeftSprite, 192, 121},
                                       {"data/fuki.dds", &talkTailRightSprite, 192, 121}},
                                      {}},
                                     {"line", {}, {}},
                                     {"player", {}, {}},
                                     {"face", {}, {}},
                                     {"partner", {}, {}},
                                     {"extra", {}, {}}};
        std::vector<Place> banner = {{"banner", {{banners[stage - 1], nullptr, 0, 120}}, {}},
                                     {"window", {{"data/fuki.dds", &bannerWindowSprite, 1, 1}}, {}},
                                     {"line", {}, {}}};
        for (int32_t t = 0; t < stagePictureFileCount; t++) {
            const PictureFile& file = stagePictureFiles[t];
            if (Lower(file.path) == talk) {
                Add(window[2].pictures, &file, 1, talkStrips, 16, 12, 10);
                Add(banner[2].pictures, &file, 1, talkStrips, 16, 12, 22);
            }
            if (Lower(file.path) == "data/stand" + std::to_string(stage) + ".dds")
                for (int x : {154, 194}) window[5].pictures.push_back({file.path, nullptr, x, 83});
            if (stage == 6) Add(window[6].pictures, &file, 1, &portraitSprites[9], 5, 135, 123);
        }
        for (int x : {-110, -70}) {
            Add(window[3].pictures, commonPictureFiles, commonPictureFileCount, &portraitSprites[0], 1, x, 83);
            Add(window[3].pictures, commonPictureFiles, commonPictureFileCount, &portraitSprites[7], 1, x, 83);
            Add(window[4].pictures, commonPictureFiles, commonPictureFileCount, &portraitSprites[3], 4, x + 193, 193);
            Add(window[4].pictures, commonPictureFiles, commonPictureFileCount, &portraitSprites[8], 1, x + 193, 193);
        }
        ASSERT_FALSE(window[2].pictures.empty());
        ASSERT_EQ(window[5].pictures.size(), 2u);
        ExpectEveryTextShows(window);
        ExpectEveryTextShows(banner);
    }
}
