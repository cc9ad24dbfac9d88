// The object families' layers of the field.
#include "core/draw/draw_field.h"
#include "core/draw/draw_support.h"
#include "core/stage/pictures.h"
#include "core/stage/stage_pictures.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"

// Removed objects are skipped.
void DrawStageObjects() {
    for (GameObject* node = stageObjectList.first; node; node = node->next) {
        if (node->state == OBJ_STATE_REMOVE) continue;
        ImageHandle picture = PictureAt(stageObjectSprites, node->kind, node->animFrame);
        DrawAtFieldPoint(node->x, node->y, 1.0, TurnedAngle(node->angle), picture);
        // A hit flash draws the same picture a second time, additively with hitFlash as the blend
        // amount, on even stage frames only, so a struck object flickers. The blend goes back to
        // none at 100 so the next object draws plainly.
        if (node->hitFlash > 0 && stageFrame % 2 == 0) {
            SetBlendState(BLEND_ADD, node->hitFlash);
            DrawAtFieldPoint(node->x, node->y, 1.0, TurnedAngle(node->angle), picture);
            SetBlendState(BLEND_NONE, 100);
        }
    }
}

// The body, then each drawn layer at its own offset and heading.
static void DrawBodyAndLayers(const GameObject* node, const ImageHandle (&table)[32][16]) {
    // The body comes from row kind, column animFrame. Layer i uses row partSprite[i] and columns
    // from 8 on, so partFrame 0 picks column 8.
    DrawAtFieldPoint(node->x, node->y, 1.0, TurnedAngle(node->angle), PictureAt(table, node->kind, node->animFrame));
    for (int32_t i = 0; i < 4; i++) {
        // A partSprite of 0 or less leaves that slot empty; each layer's offset is added to the
        // body's field point.
        if (node->partSprite[i] <= 0) continue;
        ImageHandle layer = PictureAt(table, node->partSprite[i], 8 + node->partFrame[i]);
        DrawAtFieldPoint(node->x + node->partOffsetX[i], node->y + node->partOffsetY[i], 1.0,
                         TurnedAngle(node->partAngle[i]), layer);
    }
}

void DrawBosses() {
    for (GameObject* node = bossList.first; node; node = node->next) {
        if (node->state == OBJ_STATE_REMOVE) continue;
        // The last boss's two big sections darken once they are beaten.
        if (stage == 6 && (node->kind == 11 || node->kind == 12) && node->state >= OBJ_STATE_DYING)
            SetTintColor(128, 128, 128);
        DrawBodyAndLayers(node, bossSprites);
        // Back to white after every boss, so the grey of a beaten section never carries over to
        // the next boss in the list.
        SetTintColor(255, 255, 255);
    }
}

// Enemies use the same body-and-layers drawing as bosses, from their own table and without any
// tint.
void DrawEnemies() {
    for (GameObject* node = enemyList.first; node; node = node->next)
        if (node->state != OBJ_STATE_REMOVE) DrawBodyAndLayers(node, enemySprites);
}

// Items are never turned, and their picture depends only on animFrame.
void DrawItems() {
    for (GameObject* node = itemList.first; node; node = node->next)
        if (node->state != OBJ_STATE_REMOVE)
            DrawAtFieldPoint(node->x, node->y, 1.0, 0, PictureAt(itemSprites, node->animFrame));
}

static void DrawParticle(const GameObject* node) {
    // A particle in slot 10000 or above counts as the alternative look.
    bool alternative = node->slot >= 10000;
    switch (node->kind) {
    case 0:
    case 1:
    case 2: {
        // Each of kinds 0 to 2 pulls the picture's corner up and left by its own amount on both
        // axes, kind 0 by 100 px.
        static const int32_t offsets[3] = {-100, -48, -24};
        // The alternative look moves kinds 0 to 2 to rows 9 to 11: kind 1 in a high slot draws row
        // 10, still shifted by -48 px.
        int32_t row = alternative ? node->kind + 9 : node->kind;
        DrawCornerAtFieldPoint(node->x, node->y, offsets[node->kind], PictureAt(particleSprites, row, node->animFrame));
        break;
    }
    case 3: DrawCornerAtFieldPoint(node->x, node->y, -10, PictureAt(particleSprites, 3, node->animFrame)); break;
    case 4:
        // From animFrame 6 on, kind 4 is skipped on even stage frames, so it blinks.
        if (node->animFrame > 5 && stageFrame % 2 == 0) break;
        DrawCornerAtFieldPoint(node->x, node->y, -10, PictureAt(particleSprites, 4, node->animFrame));
        break;
    case 5:
    case 6:
    case 7:
        // Kinds 5 to 7 are centred and turned by their wrapped angle through KitAngle alone,
        // without the quarter turn TurnedAngle gives other objects.
        DrawAtFieldPoint(node->x, node->y, 1.0, KitAngle(WrapAngle(node->angle)),
                         PictureAt(particleSprites, node->kind, node->animFrame));
        break;
    case 8:
        // Kind 8 alone is drawn additively at 128, and the blend is reset right after.
        SetBlendState(BLEND_ADD, 128);
        DrawCornerAtFieldPoint(node->x, node->y, -47, PictureAt(particleSprites, 8, node->animFrame));
        SetBlendState(BLEND_NONE, 100);
        break;
    default: break;   // the spark emitters show nothing themselves
    }
}

