#pragma once

#include <QByteArray>

#include <vector>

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

// One piece of a stream compressed in parallel: its place in the input, its
// raw deflate data (ending on a byte boundary unless it is the last) and the
// Adler-32 of its input.
struct DeflatePiece {
    qsizetype begin = 0;
    qsizetype size = 0;
    QByteArray deflated;
    unsigned long adler = 1;
    bool failed = false;
};

// Joins the pieces under one zlib header (for `level` 0..9) with the Adler-32
// of the whole input; throws EncodeError when a piece failed.
QByteArray joinDeflatePieces(const std::vector<DeflatePiece> &pieces, int level);

} // namespace orvex
