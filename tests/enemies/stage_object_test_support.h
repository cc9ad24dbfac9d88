// A play field for stage-object tests: empty lists, a ship parked out of the way, quiet globals,
// and everything put back as it was afterwards.
#pragma once
#include <cstring>

#include <gtest/gtest.h>

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "enemies/stage_objects.h"
#include "tests/core/rules_test_support.h"
#include "tests/enemies/family_field.h"

constexpr int32_t kPx = 1024;

class StageObjectField : public FamilyFieldTest {
protected:
    void SetUp() override
    {
        FamilyFieldTest::SetUp();
        ResetField();
    }

    // Empty lists and quiet globals; also between the cases of a table.
    void ResetField()
    {
        BuildFamilyManagers();
        BuildTrigTables();
        ClearAll();
        SetSoundCooldownLengths();
        std::memset(soundCooldown, 0, sizeof soundCooldown);
        stage = 2;
        difficulty = DIFFICULTY_NORMAL;
        scrollSpeed = 0;
        fieldHalfWidth = fieldHalfHeight = 240;
        battlePhase = BATTLE_PHASE_NONE;
        cancelBulletsTimer = 0;
        respawnTimer = 0;
        invincibleTimer = 0;
        shields = 3;
        missCount = 0;
        whiteFlash = 0;
        mountWeapon[0] = 0;
        rank = 0;
        stageFrame = 0;
        horizontalScroll = 0;
        player = Player();
        player->x = 200 * kPx;   // parked in a corner, touching nothing
        player->y = 230 * kPx;
        player->boxHalfW[0] = player->boxHalfH[0] = 4;
    }
    void TearDown() override
    {
        ClearAll();
        FamilyFieldTest::TearDown();
    }

    static void ClearAll()
    {
        for (ObjectList* list : {&stageObjectList, &particleList, &bulletListA, &bulletListB, &enemyList, &sparkList,
                                 &itemList, &bossList, &playerList})
            ClearList(list);
    }

    GameObject* Spawn(int32_t kind, int32_t xPx, int32_t yPx, int32_t heading = 256)
    {
        return SpawnStageObject(kind, &stageObjectList, xPx * kPx, yPx * kPx, heading);
    }

    // One frame of the family; true while the object is still on its list.
    bool Frame(const GameObject* object = nullptr)
    {
        const uint32_t serial = object ? object->serial : 0;
        UpdateStageObjects(&stageObjectManager);
        if (!object) return false;
        for (const GameObject* o = stageObjectList.first; o; o = o->next)
            if (o == object && o->serial == serial) return true;
        return false;
    }

    static int32_t CountKind(const ObjectList& list, int32_t kind)
    {
        int32_t n = 0;
        for (const GameObject* o = list.first; o; o = o->next) n += o->kind == kind;
        return n;
    }

    GameObject* player = nullptr;
};
