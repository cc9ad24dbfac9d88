// Placeholders for functions whose own modules have not landed yet, grouped by the header that
// declares them. Each keeps the program running with a neutral result; delete a group as soon as
// its module lands.
#include <cstdint>

#include "core/globals.h"
#include "core/objects.h"

// Tests may replace this to watch which placeholders run, and in which order.
__attribute__((weak)) void NotePendingCall(const char*) {}

// ---- enemies/enemies.h
#include "enemies/enemies.h"
void UpdateEnemies(EnemyManager*) { NotePendingCall("UpdateEnemies"); }

// ---- enemies/enemy_bullets.h
#include "enemies/enemy_bullets.h"
void UpdateEnemyBullets(EnemyBulletManager* manager)
{
    NotePendingCall(manager == &bulletManagerA ? "UpdateEnemyBullets(A)" : "UpdateEnemyBullets(B)");
}

// ---- enemies/stage_objects.h
#include "enemies/stage_objects.h"
void UpdateStageObjects(StageObjectManager*) { NotePendingCall("UpdateStageObjects"); }

// ---- enemies/shells.h
#include "enemies/shells.h"
void UpdateShells(ShellManager*) { NotePendingCall("UpdateShells"); }

// ---- bosses/bosses.h
#include "bosses/bosses.h"
void UpdateBosses(BossManager*) { NotePendingCall("UpdateBosses"); }

// ---- frontend/dialogue.h
#include "frontend/dialogue.h"
void UpdateDialogue() { NotePendingCall("UpdateDialogue"); }
void DrawTalkWindow() {}
