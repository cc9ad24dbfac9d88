/*
 * Tests the intrusive doubly linked object list and the helpers around it. The fixture initialises
 * one list in SetUp and clears it in TearDown. Add allocates, resets and appends a node, and Kinds
 * and ExpectConsistent read the chain back from the head, so each test checks order and links
 * together. Other tests cover record reset, spawning and removing during a walk, parent links to
 * freed records, animation stepping, the replay-name list and which list each family manager
 * points at.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/world/objects.h"

namespace {

struct ObjectsListTest : ::testing::Test {
    ObjectList list{};
    void SetUp() override { InitList(&list); }
    void TearDown() override { ClearList(&list); }

    // ResetObject runs before kind is set so the reset cannot wipe it; the node AppendNode returns
    // is handed back so tests can hold it.
    GameObject* Add(int32_t kind)
    {
        GameObject* node = AllocObject();
        ResetObject(node);
        node->kind = kind;
        return AppendNode(&list, node);
    }
    std::vector<int32_t> Kinds() const
    {
        std::vector<int32_t> kinds;
        for (GameObject* n = list.first; n; n = n->next) kinds.push_back(n->kind);
        return kinds;
    }
    // Every link agrees with its neighbour and the head.
    void ExpectConsistent() const
    {
        // ASSERT ends the check at once when only one end is null, so the walk below never runs on
        // a head that is half empty.
        ASSERT_EQ(list.first == nullptr, list.last == nullptr);
        GameObject* previous = nullptr;
        for (GameObject* n = list.first; n; n = n->next) {
            EXPECT_EQ(n->prev, previous);
            previous = n;
        }
        EXPECT_EQ(list.last, previous);
    }
};

TEST_F(ObjectsListTest, AppendToEmptyMakesFirstAndLast)
{
    GameObject* a = Add(1);
    EXPECT_EQ(list.first, a);
    EXPECT_EQ(list.last, a);
    EXPECT_EQ(a->prev, nullptr);
    EXPECT_EQ(a->next, nullptr);
}

TEST_F(ObjectsListTest, RemoveRelinksNeighboursAndReturnsFollower)
{
    struct Case {
        int32_t count, removeAt;
        std::vector<int32_t> left;
        int32_t follower;   // kind of the returned node, -1 = null
    };
    // Each case builds nodes of kinds 0 to count-1 and removes one. For example {3, 1}: removing
    // kind 1 from 0,1,2 returns kind 2 and leaves {0, 2}.
    const Case cases[] = {
        {1, 0, {}, -1},           // the only node
        {3, 0, {1, 2}, 1},        // first: its follower becomes first
        {3, 1, {0, 2}, 2},        // middle
        {3, 2, {0, 1}, -1},       // last: its predecessor becomes last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "count " << c.count << " remove " << c.removeAt);
        std::vector<GameObject*> nodes;
        for (int32_t i = 0; i < c.count; ++i) nodes.push_back(Add(i));
        GameObject* follower = RemoveNode(&list, nodes[c.removeAt]);
        EXPECT_EQ(follower ? follower->kind : -1, c.follower);
        EXPECT_EQ(Kinds(), c.left);
        ExpectConsistent();
        // Cleared inside the loop so each case starts from an empty list; TearDown only clears
        // after the last one.
        ClearList(&list);
    }
}

TEST_F(ObjectsListTest, ClearFreesNodesAndResetsTheEmbeddedRecord)
{
    // The count is global, so the test works from this baseline rather than from zero.
    int32_t live = LiveObjectCount();
    list.record.x = 7;
    list.record.multiplier = 0;
    // Clearing an empty list still sets x to 0 and multiplier back to 1.
    ClearList(&list);   // empty: the record is still reset
    EXPECT_EQ(list.record.x, 0);
    EXPECT_EQ(list.record.multiplier, 1);
    Add(1);
    Add(2);
    EXPECT_EQ(LiveObjectCount(), live + 2);
    ClearList(&list);
    EXPECT_EQ(LiveObjectCount(), live);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
}

TEST(ObjectsRecordTest, ResetObjectZeroesAllButMultiplier)
{
    GameObject* a = AllocObject();
    GameObject* b = AllocObject();
    ResetObject(a);
    // The parent and next links are set before the reset so the test can see that the reset drops
    // them too.
    SetParent(b, a);
    b->next = a;
    b->work[6] = 3;
    b->childAlive[19] = 1;
    b->partOffsetY[3] = 9;
    b->multiplier = 7;
    ResetObject(b);
    EXPECT_EQ(GetParent(b), nullptr);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(b->work[6], 0);
    EXPECT_EQ(b->childAlive[19], 0);
    EXPECT_EQ(b->partOffsetY[3], 0);
    // A reset leaves multiplier at 1, not 0.
    EXPECT_EQ(b->multiplier, 1);
    FreeObject(b);
    FreeObject(a);
}

// A family update's walk: a step may spawn onto the walked list (reached in the same walk) and
// removal continues from the follower RemoveNode returns.
TEST_F(ObjectsListTest, WalkReachesAppendedNodesAndSurvivesRemoval)
{
    for (int32_t i = 0; i < 4; ++i) Add(i);
    std::vector<int32_t> visited;
    GameObject* node = list.first;
    while (node) {
        visited.push_back(node->kind);
        if (node->kind == 1) Add(10);           // spawned mid-walk
        if (node->kind == 10) Add(11);          // spawned by a spawned node
        if (node->kind % 2 == 1) node->state = OBJ_STATE_REMOVE; else node->state = OBJ_STATE_ACTIVE;
        // Trace: 0 stays; 1 spawns 10 and is removed, returning 2; 2 stays; 3 is removed,
        // returning 10; 10 spawns 11 and stays; 11 is removed, returning null. That leaves 0, 2,
        // 10.
        node = node->state == OBJ_STATE_REMOVE ? RemoveNode(&list, node) : node->next;
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{0, 1, 2, 3, 10, 11}));
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{0, 2, 10}));
    ExpectConsistent();
}

TEST_F(ObjectsListTest, RemovedParentReadsAsStateZeroEvenWhenTheRecordIsReused)
{
    GameObject* parent = Add(1);
    GameObject* child = Add(2);
    SetParent(child, parent);
    parent->state = OBJ_STATE_DYING;
    EXPECT_EQ(ParentState(child), OBJ_STATE_DYING);
    EXPECT_EQ(GetParent(child), parent);
    // Once the parent is removed, GetParent gives null and ParentState reports OBJ_STATE_REMOVE,
    // not the DYING state it held.
    RemoveNode(&list, parent);
    EXPECT_EQ(GetParent(child), nullptr);
    EXPECT_EQ(ParentState(child), OBJ_STATE_REMOVE);
    // The freed record comes back for a new object: the old link must still read as removed.
    GameObject* reused = Add(3);
    reused->state = OBJ_STATE_ACTIVE;
    EXPECT_EQ(GetParent(child), nullptr);
    EXPECT_EQ(ParentState(child), OBJ_STATE_REMOVE);
}

TEST(ObjectsAnimationTest, LimitThreeAdvancesEveryFourthCall)
{
    GameObject object{};
    std::vector<int32_t> frames;
    // With limit 3 the frame advances on calls 4, 8 and 12, so each frame lasts four calls.
    for (int32_t i = 0; i < 12; ++i) {
        StepAnimation(&object, 3);
        frames.push_back(object.animFrame);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3}));
    GameObject every{};
    // With limit 0 every call advances the frame.
    StepAnimation(&every, 0);
    StepAnimation(&every, 0);
    EXPECT_EQ(every.animFrame, 2);
}

TEST(ObjectsReplayNamesTest, NamesAreAppendedInOrderAndCleared)
{
    ReplayNameList names{};
    InitList(&names);
    // The name is copied into the node, and the index given here is stored in the node's index
    // field.
    AddReplayName(&names, "normal_000001234.rpy", 0);
    ReplayNameNode* second = AddReplayName(&names, "normal_000005678.rpy", 1);
    EXPECT_STREQ(names.first->name, "normal_000001234.rpy");
    EXPECT_EQ(names.last, second);
    EXPECT_EQ(second->index, 1);
    EXPECT_EQ(second->prev, names.first);
    ClearReplayNameList(&names);
    EXPECT_EQ(names.first, nullptr);
    EXPECT_EQ(names.last, nullptr);
}

TEST(ObjectsManagersTest, ManagersPointAtTheirListsInTheirOwnOrder)
{
    // BuildFamilyManagers fills in the list pointers; bulletManagerB points both of its fields at
    // bulletListB.
    BuildFamilyManagers();
    EXPECT_EQ(bossManager.bosses, &bossList);
    EXPECT_EQ(bossManager.stageObjects, &stageObjectList);
    EXPECT_EQ(enemyManager.scenery, &sceneryList);
    EXPECT_EQ(stageObjectManager.enemies, &enemyList);
    EXPECT_EQ(stageObjectManager.stageObjects, &stageObjectList);
    EXPECT_EQ(bulletManagerA.bullets, &bulletListA);
    EXPECT_EQ(bulletManagerA.childBullets, &bulletListB);
    EXPECT_EQ(bulletManagerB.bullets, &bulletListB);
    EXPECT_EQ(bulletManagerB.childBullets, &bulletListB);
    EXPECT_EQ(itemManager.player, &playerList);
    EXPECT_EQ(shellManager.particles, &particleList);
    EXPECT_EQ(sparkManager.effects, &sparkList);
    EXPECT_EQ(sceneryManager.effects, &sceneryList);
    EXPECT_EQ(shotManager.stageObjects, &stageObjectList);
    EXPECT_EQ(shotManager.sparks, &sparkList);
}

}  // namespace
