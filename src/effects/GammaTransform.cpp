/*
 * Gamma correction of the blue, green and red bytes through a 256-entry table built from a track
 * bar position, plus the position's value text.
 */
#include "effects/GammaTransform.h"

#include "effects/EffectRows.h"
#include "effects/EffectText.h"

#include <algorithm>
#include <cmath>

namespace orvex {

double gammaForPosition(int position)
{
    // The product is formed with the extended-precision constant 0.1 and only
    // then rounded to a double.
    return double((long double)(position + 2) * 0.1L);
}

quint8 gammaByte(int v, double gamma)
{
    // The product 255 × x^(1/gamma) plus 0.5 is truncated, so it rounds to nearest; gamma 2
    // (position 18) maps 64 to 128 through 127.75 + 0.5 = 128.25.
    const long double x = (long double)v / 255.0L;
    const long double r = 255.0L * std::pow(x, 1.0L / (long double)gamma) + 0.5L;
    return quint8(std::clamp<long long>((long long)r, 0, 255));
}

std::array<quint8, 256> gammaTable(int position)
{
    // The table is built once per call, so the power is taken only 256 times whatever the image
    // size.
    const double gamma = gammaForPosition(position);
    std::array<quint8, 256> t{};
    for (int v = 0; v < 256; ++v)
        t[v] = gammaByte(v, gamma);
    return t;
}

void GammaTransform(QImage &bitmap, int position, int y0, int y1)
{
    const std::array<quint8, 256> t = gammaTable(position);
    // One table serves all three channels because gamma treats blue, green and red alike.
    mapChannels(bitmap, t.data(), t.data(), t.data(), y0, y1);
}

QString gammaText(int position, const QLocale &locale)
{
    return generalNumberText(gammaForPosition(position), locale);
}

} // namespace orvex
