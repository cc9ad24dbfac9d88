// The stage-object kinds, run through the family's update frame by frame.
#include "core/world/field_math.h"
#include "enemies/enemy_family.h"
#include "tests/enemies/stage_object_test_support.h"

namespace {

using StageObjectKinds = StageObjectField;

// Hands the object to DestroyWithoutScore with the player, item and spark lists. The tests then
// step its death through Frame(object).
void Destroy(GameObject* object) { DestroyWithoutScore(&playerList, &itemList, object, &sparkList); }

TEST_F(StageObjectKinds, FallingBombBrakesOnTheGroundAndLeavesASwellingBlast)
{
    // Spawned at y 211 px with heading 100. After setup the angle is 256 whatever heading was
    // given.
    GameObject* bomb = Spawn(7, 10, 211, 100);
    Frame();
    EXPECT_EQ(bomb->angle, 256);
    EXPECT_EQ(bomb->speed, 1400);
    EXPECT_EQ(bomb->vx, 0);
    EXPECT_EQ(bomb->vy, 1778);

    // Landed from the start: the speed drops by 256 a frame to rest, the frames cycle 1-2.
    const int32_t vys[] = {1452, 1127, 802, 477, 152, 0, 0};
    // y is tracked by adding the velocity read after each frame, so each frame moves the bomb by
    // its new vy.
    int32_t y = bomb->y;
    for (int32_t vy : vys) {
        Frame();
        y += vy;
        EXPECT_EQ(bomb->vy, vy);
        EXPECT_EQ(bomb->y, y);
        EXPECT_GE(bomb->animFrame, 0);
        EXPECT_LE(bomb->animFrame, 2);
    }
    // Seven landed frames have already been played above. The loop adds every further call that
    // keeps the bomb on the list.
    int32_t landedFrames = 7;
    while (Frame(bomb)) ++landedFrames;
    // The +1 is the call that returns false.
    EXPECT_EQ(landedFrames + 1, 42);   // the 42nd landed frame sets it off
    ASSERT_EQ(CountNodes(bulletListB), 1);
    // The blast (kind 28) goes to bulletListB at the bomb's x and final y, along with two
    // particles.
    const GameObject* blast = bulletListB.first;
    EXPECT_EQ(blast->kind, 28);
    EXPECT_EQ(blast->x, 10 * kPx);
    EXPECT_EQ(blast->y, y);
    EXPECT_EQ(blast->angle, 256);
    EXPECT_EQ(CountNodes(particleList), 2);
}

TEST_F(StageObjectKinds, FallingBombFramesBlinkInTheAirAndCycleOnceLanded)
{
    GameObject* bomb = Spawn(7, 0, -200);
    Frame();
    // Nine frames after the setup frame give age 9.
    for (int32_t i = 0; i < 9; ++i) Frame();
    EXPECT_EQ(bomb->age, 9);
    EXPECT_EQ(bomb->animFrame, 1);   // three flips in the air: 1, 0, 1
    // Moved down to 215 px so it counts as landed. animFrame is forced to 1 so the cycle starts
    // from a known value: each value then holds for three frames, with the forced 1 counting as
    // the first.
    bomb->y = 215 * kPx;
    bomb->animFrame = 1;
    const int32_t frames[] = {1, 1, 2, 2, 2, 1, 1, 1, 2};
    for (int32_t expected : frames) {
        Frame();
        EXPECT_EQ(bomb->animFrame, expected);
    }
}

TEST_F(StageObjectKinds, TargetBurstsTwiceInTheMiddleThenAtTheCorners)
{
    GameObject* target = Spawn(3, 0, 0);
    // 2 px a frame, but after two frames y has moved only 2 px. The setup frame leaves it at 0.
    scrollSpeed = 2 * kPx;
    Frame();
    Frame();
    EXPECT_EQ(target->y, 2 * kPx);
    Destroy(target);
    // The random state is taken here so DrawsSince counts only the draws made by the two death
    // calls.
    const uint32_t seed = GameRandState();
    EXPECT_TRUE(Frame(target));
    EXPECT_EQ(CountNodes(particleList), 5);
    EXPECT_EQ(target->y, 2 * kPx);   // a dying target stands still
    EXPECT_FALSE(Frame(target));
    // The second call adds 5 middle particles plus 2 at each of the 4 corners, 18 in all. The two
    // calls together make 36 draws.
    EXPECT_EQ(CountNodes(particleList), 5 + 5 + 4 * 2);
    EXPECT_EQ(DrawsSince(seed), 12 + 12 + 4 * 3);
}

TEST_F(StageObjectKinds, GunEmplacementFiresSevenAbreastAndLeavesABlock)
{
    GameObject* gun = Spawn(4, 0, 0);
    Frame();
    // The count starts after the setup frame. interval - 1 frames fire nothing, and the
    // interval-th frame fires.
    const int32_t interval = ScaleInterval(40);
    for (int32_t i = 1; i < interval; ++i) Frame();
    EXPECT_EQ(CountNodes(bulletListA), 0);
    Frame();
    ASSERT_EQ(CountNodes(bulletListA), 7);
    for (int32_t i = 0; i < 7; ++i) {
        const GameObject* bullet = NodeAt(bulletListA, i);
        EXPECT_EQ(bullet->kind, 2);
        // Seven bullets 14 px apart, from -42 to 42 px, all 50 px below the gun.
        EXPECT_EQ(bullet->x, (-42 + 14 * i) * kPx);
        EXPECT_EQ(bullet->y, 50 * kPx);
        EXPECT_EQ(bullet->angle, 256);
        EXPECT_EQ(bullet->work[3], 1600);
    }

    Destroy(gun);
    // The first death call gives 2 particles. The second removes the gun and adds the block and 10
    // more particles, 12 in all.
    EXPECT_TRUE(Frame(gun));
    EXPECT_EQ(CountNodes(particleList), 2);
    EXPECT_FALSE(Frame(gun));
    ASSERT_EQ(CountNodes(stageObjectList), 1);
    const GameObject* block = stageObjectList.first;
    EXPECT_EQ(block->kind, 5);
    EXPECT_EQ(block->state, OBJ_STATE_ACTIVE);   // set up in the same walk
    EXPECT_EQ(block->hitClass, HIT_CLASS_NORMAL);
    EXPECT_EQ(CountNodes(particleList), 2 + 2 + 3 + 5);
}

// The walls ride on their hatch while it lives, then slide out for 78 frames bursting at random
// and flash the screen white; nothing ever culls them.
TEST_F(StageObjectKinds, WallDiesWithItsRemovedHatchIn570Draws)
{
    stage = 4;
    // The hatch lives on bossList at (100, -50) px and is made active by hand.
    GameObject* hatch = SpawnStageObject(0, &bossList, 100 * kPx, -50 * kPx, 256);
    hatch->state = OBJ_STATE_ACTIVE;
    AttachStageObject(8, &stageObjectList, -30, 10, 256, hatch, 3);
    GameObject* wall = stageObjectList.first;
    Frame();
    EXPECT_EQ(wall->boxX[0], -20);
    EXPECT_EQ(wall->boxX[1], 19);
    EXPECT_EQ(wall->boxHalfH[0], 500);
    hatch->x = 600 * kPx;   // far off the field: walls are never culled
    Frame();
    // The wall keeps its offset from the hatch: 600 - 30 = 570 and -50 + 10 = -40.
    EXPECT_EQ(wall->x, 570 * kPx);
    EXPECT_EQ(wall->y, -40 * kPx);

    // Removing the hatch starts the wall's death through the parent rule, and its x has not moved
    // yet.
    RemoveNode(&bossList, hatch);
    Frame();
    EXPECT_EQ(wall->state, OBJ_STATE_DYING);
    EXPECT_EQ(wall->x, 570 * kPx);

    const uint32_t seed = GameRandState();
    // Starts at 1 to count the call that returns false, so the total is every call.
    int32_t calls = 1;
    while (Frame(wall)) ++calls;
    EXPECT_EQ(calls, 78);
    EXPECT_EQ(DrawsSince(seed), 570);
    EXPECT_EQ(whiteFlash, 196);
    // 39 bursts of 5 and 8 bursts of 2, 211 particles in all.
    EXPECT_EQ(CountNodes(particleList), 39 * 5 + 8 * 2);
    // The closing bursts stand 24 px either side of where it slid to, at fixed heights.
    const GameObject* last = particleList.last;
    // 570 - 39 + 24 = 555 px.
    EXPECT_EQ(last->x, (570 - 78 / 2 + 24) * kPx);
    EXPECT_EQ(last->y, 180 * kPx);
}

TEST_F(StageObjectKinds, RightWallSlidesRightWhenItsHatchDies)
{
    stage = 4;
    GameObject* hatch = SpawnStageObject(0, &bossList, 0, 0, 256);
    hatch->state = OBJ_STATE_ACTIVE;
    // Kind 9 is the mirror of kind 8: its box offsets are 20 and -19 against -20 and 19.
    AttachStageObject(9, &stageObjectList, 40, 0, 256, hatch, 4);
    GameObject* wall = stageObjectList.first;
    Frame();
    EXPECT_EQ(wall->boxX[0], 20);
    EXPECT_EQ(wall->boxX[1], -19);
    // A dying hatch, and not only a removed one, starts the wall's death.
    hatch->state = OBJ_STATE_DYING;
    Frame();
    EXPECT_EQ(wall->state, OBJ_STATE_DYING);
    for (int32_t i = 0; i < 10; ++i) Frame();
    // Ten frames at 512 units each is 5120 units, 5 px to the right.
    EXPECT_EQ(wall->x, 40 * kPx + 10 * 512);
    ClearList(&bossList);
}

TEST_F(StageObjectKinds, Stage5BombBlinksForItsFuseThenBursts)
{
    struct Case {
        int32_t kind, difficultyLevel, bullets, missiles;
    };
    const Case cases[] = {
        {3, DIFFICULTY_NORMAL, 48, 0},
        {3, DIFFICULTY_HARD, 32, 0},
        {3, DIFFICULTY_INSANE, 32, 0},
        {4, DIFFICULTY_NORMAL, 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " difficulty " << c.difficultyLevel);
        stage = 5;
        difficulty = c.difficultyLevel;
        GameObject* bomb = Spawn(c.kind, 0, 61);
        Frame();
        // Counts the setup call plus every call that keeps the bomb listed.
        int32_t frames = 1;
        int32_t blinks = 0;
        int32_t lastFrame = bomb->animFrame;
        while (Frame(bomb)) {
            ++frames;
            // A blink is any frame whose animFrame differs from the one before: 101 / 3 = 33.
            blinks += bomb->animFrame != lastFrame;
            lastFrame = bomb->animFrame;
        }
        EXPECT_EQ(frames, 102);   // fuse above 100 in the 102nd call, bursts in the next
        EXPECT_EQ(blinks, 101 / 3);
        EXPECT_EQ(CountNodes(bulletListA), c.bullets);
        EXPECT_EQ(CountNodes(enemyList), c.missiles);
        // Whichever list got the load: bullets or missiles.
        const ObjectList& load = c.bullets ? bulletListA : enemyList;
        const GameObject* first = load.first;
        ASSERT_NE(first, nullptr);
        // The first piece is checked against the field-math offset helpers, with the bomb's own
        // position as the base.
        EXPECT_EQ(first->x, OffsetXAlongHeading(0, 0, 30, 0));
        EXPECT_EQ(first->y, OffsetYAlongHeading(61 * kPx, 0, 30, 0));
        EXPECT_EQ(first->kind, c.bullets ? 3 : 5);
        const GameObject* second = NodeAt(load, 1);
        // On normal the second bullet is at angle 0 with 1500 in work[3] and the fourth at 64. In
        // the 32-piece loads the second is at angle 32.
        if (c.bullets == 48) {
            EXPECT_EQ(second->angle, 0);
            EXPECT_EQ(second->work[3], 1500);
            EXPECT_EQ(NodeAt(load, 3)->angle, 64);
        } else {
            EXPECT_EQ(second->angle, 32);
        }
        ResetField();
    }
}

TEST_F(StageObjectKinds, Stage5BombOnEasyIsFourSmallTargets)
{
    stage = 5;
    difficulty = DIFFICULTY_EASY;
    // The easy bomb is replaced within the frame by four kind-5 targets, 24 px either side of
    // (100, -100). Each is already set up with 120 hit points.
    Spawn(4, 100, -100);
    Frame();
    ASSERT_EQ(CountNodes(stageObjectList), 4);
    const int32_t xs[] = {76, 124, 76, 124};
    const int32_t ys[] = {-124, -124, -76, -76};
    for (int32_t i = 0; i < 4; ++i) {
        const GameObject* small = NodeAt(stageObjectList, i);
        EXPECT_EQ(small->kind, 5);
        EXPECT_EQ(small->x, xs[i] * kPx);
        EXPECT_EQ(small->y, ys[i] * kPx);
        EXPECT_EQ(small->state, OBJ_STATE_ACTIVE);
        EXPECT_EQ(small->hitPoints, 120);
    }
}

// A destroyed tile leaves a seed that scrolls on and grows the tile back where it has got to,
// sooner on harder levels.
TEST_F(StageObjectKinds, RegrowingTileGrowsBackFromItsSeed)
{
    // 80 frames fewer for each step up in difficulty.
    const int32_t growFrames[4] = {384, 304, 224, 144};
    for (int32_t level = DIFFICULTY_EASY; level <= DIFFICULTY_INSANE; ++level) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << level);
        stage = 5;
        difficulty = level;
        // 100 units a frame. The regrown tile lies frames × 100 below the seed, for example 38400
        // units on easy.
        scrollSpeed = 100;
        GameObject* tile = Spawn(6, 24, -276);
        Frame();
        Destroy(tile);
        // The first death call; the check below makes the second call, which leaves the seed in
        // the tile's place.
        Frame();
        EXPECT_FALSE(Frame(tile));
        ASSERT_EQ(CountNodes(stageObjectList), 1);
        GameObject* seed = stageObjectList.first;
        EXPECT_EQ(seed->kind, 7);
        EXPECT_EQ(seed->hitClass, HIT_CLASS_INTANGIBLE);
        const int32_t seedY = seed->y;
        int32_t frames = 0;
        while (Frame(seed)) ++frames;
        // The +1 is the call that turns the seed back into a tile.
        EXPECT_EQ(frames + 1, growFrames[level]);
        ASSERT_EQ(CountNodes(stageObjectList), 1);
        const GameObject* regrown = stageObjectList.first;
        EXPECT_EQ(regrown->kind, 6);
        EXPECT_EQ(regrown->y, seedY + growFrames[level] * 100);
        ResetField();
    }
}

