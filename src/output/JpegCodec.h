#pragma once

#include <QByteArray>
#include <QImage>

namespace orvex {

// From this quality on, JPEG files keep the colour of every pixel (4:4:4
// sampling); below it the colour is sampled at half resolution (4:2:0).
constexpr int kFullColourQuality = 90;

// From this many pixels on, a picture is coded with a restart marker after
// every row of blocks: the rows then no longer depend on each other, so
// stripes of them are coded on all cores at once and joined into one
// baseline stream. The file depends on the picture and the quality only,
// never on the number of threads; smaller pictures are coded as before,
// without restart markers.
constexpr qint64 kJpegStripePixels = qint64(1) << 16;

// A colour baseline JPEG of the picture. quality is clamped to 0..100 and 0
// encodes as 1, the encoder's lowest. threads <= 0 uses every core.
// Throws EncodeError.
QByteArray encodeJpeg(const QImage &image, int quality, int threads = 0);

// Decodes JPEG data to a 32-bit image; a null image when the data is not a
// JPEG it can read.
QImage decodeJpeg(const QByteArray &data);

} // namespace orvex
