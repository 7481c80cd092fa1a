/*
 * Frames the window or control under the pointer in the window view. beginWindowView seeds the
 * shared CaptureViewState from the grab layout. pickWindowAt and windowViewMarginMove then move
 * the frame (Shape1) and the selection as the pointer goes, and report what must be redrawn
 * through a ViewUpdate.
 */
#include "editor/WindowPick.h"

namespace orvex {

void beginWindowView(CaptureViewState &state, const WindowGrabLayout &layout)
{
    state.windowView = true;
    state.screenPaint = FrameRect{layout.X, layout.Y, layout.viewSize.width(), layout.viewSize.height()};
    state.windowSize = layout.mainWindow.size();
    state.PressPoint = layout.pressPoint;
    state.Shape1.bounds = FrameRect{layout.frame.x(), layout.frame.y(), layout.frame.width(), layout.frame.height()};
    state.Shape1.visible = true;
    state.selection.setRect(layout.selectionLeft, layout.selectionTop, layout.selectionRight, layout.selectionBottom);
    state.selection.PartSelected = false;
    // -1 matches no entry, so the first pick after this always takes effect.
    state.LastPick = -1;
    state.RubberBandDrag = state.DrawingDrag = state.ControlDrag = false;
}

int pickWindowEntry(const WindowList &list, QPoint screenPaintPos, QPoint pointer)
{
    int found = -1;
    const int x = pointer.x(), y = pointer.y();
    const int ox = screenPaintPos.x(), oy = screenPaintPos.y();
    for (int i = 0; i < list.size(); ++i) {
        const WindowBounds &b = list[i].Bounds;
        // The comparisons are strict, so the edges are left out, and a later match overrides an
        // earlier one. Example: screenPaint at (10,20), pointer at (150,150), entry 0 spanning
        // 0..800 by 0..600 and entry 3 spanning 100..300 by 100..200. Both match, and 3 is
        // returned.
        if (ox + b.left < x && x < ox + b.right && oy + b.top < y && y < oy + b.bottom)
            found = i;
    }
    return found;
}

QString windowPickHint(int frameWidth, int frameHeight, const QString &className)
{
    return QStringLiteral("Size: ") + QString::number(frameWidth) + QStringLiteral("x") + QString::number(frameHeight) +
           QStringLiteral("\n") + QStringLiteral("Name: ") + className;
}

ViewUpdate pickWindowAt(CaptureViewState &state, const WindowList &list, QPoint pointer)
{
    ViewUpdate u;
    const QPoint origin(state.screenPaint.left, state.screenPaint.top);
    const int index = pickWindowEntry(list, origin, pointer);
    if (index < 0) {
        state.LastPick = -1;
        return u;
    }
    if (index == state.LastPick)
        return u;
    const ACTWINDOWPAR &entry = list[index];
    // Entry 0 keeps the current frame bounds, so its hint gives the size of whatever frame was
    // last set.
    if (index > 0) {
        state.Shape1.bounds = FrameRect{origin.x() + entry.Bounds.left, origin.y() + entry.Bounds.top,
                                        entry.Bounds.right - entry.Bounds.left, entry.Bounds.bottom - entry.Bounds.top};
        state.Shape1.visible = true;
        state.selection.PartSelected = true;
    } else {
        state.selection.PartSelected = false;
    }
    state.Shape1.hint = windowPickHint(state.Shape1.bounds.width, state.Shape1.bounds.height, entry.ClassName);
    state.LastPick = index;
    // The selection is derived from the frame relative to the picture's screen origin.
    setSelectionFromFrame(state.selection, state.Shape1.bounds, origin);
    u.frameChanged = true;
    u.selectionChanged = true;
    u.playSound = true;
    return u;
}

ViewUpdate windowViewMarginMove(CaptureViewState &state)
{
    ViewUpdate u;
    state.Shape1.bounds = state.screenPaint;
    state.Shape1.visible = true;
    state.selection.PartSelected = false;
    // Unlike a pick, this asks for no sound and leaves LastPick as it is.
    setSelectionFromFrame(state.selection, state.Shape1.bounds, QPoint(state.screenPaint.left, state.screenPaint.top));
    u.frameChanged = true;
    u.selectionChanged = true;
    return u;
}

} // namespace orvex
