#pragma once

#include <QByteArray>

namespace orvex {

// The libdeflate level that PNG level 1..9 uses: the fastest one whose files
// stay below zlib's at that level on screen pictures with a margin (1..3
// share libdeflate's fastest level, which already packs tighter than zlib's
// 3). Level 9 stops at libdeflate's 8: its 9 gains a fifth of a percent
// for half as much time again, and its 10 and up take three times longer.
int fastDeflateLevel(int pngLevel);

// One standard zlib stream of the data at PNG level 1..9 (0 is the stored
// form, see zlibCompress). The data is cut into pieces of pieceSize bytes
// (<= 0: a size chosen for screens); the cores deflate them with libdeflate
// side by side, each piece's closing block is reopened and ended on a byte
// boundary with an empty stored block (the same marker as zlib's sync
// flush), and the pieces are joined under one header and one Adler-32, so
// every inflater reads the result as a single stream. The stream does not
// depend on the number of threads; threads <= 0 uses every core. Throws
// EncodeError.
QByteArray fastZlibCompress(const char *data, qsizetype size, int pngLevel, int threads = 0, qsizetype pieceSize = 0);

} // namespace orvex
