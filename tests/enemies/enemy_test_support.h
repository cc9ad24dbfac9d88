// A quiet field for enemy tests: the family managers over empty lists, the ship parked at the
// bottom, no fight, and every global the enemy code touches put back as it was afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "enemies/enemies.h"
#include "enemies/enemy_family.h"
#include "platform/random.h"
#include "tests/enemies/family_field.h"

constexpr int32_t kPx = 1024;

class EnemyFieldTest : public FamilyFieldTest {
protected:
    GameObject* player = nullptr;

    void SetUp() override
    {
        FamilyFieldTest::SetUp();
        QuietEnemyField();
        ClearList(&playerList);
        shields = 0;
        score = extendProgress = 0;
        extendsLeft = 0;
        rank = 200;
        stage = 1;
        whiteFlash = overlayFade = 0;
        mountWeapon[0] = mountWeapon[1] = mountWeapon[2] = 1;
        fieldQuiet = 1;
        talkSceneOne = talkSceneTwo = 0;
        GameSrand(12345);
        player = Player();
        player->x = 0;
        player->y = 200 * kPx;
        player->boxHalfW[0] = player->boxHalfH[0] = 4;
        player->hitPoints = 3;
    }
    void TearDown() override
    {
        ClearPlayLists();
        ClearList(&playerList);
        FamilyFieldTest::TearDown();
    }

    // A record as the spawn routines leave it, then put where the test wants it.
    GameObject* AddEnemy(int32_t kind, int32_t xPx, int32_t yPx, int32_t state = OBJ_STATE_ACTIVE)
    {
        GameObject* e = AllocObject();
        ResetObject(e);
        AppendNode(&enemyList, e);
        e->kind = kind;
        e->x = xPx * kPx;
        e->y = yPx * kPx;
        e->state = state;
        e->multiplier = 32;
        e->hitClass = HIT_CLASS_NORMAL;
        e->hitPoints = e->maxHitPoints = 100;
        e->boxHalfW[0] = e->boxHalfH[0] = 16;
        return e;
    }

    static bool InList(const ObjectList& list, const GameObject* object)
    {
        for (const GameObject* o = list.first; o; o = o->next)
            if (o == object) return true;
        return false;
    }
};
