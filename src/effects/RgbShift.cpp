/*
 * Turns a track-bar position into a signed offset, builds one 256-entry clamping table per channel
 * from it, and maps each pixel's channels through those tables.
 */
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
    // Examples: position 20 gives 64, and position 1 gives -240.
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
    const std::array<quint8, 256> tb = shiftLut(bluePosition), tg = shiftLut(greenPosition), tr = shiftLut(redPosition);
    // The tables are handed over in blue, green, red order.
    mapChannels(bitmap, tb.data(), tg.data(), tr.data(), y0, y1);
}

QString rgbShiftText(int position)
{
    return QString::number(RgbShiftTable(position));
}

} // namespace orvex
