// Common enemy kinds 0 to 7.
#include "enemies/enemy_family.h"

void UpdateEnemyKind0(EnemyManager*, GameObject*) {}
void UpdateEnemyKind1(EnemyManager*, GameObject*) {}
void UpdateEnemyKind2(EnemyManager*, GameObject*) {}
void UpdateEnemyKind3(EnemyManager*, GameObject*) {}
void UpdateEnemyKind4(EnemyManager*, GameObject*) {}
void UpdateEnemyKind5(EnemyManager*, GameObject*) {}
void UpdateEnemyKind6(EnemyManager*, GameObject*) {}
void UpdateEnemyKind7(EnemyManager*, GameObject*) {}
