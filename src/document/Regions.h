#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QVector>

namespace orvex {

// One run of pixels on a row: x0 <= x < x1.
struct Span {
    int y = 0;
    int x0 = 0;
    int x1 = 0;

    bool operator==(const Span &) const = default;
};

// A clipping area as an exact list of pixel runs, sorted by row and then by
// x, runs on a row not overlapping.  Built with the same pixel rules as the
// platform regions the editor was designed around:
//  - a rectangle (l, t, r, b) covers l <= x < r, t <= y < b;
//  - a rounded rectangle or an ellipse given (l, t, r, b) covers at most the
//    box l <= x < r - 1, t <= y < b - 1 (one pixel less at the right and the
//    bottom than the rectangle; callers add 1 to get a full box);
//  - a polygon covers the pixels whose top-left corner (x, y) lies inside it
//    by the even-odd rule, left and top edges included, right and bottom
//    edges excluded, so the polygon (0,0) (10,0) (10,10) (0,10) covers the
//    same 10 x 10 pixels as the rectangle (0, 0, 10, 10).
class RegionSpans {
public:
    QVector<Span> spans;

    bool isEmpty() const { return spans.isEmpty(); }
    QRect boundingRect() const;
    bool contains(int x, int y) const;
    qint64 area() const;
    QRegion toRegion() const;
    RegionSpans translated(int dx, int dy) const;
};

RegionSpans rectRegion(int left, int top, int right, int bottom);

// The corners are quarter ellipses of cornerWidth x cornerHeight pixels,
// traced with an integer midpoint ellipse through the extreme pixel centres,
// so the area reaches the middle of every side.  Corners smaller than 2
// pixels give the plain box.
RegionSpans roundRectRegion(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);

// The ellipse inscribed in the box (left, top, right - 1, bottom - 1).
RegionSpans ellipticRegion(int left, int top, int right, int bottom);

// The first `count` points of `points` as a closed polygon (alternate fill).
// Fewer than 3 points give an empty area.
RegionSpans polygonRegion(const QVector<QPoint> &points, int count);

// Copies the pixels of `src` at (x + srcOffset.x, y + srcOffset.y) to (x, y)
// of `dst` for every (x, y) of `area` that lies inside `dst` and whose source
// lies inside `src`.  Both images must have 32 bits per pixel.
void copyThroughRegion(const QImage &src, QPoint srcOffset, QImage &dst, const RegionSpans &area);

} // namespace orvex
