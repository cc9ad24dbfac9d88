/*
 * Checks the fixed-point field math against hand-worked numbers: the 1024-step cosine and sine
 * tables, aim angles, angle difference, turning and wrapping, distance and strict overlap tests,
 * multi-box object hits, hit-side codes, rank and difficulty interval scaling, and field-to-screen
 * and heading offsets. Positions are in field units of 1024 per pixel. BuildTrigTables runs before
 * any test that reads the tables. Tests that move shared globals save them first and put them
 * back.
 */
#include <gtest/gtest.h>

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"

namespace {

struct TableEntry { int32_t index, cos, sin; };

TEST(FieldMathTables, EntriesBelongToTheNextAngle)
{
    BuildTrigTables();
    // Index i holds 128 times the cosine and sine of angle i + 1, truncated toward zero. Index 0
    // is angle 1, where the cosine of 127.99 gives 127. Index 255 is the quarter turn, with sine
    // exactly 128. At index 256 the cosine of -0.78 gives 0, not -1.
    const TableEntry entries[] = {
        {0, 127, 0},    {127, 90, 90},  {255, 0, 128},  {256, 0, 127},    {511, -128, 0},
        {512, -127, 0}, {767, 0, -128}, {768, 0, -127}, {1023, 128, 0},
    };
    for (const TableEntry& e : entries) {
        EXPECT_EQ(cosTable[e.index], e.cos) << "cos " << e.index;
        EXPECT_EQ(sinTable[e.index], e.sin) << "sin " << e.index;
    }
}

TEST(FieldMathTables, CosineIndexPastItsEndReadsSine)
{
    BuildTrigTables();
    // The sine table follows the cosine table in memory, so cosine index 1024 + 255 reads
    // sinTable[255], which is 128.
    EXPECT_EQ(&cosTable[1024], &sinTable[0]);
    EXPECT_EQ(cosTable[1024 + 255], 128);
}

struct AimCase { int32_t x1, y1, x2, y2, angle; };

TEST(FieldMathAim, AxesDiagonalsAndTheWrapAtZero)
{
    // (10, -1) gives 1008 but (100000, -1) gives 0, so an angle just under a full turn wraps to 0
    // rather than reaching 1024. Equal points give 0.
    const AimCase cases[] = {
        {0, 0, 10, 0, 0},     {0, 0, -10, 0, 512},   {0, 0, 0, 10, 239},    {0, 0, 0, -10, 785},
        {0, 0, 10, 10, 128},  {0, 0, -10, 10, 384},  {0, 0, -10, -10, 640}, {0, 0, 10, -10, 896},
        {0, 0, 10, -1, 1008}, {0, 0, 100000, -1, 0}, {5, 5, 5, 5, 0},
        // Only the ratio matters: field units aim like px.
        {1024, 0, 11 * 1024, 10 * 1024, 128},
    };
    for (const AimCase& c : cases) {
        EXPECT_EQ(ComputeAimAngle(c.x1, c.y1, c.x2, c.y2), c.angle)
            << "(" << c.x1 << "," << c.y1 << ")->(" << c.x2 << "," << c.y2 << ")";
    }
}

TEST(FieldMathAngles, DifferenceTurnAndWrap)
{
    // The result is the first angle minus the second, moved by a full turn onto the short way: 10
    // - 1020 = -1010 becomes 14. A half turn keeps its sign, -512 or 512, according to argument
    // order.
    EXPECT_EQ(ComputeAngleDifference(0, 512), -512);
    EXPECT_EQ(ComputeAngleDifference(512, 0), 512);
    EXPECT_EQ(ComputeAngleDifference(10, 1020), 14);
    EXPECT_EQ(ComputeAngleDifference(1020, 10), -14);

    // The first argument is the goal and the second the current angle. From 1020 toward 10 a step
    // of 4 gives 1024, wrapped to 0. From 90 toward 100, a step of 20 stops at 100.
    EXPECT_EQ(TurnTowardAngle(10, 1020, 4), 0);
    EXPECT_EQ(TurnTowardAngle(1020, 10, 4), 6);
    EXPECT_EQ(TurnTowardAngle(1020, 2, 4), 1022);
    EXPECT_EQ(TurnTowardAngle(100, 90, 20), 100);

    EXPECT_EQ(WrapAngle(-1), 1023);
    EXPECT_EQ(WrapAngle(1024), 0);
    EXPECT_EQ(WrapAngle(2050), 2);
    EXPECT_EQ(WrapAngle(-2048), 0);
    EXPECT_EQ(WrapAngle(-1025), 1023);
}

TEST(FieldMathDistance, DistanceAndStrictCircleAndBox)
{
    EXPECT_EQ(ComputeDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(ComputeDistance(0, 0, 1, 1), 1);
    EXPECT_EQ(ComputeDistance(10, 10, -20, -30), 50);

    // Strict: distance 5 against limit 5 misses, and so do two coincident points with limit 0.
    EXPECT_EQ(TestCircleOverlap(0, 0, 3, 4, 5), 0);
    EXPECT_EQ(TestCircleOverlap(0, 0, 3, 4, 6), 1);
    EXPECT_EQ(TestCircleOverlap(0, 0, 0, 0, 0), 0);

    // A hit needs |dx| below the half width and |dy| below the half height: 10 against 10 misses,
    // while 9 and 4 against 10 and 5 hit.
    EXPECT_EQ(TestBoxOverlap(10, 0, 0, 0, 10, 5), 0);
    EXPECT_EQ(TestBoxOverlap(-10, 0, 0, 0, 10, 5), 0);
    EXPECT_EQ(TestBoxOverlap(9, 4, 0, 0, 10, 5), 1);
    EXPECT_EQ(TestBoxOverlap(-9, -4, 0, 0, 10, 5), 1);
    EXPECT_EQ(TestBoxOverlap(0, 5, 0, 0, 10, 5), 0);
    EXPECT_EQ(TestBoxOverlap(0, -5, 0, 0, 10, 5), 0);
}

// HitAt scales a pixel position by 1024 and uses the mover's first half width as its radius. SetUp
// resets both objects, so each test starts from ResetObject's values.
class FieldMathObjectHit : public ::testing::Test {
protected:
    GameObject mover{};
    GameObject target{};
    void SetUp() override
    {
        ResetObject(&mover);
        ResetObject(&target);
    }
    void Box(int32_t i, int32_t bx, int32_t by, int32_t hw, int32_t hh)
    {
        target.boxX[i] = bx;
        target.boxY[i] = by;
        target.boxHalfW[i] = hw;
        target.boxHalfH[i] = hh;
    }
    int32_t HitAt(int32_t xPx, int32_t yPx, int32_t r)
    {
        mover.x = xPx * 1024;
        mover.y = yPx * 1024;
        mover.boxHalfW[0] = r;
        return TestObjectHit(&mover, &target);
    }
};

TEST_F(FieldMathObjectHit, PointMoverInsideARectangle)
{
    target.x = 100 * 1024;
    target.y = 50 * 1024;
    target.boxIsRect = 1;
    Box(0, 0, 0, 10, 5);
    // Box offsets and halves are pixels around the target; 110 and 55 lie exactly on an edge and
    // miss.
    EXPECT_EQ(HitAt(105, 50, 0), 1);
    EXPECT_EQ(HitAt(110, 50, 0), 0);
    EXPECT_EQ(HitAt(100, 55, 0), 0);
}

TEST_F(FieldMathObjectHit, CircleBoxesAndTheInscribedSquare)
{
    Box(0, 0, 0, 10, 10);
    // Without boxIsRect the box acts as a circle: 14 px apart is under 10 + 5, and 15 px is not.
    EXPECT_EQ(HitAt(14, 0, 5), 1);
    EXPECT_EQ(HitAt(15, 0, 5), 0);

    // The same box marked as a rectangle reaches r * 100 / 141 = 7 beyond its half width.
    target.boxIsRect = 1;
    EXPECT_EQ(HitAt(16, 0, 10), 1);
    EXPECT_EQ(HitAt(17, 0, 10), 0);
    EXPECT_EQ(HitAt(16, 16, 10), 1);
}

TEST_F(FieldMathObjectHit, BoxesWithAZeroHalfAreSkippedAndLaterBoxesCount)
{
    Box(0, 0, 0, 0, 20);
    Box(1, 0, 0, 20, 0);
    // Neither zero-sided box hits at its own centre. The scan still goes on to box 3, which lies 2
    // px from the point mover.
    EXPECT_EQ(HitAt(0, 0, 0), 0);
    Box(3, 50, 0, 4, 4);
    EXPECT_EQ(HitAt(52, 0, 0), 1);
}

TEST_F(FieldMathObjectHit, NegativePositionsTruncateTowardZero)
{
    target.boxIsRect = 1;
    Box(0, -2, 0, 1, 1);
    // -2047 / 1024 is -1 (a floor would give -2, the box centre, and hit).
    mover.x = -2047;
    mover.y = 0;
    mover.boxHalfW[0] = 0;
    EXPECT_EQ(TestObjectHit(&mover, &target), 0);
    mover.x = -2048;
    EXPECT_EQ(TestObjectHit(&mover, &target), 1);
}

struct SideCase { int32_t x, y, cx, cy, radiusSum, targetRadius, side; };

class FieldMathSides : public ::testing::Test {
protected:
    int32_t savedW = 0, savedH = 0;
    void SetUp() override
    {
        savedW = fieldHalfWidth;
        savedH = fieldHalfHeight;
        fieldHalfWidth = 240;
        fieldHalfHeight = 240;
    }
    void TearDown() override
    {
        fieldHalfWidth = savedW;
        fieldHalfHeight = savedH;
    }
};

TEST_F(FieldMathSides, CircleSideCodes)
{
    // The mover's offset from the centre picks the code: dx -3 gives 2, dx +3 gives 4, dy -3 gives
    // 3, dy +3 gives 1. An even diagonal takes the vertical code, and so do coincident points. A
    // centre beyond 240 + 5 on an axis gives 0.
    const SideCase cases[] = {
        {-3, 0, 0, 0, 5, 5, 2},     {3, 0, 0, 0, 5, 5, 4},     {0, -3, 0, 0, 5, 5, 3},
        {0, 3, 0, 0, 5, 5, 1},      {2, -2, 0, 0, 5, 5, 3},    {-2, 2, 0, 0, 5, 5, 1},
        {3, 4, 0, 0, 5, 5, 0},      {0, 0, 0, 0, 5, 0, 0},     {246, 0, 246, 0, 5, 5, 0},
        {245, 0, 245, 0, 5, 5, 1},  {0, -245, 0, -245, 5, 5, 1}, {0, 246, 0, 246, 5, 5, 0},
    };
    for (const SideCase& c : cases) {
        EXPECT_EQ(TestCircleHitSide(c.x, c.y, c.cx, c.cy, c.radiusSum, c.targetRadius), c.side)
            << "(" << c.x << "," << c.y << ") at (" << c.cx << "," << c.cy << ")";
    }
}

struct BoxSideCase { int32_t x, y, reachW, reachH, halfW, halfH, side; };

TEST_F(FieldMathSides, BoxSideCodesWeighDepthAgainstReach)
{
    // At (50, 5) both axes lie at half their reach, and the vertical code 1 takes the tie. At (60,
    // 5) x is relatively deeper, so the code is 4. An offset equal to a reach misses, and so does
    // a zero half.
    const BoxSideCase cases[] = {
        {50, 5, 100, 10, 90, 8, 1},   {60, 5, 100, 10, 90, 8, 4},   {-60, 5, 100, 10, 90, 8, 2},
        {10, -5, 100, 10, 90, 8, 3},  {100, 0, 100, 10, 90, 8, 0},  {0, -10, 100, 10, 90, 8, 0},
        {99, 9, 100, 10, 90, 8, 4},   {0, 0, 100, 10, 0, 8, 0},     {0, 0, 100, 10, 90, 0, 0},
    };
    for (const BoxSideCase& c : cases) {
        EXPECT_EQ(TestBoxHitSide(c.x, c.y, 0, 0, c.reachW, c.reachH, c.halfW, c.halfH), c.side)
            << "(" << c.x << "," << c.y << ")";
    }
    // A centre beyond the field widened by the half extents is never hit.
    EXPECT_EQ(TestBoxHitSide(331, 0, 331, 0, 100, 10, 90, 8), 0);
    EXPECT_EQ(TestBoxHitSide(330, 0, 330, 0, 100, 10, 90, 8), 1);
}

struct IntervalCase { int32_t rank, difficulty, wide, narrow; };

TEST(FieldMathIntervals, RankAndDifficultyScaling)
{
    const int32_t savedRank = rank, savedDifficulty = difficulty;
    // For an interval of 60, both results fall as rank or difficulty rises, the narrow one by
    // less, and they meet at difficulty 3. An interval of 1 always gives 3.
    const IntervalCase cases[] = {
        {0, 0, 134, 89},   {0, 1, 80, 67},    {0, 2, 57, 53},    {0, 3, 44, 44},
        {100, 0, 116, 77}, {100, 1, 69, 58},  {100, 2, 49, 46},  {100, 3, 38, 38},
        {200, 0, 104, 69}, {200, 1, 62, 52},  {200, 2, 44, 41},  {200, 3, 34, 34},
    };
    for (const IntervalCase& c : cases) {
        rank = c.rank;
        difficulty = c.difficulty;
        EXPECT_EQ(ScaleInterval(60), c.wide) << "rank " << c.rank << " difficulty " << c.difficulty;
        EXPECT_EQ(ScaleIntervalNarrow(60), c.narrow) << "rank " << c.rank << " difficulty " << c.difficulty;
        EXPECT_EQ(ScaleInterval(1), 3);
        EXPECT_EQ(ScaleIntervalNarrow(1), 3);
    }
    rank = savedRank;
    difficulty = savedDifficulty;
}

TEST(FieldMathTransforms, FieldToScreenAndOffsetsAlongAHeading)
{
    BuildTrigTables();
    const int32_t savedScroll = horizontalScroll;
    horizontalScroll = 16;
    // With a scroll of 16, field x 0 lands at 224 px, and field x -224 px lands at screen x 0.
    EXPECT_EQ(FieldToScreenX(0), 224 * 1024);
    EXPECT_EQ(FieldToScreenX(-224 * 1024), 0);
    EXPECT_EQ(FieldToScreenY(-240 * 1024), 0);
    horizontalScroll = savedScroll;

    // Forward along heading 0 (right): 8 * 10 * cosTable[0].
    EXPECT_EQ(OffsetXAlongHeading(1000, 0, 10, 0), 1000 + 8 * 10 * 127);
    EXPECT_EQ(OffsetYAlongHeading(1000, 0, 10, 0), 1000);
    // Heading down; a positive side lies toward heading - 256 (right), a negative one left.
    EXPECT_EQ(OffsetXAlongHeading(0, 10, 0, 256), 8 * 10 * 127);
    EXPECT_EQ(OffsetXAlongHeading(0, -10, 0, 256), 8 * 10 * cosTable[512]);
    EXPECT_EQ(OffsetYAlongHeading(0, 5, 20, 256), 8 * 20 * 127 + 8 * 5 * sinTable[0]);
    // Headings from data are wrapped before they index the tables.
    EXPECT_EQ(OffsetXAlongHeading(0, 3, 7, -768), OffsetXAlongHeading(0, 3, 7, 256));
    EXPECT_EQ(OffsetYAlongHeading(0, -3, 7, 256 + 4096), OffsetYAlongHeading(0, -3, 7, 256));
    // Nothing to add, nothing read: even a wild heading is harmless.
    EXPECT_EQ(OffsetXAlongHeading(42, 0, 0, 1 << 30), 42);
}

}  // namespace
