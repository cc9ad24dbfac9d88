#include "tools/mkdata/people.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr Rgb kSkin = {236, 192, 160};
constexpr Rgb kFeature = {60, 36, 44};   // eyes, brows and mouth
constexpr Rgb kEdge = {28, 24, 36};      // the dark edge that keeps a figure readable on any tile
constexpr Rgb kWhite = {255, 255, 255};

// A short stroke from (x0, y0) to (x1, y1), `thick` pixels square.
void Stroke(Raster& raster, int x0, int y0, int x1, int y1, int thick, Rgb color) {
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; i++) {
        int x = steps == 0 ? x0 : x0 + (x1 - x0) * i / steps, y = steps == 0 ? y0 : y0 + (y1 - y0) * i / steps;
        FillRect(raster, x, y, thick, thick, color);
    }
}

// A mouth curved up (smile) or down (frown): the lower or upper rim of a small ellipse.
void CurvedMouth(Raster& raster, int cx, int cy, int w, int h, bool up, Rgb face) {
    FillEllipse(raster, cx - w / 2, cy - h / 2, w, h, kFeature);
    FillEllipse(raster, cx - w / 2, cy - h / 2 + (up ? -3 : 3), w, h, face);
}

}  // namespace

void PaintHead(Raster& raster, int cx, int cy, int r, Look look, Expression expression) {
    const int reach = kHairReach;
    // the hair behind, then the face, then the fringe over the brow
    FillEllipse(raster, cx - r - reach, cy - r - reach, 2 * (r + reach), 2 * (r + reach), kEdge);
    FillEllipse(raster, cx - r - reach + 1, cy - r - reach + 1, 2 * (r + reach) - 2, 2 * (r + reach) - 2, look.hair);
    int faceW = 2 * r - 8, faceH = 2 * r - 6;
    FillEllipse(raster, cx - faceW / 2, cy - faceH / 2 + 4, faceW, faceH, kSkin);
    FillEllipse(raster, cx - r + 2, cy - r - 1, 2 * r - 4, r * 3 / 4, look.hair);

    int eyeY = cy + r / 6, eyeDx = r * 2 / 5, eyeW = std::max(3, r / 5), eyeH = std::max(4, r / 4);
    int mouthY = cy + r * 11 / 20, mouthW = r * 2 / 5;
    int browY = eyeY - eyeH - 3;
    switch (expression) {
    case EXPRESSION_ALERT: eyeW += 2, eyeH += 2; break;
    case EXPRESSION_RESOLVED: eyeH = std::max(3, eyeH - 2); break;
    default: break;
    }
    for (int side : {-1, 1}) {
        int ex = cx + side * eyeDx;
        FillEllipse(raster, ex - eyeW / 2, eyeY - eyeH / 2, eyeW, eyeH, kFeature);
        if (expression == EXPRESSION_ALERT || expression == EXPRESSION_SMILE)
            FillRect(raster, ex - eyeW / 2 + 1, eyeY - eyeH / 2 + 1, 2, 2, kWhite);
        int inner = ex - side * eyeW / 2, outer = ex + side * (eyeW / 2 + 2);
        switch (expression) {
        case EXPRESSION_GRAVE:
        case EXPRESSION_RESOLVED: Stroke(raster, outer, browY - 2, inner, browY + 1, 2, kFeature); break;
        case EXPRESSION_WORRIED: Stroke(raster, outer, browY + 1, inner, browY - 3, 2, kFeature); break;
        case EXPRESSION_ALERT: Stroke(raster, outer, browY - 3, inner, browY - 4, 2, kFeature); break;
        default: break;
        }
    }
    switch (expression) {
    case EXPRESSION_SMILE: CurvedMouth(raster, cx, mouthY, mouthW, r / 4 + 2, true, kSkin); break;
    case EXPRESSION_WORRIED: CurvedMouth(raster, cx, mouthY + 2, mouthW * 3 / 4, r / 5 + 2, false, kSkin); break;
    case EXPRESSION_ALERT: FillEllipse(raster, cx - r / 8, mouthY - r / 10, r / 4 + 1, r / 4 + 2, kFeature); break;
    case EXPRESSION_RESOLVED: FillRect(raster, cx - mouthW / 2, mouthY, mouthW, 3, kFeature); break;
    default: FillRect(raster, cx - mouthW / 3, mouthY, 2 * (mouthW / 3), 2, kFeature); break;
    }
}

void PaintBust(Raster& raster, int cx, int cy, int r, int bottom, int turn, Look look, Expression expression) {
    // shoulders: rounded at the top, the sides flaring a little, cut flat at `bottom`; `turn` moves
    // them sideways under the head, as if the figure turned towards the other speaker
    int bodyX = cx + turn, top = cy + r * 17 / 20, halfW = r * 2, round = r * 9 / 10;
    Rgb shade = Mix(look.cloth, kEdge, 90);
    for (int y = top - 1; y <= bottom; y++) {
        int py = y - top, half = halfW + std::max(0, py - round) / 8;
        if (py < round) {
            int dy = round - std::max(py, 0);
            int inside = round * round - dy * dy;
            int dx = 0;
            while ((dx + 1) * (dx + 1) <= inside) dx++;
            half = halfW - round + dx;
        }
        FillRect(raster, bodyX - half - 1, y, 2 * half + 3, 1, kEdge);
        if (y >= top && y < bottom) {
            FillRect(raster, bodyX - half, y, 2 * half + 1, 1, look.cloth);
            // a fold where each arm meets the body
            if (py > round) {
                FillRect(raster, bodyX - half * 5 / 8, y, 2, 1, shade);
                FillRect(raster, bodyX + half * 5 / 8 - 1, y, 2, 1, shade);
            }
        }
    }
    // neck and collar
    int neckW = r * 2 / 3;
    FillRect(raster, cx - neckW / 2 - 1, cy + r / 2, neckW + 2, r * 2 / 3, kEdge);
    FillRect(raster, cx - neckW / 2, cy + r / 2, neckW, r * 2 / 3, Mix(kSkin, kEdge, 40));
    FillTriangleDown(raster, cx - r / 2, top + 1, r, r * 2 / 3, kWhite);
    FillTriangleDown(raster, cx - r / 4, top + 1, r / 2, r / 3, Mix(kSkin, kEdge, 40));
    // a clasp on the chest in the hair's colour
    FillDiamond(raster, cx - r / 5, top + r, 2 * (r / 5) + 1, r / 3 + 1, kEdge);
    FillDiamond(raster, cx - r / 5 + 1, top + r + 1, 2 * (r / 5) - 1, r / 3 - 1, look.hair);
    PaintHead(raster, cx, cy, r, look, expression);
}
