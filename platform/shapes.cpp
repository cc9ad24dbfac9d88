// Rectangles and circles as boxes, shared by both targets so they cover the same pixels.
#include <algorithm>
#include <cmath>

#include "platform/raster.h"
#include "platform/window.h"

namespace {

void AddClipped(int x, int y, int width, int height, std::vector<Box>& boxes)
{
    int x1 = std::max(x, 0), y1 = std::max(y, 0);
    int64_t x2 = std::min<int64_t>(int64_t(x) + width, TargetWidth());
    int64_t y2 = std::min<int64_t>(int64_t(y) + height, TargetHeight());
    if (x2 > x1 && y2 > y1) boxes.push_back({x1, y1, int(x2 - x1), int(y2 - y1)});
}

// Largest h with h * h <= n.
int64_t FloorSqrt(int64_t n)
{
    if (n < 0) return -1;
    int64_t h = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (h * h > n) --h;
    while ((h + 1) * (h + 1) <= n) ++h;
    return h;
}

}  // namespace

void RectangleBoxes(int x1, int y1, int x2, int y2, bool fill, std::vector<Box>& boxes)
{
    if (x2 <= x1 || y2 <= y1) return;
    // Pull far-off corners in first so no width below can overflow.
    auto pull = [](int v) { return std::clamp(v, -(1 << 20), 1 << 20); };
    int left = pull(x1), top = pull(y1), right = pull(x2), bottom = pull(y2);
    // An outline two pixels thick or thin has no inside: it is the whole rectangle.
    if (fill || right - left <= 2 || bottom - top <= 2) {
        AddClipped(left, top, right - left, bottom - top, boxes);
        return;
    }
    AddClipped(left, top, right - left, 1, boxes);
    AddClipped(left, bottom - 1, right - left, 1, boxes);
    AddClipped(left, top + 1, 1, bottom - top - 2, boxes);
    AddClipped(right - 1, top + 1, 1, bottom - top - 2, boxes);
}

void CircleBoxes(int x, int y, int radius, bool fill, std::vector<Box>& boxes)
{
    if (radius < 0) return;
    const int64_t r = radius;
    int64_t row = std::max<int64_t>(int64_t(y) - r, 0);
    const int64_t last = std::min<int64_t>(int64_t(y) + r, TargetHeight() - 1);
    // Inclusive pixel run on the row, pulled in to one pixel beyond the target on each side.
    auto addRun = [&](int64_t from, int64_t to) {
        from = std::max<int64_t>(from, -1);
        to = std::min<int64_t>(to, TargetWidth());
        if (to >= from) AddClipped(int(from), int(row), int(to - from + 1), 1, boxes);
    };
    for (; row <= last; ++row) {
        const int64_t dy = row - y;
        const int64_t outer = FloorSqrt(r * r - dy * dy);
        // The ring keeps what lies beyond radius - 1, and at least the outermost pixel per side.
        const int64_t inner = fill ? -1 : std::min(FloorSqrt((r - 1) * (r - 1) - dy * dy), outer - 1);
        if (inner < 0) {
            addRun(int64_t(x) - outer, int64_t(x) + outer);
        } else {
            addRun(int64_t(x) - outer, int64_t(x) - inner - 1);
            addRun(int64_t(x) + inner + 1, int64_t(x) + outer);
        }
    }
}
