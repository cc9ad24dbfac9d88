/*
 * Runs the player's step each frame through globals shared with the shot, stage and input code.
 * Clocks tick and the arms are placed and eased first. After the opening frames, and while the
 * stage is live, come counters and respawn, the stage script, controls, fire level, movement or
 * warp, and mount fire. A warp holds the ship still while a target in partOffsetX/Y[0] moves at
 * warp speed, and the ship jumps there on release or when the stored energy runs out.
 */
#include "core/player/player.h"

#include "core/io/input.h"
#include "core/player/shots.h"
#include "core/player/weapons.h"
#include "core/stage/stage_script.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"

int32_t leftArmRestX, leftArmRestY, rightArmRestX, rightArmRestY;

enum {
    CONTROLS_FIRST_FRAME = 150,   // the stage's opening frames read no controls
    WARP_FIRST_FRAME = 174,
    WARP_ENERGY_MAX = 400,
    WARP_SPARK_FRAMES = 15,
    RESPAWN_FRAMES = 50,
    REENTRY_OUT_OF_PLAY = 130,    // re-entry above this still keeps the ship out of play
    // Holding fire jumps the level to 9 at once and climbs to 16 in 7 more frames; letting go
    // drops it to 7, then to 0 after 7 more.
    FIRE_LEVEL_RELEASE = 8,
    FIRE_LEVEL_MAX = 16,
    BANK_LIMIT = 18,
    // Field units are 1024 to the pixel, so the ship moves about 3.5 px a frame and a warp target
    // 6.25.
    SHIP_SPEED = 3600,
    WARP_TARGET_SPEED = 6400,
    EDGE_MARGIN = 16,
    HEADING_UP = 768,
    ITEM_SHOT_FIRST_SLOT = 100,
    ITEM_SHOT_SLOTS = 3,
    ITEM_SHOT_TYPE = 20,
};

static bool TalkSceneRuns() { return talkSceneOne == 1 || talkSceneTwo == 1; }

static void CountDown(int32_t* counter)
{
    if (*counter > 0) *counter -= 1;
}

// Homing arms close in slowly on their target; every other arm snaps closer each frame.
static void EaseArm(int32_t* x, int32_t* y, int32_t aimX, int32_t aimY, int32_t weapon)
{
    // Integer division moves an arm 1/16 or 1/4 of its gap: a 64-unit gap closes by 4 or 16, and a
    // gap below the divisor does not close.
    int32_t divisor = weapon == 9 && fireLevel > 0 ? 16 : 4;
    *x += (aimX - *x) / divisor;
    *y += (aimY - *y) / divisor;
}

// A move is taken only while it stays strictly inside the field less its margin; otherwise that
// axis keeps its old value.
static int32_t MoveInsideField(int32_t position, int32_t step, int32_t halfExtent)
{
    int32_t moved = position + step;
    // With a half extent of 192 px the limit is 176*1024 = 180224; a step landing on it or beyond
    // is refused whole, so the ship can stop up to one step short.
    int32_t limit = (halfExtent - EDGE_MARGIN) * 1024;
    return moved > -limit && moved < limit ? moved : position;
}

static void FireItemShot(const GameObject* player)
{
    // Slots 100 to 102 are tried in order until FireShot succeeds; if all fail, no shot is made
    // and the caller still clears the request.
    for (int32_t i = 0; i < ITEM_SHOT_SLOTS; ++i)
        if (FireShot(ITEM_SHOT_FIRST_SLOT + i, ITEM_SHOT_TYPE, player->x, player->y, 256, 0)) return;
}

static void WarpJump(GameObject* player)
{
    warpSparkX = player->x;
    warpSparkY = player->y;
    warpSparkPending = WARP_SPARK_FRAMES;
    player->x = player->partOffsetX[0];
    player->y = player->partOffsetY[0];
}

