// The player's layer of the field: shots, ship, arms, near-bullet marker, captions, barrier and
// shield, and the spark a finished warp leaves.
#include "core/draw/draw_field.h"
#include "core/draw/draw_support.h"
#include "core/player/shot_pool.h"
#include "core/player/shots.h"
#include "core/stage/pictures.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"

// Shots are scaled by shotSize in tenths and turned by their own angle through KitAngle, with no
// quarter turn.
static void DrawShot(int32_t slot) {
    ImageHandle picture = PictureAt(shotSprites, shotPool.shotType[slot], shotPool.shotAnimFrame[slot]);
    DrawAtFieldPoint(shotPool.shotX[slot], shotPool.shotY[slot], shotPool.shotSize[slot] / 10.0,
                     KitAngle(shotPool.shotAngle[slot]), picture);
}

static void DrawShots(bool shipVisible) {
    for (int32_t slot = 0; slot < SHOT_SLOT_COUNT; slot++) {
        int32_t state = shotPool.shotState[slot], type = shotPool.shotType[slot];
        // States new, flying, 3 and hit draw plainly. After the first draw a frame of 0 becomes 1,
        // so a fresh shot shows frame 0 in a single drawn frame only.
        if (state == SHOT_STATE_NEW || state == SHOT_STATE_FLYING || state == 3 || state == SHOT_STATE_HIT) {
            SetBlendState(BLEND_NONE, 100);
            DrawShot(slot);
            if (shotPool.shotAnimFrame[slot] == 0) shotPool.shotAnimFrame[slot] = 1;
        } else if (state == SHOT_STATE_AREA && type != 19) {
            if (shotPool.shotAge[slot] % 2 != 0) continue;
            if ((type == 9 || type == 16) && !shipVisible) continue;
            if (type == 17) SetBlendState(BLEND_NONE, 100);
            else SetBlendState(BLEND_ADD, 125);
            DrawShot(slot);
            SetBlendState(BLEND_NONE, 100);
        }
    }
}

// Bank counter -18..18 to the seven columns of ship pictures.
static int32_t BankGroup(int32_t bank) {
    // Bank 0 lies in -5..5 and gives the middle group 3; 12 gives 5, and 18 or more gives 6.
    if (bank <= -18) return 0;
    if (bank <= -12) return 1;
    if (bank <= -6) return 2;
    if (bank <= 5) return 3;
    if (bank <= 11) return 4;
    if (bank <= 17) return 5;
    return 6;
}

static void DrawShipAndArms(const GameObject* player, int32_t form) {
    int32_t blink = (stageFrame / 2) % 2;
    int32_t column;
    // Each bank group owns four columns, plain and firing, each in two blink phases: bank 0 while
    // firing on blink 1 gives 4 * 3 + 2 + 1 = 15. A warp uses columns 28 and 29 instead.
    if (warpFrames != 0) column = 28 + blink;
    else column = 4 * BankGroup(player->kind) + (fireLevel > 0 ? 2 : 0) + blink;
    DrawImageAt(ScreenX(player->x) - shipOriginX, ScreenY(player->y) - shipOriginY,
                PictureAt(shipSprites, form, column), 1);
    // The arms step through four frames, one every 3 stage frames, in the row of their mounted
    // weapon.
    int32_t frame = (stageFrame / 3) % 4;
    DrawImageRotated(ScreenX(leftArmX), ScreenY(leftArmY), 1.0, 0, PictureAt(armSprites, mountWeapon[1], frame), 1, 1);
    DrawImageRotated(ScreenX(rightArmX), ScreenY(rightArmY), 1.0, 0, PictureAt(armSprites, mountWeapon[2], frame), 1,
                     0);
}

