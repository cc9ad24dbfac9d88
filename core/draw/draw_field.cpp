/*
 * Draws the play field's background and screen-wide overlays onto a 480 by 480 area, converting
 * field coordinates to pixels through ScreenX and ScreenY. DrawBackground draws scrolling tile
 * rows (plus a far layer on stage 1) until overlayFade reaches 255, then switches to a full
 * overlay scene, and it darkens the screen while warpFrames is positive. Each overlay routine
 * returns early when its global is out of range. DrawWhiteFlash also decays whiteFlash by 8 each
 * call, so how often it is called sets how fast the flash fades.
 */
#include "core/draw/draw_field.h"

#include "core/draw/draw_support.h"
#include "core/draw/panel.h"
#include "core/stage/music.h"
#include "core/stage/pictures.h"
#include "core/stage/stage_pictures.h"
#include "core/stage/stage_script.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"

// The converted field value is divided by 1024 to give whole pixels, truncating toward zero.
int32_t ScreenX(int32_t fieldX) { return FieldToScreenX(fieldX) / 1024; }
int32_t ScreenY(int32_t fieldY) { return FieldToScreenY(fieldY) / 1024; }
// The factor is about 2π/1024, so 1024 angle units make one full turn.
double KitAngle(int32_t angle) { return angle * 0.006135; }
// Subtracting 256, a quarter turn, before wrapping rotates the angle.
double TurnedAngle(int32_t angle) { return KitAngle(WrapAngle(angle - 256)); }

void DrawAtFieldPoint(int32_t x, int32_t y, double scale, double angle, ImageHandle picture) {
    DrawImageRotated(ScreenX(x), ScreenY(y), scale, angle, picture, 1, 0);
}

void DrawCornerAtFieldPoint(int32_t x, int32_t y, int32_t offset, ImageHandle picture) {
    DrawImageAt(ScreenX(x) + offset, ScreenY(y) + offset, picture, 1);
}

bool BannerShown() { return bannerOffset >= -300 && bannerOffset <= 480; }

// ---- background -------------------------------------------------------------------------------

static void DrawFarLayer() {
    // The offset o is 0 to 119 and shifts every 120-pixel row, and rows start at 360+o and step
    // upward to -120+o, so the screen stays covered. The tile cycles through four pictures, each
    // held for 16 frames.
    int32_t o = farScroll % 120;
    ImageHandle tile = PictureAt(farTileSprites, (stageFrame / 16) % 4);
    for (int32_t i = 0; i <= 4; i++) {
        int32_t y = 360 - 120 * i + o;
        if (y <= -120 || y >= 480) continue;
        for (int32_t x = 0; x < 480; x += 120) DrawImageAt(x, y, tile, 1);
    }
}

static void DrawStagePulse() {
    // A triangle wave. For example, at stageFrame 200, 100 % 160 is 100, which folds to a = 60.
    int32_t a = (stageFrame / 2) % 160;
    if (a >= 80) a = 160 - a;
    int32_t b = (stageFrame / 6) % 50;
    if (b >= 25) b = 50 - b;
    SetBlendState(BLEND_ADD, a);
    // Drawing-only scale, kept fractional so the pulse breathes smoothly.
    DrawImageRotated(240, 240, (b + 100) / 100.0, 0, scenerySprites[0], 1, 0);
    SetBlendState(BLEND_NONE, 100);
}

static void DrawOverlayScene() {
    // Music slot 2 is requested only while the current slot is below 4.
    if (musicSlotCurrent < 4) PlayMusicSlot(2);
    int32_t o = farScroll % 480;
    for (int32_t i = 0; i <= 4; i++) {
        int32_t y = o - 480 * i;
        if (y > -480 && y < 480) DrawImageAt(0, y, melScenePicture, 1);
    }
    if (stage == 6) {
        DrawStagePulse();
        return;
    }
    for (GameObject* node = sceneryList.first; node; node = node->next) {
        SetBlendState(BLEND_ADD, 192);
        // Scenery kinds are offset by 101, so kind 101 uses picture 0.
        DrawCornerAtFieldPoint(node->x, node->y, 0, PictureAt(scenerySprites, node->kind - 101));
        SetBlendState(BLEND_NONE, 100);
    }
}

