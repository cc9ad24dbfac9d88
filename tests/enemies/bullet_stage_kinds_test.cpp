// The stage-specific bullet kinds 25-37, run through the family's walk frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/stage_objects.h"
#include "tests/enemies/bullet_test_support.h"

namespace {

// Fixture over the bullet play field that also empties the boss and stage-object lists and keeps
// bossSignalA, so a test that sets the signal or spawns owners leaves nothing behind for the next
// test.
class BulletStageKinds : public BulletFieldTest {
protected:
    void SetUp() override
    {
        BulletFieldTest::SetUp();
        // Saved before any test can write it; TearDown writes it back after the owners are
        // cleared.
        savedSignal_ = bossSignalA;
        // Emptied so that CountNodes and NodeAt in the tests see only the objects each test makes
        // itself.
        for (ObjectList* list : {&bulletListA, &bulletListB, &bossList, &stageObjectList}) ClearList(list);
    }
    void TearDown() override
    {
        // Owners made by Owner live in bossList, which the base TearDown does not clear.
        ClearList(&bossList);
        bossSignalA = savedSignal_;
        BulletFieldTest::TearDown();
    }

    // An owner for bound bullets, standing still and active.
    static GameObject* Owner(int32_t xPx, int32_t yPx, int32_t slot = 0)
    {
        // Positions are given in pixels and stored in field units of kPx (1024) per pixel, so (50,
        // -200) becomes (51200, -204800).
        GameObject* owner = SpawnStageObject(1, &bossList, xPx * kPx, yPx * kPx, 256);
        // Forced active so that attached bullets find a live owner from their first step; slot
        // picks the column's side in the column test.
        owner->state = OBJ_STATE_ACTIVE;
        owner->slot = static_cast<int16_t>(slot);
        return owner;
    }

    static GameObject* Attach(GameObject* owner, int32_t kind, int32_t speed, int32_t heading)
    {
        // Both list arguments are list B, and the new bullet is appended there, so the last node
        // is the one just fired.
        FireAttachedBullet(&bulletListB, &bulletListB, 0, 0, speed, heading, kind, 0, owner);
        return bulletListB.last;
    }

    // Frames until the bullet leaves its list (it is gone after the returned frame).
    int32_t FramesToRemoval(const GameObject* bullet, const ObjectList& list, int32_t limit = 1000)
    {
        // Counts from 1, so a bullet removed in the first frame gives 1; a bullet still listed
        // after limit frames gives -1.
        for (int32_t n = 1; n <= limit; ++n) {
            Frame();
            if (!Listed(list, bullet)) return n;
        }
        return -1;
    }

