#include <gtest/gtest.h>

#include <cstring>

#include "core/io/replay.h"
#include "core/player/player.h"
#include "core/player/shots.h"
#include "core/stage/stage_script.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "tests/core/play_reset.h"
#include "tests/core/saved_play_setup.h"

namespace {

constexpr int32_t PX = 1024;

// A game at the head of stage 1, played back from the replay buffer so the controls are ours to
// script. The scroll stands still, so the stage script never comes due.
class PlayerStep : public ::testing::Test {
protected:
    SavedPlaySetup savedPlay_;

    void SetUp() override
    {
        ResetShotWorld({&playerList, &particleList});
        ResetStageOnePlayback();
        Player()->boxHalfW[0] = Player()->boxHalfH[0] = 4;
        replayIndex = 32;
        stageFrame = frameClock = 0;
        warpSparkPending = warpSparkX = warpSparkY = 0;
        for (int32_t m = 0; m < 3; ++m) mountWeapon[m] = 1, mountCooldown[m] = 0;
        leftArmPlaceAngle = 576, rightArmPlaceAngle = 960;
        leftArmFireAngle = 640, rightArmFireAngle = 896;
        leftArmAimX = leftArmAimY = rightArmAimX = rightArmAimY = 0;
        leftArmX = leftArmY = rightArmX = rightArmY = 0;
    }

    // The byte read on stage frame `frame` of the first stage (the first read frame is 150).
    static void HoldOn(int32_t frame, int32_t bits) { replayBuffer[frame - 150 + REPLAY_FIRST_FRAME] = uint8_t(bits); }
    static void HoldFrom(int32_t first, int32_t last, int32_t bits)
    {
        for (int32_t f = first; f <= last; ++f) HoldOn(f, bits);
    }
    static void RunUntilStageFrame(int32_t frame)
    {
        while (stageFrame < frame) UpdatePlayer();
    }
    static void Run(int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i) UpdatePlayer();
    }
};

TEST_F(PlayerStep, OpeningFramesReadNoControlsAndTheFirstReadIsIndex33)
{
    HoldFrom(150, 400, INPUT_RIGHT);
    replayBuffer[32] = INPUT_RIGHT;   // never read by play
    scriptGate[3] = 7;
    RunUntilStageFrame(149);
    EXPECT_EQ(replayIndex, 32);
    EXPECT_EQ(scriptGate[3], 7);   // nor do the gates count yet
    EXPECT_EQ(Player()->x, 0);
    EXPECT_EQ(fireLevel, 0);
    UpdatePlayer();
    EXPECT_EQ(replayIndex, 33);
    EXPECT_EQ(Player()->x, 3600);
    EXPECT_EQ(frameClock, 150);
}

struct ClampCase {
    int32_t bits;
    int32_t moves;    // moves taken before the edge stops the ship
    int32_t x, y;     // where it stops
    int32_t startX = 0;
};

TEST_F(PlayerStep, HeldDirectionStopsShortOfTheEdge)
{
    const ClampCase cases[] = {
        {INPUT_RIGHT, 63, 63 * 3600, 120 * PX},
        {INPUT_LEFT, 63, -63 * 3600, 120 * PX},
        {INPUT_UP, 97, 0, 120 * PX - 97 * 3600},
        {INPUT_DOWN, 29, 0, 120 * PX + 29 * 3600},
        {INPUT_LEFT | INPUT_RIGHT, 63, 63 * 3600, 120 * PX},   // right wins
        {INPUT_UP | INPUT_DOWN, 97, 0, 120 * PX - 97 * 3600},  // up wins
        {INPUT_RIGHT, 1, 224 * PX - 3600, 120 * PX, 224 * PX - 2 * 3600},   // a move onto the edge is dropped
    };
    for (const ClampCase& c : cases) {
        SetUp();
        Player()->x = c.startX;
        HoldFrom(150, 150 + c.moves + 20, c.bits);
        RunUntilStageFrame(149 + c.moves - 1);
        EXPECT_FALSE(Player()->x == c.x && Player()->y == c.y) << "bits " << c.bits << " stopped early";
        Run(1);
        EXPECT_EQ(Player()->x, c.x) << "bits " << c.bits;
        EXPECT_EQ(Player()->y, c.y) << "bits " << c.bits;
        Run(20);
        EXPECT_EQ(Player()->x, c.x) << "bits " << c.bits;
        EXPECT_EQ(Player()->y, c.y) << "bits " << c.bits;
    }
}

