// The boss family: UpdateBosses (bosses.h) walks bossList, runs the handler of each (kind,
// stage) and then the rules every boss-list object shares. Each stage's bosses live in their
// own file behind one dispatch; a kind the stage does not know does nothing there (the family's
// table decides which pairs have a handler at all).
#pragma once
#include <cstdint>

#include "core/objects.h"

void UpdateStage1Boss(BossManager* manager, GameObject* boss);  // boss_stage1.cpp
void UpdateStage2Boss(BossManager* manager, GameObject* boss);  // boss_stage2.cpp
void UpdateStage3Boss(BossManager* manager, GameObject* boss);  // boss_stage3.cpp
void UpdateStage4Boss(BossManager* manager, GameObject* boss);  // boss_stage4.cpp
void UpdateStage5Boss(BossManager* manager, GameObject* boss);  // boss_stage5.cpp
void UpdateStage6Boss(BossManager* manager, GameObject* boss);  // boss_stage6.cpp, kinds 1-12
void UpdateExtraBoss(BossManager* manager, GameObject* boss);   // boss_extra.cpp, stage 6 kinds 21 and up
