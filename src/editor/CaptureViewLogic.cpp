/*
 * Holds the capture view's rules as free functions. Each one changes the CaptureViewState, and the
 * capture when an outline must be drawn, then returns a ViewUpdate telling the caller what to
 * apply to the widgets. A press starts a drawing drag, a rubber band or an Alt stamp pick, and
 * later moves and the release continue and end it. Polygon selections are built vertex by vertex
 * with drawNotXorLine. The state keeps the rubber line and vertices so each drawn segment can be
 * drawn again to remove it. The frame functions drag the selection frame inside the window and
 * turn it into the selection on release.
 */
#include "editor/CaptureViewLogic.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace orvex {

namespace {

bool selectsOnly(const ToolContext &ctx)
{
    // An armed file picture takes the press away from selecting, even with Select or Goodies
    // chosen.
    return (ctx.tool == EditorTool::Select || ctx.tool == EditorTool::Goodies) && !ctx.filePictureArmed;
}

bool startsDrawingDrag(EditorTool t)
{
    // Stamp is not in the list: it either picks a stamp with Alt or leaves the press to the tool
    // on release.
    return t == EditorTool::Picture || t == EditorTool::Pencil || t == EditorTool::Erase || t == EditorTool::Text ||
           t == EditorTool::Figure;
}

// Adds the picture's origin. For example, the picture at (100, 50) and p (10, 20) give (110, 70).
QPoint toWindow(const CaptureViewState &s, QPoint p)
{
    return p + QPoint(s.screenPaint.left, s.screenPaint.top);
}

FrameShape frameShapeFor(SelectionShape s)
{
    // A polygon has no frame shape; every other shape, None included, that is not RoundRect or
    // Ellipse gets Rectangle.
    switch (s) {
    case SelectionShape::RoundRect: return FrameShape::RoundRect;
    case SelectionShape::Ellipse: return FrameShape::Ellipse;
    case SelectionShape::Polygon: return FrameShape::Nothing;
    default: return FrameShape::Rectangle;
    }
}

void setWholePicture(CaptureViewState &s)
{
    s.selection.setRect(0, 0, s.screenPaint.width, s.screenPaint.height);
}

} // namespace

// LastPick -1 means no window is picked. The frame's bounds are emptied, so it stays hidden even
// though it is marked visible.
void beginDesktopView(CaptureViewState &state, QSize size)
{
    state.windowView = false;
    state.screenPaint = FrameRect{0, 0, size.width(), size.height()};
    state.windowSize = size;
    state.selection.setRect(0, 0, size.width(), size.height());
    state.selection.PartSelected = false;
    state.Shape1.bounds = FrameRect{};
    state.Shape1.visible = true;
    state.Shape1.hint.clear();
    state.LastPick = -1;
}

