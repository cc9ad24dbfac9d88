// The player's ship.
#pragma once

void UpdatePlayer();
