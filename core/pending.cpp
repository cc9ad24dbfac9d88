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

// ---- enemies/enemy_family.h (weak: gives way to the family's own definition when it lands)
#include "enemies/enemy_family.h"
__attribute__((weak)) int32_t TouchesStageObject(EnemyManager*, GameObject*) { return 0; }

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

// ---- frontend/scenes.h
#include "frontend/scenes.h"
int32_t PlayCutscene(int32_t) { NotePendingCall("PlayCutscene"); return 0; }
void PlayTransformationScene() { NotePendingCall("PlayTransformationScene"); }
void PlayEnding() { NotePendingCall("PlayEnding"); }
void RunCostumeRoulette() { NotePendingCall("RunCostumeRoulette"); }