ViewUpdate viewMouseDown(CaptureViewState &state, QImage &capture, QPoint pos, const ToolContext &ctx,
                         const OutlinePen &pen)
{
    ViewUpdate u;
    // PressPoint is recorded even in a window view, where nothing else happens.
    state.PressPoint = pos;
    if (state.windowView)
        return u;

    const QPoint w = toWindow(state, pos);
    // The frame collapses to zero size at the press point, which hides it until a rubber band
    // gives it a size.
    state.Shape1.bounds = FrameRect{w.x(), w.y(), 0, 0};
    u.frameChanged = true;

    Selection &sel = state.selection;
    const bool selecting = selectsOnly(ctx);
    if (selecting)
        u.status = StatusText{QString(), true};
    // An outline left over from the previous selection is wiped before a new one starts. Clear
    // goes off because nothing is part-selected any more.
    if (selecting && state.ErasePending && sel.Shape != SelectionShape::None) {
        if (EraseSelectionOutline(state, capture, pen, ctx.polygonButtonDown))
            u.repaint = true;
        u.clearButton = false;
    }
    if (selecting && state.PolygonBuilding) {
        if (state.HasVertices && !sel.PolygonPoints.isEmpty()) {
            // The outline must consist of exactly the segments between the
            // vertices, so that it can be removed again: replace the rubber
            // line (which ends wherever the last move was reported, or is
            // missing when the pointer did not move) by the segment to the
            // press point.
            const QLine segment(sel.PolygonPoints.back(), pos);
            // A rubber line that already matches the segment stays on the picture as that segment,
            // so nothing is drawn.
            if (!sel.RubberLine || *sel.RubberLine != segment) {
                if (sel.RubberLine)
                    drawNotXorLine(capture, sel.RubberLine->p1(), sel.RubberLine->p2(), pen);
                drawNotXorLine(capture, segment.p1(), segment.p2(), pen);
                u.repaint = true;
            }
            sel.RubberLine.reset();
        }
        // The vertex is appended in view coordinates.
        sel.PolygonPoints.append(pos);
        state.HasVertices = true;
    }

    // Polygon building stays on while BPolygon is down, whatever the tool;
    // only the tools that select take part in it (a drawing drag would keep
    // the Stamp tool from picking a stamp).
    if (startsDrawingDrag(ctx.tool) || (selecting && state.PolygonBuilding)) {
        state.DrawingDrag = true;
        state.PenPosition = pos;
        state.FigureStart = pos;
        state.FigureEnd = pos;
    } else if (ctx.tool != EditorTool::Stamp) {
        // Any tool other than Stamp that does not draw starts a rubber band. Stamp without Alt
        // starts nothing here.
        state.RubberBandDrag = true;
    } else if (ctx.altHeld) {
        // A stamp pick always bands a rectangle; the frame's shape is saved first.
        state.StampPickSavedShape = state.Shape1.shape;
        state.Shape1.shape = FrameShape::Rectangle;
        state.StampPick = true;
        u.cursor = ViewCursor::Goodies;
    }
    return u;
}

