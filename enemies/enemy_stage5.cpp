// Stage 5's enemy kinds.
#include "enemies/enemy_family.h"

void UpdateStage5Enemy(EnemyManager* manager, GameObject* enemy)
{
    (void)manager;
    switch (enemy->kind) {
    default: break;
    }
}
