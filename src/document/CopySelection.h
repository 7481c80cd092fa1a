#pragma once

#include "document/Regions.h"

#include <optional>

#include "document/NotXorPen.h"
#include "document/Selection.h"

#include <QImage>

namespace orvex {

// The colour a freshly sized target has where a shaped selection leaves it
// alone.
constexpr QRgb kNewBitmapFill = 0xFFFFFFFF;

// Fills `target` with the Selection of `capture`, clipped to its shape: a new
// Format_RGB32 image of Right - Left by Bottom - Top pixels (a null image when
// either is not positive), `fill` wherever the shape or the capture does not
// reach.
//  - Rectangle / None: the rectangle at (Left, Top).
//  - RoundRect: corner = min(width / 5, height / 5), rounded-rectangle area
//    (0, 0, width + 1, height + 1, corner, corner), copied from (Left, Top).
//  - Ellipse: elliptic area (0, 0, width + 1, height + 1) from (Left, Top).
//  - Polygon, closed with at least three vertices: the polygon through
//    PolygonOffsets without the closing point (alternate fill), copied from
//    the bounding box's top-left corner.  A polygon of fewer vertices stands
//    for the whole picture and is copied as the rectangle.
// For a polygon the reversible outline that is drawn into `capture` is
// removed from the copy by drawing its segments once more with `pen`.
void CopySelection(const QImage &capture, const Selection &selection, const OutlinePen &pen, QImage &target,
                   QRgb fill = kNewBitmapFill);

// The same, returning the new image.
QImage copySelection(const QImage &capture, const Selection &selection, const OutlinePen &pen,
                     QRgb fill = kNewBitmapFill);

// The area of a rectangle, round rectangle or ellipse selection whose box
// starts at (left, top): the shapes above, shared by copying and clearing.
RegionSpans shapeRegion(SelectionShape shape, int left, int top, int width, int height);

// "Clear rectangle": the pixels of the selection that go back to the
// original picture, in picture coordinates, inside the selection's own
// rectangle.  A polygon uses its points as drawn (PolygonPoints); one
// without points clears nothing (nullopt).
std::optional<RegionSpans> clearArea(const Selection &selection);

} // namespace orvex
