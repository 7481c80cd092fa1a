/*
 * Copies a shaped selection out of a capture into a new RGB32 image and finds the pixels that
 * "Clear rectangle" restores. copySelection builds a span region for the shape, copies the capture
 * through it, and for a polygon draws the outline segments once more on a copy, then copies that
 * back through the same region. shapeRegion serves both copying and clearing, and CopySelection
 * only stores copySelection's result.
 */
#include "document/CopySelection.h"

#include "document/Regions.h"

#include <algorithm>

namespace orvex {

QImage copySelection(const QImage &capture, const Selection &sel, const OutlinePen &pen, QRgb fill)
{
    const int width = sel.Right - sel.Left, height = sel.Bottom - sel.Top;
    if (width <= 0 || height <= 0)
        return QImage();
    QImage target(width, height, QImage::Format_RGB32);
    target.fill(fill);
    // Any 32-bit capture is used as it is; other depths are converted first so the copy reads
    // RGB32 pixels.
    const QImage src = capture.format() == QImage::Format_RGB32 || capture.depth() == 32
                           ? capture
                           : capture.convertToFormat(QImage::Format_RGB32);

    const bool polygon = sel.Shape == SelectionShape::Polygon;
    // The point count includes the closing point, so four points means three vertices; fewer fall
    // back to the rectangle path.
    const bool realPolygon = polygon && sel.PolygonClosed && sel.pointCount() >= 4;
    QPoint origin(sel.Left, sel.Top);
    RegionSpans area;
    if (realPolygon) {
        origin = QPoint(sel.PolygonLeft, sel.PolygonTop);
        area = polygonRegion(sel.PolygonOffsets, sel.pointCount() - 1);
    } else {
        // The region starts at (0, 0) because it is laid over the target, while origin picks the
        // source corner in the capture.
        area = shapeRegion(sel.Shape, 0, 0, width, height);
    }
    copyThroughRegion(src, origin, target, area);

    if (polygon) {
        // The outline pixels came along with the copy; drawing the same
        // segments again, clipped to the copied area, gives back the
        // picture underneath.
        const QVector<QLine> segments = sel.outlineSegments();
        if (!segments.isEmpty()) {
            QImage outline = target.copy();
            drawNotXorSegments(outline, segments, pen, -origin);
            copyThroughRegion(outline, QPoint(0, 0), target, area);
        }
    }
    return target;
}

RegionSpans shapeRegion(SelectionShape shape, int left, int top, int width, int height)
{
    // The platform's regions leave out their right and bottom edge; the
    // round rectangle and the ellipse are asked one pixel larger.
    switch (shape) {
    case SelectionShape::RoundRect: {
        // For example, a 100 by 40 selection gets a corner of min(20, 8) = 8.
        const int corner = std::min(width / 5, height / 5);
        return roundRectRegion(left, top, left + width + 1, top + height + 1, corner, corner);
    }
    case SelectionShape::Ellipse: return ellipticRegion(left, top, left + width + 1, top + height + 1);
    default: return rectRegion(left, top, left + width, top + height);
    }
}

std::optional<RegionSpans> clearArea(const Selection &s)
{
    RegionSpans area;
    if (s.Shape == SelectionShape::Polygon) {
        if (s.pointCount() < 1)
            return std::nullopt;
        area = polygonRegion(s.PolygonPoints, s.pointCount() - 1);
    } else {
        area = shapeRegion(s.Shape, s.Left, s.Top, s.width(), s.height());
    }
    RegionSpans clipped;
    for (const Span &sp : area.spans) {
        // Spans are half-open: a span from 5 to 50 with Left 10 and Right 40 becomes 10 to 40, and
        // a span that ends up empty is dropped.
        const int x0 = std::max(sp.x0, s.Left), x1 = std::min(sp.x1, s.Right);
        if (sp.y >= s.Top && sp.y < s.Bottom && x0 < x1)
            clipped.spans.append({sp.y, x0, x1});
    }
    return clipped;
}

void CopySelection(const QImage &capture, const Selection &selection, const OutlinePen &pen, QImage &target, QRgb fill)
{
    target = copySelection(capture, selection, pen, fill);
}

} // namespace orvex
