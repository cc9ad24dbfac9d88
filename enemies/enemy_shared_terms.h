// Terms the stage-1 and stage-2 kinds and common kinds 8-14 share beyond those of the family
// file: the carried turret's set-up and step, firing from a point along a heading, and the
// three-column script gate that carriers hold while they are on the field.
#pragma once
#include <cstdint>

#include "core/objects.h"

// The carriers' phase in which they stand and their turrets fire.
const int32_t CARRIER_STOPPED = 1;

// A turret's set-up: active, 70 hit points worth 70, a circle of 25 px, class 98 (it cannot be
// shot and does not ram: it dies with its carrier), standing still, work cleared.
void SetUpTurret(GameObject* turret);

// Follow the carrier at the offset it was attached with; age tick; frame 0. A carrier that is
// gone leaves the turret where it stands (the family's parent rule ends it).
void TurretStep(GameObject* turret);

// The carrier's phase as its turret reads it: 1 while it has stopped to fire. A carrier that is
// gone reads as not firing.
int32_t CarrierPhase(const GameObject* turret);

// One bullet into bullet list A from the point (side, forward) px along `along` from the
// object, with no extra value.
void FireFromPoint(const EnemyManager* manager, const GameObject* object, int32_t side, int32_t forward,
                   int32_t along, int32_t speed, int32_t heading, int32_t kind);

// Script gates 0, 2 and 4 by column: at or left of -80 px, between, at or right of 80 px.
void HoldColumnGate(const GameObject* enemy);
