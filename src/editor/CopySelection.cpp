/*
 * Cuts the selection out of the capture into a new picture whose size is the selection's box,
 * filled with `fill` where the shape leaves no pixels. For polygons, the outline drawn on the
 * capture is taken back out of the copy.
 */
#include "editor/CopySelection.h"

#include "editor/Regions.h"

#include <algorithm>

namespace orvex {

QImage copySelection(const QImage &capture, const Selection &sel, const OutlinePen &pen, QRgb fill)
{
    // Right and Bottom are exclusive: Left 10 and Right 60 give a width of 50, and a zero or
    // negative size returns a null image.
    const int width = sel.Right - sel.Left, height = sel.Bottom - sel.Top;
    if (width <= 0 || height <= 0)
        return QImage();
    QImage target(width, height, QImage::Format_RGB32);
    target.fill(fill);
    // Any 32-bit source is used as it is, and other depths are converted first.
    const QImage src = capture.format() == QImage::Format_RGB32 || capture.depth() == 32
                           ? capture
                           : capture.convertToFormat(QImage::Format_RGB32);

    const bool polygon = sel.Shape == SelectionShape::Polygon;
    // A polygon that is not closed or has fewer than four points is copied as its bounding
    // rectangle.
    const bool realPolygon = polygon && sel.PolygonClosed && sel.pointCount() >= 4;
    QPoint origin(sel.Left, sel.Top);
    RegionSpans area;
    switch (sel.Shape) {
    case SelectionShape::RoundRect: {
        // Each corner is a fifth of the shorter side: 50×30 gives 6.
        const int corner = std::min(width / 5, height / 5);
        area = roundRectRegion(0, 0, width + 1, height + 1, corner, corner);
        break;
    }
    case SelectionShape::Ellipse: area = ellipticRegion(0, 0, width + 1, height + 1); break;
    case SelectionShape::Polygon:
        if (realPolygon) {
            origin = QPoint(sel.PolygonLeft, sel.PolygonTop);
            // The polygon's offsets are relative to PolygonLeft and PolygonTop, so these become
            // the copy's origin.
            area = polygonRegion(sel.PolygonOffsets, sel.pointCount() - 1);
            break;
        }
        [[fallthrough]];
    default: area = rectRegion(0, 0, width, height); break;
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

// Same result as copySelection, returned through `target`.
void CopySelection(const QImage &capture, const Selection &selection, const OutlinePen &pen, QImage &target, QRgb fill)
{
    target = copySelection(capture, selection, pen, fill);
}

} // namespace orvex