static void PlaceArmRests(const GameObject* player)
{
    int32_t left = player->dropItem + player->partOffsetX[1];
    int32_t right = player->dropItem + player->partOffsetX[2];
    leftArmRestX = OffsetXAlongHeading(player->x, 0, left, leftArmPlaceAngle);
    leftArmRestY = OffsetYAlongHeading(player->y, 0, left, leftArmPlaceAngle);
    rightArmRestX = OffsetXAlongHeading(player->x, 0, right, rightArmPlaceAngle);
    rightArmRestY = OffsetYAlongHeading(player->y, 0, right, rightArmPlaceAngle);
}

// Counters, respawn and re-entry. Returns true while the ship is out of play this frame.
static bool RunCountersAndRespawn(GameObject* player)
{
    CountDown(&warpSparkPending);
    for (int32_t m = 0; m < 3; ++m) CountDown(&mountCooldown[m]);
    CountDown(&invincibleTimer);
    CountDown(&reentryTimer);
    if (killAllTimer > 0) killAllTimer -= 1;
    if (cancelBulletsTimer > 0) cancelBulletsTimer -= 1;

    bool outOfPlay = false;
    if (respawnTimer != 0) {
        respawnTimer += 1;
        // The ship stays out until the timer passes 50; then the game ends if no hit points
        // remain, else the timer clears and play resumes next frame.
        if (respawnTimer > RESPAWN_FRAMES) {
            if (player->hitPoints <= 0) {
                leaveStage = 1;
                stage = 0;
                gameResult = GAME_RESULT_OVER;
            } else {
                respawnTimer = 0;
            }
        }
        outOfPlay = true;
    }
    if (reentryTimer > REENTRY_OUT_OF_PLAY && leaveStage == 0) {
        // The timer was already counted down this frame; at 131, the last out-of-play value, y is
        // 126976 (124 px), where the controls take over.
        player->y = reentryTimer * 4096 - 409600;   // rises 4 px a frame from below the field
        outOfPlay = true;
    }
    return outOfPlay;
}

static int32_t ReadControls()
{
    replayIndex += 1;
    switch (playMode) {
    case PLAY_MODE_REPLAY:
    case PLAY_MODE_DEMO: return ReadReplayInput();
    default: return ReadPlayInput();
    }
}

static void UpdateFireLevel()
{
    if ((inputBits & INPUT_FIRE) != 0 && !TalkSceneRuns()) {
        if (fireLevel < FIRE_LEVEL_RELEASE) fireLevel = FIRE_LEVEL_RELEASE;
        fireLevel += 1;
        if (fireLevel > FIRE_LEVEL_MAX) fireLevel = FIRE_LEVEL_MAX;
    } else {
        if (fireLevel > FIRE_LEVEL_RELEASE) fireLevel = FIRE_LEVEL_RELEASE;
        fireLevel -= 1;
        if (fireLevel < 0) fireLevel = 0;
    }
}

static void MoveShip(GameObject* player, int32_t dx)
{
    if (!TalkSceneRuns()) {
        // One unit every 4 stage frames idle, every 20 while firing: an empty store fills in 1600
        // idle frames.
        int32_t period = fireLevel <= 0 ? 4 : 20;
        if (stageFrame % period == 0) warpEnergy += 1;
        if (warpEnergy > WARP_ENERGY_MAX) warpEnergy = WARP_ENERGY_MAX;
    }
    // kind holds the bank: each frame pushes it by dx up to ±18, and without horizontal input it
    // relaxes one step toward 0.
    if (dx != 0) player->kind += dx;
    else if (player->kind > 0) player->kind -= 1;
    else if (player->kind < 0) player->kind += 1;
    if (player->kind > BANK_LIMIT) player->kind = BANK_LIMIT;
    if (player->kind < -BANK_LIMIT) player->kind = -BANK_LIMIT;
    player->angle = HEADING_UP;
    player->x = MoveInsideField(player->x, player->vx, fieldHalfWidth);
    player->y = MoveInsideField(player->y, player->vy, fieldHalfHeight);
}