void DrawTileRow(int32_t tile, int32_t y) {
    // Tile values of 10000 or more draw nothing and stop all three scroll speeds.
    if (tile >= 10000) {
        scrollSpeed = farScrollSpeed = driftSpeed = 0;
        return;
    }
    if (tile == 0 || y <= -120 || y >= 480) return;
    DrawImageAt(0, y, PictureAt(tileSprites, tile), 1);
}

void DrawBackground() {
    if (overlayFade < 255) {
        if (stage == 1) DrawFarLayer();
        int32_t o = backgroundScroll % 120;
        // For example, backgroundScroll 250 gives firstRow 2 and o 10, with rows at y 370, 250,
        // 130, 10 and -110.
        int32_t firstRow = backgroundScroll / 120;
        for (int32_t i = 0; i <= 4; i++) DrawTileRow(BackgroundTileAt(firstRow + i), 360 - 120 * i + o);
    } else {
        DrawOverlayScene();
    }
    if (warpFrames > 0) {
        SetBlendState(BLEND_ALPHA, 96);
        PaintRectangle(0, 0, 480, 480, MakeColorCode(0, 0, 0), 1);
        SetBlendState(BLEND_NONE, 100);
    }
}

// ---- overlays ---------------------------------------------------------------------------------

void DrawStartCurtain() {
    ColorCode curtain = MakeColorCode(1, 1, 1);
    if (stageFrame < 150) {
        PaintRectangle(0, 0, 480, 480, curtain, 1);
        DrawFontText(200, 240, "START");
        return;
    }
    // After frame 150, the two curtain halves narrow by 10 pixels per frame: at frame 173 w is 10,
    // and from frame 174 nothing is drawn.
    int32_t w = 240 - (stageFrame - 150) * 10;
    if (w <= 0) return;
    PaintRectangle(0, 0, w, 480, curtain, 1);
    PaintRectangle(480 - w, 0, 480, 480, curtain, 1);
}

void DrawBossBanner() {
    if (!BannerShown()) return;
    // Drawing-only scales, fractional so the banner zooms smoothly.
    double scale = 0;
    // The scale reaches 1.0 at offset 90. It falls to 0.025 at 480 and rises from 0 at -290, and
    // offsets from -300 to -291 keep a scale of 0.
    if (bannerOffset >= 90) scale = (490 - bannerOffset) / 400.0;
    else if (bannerOffset >= -290) scale = (bannerOffset + 290) / 380.0;
    DrawImageRotated(240, 240, scale, 0, portraitSprites[2], 1, 0);
    // The window and caption appear only while the banner rests exactly at offset 90.
    if (bannerOffset == 90) {
        DrawImageAt(1, 1, bannerWindowSprite, 1);
        DrawImageAt(12, 22, PictureAt(talkStrips, bannerCaptionLine), 1);
    }
    DrawSparks();
}

void DrawClosingRing() {
    // An x of 10000 or more means there is no ring.
    if (ringX >= 10000) return;
    SetBlendState(BLEND_ADD, 128);
    PaintCircle(ringX, ringY, ringRadius, MakeColorCode(255, 0, 0), 1);
    SetBlendState(BLEND_NONE, 100);
}

void DrawWhiteFlash() {
    if (whiteFlash <= 0) return;
    SetBlendState(BLEND_ADD, whiteFlash);
    PaintRectangle(0, 0, 480, 480, MakeColorCode(255, 255, 255), 1);
    SetBlendState(BLEND_NONE, 100);
    whiteFlash -= 8;
    if (whiteFlash < 0) whiteFlash = 0;
}

void DrawOverlayPicture() {
    if (overlayFade <= 0 || overlayFade > 510) return;
    // Alpha rises up to 255, then falls as 511 minus overlayFade, so 400 gives 111. Exactly 255
    // leaves the blend state unchanged.
    if (overlayFade < 255) SetBlendState(BLEND_ALPHA, overlayFade);
    else if (overlayFade > 255) SetBlendState(BLEND_ALPHA, 511 - overlayFade);
    DrawImageAt(0, 0, overlayPicture, 1);
    SetBlendState(BLEND_NONE, 100);
}
