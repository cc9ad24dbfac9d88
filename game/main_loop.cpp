// Start-up, the outer loop (logo, opening, title, one game), the end of a game and shutdown.
#include "game/main_loop.h"

#include <cstring>

#include "core/io/end_frame.h"
#include "core/io/input.h"
#include "core/io/options.h"
#include "core/io/statdump.h"
#include "core/player/shots.h"
#include "core/player/weapons.h"
#include "core/stage/music.h"
#include "core/stage/pictures.h"
#include "core/stage/sound_effects.h"
#include "core/stage/stage_script.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "frontend/results.h"
#include "frontend/scenes.h"
#include "frontend/title_menu.h"
#include "platform/kit.h"
#include "platform/random.h"

static int32_t QuitRequested()
{
    return IsKeyHeld(KEY_ESCAPE) == 1 || windowClosed == 1 || escapePressed == 1;
}

enum StartUpResult { START_UP_DONE, START_UP_FAILED, START_UP_QUIT };

static StartUpResult StartUp()
{
    SetWindowTitle("ORVANTE THE QUILLSTAR");
    windowClosed = 0;
    const int answer = AskYesNo("FULL SCREEN GO", "フルスクリーンで起動しますか？");
    // Told to end (TERM or INT) while the question was open: as if the window had been closed,
    // with nothing started yet to shut down.
    if (answer == -1) return START_UP_QUIT;
    if (answer != 1) {
        ChangeWindowMode(1);
        AllowWindowResize(1, 1);
    }
    EnableLogFile(0);
    if (StartPlatform() == -1) return START_UP_FAILED;
    SetDisplayMode(640, 480, 32, 60);
    ShowStartupLogo();
    std::memset(bossSprites, 0, sizeof bossSprites);
    std::memset(enemySprites, 0, sizeof enemySprites);
    SetTransparentColor(255, 0, 255);
    LoadCommonPictures();
    ReadOptionFiles();
    BuildTrigTables();
    BuildFamilyManagers();
    inputBits = ReadInput();
    PrimeInputLatches(inputBits);
    difficulty = DIFFICULTY_NORMAL;
    SetSoundCooldownLengths();
    SelectMidiPlayback(1);
    ReleaseAllSounds(0);
    LoadSoundEffects();
    menuCursor = 0;
    return START_UP_DONE;
}

// The logo, the opening and the title menu. 0 when the program must shut down instead.
static int32_t ChooseGame()
{
    ShowLogo();
    escapePressed = 0;
    gameAborted = 0;
    fireLatch = 1;
    playMode = PLAY_MODE_NORMAL;
    PlayCutscene(0);
    if (QuitRequested()) return 0;
    titleState = 0;
    ClearReplayNameList(&replayNameList);
    escapePressed = 0;
    gameAborted = 0;
    fireLatch = 1;
    RunTitleMenu();
    ClearReplayNameList(&replayNameList);
    if (QuitRequested()) return 0;
    return 1;
}

// The runner's direct start: the values the title menu leaves for the game it starts.
static void ChooseRunnerGame()
{
    escapePressed = 0;
    gameAborted = 0;
    fireLatch = 1;
    titleState = 0;
    playMode = runHooks->startMode;
    difficulty = runHooks->startDifficulty;
    stage = runHooks->startStage;
    missCount = playMode == PLAY_MODE_PRACTICE ? 50 : 0;
    gameResult = GAME_RESULT_NONE;
    leaveStage = 0;
    wonCostume[0] = wonCostume[1] = -1;
    stageFrame = 0;
    scrollPosition = scrollRemainder = backgroundScroll = backgroundScrollRemainder = 0;
    battlePhase = BATTLE_PHASE_NONE;
    killAllTimer = 0;
}

void StartNewGame()
{
    ClearList(&playerList);
    GameObject* player = Player();
    player->x = 0;
    player->y = 120 * 1024;
    player->boxHalfW[0] = player->boxHalfH[0] = 4;
    player->hitPoints = 3;
    player->dropItem = 48;
    player->partOffsetX[1] = player->partOffsetX[2] = 0;
    player->kind = 0;
    score = 0;
    extendProgress = 0;
    rank = 200;
    mountWeapon[0] = mountWeapon[1] = mountWeapon[2] = 1;
    SetArmAngles(0);
    SetArmAngles(1);
    for (auto& row : armWeaponHistory)
        for (int16_t& weapon : row) weapon = 1;
    shields = invincibleTimer = reentryTimer = 0;
    for (int32_t& gate : scriptGate) gate = 0;
    bossSignalA = bossSignalB = bossSignalC = 0;
    fireLevel = 0;
    stageFrame = frameClock = scrollPosition = scrollSpeed = backgroundScroll = farScroll = farScrollSpeed = 0;
    scriptIndex = 0;
    scrollRemainder = backgroundScrollRemainder = farScrollRemainder = 0;
    battlePhase = BATTLE_PHASE_NONE;
    killAllTimer = cancelBulletsTimer = 0;
    replayIndex = 32;
    mountCooldown[0] = mountCooldown[1] = mountCooldown[2] = 0;
    respawnTimer = 0;
    whiteFlash = overlayFade = 0;
    extendsLeft = 3;
    // Left over from the previous game, these would make a replay drift from the game that
    // recorded it when both are played in one run.
    leftArmAimX = leftArmAimY = rightArmAimX = rightArmAimY = 0;
    warpLatch = 0;
    shieldDripFrame = 0;
    // A talk scene sets only the speakers of its own lines, and the portrait once it runs.
    for (int16_t& speaker : lineSpeaker) speaker = 0;
    portraitId = 0;
}

int32_t EndGame()
{
    WriteStatLine();
    if (QuitRequested()) return 1;
    if (playMode == PLAY_MODE_NORMAL && (gameResult == GAME_RESULT_OVER || gameResult == GAME_RESULT_CLEARED) &&
        score > highScore[difficulty]) {
        highScore[difficulty] = score;
        WriteScoreFile(difficulty);
    }
    if (playMode == PLAY_MODE_NORMAL) WriteCostumeFiles();
    WriteProgressFile();
    if (gameResult == GAME_RESULT_OVER) {
        ShowResults(0);
    } else if (gameResult == GAME_RESULT_CLEARED && playMode == PLAY_MODE_NORMAL) {
        PlayCutscene(7);
        if (windowClosed != 1 && escapePressed != 1) PlayEnding();
        if (windowClosed != 1 && escapePressed != 1) ShowResults(1);
    } else if (gameResult == GAME_RESULT_CLEARED) {
        ShowResults(0);
    }
    return QuitRequested();
}

static int32_t ShutDown()
{
    ReleaseAllImages(0);
    LoadMusicSet(100);
    ReleaseAllSounds(0);
    ShutDownPlatform();
    return 0;
}

int32_t WinMain()
{
    const StartUpResult started = StartUp();
    if (started == START_UP_FAILED) return -1;
    if (started == START_UP_QUIT) return 0;
    while (quitGame == 0 && escapePressed == 0) {
        int32_t runnerGame = runHooks && runHooks->startGame;
        if (runnerGame) {
            ChooseRunnerGame();
        } else if (!ChooseGame()) {
            break;
        }
        GameSrand(1);
        if (quitGame != 0) break;
        StartNewGame();
        NotePlayRngState();
        NotePlayWorld();
        PlayStages();
        if (EndGame()) break;
        if (runnerGame) break;
    }
    return ShutDown();
}
