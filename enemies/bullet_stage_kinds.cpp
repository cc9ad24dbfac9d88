// The stage-specific enemy-bullet kinds 25 to 37.
#include "enemies/bullet_family.h"

void UpdateStage2BulletKind26(EnemyBulletManager*, GameObject*) {}
void UpdateStage2BulletKind27(EnemyBulletManager*, GameObject*) {}
void UpdateStage2BulletKind28(EnemyBulletManager*, GameObject*) {}
void UpdateStage2BulletKind33(EnemyBulletManager*, GameObject*) {}
void UpdateStage2BulletKind34(EnemyBulletManager*, GameObject*) {}
void UpdateStage4BulletKind25(EnemyBulletManager*, GameObject*) {}
void UpdateStage4BulletKind26(EnemyBulletManager*, GameObject*) {}
void UpdateStage4BulletKind27(EnemyBulletManager*, GameObject*) {}
void UpdateStage4BulletKind28(EnemyBulletManager*, GameObject*) {}
void UpdateStage4BulletKind29(EnemyBulletManager*, GameObject*) {}
void UpdateStage5BulletKind25(EnemyBulletManager*, GameObject*) {}
void UpdateStage5BulletKind26(EnemyBulletManager*, GameObject*) {}
void UpdateStage5BulletKind30(EnemyBulletManager*, GameObject*) {}
void UpdateStage5BulletKind31(EnemyBulletManager*, GameObject*) {}
void UpdateStage5BulletKind32(EnemyBulletManager*, GameObject*) {}
void UpdateStage6BulletKind25(EnemyBulletManager*, GameObject*) {}
void UpdateStage6BulletKind28(EnemyBulletManager*, GameObject*) {}
void UpdateStage6BulletKind29(EnemyBulletManager*, GameObject*) {}
void UpdateStage6BulletKind31(EnemyBulletManager*, GameObject*) {}
void UpdateStage6BulletKind32(EnemyBulletManager*, GameObject*) {}
void UpdateStage6BulletKind33(EnemyBulletManager*, GameObject*) {}
void UpdateStage6BulletKind34(EnemyBulletManager*, GameObject*) {}
void UpdateStage6BulletKind35(EnemyBulletManager*, GameObject*) {}
void UpdateStage6BulletKind36(EnemyBulletManager*, GameObject*) {}
