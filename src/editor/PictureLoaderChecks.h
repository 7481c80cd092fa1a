#pragma once

#include <QByteArray>

// Checks on a picture file's bytes that the decoders leave out.  Qt's BMP
// and GIF readers fill whatever a file cut short lacks with a plain colour
// and report success; these tell such a file apart before it is decoded.
// They read only the headers and block structure (the GIF's first image is
// counted through, never stored), and every offset is checked against the
// data.

namespace orvex {

// The file starts as the format does: "BM", "GIF87a" / "GIF89a", the PNG
// signature, or a JPEG's start-of-image marker.  A file with it that does not
// decode is damaged, one without it is not of the format at all.
bool hasBmpSignature(const QByteArray &data);
bool hasGifSignature(const QByteArray &data);
bool hasPngSignature(const QByteArray &data);
bool hasJpegSignature(const QByteArray &data);

// A bitmap whose header announces more pixel data than the file holds: the
// rows of an uncompressed bitmap, or an RLE stream that ends before its end
// code and before its last row.  False for headers this check does not know
// (the decoder judges those).
bool bmpCutShort(const QByteArray &data);

// A GIF whose first image is cut short or damaged: the file ends before
// that image's data ends, or its compressed data holds fewer pixels than
// the image has (or a code no encoder writes).  Images after the first
// are not shown, so they are not checked.
bool gifFirstImageIncomplete(const QByteArray &data);

} // namespace orvex