TEST_F(PlayerStep, DiagonalSpeedAndDirectionAndBank)
{
    HoldFrom(150, 169, INPUT_UP | INPUT_LEFT);
    HoldFrom(170, 200, 0);
    RunUntilStageFrame(150);
    EXPECT_EQ(Player()->vx, -2553);
    EXPECT_EQ(Player()->vy, -2553);
    EXPECT_EQ(Player()->boxX[0], -1);
    EXPECT_EQ(Player()->boxY[0], -1);
    EXPECT_EQ(Player()->x, -2553);
    EXPECT_EQ(Player()->kind, -1);
    RunUntilStageFrame(169);
    EXPECT_EQ(Player()->kind, -18);   // held at the limit
    RunUntilStageFrame(172);
    EXPECT_EQ(Player()->kind, -15);   // and back by one a frame
    EXPECT_EQ(Player()->angle, 768);
}

TEST_F(PlayerStep, FireLevelRisesWhileHeldAndRunsDownOverSevenFrames)
{
    HoldFrom(150, 159, INPUT_FIRE);
    RunUntilStageFrame(150);
    EXPECT_EQ(fireLevel, 9);
    RunUntilStageFrame(159);
    EXPECT_EQ(fireLevel, 16);
    const int16_t after[] = {7, 6, 5, 4, 3, 2, 1, 0, 0};
    for (int16_t expected : after) {
        UpdatePlayer();
        EXPECT_EQ(fireLevel, expected);
    }
}

TEST_F(PlayerStep, TalkSceneIgnoresFireWarpRefillAndRank)
{
    HoldFrom(150, 250, INPUT_FIRE | INPUT_WARP | INPUT_RIGHT);
    talkSceneOne = 1;
    warpEnergy = 100;
    RunUntilStageFrame(200);
    EXPECT_EQ(fireLevel, 0);
    EXPECT_EQ(warpFrames, 0);
    EXPECT_EQ(warpLatch, 0);
    EXPECT_EQ(warpEnergy, 100);
    EXPECT_EQ(rank, 0);
    EXPECT_GT(Player()->x, 0);   // the ship still moves
}

TEST_F(PlayerStep, WarpEnergyRefillsFasterWhenNotFiring)
{
    warpEnergy = 0;
    HoldFrom(150, 169, 0);
    RunUntilStageFrame(169);
    EXPECT_EQ(warpEnergy, 5);   // frames 152, 156, 160, 164, 168
    SetUp();
    warpEnergy = 0;
    HoldFrom(150, 199, INPUT_FIRE);
    RunUntilStageFrame(199);
    EXPECT_EQ(warpEnergy, 2);   // frames 160 and 180
}

TEST_F(PlayerStep, WarpStartsOnFrame174MovesTheTargetAndJumpsOnRelease)
{
    HoldOn(173, INPUT_WARP);
    HoldOn(174, 0);
    HoldFrom(175, 180, INPUT_WARP | INPUT_RIGHT);
    RunUntilStageFrame(173);
    EXPECT_EQ(warpFrames, 0);
    EXPECT_EQ(warpLatch, 0);
    UpdatePlayer();   // 174: released
    UpdatePlayer();   // 175: fresh press, the warp starts and the ship takes its last step
    ASSERT_EQ(warpFrames, 400);
    EXPECT_EQ(warpLatch, 1);
    int32_t shipX = Player()->x;
    EXPECT_EQ(Player()->partOffsetX[0], shipX - 3600);   // target left where the ship was last frame

    int32_t clockBefore = frameClock;
    scriptGate[2] = 9;
    Run(5);   // the warp runs: the ship holds, the target runs, the stage clock stands
    EXPECT_EQ(stageFrame, 175);
    EXPECT_EQ(frameClock, clockBefore + 5);
    EXPECT_EQ(scriptGate[2], 9);
    EXPECT_EQ(Player()->x, shipX);
    EXPECT_EQ(Player()->partOffsetX[0], shipX - 3600 + 5 * 6400);
    EXPECT_EQ(warpFrames, 395);
    EXPECT_EQ(warpEnergy, 395);

    UpdatePlayer();   // released: the jump ends this last warp frame
    EXPECT_EQ(warpFrames, 0);
    EXPECT_EQ(Player()->x, shipX - 3600 + 5 * 6400);
    EXPECT_EQ(warpSparkX, shipX);
    EXPECT_EQ(warpSparkPending, 15);
    EXPECT_EQ(stageFrame, 175);
    UpdatePlayer();
    EXPECT_EQ(warpSparkPending, 14);
}

