#include "output/FastDeflate.h"

#include "base/Parallel.h"
#include "output/ParallelDeflate.h"
#include "base/WriteError.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <libdeflate.h>
#include <memory>
#include <vector>
#include <zlib.h>

namespace orvex {

namespace {

// Small enough that the cores finish together when the effort per byte
// differs across the picture, large enough that the matches lost at the
// cuts do not count (a 1920x1080 screen makes 8 pieces, 36 bytes larger
// than 2).
constexpr qsizetype kPieceSize = 768 * 1024;

using Piece = DeflatePiece;

struct CompressorDeleter {
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

// Where a raw deflate stream's last block starts and where the stream ends,
// both in bits. libdeflate does not say, so the stream is walked block by
// block with zlib's inflater, which stops at each block boundary on request.
bool locateLastBlock(const QByteArray &stream, qint64 &lastHeaderBit, qint64 &endBit)
{
    z_stream s{};
    if (inflateInit2(&s, -15) != Z_OK)
        return false;
    std::vector<unsigned char> sink(64 * 1024);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.constData()));
    s.avail_in = uInt(stream.size());
    lastHeaderBit = 0;
    bool ok = false;
    for (;;) {
        s.next_out = sink.data();
        s.avail_out = uInt(sink.size());
        const int rc = inflate(&s, Z_BLOCK);
        if (rc != Z_OK)
            break; // Z_STREAM_END comes only after the stop below; anything else is damage
        const qint64 at = qint64(s.total_in) * 8 - (s.data_type & 63);
        if (s.data_type & 128) {    // between two blocks
            if (s.data_type & 64) { // ...and the one just ended was the last
                endBit = at;
                ok = true;
                break;
            }
            lastHeaderBit = at;
        }
    }
    inflateEnd(&s);
    return ok;
}

// Turns a complete raw deflate stream into the front part of a longer one:
// its last block loses the "final" mark, and an empty stored block then
// brings the stream to a byte boundary where the next piece can start.
bool reopenEnd(QByteArray &stream)
{
    qint64 header = 0, end = 0;
    if (!locateLastBlock(stream, header, end))
        return false;
    stream.resize(qsizetype((end + 7) / 8));
    auto *bytes = reinterpret_cast<unsigned char *>(stream.data());
    bytes[header / 8] &= static_cast<unsigned char>(~(1u << (header % 8)));
    const int used = int(end % 8);
    if (used != 0)
        bytes[end / 8] &= static_cast<unsigned char>((1u << used) - 1); // padding must read as zeros
    // The stored block's three header bits (not final, type 0) fit into the
    // padding of the last byte when at least three bits are free.
    const int freeBits = used == 0 ? 0 : 8 - used;
    if (freeBits < 3)
        stream.append('\0');
    stream.append("\0\0\xff\xff", 4);
    return true;
}

void compressPiece(libdeflate_compressor *c, const char *data, Piece &piece, bool last)
{
    piece.deflated.resize(qsizetype(libdeflate_deflate_compress_bound(c, std::size_t(piece.size))));
    const std::size_t n = libdeflate_deflate_compress(c, data + piece.begin, std::size_t(piece.size),
                                                      piece.deflated.data(), std::size_t(piece.deflated.size()));
    if (n == 0) {
        piece.failed = true;
        return;
    }
    piece.deflated.resize(qsizetype(n));
    piece.adler = libdeflate_adler32(1, data + piece.begin, std::size_t(piece.size));
    if (!last && !reopenEnd(piece.deflated))
        piece.failed = true;
}

} // namespace

int fastDeflateLevel(int pngLevel)
{
    // Measured on desktop screenshots against zlib at the same level over
    // the same rows; see bench/writers/png_levels.
    static constexpr int kMap[10] = {0, 1, 1, 1, 3, 5, 6, 6, 7, 8};
    return kMap[std::clamp(pngLevel, 0, 9)];
}

QByteArray fastZlibCompress(const char *data, qsizetype size, int pngLevel, int threads, qsizetype pieceSize)
{
    pngLevel = std::clamp(pngLevel, 0, 9);
    if (pngLevel == 0)
        return zlibCompress(data, size, 0, threads);
    const int level = fastDeflateLevel(pngLevel);

    // The pieces depend on the size alone, so the file is the same on every
    // machine; the last one takes the rest, up to twice the size.
    if (pieceSize <= 0)
        pieceSize = kPieceSize;
    const qsizetype count = std::max<qsizetype>(1, size / pieceSize);
    std::vector<Piece> pieces{std::size_t(count)};
    for (qsizetype i = 0; i < count; ++i) {
        pieces[std::size_t(i)].begin = i * pieceSize;
        pieces[std::size_t(i)].size = i == count - 1 ? size - i * pieceSize : pieceSize;
    }
    // Pieces differ a lot in effort (a flat area of a screen costs the
    // near-optimal parser more than a photo of the same size): each thread
    // takes the next piece free, with one compressor for all of its pieces.
    std::atomic<qsizetype> next{0};
    runParts(int(std::min<qsizetype>(workerThreads(threads), count)), [&](int) {
        std::unique_ptr<libdeflate_compressor, CompressorDeleter> c(libdeflate_alloc_compressor(level));
        for (qsizetype i; (i = next.fetch_add(1)) < count;) {
            if (!c)
                pieces[std::size_t(i)].failed = true;
            else
                compressPiece(c.get(), data, pieces[std::size_t(i)], i == count - 1);
        }
    });

    return joinDeflatePieces(pieces, pngLevel);
}

} // namespace orvex
