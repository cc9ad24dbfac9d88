#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/draw/panel.h"
#include "core/io/replay.h"
#include "core/stage/pictures.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "frontend/closet.h"
#include "frontend/title_menu.h"
#include "tests/frontend/frontend_scratch.h"
#include "tests/frontend/headless_screen.h"
#include "tests/tools/mkdata_fixture.h"

namespace {

// Script frame f is what the title reads in its frame f + 2 (each frame reads the keys of the
// pump before the previous present); Escape and Space are seen one frame earlier, at its end.
// Menu keys count from title frame 95 on, so the scripts below start at frame 100.
struct TitleMenuTest : FrontendScratchTest {
    void SetUp() override
    {
        FrontendScratchTest::SetUp();
        levelCursor = DIFFICULTY_NORMAL;
        titleState = TITLE_MAIN_MENU;
        playMode = PLAY_MODE_NORMAL;
        difficulty = DIFFICULTY_NORMAL;
        stage = 0;
        quitGame = 0;
        leaveStage = 0;
        keyboardOnly = 0;
        fireLatch = 1;
        for (int32_t& limit : practiceStageLimit) limit = 6;
        std::memset(costumeAvailable, 0, sizeof costumeAvailable);
        for (uint8_t& column : costumeAvailable[0]) column = 1;
        std::memset(costumeChoice, 0, sizeof costumeChoice);
        std::memset(replayBuffer, 0, sizeof replayBuffer);
    }
    void TearDown() override
    {
        ClearReplayNameList(&replayNameList);
        quitGame = 0;
        leaveStage = 0;
        stage = 0;
        FrontendScratchTest::TearDown();
    }
    static int32_t Run(const std::string& script)
    {
        HeadlessScreen kit(script);
        titleState = TITLE_MAIN_MENU;   // as the outer loop sets it before every run
        RunTitleMenu();
        ClearReplayNameList(&replayNameList);
        return HarnessPresentedFrames();
    }
};

struct Outcome {
    int32_t quit, mode, level, firstStage, miss;
};

bool operator==(const Outcome& a, const Outcome& b)
{
    return a.quit == b.quit && a.mode == b.mode && a.level == b.level && a.firstStage == b.firstStage &&
           a.miss == b.miss;
}
std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << "quit " << o.quit << " mode " << o.mode << " difficulty " << o.level << " stage " << o.firstStage
               << " miss " << o.miss;
}

Outcome Now() { return {quitGame, playMode, difficulty, stage, missCount}; }