ViewUpdate viewMouseMove(CaptureViewState &state, QImage &capture, QPoint pos, const ToolContext &ctx,
                         const OutlinePen &pen)
{
    ViewUpdate u;
    // In a window view, a move only feeds window picking.
    if (state.windowView) {
        u.pickWindow = true;
        return u;
    }
    const bool magnifierAllowed = !ctx.editorHidden;
    Selection &sel = state.selection;

    // The previous rubber line is drawn again to remove it, then a new one is drawn from the last
    // vertex (FigureStart) to the pointer. A zero-length line is not kept.
    if (selectsOnly(ctx) && state.PolygonBuilding && state.HasVertices) {
        if (sel.RubberLine)
            drawNotXorLine(capture, sel.RubberLine->p1(), sel.RubberLine->p2(), pen);
        state.FigureEnd = pos;
        drawNotXorLine(capture, state.FigureStart, pos, pen);
        if (state.FigureStart != pos)
            sel.RubberLine = QLine(state.FigureStart, pos);
        else
            sel.RubberLine.reset();
        u.repaint = true;
        state.LastPointer = toWindow(state, pos);
        u.refreshMagnifier = magnifierAllowed && !ctx.zoomOffDrawing;
        return u;
    }

    u.activateEditor = ctx.tool != EditorTool::Text;

    const bool eye = ctx.eyeDropperOn;
    // The pointer is chosen in two steps. This chain goes by the armed picture first and then by
    // the tool. The checks below then override it for the eye dropper, the Stamp tool outside a
    // pick, and Goodies.
    if (ctx.filePictureArmed || ctx.clipboardPictureArmed)
        u.cursor = ViewCursor::Stamp;
    else if (ctx.tool == EditorTool::Pencil && !eye)
        u.cursor = ViewCursor::Pencil;
    else if (ctx.tool == EditorTool::Erase)
        u.cursor = ViewCursor::Erase;
    else if (ctx.tool == EditorTool::Text)
        u.cursor = ViewCursor::IBeam;
    else if (ctx.tool == EditorTool::Figure && !eye)
        u.cursor = ViewCursor::Figure;
    else if (ctx.tool == EditorTool::Picture)
        u.cursor = ViewCursor::Default;
    else if (ctx.tool == EditorTool::Select)
        u.cursor = ViewCursor::Cross;
    if (eye && (ctx.tool == EditorTool::Pencil || ctx.tool == EditorTool::Figure)) {
        u.cursor = ViewCursor::EyeDropper;
        u.sampleEyeDropper = true;
    } else if (ctx.tool == EditorTool::Stamp && !state.StampPick) {
        u.cursor = ViewCursor::Stamp;
    } else if (ctx.tool == EditorTool::Goodies) {
        u.cursor = ViewCursor::Goodies;
    }

    // Drawing tools return here, so no frame or status is shown. The Picture tool goes on to band
    // a frame.
    if (state.DrawingDrag) {
        // The picture tool draws nothing; its drag shows a frame like a
        // rubber band below.
        u.toolMove = ctx.tool != EditorTool::Picture;
        state.LastPointer = toWindow(state, pos);
        u.refreshMagnifier = magnifierAllowed && !ctx.zoomOffDrawing;
        if (ctx.tool != EditorTool::Picture)
            return u;
    }

    const bool banding = state.RubberBandDrag || (state.StampPick && ctx.altHeld) ||
                         (state.DrawingDrag && ctx.tool == EditorTool::Picture);
    if (banding) {
        const QPoint press = toWindow(state, state.PressPoint), now = toWindow(state, pos);
        const int dx = now.x() - press.x(), dy = now.y() - press.y();
        // The frame includes both the press point and the pointer, hence the +1. For example, a
        // press at (10, 10) and a pointer at (13, 15) give left 10, top 10, width 4 and height 6.
        state.Shape1.bounds = FrameRect{std::min(press.x(), now.x()), std::min(press.y(), now.y()), std::abs(dx) + 1,
                                        std::abs(dy) + 1};
        u.frameChanged = true;
        // An armed file picture with a drawing tool shows no size status.
        const bool quiet = ctx.filePictureArmed && ctx.tool != EditorTool::Goodies && ctx.tool != EditorTool::Stamp &&
                           ctx.tool != EditorTool::Select;
        if (!quiet) {
            // For dx 3 and dy 5 the status reads 2 by 4. When the product is under 2, for example
            // dx and dy of 1, the whole picture's size is shown instead.
            const int w = std::abs(std::abs(dx) - 1), h = std::abs(std::abs(dy) - 1);
            if (qint64(w) * h < 2)
                u.status = StatusText{sizeText(state.screenPaint.width, state.screenPaint.height), true};
            else
                u.status = StatusText{sizeText(w, h), true};
        }
    }

    state.LastPointer = toWindow(state, pos);
    if (magnifierAllowed && !ctx.zoomOffMoving)
        u.refreshMagnifier = true;
    return u;
}

