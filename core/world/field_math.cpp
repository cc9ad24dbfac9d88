/*
 * Builds the 128-scaled sine and cosine tables and does the integer geometry on top of them: aim
 * angles from atan, wrapped angle differences and capped turns, circle and box hit tests with a
 * side code, rank and difficulty scaling of fire intervals, and offsets along a heading.
 * BuildTrigTables must run before anything that reads cosTable or sinTable, the heading offsets
 * included.
 */
#include "core/world/field_math.h"

#include <cmath>

#include "core/world/globals.h"
#include "core/world/objects.h"

int32_t trigTables[2048];

static int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

void BuildTrigTables()
{
    // The angle is accumulated step by step rather than computed as i * step: the rounding of
    // the running sum decides a few entries, and replays depend on every one of them.
    const double step = 0.006135923151542559;
    double angle = 0.0;
    for (int32_t i = 0; i < 1024; ++i) {
        angle += step;
        // step is 2π/1024 radians, one table unit; the stored values are 128 times the sine and
        // cosine, truncated toward zero.
        sinTable[i] = static_cast<int32_t>(128.0 * std::sin(angle));
        cosTable[i] = static_cast<int32_t>(128.0 * std::cos(angle));
    }
}

int32_t ComputeAimAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    double dx = static_cast<double>(x2) - static_cast<double>(x1);
    double dy = static_cast<double>(y2) - static_cast<double>(y1);
    // A vertical line has dx 0; taking it as 1 keeps the division defined.
    if (dx == 0.0) dx = 1.0;
    // 162.97... is 1024/(2π), turning radians into table units; atan puts a in -256..256 here.
    int32_t a = static_cast<int32_t>(std::atan(dy / dx) * 162.974661726101);
    // The left half adds half a turn; the upper right adds a whole turn so negatives become
    // 768..1023. dx -10, dy 0 gives 0 + 512 = 512, straight left.
    if (dx < 0.0) {
        a += 512;
    } else if (dy < 0.0) {
        a += 1024;
    }
    // Only a tiny upward angle that truncated to 0 and became 1024 needs this fold, back to 0.
    return a % 1024;
}

int32_t ComputeAngleDifference(int32_t a, int32_t b)
{
    // For angles in 0..1023 the result is the shortest signed turn from b to a, in -512..512: a
    // 10, b 1000 gives -990, then 34.
    int32_t d = a - b;
    if (d > 512) {
        d -= 1024;
    } else if (d < -512) {
        d += 1024;
    }
    return d;
}

int32_t TurnTowardAngle(int32_t target, int32_t current, int32_t maxStep)
{
    int32_t d = ComputeAngleDifference(target, current);
    // Target 10, current 1000, maxStep 8: the difference 34 is capped to 8, giving 1008.
    if (Abs(d) > maxStep) {
        if (d < 0) {
            d = -maxStep;
        } else if (d > 0) {
            d = maxStep;
        }
    }
    return WrapAngle(current + d);
}

int32_t WrapAngle(int32_t angle)
{
    // The same as adding or subtracting whole turns until it fits, without the loop.
    angle %= 1024;
    // C++ % keeps the sign, so -5 % 1024 is -5 and becomes 1019.
    if (angle < 0) angle += 1024;
    return angle;
}

int32_t ComputeDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int32_t dx = x2 - x1;
    int32_t dy = y2 - y1;
    // Offsets 3 and 4 give 25 and a distance of 5; the root is truncated.
    int32_t sum = dx * dx + dy * dy;
    return static_cast<int32_t>(std::sqrt(static_cast<double>(sum)));
}

int32_t TestCircleOverlap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r)
{
    int32_t dx = x1 - x2;
    int32_t dy = y1 - y2;
    // Strictly less: circles that only touch do not overlap.
    return dx * dx + dy * dy < r * r ? 1 : 0;
}

int32_t TestBoxOverlap(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t halfW, int32_t halfH)
{
    // Edges are excluded: a point exactly on cx ± halfW misses.
    if (px <= cx - halfW || px >= cx + halfW) return 0;
    if (py <= cy - halfH || py >= cy + halfH) return 0;
    return 1;
}

int32_t TestObjectHit(const GameObject* mover, const GameObject* target)
{
    // The mover counts as a circle of radius boxHalfW[0], in whole px like the positions below.
    int32_t r = mover->boxHalfW[0];
    int32_t mx = mover->x / 1024;
    int32_t my = mover->y / 1024;
    int32_t tx = target->x / 1024;
    int32_t ty = target->y / 1024;
    for (int32_t i = 0; i < 4; ++i) {
        int32_t halfW = target->boxHalfW[i];
        int32_t halfH = target->boxHalfH[i];
        // A box with a zero half size is unused; the target has up to four.
        if (halfW == 0 || halfH == 0) continue;
        int32_t bx = tx + target->boxX[i];
        int32_t by = ty + target->boxY[i];
        // Square boxes not flagged as rectangles are tested as circles with the two radii summed.
        if (halfW == halfH && target->boxIsRect == 0) {
            if (TestCircleOverlap(bx, by, mx, my, r + halfW)) return 1;
        } else {
            // The mover's circle stands in as the square inscribed in it.
            int32_t inset = r * 100 / 141;
            // 100/141 is about 1/√2: radius 14 gives an inset of 9.
            if (TestBoxOverlap(bx, by, mx, my, inset + halfW, inset + halfH)) return 1;
        }
    }
    return 0;
}