// Main menu: 0 START, 1 REPLAY, 2 PRACTICE, 3 CLOSET, 4 CONFIG, 5 END ("up" from START).
TEST_F(TitleMenuTest, EveryModeAndLevelIsReachedFromTheMenu)
{
    struct Case {
        const char* name;
        std::initializer_list<const char*> keys;
        int32_t practiceLimit;
        Outcome expected;
    };
    const Case cases[] = {
        {"start on the remembered level", {"z", "z"}, 6, {0, PLAY_MODE_NORMAL, DIFFICULTY_NORMAL, 1, 0}},
        {"start on easy", {"z", "up", "z"}, 6, {0, PLAY_MODE_NORMAL, DIFFICULTY_EASY, 1, 0}},
        {"start on insane, wrapping up", {"z", "up", "up", "z"}, 6, {0, PLAY_MODE_NORMAL, DIFFICULTY_INSANE, 1, 0}},
        {"start on hard", {"z", "down", "z"}, 6, {0, PLAY_MODE_NORMAL, DIFFICULTY_HARD, 1, 0}},
        {"practice stage 3", {"down", "down", "z", "z", "right", "right", "z"}, 6,
         {0, PLAY_MODE_PRACTICE, DIFFICULTY_NORMAL, 3, 50}},
        {"practice wraps left to the limit", {"down", "down", "z", "z", "left", "z"}, 4,
         {0, PLAY_MODE_PRACTICE, DIFFICULTY_NORMAL, 4, 50}},
        {"practice wraps right to stage 1", {"down", "down", "z", "z", "right", "right", "z"}, 2,
         {0, PLAY_MODE_PRACTICE, DIFFICULTY_NORMAL, 1, 50}},
        {"a limit of 1 keeps stage 1", {"down", "down", "z", "z", "left", "right", "left", "z"}, 1,
         {0, PLAY_MODE_PRACTICE, DIFFICULTY_NORMAL, 1, 50}},
        // hand-edited limits: no stage 0, no stage 7
        {"a limit of 0 offers stage 1", {"down", "down", "z", "z", "left", "z"}, 0,
         {0, PLAY_MODE_PRACTICE, DIFFICULTY_NORMAL, 1, 50}},
        {"a limit of 9 offers up to 6", {"down", "down", "z", "z", "left", "z"}, 9,
         {0, PLAY_MODE_PRACTICE, DIFFICULTY_NORMAL, 6, 50}},
        {"END", {"up", "z"}, 6, {1, PLAY_MODE_NORMAL, DIFFICULTY_NORMAL, 0, 0}},
        {"warp leaves the level screen", {"z", "x", "up", "z"}, 6, {1, PLAY_MODE_NORMAL, DIFFICULTY_NORMAL, 0, 0}},
        {"warp leaves the practice screen", {"down", "down", "z", "z", "x", "up", "z"}, 6,
         {1, PLAY_MODE_PRACTICE, DIFFICULTY_NORMAL, 0, 50}},
        {"Space leaves the level screen in normal mode", {"down", "z", "space", "up", "z"}, 6,
         {1, PLAY_MODE_NORMAL, DIFFICULTY_NORMAL, 0, 0}},
        {"Space leaves the practice screen", {"down", "down", "z", "z", "space", "up", "z"}, 6,
         {1, PLAY_MODE_NORMAL, DIFFICULTY_NORMAL, 0, 0}},
        {"Space leaves the replay list", {"down", "z", "z", "space", "up", "z"}, 6,
         {1, PLAY_MODE_NORMAL, DIFFICULTY_NORMAL, 0, 0}},
        {"the empty replay list returns to the menu on fire", {"down", "z", "z", "z", "up", "z"}, 6,
         {1, PLAY_MODE_NORMAL, DIFFICULTY_NORMAL, 0, 0}},
        {"warp leaves the empty replay list in replay mode", {"down", "z", "z", "x", "up", "z"}, 6,
         {1, PLAY_MODE_REPLAY, DIFFICULTY_NORMAL, 0, 0}},
        {"Escape", {"escape"}, 6, {1, PLAY_MODE_NORMAL, DIFFICULTY_NORMAL, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        practiceStageLimit[DIFFICULTY_NORMAL] = c.practiceLimit;
        missCount = 7;
        Run(PressEach(c.keys));
        EXPECT_EQ(Now(), c.expected);
        TearDown();
    }
}

TEST_F(TitleMenuTest, TheLevelRowIsRememberedBetweenRuns)
{
    Run(PressEach({"z", "down", "z"}));
    EXPECT_EQ(difficulty, DIFFICULTY_HARD);
    EXPECT_EQ(levelCursor, DIFFICULTY_HARD);
    difficulty = DIFFICULTY_EASY;
    Run(PressEach({"z", "down", "z"}));
    EXPECT_EQ(difficulty, DIFFICULTY_INSANE);
}

TEST_F(TitleMenuTest, IntroSkipAndTheKeysIgnoredUnderTheWhiteFlash)
{
    // With the intro run out, the menu opens at title frame 79 and keys count from frame 95.
    // Down in frame 94 is lost, so fire starts a game; down in frame 95 moves to REPLAY.
    Run("92 down\n93\n120 z\n121\n130 z\n131\n");
    EXPECT_EQ(playMode, PLAY_MODE_NORMAL);
    EXPECT_EQ(quitGame, 0);
    // down in frame 95: REPLAY, NORMAL, the empty list, whose fire goes back to the menu in normal
    // mode; left alone there, the demo starts 640 frames later
    int32_t frames = Run("93 down\n94\n120 z\n121\n130 z\n131\n140 z\n141\n");
    EXPECT_EQ(playMode, PLAY_MODE_DEMO);
    EXPECT_EQ(frames, 142 + 640);
    quitGame = 0;

    // Fire in the intro jumps to the menu frame: keys then count 16 frames later.
    fireLatch = 0;
    frames = Run("10 z\n11\n30 up\n31\n40 z\n41\n");
    EXPECT_EQ(quitGame, 1);   // up to END, fire in frame 42
    EXPECT_EQ(frames, 41);    // END leaves at once, before the frame is presented
}

TEST_F(TitleMenuTest, SpaceCancelsAChoiceMadeInTheSameFrame)
{
    // Fire read at the start of title frame 112, Space seen at its end: no game, back to the menu.
    Run("100 z\n101\n110 z\n111 z space\n112\n" + PressEach({"up", "z"}, 130));
    EXPECT_EQ(quitGame, 1);
    EXPECT_EQ(playMode, PLAY_MODE_NORMAL);
}

TEST_F(TitleMenuTest, TheDemoStartsAfter640IdleFrames)
{
    WriteFile("option/mihon.rpy", std::string(40, '\x04'));
    playMode = PLAY_MODE_PRACTICE;
    difficulty = DIFFICULTY_INSANE;
    int32_t frames = Run("");
    EXPECT_EQ(frames, 641);   // the intro counts; the demo frame is still drawn
    EXPECT_EQ(Now(), (Outcome{0, PLAY_MODE_DEMO, DIFFICULTY_NORMAL, 1, 0}));
    EXPECT_EQ(replayBuffer[39], 4);
    EXPECT_EQ(replayBuffer[40], '0');   // past the file's end

    // A key in the menu starts the count again.
    frames = Run(PressEach({"down", "up"}, 300));
    EXPECT_EQ(frames, 312 + 640);   // idle frame 1 is the frame that read the key
}

// Fire read in the frame in which the idle count has run out chooses the entry under the cursor,
// as in any other frame, and the demo does not start.
TEST_F(TitleMenuTest, AFirePressInTheDemosFrameIsAChoice)
{
    struct Case {
        const char* name;
        std::initializer_list<const char*> moves;   // the cursor's last move starts the idle count
        int32_t screen, mode;
    };
    const Case cases[] = {
        {"START", {"down", "up"}, TITLE_LEVEL, PLAY_MODE_NORMAL},
        {"REPLAY", {"down"}, TITLE_LEVEL, PLAY_MODE_REPLAY},
        {"PRACTICE", {"down", "down"}, TITLE_LEVEL, PLAY_MODE_PRACTICE},
        {"CLOSET", {"down", "down", "down"}, TITLE_CLOSET, PLAY_MODE_NORMAL},
        {"CONFIG", {"up", "up"}, TITLE_CONFIG, PLAY_MODE_NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        titleState = TITLE_MAIN_MENU;
        playMode = PLAY_MODE_NORMAL;
        stage = 0;
        fireLatch = 1;
        const int32_t lastMove = 100 + 10 * (int32_t(c.moves.size()) - 1);   // script frame
        const int32_t demoFrame = lastMove + 2 + TITLE_DEMO_IDLE;             // title frame
        HeadlessScreen kit(PressEach(c.moves) + PressEach({"z"}, demoFrame - 2));
        BeginTitleRun();
        int32_t frame = 0, over = 0;
        while (over == 0 && titleState == TITLE_MAIN_MENU && frame < demoFrame + 10) {
            over = RunTitleFrame();
            frame++;
        }
        EndTitleRun();
        EXPECT_EQ(frame, demoFrame);
        EXPECT_EQ(over, 0);
        EXPECT_EQ(titleState, c.screen);
        EXPECT_EQ(playMode, c.mode);
        EXPECT_EQ(stage, c.screen == TITLE_LEVEL ? 1 : 0);
    }
}

TEST_F(TitleMenuTest, AReplayIsChosenFromItsDifficultysList)
{
    WriteFile("replay/hard/b.rpy", "BBBB");
    WriteFile("replay/hard/a.rpy", "AAAA");
    WriteFile("replay/normal/n.rpy", "NNNN");
    // REPLAY, HARD, second row (down, then up and down again over the wrap)
    Run(PressEach({"down", "z", "down", "z", "down", "up", "up", "down", "down", "z"}));
    EXPECT_EQ(Now(), (Outcome{0, PLAY_MODE_REPLAY, DIFFICULTY_HARD, 1, 0}));
    EXPECT_EQ(replayCount, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(replayBuffer), 6), "BBBB00");
}

TEST_F(TitleMenuTest, TheReplayListWindowFollowsTheCursor)
{
    for (int32_t i = 0; i < 31; ++i) WriteFile("replay/normal/r" + std::to_string(100 + i) + ".rpy", "R");
    // up from the first row wraps to the last: the window shows the 25 rows 6..30
    Run(PressEach({"down", "z", "z", "up", "z"}));
    EXPECT_EQ(replayCount, 31);
    EXPECT_EQ(replayTopRow, 6);
    EXPECT_EQ(replayRowsShown, REPLAY_ROWS);
    EXPECT_EQ(replayBuffer[0], 'R');
}

TEST_F(TitleMenuTest, PadSettingIsSavedOnLeaving)
{
    std::filesystem::create_directory("Option");
    Run(PressEach({"up", "up", "z", "down", "z", "up", "z"}));   // CONFIG, KEYBOARD, leave, END
    EXPECT_EQ(keyboardOnly, 1);
    EXPECT_EQ(ReadFile("Option/usepad.dat"), "1\n");
    // warp leaves too, and an untouched setting is written as it is
    Run(PressEach({"up", "up", "x", "up", "z"}));
    EXPECT_EQ(keyboardOnly, 1);
    EXPECT_EQ(ReadFile("Option/usepad.dat"), "1\n");
}

// The logo flash starts at 255 in title frame 112 and is already one step down when first drawn;
// sixteen steps later it has passed below 0 and stays there, with the logo shown. The subtitle
// follows at 128.
TEST_F(TitleMenuTest, TheLogoAndSubtitleFlashFromTheirFrames)
{
    HeadlessScreen kit("");
    BeginTitleRun();
    std::map<int32_t, std::pair<int32_t, int32_t>> flashes;   // by stageFrame, after the frame
    for (int32_t frame = 1; frame <= 170; ++frame) {
        ASSERT_EQ(RunTitleFrame(), 0);
        flashes[stageFrame] = {titleRun.logoFlash, titleRun.subtitleFlash};
    }
    EndTitleRun();
    const std::pair<int32_t, std::pair<int32_t, int32_t>> expected[] = {
        {111, {256, 256}}, {112, {239, 256}}, {126, {15, 256}}, {127, {-1, 256}},
        {128, {-1, 239}},  {143, {-1, -1}},   {160, {-1, -1}},
    };
    for (const auto& [at, values] : expected) {
        EXPECT_EQ(flashes[at].first, values.first) << "logo at " << at;
        EXPECT_EQ(flashes[at].second, values.second) << "subtitle at " << at;
    }
}

// Every blended draw is reset: a plain rectangle painted after any title frame comes out at full
// strength, through the intro fades, the white flash and the logo flashes.
TEST_F(TitleMenuTest, NoBlendOutlivesATitleFrame)
{
    HeadlessScreen kit("", true);
    BeginTitleRun();
    for (int32_t frame = 1; frame <= 150; ++frame) {
        ASSERT_EQ(RunTitleFrame(), 0);
        PaintRectangle(0, 0, 640, 480, MakeColorCode(200, 0, 0), 1);
        uint8_t rgb[3];
        ASSERT_TRUE(HarnessReadPixel(600, 470, rgb));
        ASSERT_EQ(rgb[0], 200) << "after title frame " << frame;
    }
    EndTitleRun();
}

}  // namespace

// The stand-in folder drawn on a headless screen with the common picture files at `paths` loaded
// and the title's pictures cut, for the life of the object.
struct StandInTitle {
    explicit StandInTitle(std::initializer_list<const char*> paths) : inside(StandInFolder()), kit("", true)
    {
        SetTransparentColor(255, 0, 255);
        for (const char* path : paths)
            for (int32_t f = 0; f < commonPictureFileCount; ++f)
                if (std::string(commonPictureFiles[f].path) == path) files.push_back(&commonPictureFiles[f]);
        EXPECT_EQ(files.size(), paths.size());
        for (const PictureFile* file : files) LoadPictureFile(*file);
        BeginTitleRun();
    }
    ~StandInTitle()
    {
        EndTitleRun();
        for (const PictureFile* file : files) ReleasePictureFile(*file);
        ClearReplayNameList(&replayNameList);
    }
    WorkingFolder inside;
    HeadlessScreen kit;
    std::vector<const PictureFile*> files;
};

std::vector<uint8_t> ScreenPixels()
{
    std::vector<uint8_t> pixels(640 * 480 * 3);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) EXPECT_TRUE(HarnessReadPixel(x, y, &pixels[(y * 640 + x) * 3]));
    return pixels;
}

