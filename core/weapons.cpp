#include "core/weapons.h"

// Placeholders until the mounts' weapons land: the arms keep their angles and no mount fires.
void SetArmAngles(int32_t) {}
void FireMountWeapon(int32_t, int32_t, int32_t, int32_t) {}
