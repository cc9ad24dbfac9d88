// Common enemy kinds 8 to 14.
#include "enemies/enemy_family.h"

void UpdateEnemyKind8(EnemyManager*, GameObject*) {}
void UpdateEnemyKind9(EnemyManager*, GameObject*) {}
void UpdateEnemyKind10(EnemyManager*, GameObject*) {}
void UpdateEnemyKind11(EnemyManager*, GameObject*) {}
void UpdateEnemyKind12(EnemyManager*, GameObject*) {}
void UpdateEnemyKind13(EnemyManager*, GameObject*) {}
void UpdateEnemyKind14(EnemyManager*, GameObject*) {}
