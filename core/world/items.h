// Items.
#pragma once
#include "core/world/objects.h"

// Sinks each item with the scroll, applies any touched pick-up, removes spent items.
void UpdateItems(ItemManager* manager);
