// The people of the talk windows: head-and-shoulders figures on the transparent colour, so the
// field and the ship show around them, and the heads the game lays over them for a new expression.
#pragma once
#include "tools/mkdata/raster.h"

enum Expression {
    EXPRESSION_CALM,
    EXPRESSION_SMILE,
    EXPRESSION_ALERT,     // eyes wide, mouth open
    EXPRESSION_GRAVE,
    EXPRESSION_WORRIED,
    EXPRESSION_RESOLVED,
};

struct Look {
    Rgb hair, cloth;
};

// A head of radius r centred at (cx, cy), hair included; a head painted at the same place with
// the same look covers the one before it wholly.
void PaintHead(Raster& raster, int cx, int cy, int r, Look look, Expression expression);

// A figure from the head down to row `bottom`: shoulders, collar and the head above them. The
// shoulders stand `turn` pixels to the right of the head (left when negative); they reach 2r and a
// little more to each side.
void PaintBust(Raster& raster, int cx, int cy, int r, int bottom, int turn, Look look, Expression expression);

// How far the hair reaches beyond the head's radius, on every side.
constexpr int kHairReach = 4;