static void RunWarpInput(GameObject* player)
{
    if ((inputBits & INPUT_WARP) == 0 || TalkSceneRuns()) {
        warpLatch = 0;
        // The jump must come before the target is reset to the ship, or a released warp would go
        // nowhere.
        if (warpFrames > 0) WarpJump(player);
        player->partOffsetX[0] = player->x;
        player->partOffsetY[0] = player->y;
        warpFrames = 0;
    } else if (warpFrames > 0) {
        warpFrames -= 1;
        warpEnergy -= 1;
        // Reaching zero while still held jumps at once; the latch then blocks a new warp until the
        // button is let go.
        if (warpFrames == 0) WarpJump(player);
    } else if (warpLatch == 0 && stageFrame >= WARP_FIRST_FRAME) {
        // An empty store starts nothing, yet the press is taken all the same.
        warpLatch = 1;
        warpFrames = warpEnergy;
    }
}

void UpdatePlayer()
{
    GameObject* player = Player();
    stageFrame += 1;
    frameClock += 1;

    PlaceArmRests(player);
    if (warpFrames == 0) {
        EaseArm(&leftArmX, &leftArmY, leftArmAimX, leftArmAimY, mountWeapon[1]);
        EaseArm(&rightArmX, &rightArmY, rightArmAimX, rightArmAimY, mountWeapon[2]);
    }
    // While not firing, each arm's push shrinks by 4 a frame, so the saw's limit of 60 is gone in
    // 15 frames.
    if (fireLevel <= 0) {
        for (int32_t side = 1; side <= 2; ++side) {
            player->partOffsetX[side] -= 4;
            if (player->partOffsetX[side] < 0) player->partOffsetX[side] = 0;
        }
    }
    // Cleared before RunWarpInput, so a talk scene drops a running warp without the jump.
    if (TalkSceneRuns()) warpFrames = 0;
    if (stageFrame < CONTROLS_FIRST_FRAME || leaveStage != 0) {
        fireLevel = 0;
        return;
    }

    if (player->exemptFlag > 0) {
        FireItemShot(player);
        player->exemptFlag = 0;
    }
    bool outOfPlay = RunCountersAndRespawn(player);
    // The script gates and stage script wait out a warp, yet still run while the ship is out of
    // play.
    if (warpFrames == 0) {
        for (int32_t g = 0; g < 5; ++g) CountDown(&scriptGate[g]);
        AdvanceStageScript();
    }
    if (outOfPlay) {
        fireLevel = 0;
        return;
    }

    inputBits = ReadControls();
    // Tested in this order, so right wins over left and up over down.
    int32_t dx = 0, dy = 0;
    if (inputBits & INPUT_DOWN) dy = 1;
    if (inputBits & INPUT_LEFT) dx = -1;
    if (inputBits & INPUT_RIGHT) dx = 1;
    if (inputBits & INPUT_UP) dy = -1;
    player->boxX[0] = dx;
    player->boxY[0] = dy;
    int32_t speed = warpFrames != 0 ? WARP_TARGET_SPEED : SHIP_SPEED;
    // Diagonals are scaled by 100/141: at 3600 each axis gets 360000/141 = 2553, about the
    // straight speed over root two.
    int32_t divisor = dx != 0 && dy != 0 ? 141 : 100;
    player->vx = dx * speed * 100 / divisor;
    player->vy = dy * speed * 100 / divisor;

    UpdateFireLevel();
    if (warpFrames == 0) {
        MoveShip(player, dx);
    } else {
        stageFrame -= 1;   // the world stands still, and so does the stage clock
        // During a warp the ship stays put; only the target moves, kept inside the field like the
        // ship.
        player->partOffsetX[0] = MoveInsideField(player->partOffsetX[0], player->vx, fieldHalfWidth);
        player->partOffsetY[0] = MoveInsideField(player->partOffsetY[0], player->vy, fieldHalfHeight);
    }
    RunWarpInput(player);

    FireMountWeapon(0, player->x, player->y, HEADING_UP);
    FireMountWeapon(1, leftArmX, leftArmY, leftArmFireAngle);
    FireMountWeapon(2, rightArmX, rightArmY, rightArmFireAngle);
    if (!TalkSceneRuns()) RaiseRank();
}
