// Talk scenes: the step that moves through the lines, and the window's layer.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "core/stage/music.h"
#include "core/stage/pictures.h"
#include "core/stage/stage_pictures.h"
#include "core/world/globals.h"
#include "core/world/rules.h"
#include "frontend/dialogue.h"
#include "tests/enemies/enemy_test_support.h"
#include "tests/platform/headless_kit.h"
#include "tests/platform/test_images.h"
#include "tests/tools/mkdata_fixture.h"

namespace {

// The talk step's own globals, saved and written back.
struct TalkGlobals {
    int16_t line, count, timer, speakers[TALK_MAX_LINES], slide, lean, pSlide, sSlide;
    int32_t portrait, music, modes[MUSIC_SLOT_COUNT];
    void Save()
    {
        std::memcpy(modes, musicSlotModes, sizeof modes);
        line = dialogueLine; count = talkLineCount; timer = talkLineTimer;
        std::memcpy(speakers, lineSpeaker, sizeof speakers);
        slide = talkSlide; lean = talkLean; pSlide = portraitSlide; sSlide = speakerSlide;
        portrait = portraitId; music = musicSlotCurrent;
    }
    void Restore() const
    {
        dialogueLine = line; talkLineCount = count; talkLineTimer = timer;
        std::memcpy(lineSpeaker, speakers, sizeof speakers);
        talkSlide = slide; talkLean = lean; portraitSlide = pSlide; speakerSlide = sSlide;
        portraitId = portrait; musicSlotCurrent = music;
        std::memcpy(musicSlotModes, modes, sizeof modes);
    }
};

// Frames of a play loop reduced to what talks: the talk step after the player's (here: the
// input word as the player's step left it), the enemy walk that brings the marker, and the
// window's layer of the drawn frame.
class TalkScene : public EnemyFieldTest {
protected:
    TalkGlobals savedTalk{};
    void SetUp() override
    {
        EnemyFieldTest::SetUp();
        savedTalk.Save();
        invincibleTimer = 1;
        inputBits = 0;
        fireLatch = 1;
        UpdateDialogue();   // idle: everything at rest
    }
    void TearDown() override
    {
        savedTalk.Restore();
        EnemyFieldTest::TearDown();
    }
    void Frame(int32_t input)
    {
        inputBits = input;
        UpdateDialogue();
        UpdateEnemies(&enemyManager);
        if (talkSceneOne == 1 || talkSceneTwo == 1) DrawTalkWindow();
    }
    void StartScene(int32_t event)
    {
        GameObject* marker = AddEnemy(0, 0, -300, OBJ_STATE_SPAWNED);
        marker->angle = event;
        Frame(0);   // frame 1: the marker raises the flag
    }
    bool Runs() const { return talkSceneOne == 1 || talkSceneTwo == 1; }
};

TEST_F(TalkScene, LinesRunTwoHundredAndOneFramesEachWithoutInput)
{
    struct Case {
        int32_t stageNumber, event, lines;
    };
    const Case cases[] = {{1, 1, 7}, {2, 1, 5}, {4, 2, 4}, {6, 1, 4}, {6, 2, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stageNumber << " event " << c.event);
        stage = c.stageNumber;
        StartScene(c.event);
        ASSERT_TRUE(Runs());
        std::vector<int32_t> changes;
        int16_t line = -1;
        for (int32_t frame = 2; frame < 5000 && Runs(); ++frame) {
            Frame(0);
            if (dialogueLine != line) changes.push_back(frame);
            line = dialogueLine;
        }
        EXPECT_FALSE(Runs());
        ASSERT_EQ(static_cast<int32_t>(changes.size()), c.lines + 1);   // set-up, then each line's end
        EXPECT_EQ(changes[0], 2);
        for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 201) << "line " << i;
        Frame(0);   // the frame after the end puts everything to rest
        EXPECT_EQ(talkLineCount, 0);
        EXPECT_EQ(dialogueLine, 0);
        EXPECT_EQ(talkSlide, 400);
        EXPECT_EQ(fireLatch, 1);
    }
}