// In the stand-in folder, each caption the title cuts from the caption sheet shows its words from
// screen row 469 on and leaves the rows above transparent.
TEST(TitleMenuPictures, EveryCaptionTheTitleCutsShowsItsWordsAtItsFoot)
{
    StandInTitle title({"data/capt.dds"});
    for (int32_t f = 0; f < titleCaptionPictureFileCount; ++f) {
        const PictureFile& file = titleCaptionPictureFiles[f];
        for (int32_t c = 0; c < file.cutCount; ++c) {
            const PictureCut& cut = file.cuts[c];
            SCOPED_TRACE(cut.label);
            ClearDrawTarget();
            DrawImageAt(0, 0, *cut.target, 1);
            const int32_t wordsFrom = 469 - 423;   // the captions are drawn at y 423
            int32_t above = 0, lettering = 0;
            for (int32_t y = 0; y < cut.h; ++y)
                for (int32_t x = 0; x < cut.w; ++x) {
                    uint8_t rgb[3];
                    ASSERT_TRUE(HarnessReadPixel(x, y, rgb));
                    if (y < wordsFrom) above += rgb[0] + rgb[1] + rgb[2] > 0;
                    else lettering += rgb[0] > 160;
                }
            EXPECT_EQ(above, 0);
            EXPECT_GT(lettering, 100);
        }
    }
}

