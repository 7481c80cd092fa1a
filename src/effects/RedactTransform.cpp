/*
 * Overwrites blue, green and red of every pixel in rows [y0, y1) with one colour while keeping
 * each pixel's top byte; a null picture, or a range with no rows, changes nothing.
 */
#include "effects/RedactTransform.h"

#include "effects/EffectRows.h"

#include <algorithm>

namespace orvex {

void RedactTransform(QImage &bitmap, QRgb colour, int y0, int y1)
{
    ensureEffectFormat(bitmap);
    if (bitmap.isNull())
        return;
    // A y1 of -1, or one past the height, means up to the last row.
    if (y1 < 0 || y1 > bitmap.height())
        y1 = bitmap.height();
    const int w = bitmap.width();
    const quint32 fill = colour & 0x00FFFFFFu;
    const RowAccess rows(bitmap);
    for (int y = std::max(0, y0); y < y1; ++y) {
        quint32 *p = reinterpret_cast<quint32 *>(rows[y]);
        for (int x = 0; x < w; ++x)
            p[x] = (p[x] & 0xFF000000u) | fill;
    }
}

} // namespace orvex
