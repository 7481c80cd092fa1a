#include "document/Regions.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace orvex {

QRect RegionSpans::boundingRect() const
{
    if (spans.isEmpty())
        return QRect();
    int x0 = spans.front().x0, x1 = spans.front().x1;
    for (const Span &s : spans) {
        x0 = std::min(x0, s.x0);
        x1 = std::max(x1, s.x1);
    }
    return QRect(x0, spans.front().y, x1 - x0, spans.back().y - spans.front().y + 1);
}

bool RegionSpans::contains(int x, int y) const
{
    auto it = std::lower_bound(spans.begin(), spans.end(), y, [](const Span &s, int row) { return s.y < row; });
    for (; it != spans.end() && it->y == y; ++it) {
        if (x >= it->x0 && x < it->x1)
            return true;
    }
    return false;
}

qint64 RegionSpans::area() const
{
    qint64 n = 0;
    for (const Span &s : spans)
        n += s.x1 - s.x0;
    return n;
}

QRegion RegionSpans::toRegion() const
{
    QVector<QRect> rects;
    rects.reserve(spans.size());
    for (const Span &s : spans)
        rects.append(QRect(s.x0, s.y, s.x1 - s.x0, 1));
    QRegion r;
    // The runs are already sorted by row and x and do not overlap, which is
    // what setRects() requires.
    if (!rects.isEmpty())
        r.setRects(rects.constData(), int(rects.size()));
    return r;
}

RegionSpans RegionSpans::translated(int dx, int dy) const
{
    RegionSpans out = *this;
    for (Span &s : out.spans) {
        s.y += dy;
        s.x0 += dx;
        s.x1 += dx;
    }
    return out;
}

RegionSpans rectRegion(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    RegionSpans r;
    if (left == right)
        return r;
    r.spans.reserve(bottom - top);
    for (int y = top; y < bottom; ++y)
        r.spans.append(Span{y, left, right});
    return r;
}

namespace {

// For an ellipse whose extreme pixels fill a w x h box, the left inset of
// the outermost outline pixel on each row.  Integer midpoint tracing after
// A. Zingl, "A Rasterizing Algorithm for Drawing Curves" (plotEllipseRect).
QVector<int> ellipseInsets(int w, int h)
{
    QVector<int> inset(h, -1);
    const qint64 a = w - 1, b = h - 1;
    qint64 b1 = b & 1;
    qint64 dx = 4 * (1 - a) * b * b;
    qint64 dy = 4 * (b1 + 1) * a * a;
    qint64 err = dx + dy + b1 * a * a;
    int x0 = 0, x1 = w - 1;
    int y0 = int((b + 1) / 2), y1 = int(y0 - b1);
    const qint64 stepY = 8 * a * a, stepX = 8 * b * b;
    auto mark = [&](int y, int x) {
        if (y >= 0 && y < h && (inset[y] < 0 || x < inset[y]))
            inset[y] = x;
    };
    do {
        mark(y0, x0);
        mark(y1, x0);
        const qint64 e2 = 2 * err;
        if (e2 <= dy) {
            ++y0;
            --y1;
            dy += stepY;
            err += dy;
        }
        if (e2 >= dx || 2 * err > dy) {
            ++x0;
            --x1;
            dx += stepX;
            err += dx;
        }
    } while (x0 <= x1);
    // Flat ellipses leave the loop before reaching the top and bottom rows;
    // their tips are the one or two middle pixels.
    for (int &v : inset) {
        if (v < 0)
            v = x0 - 1;
    }
    return inset;
}

} // namespace

RegionSpans roundRectRegion(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // The area leaves out the right column and the bottom row of the box.
    --right;
    --bottom;
    const int w = right - left, h = bottom - top;
    const int ew = std::min(w, std::abs(cornerWidth));
    const int eh = std::min(h, std::abs(cornerHeight));
    if (ew < 2 || eh < 2)
        return rectRegion(left, top, right, bottom);

    const QVector<int> inset = ellipseInsets(ew, eh);
    RegionSpans r;
    r.spans.reserve(h);
    for (int row = 0; row < h; ++row) {
        const int fromEdge = std::min(row, h - 1 - row);
        // Rows within the corners' half height take the arc; a middle row
        // of an odd corner height is the arc's widest row (inset 0).
        const int d = fromEdge < eh / 2 ? inset[fromEdge] : 0;
        if (left + d < right - d)
            r.spans.append(Span{top + row, left + d, right - d});
    }
    return r;
}

RegionSpans ellipticRegion(int left, int top, int right, int bottom)
{
    return roundRectRegion(left, top, right, bottom, right - left, bottom - top);
}

namespace {

qint64 floorDiv(qint64 n, qint64 d) // d > 0
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

qint64 ceilDiv(qint64 n, qint64 d) // d > 0
{
    return -floorDiv(-n, d);
}

} // namespace

RegionSpans polygonRegion(const QVector<QPoint> &points, int count)
{
    RegionSpans r;
    count = std::min<int>(count, int(points.size()));
    if (count < 3)
        return r;
    int ymin = points[0].y(), ymax = points[0].y();
    for (int i = 1; i < count; ++i) {
        ymin = std::min(ymin, points[i].y());
        ymax = std::max(ymax, points[i].y());
    }
    std::vector<qint64> xs;
    xs.reserve(count);
    for (int y = ymin; y < ymax; ++y) {
        xs.clear();
        for (int i = 0; i < count; ++i) {
            const QPoint p = points[i];
            const QPoint q = points[(i + 1) % count];
            if (p.y() == q.y())
                continue;
            const int lo = std::min(p.y(), q.y()), hi = std::max(p.y(), q.y());
            // Half-open in y: an edge counts on its upper row, not its lower.
            if (y < lo || y >= hi)
                continue;
            qint64 d = qint64(q.y()) - p.y();
            qint64 n = qint64(p.x()) * d + (qint64(y) - p.y()) * (qint64(q.x()) - p.x());
            if (d < 0) {
                d = -d;
                n = -n;
            }
            // First pixel at or right of the crossing: the left edge is in,
            // the right edge out.
            xs.push_back(ceilDiv(n, d));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            if (xs[k] < xs[k + 1])
                r.spans.append(Span{y, int(xs[k]), int(xs[k + 1])});
        }
    }
    return r;
}

void copyThroughRegion(const QImage &src, QPoint srcOffset, QImage &dst, const RegionSpans &area)
{
    Q_ASSERT(src.depth() == 32 && dst.depth() == 32);
    if (src.isNull() || dst.isNull())
        return;
    for (const Span &s : area.spans) {
        if (s.y < 0 || s.y >= dst.height())
            continue;
        const int sy = s.y + srcOffset.y();
        if (sy < 0 || sy >= src.height())
            continue;
        int x0 = std::max({s.x0, 0, -srcOffset.x()});
        int x1 = std::min({s.x1, dst.width(), src.width() - srcOffset.x()});
        if (x0 >= x1)
            continue;
        const uchar *from = src.constScanLine(sy) + 4 * (x0 + srcOffset.x());
        uchar *to = dst.scanLine(s.y) + 4 * x0;
        std::memcpy(to, from, size_t(x1 - x0) * 4);
    }
}

} // namespace orvex