// Shot down, a stage-5 object dies in two calls: what is on `list` after the first and after the
// second, when the object is gone. The bomb releases its load only in its second call.
TEST_F(StageObjectKinds, ShotDownStage5ObjectsDieInTwoCalls)
{
    struct Case {
        const char* what;
        int32_t kind;
        const ObjectList* list;
        int32_t afterFirst, afterSecond;
    };
    // The bomb runs at the default normal difficulty, so its load is 48 bullets. The small target
    // shows 1 particle, then 1 + 1 + 3 + 5 = 10.
    const Case cases[] = {
        {"bomb", 3, &bulletListA, 0, 48},
        {"small target", 5, &particleList, 1, 1 + 1 + 3 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage = 5;
        GameObject* object = Spawn(c.kind, 0, 0);
        Frame();
        Destroy(object);
        EXPECT_TRUE(Frame(object));
        EXPECT_EQ(CountNodes(*c.list), c.afterFirst);
        EXPECT_FALSE(Frame(object));
        EXPECT_EQ(CountNodes(*c.list), c.afterSecond);
        EXPECT_EQ(CountNodes(stageObjectList), 0);
        ResetField();
    }
}

TEST_F(StageObjectKinds, ArmouredBlockOpensForTheArmourBreakingForms)
{
    stage = 6;
    // On stage 6, kind 2 is the armoured block with 480 hit points.
    GameObject* block = Spawn(2, 0, 0);
    Frame();
    EXPECT_EQ(block->hitPoints, 480);
    EXPECT_EQ(block->hitClass, HIT_CLASS_NORMAL);
    // Form 17 leaves the block shut and form 19 opens it. Once open it stays open after the form
    // goes back to 0.
    mountWeapon[0] = 17;
    Frame();
    EXPECT_EQ(block->hitClass, HIT_CLASS_NORMAL);
    mountWeapon[0] = 19;
    Frame();
    EXPECT_EQ(block->hitClass, HIT_CLASS_STAGE_OBJECT);
    mountWeapon[0] = 0;
    Frame();
    EXPECT_EQ(block->hitClass, HIT_CLASS_STAGE_OBJECT);

    // Unlike the target, the dying block keeps scrolling in its first death call.
    scrollSpeed = 3;
    const int32_t y = block->y;
    Destroy(block);
    EXPECT_TRUE(Frame(block));
    EXPECT_EQ(block->y, y + 3);
    EXPECT_FALSE(Frame(block));
    EXPECT_EQ(CountNodes(particleList), 5 + 5 + 4 * 2);
}

TEST_F(StageObjectKinds, HazardDriftsGrowsAndVanishesOnCancel)
{
    stage = 6;
    // 5 px a frame, yet the hazard's y below comes only from its own vy.
    scrollSpeed = 5 * kPx;   // the hazard does not scroll
    GameObject* hazard = Spawn(3, 0, 0, 128);
    Frame();
    EXPECT_EQ(hazard->angle, 256);
    EXPECT_EQ(hazard->angle2, 128);
    EXPECT_EQ(hazard->shotProof, 100);
    // Heading 128 sets angle2 and the drift, table value × 48. angle is fixed at 256.
    EXPECT_EQ(hazard->vx, cosTable[128] * 48);
    EXPECT_EQ(hazard->vy, sinTable[128] * 48);
    EXPECT_EQ(hazard->boxIsRect, 0);
    EXPECT_EQ(hazard->boxHalfW[0], 15);
    // age 4: frame 1, 8: 2, then 3, 4, 5 and back to 2.
    const int32_t radii[] = {15, 15, 15, 28, 28, 28, 28, 40};
    for (int32_t radius : radii) {
        Frame();
        EXPECT_EQ(hazard->boxHalfW[0], radius);
        EXPECT_EQ(hazard->boxHalfH[0], radius);
    }
    for (int32_t i = 0; i < 16; ++i) Frame();
    EXPECT_EQ(hazard->animFrame, 2);
    // 8 + 16 frames of drift after setup give 24 × vy, so the setup frame does not move the
    // hazard.
    EXPECT_EQ(hazard->y, 24 * sinTable[128] * 48);

    cancelBulletsTimer = 1;
    // A running bullet cancel removes the hazard at once and leaves one particle.
    EXPECT_FALSE(Frame(hazard));
    EXPECT_EQ(CountNodes(particleList), 1);

    cancelBulletsTimer = 0;
    Spawn(3, 0, 0, 0);
    Frame();
    // A cleared battle phase also removes the hazard.
    battlePhase = BATTLE_PHASE_CLEARED;
    Frame();
    EXPECT_EQ(CountNodes(stageObjectList), 0);
}

}   // namespace