ViewUpdate viewMouseUp(CaptureViewState &state, QPoint pos, const ToolContext &ctx)
{
    ViewUpdate u;
    if (state.windowView)
        return u;
    // Both drags end here, whatever the tool.
    state.RubberBandDrag = false;
    state.DrawingDrag = false;

    Selection &sel = state.selection;
    const bool selecting = selectsOnly(ctx);

    // A finished polygon, closed by viewDoubleClick, becomes the selection. Fewer than 4 points,
    // with the first point repeated at the end, or an open polygon selects the whole window.
    if (selecting && !state.PolygonBuilding && sel.Shape == SelectionShape::Polygon && sel.pointCount() != 0) {
        if (sel.pointCount() < 4 || !sel.PolygonClosed) {
            sel.setRect(0, 0, state.windowSize.width(), state.windowSize.height());
            sel.PartSelected = false;
        } else {
            sel.setRect(sel.PolygonLeft, sel.PolygonTop, sel.PolygonLeft + sel.PolygonWidth,
                        sel.PolygonTop + sel.PolygonHeight);
            sel.PartSelected = true;
        }
        // ErasePending makes the next selecting press wipe this outline.
        state.ErasePending = true;
        u.status = StatusText{sizeText(sel.PolygonWidth, sel.PolygonHeight), true};
        u.selectionChanged = true;
        return u;
    }

    const EditorTool t = ctx.tool;
    // These cases end at the tool's release (placement, text, drawing, stamp put-down). They never
    // change the selection rectangle.
    const bool toolRelease = ctx.clipboardPictureArmed || (t == EditorTool::Picture && ctx.filePictureArmed) ||
                             ctx.placedCommitOnClick || t == EditorTool::Text || t == EditorTool::Figure ||
                             t == EditorTool::Erase || t == EditorTool::Pencil ||
                             (t == EditorTool::Stamp && !state.StampPick);
    if (toolRelease) {
        u.toolRelease = true;
        return u;
    }

    const QPoint p = state.PressPoint;
    // The rectangle runs from one past the smaller coordinate to the larger one. For example, a
    // press at (10, 20) and a release at (4, 30) give Left 5, Right 10, Top 21 and Bottom 30.
    if (pos.x() < p.x()) {
        sel.Left = pos.x() + 1;
        sel.Right = p.x();
    } else {
        sel.Left = p.x() + 1;
        sel.Right = pos.x();
    }
    if (pos.y() < p.y()) {
        sel.Top = pos.y() + 1;
        sel.Bottom = p.y();
    } else {
        sel.Top = p.y() + 1;
        sel.Bottom = pos.y();
    }
    // The 64-bit product guards against overflow. An area of 1 or less selects the whole picture;
    // the example above gives 45, so it is a part selection.
    sel.PartSelected = qint64(sel.Bottom - sel.Top) * (sel.Right - sel.Left) > 1;
    if (!sel.PartSelected)
        setWholePicture(state);
    u.selectionChanged = true;

    const bool clearOn = sel.PartSelected && !state.StampPick && t != EditorTool::Picture;
    u.clearButton = clearOn;
    u.editorKeyPreview = clearOn;
    // A stamp pick ends here, and the controller takes the stamp from the banded rectangle.
    if (state.StampPick) {
        state.StampPick = false;
        u.takeStamp = true;
        u.cursor = ViewCursor::Stamp;
    } else if (t != EditorTool::Goodies) {
        u.cursor = ViewCursor::Default;
    }
    return u;
}

ViewUpdate viewDoubleClick(CaptureViewState &state, QImage &capture, const OutlinePen &pen)
{
    ViewUpdate u;
    Selection &sel = state.selection;
    // Does nothing unless a polygon is being built and has at least one vertex.
    if (state.windowView || !state.PolygonBuilding || !state.HasVertices || sel.PolygonPoints.isEmpty())
        return u;
    if (sel.RubberLine) {
        drawNotXorLine(capture, sel.RubberLine->p1(), sel.RubberLine->p2(), pen);
        sel.RubberLine.reset();
        u.repaint = true;
    }
    const QPoint first = sel.PolygonPoints.front();
    const QPoint last = sel.PolygonPoints.back();
    // The first vertex is appended again to close the polygon. The closing segment is drawn only
    // when there are more than three points.
    sel.PolygonPoints.append(first);
    sel.PolygonClosed = true;
    if (sel.pointCount() > 3) {
        drawNotXorLine(capture, last, first, pen);
        state.PenPosition = first;
        u.repaint = true;
    }

    // The bounding box covers every point, and the offsets are taken from its corner. For example,
    // (10,20), (30,5), (25,40) and (10,20) give left 10, top 5, width 20, height 35, and the
    // offsets (0,15), (20,0), (15,35) and (0,15).
    int left = first.x(), top = first.y(), right = first.x(), bottom = first.y();
    for (const QPoint &pt : sel.PolygonPoints) {
        left = std::min(left, pt.x());
        top = std::min(top, pt.y());
        right = std::max(right, pt.x());
        bottom = std::max(bottom, pt.y());
    }
    sel.PolygonLeft = left;
    sel.PolygonTop = top;
    sel.PolygonWidth = right - left;
    sel.PolygonHeight = bottom - top;
    sel.PolygonOffsets.clear();
    sel.PolygonOffsets.reserve(sel.PolygonPoints.size());
    for (const QPoint &pt : sel.PolygonPoints)
        sel.PolygonOffsets.append(pt - QPoint(left, top));

    state.HasVertices = false;
    state.PolygonBuilding = false;
    u.clearButton = true;
    u.selectionChanged = true;
    return u;
}

