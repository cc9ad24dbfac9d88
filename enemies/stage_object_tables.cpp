// The spawners' layouts. What a kind is depends on the stage: 2 is the H block (stages 2 and 5)
// or the armoured block (stage 6), 3 the target or the bullet bomb, 4 the gun emplacement or the
// missile bomb, 5 the block or the small target, 6 the half block or the regrowing tile.
#include "enemies/stage_object_tables.h"

// A gun emplacement and a half block at the same x make one structure.
const StageObjectRow stage2Rows[STAGE2_ROW_SUBKINDS][STAGE2_ROW_COLUMNS] = {
    // 0
    {{5, {{2, -192}, {2, -96}, {3, 0}, {2, 96}, {2, 192}}},
     {5, {{2, -192}, {2, -96}, {3, 0}, {2, 96}, {2, 192}}},
     {5, {{2, -192}, {2, -96}, {3, 0}, {2, 96}, {2, 192}}}},
    // 1
    {{5, {{2, -192}, {3, -96}, {2, 0}, {2, 96}, {2, 192}}},
     {5, {{2, -192}, {3, -96}, {2, 0}, {2, 96}, {2, 192}}},
     {5, {{2, -192}, {3, -96}, {2, 0}, {2, 96}, {2, 192}}}},
    // 2
    {{5, {{2, -192}, {2, -96}, {2, 0}, {3, 96}, {2, 192}}},
     {5, {{2, -192}, {2, -96}, {2, 0}, {3, 96}, {2, 192}}},
     {5, {{2, -192}, {2, -96}, {2, 0}, {3, 96}, {2, 192}}}},
    // 3
    {{5, {{2, -192}, {2, 96}, {3, 0}, {2, 192}, {2, -96}}},
     {7, {{4, -192}, {6, -192}, {4, 96}, {6, 96}, {3, 0}, {2, 192}, {2, -96}}},
     {8, {{4, -192}, {6, -192}, {4, 96}, {6, 96}, {3, 0}, {2, 192}, {4, -96}, {6, -96}}}},
    // 4
    {{5, {{2, -192}, {3, -96}, {2, 0}, {2, 192}, {2, 96}}},
     {7, {{2, -192}, {3, -96}, {4, 0}, {6, 0}, {4, 192}, {6, 192}, {2, 96}}},
     {8, {{2, -192}, {3, -96}, {4, 0}, {6, 0}, {4, 192}, {6, 192}, {4, 96}, {6, 96}}}},
    // 5
    {{5, {{2, -192}, {2, 0}, {3, 96}, {2, 192}, {2, -96}}},
     {7, {{4, -192}, {6, -192}, {4, 0}, {6, 0}, {3, 96}, {2, 192}, {2, -96}}},
     {8, {{4, -192}, {6, -192}, {4, 0}, {6, 0}, {3, 96}, {2, 192}, {4, -96}, {6, -96}}}},
    // 6
    {{1, {{2, -274}}}, {1, {{2, -274}}}, {1, {{2, -274}}}},
    // 7
    {{1, {{2, 274}}}, {1, {{2, 274}}}, {1, {{2, 274}}}},
    // 8
    {{2, {{2, -272}, {2, 272}}}, {2, {{2, -272}, {2, 272}}}, {2, {{2, -272}, {2, 272}}}},
    // 9
    {{3, {{2, -272}, {2, 0}, {2, 272}}}, {3, {{2, -272}, {2, 0}, {2, 272}}}, {3, {{2, -272}, {2, 0}, {2, 272}}}},
};

// Stage 6 layouts: each row is a count followed by that many {kind, x} pairs, and each count
// matches the pairs listed. Unlike stage2Rows there is a single layout per subkind, with no inner
// index of three. Kind 2 here is the armoured block, so row 0 is a line of five at x -192, -96, 0,
// 96 and 192, evenly 96 apart, and row 1 keeps only the two outer ones at -192 and 192. The same
// five x positions are the columns that stage2Rows and stage5Grids use for their single objects.
const StageObjectRow stage6Rows[STAGE6_ROW_SUBKINDS] = {
    {5, {{2, -192}, {2, -96}, {2, 0}, {2, 96}, {2, 192}}},
    {2, {{2, -192}, {2, 192}}},
};


