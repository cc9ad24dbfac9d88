/*
 * Checks the per-frame updates of three effect lists: particles through UpdateParticles, and
 * sparks and scenery through UpdateEffects with their own managers. Before each test the fixture
 * builds the trig tables and family managers, empties the particle, spark and scenery lists and
 * zeroes driftSpeed; after it, it empties the lists again so no object leaks into the next test.
 * Tests seed a list with AddObject, run one of the three update wrappers, and then read the
 * objects' fields or count how many updates it takes for the list to drain.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/world/effects.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "platform/random.h"
#include "tests/core/rules_test_support.h"

namespace {

class EffectsUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildTrigTables();
        BuildFamilyManagers();
        ClearList(&particleList);
        ClearList(&sparkList);
        ClearList(&sceneryList);
        driftSpeed = 0;
    }
    void TearDown() override
    {
        ClearList(&particleList);
        ClearList(&sparkList);
        ClearList(&sceneryList);
    }
    static GameObject* AddObject(ObjectList* list, int32_t kind, int32_t state)
    {
        GameObject* object = AllocObject();
        ResetObject(object);
        object->kind = kind;
        object->state = state;
        AppendNode(list, object);
        return object;
    }
    // Updates until the list is empty; the number of updates it took.
    static int32_t FramesUntilEmpty(ObjectList* list, void (*update)())
    {
        int32_t frames = 0;
        // The cap of 1000 ends the loop for a list that never drains, so the test returns a count
        // instead of hanging.
        while (list->first && frames < 1000) {
            update();
            ++frames;
        }
        return frames;
    }
    static void Particles() { UpdateParticles(&particleManager); }
    static void Sparks() { UpdateEffects(&sparkManager); }
    static void Scenery() { UpdateEffects(&sceneryManager); }
};

// Each kind lives the listed number of updates. last must also end as nullptr, so unlinking the
// tail keeps the list's end pointer right.
TEST_F(EffectsUpdate, ParticleLifetimesByKind)
{
    struct Case {
        int32_t kind, liveFrames;
    };
    const Case cases[] = {{0, 48}, {1, 48}, {2, 36}, {3, 25}, {4, 48}, {5, 25}, {6, 25}, {7, 25}, {8, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // two in a row, so removing the last record of the list and one before it both get walked
        for (int i = 0; i < 2; ++i) AddObject(&particleList, c.kind, OBJ_STATE_ACTIVE);
        EXPECT_EQ(FramesUntilEmpty(&particleList, Particles), c.liveFrames);
        EXPECT_EQ(particleList.last, nullptr);
    }
}

// A spawned particle with delay 3 stays at the origin for three updates. On the fourth it becomes
// active and moves by cos and sin of its angle times its speed, with driftSpeed added to y, and
// its animTick starts at 1.
TEST_F(EffectsUpdate, StartDelayThenFlightWithTheDrift)
{
    driftSpeed = 682;
    GameObject* p = AddObject(&particleList, 0, OBJ_STATE_SPAWNED);
    p->delay = 3;
    p->angle = 100;
    p->speed = 5;
    for (int i = 0; i < 3; ++i) Particles();
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 0);
    EXPECT_EQ(p->state, OBJ_STATE_SPAWNED);
    Particles();
    EXPECT_EQ(p->state, OBJ_STATE_ACTIVE);
    EXPECT_EQ(p->x, cosTable[100] * 5);
    EXPECT_EQ(p->y, sinTable[100] * 5 + 682);
    EXPECT_EQ(p->animTick, 1);

    // A still flash may carry any shot heading; it stays put and reads inside the tables.
    for (int32_t heading : {-3, 1500, 2100, 5000}) {
        SCOPED_TRACE(heading);
        ClearList(&particleList);
        GameObject* flash = AddObject(&particleList, 6, OBJ_STATE_ACTIVE);
        flash->angle = heading;
        flash->x = 7;
        Particles();
        EXPECT_EQ(flash->x, 7);
        // The flash does not move by its heading; y changes only by one frame's drift of 682.
        EXPECT_EQ(flash->y, 682);
        EXPECT_EQ(flash->angle, heading);
    }
}

// Over eight updates the debris changes frame twice. Speed 10 loses 1 at each change and ends at
// 8, speed 3 stops at 2, and speeds 2 and 1 stay as they are.
TEST_F(EffectsUpdate, DebrisSlowsToTwoOnFrameChanges)
{
    struct Case {
        int32_t speed, afterEightFrames;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{10, 8}}) {
        SCOPED_TRACE(c.speed);
        ClearList(&particleList);
        GameObject* p = AddObject(&particleList, 0, OBJ_STATE_ACTIVE);
        p->speed = c.speed;
        for (int i = 0; i < 8; ++i) Particles();   // kind 0 changes frame every 4th live frame
        EXPECT_EQ(p->speed, c.afterEightFrames);
        EXPECT_EQ(p->animFrame, 2);
        EXPECT_EQ(p->animSteps, 2);
    }
}

// An emitter of kind 100 + k drops one still child of kind k on frames 8 and 16, then leaves the
// list. A slot of 0 or 10000 is copied to the child, while 12345 gives the child 10000.
TEST_F(EffectsUpdate, EmitterDropsTwoStillCentresAndEnds)
{
    struct Case {
        int32_t kind;
        int16_t slot, childSlot;
    };
    for (const Case& c : {Case{100, 0, 0}, Case{101, 10000, 10000}, Case{102, 12345, 10000}}) {
        SCOPED_TRACE(c.kind);
        ClearList(&particleList);
        GameObject* emitter = AddObject(&particleList, c.kind, OBJ_STATE_ACTIVE);
        emitter->slot = c.slot;
        const uint32_t seed = GameRandState();
        int32_t children = 0;
        for (int frame = 1; frame <= 16; ++frame) {
            Particles();
            children = 0;
            for (GameObject* o = particleList.first; o; o = o->next) {
                if (o == emitter) continue;
                ++children;
                EXPECT_EQ(o->kind, c.kind - 100);
                EXPECT_EQ(o->slot, c.childSlot);
                EXPECT_EQ(o->speed, 0);
            }
            // With integer division, frame / 8 is 0 for frames 1 to 7, 1 for frames 8 to 15 and 2
            // at frame 16.
            EXPECT_EQ(children, frame / 8) << "frame " << frame;
        }
        EXPECT_EQ(DrawsSince(seed), 0);   // no debris, so no draws
        for (GameObject* o = particleList.first; o; o = o->next) EXPECT_NE(o->kind, c.kind);
    }
}

// Each scenery kind from 101 to 108 falls by its entry in the table per update. It starts one step
// above y 240 px, so the first update lands it exactly on 240 px and keeps it, and the second
// update removes it.
TEST_F(EffectsUpdate, SceneryFallsAndLeavesBelowTheField)
{
    const int32_t fall[] = {1024, 1024, 1280, 1280, 1536, 1536, 3584, 3584};
    for (int32_t kind = 101; kind <= 108; ++kind) {
        SCOPED_TRACE(kind);
        GameObject* o = AddObject(&sceneryList, kind, 1);
        o->y = 240 * 1024 - fall[kind - 101];
        o->age = 5000;   // scenery never ages out
        Scenery();
        ASSERT_EQ(sceneryList.first, o);
        EXPECT_EQ(o->y, 240 * 1024);
        Scenery();
        EXPECT_EQ(sceneryList.first, nullptr);
    }
}

TEST_F(EffectsUpdate, SparksAgeOutAndTheShieldSparkleAlternates)
{
    struct Case {
        int32_t kind, frames;
    };
    // Kinds 2 and 44 are removed after 61 updates; kinds 45, 65 and 100 are removed after 101.
    for (const Case& c : {Case{2, 61}, Case{44, 61}, Case{45, 101}, Case{65, 101}, Case{100, 101}}) {
        SCOPED_TRACE(c.kind);
        AddObject(&sparkList, c.kind, 1);
        EXPECT_EQ(FramesUntilEmpty(&sparkList, Sparks), c.frames);
    }

    GameObject* sparkle = AddObject(&sparkList, 2, 1);
    GameObject* other = AddObject(&sparkList, 4, 1);
    std::vector<int32_t> kinds;
    for (int i = 0; i < 12; ++i) {
        Sparks();
        kinds.push_back(sparkle->kind);
    }
    // The kind-2 sparkle reads 2 for three updates, then switches between 3 and 2 every four. The
    // kind-4 spark beside it keeps its kind and does not move.
    EXPECT_EQ(kinds, (std::vector<int32_t>{2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 3}));
    EXPECT_EQ(other->kind, 4);
    EXPECT_EQ(other->x, 0);
    EXPECT_EQ(other->y, 0);

    ClearList(&sparkList);
    // Kind 109 falls in neither group handled here: it is never removed, but its age still counts
    // one per update.
    GameObject* stranger = AddObject(&sparkList, 109, 1);   // neither spark nor scenery
    for (int i = 0; i < 200; ++i) Sparks();
    EXPECT_EQ(sparkList.first, stranger);
    EXPECT_EQ(stranger->age, 200);
}

}  // namespace
