#pragma once

#include "document/Regions.h"
#include "document/Selection.h"
#include "editor/tools/TextTool.h"
#include "editor/tools/ToolTypes.h"

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

namespace orvex {

// The error box of a polygon that gives no area.
extern const char *const kCannotCreatePolygon;

// The pixels "Clear rectangle" gives back for the Selection, by the same
// shape rules as CopySelection: the rectangle (Left, Top, Right, Bottom);
// for RoundRect c = min(height / 5, width / 5) and the rounded area (Left,
// Top, Right + 1, Bottom + 1, c, c); for Ellipse the elliptic area (Left,
// Top, Right + 1, Bottom + 1); for a polygon with points the polygon through
// PolygonPoints without its last point (alternate fill) - none when that
// leaves fewer than two points.  Always within the Selection's rectangle.
std::optional<RegionSpans> clearRectangleArea(const Selection &selection);

struct ClearOutcome {
    ToolResult result;
    std::optional<QString> error; // shown instead; nothing restored
};

// "Clear rectangle" (ButClear): restores the Selection's shape from
// OriginalImage.  For a polygon the area is taken first, then
// `eraseOutline` runs (the view's EraseSelectionOutline, which also empties
// the polygon) so that no outline pixel is left on the picture, and only then
// are the pixels copied.  Recorded; afterwards ButClear is disabled.
ClearOutcome ClearRectangle(QImage &capture, const QImage &original, const Selection &selection,
                            const std::function<void()> &eraseOutline = {});

struct ClearAllOutcome {
    ToolResult result;
    // The selection frame was showing: it goes to 0 x 0, the Selection to the
    // whole picture with PartSelected false, and the status panel shows
    // `status` left-aligned (" Goodies" with the Goodies tool, else empty).
    bool frameReset = false;
    QString status;
};

// "Clear All" (ButClearAll, Delete, keypad decimal point): the whole of
// OriginalImage is copied over CaptureImage, an open text box is dropped
// unconfirmed (a floating picture too, by the caller: Image2 is hidden), and
// the step is recorded.  The polygon's bookkeeping (ending polygon building,
// EraseSelectionOutline, starting it again with BPolygon down) stays with the
// view.
ClearAllOutcome ClearAll(QImage &capture, const QImage &original, TextTool &text, bool frameVisible, bool goodiesDown);

} // namespace orvex
