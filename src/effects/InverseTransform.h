#pragma once

#include <QImage>

namespace orvex {

// Blue, green and red of every pixel become 255 - v (rows [y0, y1)); the
// same as writing white over the pixels by exclusive or.
void InverseTransform(QImage &bitmap, int y0 = 0, int y1 = -1);

} // namespace orvex
