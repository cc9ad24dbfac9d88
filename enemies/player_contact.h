// What the ship suffers when it runs into anything that can hurt it (an enemy, a bullet, a stage
// object, a boss part). What the thing it touched loses differs by family and stays there.
#pragma once

#include "core/world/objects.h"

// Spark and miss count; then with no shield the ship is lost, else a shield takes the blow
// (three shields drop to one) and the ship is briefly untouchable.
void PlayerTakesContact(ObjectList* playerList, ObjectList* particleList, ObjectList* sparkList);
