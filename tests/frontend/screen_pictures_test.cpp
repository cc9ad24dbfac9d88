// Every screen outside play gives back every picture it loaded when it returns, the sheets its
// pictures are cut from included: the kit's count of live picture handles is back where it was
// before the screen. The screens run headless on the stand-in pictures, in a scratch folder that
// sees the stand-in's data folder, so what they write stays the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/io/replay.h"
#include "core/stage/pictures.h"
#include "core/stage/stage_pictures.h"
#include "core/world/globals.h"
#include "frontend/closet.h"
#include "frontend/cutscenes.h"
#include "frontend/results.h"
#include "frontend/scenes.h"
#include "frontend/title_menu.h"
#include "game/main_loop.h"
#include "platform/harness.h"
#include "platform/random.h"
#include "tests/frontend/frontend_scratch.h"
#include "tests/frontend/headless_screen.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/tools/mkdata_fixture.h"

namespace {

// One screen run to its return: the set-up before it, its input script, and the run itself with
// what it must have done.
struct ScreenCase {
    const char* name;
    std::string script;
    void (*setUp)();
    void (*run)();
};

void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.name; }

void PlayedThrough(int32_t scene)
{
    stage = scene;
    EXPECT_EQ(PlayCutscene(scene), 1);
}

const ScreenCase screenCases[] = {
    {"Opening", "", [] {}, [] { PlayedThrough(SCENE_OPENING); }},
    {"Scene1", "", [] {}, [] { PlayedThrough(1); }},
    {"Scene2", "", [] {}, [] { PlayedThrough(2); }},
    {"Scene3", "", [] {}, [] { PlayedThrough(3); }},
    {"Scene4", "", [] {}, [] { PlayedThrough(4); }},
    {"Scene5", "", [] {}, [] { PlayedThrough(5); }},
    {"Scene6", "", [] {}, [] { PlayedThrough(6); }},
    {"EndingScene", "", [] {}, [] { PlayedThrough(SCENE_ENDING); }},
    {"SceneCutShortByFire", "0\n300 z\n", [] { stage = 3; }, [] { EXPECT_EQ(PlayCutscene(3), 0); }},
    {"Transformation", "", [] { stage = 1; }, [] { PlayTransformationScene(); }},
    {"EndingAndStaffRoll", "", [] {},
     [] {
         PlayEnding();
         EXPECT_EQ(gameAborted, 0);
     }},
    {"Roulette", "",
     [] {
         wonCostume[0] = 13;
         wonCostume[1] = 6;
         GameSrand(1234);
     },
     [] { RunCostumeRoulette(); }},
    // CLOSET, one column right, warp back (saving the choice, which fails here with no option
    // folder); then the demo starts by itself.
    {"TitleWithAVisitToTheCloset", PressEach({"down", "down", "down", "z", "right", "x"}), [] {},
     [] {
         RunTitleMenu();
         EXPECT_EQ(closet.column, 1);
         EXPECT_EQ(playMode, PLAY_MODE_DEMO);
     }},
    {"Results", "", [] { playMode = PLAY_MODE_DEMO; }, [] { ShowResults(0); }},
};

int32_t mostLive;

void CountLive(int32_t) { mostLive = std::max(mostLive, HarnessLivePictureCount()); }

struct EveryScreenTest : FrontendScratchTest, ::testing::WithParamInterface<ScreenCase> {
    int16_t savedChoice[4];

    void SetUp() override
    {
        FrontendScratchTest::SetUp();
        std::memcpy(savedChoice, costumeChoice, sizeof savedChoice);
        Reset();
    }
    void TearDown() override
    {
        Reset();
        std::memcpy(costumeChoice, savedChoice, sizeof savedChoice);
        std::memset(replayBuffer, 0, sizeof replayBuffer);   // the demo start loads it
        GameSrand(1);
        FrontendScratchTest::TearDown();
    }
    static void Reset()
    {
        playMode = PLAY_MODE_NORMAL;
        difficulty = DIFFICULTY_NORMAL;
        stage = 0;
        titleState = TITLE_MAIN_MENU;
        quitGame = 0;
        leaveStage = 0;
        gameResult = GAME_RESULT_NONE;
        fireLatch = warpLatch = upLatch = downLatch = leftLatch = rightLatch = 0;
        gameAborted = 0;
        escapePressed = 0;
        stageFrame = 0;
        wonCostume[0] = wonCostume[1] = -1;
    }
};

// With the common pictures loaded, as in the game; the most live handles are counted at every
// present while the screen runs.
TEST_P(EveryScreenTest, GivesBackEveryPictureItLoaded)
{
    const ScreenCase& screen = GetParam();
    screen.setUp();
    HeadlessScreen kit(screen.script);
    // A fresh kit holds no stage's pictures, whatever stage an earlier test left noted as loaded;
    // so the screens start as the program's first ones do.
    stagePicturesLoaded = 0;
    LoadCommonPictures();
    const int32_t before = HarnessLivePictureCount();
    mostLive = 0;
    HarnessSetPresentHook(CountLive);
    screen.run();
    HarnessSetPresentHook(nullptr);
    EXPECT_GT(mostLive, before);   // the screen did load pictures of its own
    EXPECT_EQ(HarnessLivePictureCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryScreenTest, ::testing::ValuesIn(screenCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// The attract loop as the program runs it with no key pressed: logo, opening, title, the demo's
// scene, transformation and stage 1, round after round. Counted at the first frame of each
// opening, the live pictures stay the same from the second round on. (The first round starts
// before any stage: its opening has no stage's pictures at all, while every later one has the
// pictures that stage 0 keeps, the overlay scene's scenery.) Run in a child process, in a folder
// with the stand-in's data and options (the demo's replay), since the loop writes its progress.
std::vector<std::pair<int32_t, int32_t>> openingStarts;   // presented frame, live pictures

void CountAtOpeningStart(int32_t frame)
{
    if (cutsceneRun.scene == SCENE_OPENING && cutsceneRun.step == -1 && stageFrame == 1) {
        openingStarts.push_back({frame, HarnessLivePictureCount()});
        if (openingStarts.size() == 3) HarnessRequestClose();   // the third round has begun
    }
}

TEST(AttractLoopPictures, EveryRoundFromTheSecondOnStartsWithTheSamePictures)
{
    namespace fs = std::filesystem;
    ChildScratch child;
    fs::copy(fs::path(StandInFolder()) / "Option", child.folder / "Option");
    EXPECT_TRUE(child.Run([] {
        HarnessReset();
        HarnessSetHeadless(true);
        HarnessSetDrawing(false);
        HarnessSetPresentHook(CountAtOpeningStart);
        HarnessCloseAfterFrames(300000);   // however long the demo plays, a run that never gets there ends
        WinMain();
        std::ofstream out("openings.txt");
        for (const auto& [frame, live] : openingStarts) out << frame << " " << live << "\n";
        return 0;
    }));
    std::vector<std::pair<int32_t, int32_t>> openings;
    std::ifstream in(child.folder / "openings.txt");
    for (int32_t frame, live; in >> frame >> live;) openings.push_back({frame, live});
    ASSERT_GE(openings.size(), 3u);
    for (size_t round = 2; round < openings.size(); ++round)
        EXPECT_EQ(openings[round].second, openings[1].second) << "the opening at frame " << openings[round].first;
}

}  // namespace