// The warp target keeps to the same strict edge as the ship.
TEST_F(PlayerStep, WarpTargetStopsShortOfTheEdgeLikeTheShip)
{
    Player()->x = 224 * PX - 2 * 6400;
    HoldFrom(175, 185, INPUT_WARP | INPUT_RIGHT);
    RunUntilStageFrame(174);   // released: the target is the ship
    UpdatePlayer();            // 175: the warp starts
    Run(5);
    EXPECT_EQ(Player()->partOffsetX[0], 224 * PX - 6400);
}

// The target is set to the ship only on frames that see the warp input released, so a press held
// through the opening frames starts from wherever the target was left before.
TEST_F(PlayerStep, WarpHeldThroughTheOpeningKeepsItsOldTarget)
{
    Player()->partOffsetX[0] = 50 * PX;
    Player()->partOffsetY[0] = -60 * PX;
    HoldFrom(150, 174, INPUT_WARP);
    HoldOn(175, 0);
    RunUntilStageFrame(173);
    EXPECT_EQ(warpFrames, 0);
    EXPECT_EQ(Player()->partOffsetX[0], 50 * PX);
    UpdatePlayer();   // 174: the held press starts the warp
    EXPECT_EQ(warpFrames, 400);
    UpdatePlayer();   // released: the jump
    EXPECT_EQ(Player()->x, 50 * PX);
    EXPECT_EQ(Player()->y, -60 * PX);
    EXPECT_EQ(warpSparkY, 120 * PX);
}

TEST_F(PlayerStep, OneUnitWarpJumpsAfterOneFrameAndNeedsARelease)
{
    HoldFrom(174, 200, INPUT_WARP);
    RunUntilStageFrame(173);
    warpEnergy = 1;
    UpdatePlayer();   // 174
    EXPECT_EQ(warpFrames, 1);
    UpdatePlayer();   // still held: the one frame runs out and the ship jumps
    EXPECT_EQ(warpFrames, 0);
    EXPECT_EQ(warpEnergy, 0);
    EXPECT_EQ(warpSparkPending, 15);
    warpEnergy = 50;
    Run(3);           // held on: no new warp until a release
    EXPECT_EQ(warpFrames, 0);
    EXPECT_EQ(warpLatch, 1);
}

TEST_F(PlayerStep, EmptyStoreStartsNothingButTakesThePress)
{
    HoldFrom(174, 190, INPUT_WARP);
    RunUntilStageFrame(173);
    warpEnergy = 0;
    UpdatePlayer();   // 174 is no refill frame
    EXPECT_EQ(warpFrames, 0);
    EXPECT_EQ(warpLatch, 1);
    Run(10);          // energy comes back, the latch keeps it unused
    EXPECT_EQ(warpFrames, 0);
    EXPECT_GT(warpEnergy, 0);
}

