#pragma once

#include <QByteArray>
#include <QImage>

namespace orvex {

// From this quality on, JPEG files keep the colour of every pixel (4:4:4
// sampling); below it the colour is sampled at half resolution (4:2:0).
constexpr int kFullColourQuality = 90;

// A colour baseline JPEG of the picture. quality is clamped to 0..100 and 0
// encodes as 1, the encoder's lowest. Throws EncodeError.
QByteArray encodeJpeg(const QImage &image, int quality);

// Decodes JPEG data to a 32-bit image; a null image when the data is not a
// JPEG it can read.
QImage decodeJpeg(const QByteArray &data);

} // namespace orvex
