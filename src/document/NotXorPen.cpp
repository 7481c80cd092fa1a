/*
 * Reversible outline drawing: a one-pixel line is walked pixel by pixel, and each pixel's colour
 * bits become NOT(pen XOR pixel). Wider pens hand the same raster operation to QPainter. A segment
 * list only repeats the single-line call, so drawing the same list twice leaves the image as it
 * was.
 */
#include "document/NotXorPen.h"

#include <QPainter>
#include <QPen>
#include <cstdlib>

namespace orvex {

void drawNotXorLine(QImage &image, QPoint from, QPoint to, const OutlinePen &pen, QPoint offset)
{
    Q_ASSERT(image.depth() == 32);
    // Returning before the offset is added means a zero-length line touches nothing, just as the
    // walk below would plot no pixel for it.
    if (image.isNull() || from == to)
        return;
    from += offset;
    to += offset;
    if (pen.width > 1) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        p.setPen(QPen(QColor::fromRgb(pen.colour), pen.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawLine(from, to);
        return;
    }
    // Only the colour bits take part; the pen's alpha is dropped so that the mask below can keep
    // each pixel's own fourth byte.
    const quint32 src = pen.colour & 0x00FFFFFFu;
    const int w = image.width(), h = image.height();
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), sx = x < to.x() ? 1 : -1;
    const int dy = -std::abs(to.y() - y), sy = y < to.y() ? 1 : -1;
    int err = dx + dy;
    while (x != to.x() || y != to.y()) {
        // Pixels off the image are skipped but the walk goes on, so a line that crosses an edge
        // still draws its visible part and stays reversible.
        if (x >= 0 && x < w && y >= 0 && y < h) {
            quint32 *px = reinterpret_cast<quint32 *>(image.scanLine(y)) + x;
            *px = (~(src ^ *px) & 0x00FFFFFFu) | (*px & 0xFF000000u);
        }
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

void drawNotXorSegments(QImage &image, const QVector<QLine> &segments, const OutlinePen &pen, QPoint offset)
{
    for (const QLine &l : segments)
        drawNotXorLine(image, l.p1(), l.p2(), pen, offset);
}

} // namespace orvex
