// The stage loop (one pass per stage) and the frame loop (one pass per frame of play).
#include "game/main_loop.h"

#include "bosses/bosses.h"
#include "core/io/end_frame.h"
#include "core/io/input.h"
#include "core/io/statdump.h"
#include "core/player/player.h"
#include "core/player/shots.h"
#include "core/stage/music.h"
#include "core/stage/stage_pictures.h"
#include "core/stage/stage_script.h"
#include "core/world/effects.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/items.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "enemies/enemies.h"
#include "enemies/enemy_bullets.h"
#include "enemies/shells.h"
#include "enemies/stage_objects.h"
#include "frontend/dialogue.h"
#include "frontend/scenes.h"
#include "game/draw_frame.h"
#include "platform/kit.h"
#include "platform/random.h"


enum { PX = 1024 };

void BeginStagePass()
{
    escapePressed = 0;
    gameAborted = 0;
    talkSceneOne = talkSceneTwo = 0;
    fireLatch = 1;
    replayStopLatch = 0;
    stageFrame = 0;
    leaveStage = 0;
}

static void ClearStageLists()
{
    ClearList(&bossList);
    ClearList(&enemyList);
    ResetShotPool();
    ClearList(&bulletListA);
    ClearList(&bulletListB);
    ClearList(&particleList);
    ClearList(&itemList);
    ClearList(&sparkList);
    ClearList(&sceneryList);
    ClearList(&shellList);
    ClearList(&stageObjectList);
}

void SetUpStage()
{
    nearestBulletDistance = 640;
    fieldQuiet = 1;
    companionX = 60 * PX;
    companionY = 240 * PX;
    bossSignalA = bossSignalB = bossSignalC = 0;
    ClearStageLists();
    warpSparkX = warpSparkY = warpSparkPending = 0;
    scoreTintRed = scoreTintGreen = scoreTintBlue = 255;
    fieldHalfWidth = fieldHalfHeight = 240;
    stageFrame = frameClock = 0;
    scrollPosition = -1;
    scrollSpeed = 0;
    scrollRemainder = backgroundScrollRemainder = farScrollRemainder = 0;
    backgroundScroll = farScroll = farScrollSpeed = driftSpeed = scriptIndex = 0;
    battlePhase = BATTLE_PHASE_NONE;
    bossesAlive = 0;
    gaugeMax[0] = gaugeMax[1] = gaugeValue[0] = gaugeValue[1] = 0;
    killAllTimer = cancelBulletsTimer = 0;
    clearTally = 0;
    gameResult = GAME_RESULT_NONE;

    LoadStageGraphics(stage);
    LoadMusicSet(stage);
    PlayMusicSlot(0);
    GameSrand(1);
}

void PlaceStageStart()
{
    bossTimer = bossTimerStart = 100000;
    GameObject* player = Player();
    player->x = 0;
    player->y = 120 * PX;
    leftArmX = OffsetXAlongHeading(player->x, 0, player->dropItem + player->partOffsetX[1], leftArmPlaceAngle);
    leftArmY = OffsetYAlongHeading(player->y, 0, player->dropItem + player->partOffsetX[1], leftArmPlaceAngle);
    rightArmX = OffsetXAlongHeading(player->x, 0, player->dropItem + player->partOffsetX[2], rightArmPlaceAngle);
    rightArmY = OffsetYAlongHeading(player->y, 0, player->dropItem + player->partOffsetX[2], rightArmPlaceAngle);
    bounceWallLeft = -480 * PX;
    bounceWallRight = 480 * PX;
    largeEnemyCount = 0;
    ringRadius = 0;
    ringX = ringY = 10000;
    bannerOffset = 481;
    extendBannerY = 483;
    warpFrames = 0;
    warpEnergy = 400;
    whiteFlash = overlayFade = 0;
    mountWeapon[0] = 1;
    burstStep[0] = burstStep[1] = burstStep[2] = 0;
}

// The companion eases toward the player while the field is quiet and sinks away otherwise.
static void MoveCompanion()
{
    const GameObject* player = Player();
    int32_t targetX = companionX;
    int32_t targetY = 300 * PX;
    if (fieldQuiet == 1) {
        targetX = player->x + 60 * PX;
        targetY = player->y - 60 * PX;
    }
    companionX += (targetX - companionX) / 32;
    companionY += (targetY - companionY) / 32;
}

static void CountDownBossTimer()
{
    if (battlePhase >= 1 && battlePhase <= 9 && gaugeMax[0] + gaugeMax[1] > 0 && clearTally == 0 &&
        bossesAlive > 0 && bossTimer > 0)
        bossTimer -= 1;
}

