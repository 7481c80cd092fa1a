#pragma once

#include "output/GifReduce.h"

#include <QByteArray>
#include <QImage>

namespace orvex {

// A single-image GIF file of an indexed picture. Throws EncodeError when the
// picture does not fit the format.
QByteArray encodeGif(const IndexedImage &image, GifCompressionMethod compression);

// The picture reduced to a palette by the options, then encoded.
QByteArray encodeGif(const QImage &image, const GifOptions &options);

} // namespace orvex
