// Shells and blast rings.
#pragma once
#include "core/world/objects.h"

void UpdateShells(ShellManager* manager);
// One blast ring's frame: its age, growth picture and size.
void UpdateShellKind2(ShellManager* manager, GameObject* shell);