TEST_F(PlayerStep, DeathRespawnReentryAndBackInPlay)
{
    HoldFrom(150, 600, INPUT_FIRE);
    RunUntilStageFrame(160);
    int32_t readIndex = replayIndex;
    KillPlayer(&playerList, 0, &particleList);
    EXPECT_EQ(Player()->hitPoints, 2);
    scriptGate[0] = 200;

    // Out of play while re-entry, counted down first, stays above 130: 119 frames.
    for (int32_t frame = 1; frame <= 119; ++frame) {
        UpdatePlayer();
        ASSERT_EQ(replayIndex, readIndex) << "frame " << frame;
        ASSERT_EQ(fireLevel, 0);
        ASSERT_EQ(Player()->y, reentryTimer * 4096 - 409600);
        if (frame < 50) {
            ASSERT_EQ(respawnTimer, frame + 1);
        }
    }
    EXPECT_EQ(respawnTimer, 0);
    EXPECT_EQ(reentryTimer, 131);
    EXPECT_EQ(Player()->y, 124 * PX);
    EXPECT_EQ(scriptGate[0], 200 - 119);   // the gates count on while the ship is away

    UpdatePlayer();
    EXPECT_EQ(replayIndex, readIndex + 1);
    EXPECT_EQ(fireLevel, 9);
    EXPECT_EQ(invincibleTimer, 130);
    EXPECT_EQ(gameResult, GAME_RESULT_NONE);
}

TEST_F(PlayerStep, LastLifeEndsTheGameWhenRespawnPasses50)
{
    RunUntilStageFrame(160);
    Player()->hitPoints = 1;
    KillPlayer(&playerList, 0, &particleList);
    Run(49);
    EXPECT_EQ(leaveStage, 0);
    UpdatePlayer();
    EXPECT_EQ(respawnTimer, 51);
    EXPECT_EQ(leaveStage, 1);
    EXPECT_EQ(stage, 0);
    EXPECT_EQ(gameResult, GAME_RESULT_OVER);
}

TEST_F(PlayerStep, ArmsRestAtTheStageStartPoints)
{
    UpdatePlayer();
    EXPECT_EQ(leftArmRestX, -44928);
    EXPECT_EQ(leftArmRestY, 104064);
    EXPECT_EQ(rightArmRestX, 45312);
    EXPECT_EQ(rightArmRestY, 104448);
}

TEST_F(PlayerStep, ArmsEaseTowardTheirAimWithTruncatingDivision)
{
    leftArmAimX = -7, leftArmAimY = 7;
    rightArmAimX = 1600, rightArmAimY = -1600;
    UpdatePlayer();
    EXPECT_EQ(leftArmX, -1);   // -7 / 4 truncates toward zero
    EXPECT_EQ(leftArmY, 1);
    EXPECT_EQ(rightArmX, 400);
    EXPECT_EQ(rightArmY, -400);

    mountWeapon[2] = 9;        // the homing arm eases by a sixteenth while firing
    fireLevel = 5;
    rightArmX = rightArmY = 0;
    UpdatePlayer();
    EXPECT_EQ(rightArmX, 100);
    EXPECT_EQ(rightArmY, -100);

    warpFrames = 3;            // a running warp holds the arms
    UpdatePlayer();
    EXPECT_EQ(rightArmX, 100);
}

TEST_F(PlayerStep, ExtraArmDistanceShrinksWhenNotFiring)
{
    Player()->partOffsetX[1] = 10;
    Player()->partOffsetX[2] = 3;
    UpdatePlayer();
    EXPECT_EQ(Player()->partOffsetX[1], 6);
    EXPECT_EQ(Player()->partOffsetX[2], 0);
}

TEST_F(PlayerStep, ItemShotTakesTheFirstFreeOfItsThreeSlots)
{
    Player()->exemptFlag = 1;
    RunUntilStageFrame(149);
    EXPECT_EQ(Player()->exemptFlag, 1);   // the opening frames leave it waiting
    for (int32_t expectedSlot = 100; expectedSlot <= 102; ++expectedSlot) {
        Player()->exemptFlag = 1;
        UpdatePlayer();
        EXPECT_EQ(Player()->exemptFlag, 0);
        EXPECT_EQ(shotPool.shotState[expectedSlot], SHOT_STATE_NEW);
        EXPECT_EQ(shotPool.shotType[expectedSlot], 20);
        EXPECT_EQ(shotPool.shotAngle[expectedSlot], 256);
    }
    Player()->exemptFlag = 1;   // all three busy: the shot is lost
    UpdatePlayer();
    EXPECT_EQ(Player()->exemptFlag, 0);
}

}  // namespace
