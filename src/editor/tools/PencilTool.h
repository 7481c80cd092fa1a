#pragma once

#include "editor/tools/ToolTypes.h"

#include <QImage>
#include <QPoint>

namespace orvex {

// Tool Pencil (eye dropper off): a freehand stroke with the copy pen, one
// line from the pen's position to each reported pointer position.
class PencilTool {
public:
    // Left press: the pen moves to `at`; nothing is drawn yet.
    void press(QPoint at, const DrawPen &pen);

    // Pointer moved while drawing: a line from the pen's position to `to`.
    ToolResult move(QImage &image, QPoint to);

    // Release: a click without movement (release at the press point) draws
    // a line to that same point, which a 1-pixel pen leaves invisible.  The
    // stroke is recorded either way.
    ToolResult release(QImage &image, QPoint at);

    bool drawing() const { return m_drawing; }
    QPoint penPosition() const { return m_pen; }

    // One pencil segment with the copy pen (also the zoom window's pencil).
    static void drawSegment(QImage &image, QPoint from, QPoint to, const DrawPen &pen);

private:
    DrawPen m_style;
    QPoint m_press;
    QPoint m_pen;
    bool m_drawing = false;
};

} // namespace orvex