// The replay list scrolled to the end of a full difficulty, the window following its cursor to the
// last row, drawn by the screen itself on a black screen: every name and the cursor show exactly as
// they show drawn alone, and nothing of the list reaches the captions, whose rows from y 423 show
// the captions alone.
TEST(TitleMenuPictures, NoRowOfTheReplayListReachesTheCaptions)
{
    StandInTitle title({"data/capt.dds", "data/font.dds"});
    std::vector<std::string> names;
    for (int32_t i = 0; i < REPLAY_ROWS + 2; ++i) names.push_back("normal_00000" + std::to_string(5100 + i) + ".rpy");
    names.back() = "hard_J|Q$jq{}()@;,123456.rpy";   // as long as a listed name comes, the font's lowest letters
    replayCount = TakeReplayNames(names, &replayNameList);
    ASSERT_EQ(replayCount, REPLAY_ROWS + 2);
    titleRun.cursor = replayCount - 1;
    replayTopRow = 0;
    inputBits = 0;
    ClearDrawTarget();
    RunReplayList();
    ASSERT_EQ(replayTopRow, replayCount - REPLAY_ROWS);
    const std::vector<uint8_t> screen = ScreenPixels();
    ClearDrawTarget();
    for (int32_t row = 0; row < REPLAY_ROWS; ++row) DrawFontText(40, 3 + 16 * row, names[replayTopRow + row].c_str());
    DrawFontText(16, 3 + 16 * (REPLAY_ROWS - 1), ">");
    const std::vector<uint8_t> alone = ScreenPixels();
    for (int32_t row = 0; row < REPLAY_ROWS; ++row) {
        int32_t ink = 0, changed = 0;
        for (int32_t y = 3 + 16 * row; y < 3 + 16 * row + 24 && y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x) {
                const uint8_t* own = &alone[(y * 640 + x) * 3];
                if (own[0] == 0 && own[1] == 0 && own[2] == 0) continue;
                ink++;
                changed += std::memcmp(own, &screen[(y * 640 + x) * 3], 3) != 0;
            }
        EXPECT_GT(ink, 0) << "row " << row;
        EXPECT_EQ(changed, 0) << "row " << row;
    }
    ClearDrawTarget();
    DrawImageAt(1, 423, titleCaptionLeft, 1);
    DrawImageAt(367, 423, titleCaptionRight, 1);
    const std::vector<uint8_t> captions = ScreenPixels();
    const size_t captionsFrom = 423 * 640 * 3;
    int32_t differ = 0;
    for (size_t i = captionsFrom; i < captions.size(); ++i) differ += captions[i] != screen[i];
    EXPECT_EQ(differ, 0);
}
