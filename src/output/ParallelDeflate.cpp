/*
 * Compresses a buffer into one zlib stream by cutting it into 512 KiB pieces, deflating them on
 * several threads and joining the results in input order. Each thread takes the next free piece
 * index from a shared atomic counter. Every piece after the first is primed with up to 32 KiB of
 * the input before it, and every piece except the last ends with a sync flush, so the raw pieces
 * concatenate into one valid deflate stream. joinDeflatePieces then adds the header and the
 * Adler-32 made by chaining the per-piece checksums, and throws if any piece failed.
 */
#include "output/ParallelDeflate.h"

#include "base/Parallel.h"
#include "base/WriteError.h"

#include <algorithm>
#include <atomic>
#include <vector>
#include <zlib.h>

namespace orvex {

namespace {

constexpr qsizetype kPieceSize = 512 * 1024;
// Deflate cannot refer back further than 32 KiB, so a longer dictionary would not help.
constexpr qsizetype kWindow = 32 * 1024;

using Piece = DeflatePiece;

// Raw deflate of one piece; only the last one closes the stream.
void compressPiece(const char *data, Piece &piece, bool last, int level)
{
    z_stream s{};
    // Negative window bits give raw deflate with no zlib header or trailer, because the pieces are
    // wrapped only once, at the join.
    if (deflateInit2(&s, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        piece.failed = true;
        return;
    }
    if (piece.begin > 0) {
        // For begin 524288 the dictionary is the 32768 bytes from offset 491520; the first piece
        // has none.
        const qsizetype dict = std::min(kWindow, piece.begin);
        deflateSetDictionary(&s, reinterpret_cast<const Bytef *>(data + piece.begin - dict), uInt(dict));
    }
    // Room for the whole piece in one go: the bound plus the flush marker.
    piece.deflated.resize(qsizetype(deflateBound(&s, uLong(piece.size))) + 16);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data + piece.begin));
    s.avail_in = uInt(piece.size);
    s.next_out = reinterpret_cast<Bytef *>(piece.deflated.data());
    s.avail_out = uInt(piece.deflated.size());
    // One call is enough because the buffer holds the bound. A sync flush ends on a byte boundary
    // without marking a final block, so the next piece's data can follow it.
    const int rc = deflate(&s, last ? Z_FINISH : Z_SYNC_FLUSH);
    // A middle piece succeeds only if all input was taken and space was left over, which shows the
    // flush finished.
    const bool done = last ? rc == Z_STREAM_END : (rc == Z_OK && s.avail_in == 0 && s.avail_out > 0);
    piece.deflated.resize(piece.deflated.size() - qsizetype(s.avail_out));
    deflateEnd(&s);
    // This checksum covers this piece's input only; the join combines the checksums in order.
    piece.adler = adler32(1, reinterpret_cast<const Bytef *>(data + piece.begin), uInt(piece.size));
    piece.failed = !done;
}

} // namespace

char zlibFlagByte(int level)
{
    // FLEVEL: 0 fastest, 1 fast, 2 default, 3 maximum; the check bits make
    // CMF * 256 + FLG a multiple of 31.
    const int flevel = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
    int flg = flevel << 6;
    // For level 9, FLEVEL is 3 and flg starts at 192. Then 0x78 * 256 + 192 = 30912, whose
    // remainder mod 31 is 5, so flg becomes 218 (0xDA).
    flg += 31 - ((0x78 * 256 + flg) % 31);
    return char(flg);
}

QByteArray zlibCompress(const char *data, qsizetype size, int level, int threads)
{
    level = std::clamp(level, 0, 9);
    // At least one piece, so empty input still gets a last piece whose Z_FINISH makes a valid
    // empty stream. 1,200,000 bytes give 3 pieces.
    const qsizetype count = std::max<qsizetype>(1, (size + kPieceSize - 1) / kPieceSize);
    std::vector<Piece> pieces(count);
    for (qsizetype i = 0; i < count; ++i) {
        pieces[i].begin = i * kPieceSize;
        pieces[i].size = std::min(kPieceSize, size - pieces[i].begin);
    }
    // Threads beyond the piece count would find no work.
    threads = int(std::min<qsizetype>(workerThreads(threads), count));

    // Pieces differ a lot in effort (flat areas against photos): each thread
    // takes the next one free.
    std::atomic<qsizetype> next{0};
    runParts(threads, [&](int) {
        for (qsizetype i; (i = next.fetch_add(1)) < count;)
            compressPiece(data, pieces[i], i == count - 1, level);
    });

    // The pieces are joined in index order, whichever thread made them.
    return joinDeflatePieces(pieces, level);
}

QByteArray joinDeflatePieces(const std::vector<DeflatePiece> &pieces, int level)
{
    // 2 header bytes and 4 trailer bytes around the deflate data.
    qsizetype total = 2 + 4;
    uLong adler = 1;
    for (const DeflatePiece &p : pieces) {
        if (p.failed)
            throw EncodeError("The compressor failed.");
        total += p.deflated.size();
        // Starting from 1, the Adler-32 of empty input, the chain gives the checksum of the whole
        // input.
        adler = adler32_combine(adler, p.adler, z_off_t(p.size));
    }
    QByteArray out;
    out.reserve(total);
    out.append(char(0x78));
    out.append(zlibFlagByte(level));
    for (const DeflatePiece &p : pieces)
        out.append(p.deflated);
    // The zlib trailer stores the Adler-32 most significant byte first.
    const char trailer[4] = {char(adler >> 24), char(adler >> 16), char(adler >> 8), char(adler)};
    out.append(trailer, 4);
    return out;
}

} // namespace orvex
