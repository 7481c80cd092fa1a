#pragma once

#include <QByteArray>
#include <QImage>

namespace orvex {

// A colour baseline JPEG of the picture. quality is clamped to 0..100 and 0
// encodes as 1, the encoder's lowest. Throws EncodeError.
QByteArray encodeJpeg(const QImage &image, int quality);

// Decodes JPEG data to a 32-bit image; a null image when the data is not a
// JPEG it can read.
QImage decodeJpeg(const QByteArray &data);

} // namespace orvex
