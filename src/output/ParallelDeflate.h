#pragma once

#include <QByteArray>

namespace orvex {

// Compresses data into one standard zlib stream (header, deflate data,
// Adler-32) at the given level 0..9. Large inputs are cut into pieces that
// the processor's cores compress at the same time; each piece starts with
// the 32 KiB before it as its dictionary and ends on a byte boundary, so the
// pieces join into one stream that any inflater reads, nearly as small as a
// single-threaded run. threads <= 0 uses every core.
QByteArray zlibCompress(const char *data, qsizetype size, int level, int threads = 0);

// The second byte of a zlib header (FLEVEL and check bits) for level 0..9.
char zlibFlagByte(int level);

} // namespace orvex
