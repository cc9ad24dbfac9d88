// Helpers shared by the rules and spawn tests.
#pragma once
#include <cstdint>

#include "core/world/objects.h"
#include "platform/random.h"

// How many draws of the generator lie between `seed` and the generator's current state.
inline int32_t DrawsSince(uint32_t seed)
{
    const uint32_t now = GameRandState();
    GameSrand(seed);
    for (int32_t n = 0; n < 100000; ++n) {
        if (GameRandState() == now) return n;
        GameRand();
    }
    return -1;
}

inline int32_t CountNodes(const ObjectList& list)
{
    int32_t n = 0;
    for (const GameObject* o = list.first; o; o = o->next) ++n;
    return n;
}

inline GameObject* NodeAt(const ObjectList& list, int32_t index)
{
    GameObject* o = list.first;
    while (o && index-- > 0) o = o->next;
    return o;
}
