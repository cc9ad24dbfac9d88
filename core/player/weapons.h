// The three mounts' weapons: arm angles by weapon kind, each mount's firing into its slot group,
// and the weapon-8 burst.
#pragma once
#include <cstdint>

// arm 0 = left (reads mountWeapon[1]), 1 = right (reads mountWeapon[2]). Sets that arm's fire and
// place angles from its weapon kind; kinds outside 1-16 (and other arm numbers) change nothing.
void SetArmAngles(int32_t arm);

// One mount's firing for this frame, then its burst step. mount 0 ship, 1 left arm, 2 right arm;
// (x, y) is the mount's origin in field units, heading its firing direction. The shots go into
// the mount's group of slots, starting at 20 x mount.
void FireMountWeapon(int32_t mount, int32_t x, int32_t y, int32_t heading);
