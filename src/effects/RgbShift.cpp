#include "effects/RgbShift.h"

#include "effects/EffectRows.h"

#include <algorithm>
#include <array>

namespace orvex {

int RgbShiftTable(int position)
{
    position = std::clamp(position, 0, kRgbPositionMax);
    if (position == 0)
        return -255;
    if (position == kRgbPositionMax)
        return 255;
    return 16 * (position - 16);
}

namespace {

std::array<quint8, 256> shiftLut(int position)
{
    const int offset = RgbShiftTable(position);
    std::array<quint8, 256> t{};
    for (int v = 0; v < 256; ++v)
        t[v] = quint8(std::clamp(v + offset, 0, 255));
    return t;
}

} // namespace

void RgbShift(QImage &bitmap, int redPosition, int greenPosition, int bluePosition, int y0, int y1)
{
    ensureEffectFormat(bitmap);
    if (bitmap.isNull())
        return;
    if (y1 < 0 || y1 > bitmap.height())
        y1 = bitmap.height();
    const std::array<quint8, 256> tb = shiftLut(bluePosition), tg = shiftLut(greenPosition), tr = shiftLut(redPosition);
    const int w = bitmap.width();
    const RowAccess rows(bitmap);
    forEachRowBand(std::max(0, y0), y1, w, [&](int a, int b) {
        for (int y = a; y < b; ++y) {
            uchar *p = rows[y];
            for (int x = 0; x < w; ++x, p += 4) {
                p[0] = tb[p[0]];
                p[1] = tg[p[1]];
                p[2] = tr[p[2]];
            }
        }
    });
}

QString rgbShiftText(int position)
{
    return QString::number(RgbShiftTable(position));
}

} // namespace orvex
