// One frame of play as the player sees it: the field's layers from every family, the talk window,
// the overlays and the panel, then the clear tally's count.
#include "game/draw_frame.h"

#include "core/draw/draw_field.h"
#include "core/draw/panel.h"
#include "core/draw/scroll_speeds.h"
#include "core/draw/tally.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "frontend/dialogue.h"
#include "platform/kit.h"

void DrawFrame() {
    if (clearTally > 250) {
        DrawClearTallyScreen();
        return;
    }
    horizontalScroll = 0;
    SetStageScrollSpeeds();
    SetBlendState(BLEND_NONE, 100);
    DrawBackground();
    // Stage 4's ground, and stage 2's once its boss has come, lies under the bosses.
    bool objectsUnderBosses = stage == 4 || (stage == 2 && bossSignalA > 0);
    bool objectsOverBosses = stage == 1 || stage == 3 || stage == 5 || stage == 6 || (stage == 2 && bossSignalA == 0);
    if (objectsUnderBosses) DrawStageObjects();
    DrawBosses();
    if (objectsOverBosses) DrawStageObjects();
    DrawItems();
    DrawEnemies();
    DrawParticles();
    if (!BannerShown()) DrawSparks();
    DrawCompanion();
    DrawPlayerGroup();
    DrawEnemyBullets(&bulletListB);
    DrawEnemyBullets(&bulletListA);
    DrawShells();
    DrawWarpTarget();
    DrawStartCurtain();
    if (talkSceneOne == 1 || talkSceneTwo == 1) DrawTalkWindow();
    DrawBossBanner();
    DrawClosingRing();
    DrawWhiteFlash();
    DrawOverlayPicture();
    DrawPanelLayers();
    CountClearTally();
}
