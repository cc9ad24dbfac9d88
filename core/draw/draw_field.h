// Drawing one frame of play. Besides the pixels, the field pass owns a few per-frame changes that
// play depends on: the frame's scroll speeds, the white flash fading, the near-bullet marker,
// freshly drawn shots, and the spark left by a finished warp.
#pragma once
#include <cstdint>

struct GameObject;
struct ObjectList;

// The field's layers, in the order DrawFrame (game/draw_frame.h) paints them.
void DrawBackground();                  // far layer or overlay scene, tile rows, warp dimming
void DrawTileRow(int32_t tile, int32_t y);
void DrawStageObjects();
void DrawBosses();
void DrawItems();
void DrawEnemies();
void DrawParticles();
void DrawSparks();
void DrawCompanion();
void DrawPlayerGroup();
void DrawEnemyBullets(ObjectList* list);
void DrawShells();
void DrawWarpTarget();
void DrawStartCurtain();
void DrawBossBanner();
void DrawClosingRing();
void DrawWhiteFlash();
void DrawOverlayPicture();
// True while the boss banner crosses the field; the sparks stay hidden then.
bool BannerShown();

// Screen pixels of a field point.
int32_t ScreenX(int32_t fieldX);
int32_t ScreenY(int32_t fieldY);
// An angle in 1024ths of a turn as the kit's radians.
double KitAngle(int32_t angle);
