// Stage 3's enemy kinds.
#include "enemies/enemy_family.h"

void UpdateStage3Enemy(EnemyManager* manager, GameObject* enemy)
{
    (void)manager;
    switch (enemy->kind) {
    default: break;
    }
}
