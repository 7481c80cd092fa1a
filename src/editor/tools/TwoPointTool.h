#pragma once

#include "editor/tools/StrokeMask.h"
#include "editor/tools/ToolTypes.h"

#include <QImage>
#include <QPoint>

namespace orvex {

// A figure dragged from a start point to an end point: press fixes the
// start, every move shows the figure as a rubber band in the reversible
// "not xor" pen, release commits it with the copy pen.  Start and end are
// kept in the order the user gave them; a figure never swaps them into
// left/top order.  Subclasses only say which pixels the figure covers (and
// may add to it when it is committed, as the arrow heads do).
class TwoPointTool {
public:
    virtual ~TwoPointTool() = default;

    // Left press: the figure starts and ends at `at`.  The pen is fixed for
    // the whole drag.
    void press(QPoint at, const DrawPen &pen);

    // Pointer moved while dragging: the previous rubber band is removed and
    // the figure from the start to `to` is drawn reversibly.
    ToolResult move(QImage &image, QPoint to);

    // Release: the release point is the figure's end.  The rubber band gives
    // way to the figure drawn with the copy pen; a completed step.
    ToolResult release(QImage &image, QPoint at);

    // Ends a drag without drawing: the rubber band is removed.
    ToolResult cancel(QImage &image);

    bool dragging() const { return m_dragging; }
    QPoint start() const { return m_start; }
    QPoint end() const { return m_end; }

    // The pixels of the figure from `start` to `end` drawn with a pen of
    // `width`, clipped to the picture.
    virtual StrokeMask outline(const QImage &image, QPoint start, QPoint end, int width) const = 0;

protected:
    // What is drawn with the copy pen after the figure itself.
    virtual void finish(QImage &image, QPoint start, QPoint end, const DrawPen &pen) const {}

private:
    void removeBand(QImage &image);

    DrawPen m_pen;
    QPoint m_start;
    QPoint m_end;
    bool m_dragging = false;
    bool m_banded = false; // a rubber band from m_start to m_end is in the picture
};

} // namespace orvex