    static int32_t SoundsPlayed()
    {
        int32_t n = 0;
        // Counts sound slots with a running cooldown, from 1 upward, so several plays of one sound
        // count once and slot 0 is never counted.
        for (int32_t s = 1; s < SOUND_TABLE_SIZE; ++s) n += Played(s);
        return n;
    }

private:
    int32_t savedSignal_ = 0;
};

// Each case fires the kind at (0, -100) px with speed 2 and heading 0, runs one frame, then reads
// the class, the box, the sound, odd hitFlash as soft and exemptFlag 10000 as upright.
TEST_F(BulletStageKinds, SetUpGivesEachKindItsClassSoundBoxAndLook)
{
    // Marks a case that must play no sound at all; no sound slot below 1 is counted by
    // SoundsPlayed.
    enum { NONE = 0 };
    struct Case {
        int32_t stageNumber, kind, bulletClass, sound, halfW, halfH;
        bool soft, upright;
    };
    const Case cases[] = {
        {2, 26, 1, SOUND_GUN, 5, 5, false, false},
        {2, 27, 1, SOUND_BOMB, 7, 7, true, true},   // 15 after its first step: radius 7
        {2, 28, 1, SOUND_BOMB, 6, 6, true, true},   // 14 on normal
        {4, 25, 1, SOUND_ENEMY_SHOT_2, 4, 0, false, false},
        {4, 28, 1, SOUND_ENEMY_SHOT_2, 13, 13, false, false},
        {4, 29, 1, NONE, 13, 13, false, false},
        {5, 25, 1, SOUND_GUN, 4, 4, false, false},
        {5, 26, 1, SOUND_GUN, 4, 4, false, false},
        {5, 28, 1, SOUND_GUN, 5, 5, false, false},
        {5, 29, 1, SOUND_BOMB, 7, 7, true, true},
        {5, 32, 1, SOUND_ENEMY_SHOT, 4, 4, false, false},
        {6, 25, 1, SOUND_ENEMY_SHOT, 3, 3, false, true},
        {6, 28, 1, SOUND_ENEMY_SHOT, 3, 3, false, true},
        {6, 29, 1, SOUND_ENEMY_SHOT, 3, 3, false, true},
        {6, 31, 1, SOUND_ENEMY_SHOT, 11, 11, false, true},
        {6, 32, 1, SOUND_ENEMY_SHOT, 11, 11, false, true},
        {6, 35, 1, SOUND_GUN, 11, 11, false, false},
        {6, 36, 1, SOUND_GUN, 11, 11, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stageNumber << " kind " << c.kind);
        stage = c.stageNumber;
        // Cooldowns are cleared per case so that a sound started by the previous case cannot pass
        // for this kind's own sound.
        std::memset(soundCooldown, 0, sizeof soundCooldown);
        GameObject* bullet = Fire(c.kind, 0, -100, 2, 0);
        Frame();
        ASSERT_TRUE(Listed(bulletListA, bullet));
        EXPECT_EQ(bullet->state, OBJ_STATE_ACTIVE);
        EXPECT_EQ(bullet->hitPoints, c.bulletClass);
        // One counted sound exactly: the kind's set-up must not start a second sound in the same
        // frame.
        EXPECT_EQ(SoundsPlayed(), c.sound == NONE ? 0 : 1);
        if (c.sound != NONE) {
            EXPECT_TRUE(Played(c.sound));
        }
        EXPECT_EQ(bullet->boxHalfW[0], c.halfW);
        EXPECT_EQ(bullet->boxHalfH[0], c.halfH);
        EXPECT_EQ(bullet->hitFlash % 2 == 1, c.soft);
        EXPECT_EQ(bullet->exemptFlag == 10000, c.upright);
        // Both lists are cleared because some kinds put objects into list B during their first
        // step.
        ClearList(&bulletListA);
        ClearList(&bulletListB);
    }
}

// Speed argument 8: 800 slowing by 21 a step, at rest in the 39th step, where the bomb hatches
// without a muzzle flash and heads on the way the shell flew.
TEST_F(BulletStageKinds, ShellFiredAtSpeed8HatchesItsBombAfter39Steps)
{
    // Kind 26 on stage 2 and kind 28 on stage 5 are the shells; each hatches the next kind up as
    // its bomb.
    for (int32_t stageNumber : {2, 5}) {
        SCOPED_TRACE(stageNumber);
        stage = stageNumber;
        const int32_t shellKind = stageNumber == 2 ? 26 : 28;
        GameObject* shell = Fire(shellKind, -100, -150, 8, 0);
        int32_t lastX = 0, lastY = 0;
        int32_t steps = 0;
        // The position is read before each frame, so when the loop ends lastX and lastY hold where
        // the shell stood before its removing step; the cap of 100 stops a shell that never
        // hatches.
        while (Listed(bulletListA, shell) && steps < 100) {
            lastX = shell->x;
            lastY = shell->y;
            Frame();
            ++steps;
        }
        // The speed in step n is 800 - 21n: step 38 leaves 2, step 39 would go to -19, so the
        // shell is at rest and hatches in step 39.
        EXPECT_EQ(steps, 39);
        int32_t travelled = 0;
        // Sums the movement of steps 1 to 38 only, because the shell does not move in the step
        // that removes it.
        for (int32_t n = 1; n < 39; ++n) travelled += cosTable[0] * (800 - 21 * n) / 100;
        EXPECT_EQ(lastX, -100 * kPx + travelled);
        ASSERT_EQ(CountNodes(bulletListB), 1);
        const GameObject* bomb = bulletListB.first;
        EXPECT_EQ(bomb->kind, shellKind + 1);
        // The bomb has already taken one step in the same frame, since list B is walked after list
        // A, so one velocity is subtracted to find where it hatched.
        EXPECT_EQ(bomb->x - bomb->vx, lastX);   // hatched where the shell stopped, one step ago
        EXPECT_EQ(bomb->y - bomb->vy, lastY);
        EXPECT_EQ(bomb->angle, 0);
        EXPECT_EQ(bomb->work[3], 1800);
        EXPECT_EQ(bomb->dropItem, 0);
        EXPECT_EQ(bomb->state, OBJ_STATE_ACTIVE);   // list B is walked after list A
        ClearList(&bulletListB);
    }
}

// Indexes are steps minus one: step 23 has speed 317, frame 1; step 24 has 296, frame 2; step 29
// has 191, frame 3; step 34 has 86, frame 4, and step 38 at speed 2 keeps frame 4.
TEST_F(BulletStageKinds, ShellGlowsBrighterAsItSlows)
{
    stage = 2;
    GameObject* shell = Fire(26, 0, -150, 8, 0);
    std::vector<int32_t> frames;
    for (int32_t i = 0; i < 38; ++i) {
        Frame();
        frames.push_back(shell->animFrame);
    }
    // 800 - 21 n falls below 300 at step 24, below 200 at 29 and below 100 at 34.
    EXPECT_EQ(frames[22], 1);
    EXPECT_EQ(frames[23], 2);
    EXPECT_EQ(frames[28], 3);
    EXPECT_EQ(frames[33], 4);
    EXPECT_EQ(frames[37], 4);
}

TEST_F(BulletStageKinds, PulsingBombGrowsTo175ThenPulsesWhileItSpeedsUp)
{
    struct Case {
        int32_t stageNumber, kind, acceleration;
    };
    // The two pulsing bombs differ only in their acceleration, 46 on stage 2 and 24 on stage 5.
    for (const Case& c : {Case{2, 27, 46}, Case{5, 29, 24}}) {
        SCOPED_TRACE(c.stageNumber);
        stage = c.stageNumber;
        // Fired straight into list B, where hatched bombs live, with speed 18 and heading 256.
        GameObject* bomb = Fire(c.kind, 0, -300, 18, 256, &bulletListB);
        std::vector<int32_t> scales;
        for (int32_t i = 0; i < 100; ++i) {
            Frame();
            scales.push_back(bomb->hitClass);
        }
        EXPECT_EQ(bomb->work[1], c.acceleration);
        // The scale grows by 5 a step from 15, so step 33 gives 15 + 5 * 32 = 175.
        EXPECT_EQ(scales[0], 15);
        EXPECT_EQ(scales[32], 175);   // 33rd step
        EXPECT_EQ(scales[33], 175);
        // After one held step it shrinks by 5 to 150 in step 39, holds once more, then grows by 5
        // again, and from then on stays between 150 and 175.
        EXPECT_EQ(scales[34], 170);
        EXPECT_EQ(scales[38], 150);
        EXPECT_EQ(scales[39], 150);
        EXPECT_EQ(scales[40], 155);
        for (size_t i = 33; i < scales.size(); ++i) {
            EXPECT_GE(scales[i], 150);
            EXPECT_LE(scales[i], 175);
        }
        // The box half width tracks the scale at 48 percent: scale 160 gives 76.
        EXPECT_EQ(bomb->boxHalfW[0], bomb->hitClass * 48 / 100);
        // work[0] climbs by work[1] each step and ends less than one acceleration above 1800.
        EXPECT_GE(bomb->work[0], 1800);
        EXPECT_LT(bomb->work[0], 1800 + c.acceleration);
        ClearList(&bulletListB);
    }
}

// On easy the blast swells by 3 a step: 220 in its 70th step, held in its 71st, shrinking by 10
// from the 72nd and gone in its 93rd.
TEST_F(BulletStageKinds, EasySwellingBlastPeaksAtStep70AndIsGoneInStep93)
{
    stage = 2;
    difficulty = DIFFICULTY_EASY;
    GameObject* blast = Fire(28, 0, -120, 10, 256, &bulletListB);
    // The start position is kept to prove every later step leaves the blast where it was fired.
    const int32_t x = blast->x, y = blast->y;
    std::vector<int32_t> scales;
    int32_t steps = 0;
    while (steps < 200) {
        Frame();
        ++steps;
        // steps already counts the frame that removed the blast, so a blast gone in step 93 leaves
        // 92 scales.
        if (!Listed(bulletListB, blast)) break;
        scales.push_back(blast->hitClass);
        EXPECT_EQ(blast->x, x);   // it never moves
        EXPECT_EQ(blast->y, y);
    }
    EXPECT_EQ(steps, 93);
    ASSERT_EQ(scales.size(), 92u);
    // Index 68 is step 69: 10 + 3 * 69 = 217; step 70 gives 220, step 71 holds it and step 72
    // drops by 10 to 210, reaching 10 in step 92.
    EXPECT_EQ(scales[68], 217);
    EXPECT_EQ(scales[69], 220);
    EXPECT_EQ(scales[70], 220);
    EXPECT_EQ(scales[71], 210);
    EXPECT_EQ(scales[91], 10);
}

TEST_F(BulletStageKinds, SwellingBlastGrowsFasterOnHarderLevels)
{
    stage = 2;
    for (int32_t level = DIFFICULTY_EASY; level <= DIFFICULTY_INSANE; ++level) {
        difficulty = level;
        GameObject* blast = Fire(28, 0, -120, 10, 256, &bulletListB);
        Frame();
        Frame();
        // Two steps of growth on top of 10, each step growing by level + 3, so the rise differs
        // between difficulty levels.
        EXPECT_EQ(blast->hitClass, 10 + 2 * (level + 3)) << level;
        EXPECT_EQ(blast->boxHalfW[0], blast->hitClass * 48 / 100);
        ClearList(&bulletListB);
    }
}

TEST_F(BulletStageKinds, WideningWaveKeepsWidening)
{
    stage = 4;
    for (int32_t level : {DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        difficulty = level;
        GameObject* wave = Fire(25, 0, -200, 0, 256);
        for (int32_t i = 0; i < 200; ++i) Frame();
        // Speed 0 keeps the wave in place; its scale gains 1 a step on normal and 2 on hard, so
        // 200 steps give 210 or 410.
        const int32_t scale = 10 + 200 * (level == DIFFICULTY_HARD ? 2 : 1);
        EXPECT_EQ(wave->hitClass, scale);
        // The box is 44 percent wide and 6 percent high of the scale: 410 gives 180 by 24.
        EXPECT_EQ(wave->boxHalfW[0], scale * 44 / 100);
        EXPECT_EQ(wave->boxHalfH[0], scale * 6 / 100);
        EXPECT_LE(wave->animFrame, 1);
        ClearList(&bulletListA);
    }
}

// The column hangs 120 px under its owner, 4 px right of it for slot 3 and left otherwise; from
// its second step it runs down at its unscaled speed, still following the owner.
TEST_F(BulletStageKinds, ElectricColumnHangsUnderItsOwnerAndRunsDown)
{
    stage = 4;
    for (int32_t slot : {3, 2}) {
        SCOPED_TRACE(slot);
        GameObject* owner = Owner(50, -200, slot);
        // Attached with speed 6 and heading 0; the column still turns to heading 256, straight
        // down.
        GameObject* column = Attach(owner, 26, 6, 0);
        Frame();
        // Slot 3 hangs the column 4 px right of the owner, any other slot 4 px left.
        const int32_t side = slot == 3 ? 4 : -4;
        EXPECT_EQ(column->angle, 256);
        EXPECT_EQ(column->x, (50 + side) * kPx);
        EXPECT_EQ(column->y, (-200 + 120) * kPx);
        EXPECT_LT(column->animFrame, 4);
        EXPECT_EQ(column->boxHalfH[0], 35);
        // The owner moves 10 px right to show that the column's x keeps following it after the
        // first step.
        owner->x += 10 * kPx;
        Frame();
        Frame();
        EXPECT_GE(column->animFrame, 4);
        EXPECT_EQ(column->x, (60 + side) * kPx);
        // Steps 2 and 3 each add 127 * 600 / 100 = 762 units downward; y does not follow the
        // owner, which does not move vertically.
        EXPECT_EQ(column->y, (-200 + 120) * kPx + 2 * (127 * 600 / 100));
        owner->state = OBJ_STATE_DYING;
        Frame();
        EXPECT_FALSE(Listed(bulletListB, column));   // removed by its own step, without vanishing
        ClearList(&bossList);
    }
}

TEST_F(BulletStageKinds, ColumnMarkerGoesWithARemovedOwner)
{
    stage = 4;
    GameObject* owner = Owner(0, -200);
    GameObject* marker = Attach(owner, 27, 6, 0);
    Frame();
    // The marker is harmless: it carries no bullet class.
    EXPECT_EQ(marker->hitPoints, BULLET_CLASS_NONE);
    // Taking the owner off its list, instead of marking it dying, also removes the marker in the
    // next step.
    RemoveNode(&bossList, owner);
    Frame();
    EXPECT_FALSE(Listed(bulletListB, marker));
}

// It flies 31 steps leaving a puff in each of the first 30, hangs still to step 70, turns toward
// the ship there and flies on at half speed, leaving puffs again.
TEST_F(BulletStageKinds, StoppingBulletFliesHangsTurnsAndFliesOn)
{
    stage = 4;
    GameObject* bullet = Fire(28, -150, -150, 4, 0);
    // Thirty-one steps at speed 4, taken as 400 a step along heading 0, bring it to its stopping
    // place.
    for (int32_t i = 0; i < 31; ++i) Frame();
    EXPECT_EQ(bullet->x, -150 * kPx + 31 * (cosTable[0] * 400 / 100));
    const int32_t stopX = bullet->x;
    // Frames through step 42 let the puff left in step 30 run out, so list B is empty while it
    // hangs.
    for (int32_t i = 31; i < 42; ++i) Frame();
    EXPECT_EQ(CountNodes(bulletListB), 0);   // the last puff, of step 30, has gone
    for (int32_t i = 42; i < 69; ++i) Frame();
    EXPECT_EQ(bullet->x, stopX);
    // While hanging it shows frames 2 to 5 and leaves no puffs.
    EXPECT_GE(bullet->animFrame, 2);
    EXPECT_LE(bullet->animFrame, 5);
    EXPECT_EQ(CountNodes(bulletListB), 0);
    Frame();   // step 70
    // In step 70 it aims at the ship at (0, 200) px, wrapped into 0 to 1023, and halves its speed
    // of 400 to 200 without moving yet.
    EXPECT_EQ(bullet->angle, ComputeAimAngle(stopX, -150 * kPx, 0, 200 * kPx) % 1024);
    EXPECT_EQ(bullet->work[0], 200);
    EXPECT_EQ(bullet->x, stopX);
    Frame();   // step 71
    // Step 71 moves it by 200 along the new heading and leaves a kind 29 puff where it now stands.
    EXPECT_EQ(bullet->x, stopX + cosTable[bullet->angle] * 200 / 100);
    ASSERT_EQ(CountNodes(bulletListB), 1);
    EXPECT_EQ(bulletListB.first->kind, 29);
    EXPECT_EQ(bulletListB.first->x, bullet->x);
}

TEST_F(BulletStageKinds, Stage5RingCarrierReleasesItsRingsByDifficulty)
{
    stage = 5;
    // Rings released per difficulty, indexed by the difficulty value.
    const int32_t rings[4] = {3, 5, 9, 9};
    for (int32_t level = DIFFICULTY_EASY; level <= DIFFICULTY_INSANE; ++level) {
        SCOPED_TRACE(level);
        difficulty = level;
        GameObject* carrier = Fire(25, 0, -150, 0, 0);
        const int32_t frames = FramesToRemoval(carrier, bulletListA);
        // The carrier leaves in the frame of its last ring: on hard, 9 rings take 9 *
        // ScaleInterval(10) frames.
        EXPECT_EQ(frames, rings[level] * ScaleInterval(10));   // gone in the step of its last ring
        // Only ring bullets remain, 8 to a ring; the first ring starts at 64 and steps by 128, one
        // eighth of a turn.
        EXPECT_EQ(CountNodes(bulletListA), 8 * rings[level]);
        for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(NodeAt(bulletListA, i)->angle, 64 + 128 * i);
        EXPECT_EQ(bulletListA.first->kind, 27);
        ClearList(&bulletListA);
    }
}

TEST_F(BulletStageKinds, SideShooterFiresBothWaysEveryFourthStep)
{
    stage = 5;
    GameObject* bullet = Fire(26, 0, -150, 5, 0);
    Frame();
    // Speed 5 is taken as 500 per step along heading 0.
    EXPECT_EQ(bullet->vx, cosTable[0] * 500 / 100);
    for (int32_t i = 1; i < 3; ++i) Frame();
    // Through step 3 it is alone; step 4 adds two kind 0 bullets, heading 768 and 256, placed with
    // offsetX at the shooter's x.
    EXPECT_EQ(CountNodes(bulletListA), 1);
    Frame();
    ASSERT_EQ(CountNodes(bulletListA), 3);
    EXPECT_EQ(NodeAt(bulletListA, 1)->kind, 0);
    EXPECT_EQ(NodeAt(bulletListA, 1)->angle, 768);
    EXPECT_EQ(NodeAt(bulletListA, 2)->angle, 256);
    EXPECT_EQ(NodeAt(bulletListA, 1)->offsetX, bullet->x);
}

// The biting blast stands on the ship from its first step but can hurt only from its third.
TEST_F(BulletStageKinds, BitingMuzzleBlastIsHarmlessForTwoSteps)
{
    stage = 5;
    GameObject* owner = Owner(0, 140);
    // The owner stands 60 px above the ship, at y 140 px against the ship's 200 px, so a reach of
    // 60 puts the blast on the ship.
    GameObject* blast = Attach(owner, 31, 60, 0);
    Frame();
    EXPECT_EQ(blast->x, 0);
    // Placed 60 px from the owner along heading 256, straight down.
    EXPECT_EQ(blast->y, OffsetYAlongHeading(140 * kPx, 0, 60, 256));
    EXPECT_EQ(blast->work[3], 60);
    Frame();
    // After its second step the ship still has all 3 shields; the third step takes them to 1 and
    // ends the blast.
    EXPECT_EQ(shields, 3);
    Frame();
    EXPECT_EQ(shields, 1);
    EXPECT_EQ(blast->animFrame, BULLET_VANISH_FRAME);
}

TEST_F(BulletStageKinds, MuzzleBlastLastsEightStepsAndFollowsItsOwner)
{
    stage = 5;
    struct Case {
        int32_t kind, reach;
        // The expected animFrame in steps 3 and 4 depends on the kind, the reach and stageFrame.
        int32_t framesAt0, framesAt2;   // animFrame from step 3 on, for stage frames 0 and 2
    };
    const Case cases[] = {{30, 60, 0, 1}, {30, 160, 0, 2}, {31, 60, 1, 2}, {31, 160, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " reach " << c.reach);
        GameObject* owner = Owner(-100, -100);
        // Owner heading 1152 comes out as 128 in the blast, so the owner's heading is wrapped into
        // one turn.
        owner->angle = 1024 + 128;   // read wrapped
        GameObject* blast = Attach(owner, c.kind, c.reach, 0);
        Frame();
        EXPECT_EQ(blast->angle, 128);
        EXPECT_EQ(blast->animFrame, 0);
        // The owner moves to x 0 before step 2, and the blast is placed from the new spot.
        owner->x = 0;
        Frame();
        EXPECT_EQ(blast->x, OffsetXAlongHeading(0, 0, c.reach, 128));
        EXPECT_EQ(blast->animFrame, 0);
        stageFrame = 0;
        Frame();
        EXPECT_EQ(blast->animFrame, c.framesAt0);
        stageFrame = 2;
        Frame();
        EXPECT_EQ(blast->animFrame, c.framesAt2);
        // Four steps are already done, so removal four frames later is its eighth step.
        EXPECT_EQ(FramesToRemoval(blast, bulletListB), 4);   // gone in its eighth step
        stageFrame = 0;
        ClearList(&bossList);
    }

    // An attached blast whose owner is taken off its list is removed in its next step.
    GameObject* owner = Owner(0, -100);
    GameObject* orphan = Attach(owner, 30, 60, 0);
    Frame();
    RemoveNode(&bossList, owner);
    Frame();
    EXPECT_FALSE(Listed(bulletListB, orphan));
}

TEST_F(BulletStageKinds, StageBeamsStandInFrontAlongTheOwnersWork4)
{
    struct Case {
        int32_t stageNumber, kind, distance, halfW, bulletClass;
    };
    const Case cases[] = {
        {2, 33, 60, 40, 1}, {2, 34, 60, 0, 0}, {6, 33, 39, 9, 1}, {6, 34, 39, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stageNumber << " kind " << c.kind);
        stage = c.stageNumber;
        GameObject* owner = Owner(0, -150);
        // The owner's angle is 0, so the heading comes from work[4] 256 plus the attached heading
        // 16, giving 272.
        owner->angle = 0;
        owner->work[4] = 256;
        GameObject* beam = Attach(owner, c.kind, 5, 16);
        Frame();
        EXPECT_EQ(beam->angle, 256 + 16);
        // Stage 2 beams stand 60 px ahead of the owner and stage 6 beams 39 px; kind 34 has no
        // width and no class, kind 33 is class 1.
        EXPECT_EQ(beam->x, OffsetXAlongHeading(0, 0, c.distance, 272));
        EXPECT_EQ(beam->y, OffsetYAlongHeading(-150 * kPx, 0, c.distance, 272));
        EXPECT_EQ(beam->boxHalfW[0], c.halfW);
        EXPECT_EQ(beam->hitPoints, c.bulletClass);
        // Setting work[6] to 1 on the owner removes each beam in its next step.
        owner->work[6] = 1;   // the owner takes its beams back
        Frame();
        EXPECT_FALSE(Listed(bulletListB, beam));
        ClearList(&bossList);
    }
}

TEST_F(BulletStageKinds, Stage6SlowingKindsEndAsTheLargeBullet)
{
    stage = 6;
    for (int32_t kind : {29, 31}) {
        SCOPED_TRACE(kind);
        // Speed 2 is 200, slowing by 5 a step, so it is at rest after 40 steps and turns into kind
        // 32 in step 41.
        GameObject* bullet = Fire(kind, 0, -150, 2, 0);   // 200, slowing by 5: at rest after 40 steps
        for (int32_t i = 0; i < 41; ++i) Frame();
        EXPECT_EQ(bullet->kind, 32);
        // It turns back to spawned so that step 42 runs the set-up of kind 32: box 11, upright,
        // accelerating from rest.
        EXPECT_EQ(bullet->state, OBJ_STATE_SPAWNED);
        Frame();
        EXPECT_EQ(bullet->state, OBJ_STATE_ACTIVE);
        EXPECT_EQ(bullet->boxHalfW[0], 11);
        EXPECT_EQ(bullet->exemptFlag, 10000);
        EXPECT_EQ(bullet->work[0], bullet->speed / 20 + 1);   // accelerating from rest
        ClearList(&bulletListA);
    }
}

TEST_F(BulletStageKinds, Stage6RingEmittersReleaseStraightBullets)
{
    stage = 6;
    GameObject* full = Fire(35, 0, -150, 0, 0);
    // Kind 35 fires its ring in frame ScaleInterval(80), not before.
    const int32_t interval = ScaleInterval(80);
    for (int32_t i = 1; i < interval; ++i) Frame();
    EXPECT_EQ(CountNodes(bulletListA), 1);
    Frame();
    // 64 kind 37 bullets follow the emitter, 16 heading units apart so they cover 0 to 1008, each
    // with offsetX at the emitter's x.
    ASSERT_EQ(CountNodes(bulletListA), 65);
    for (int32_t i = 0; i < 64; ++i) {
        const GameObject* b = NodeAt(bulletListA, 1 + i);
        EXPECT_EQ(b->kind, 37);
        EXPECT_EQ(b->angle, 16 * i);
        EXPECT_EQ(b->offsetX, full->x);
    }
    ClearList(&bulletListA);

    // With bossSignalA at 100, the two bullets of kind 36 fired at heading 256 come out at 356 and
    // 156, that heading plus and minus 100.
    bossSignalA = 100;
    Fire(36, 0, -150, 0, 256);
    for (int32_t i = 0; i < ScaleInterval(10); ++i) Frame();
    ASSERT_EQ(CountNodes(bulletListA), 3);
    EXPECT_EQ(NodeAt(bulletListA, 1)->angle, 356);
    EXPECT_EQ(NodeAt(bulletListA, 2)->angle, 156);
    EXPECT_EQ(NodeAt(bulletListA, 2)->kind, 37);
}

// A blockable bullet is stopped by a stage object that is set up and standing (state 2, class 99
// or more); soft bullets, objects not yet set up, dying objects and class-98 seeds let it pass.
TEST_F(BulletStageKinds, StageObjectsInState2BlockBlockableBullets)
{
    struct Case {
        const char* name;
        // objectFrames is how many stage-object updates run before the bullet is fired; 0 leaves
        // the object not set up.
        int32_t stageNumber, objectKind, objectFrames, bulletKind;
        bool kill, blocked;
    };
    const Case cases[] = {
        {"block", 2, 5, 1, 26, false, true},
        {"target", 2, 3, 1, 26, false, true},
        {"block not yet set up", 2, 5, 0, 26, false, false},
        {"dying target", 2, 3, 1, 26, true, false},
        {"soft bomb", 2, 5, 1, 27, false, false},
        {"seed", 5, 7, 1, 28, false, false},
        {"small target", 5, 5, 1, 28, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage = c.stageNumber;
        // The object stands at (0, -150) px and the bullet is fired 10 px to its right at speed 1,
        // so the two overlap in the bullet's first step.
        GameObject* object = SpawnStageObject(c.objectKind, &stageObjectList, 0, -150 * kPx, 256);
        for (int32_t i = 0; i < c.objectFrames; ++i) UpdateStageObjects(&stageObjectManager);
        // Destroys the object without scoring, leaving it dying instead of standing.
        if (c.kill) DestroyWithoutScore(&playerList, &itemList, object, &sparkList);
        GameObject* bullet = Fire(c.bulletKind, 10, -150, 1, 0);
        Frame();
        // A blocked bullet is shown by its vanish frame after its first step.
        EXPECT_EQ(bullet->animFrame == BULLET_VANISH_FRAME, c.blocked);
        ClearList(&bulletListA);
        ClearList(&bulletListB);
        ClearList(&stageObjectList);
    }
}

}   // namespace
