#pragma once

#include <QImage>

namespace orvex {

// The grey level of a pixel: (77 red + 150 green + 29 blue + 128) >> 8.
constexpr int greyLevel(int red, int green, int blue)
{
    return (77 * red + 150 * green + 29 * blue + 128) >> 8;
}

// Blue, green and red of every pixel become its grey level (rows [y0, y1)).
void GreyTransform(QImage &bitmap, int y0 = 0, int y1 = -1);

} // namespace orvex
