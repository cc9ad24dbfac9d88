// Laying out the cells of a stage sheet as constant data. Most cells of the boss and enemy sheets
// have no fixed place in the artwork, so runs of cells are packed on shelves from a start line
// down; a run may instead sit at a fixed place or share the cells of the run before it. The
// result is an ordinary list of PictureCut, which the loader cuts and the generator paints.
#pragma once
#include <array>
#include <cstddef>

#include "core/stage/asset_tables.h"

enum CellPlacement : uint8_t { PLACE_PACKED, PLACE_SAME_AS_LAST, PLACE_AT };

struct SheetCells {
    ImageHandle* target;
    int16_t count, w, h;
    PictureRole role;
    const char* label;
    CellPlacement place;
    int16_t x, y;   // PLACE_AT: the first cell; the others follow w px apart
};

constexpr int SHEET_LAYOUT_WIDTH = 1024;

constexpr SheetCells Packed(ImageHandle* target, int count, int w, int h, PictureRole role, const char* label) {
    return {target, int16_t(count), int16_t(w), int16_t(h), role, label, PLACE_PACKED, 0, 0};
}
constexpr SheetCells SameCells(ImageHandle* target, int count, int w, int h, PictureRole role,
                               const char* label) {
    return {target, int16_t(count), int16_t(w), int16_t(h), role, label, PLACE_SAME_AS_LAST, 0, 0};
}
constexpr SheetCells FixedCells(ImageHandle* target, int count, int x, int y, int w, int h, PictureRole role,
                                const char* label) {
    return {target, int16_t(count), int16_t(w), int16_t(h), role, label, PLACE_AT, int16_t(x), int16_t(y)};
}

// Packed runs go left to right with a 1 px gutter, a new shelf when the sheet is full; a run
// wider than the sheet wraps onto lines of its own.
template <std::size_t N>
constexpr std::array<PictureCut, N> LayOutSheet(int startY, const SheetCells (&cells)[N]) {
    std::array<PictureCut, N> cuts{};
    int shelfX = 1, shelfY = startY, shelfHeight = 0;
    PictureCut last{};
    for (std::size_t i = 0; i < N; i++) {
        const SheetCells& c = cells[i];
        PictureCut cut{c.target, c.count, c.count, 0, 0, c.w, c.h, 0, 0, 0, 0, c.role, c.label, nullptr};
        if (c.place == PLACE_AT) {
            cut.x = c.x;
            cut.y = c.y;
            cut.stepX = c.w;
        } else if (c.place == PLACE_SAME_AS_LAST) {
            cut.x = last.x;
            cut.y = last.y;
            cut.wrap = last.wrap;
            cut.stepX = last.stepX;
            cut.lineStepY = last.lineStepY;
        } else {
            int perLine = (SHEET_LAYOUT_WIDTH - 1) / (c.w + 1);
            if (perLine > c.count) perLine = c.count;
            int lines = (c.count + perLine - 1) / perLine;
            if (shelfX + perLine * (c.w + 1) > SHEET_LAYOUT_WIDTH) {
                shelfY += shelfHeight;
                shelfX = 1;
                shelfHeight = 0;
            }
            cut.x = int16_t(shelfX);
            cut.y = int16_t(shelfY);
            cut.wrap = int16_t(perLine);
            cut.stepX = int16_t(c.w + 1);
            cut.lineStepY = int16_t(c.h + 1);
            shelfX += perLine * (c.w + 1);
            if (lines * (c.h + 1) > shelfHeight) shelfHeight = lines * (c.h + 1);
        }
        cuts[i] = cut;
        last = cut;
    }
    return cuts;
}