static bool CentreOutsideField(int32_t cx, int32_t cy, int32_t marginX, int32_t marginY)
{
    // A target whose centre lies beyond the field plus the margin cannot be hit.
    if (cx < -fieldHalfWidth - marginX || cx > fieldHalfWidth + marginX) return true;
    if (cy < -fieldHalfHeight - marginY || cy > fieldHalfHeight + marginY) return true;
    return false;
}

int32_t TestCircleHitSide(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t radiusSum, int32_t targetRadius)
{
    // A zero target radius means there is nothing to hit.
    if (targetRadius == 0) return 0;
    if (CentreOutsideField(cx, cy, targetRadius, targetRadius)) return 0;
    int32_t dx = x - cx;
    int32_t dy = y - cy;
    if (dx * dx + dy * dy >= radiusSum * radiusSum) return 0;
    // The axis with the larger offset decides; a tie (|dx| == |dy|) reports above or below.
    if (Abs(dy) < Abs(dx)) return x < cx ? 2 : 4;
    return y < cy ? 3 : 1;
}

int32_t TestBoxHitSide(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t reachW, int32_t reachH,
                       int32_t halfW, int32_t halfH)
{
    // An unused box (zero half size) never hits.
    if (halfW == 0 || halfH == 0) return 0;
    if (CentreOutsideField(cx, cy, halfW, halfH)) return 0;
    if (x <= cx - reachW || x >= cx + reachW) return 0;
    if (y <= cy - reachH || y >= cy + reachH) return 0;
    // Compare how deep the point sits relative to each reach, so long thin boxes report
    // the side the point came through rather than always the long one.
    int32_t depthY = Abs(y - cy) * 10000 / reachH;
    int32_t depthX = Abs(x - cx) * 10000 / reachW;
    // reachW 40, reachH 10, offset (30, 5): depthX 7500 beats depthY 5000, so left or right; equal
    // depths report above or below.
    if (depthY < depthX) return x < cx ? 2 : 4;
    return y < cy ? 3 : 1;
}

static int32_t RankShortened(int32_t frames)
{
    // Each 20 rank adds one step, up to 9 steps from rank 180.
    int32_t steps = rank / 20;
    if (steps > 9) steps = 9;
    // At rank 0 the interval grows by 36/32, so 64 becomes 72; at rank 200, 64 * 36 / 41 gives 56.
    return frames * 36 / (32 + steps);
}

static int32_t ScaleByDifficulty(int32_t n, const int32_t (&divisors)[4])
{
    // difficulty must be 0..3 to index the table.
    int32_t d = divisors[difficulty];
    // Higher difficulty shortens more: 72 becomes 144 on easy (12/6) and 48 on insane (12/18).
    n = n * 12 / d;
    return n < 3 ? 3 : n;
}

int32_t ScaleInterval(int32_t frames)
{
    static const int32_t divisors[4] = {6, 10, 14, 18};
    return ScaleByDifficulty(RankShortened(frames), divisors);
}

int32_t ScaleIntervalNarrow(int32_t frames)
{
    // This table spreads less across difficulties, from 12/9 down to 12/18.
    static const int32_t divisors[4] = {9, 12, 15, 18};
    return ScaleByDifficulty(RankShortened(frames), divisors);
}

// The field centre sits 240 px into the screen field, less the horizontal scroll.
int32_t FieldToScreenX(int32_t x) { return x + (240 - horizontalScroll) * 1024; }

int32_t FieldToScreenY(int32_t y) { return y + 240 * 1024; }

static int32_t Sign(int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// A zero forward or side contributes nothing and must not read the table at all.
static int32_t OffsetAlongHeading(const int32_t* table, int32_t v, int32_t side, int32_t forward, int32_t heading)
{
    // Table values are 128 times the cosine or sine, so the factor 8 makes 1024 field units per
    // px: forward 10 at heading 0 adds about 10 px.
    if (forward != 0) v += 8 * forward * table[WrapAngle(heading)];
    // A positive side reads a quarter turn back from the heading, a negative one a quarter turn
    // ahead, then moves |side| px that way.
    if (side != 0) v += 8 * Abs(side) * table[WrapAngle(heading - 256 * Sign(side))];
    return v;
}

int32_t OffsetXAlongHeading(int32_t x, int32_t side, int32_t forward, int32_t heading)
{
    return OffsetAlongHeading(cosTable, x, side, forward, heading);
}

int32_t OffsetYAlongHeading(int32_t y, int32_t side, int32_t forward, int32_t heading)
{
    return OffsetAlongHeading(sinTable, y, side, forward, heading);
}