TEST_F(TalkScene, FireAdvancesOnAFreshPressOnlyOnceTheWindowIsReady)
{
    stage = 1;
    // Frame 2 sets the scene up; the window has slid in after ten drawn frames (frame 10) and
    // leans to the partner after eight (frame 9).
    struct Step {
        int32_t frame, input, line;
    };
    const Step steps[] = {
        {2, INPUT_FIRE, 0},   // held since before the scene: no fresh press
        {5, INPUT_FIRE, 0},
        {6, 0, 0},            // released
        {7, INPUT_FIRE, 0},   // fresh, but the window is still moving: spent
        {8, 0, 0},
        {11, INPUT_FIRE, 1},  // fresh and ready
        {12, INPUT_FIRE, 1},  // still held: nothing
        {13, 0, 1},
        {14, INPUT_FIRE, 2},
        {15, 0, 2},
    };
    StartScene(1);
    int32_t input = INPUT_FIRE;
    size_t next = 0;
    for (int32_t frame = 2; frame <= 16; ++frame) {
        if (next < std::size(steps) && steps[next].frame == frame) input = steps[next].input;
        Frame(input);
        if (next < std::size(steps) && steps[next].frame == frame) {
            EXPECT_EQ(dialogueLine, steps[next].line) << "frame " << frame;
            ++next;
        }
    }
    EXPECT_EQ(talkLineTimer, 3);   // the timer restarted with the line
}

// The last stage's transformation comes once, on line 9, however long the line stays.
TEST_F(TalkScene, LastStageTransformationHappensOnce)
{
    stage = 6;
    musicSlotCurrent = -1;
    std::memset(musicSlotModes, 0, sizeof musicSlotModes);
    StartScene(2);
    Frame(0);
    std::map<int32_t, int32_t> portraitOfLine;
    int32_t flashes = 0;
    while (Runs()) {
        whiteFlash = 0;
        Frame(0);
        if (Runs()) portraitOfLine[dialogueLine] = portraitId;
        if (whiteFlash == 255) {
            ++flashes;
            EXPECT_EQ(dialogueLine, 9);
            EXPECT_EQ(musicSlotCurrent, 3);
        }
    }
    EXPECT_EQ(flashes, 1);
    const std::map<int32_t, int32_t> expected = {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6},
                                                 {6, 6}, {7, 6}, {8, 5}, {9, 7}, {10, 8}};
    EXPECT_EQ(portraitOfLine, expected);
}

