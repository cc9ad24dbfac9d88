#include "core/weapons.h"

// Placeholder until the mounts' weapons land: no mount fires.
void FireMountWeapon(int32_t, int32_t, int32_t, int32_t) {}