ViewUpdate viewDoubleClickPress(CaptureViewState &state, QImage &capture, QPoint pos, const ToolContext &ctx,
                                const OutlinePen &pen)
{
    // When the double click closes a polygon, it adds no vertex; the point is only recorded.
    const bool closes = !state.windowView && selectsOnly(ctx) && state.PolygonBuilding && state.HasVertices &&
                        !state.selection.PolygonPoints.isEmpty();
    if (closes) {
        state.PressPoint = pos;
        return viewDoubleClick(state, capture, pen);
    }
    // Otherwise it is an ordinary press followed by a closing attempt. The repaint and selection
    // flags are merged, and the closing's Clear state is used only when it set one.
    ViewUpdate u = viewMouseDown(state, capture, pos, ctx, pen);
    const ViewUpdate closed = viewDoubleClick(state, capture, pen);
    u.repaint = u.repaint || closed.repaint;
    if (closed.clearButton)
        u.clearButton = closed.clearButton;
    u.selectionChanged = u.selectionChanged || closed.selectionChanged;
    return u;
}

// Each non-degenerate outline segment is drawn again to remove it, then the polygon records are
// cleared. With the polygon button down, building starts again at once. Returns whether anything
// was drawn.
bool EraseSelectionOutline(CaptureViewState &state, QImage &capture, const OutlinePen &pen, bool polygonButtonDown)
{
    Selection &sel = state.selection;
    bool changed = false;
    for (const QLine &l : sel.outlineSegments()) {
        if (l.p1() != l.p2()) {
            drawNotXorLine(capture, l.p1(), l.p2(), pen);
            changed = true;
        }
    }
    sel.PolygonPoints.clear();
    sel.PolygonOffsets.clear();
    sel.PolygonClosed = false;
    sel.RubberLine.reset();
    state.HasVertices = false;
    state.ErasePending = false;
    if (polygonButtonDown)
        state.PolygonBuilding = true;
    return changed;
}

void endPolygonBuilding(CaptureViewState &state)
{
    state.PolygonBuilding = false;
    state.HasVertices = false;
}

ViewUpdate chooseSelectionShape(CaptureViewState &state, SelectionShape shape)
{
    ViewUpdate u;
    state.selection.Shape = shape;
    // The next selecting press wipes the old outline.
    state.ErasePending = true;
    state.Shape1.shape = frameShapeFor(shape);
    if (shape == SelectionShape::Polygon) {
        // Hidden by collapsing; a polygon has no frame.
        state.Shape1.bounds.width = 0;
        state.Shape1.bounds.height = 0;
        state.PolygonBuilding = true;
    } else {
        endPolygonBuilding(state);
    }
    u.frameChanged = true;
    return u;
}

ViewUpdate resetSelection(CaptureViewState &state)
{
    ViewUpdate u;
    state.selection.PartSelected = false;
    setWholePicture(state);
    // A frame that is not marked visible is left alone.
    if (state.Shape1.visible) {
        // Hidden by collapsing it, as a press does.
        state.Shape1.bounds.width = 0;
        state.Shape1.bounds.height = 0;
        u.frameChanged = true;
    }
    u.selectionChanged = true;
    return u;
}

ViewUpdate restoreAll(CaptureViewState &state, QImage &capture, const QImage &original, const OutlinePen &pen,
                      bool polygonButtonDown)
{
    ViewUpdate u;
    endPolygonBuilding(state);
    // The outline is erased before the pixels are copied. Erasing it afterwards would draw its
    // segments onto the restored picture.
    EraseSelectionOutline(state, capture, pen, polygonButtonDown);
    // Rows are copied only over the smallest width and height of the view, the capture and the
    // original. Both images must be 32-bit, at 4 bytes a pixel; otherwise nothing is copied but a
    // repaint is still asked for.
    const int w = std::min({state.screenPaint.width, capture.width(), original.width()});
    const int h = std::min({state.screenPaint.height, capture.height(), original.height()});
    if (w > 0 && capture.depth() == 32 && original.depth() == 32) {
        for (int y = 0; y < h; ++y)
            std::memcpy(capture.scanLine(y), original.constScanLine(y), size_t(w) * 4);
    }
    u.repaint = true;
    return u;
}

