// The enemy test field with what the stage-3 and stage-4 kinds read besides: the ground's scroll,
// the battleship's door value and the stage clock, put back afterwards with the rest.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/world/spawn.h"
#include "tests/enemies/enemy_test_support.h"

class Stage34Fixture : public EnemyFieldTest {
protected:
    static constexpr int32_t PX = kPx;

    void SetUp() override
    {
        EnemyFieldTest::SetUp();
        rank = 0;
        scrollSpeed = 0;
        bossSignalC = 0;
        stageFrame = 1;
        horizontalScroll = 0;
    }

    // Empties the play lists; the player stays where the field put it.
    static void ClearAll() { ClearPlayLists(); }

    // An enemy as the spawn routines leave it, on enemyList.
    static GameObject* Spawn(int32_t kind, int32_t xPx, int32_t yPx, int32_t heading)
    {
        SpawnEnemy(kind, &enemyList, xPx * PX, yPx * PX, heading);
        return enemyList.last;
    }

    static std::vector<GameObject*> Nodes(const ObjectList& list)
    {
        std::vector<GameObject*> nodes;
        for (GameObject* o = list.first; o; o = o->next) nodes.push_back(o);
        return nodes;
    }

    static int32_t Count(const ObjectList& list) { return static_cast<int32_t>(Nodes(list).size()); }
};
