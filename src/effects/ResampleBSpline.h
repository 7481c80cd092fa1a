#pragma once

#include <QImage>

#include <array>

namespace orvex {

// The cubic B-spline weight factors of one destination row or column: base
// index and the four single-precision factors for the source lines
// base - 1 .. base + 2.
struct SplineTaps {
    int base = 0;
    int fractionBase = 0; // trunc of the position, before the base is clamped
    float fraction = 0;
    std::array<float, 4> factor{};
};

// The taps of destination line `index` when `sourceLines` are scaled to
// `destinationLines`; `divisor` is 36 for rows and 1 for columns, so that
// the product of the two factors is the B-spline weight.
SplineTaps splineTaps(int index, int sourceLines, int destinationLines, float divisor);

// Fills `destination` (its size already set by the caller) with `source`
// scaled to that size by a cubic B-spline.  24-bit (BGR888 or RGB888) and
// 32-bit images are filled in their own format; another destination format
// becomes Format_RGB32, a source of another format is converted to the
// destination's.  A 32-bit destination gets 255 in the fourth byte.  Sources
// of fewer than four columns or rows repeat their edge pixels.
void ResampleBSpline(QImage &destination, const QImage &source);

} // namespace orvex
