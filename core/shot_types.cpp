#include "core/shot_types.h"

#include "core/shot_pool.h"

// Until the shot types have their own behaviour every live shot simply keeps its velocity.
void RunShotHandler(ShotManager*, int32_t slot)
{
    if (shotPool.shotState[slot] == SHOT_STATE_HIT) return;
    shotPool.shotX[slot] += shotPool.shotVX[slot];
    shotPool.shotY[slot] += shotPool.shotVY[slot];
}
