/*
 * Puts original pixels back over the capture in squares: press stores the point and half side,
 * each move copies one square, and release copies one more only for a click without movement.
 */
#include "editor/tools/EraseTool.h"

#include "editor/tools/PixelCopy.h"

namespace orvex {

bool copySquare(QImage &dst, QPoint dstTopLeft, const QImage &src, QPoint srcTopLeft, int side)
{
    if (side <= 0)
        return false;
    return copyPixels(dst, dstTopLeft, src, QRect(srcTopLeft, QSize(side, side)));
}

bool EraseTool::eraseAt(QImage &capture, const QImage &original, QPoint at, int half)
{
    const QPoint corner = at - QPoint(half, half);
    // Both pictures use the same corner, so at (10, 10) with pen width 1 (half 3) columns and rows
    // 7 to 12 are restored.
    return copySquare(capture, corner, original, corner, 2 * half);
}

void EraseTool::press(QPoint at, int penWidth)
{
    m_press = at;
    m_half = halfSide(penWidth);
    m_erasing = true;
}

ToolResult EraseTool::move(QImage &capture, const QImage &original, QPoint at)
{
    ToolResult r;
    if (m_erasing)
        r.changed = eraseAt(capture, original, at, m_half);
    return r;
}

ToolResult EraseTool::release(QImage &capture, const QImage &original, QPoint at)
{
    if (!m_erasing)
        return ToolResult{};
    bool changed = false;
    if (at == m_press)
        changed = eraseAt(capture, original, at, m_half);
    m_erasing = false;
    return ToolResult::completed(changed);
}

} // namespace orvex