// Grows and spins around the ship while a bullet is close.
static void DrawNearBulletMarker(GameObject* player) {
    // Closeness is 120 minus the distance, clamped to 0..80: a distance of 70 gives 50, and 40 or
    // less gives the full 80.
    int32_t level = 120 - nearestBulletDistance;
    if (level < 0) level = 0;
    if (level > 80) level = 80;
    int32_t sx = ScreenX(player->x), sy = ScreenY(player->y);
    // On stage 1, in the first 350 frames and with 3 hit points, the start caption shows and level
    // is forced to 60, so the marker appears with no bullet near.
    if (stage == 1 && stageFrame < 350 && player->hitPoints == 3) {
        DrawImageAt(sx + 16, sy - 24, startCaptionSprite, 1);
        level = 60;
    }
    if (level <= 0) return;
    // At full level the marker animates every frame, otherwise every second frame. partFrame[1] is
    // the step, flipped at 4 and at 0, so partFrame[0] bounces between them.
    int32_t period = level == 80 ? 1 : 2;
    if (stageFrame % period == 0) {
        player->partFrame[0] += player->partFrame[1];
        if (player->partFrame[0] >= 4) player->partFrame[1] = -1;
        else if (player->partFrame[0] <= 0) player->partFrame[1] = 1;
    }
    // 16 per drawn frame turns the marker once every 64 frames.
    player->partAngle[0] = (player->partAngle[0] + 16) % 1024;
    // Drawing-only scale, fractional so the marker grows step by step.
    DrawImageRotated(sx, sy, (player->partFrame[0] + 10) / 10.0, KitAngle(player->partAngle[0]),
                     PictureAt(dangerMarkerSprites, player->partFrame[0]), 1, 0);
}

static void DrawShield(const GameObject* player) {
    SetBlendState(BLEND_ADD, 125);
    // Red with one shield left, cyan with more.
    if (shields == 1) SetTintColor(255, 0, 0);
    else SetTintColor(0, 255, 255);
    int32_t a = (frameClock * 16) % 1024;
    // Two copies spin one way and two the other, each pair a quarter turn apart, with a full turn
    // every 64 frames.
    const int32_t angles[4] = {a, WrapAngle(a + 256), 1023 - a, WrapAngle(1023 - a + 256)};
    for (int32_t angle : angles) DrawAtFieldPoint(player->x, player->y, 1.0, KitAngle(angle), shieldSprite);
    SetTintColor(255, 255, 255);
    SetBlendState(BLEND_NONE, 100);
}

void DrawPlayerGroup() {
    GameObject* player = Player();
    bool awaitingRespawn = respawnTimer >= 2;
    // Invincibility hides the ship on two frames in three: stageFrame 7 (7 % 3 = 1) hides it and 8
    // shows it. The blink is off while awaiting respawn, though the ship is not drawn then.
    bool visible = !(!awaitingRespawn && invincibleTimer > 0 && stageFrame % 3 < 2);
    // No shots are drawn during a warp.
    if (warpFrames <= 0) DrawShots(visible);
    // The warp spark is spawned here. Clearing the pending flag after the spawn and sound keeps
    // the next frame from repeating them.
    if (warpSparkPending > 0) {
        SpawnWarpSpark(warpSparkX, warpSparkY);
        PlaySoundEffect(SOUND_WARP);
        warpSparkPending = 0;
    }
    SetBlendState(BLEND_NONE, 100);
    // A mountWeapon[0] of 18 or more switches the ship to its second row of pictures.
    int32_t form = mountWeapon[0] >= 18 ? 1 : 0;
    if (!awaitingRespawn && visible) {
        DrawShipAndArms(player, form);
        DrawNearBulletMarker(player);
    }
    // The reentry caption needs reentryTimer above 20 and no stage leave pending.
    if (!awaitingRespawn && reentryTimer > 20 && leaveStage == 0)
        DrawImageAt(ScreenX(player->x) + 24, ScreenY(player->y) - 24, reentryCaptionSprite, 1);
    if (visible) {
        // Type-19 area shots are looked for only in slots 20 and 40, and drawn over the ship on
        // even ages.
        for (int32_t slot : {20, 40}) {
            if (shotPool.shotState[slot] != SHOT_STATE_AREA || shotPool.shotType[slot] != 19) continue;
            if (shotPool.shotAge[slot] % 2 != 0) continue;
            SetBlendState(BLEND_NONE, 100);
            DrawShot(slot);
        }
    }
    // The shield is drawn last, over ship, marker and shots.
    if (shields > 0) DrawShield(player);
}
