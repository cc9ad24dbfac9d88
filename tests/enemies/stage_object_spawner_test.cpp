// The spawners lay out their rows and grids in their first call and are gone in the same frame.
#include <vector>

#include "tests/enemies/stage_object_test_support.h"

namespace {

// A laid-out object: its kind and its position in whole px. The equality operator lets whole
// vectors be compared.
struct Placed {
    int32_t kind, xPx, yPx;
    bool operator==(const Placed& o) const { return kind == o.kind && xPx == o.xPx && yPx == o.yPx; }
};

// Lets gtest print both vectors when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Placed& p)
{
    return out << "{" << p.kind << ", " << p.xPx << ", " << p.yPx << "}";
}

// A spawner of the sub-kind given, run for one frame: it is gone, and this is what it laid out
// (each object heading down and already set up in the same walk). The list is left to the caller.
struct StageObjectSpawners : StageObjectField {
    std::vector<Placed> PlacedBy(int32_t subKind)
    {
        // The spawner is kind 1. Its sub-kind travels in the heading argument.
        GameObject* spawner = Spawn(1, 0, 0, subKind);
        // The spawner must be gone after its first call.
        EXPECT_FALSE(Frame(spawner));
        std::vector<Placed> placed;
        // Objects are listed in the order they were laid, and the expected vectors keep that
        // order.
        for (const GameObject* o = stageObjectList.first; o; o = o->next) {
            EXPECT_EQ(o->angle, 256);
            EXPECT_EQ(o->state, OBJ_STATE_ACTIVE);
            // Integer division drops any sub-pixel part. Every expected position is a whole pixel.
            placed.push_back({o->kind, o->x / kPx, o->y / kPx});
        }
        return placed;
    }
};

TEST_F(StageObjectSpawners, Stage2RowDependsOnSubKindAndDifficulty)
{
    struct Case {
        int32_t subKind, difficultyLevel;
        std::vector<Placed> expected;
    };
    // Harder rows swap some kind-2 objects for a 4 and a 6 on the same spot. Sub-kinds 10, -1 and
    // 700 lay nothing.
    const Case cases[] = {
        {3, DIFFICULTY_EASY, {{2, -192, -300}, {2, 96, -300}, {3, 0, -300}, {2, 192, -300}, {2, -96, -300}}},
        {3, DIFFICULTY_NORMAL,
         {{4, -192, -300}, {6, -192, -300}, {4, 96, -300}, {6, 96, -300}, {3, 0, -300}, {2, 192, -300},
          {2, -96, -300}}},
        {3, DIFFICULTY_INSANE,
         {{4, -192, -300}, {6, -192, -300}, {4, 96, -300}, {6, 96, -300}, {3, 0, -300}, {2, 192, -300},
          {4, -96, -300}, {6, -96, -300}}},
        {4, DIFFICULTY_HARD,
         {{2, -192, -300}, {3, -96, -300}, {4, 0, -300}, {6, 0, -300}, {4, 192, -300}, {6, 192, -300},
          {4, 96, -300}, {6, 96, -300}}},
        {0, DIFFICULTY_HARD, {{2, -192, -300}, {2, -96, -300}, {3, 0, -300}, {2, 96, -300}, {2, 192, -300}}},
        {7, DIFFICULTY_EASY, {{2, 274, -300}}},
        {9, DIFFICULTY_NORMAL, {{2, -272, -300}, {2, 0, -300}, {2, 272, -300}}},
        {10, DIFFICULTY_NORMAL, {}},
        {-1, DIFFICULTY_NORMAL, {}},
        {700, DIFFICULTY_NORMAL, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sub-kind " << c.subKind << " difficulty " << c.difficultyLevel);
        difficulty = c.difficultyLevel;
        EXPECT_EQ(PlacedBy(c.subKind), c.expected);
        ClearList(&stageObjectList);
    }
}

TEST_F(StageObjectSpawners, Stage5GridLaysSquaresOfFourTiles)
{
    stage = 5;
    struct Case {
        int32_t subKind;
        std::vector<Placed> expected;
    };
    const Case cases[] = {
        {0,
         {{3, -192, -300}, {6, -120, -324}, {6, -72, -324}, {6, -120, -276}, {6, -72, -276}, {3, 0, -300},
          {6, 72, -324}, {6, 120, -324}, {6, 72, -276}, {6, 120, -276}, {3, 192, -300}}},
        {13, {{2, -280, -300}, {3, -96, -300}, {4, 96, -300}}},
        {17, {{6, -24, -324}, {6, 24, -324}, {6, -24, -276}, {6, 24, -276}}},
        {21, {{2, -280, -300}, {2, -96, -300}, {2, 96, -300}}},
        {18, {}},
        {22, {}},
        {-3, {}},
    };
    // Each case is run on both normal and hard, and it expects the same layout on both.
    for (int32_t level : {DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        difficulty = level;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "sub-kind " << c.subKind << " difficulty " << level);
            EXPECT_EQ(PlacedBy(c.subKind), c.expected);
            ClearList(&stageObjectList);
        }
    }
}

TEST_F(StageObjectSpawners, Stage6RowOfArmouredBlocks)
{
    stage = 6;
    // Sub-kind 0 lays five blocks 96 px apart, sub-kind 1 the two outer ones, and sub-kind 2 none.
    const std::vector<Placed> rows[3] = {
        {{2, -192, -300}, {2, -96, -300}, {2, 0, -300}, {2, 96, -300}, {2, 192, -300}},
        {{2, -192, -300}, {2, 192, -300}},
        {},
    };
    for (int32_t subKind = 0; subKind < 3; ++subKind) {
        SCOPED_TRACE(subKind);
        EXPECT_EQ(PlacedBy(subKind), rows[subKind]);
        // Every block is set up with 480 hit points.
        for (const GameObject* o = stageObjectList.first; o; o = o->next) EXPECT_EQ(o->hitPoints, 480);
        ClearList(&stageObjectList);
    }
}

}   // namespace
