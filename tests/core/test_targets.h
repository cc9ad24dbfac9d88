// A live, hittable target for the shot tests: one round box of radius 16 px at its centre.
#pragma once
#include <cstdint>

#include "core/world/objects.h"

inline GameObject* AddTarget(ObjectList* list, int32_t xPx, int32_t yPx, int32_t hitClass, int32_t hitPoints)
{
    GameObject* t = AllocObject();
    ResetObject(t);
    AppendNode(list, t);
    t->x = xPx * 1024;
    t->y = yPx * 1024;
    t->state = OBJ_STATE_ACTIVE;
    t->step = 1;
    t->hitClass = hitClass;
    t->hitPoints = hitPoints;
    t->boxHalfW[0] = t->boxHalfH[0] = 16;
    return t;
}
