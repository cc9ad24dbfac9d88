// Small pieces the field's layers share: table look-ups that give 0 (nothing drawn) for an index
// outside the table, and the usual draws of an object.
#pragma once
#include <cstdint>

#include "platform/kit.h"

struct GameObject;

template <int N>
ImageHandle PictureAt(const ImageHandle (&table)[N], int32_t index) {
    return index >= 0 && index < N ? table[index] : 0;
}
template <int R, int C>
ImageHandle PictureAt(const ImageHandle (&table)[R][C], int32_t row, int32_t column) {
    return row >= 0 && row < R && column >= 0 && column < C ? table[row][column] : 0;
}

// Sprites are drawn pointing down, so an object's heading is turned back by a quarter.
double TurnedAngle(int32_t angle);

// Centred on a field point.
void DrawAtFieldPoint(int32_t x, int32_t y, double scale, double angle, ImageHandle picture);
// Top-left corner at a field point, moved by `offset` px on both axes.
void DrawCornerAtFieldPoint(int32_t x, int32_t y, int32_t offset, ImageHandle picture);