ViewUpdate endCaptureView(CaptureViewState &state, QImage &capture, const OutlinePen &pen, bool polygonButtonDown)
{
    ViewUpdate u;
    // The polygon outline is wiped without restarting building.
    if (!state.windowView && polygonButtonDown) {
        endPolygonBuilding(state);
        u.repaint = EraseSelectionOutline(state, capture, pen, false);
    }
    if (!state.windowView)
        chooseSelectionShape(state, SelectionShape::Rectangle);
    state.windowView = false;
    state.Shape1.bounds = FrameRect{};
    state.Shape1.hint.clear();
    // Every drag and the stamp pick end, so nothing from this view carries into the next one.
    state.RubberBandDrag = state.DrawingDrag = state.ControlDrag = false;
    state.StampPick = false;
    state.LastPick = -1;
    u.frameChanged = true;
    u.cursor = ViewCursor::Default;
    return u;
}

ViewCursor toolCursor(const ToolContext &ctx)
{
    switch (ctx.tool) {
    case EditorTool::Select: return ViewCursor::Cross;
    case EditorTool::Picture: return ViewCursor::Default;
    case EditorTool::Erase: return ViewCursor::Erase;
    case EditorTool::Text: return ViewCursor::IBeam;
    case EditorTool::Stamp: return ViewCursor::Stamp;
    case EditorTool::Goodies: return ViewCursor::Goodies;
    case EditorTool::Figure: return ViewCursor::Figure;
    case EditorTool::Pencil: return ViewCursor::Pencil;
    }
    // Reached only by values outside the listed tools.
    return ctx.eyeDropperOn ? ViewCursor::EyeDropper : ViewCursor::Unchanged;
}

ViewUpdate frameMouseDown(CaptureViewState &state, QPoint posInFrame)
{
    ViewUpdate u;
    if (state.windowView)
        return u;
    // GrabOffset is where the frame was grabbed, in the frame's own coordinates.
    state.GrabOffset = posInFrame;
    state.ControlDrag = true;
    u.cursor = ViewCursor::Move;
    return u;
}

ViewUpdate frameMouseMove(CaptureViewState &state, QPoint posInFrame, QPoint posInWindow, const ToolContext &ctx)
{
    ViewUpdate u;
    if (state.windowView) {
        u.pickWindow = true;
        return u;
    }
    FrameRect &f = state.Shape1.bounds;
    // The move pointer shows only on a frame larger than 1 x 1.
    u.cursor = f.width > 1 && f.height > 1 ? ViewCursor::Move : ViewCursor::Default;
    state.LastPointer = posInWindow;
    if (!state.ControlDrag) {
        u.refreshMagnifier = !ctx.editorHidden && !ctx.zoomOffMoving;
        return u;
    }
    // A step that would cross an edge is refused, not shortened.
    const int newLeft = f.left + posInFrame.x() - state.GrabOffset.x();
    // Each axis is checked on its own. For example, with a window 800 wide, a border of 4 and a
    // frame 200 wide at left 590, a step of +20 gives 810, which is over 796, so left stays 590.
    if (newLeft >= 0 && newLeft + f.width <= state.windowSize.width() - state.borderWidth)
        f.left = newLeft;
    const int newTop = f.top + posInFrame.y() - state.GrabOffset.y();
    if (newTop >= 0 && newTop + f.height <= state.windowSize.height() - state.borderWidth)
        f.top = newTop;
    u.frameChanged = true;
    u.refreshMagnifier = !ctx.editorHidden && !ctx.zoomOffDrawing;
    return u;
}

ViewUpdate frameMouseUp(CaptureViewState &state)
{
    ViewUpdate u;
    if (state.windowView)
        return u;
    // The frame's bounds are in window coordinates; the picture's origin is passed so the
    // selection can be set in picture coordinates.
    setSelectionFromFrame(state.selection, state.Shape1.bounds, QPoint(state.screenPaint.left, state.screenPaint.top));
    state.ControlDrag = false;
    u.activateEditor = true;
    u.cursor = ViewCursor::Default;
    u.clearButton = true;
    u.selectionChanged = true;
    return u;
}

} // namespace orvex