static void GrowClosingRing()
{
    if (ringX >= 10000) return;
    ringRadius += 16;
    if (ringRadius > 2400) ringRadius = 2400;
    const GameObject* player = Player();
    int32_t dx = FieldToScreenX(player->x) / 1024 - ringX;
    int32_t dy = FieldToScreenY(player->y) / 1024 - ringY;
    if (dx * dx + dy * dy < ringRadius * ringRadius) {
        missCount += 1;
        KillPlayer(&playerList, 10, &particleList);
    }
}

void UpdateWorld()
{
    nearestBulletDistance = 640;
    if (clearTally > 250) return;   // the tally screen: the world stands still
    if (warpFrames > 0) {           // a warp: only the ship moves
        UpdatePlayer();
        return;
    }
    UpdatePlayer();
    UpdateDialogue();
    fieldQuiet = 1;
    UpdateBosses(&bossManager);
    UpdateEnemies(&enemyManager);
    UpdateShots(&shotManager);
    UpdateEnemyBullets(&bulletManagerA);
    UpdateEnemyBullets(&bulletManagerB);
    UpdateParticles(&particleManager);
    UpdateItems(&itemManager);
    UpdateStageObjects(&stageObjectManager);
    UpdateEffects(&sparkManager);
    if (stage < 6) UpdateEffects(&sceneryManager);
    UpdateShells(&shellManager);
    MoveCompanion();
    CountDownBossTimer();
    GrowClosingRing();
}

static void AdvanceAfterClear()
{
    leaveStage = 1;
    stage += 1;
    UnlockStageCostumes();
    if (playMode == PLAY_MODE_DEMO) {
        if (stage > 3) {
            stage = 0;
            gameResult = GAME_RESULT_NONE;
        }
    } else if (playMode == PLAY_MODE_PRACTICE) {
        stage = 0;
        gameResult = GAME_RESULT_OVER;
    } else if (stage > 6) {
        stage = 0;
        gameResult = GAME_RESULT_CLEARED;
    }
}

int32_t AfterFrameTests()
{
    // Escape is remembered, so the end of the game cannot read the key differently.
    if (IsKeyHeld(KEY_ESCAPE) == 1) escapePressed = 1;
    if (escapePressed == 1 || windowClosed == 1) {
        leaveStage = 1;
        stage = 0;
        return 1;
    }
    if (IsKeyHeld(KEY_SPACE) == 1) {
        leaveStage = 1;
        stage = 0;
        return 1;
    }
    if (playMode == PLAY_MODE_REPLAY || playMode == PLAY_MODE_DEMO) {
        // The live word only decides the stop. inputBits stays as the player's step left it, as it
        // did in the game that was recorded, so readers in frames without a recorded byte agree.
        int32_t live = ReadInput();
        if ((live & INPUT_FIRE) == 0) replayStopLatch = 0;
        if (replayStopLatch == 0 && (live & INPUT_FIRE) != 0) {
            replayStopLatch = 1;
            leaveStage = 1;
            stage = 0;
            return 1;
        }
    }
    if (clearTally > 240) invincibleTimer = 10;
    if (clearTally > 450) AdvanceAfterClear();
    return 0;
}

int32_t RunPlayFrame()
{
    if (leaveStage != 0) return 1;
    CountPlayFrame();
    UpdateWorld();
    if (stage >= 1) DrawFrame();
    NotePlayRngState();
    if (EndFrame() == -1) return 1;
    return AfterFrameTests();
}

void EndStagePass()
{
    NotePlayWorld();
    ClearStageLists();
    RunCostumeRoulette();
    WriteStatLine();
}

// A replay or the demo stops on a fresh press of fire. The press that chose the replay, or that
// skipped a scene, may still be held when its stage starts (a replay skips the scenes, and loading
// a stage takes no time): it must not stop the replay after its first frame. The recorded game
// never reads this latch.
static void LatchReplayStop()
{
    if (playMode != PLAY_MODE_REPLAY && playMode != PLAY_MODE_DEMO) return;
    replayStopLatch = (ReadInput() & INPUT_FIRE) != 0 ? 1 : 0;
}

// A scene before the stage may end the game: Escape, Space or a closed window.
static int32_t SceneEndedGame()
{
    if (windowClosed == 1 || escapePressed == 1 || gameAborted == 1) {
        leaveStage = 1;
        stage = 0;
        return 1;
    }
    return 0;
}

void PlayStages()
{
    while (stage > 0) {
        BeginStagePass();
        if (playMode != PLAY_MODE_REPLAY) {
            int32_t watched = PlayCutscene(stage);
            if (SceneEndedGame()) break;
            if (watched == 1) {
                PlayTransformationScene();
                if (SceneEndedGame()) break;
            }
        }
        SetUpStage();
        PlaceStageStart();
        LatchReplayStop();
        while (RunPlayFrame() == 0) {
        }
        EndStagePass();
        if (windowClosed == 1 || escapePressed == 1) break;
    }
}
