/*
 * Inverts blue, green and red of the chosen rows in place, leaving the fourth byte untouched.
 */
#include "effects/InverseTransform.h"

#include "effects/EffectRows.h"

#include <algorithm>

namespace orvex {

void InverseTransform(QImage &bitmap, int y0, int y1)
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
            for (int x = 0; x < w; ++x)
                p[x] ^= 0x00FFFFFFu;
        }
    });
}

} // namespace orvex
