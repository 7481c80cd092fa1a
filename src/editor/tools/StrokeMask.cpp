#include "editor/tools/StrokeMask.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdlib>

namespace orvex {

StrokeMask::StrokeMask(QRect bounds) : m_bounds(bounds.normalized())
{
    if (m_bounds.isEmpty())
        return;
    m_bits = QImage(m_bounds.size(), QImage::Format_Grayscale8);
    m_bits.fill(0);
}

bool StrokeMask::isEmpty() const
{
    return count() == 0;
}

bool StrokeMask::contains(int x, int y) const
{
    if (m_bits.isNull() || !m_bounds.contains(x, y))
        return false;
    return m_bits.constScanLine(y - m_bounds.top())[x - m_bounds.left()] != 0;
}

qint64 StrokeMask::count() const
{
    qint64 n = 0;
    for (int y = 0; y < m_bits.height(); ++y) {
        const uchar *row = m_bits.constScanLine(y);
        for (int x = 0; x < m_bits.width(); ++x)
            n += row[x] != 0;
    }
    return n;
}

void StrokeMask::plot(int x, int y)
{
    if (m_bits.isNull() || !m_bounds.contains(x, y))
        return;
    m_bits.scanLine(y - m_bounds.top())[x - m_bounds.left()] = 0xFF;
}

void StrokeMask::addLine(QPoint from, QPoint to, int width)
{
    if (m_bits.isNull())
        return;
    if (width > 1) {
        QPainterPath path(QPointF(from) + QPointF(0.5, 0.5));
        path.lineTo(QPointF(to) + QPointF(0.5, 0.5));
        if (from == to) {
            // A stroker gives nothing for a zero-length path; a wide pen
            // puts down its round tip.
            path = QPainterPath();
            const qreal r = width / 2.0;
            path.addEllipse(QPointF(from) + QPointF(0.5, 0.5), r, r);
            QPainter p(&m_bits);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.translate(-m_bounds.topLeft());
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPath(path);
            return;
        }
        addStroke(path, width);
        return;
    }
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

void StrokeMask::addArea(const RegionSpans &area)
{
    if (m_bits.isNull())
        return;
    for (const Span &s : area.spans) {
        if (s.y < m_bounds.top() || s.y > m_bounds.bottom())
            continue;
        const int x0 = std::max(s.x0, m_bounds.left());
        const int x1 = std::min(s.x1, m_bounds.right() + 1);
        if (x0 >= x1)
            continue;
        uchar *row = m_bits.scanLine(s.y - m_bounds.top());
        std::fill(row + (x0 - m_bounds.left()), row + (x1 - m_bounds.left()), uchar(0xFF));
    }
}

void StrokeMask::addRim(const RegionSpans &area)
{
    if (m_bits.isNull() || area.isEmpty())
        return;
    // Rows of the area are consecutive runs of spans; a pixel is on the rim
    // when it ends a run or the row above or below does not hold it.
    const QVector<Span> &spans = area.spans;
    auto rowRange = [&](int y) {
        auto lo = std::lower_bound(spans.begin(), spans.end(), y, [](const Span &s, int r) { return s.y < r; });
        auto hi = lo;
        while (hi != spans.end() && hi->y == y)
            ++hi;
        return std::make_pair(lo, hi);
    };
    auto rowHolds = [](auto range, int x) {
        for (auto it = range.first; it != range.second; ++it) {
            if (x >= it->x0 && x < it->x1)
                return true;
        }
        return false;
    };
    for (const Span &s : spans) {
        const auto above = rowRange(s.y - 1);
        const auto below = rowRange(s.y + 1);
        for (int x = s.x0; x < s.x1; ++x) {
            if (x == s.x0 || x == s.x1 - 1 || !rowHolds(above, x) || !rowHolds(below, x))
                plot(x, s.y);
        }
    }
}

void StrokeMask::addStroke(const QPainterPath &path, int width)
{
    if (m_bits.isNull())
        return;
    QPainter p(&m_bits);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(-m_bounds.topLeft());
    p.setPen(QPen(Qt::white, std::max(width, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void StrokeMask::apply(QImage &image, QRgb colour, PenMode mode) const
{
    Q_ASSERT(image.isNull() || image.depth() == 32);
    if (m_bits.isNull() || image.isNull())
        return;
    const QRect area = m_bounds & image.rect();
    const quint32 src = colour & 0x00FFFFFFu;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar *m = m_bits.constScanLine(y - m_bounds.top()) + (area.left() - m_bounds.left());
        auto *px = reinterpret_cast<quint32 *>(image.scanLine(y)) + area.left();
        for (int i = 0; i < area.width(); ++i) {
            if (!m[i])
                continue;
            const quint32 keep = px[i] & 0xFF000000u;
            px[i] = mode == PenMode::Copy ? (src | keep) : ((~(src ^ px[i]) & 0x00FFFFFFu) | keep);
        }
    }
}

QRect figureBounds(const QImage &image, std::initializer_list<QPoint> points, int margin)
{
    if (points.size() == 0)
        return QRect();
    int l = points.begin()->x(), r = l, t = points.begin()->y(), b = t;
    for (QPoint p : points) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    margin = std::max(margin, 0);
    return QRect(QPoint(l - margin, t - margin), QPoint(r + margin, b + margin)) & image.rect();
}

} // namespace orvex

namespace orvex {

StrokeMask closedFigureMask(const QImage &image, const RegionSpans &area, const QPainterPath &centreLine, int width)
{
    if (area.isEmpty())
        return StrokeMask();
    const int margin = width > 1 ? width / 2 + 2 : 0;
    StrokeMask mask(area.boundingRect().adjusted(-margin, -margin, margin, margin) & image.rect());
    if (width > 1)
        mask.addStroke(centreLine, width);
    else
        mask.addRim(area);
    return mask;
}

QRect figureBox(QPoint a, QPoint b)
{
    const int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
    const int t = std::min(a.y(), b.y()), bo = std::max(a.y(), b.y());
    return QRect(l, t, r - l, bo - t);
}

} // namespace orvex
