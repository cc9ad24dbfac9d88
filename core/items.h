// Items.
#pragma once
#include "core/objects.h"

// The manager is passed by a non-const pointer, so the call may change it in place.
void UpdateItems(ItemManager* manager);
