// Stage 6's enemy kinds.
#include "enemies/enemy_family.h"

void UpdateStage6Enemy(EnemyManager* manager, GameObject* enemy)
{
    (void)manager;
    switch (enemy->kind) {
    default: break;
    }
}
