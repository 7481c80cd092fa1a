/*
 * Copies a rectangle of one 32-bit picture into another at a given corner. The rectangle is first
 * cut to the parts that lie inside both pictures, and the copy then moves one row slice at a time
 * with memcpy.
 */
#include "editor/tools/PixelCopy.h"

#include <cstring>

namespace orvex {

bool copyPixels(QImage &dst, QPoint dstTopLeft, const QImage &src, const QRect &srcRect)
{
    Q_ASSERT((dst.isNull() || dst.depth() == 32) && (src.isNull() || src.depth() == 32));
    if (dst.isNull() || src.isNull() || srcRect.isEmpty())
        return false;
    // The shift turns destination coordinates into source ones; for example, srcRect at (10, 5)
    // with dstTopLeft (2, 3) gives shift (8, 2), so destination pixel (2, 3) reads source pixel
    // (10, 5).
    const QPoint shift = srcRect.topLeft() - dstTopLeft;
    // The part that lies in both pictures, in dst coordinates.
    const QRect area = srcRect.translated(-shift) & dst.rect() & src.rect().translated(-shift);
    if (area.isEmpty())
        return false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar *from = src.constScanLine(y + shift.y()) + 4 * (area.left() + shift.x());
        std::memcpy(dst.scanLine(y) + 4 * area.left(), from, size_t(area.width()) * 4);
    }
    return true;
}

} // namespace orvex
