// Fixed-point field arithmetic shared by every moving thing: the trig tables, aiming and turning,
// distances and hit tests, rank-scaled fire intervals, field-to-screen transforms and offsets
// along a heading. Replays depend on these giving the same integers every time.
//
// Units: positions are 1/1024 px with the origin at the field centre, x right, y down.
// Angles are 1024 per turn: 0 right, 256 down, 512 left, 768 up.
#pragma once
#include <cstdint>

struct GameObject;

// Both tables live in one array, cosines first: an index of 1024..2047 into cosTable reads
// sinTable, which some callers rely on. Entry i belongs to the angle i + 1.
extern int32_t trigTables[2048];
inline int32_t* const cosTable = &trigTables[0];
inline int32_t* const sinTable = &trigTables[1024];

void BuildTrigTables();

int32_t ComputeAimAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t ComputeAngleDifference(int32_t a, int32_t b);
int32_t TurnTowardAngle(int32_t target, int32_t current, int32_t maxStep);
int32_t WrapAngle(int32_t angle);

// Whole px in, whole px out.
int32_t ComputeDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t TestCircleOverlap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r);
int32_t TestBoxOverlap(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t halfW, int32_t halfH);
int32_t TestObjectHit(const GameObject* mover, const GameObject* target);

// Side codes: 0 no hit, 1 below, 2 left, 3 above, 4 right (where the point lies from the target).
int32_t TestCircleHitSide(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t radiusSum, int32_t targetRadius);
int32_t TestBoxHitSide(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t reachW, int32_t reachH,
                       int32_t halfW, int32_t halfH);

// Fire intervals shortened by rank and scaled by difficulty; never below 3.
int32_t ScaleInterval(int32_t frames);
int32_t ScaleIntervalNarrow(int32_t frames);

// Field units to screen-field units (divide by 1024 for screen px).
int32_t FieldToScreenX(int32_t x);
int32_t FieldToScreenY(int32_t y);

// The point `forward` px along the heading and |side| px across it (positive side toward
// heading - 256). x, y and the results in field units.
int32_t OffsetXAlongHeading(int32_t x, int32_t side, int32_t forward, int32_t heading);
int32_t OffsetYAlongHeading(int32_t y, int32_t side, int32_t forward, int32_t heading);
