/*
 * Turns the chosen rows of a 32-bit image grey in place, band by band, keeping each pixel's fourth
 * byte.
 */
#include "effects/GreyTransform.h"

#include "effects/EffectRows.h"

#include <algorithm>

namespace orvex {

void GreyTransform(QImage &bitmap, int y0, int y1)
{
    ensureEffectFormat(bitmap);
    if (bitmap.isNull())
        return;
    if (y1 < 0 || y1 > bitmap.height())
        y1 = bitmap.height();
    const int w = bitmap.width();
    const RowAccess rows(bitmap);
    forEachRowBand(std::max(0, y0), y1, w, [&](int a, int b) {
        for (int y = a; y < b; ++y) {
            quint32 *p = reinterpret_cast<quint32 *>(rows[y]);
            for (int x = 0; x < w; ++x) {
                const quint32 v = p[x];
                // Pure red 255 gives (77 × 255 + 128) >> 8 = 77.
                const quint32 g = quint32(greyLevel((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
                p[x] = (v & 0xFF000000u) | (g << 16) | (g << 8) | g;
            }
        }
    });
}

} // namespace orvex
