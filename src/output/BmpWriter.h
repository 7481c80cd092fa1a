#pragma once

#include <QByteArray>
#include <QImage>

namespace orvex {

// A Windows bitmap file of the picture at 1, 4, 8, 16 (5-5-5), 24 or 32 bits
// per pixel, rows bottom-up. 1, 4 and 8 bits carry a colour table (black and
// white, the 16 standard colours, the 256-colour halftone palette) and take
// each pixel's nearest colour; 16 bits keep the top five bits of each
// channel. The picture itself is not changed. Throws EncodeError for an
// empty picture or an unsupported depth.
QByteArray encodeBmp(const QImage &image, int bitsPerPixel);

// What a bitmap of that depth shows: the picture converted the way
// encodeBmp converts it, as a 32-bit image.
QImage convertToBmpDepth(const QImage &image, int bitsPerPixel);

} // namespace orvex
