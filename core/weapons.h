// The three mounts' weapons: arm angles by weapon kind and each mount's firing.
#pragma once
#include <cstdint>

// arm 0 = left (reads mountWeapon[1]), 1 = right (reads mountWeapon[2]).
void SetArmAngles(int32_t arm);
// One mount's firing for this frame, then its burst step. mount 0 ship, 1 left arm, 2 right arm;
// (x, y) is the mount's origin in field units, heading its firing direction.
void FireMountWeapon(int32_t mount, int32_t x, int32_t y, int32_t heading);
