// The rules every stage object shares: hit-flash fade, contact, cull, parent rule, removal.
#include "tests/enemies/stage_object_test_support.h"

namespace {

using StageObjectFamily = StageObjectField;

// Setup happens on the first frame after the spawn. It puts the object straight into the active
// state at step 1 with full hit points, and it overwrites the dirtied fields checked below.
TEST_F(StageObjectFamily, SetUpIsActiveAtOnceWithFullHitPointsAndBoxes)
{
    // Heading 300 is passed so the test can see it copied into angle2. vx and work[2] are set to
    // nonzero values so the test shows that setup clears them.
    GameObject* target = Spawn(3, 0, 0, 300);
    target->vx = 77;
    target->angle2 = 5;
    target->work[2] = 5;
    Frame();
    EXPECT_EQ(target->state, OBJ_STATE_ACTIVE);
    EXPECT_EQ(target->step, 1);
    EXPECT_EQ(target->hitPoints, 600);
    EXPECT_EQ(target->maxHitPoints, 600);
    EXPECT_EQ(target->hitClass, HIT_CLASS_STAGE_OBJECT);
    EXPECT_EQ(target->vx, 0);
    EXPECT_EQ(target->work[2], 0);
    EXPECT_EQ(target->angle2, 300);
    EXPECT_EQ(target->boxIsRect, 1);
    EXPECT_EQ(target->boxHalfW[0], 48);
    EXPECT_EQ(target->boxHalfH[0], 48);

    // Kind 2 on stage 2 (the fixture's default stage) is normal-class and has several boxes. Boxes
    // 1 and 2 sit 32 above and below the centre.
    GameObject* hBlock = Spawn(2, 0, 0);
    Frame();
    EXPECT_EQ(hBlock->hitClass, HIT_CLASS_NORMAL);
    EXPECT_EQ(hBlock->boxHalfW[0], 38);
    EXPECT_EQ(hBlock->boxY[1], 32);
    EXPECT_EQ(hBlock->boxY[2], -32);
    EXPECT_EQ(hBlock->boxHalfH[2], 12);
}

TEST_F(StageObjectFamily, HitFlashFadesInFiveFramesAndFieldGoesUnquiet)
{
    GameObject* block = Spawn(5, 0, 0);
    block->hitFlash = 255;
    // The flash drops by 51 a frame: 255, 204, 153, 102, 51, 0. Once it reaches 0 it stays there.
    const int16_t expected[] = {204, 153, 102, 51, 0, 0};
    for (int16_t flash : expected) {
        // Set again before every frame, so each frame's clearing is seen on its own, including the
        // sixth frame when the flash is already 0.
        fieldQuiet = 1;
        Frame();
        EXPECT_EQ(block->hitFlash, flash);
        EXPECT_EQ(fieldQuiet, 0);
    }
}

// Pairs with a handler are culled 160 px outside the field, pairs without one at 120 px; a pair
// without a handler never leaves state 1. The culled object is gone in the same frame.
TEST_F(StageObjectFamily, CullMarginDependsOnWhetherThePairHasAHandler)
{
    struct Case {
        int32_t stageNumber, kind, reachPx;
        bool handled;
    };
    const Case cases[] = {
        {2, 5, 160, true},  {5, 2, 160, true},   {6, 2, 160, true},   {1, 5, 120, false},
        {3, 2, 120, false}, {2, 8, 120, false},  {4, 2, 120, false},  {2, 10, 120, false},
        {5, 25, 120, false}, {7, 2, 120, false}, {2, 0, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stageNumber << " kind " << c.kind);
        stage = c.stageNumber;
        // The reach is counted from the 240 px half-field. For example, reach 160 gives 400 px,
        // which is 409600 units. Objects exactly on the edge stay.
        const int32_t edge = (240 + c.reachPx) * kPx;
        GameObject* inside[4] = {SpawnStageObject(c.kind, &stageObjectList, edge, 0, 256),
                                 SpawnStageObject(c.kind, &stageObjectList, -edge, 0, 256),
                                 SpawnStageObject(c.kind, &stageObjectList, 0, edge, 256),
                                 SpawnStageObject(c.kind, &stageObjectList, 0, -edge, 256)};
        // One unit past the edge on +x and on -y. Both must be gone after this one frame, which
        // leaves exactly the four edge objects.
        SpawnStageObject(c.kind, &stageObjectList, edge + 1, 0, 256);
        SpawnStageObject(c.kind, &stageObjectList, 0, -edge - 1, 256);
        Frame();
        EXPECT_EQ(CountNodes(stageObjectList), 4);
        // Handled pairs leave the spawned state on setup. Unhandled pairs are still culled but
        // stay OBJ_STATE_SPAWNED.
        for (GameObject* o : inside) EXPECT_EQ(o->state, c.handled ? OBJ_STATE_ACTIVE : OBJ_STATE_SPAWNED);
        // The list is emptied because the next case changes the stage.
        ClearList(&stageObjectList);
    }
}

// The ship touching a stage object: class 99 and 100 hurt it, only class 99 is worn down (80 a
// frame, destroyed without score below 0), class 98 is not touched at all.
TEST_F(StageObjectFamily, ContactHurtsTheShipAndWearsDownOnlyClass99)
{
    struct Case {
        const char* name;
        int32_t kind, stageNumber, hitPoints, shieldsBefore;
        int32_t hitPointsAfter, stateAfter, shieldsAfter, missAfter;
    };
    // For the target, 600 - 80 = 520. At 80 hit points it lands on exactly 0 and stays active. At
    // 79 it reaches -1 and starts dying. The seed (kind 7 on stage 5) leaves shields, misses and
    // the timer untouched.
    const Case cases[] = {
        {"target", 3, 2, 600, 3, 520, OBJ_STATE_ACTIVE, 1, 1},
        {"target left at 0", 3, 2, 80, 2, 0, OBJ_STATE_ACTIVE, 1, 1},
        {"target below 0", 3, 2, 79, 1, -1, OBJ_STATE_DYING, 0, 1},
        {"block", 5, 2, 130, 3, 130, OBJ_STATE_ACTIVE, 1, 1},
        {"seed", 7, 5, 120, 3, 120, OBJ_STATE_ACTIVE, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage = c.stageNumber;
        shields = c.shieldsBefore;
        missCount = 0;
        invincibleTimer = 0;
        GameObject* object = Spawn(c.kind, 0, 0);
        // The ship is still parked at (200, 230) px, so this setup frame makes no contact.
        Frame();   // set up, away from the ship
        // Overwritten after setup because setup refills the hit points to the maximum.
        object->hitPoints = c.hitPoints;
        player->x = 0;
        player->y = 0;
        const int32_t score0 = score;
        Frame();
        EXPECT_EQ(object->hitPoints, c.hitPointsAfter);
        EXPECT_EQ(object->state, c.stateAfter);
        EXPECT_EQ(shields, c.shieldsAfter);
        EXPECT_EQ(missCount, c.missAfter);
        // A miss sets the invincibility timer to 100.
        EXPECT_EQ(invincibleTimer, c.missAfter ? 100 : 0);
        // The score is unchanged even when the target is destroyed.
        EXPECT_EQ(score, score0);
        if (c.stateAfter == OBJ_STATE_DYING) {
            EXPECT_EQ(object->step, 0);
        }
        ResetField();
    }
}

TEST_F(StageObjectFamily, NoContactWhileTheShipIsProtected)
{
    GameObject* target = Spawn(3, 0, 0);
    Frame();
    player->x = player->y = 0;
    // Each timer in turn is held at 5 for a single frame and then zeroed, so the second case is
    // not protected by the first timer.
    for (int32_t* timer : {&respawnTimer, &invincibleTimer}) {
        *timer = 5;
        Frame();
        EXPECT_EQ(target->hitPoints, 600);
        EXPECT_EQ(missCount, 0);
        *timer = 0;
    }
}

// A child whose parent is dying, in state 0 or gone altogether starts its death sequence.
TEST_F(StageObjectFamily, ParentRuleReadsARemovedParentAsState0)
{
    // -1 is no real state. It marks the case where the parent node is removed from bossList.
    enum { GONE = -1 };
    struct Case {
        int32_t parentState, childStateAfter;
    };
    const Case cases[] = {
        {OBJ_STATE_SPAWNED, OBJ_STATE_ACTIVE}, {OBJ_STATE_ACTIVE, OBJ_STATE_ACTIVE},
        {OBJ_STATE_DYING, OBJ_STATE_DYING},    {OBJ_STATE_FINISHED, OBJ_STATE_ACTIVE},
        {OBJ_STATE_REMOVE, OBJ_STATE_DYING},   {GONE, OBJ_STATE_DYING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "parent state " << c.parentState);
        GameObject* parent = SpawnStageObject(0, &bossList, 0, 0, 256);
        // The parent is set active by hand, so the first frame sees a living parent.
        parent->state = OBJ_STATE_ACTIVE;
        GameObject* child = Spawn(5, 0, 0);
        SetParent(child, parent);
        // The first frame sets the child up under its living parent. The parent is changed only
        // afterwards, so the second frame applies the parent rule alone.
        Frame();
        if (c.parentState == GONE)
            RemoveNode(&bossList, parent);
        else
            parent->state = c.parentState;
        Frame();
        EXPECT_EQ(child->state, c.childStateAfter);
        // The step stays 1 whether or not the child starts dying.
        EXPECT_EQ(child->step, 1);
        ClearList(&bossList);
        ClearList(&stageObjectList);
    }
}

}   // namespace
