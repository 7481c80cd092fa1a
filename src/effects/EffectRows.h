#pragma once

#include <QImage>

#include <functional>

namespace orvex {

// Every effect works on 32-bit pixels (bytes blue, green, red, fourth byte in
// memory).  Images of another depth are converted to Format_RGB32 first.
void ensureEffectFormat(QImage &image);

// Runs fn(first, end) over consecutive bands of the rows [y0, y1), on up to
// one thread per core when there is enough work to pay for the threads.
// Each effect computes every output row from input it does not write, so
// the bands may run in any order and the result is the same as one pass.
void forEachRowBand(int y0, int y1, qint64 pixelsPerRow, const std::function<void(int, int)> &fn);

} // namespace orvex
