#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace orvex {

// The size of `source` turned by `angle` whole degrees: the bounding box of
// its turned corners, rounded up, in single precision (so a quarter turn of
// 200 x 100 may come out as 101 x 201).
QSize rotatedSize(QSize source, int angle);

// Turns `source` by `angle` degrees, counterclockwise for positive angles,
// into `destination`, which gets the turned size and 24 bits per pixel.
// Each destination pixel takes the source pixel its centre-less corner
// falls on when turned back (nearest neighbour, no smoothing); rows are
// counted from the bottom, as in a device-independent bitmap.  The corners
// that no source pixel reaches are filled with `background`.  Angle 0
// copies the picture as it is.  Throws std::bad_alloc when the result does
// not fit into memory.
void RotateBitmap(const QImage &source, QImage &destination, int angle, QColor background);

} // namespace orvex