void DrawParticles() {
    for (GameObject* node = particleList.first; node; node = node->next)
        if (node->state != OBJ_STATE_REMOVE) DrawParticle(node);
}

static ImageHandle SparkPicture(int32_t kind) {
    // Kind 0 is the extend banner. Any other kind k reads effectSprites[k - 2], so kind 1 gives
    // index -1, PictureAt returns 0 and nothing is drawn.
    if (kind == 0) return extendBannerSprite;
    return PictureAt(effectSprites, kind - 2);
}

void DrawSparks() {
    // Sparks are drawn without the removal check the other lists make.
    for (GameObject* node = sparkList.first; node; node = node->next) {
        ImageHandle picture = SparkPicture(node->kind);
        // Kinds 45 and up are placed by their corner with no offset; lower kinds are centred and
        // unturned. Past age 80 a label is hidden at 81 and shown at 82.
        if (node->kind >= 45) {
            // labels blink from age 80 on
            if (node->age % 2 == 0 || node->age < 80) DrawCornerAtFieldPoint(node->x, node->y, 0, picture);
        } else {
            DrawAtFieldPoint(node->x, node->y, 1.0, 0, picture);
        }
    }
}

void DrawCompanion() {
    // Hidden in stage 5; stage 6 uses the second row. The column steps every 8 stage frames
    // through four pictures, so frame 40 gives column 1. The -26 and -32 place the picture's
    // top-left corner left of and above the companion's screen point.
    if (stage == 5) return;
    int32_t row = stage == 6 ? 1 : 0;
    DrawImageAt(ScreenX(companionX) - 26, ScreenY(companionY) - 32,
                PictureAt(companionSprites, row, (stageFrame / 8) % 4), 1);
}

// The muzzle flash test sits outside the removal test, so a removed bullet still shows its flash
// at offsetX, offsetY, always with column 0 of its row.
void DrawEnemyBullets(ObjectList* list) {
    for (GameObject* node = list->first; node; node = node->next) {
        if (node->state != OBJ_STATE_REMOVE) {
            // An exemptFlag of 10000 or more fixes the heading at 256. Scale comes from hitClass
            // in hundredths, so 150 draws at 1.5.
            int32_t heading = node->exemptFlag >= 10000 ? 256 : node->angle;
            DrawAtFieldPoint(node->x, node->y, node->hitClass / 100.0, KitAngle(WrapAngle(heading)),
                             PictureAt(bulletSprites, node->kind, node->animFrame));
        }
        // the muzzle flash outlives its bullet
        if (node->dropItem > 0)
            DrawAtFieldPoint(node->offsetX, node->offsetY, 1.0, KitAngle(WrapAngle(node->angle)),
                             PictureAt(bulletSprites, node->kind, 0));
    }
}

void DrawShells() {
    // The additive blend is set once for the whole list. Only kind 2 on even ages is drawn, scaled
    // by work[0] in tenths, so 15 draws at 1.5.
    SetBlendState(BLEND_ADD, 200);
    for (GameObject* node = shellList.first; node; node = node->next)
        if (node->kind == 2 && node->age % 2 == 0)
            DrawAtFieldPoint(node->x, node->y, node->work[0] / 10.0, 0, PictureAt(blastSprites, node->animFrame));
    SetBlendState(BLEND_NONE, 100);
}

void DrawWarpTarget() {
    if (warpFrames <= 0) return;
    const GameObject* player = Player();
    // The player's first layer offset is used here directly as a field point, not as an offset
    // from the ship.
    int32_t x = player->partOffsetX[0], y = player->partOffsetY[0];
    // Size follows warpEnergy: 320 draws at 1.0, 160 at 0.5.
    double scale = warpEnergy / 320.0;
    // 8 per frame turns the ring once every 128 frames.
    int32_t spin = (frameClock * 8) % 1024;
    SetBlendState(BLEND_ADD, 128);
    DrawAtFieldPoint(x, y, scale, KitAngle(spin), warpRingSprite);
    DrawAtFieldPoint(x, y, scale, 0, warpCoreSprite);
    SetBlendState(BLEND_NONE, 100);
    // The ghost is drawn opaque over ring and core, changing picture every 2 frames through 4.
    DrawAtFieldPoint(x, y, 1.5, 0, PictureAt(warpGhostSprites, (frameClock / 2) % 4));
}
