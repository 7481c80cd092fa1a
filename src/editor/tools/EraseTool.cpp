#include "editor/tools/EraseTool.h"

#include <QRect>
#include <cstring>

namespace orvex {

bool copySquare(QImage &dst, QPoint dstTopLeft, const QImage &src, QPoint srcTopLeft, int side)
{
    Q_ASSERT((dst.isNull() || dst.depth() == 32) && (src.isNull() || src.depth() == 32));
    if (side <= 0 || dst.isNull() || src.isNull())
        return false;
    const QPoint shift = srcTopLeft - dstTopLeft;
    // The part of the square that lies in both pictures, in dst coordinates.
    const QRect area = QRect(dstTopLeft, QSize(side, side)) & dst.rect() & src.rect().translated(-shift);
    if (area.isEmpty())
        return false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar *from = src.constScanLine(y + shift.y()) + 4 * (area.left() + shift.x());
        std::memcpy(dst.scanLine(y) + 4 * area.left(), from, size_t(area.width()) * 4);
    }
    return true;
}

bool EraseTool::eraseAt(QImage &capture, const QImage &original, QPoint at, int half)
{
    const QPoint corner = at - QPoint(half, half);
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
