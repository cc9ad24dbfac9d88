// Shells: the blast ring a boss leaves where it dies. It only grows and fades; nothing hits it.
#include "enemies/shells.h"

#include <cstdint>

#include "core/world/objects.h"

enum {
    SHELL_BLAST_RING = 2,
    RING_FULL_RADIUS = 40,   // tenths of the picture's size, so four times the picture
    RING_LAST_AGE = 50,
};

// Growth frame of the ring by its age: long on the first picture, then five frames on each.
static int32_t BlastRingFrame(int32_t age)
{
    if (age <= 35) return 0;
    if (age <= 40) return 1;
    if (age <= 45) return 2;
    return 3;
}

void UpdateShellKind2(ShellManager*, GameObject* shell)
{
    shell->age = (shell->age + 1) % 255;
    if (shell->age > RING_LAST_AGE) {
        shell->state = OBJ_STATE_REMOVE;
        shell->animFrame = 0;
    } else {
        shell->animFrame = BlastRingFrame(shell->age);
    }
    shell->work[0] += 1;
    if (shell->work[0] > RING_FULL_RADIUS) shell->work[0] = RING_FULL_RADIUS;
}

void UpdateShells(ShellManager* manager)
{
    ObjectList* list = manager->shells;
    GameObject* shell = list->first;
    while (shell) {
        if (shell->kind == SHELL_BLAST_RING) UpdateShellKind2(manager, shell);
        if (shell->state == OBJ_STATE_REMOVE) {
            shell = RemoveNode(list, shell);
        } else {
            shell = shell->next;
        }
    }
}
