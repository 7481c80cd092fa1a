/*
 * Collects a figure's pixels as half-open row runs clipped to its bounds, then paints each pixel
 * once with a copy or not-xor pen. Every way of adding pixels ends in addRun, which extends the
 * last run when the new one starts inside it, and otherwise appends it and marks the list unsorted
 * if it breaks row order. Readers go through runs(), which sorts and merges lazily, so the mutable
 * list stays valid behind a const interface. Wide pens are rasterised into a grayscale scratch
 * image and read back as runs.
 */
#include "editor/tools/StrokeMask.h"

#include "document/LinePixels.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstring>

namespace orvex {

StrokeMask::StrokeMask(QRect bounds) : m_bounds(bounds.normalized()) {}

void StrokeMask::addRun(int y, int x0, int x1)
{
    // Runs are half-open [x0, x1), and QRect::right() is inclusive, hence the +1; for example,
    // bounds 0..9 clamp x1 to 10.
    if (y < m_bounds.top() || y > m_bounds.bottom())
        return;
    x0 = std::max(x0, m_bounds.left());
    x1 = std::min(x1, m_bounds.right() + 1);
    if (x0 >= x1)
        return;
    if (!m_runs.isEmpty()) {
        Span &last = m_runs.back();
        // Only a run that starts inside the last one on the same row is merged here; for example,
        // [3,7) then [5,10) gives [3,10). Any other run is appended.
        if (last.y == y && x0 >= last.x0 && x0 <= last.x1) {
            last.x1 = std::max(last.x1, x1);
            return;
        }
        // A run placed before the last one in row or column order flags the list, so that runs()
        // sorts it before anyone reads it.
        if (last.y > y || (last.y == y && x0 < last.x0))
            m_normal = false;
    }
    m_runs.append(Span{y, x0, x1});
}

const QVector<Span> &StrokeMask::runs() const
{
    if (m_normal)
        return m_runs;
    // Sorts by row and then by start, and merges runs that overlap or touch; for example, [2,5)
    // and [5,8) become [2,8).
    std::sort(m_runs.begin(), m_runs.end(),
              [](const Span &a, const Span &b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    QVector<Span> merged;
    merged.reserve(m_runs.size());
    for (const Span &s : m_runs) {
        if (!merged.isEmpty() && merged.back().y == s.y && s.x0 <= merged.back().x1)
            merged.back().x1 = std::max(merged.back().x1, s.x1);
        else
            merged.append(s);
    }
    m_runs = std::move(merged);
    m_normal = true;
    return m_runs;
}

bool StrokeMask::isEmpty() const
{
    return m_runs.isEmpty();
}

bool StrokeMask::contains(int x, int y) const
{
    const QVector<Span> &r = runs();
    // The binary search needs the sorted runs that runs() guarantees.
    auto it = std::lower_bound(r.begin(), r.end(), y, [](const Span &s, int row) { return s.y < row; });
    for (; it != r.end() && it->y == y; ++it) {
        if (x >= it->x0 && x < it->x1)
            return true;
    }
    return false;
}

qint64 StrokeMask::count() const
{
    qint64 n = 0;
    for (const Span &s : runs())
        n += s.x1 - s.x0;
    return n;
}

void StrokeMask::plot(int x, int y)
{
    addRun(y, x, x + 1);
}

void StrokeMask::addLine(QPoint from, QPoint to, int width)
{
    // With empty bounds every run would be clipped away anyway, so no work is done.
    if (m_bounds.isEmpty())
        return;
    if (width > 1) {
        QPainterPath path;
        if (from == to) {
            // A stroker gives nothing for a zero-length path; a wide pen
            // puts down its round tip.
            const qreal r = width / 2.0;
            // The +0.5 centres the dot on the pixel, and width 0 makes addStroke fill the ellipse
            // rather than outline it.
            path.addEllipse(QPointF(from) + QPointF(0.5, 0.5), r, r);
            addStroke(path, 0);
            return;
        }
        path.moveTo(QPointF(from) + QPointF(0.5, 0.5));
        path.lineTo(QPointF(to) + QPointF(0.5, 0.5));
        addStroke(path, width);
        return;
    }
    forEachLinePixel(from, to, [this](int x, int y) { plot(x, y); });
}

void StrokeMask::addArea(const RegionSpans &area)
{
    for (const Span &s : area.spans)
        addRun(s.y, s.x0, s.x1);
}

namespace {

// The spans of one row of a sorted span list.
auto rowOf(const QVector<Span> &spans, int y)
{
    auto lo = std::lower_bound(spans.cbegin(), spans.cend(), y, [](const Span &s, int r) { return s.y < r; });
    auto hi = lo;
    while (hi != spans.cend() && hi->y == y)
        ++hi;
    return std::make_pair(lo, hi);
}

} // namespace

void StrokeMask::addRim(const RegionSpans &area)
{
    const QVector<Span> &spans = area.spans;
    // The first and last pixel of every run always belong to the rim, since their left or right
    // neighbour lies outside the area.
    for (const Span &s : spans) {
        addRun(s.y, s.x0, s.x0 + 1);
        addRun(s.y, s.x1 - 1, s.x1);
        // The parts of the run with no pixel of the area above or below.
        for (int dy : {-1, 1}) {
            // rowOf searches with lower_bound, so area.spans must be sorted by row.
            const auto [lo, hi] = rowOf(spans, s.y + dy);
            int x = s.x0;
            // x marks the first column of the run not yet known to be covered by the neighbouring
            // row, and each gap becomes rim. For example, run [0,10) under a row holding [2,5)
            // adds [0,2), and after the loop it adds [5,10).
            for (auto o = lo; o != hi && x < s.x1; ++o) {
                if (o->x1 <= x)
                    continue;
                if (o->x0 > x)
                    addRun(s.y, x, std::min(o->x0, s.x1));
                x = std::max(x, o->x1);
            }
            if (x < s.x1)
                addRun(s.y, x, s.x1);
        }
    }
}

void StrokeMask::addStroke(const QPainterPath &path, int width)
{
    // Width 0 fills the path instead of stroking it.
    const qreal grow = width > 0 ? width / 2.0 + 1 : 1;
    const QRect box = path.boundingRect().adjusted(-grow, -grow, grow, grow).toAlignedRect() & m_bounds;
    if (box.isEmpty())
        return;
    // A one-byte-per-pixel scratch image is used, and with antialiasing off every pixel is either
    // 0 or white, so any nonzero byte means covered.
    QImage bits(box.size(), QImage::Format_Grayscale8);
    bits.fill(0);
    {
        QPainter p(&bits);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The translation maps the box's corner to scratch (0, 0); runs are shifted back by
        // box.left() and box.top() when read.
        p.translate(-box.topLeft());
        if (width > 0) {
            p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
        }
        p.drawPath(path);
    }
    for (int y = 0; y < bits.height(); ++y) {
        const uchar *row = bits.constScanLine(y);
        int x = 0;
        const int w = bits.width();
        while (x < w) {
            // Skip empty stretches eight bytes at a time.
            while (x + 8 <= w) {
                quint64 word;
                // Copying the eight bytes into a word avoids an unaligned 64-bit read from the
                // row.
                std::memcpy(&word, row + x, 8);
                if (word)
                    break;
                x += 8;
            }
            while (x < w && !row[x])
                ++x;
            const int start = x;
            while (x < w && row[x])
                ++x;
            if (start < x)
                addRun(box.top() + y, box.left() + start, box.left() + x);
        }
    }
}

void StrokeMask::apply(QImage &image, QRgb colour, PenMode mode) const
{
    Q_ASSERT(image.isNull() || image.depth() == 32);
    if (image.isNull())
        return;
    // The colour's own alpha byte is dropped; each pixel's fourth byte is kept as it was.
    const quint32 src = colour & 0x00FFFFFFu;
    const int w = image.width(), h = image.height();
    for (const Span &s : runs()) {
        if (s.y < 0 || s.y >= h)
            continue;
        const int x0 = std::max(s.x0, 0), x1 = std::min(s.x1, w);
        auto *px = reinterpret_cast<quint32 *>(image.scanLine(s.y));
        for (int x = x0; x < x1; ++x) {
            const quint32 keep = px[x] & 0xFF000000u;
            // NotXor reverses itself, because NOT(s XOR NOT(s XOR p)) = p in the low 24 bits. For
            // example, src 0x00FF00 over pixel 0x00FF00 gives 0xFFFFFF, and a second pass gives
            // 0x00FF00 back.
            px[x] = mode == PenMode::Copy ? (src | keep) : ((~(src ^ px[x]) & 0x00FFFFFFu) | keep);
        }
    }
}

QRect figureBounds(const QImage &image, std::initializer_list<QPoint> points, int margin)
{
    // An empty point list gives a null rectangle.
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
    // A negative margin counts as zero, and the result never extends past the picture.
    return QRect(QPoint(l - margin, t - margin), QPoint(r + margin, b + margin)) & image.rect();
}

StrokeMask closedFigureMask(const QImage &image, const RegionSpans &area, const QPainterPath &centreLine, int width)
{
    if (area.isEmpty())
        return StrokeMask();
    // A wide stroke extends half its width plus up to two pixels beyond the area, while a rim
    // stays inside the area and needs no margin.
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
    // For example, a = (5, 2) and b = (1, 7) give QRect(1, 2, 4, 5): columns 1..4 and rows 2..6,
    // leaving b's column and a's row out.
    return QRect(l, t, r - l, bo - t);
}

} // namespace orvex
