// Stage objects: the ground structures of stageObjectList. UpdateStageObjects runs each object's
// handler, chosen by kind and stage, then the rules every stage object shares.
#pragma once
#include "core/world/objects.h"

void UpdateStageObjects(StageObjectManager* manager);

// Stage 2 (kind 2 also serves stage 5).
void UpdateStage2ObjectKind1(StageObjectManager* manager, GameObject* object);
void UpdateStage2ObjectKind2(StageObjectManager* manager, GameObject* object);
void UpdateStage2ObjectKind3(StageObjectManager* manager, GameObject* object);
void UpdateStage2ObjectKind4(StageObjectManager* manager, GameObject* object);
void UpdateStage2ObjectKind5(StageObjectManager* manager, GameObject* object);
void UpdateStage2ObjectKind6(StageObjectManager* manager, GameObject* object);
void UpdateStage2ObjectKind7(StageObjectManager* manager, GameObject* object);
// Stage 4: the walls the battleship carries.
void UpdateStage4ObjectKind8(StageObjectManager* manager, GameObject* object);
void UpdateStage4ObjectKind9(StageObjectManager* manager, GameObject* object);
// Stage 5.
void UpdateStage5ObjectKind1(StageObjectManager* manager, GameObject* object);
void UpdateStage5ObjectKind3(StageObjectManager* manager, GameObject* object);
void UpdateStage5ObjectKind4(StageObjectManager* manager, GameObject* object);
void UpdateStage5ObjectKind5(StageObjectManager* manager, GameObject* object);
void UpdateStage5ObjectKind6(StageObjectManager* manager, GameObject* object);
void UpdateStage5ObjectKind7(StageObjectManager* manager, GameObject* object);
// Stage 6.
void UpdateStage6ObjectKind1(StageObjectManager* manager, GameObject* object);
void UpdateStage6ObjectKind2(StageObjectManager* manager, GameObject* object);
void UpdateStage6ObjectKind3(StageObjectManager* manager, GameObject* object);
