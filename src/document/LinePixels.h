#pragma once

#include <QPoint>
#include <cstdlib>

namespace orvex {

// Calls plot(x, y) for each pixel of a one-pixel line from `from` towards
// `to`, in order, the way the platform draws it: a Bresenham walk that
// leaves the end point out, so the segments of a polyline meet without a
// doubly drawn pixel and a line from a point to itself plots nothing.  The
// reversible outline pen and the drawing tools' masks both walk lines here,
// so a rubber band and the figure it turns into cover the same pixels.
template <typename Plot>
void forEachLinePixel(QPoint from, QPoint to, Plot &&plot)
{
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), sx = x < to.x() ? 1 : -1;
    const int dy = -std::abs(to.y() - y), sy = y < to.y() ? 1 : -1;
    int err = dx + dy;
    while (x != to.x() || y != to.y()) {
        plot(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace orvex
