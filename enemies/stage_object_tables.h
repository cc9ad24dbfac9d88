// The layouts the stage-object spawners lay out: rows and grids of ground structures, in the
// order they are spawned. Data only.
#pragma once
#include <cstdint>

// One stage object of a row: its kind and its x in px.
struct StageObjectPlacement {
    int32_t kind;
    int32_t x;
};

enum { STAGE_OBJECT_ROW_LONGEST = 8 };

struct StageObjectRow {
    int32_t count;
    StageObjectPlacement placements[STAGE_OBJECT_ROW_LONGEST];
};

// Stage 2: one row per sub-kind, with columns for easy, normal, and hard and insane.
enum { STAGE2_ROW_SUBKINDS = 10, STAGE2_ROW_COLUMNS = 3 };
extern const StageObjectRow stage2Rows[STAGE2_ROW_SUBKINDS][STAGE2_ROW_COLUMNS];

// Stage 6: one row per sub-kind, the same on every difficulty.
enum { STAGE6_ROW_SUBKINDS = 2 };
extern const StageObjectRow stage6Rows[STAGE6_ROW_SUBKINDS];

// Stage 5: a grid entry is one object, or a square of four 48-px tiles whose left column
// stands at x and right column at x + 48.
enum { GRID_SINGLE = 0, GRID_SQUARE = 1 };
struct StageObjectGridEntry {
    int32_t kind;
    int32_t x;
    int32_t shape;
};

enum { STAGE_OBJECT_GRID_LONGEST = 5, STAGE5_GRID_SUBKINDS = 22 };

struct StageObjectGrid {
    int32_t count;
    StageObjectGridEntry entries[STAGE_OBJECT_GRID_LONGEST];
};

extern const StageObjectGrid stage5Grids[STAGE5_GRID_SUBKINDS];
