// A field for the stage enemy tests: the real lists and managers, the ship parked below the
// centre, no fight and a fixed seed; every global the stage kinds read or write is put back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "enemies/enemies.h"
#include "enemies/enemy_family.h"
#include "platform/random.h"
#include "tests/core/rules_test_support.h"
#include "tests/enemies/family_field.h"

class StageEnemyTest : public FamilyFieldTest {
protected:
    static constexpr int32_t kPx = 1024;
    static constexpr uint32_t kSeed = 4242;

    GameObject* player = nullptr;

    void SetUp() override
    {
        FamilyFieldTest::SetUp();
        QuietEnemyField();
        rank = 0;
        horizontalScroll = 0;
        stageFrame = 1;
        scrollPosition = 0;
        shields = 3;
        mountWeapon[0] = 1;
        GameSrand(kSeed);
        player = Player();
        player->x = 0;
        player->y = 200 * kPx;
    }

    void TearDown() override
    {
        ClearPlayLists();
        FamilyFieldTest::TearDown();
    }

    // A record as the spawn routines leave it: state 1, at (x, y) px with the heading given.
    static GameObject* Spawn(int32_t kind, int32_t xPx, int32_t yPx, int32_t heading)
    {
        SpawnEnemy(kind, &enemyList, xPx * kPx, yPx * kPx, heading);
        return enemyList.last;
    }

    // One handler call for every enemy in the list, in list order, through the stage's dispatch.
    static void Frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            for (GameObject* e = enemyList.first; e; e = e->next) {
                if (stage == 5)
                    UpdateStage5Enemy(&enemyManager, e);
                else
                    UpdateStage6Enemy(&enemyManager, e);
            }
        }
    }

    // Whole frames of the family walk: handlers and the shared rules.
    static void Walk(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) UpdateEnemies(&enemyManager);
    }

    static std::vector<GameObject*> OfKind(const ObjectList& list, int32_t kind)
    {
        std::vector<GameObject*> found;
        for (GameObject* o = list.first; o; o = o->next)
            if (o->kind == kind) found.push_back(o);
        return found;
    }
};
