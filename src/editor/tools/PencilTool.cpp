/*
 * Draws freehand pencil strokes: press stores the pen and position, each move draws a segment from
 * the last position and advances it, and release ends the stroke.
 */
#include "editor/tools/PencilTool.h"

#include "editor/tools/StrokeMask.h"

namespace orvex {

void PencilTool::drawSegment(QImage &image, QPoint from, QPoint to, const DrawPen &pen)
{
    StrokeMask mask(figureBounds(image, {from, to}, pen.width / 2 + 2));
    mask.addLine(from, to, pen.width);
    mask.apply(image, pen.colour, PenMode::Copy);
}

void PencilTool::press(QPoint at, const DrawPen &pen)
{
    // The pen is copied at press, so later changes of colour or width do not reach a stroke in
    // progress.
    m_style = pen;
    m_press = m_pen = at;
    m_drawing = true;
}

ToolResult PencilTool::move(QImage &image, QPoint to)
{
    ToolResult r;
    if (!m_drawing)
        return r;
    drawSegment(image, m_pen, to, m_style);
    m_pen = to;
    r.changed = true;
    return r;
}

ToolResult PencilTool::release(QImage &image, QPoint at)
{
    if (!m_drawing)
        return ToolResult{};
    if (at == m_press) {
        drawSegment(image, m_pen, at, m_style);
        m_pen = at;
    }
    m_drawing = false;
    return ToolResult::completed();
}

} // namespace orvex