// Stage 5 layouts: each row is a count, then that many {kind, x, shape} entries. GRID_SINGLE
// entries sit on the columns -192, -96, 0, 96 and 192, or further out at -280, while every
// GRID_SQUARE entry sits 24 left of a column, at -216, -120, -24, 72 or 168. For example, row 0
// puts singles at -192, 0 and 192 and squares at -120 and 72 between them. Squares only use kinds
// 5 and 6, and singles only kinds 2, 3 and 4. Rows 1 and 2 are identical, and row 18 has a count
// of zero with no entries.
const StageObjectGrid stage5Grids[STAGE5_GRID_SUBKINDS] = {
    /* 0 */ {5, {{3, -192, GRID_SINGLE}, {6, -120, GRID_SQUARE}, {3, 0, GRID_SINGLE},
              {6, 72, GRID_SQUARE}, {3, 192, GRID_SINGLE}}},
    /* 1 */ {5, {{6, -216, GRID_SQUARE}, {3, -96, GRID_SINGLE}, {6, -24, GRID_SQUARE},
              {3, 96, GRID_SINGLE}, {6, 168, GRID_SQUARE}}},
    /* 2 */ {5, {{6, -216, GRID_SQUARE}, {3, -96, GRID_SINGLE}, {6, -24, GRID_SQUARE},
              {3, 96, GRID_SINGLE}, {6, 168, GRID_SQUARE}}},
    /* 3 */ {5, {{6, -216, GRID_SQUARE}, {2, -96, GRID_SINGLE}, {2, 0, GRID_SINGLE},
              {2, 96, GRID_SINGLE}, {6, 168, GRID_SQUARE}}},
    /* 4 */ {4, {{2, -192, GRID_SINGLE}, {2, -96, GRID_SINGLE}, {2, 96, GRID_SINGLE}, {2, 192, GRID_SINGLE}}},
    /* 5 */ {5, {{2, -192, GRID_SINGLE}, {3, -96, GRID_SINGLE}, {5, -24, GRID_SQUARE},
              {3, 96, GRID_SINGLE}, {2, 192, GRID_SINGLE}}},
    /* 6 */ {5, {{3, -192, GRID_SINGLE}, {6, -120, GRID_SQUARE}, {2, 0, GRID_SINGLE},
              {6, 72, GRID_SQUARE}, {3, 192, GRID_SINGLE}}},
    /* 7 */ {5, {{6, -216, GRID_SQUARE}, {2, -96, GRID_SINGLE}, {2, 0, GRID_SINGLE},
              {2, 96, GRID_SINGLE}, {6, 168, GRID_SQUARE}}},
    /* 8 */ {4, {{6, -216, GRID_SQUARE}, {6, -120, GRID_SQUARE}, {6, 72, GRID_SQUARE}, {6, 168, GRID_SQUARE}}},
    /* 9 */ {2, {{2, -96, GRID_SINGLE}, {2, 96, GRID_SINGLE}}},
    /* 10 */ {5, {{5, -216, GRID_SQUARE}, {5, -120, GRID_SQUARE}, {5, -24, GRID_SQUARE},
              {5, 72, GRID_SQUARE}, {5, 168, GRID_SQUARE}}},
    /* 11 */ {5, {{5, -216, GRID_SQUARE}, {3, -96, GRID_SINGLE}, {5, -24, GRID_SQUARE},
              {3, 96, GRID_SINGLE}, {5, 168, GRID_SQUARE}}},
    /* 12 */ {3, {{2, -280, GRID_SINGLE}, {3, -96, GRID_SINGLE}, {3, 96, GRID_SINGLE}}},
    /* 13 */ {3, {{2, -280, GRID_SINGLE}, {3, -96, GRID_SINGLE}, {4, 96, GRID_SINGLE}}},
    /* 14 */ {3, {{2, -280, GRID_SINGLE}, {4, -96, GRID_SINGLE}, {3, 96, GRID_SINGLE}}},
    /* 15 */ {2, {{6, -120, GRID_SQUARE}, {6, 72, GRID_SQUARE}}},
    /* 16 */ {2, {{6, -216, GRID_SQUARE}, {6, 168, GRID_SQUARE}}},
    /* 17 */ {1, {{6, -24, GRID_SQUARE}}},
    /* 18 */ {0, {}},
    /* 19 */ {2, {{2, -192, GRID_SINGLE}, {2, 192, GRID_SINGLE}}},
    /* 20 */ {1, {{2, -280, GRID_SINGLE}}},
    /* 21 */ {3, {{2, -280, GRID_SINGLE}, {2, -96, GRID_SINGLE}, {2, 96, GRID_SINGLE}}},
};
