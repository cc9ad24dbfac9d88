// The enemy-bullet family: one set of kinds walked in two lists. UpdateEnemyBullets
// (enemy_bullets.h) runs each bullet's handler, chosen by kind (and by stage for kinds 25-37),
// then the rules every bullet shares.
#pragma once
#include <cstdint>

#include "core/objects.h"

// Is a blockable bullet touching an active, started stage object? Changes nothing.
int32_t TestBulletBlocked(EnemyBulletManager* manager, GameObject* bullet);
void UpdateVanishingBullet(EnemyBulletManager* manager, GameObject* bullet);

// Kinds 0-24, the same on every stage (bullet_kinds.cpp).
void UpdateBulletKind0(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind1(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind2(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind4(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind5(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind6(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind8(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind9(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind12(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind13(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind14(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind20(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind21(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind22(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind23(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind24(EnemyBulletManager* manager, GameObject* bullet);

// Stage kinds 25-37 (bullet_stage_kinds.cpp); the family's stage table says which runs where.
void UpdateStage2BulletKind26(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage2BulletKind27(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage2BulletKind28(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage2BulletKind33(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage2BulletKind34(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage4BulletKind25(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage4BulletKind26(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage4BulletKind27(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage4BulletKind28(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage4BulletKind29(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage5BulletKind25(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage5BulletKind26(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage5BulletKind30(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage5BulletKind31(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage5BulletKind32(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind25(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind28(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind29(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind31(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind32(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind33(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind34(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind35(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind36(EnemyBulletManager* manager, GameObject* bullet);