TEST_F(TalkScene, PortraitsFollowTheLines)
{
    struct Case {
        int32_t stageNumber;
        std::map<int32_t, int32_t> portraits;   // line: picture
    };
    const Case cases[] = {
        {1, {{0, 4}, {1, 4}, {2, 4}, {3, 0}, {4, 0}, {5, 0}, {6, 3}}},
        {3, {{0, 4}, {1, 4}, {2, 0}, {3, 0}, {4, 3}}},
        {4, {{0, 4}, {1, 4}, {2, 0}, {3, 3}}},
        {6, {{11, 8}, {12, 8}, {13, 8}, {14, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stageNumber);
        stage = c.stageNumber;
        StartScene(1);
        std::map<int32_t, int32_t> seen;
        while (Runs()) {
            Frame(0);
            if (Runs()) seen[dialogueLine] = portraitId;
        }
        EXPECT_EQ(seen, c.portraits);
        Frame(0);
    }
}

// The window's layer, painted headless with solid stand-ins.
class TalkWindowDrawing : public HeadlessKit {
protected:
    testimg::ScratchFolder scratch;
    TalkGlobals savedTalk{};
    int32_t savedStage = 0;
    ImageHandle saved[14] = {}, savedWindow = 0, savedLeft = 0, savedRight = 0, savedStrips[16] = {};

    void SetUp() override
    {
        HeadlessKit::SetUp();
        savedTalk.Save();
        savedStage = stage;
        std::memcpy(saved, portraitSprites, sizeof saved);
        std::memcpy(savedStrips, talkStrips, sizeof savedStrips);
        savedWindow = talkWindowSprite;
        savedLeft = talkTailLeftSprite;
        savedRight = talkTailRightSprite;
        std::memset(portraitSprites, 0, sizeof portraitSprites);
        std::memset(talkStrips, 0, sizeof talkStrips);
        talkWindowSprite = Solid(478, 124, {0, 0, 200, 255});
        talkTailLeftSprite = Solid(86, 35, {200, 0, 0, 255});
        talkTailRightSprite = Solid(86, 35, {0, 200, 0, 255});
        talkStrips[3] = Solid(451, 105, {200, 200, 0, 255});
        portraitSprites[0] = Solid(120, 397, {200, 200, 200, 255});
        portraitSprites[1] = Solid(60, 397, {0, 200, 200, 255});   // narrow, so the tail shows
        portraitSprites[9] = Solid(210, 240, {200, 0, 200, 255});
        ClearDrawTarget();
    }
    void TearDown() override
    {
        std::memcpy(portraitSprites, saved, sizeof saved);
        std::memcpy(talkStrips, savedStrips, sizeof savedStrips);
        talkWindowSprite = savedWindow;
        talkTailLeftSprite = savedLeft;
        talkTailRightSprite = savedRight;
        stage = savedStage;
        savedTalk.Restore();
        HeadlessKit::TearDown();
    }
    ImageHandle Solid(int w, int h, testimg::Rgba colour)
    {
        static int serial = 0;
        std::string path = scratch / ("talk" + std::to_string(serial++) + ".bmp");
        testimg::WriteBytes(path, testimg::Bmp24(w, h, std::vector<testimg::Rgba>(size_t(w) * h, colour)));
        return LoadImageFile(path.c_str(), 0);
    }
    void Ready(int16_t speaker, int16_t lean)
    {
        stage = 1;
        dialogueLine = 3;
        lineSpeaker[3] = speaker;
        talkSlide = 0;
        talkLean = lean;
        portraitSlide = speakerSlide = 0;
        portraitId = 0;
    }
};

using Rgb = std::array<int, 3>;

void ExpectNear(const Rgb& actual, const Rgb& expected)
{
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1) << "channel " << i;
}

TEST_F(TalkWindowDrawing, SpeakerInColourListenerDimmedWindowAtFullLean)
{
    struct Case {
        const char* name;
        int16_t speaker, leanBefore;
        bool window;
        Rgb tail, player, partner, extra;   // colours at probe points; the extra has no tail
    };
    const Rgb none = {0, 0, 0};
    const Case cases[] = {
        {"player line", 0, 15, true, {200, 0, 0}, {200, 200, 200}, {0, 98, 98}, none},
        {"player line, still leaning", 0, 10, false, none, {200, 200, 200}, {0, 98, 98}, none},
        {"partner line", 1, -15, true, {0, 200, 0}, {98, 98, 98}, {0, 200, 200}, none},
        {"partner's extra", 9, -15, true, {0, 0, 200}, {98, 98, 98}, {0, 200, 200}, {200, 0, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDrawTarget();
        Ready(c.speaker, c.leanBefore);
        DrawTalkWindow();
        const int lean = talkLean;
        EXPECT_EQ(lean, c.leanBefore + (c.speaker == 0 ? 5 : -5));
        ExpectNear(Pixel(5, 5), c.window ? Rgb{0, 0, 200} : none);       // the window, left of the strip
        ExpectNear(Pixel(100, 60), c.window ? Rgb{200, 200, 0} : none);  // line 3's strip
        ExpectNear(Pixel(270, 121), c.tail);   // the tail's top row, over the window
        ExpectNear(Pixel(-90 + lean + 110, 400), c.player);
        ExpectNear(Pixel(174 + lean + 30, 400), c.partner);
        ExpectNear(Pixel(300, 350), c.extra);
    }
}

}   // namespace

#include "core/player/shots.h"
#include "game/main_loop.h"
#include "tests/frontend/headless_screen.h"

namespace {

// What a stage pass moves besides the enemy family's globals.
struct PlayPassGlobals {
    int32_t stageFrame, frameClock, scrollPosition, scriptIndex, backgroundScroll, farScroll, leaveStage, playMode,
        gameResult, replayIndex, companionX, companionY;
    void Save()
    {
        stageFrame = ::stageFrame; frameClock = ::frameClock; scrollPosition = ::scrollPosition;
        scriptIndex = ::scriptIndex; backgroundScroll = ::backgroundScroll; farScroll = ::farScroll;
        leaveStage = ::leaveStage; playMode = ::playMode; gameResult = ::gameResult; replayIndex = ::replayIndex;
        companionX = ::companionX; companionY = ::companionY;
    }
    void Restore() const
    {
        ::stageFrame = stageFrame; ::frameClock = frameClock; ::scrollPosition = scrollPosition;
        ::scriptIndex = scriptIndex; ::backgroundScroll = backgroundScroll; ::farScroll = farScroll;
        ::leaveStage = leaveStage; ::playMode = playMode; ::gameResult = gameResult; ::replayIndex = replayIndex;
        ::companionX = companionX; ::companionY = companionY;
    }
};

// The last stage from its first frame in the real frame loop, the ship kept alive from outside:
// its first section ends with the long talk scene, during which the script stands, and then the
// marker that hands over the second form.
TEST(TalkInPlay, LastStageTalkHoldsTheScriptThenHandsOverTheForm)
{
    StandInGameFolder gameFolder;
    SavedFamilyGlobals saved;
    saved.Save();
    TalkGlobals savedTalk{};
    savedTalk.Save();
    PlayPassGlobals savedPass{};
    savedPass.Save();
    const int32_t savedMusicSet = musicSetLoaded;
    {
        HeadlessScreen screen("");
        HarnessCloseAfterFrames(20000);
        BuildFamilyManagers();
        StartNewGame();
        stage = 6;
        playMode = PLAY_MODE_NORMAL;
        BeginStagePass();
        SetUpStage();
        PlaceStageStart();
        int32_t sceneStart = -1, sceneEnd = -1, flashes = 0, scriptMovedInScene = 0;
        int32_t lastScroll = scrollPosition;
        int16_t lastFlash = whiteFlash;
        bool sawEnemies = false;
        for (int32_t frame = 1; frame <= 9000 && sceneEnd < 0; ++frame) {
            invincibleTimer = 2;
            const bool talking = talkSceneOne == 1 || talkSceneTwo == 1;
            ASSERT_EQ(RunPlayFrame(), 0) << "frame " << frame;
            if (enemyList.first != nullptr) sawEnemies = true;
            if (talking && (talkSceneOne == 1 || talkSceneTwo == 1) && scrollPosition != lastScroll)
                ++scriptMovedInScene;
            lastScroll = scrollPosition;
            if (sceneStart < 0 && talkSceneTwo == 1) sceneStart = frame;
            if (sceneStart > 0 && whiteFlash > lastFlash) {
                ++flashes;
                EXPECT_EQ(dialogueLine, 9);
                EXPECT_EQ(musicSlotCurrent, 3);
            }
            lastFlash = whiteFlash;
            if (sceneStart > 0 && talkSceneTwo == 0) sceneEnd = frame;
        }
        EXPECT_TRUE(sawEnemies);
        ASSERT_GT(sceneStart, 0);
        ASSERT_GT(sceneEnd, 0);
        EXPECT_EQ(sceneEnd - sceneStart, 1 + 11 * 201);   // set-up frame, then eleven lines of 201
        EXPECT_EQ(scriptMovedInScene, 0);
        EXPECT_EQ(flashes, 1);
        EXPECT_EQ(portraitId, 8);
        for (int32_t frame = 0; frame < 200 && mountWeapon[0] < 18; ++frame) {
            invincibleTimer = 2;
            ASSERT_EQ(RunPlayFrame(), 0);
        }
        EXPECT_EQ(mountWeapon[0], 18);   // the marker after the talk dropped the form on the ship
        ClearPlayLists();
        ClearList(&playerList);
        ResetShotPool();
        LoadStageGraphics(0);
        LoadMusicSet(MUSIC_SET_RELEASE);
    }
    musicSetLoaded = savedMusicSet;
    savedPass.Restore();
    savedTalk.Restore();
    saved.Restore();
}

}   // namespace
