/*
 * Runs the drag of a two-point figure. Press fixes the pen and the start, and each move removes
 * the previous rubber band and draws a new one with the NotXor pen. Release swaps the band for the
 * figure in the copy pen and then calls finish, while cancel only removes the band.
 */
#include "editor/tools/TwoPointTool.h"

namespace orvex {

void TwoPointTool::press(QPoint at, const DrawPen &pen)
{
    m_pen = pen;
    m_start = m_end = at;
    m_dragging = true;
    m_banded = false;
}

void TwoPointTool::removeBand(QImage &image)
{
    // NotXor applied twice to the same pixels gives back the picture, so the band is drawn over
    // again only while m_banded says it is there.
    if (!m_banded)
        return;
    outline(image, m_start, m_end, m_pen.width).apply(image, m_pen.colour, PenMode::NotXor);
    m_banded = false;
}

ToolResult TwoPointTool::move(QImage &image, QPoint to)
{
    ToolResult r;
    if (!m_dragging)
        return r;
    removeBand(image);
    m_end = to;
    outline(image, m_start, m_end, m_pen.width).apply(image, m_pen.colour, PenMode::NotXor);
    m_banded = true;
    r.changed = true;
    return r;
}

ToolResult TwoPointTool::release(QImage &image, QPoint at)
{
    if (!m_dragging)
        return ToolResult{};
    removeBand(image);
    m_end = at;
    outline(image, m_start, m_end, m_pen.width).apply(image, m_pen.colour, PenMode::Copy);
    finish(image, m_start, m_end, m_pen);
    m_dragging = false;
    return ToolResult::completed();
}

ToolResult TwoPointTool::cancel(QImage &image)
{
    ToolResult r;
    // Changed is reported only when a band was actually taken out of the image.
    r.changed = m_banded;
    removeBand(image);
    m_dragging = false;
    return r;
}

} // namespace orvex
