#include "editor/tools/ClearTools.h"

#include "editor/tools/PixelCopy.h"

#include <algorithm>

namespace orvex {

const char *const kCannotCreatePolygon = "Cannot create polygon";

namespace {

RegionSpans clippedTo(const RegionSpans &area, int left, int top, int right, int bottom)
{
    RegionSpans out;
    for (const Span &s : area.spans) {
        if (s.y < top || s.y >= bottom)
            continue;
        const int x0 = std::max(s.x0, left), x1 = std::min(s.x1, right);
        if (x0 < x1)
            out.spans.append(Span{s.y, x0, x1});
    }
    return out;
}

} // namespace

std::optional<RegionSpans> clearRectangleArea(const Selection &sel)
{
    const int l = sel.Left, t = sel.Top, r = sel.Right, b = sel.Bottom;
    RegionSpans area;
    switch (sel.Shape) {
    case SelectionShape::Polygon:
        if (sel.pointCount() >= 1) {
            // A polygon region needs two points at least; two (or points in a
            // line) make a valid region without pixels.
            if (sel.pointCount() - 1 < 2)
                return std::nullopt;
            area = polygonRegion(sel.PolygonPoints, sel.pointCount() - 1);
            break;
        }
        area = rectRegion(l, t, r, b);
        break;
    case SelectionShape::RoundRect: {
        const int c = std::min((b - t) / 5, (r - l) / 5);
        area = roundRectRegion(l, t, r + 1, b + 1, c, c);
        break;
    }
    case SelectionShape::Ellipse: area = ellipticRegion(l, t, r + 1, b + 1); break;
    default: area = rectRegion(l, t, r, b); break;
    }
    return clippedTo(area, l, t, r, b);
}

ClearOutcome ClearRectangle(QImage &capture, const QImage &original, const Selection &selection,
                            const std::function<void()> &eraseOutline)
{
    ClearOutcome out;
    const std::optional<RegionSpans> area = clearRectangleArea(selection);
    if (!area) {
        out.error = QString::fromUtf8(kCannotCreatePolygon);
        return out;
    }
    // The outline is removed as a whole: restoring first and erasing after
    // would invert the restored pixels, and an outline erased only inside
    // the area would leave its right and bottom edges on the picture.
    if (selection.Shape == SelectionShape::Polygon && eraseOutline)
        eraseOutline();
    if (!capture.isNull() && !original.isNull())
        copyThroughRegion(original, QPoint(0, 0), capture, *area);
    out.result = ToolResult::completed();
    return out;
}

ClearAllOutcome ClearAll(QImage &capture, const QImage &original, TextTool &text, bool frameVisible, bool goodiesDown)
{
    ClearAllOutcome out;
    copyPixels(capture, QPoint(0, 0), original, original.rect());
    text.drop();
    if (frameVisible) {
        out.frameReset = true;
        out.status = goodiesDown ? QStringLiteral(" Goodies") : QString();
    }
    out.result = ToolResult::completed();
    out.result.endsPartSelection = frameVisible;
    return out;
}

} // namespace orvex
