// Shells and blast rings.
#pragma once
#include "core/objects.h"

void UpdateShells(ShellManager* manager);
