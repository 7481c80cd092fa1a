#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

namespace orvex {

// Copies the rectangle `srcRect` of `src` to `dstTopLeft` of `dst`, cut to
// both pictures (32 bits per pixel, row by row).  True when any pixel was
// copied.
bool copyPixels(QImage &dst, QPoint dstTopLeft, const QImage &src, const QRect &srcRect);

} // namespace orvex
