#include "core/player/shot_types.h"

#include "core/player/shot_types_common.h"

// Every handler sets its shot up on the first run and, in that same run, already does what it
// does on every later run (the first frame of a shot is the frame it was fired in).
void RunShotHandler(ShotManager* manager, int32_t slot)
{
    switch (shotPool.shotType[slot]) {
    case 0:
    case 1:
    case 10:
    case 18: RunStraightShot(slot); break;
    case 4:
    case 12: RunHomingShot(manager, slot); break;
    case 6:
    case 13: RunShell(slot); break;
    case 7:
    case 14: RunShellBlast(slot); break;
    case 8: RunBurstShot(manager, slot); break;
    case 9: RunArmLaser(slot); break;
    case 11: RunBouncingBlade(slot); break;
    case 15: RunOrbitingBlade(slot); break;
    case 16: RunSaw(manager, slot); break;
    case 17: RunBoomerang(slot); break;
    case 19: RunLance(slot); break;
    case 20: RunItemBlast(slot); break;
    default: break;   // 2, 3 and 5 are never fired
    }
}
