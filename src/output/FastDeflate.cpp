#include "output/FastDeflate.h"

#include "base/Parallel.h"
#include "output/ParallelDeflate.h"
#include "base/WriteError.h"

#include <algorithm>
#include <cstdint>
#include <libdeflate.h>
#include <memory>
#include <vector>
#include <zlib.h>

namespace orvex {

namespace {

// Below this a piece costs more in lost matches and bookkeeping than the
// second core gives back.
constexpr qsizetype kMinPiece = 256 * 1024;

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

void compressPiece(const char *data, Piece &piece, bool last, int level)
{
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> c(libdeflate_alloc_compressor(level));
    if (!c) {
        piece.failed = true;
        return;
    }
    piece.deflated.resize(qsizetype(libdeflate_deflate_compress_bound(c.get(), std::size_t(piece.size))));
    const std::size_t n = libdeflate_deflate_compress(c.get(), data + piece.begin, std::size_t(piece.size),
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

QByteArray fastZlibCompress(const char *data, qsizetype size, int pngLevel, int threads)
{
    pngLevel = std::clamp(pngLevel, 0, 9);
    if (pngLevel == 0)
        return zlibCompress(data, size, 0, threads);
    const int level = fastDeflateLevel(pngLevel);

    const qsizetype count = std::clamp<qsizetype>(size / kMinPiece, 1, workerThreads(threads));
    std::vector<Piece> pieces{std::size_t(count)};
    // Every piece but the last is walked once more to reopen its end, which
    // costs about as much per byte as libdeflate's fastest level: those
    // pieces get less data so that all threads finish together.
    static constexpr double kCostPerByte[10] = {0, 1.0, 1.0, 1.0, 1.1, 1.4, 1.8, 1.8, 3.3, 8.0};
    const double compress = kCostPerByte[pngLevel], walk = 0.7;
    const double lastShare = 1.0 / (double(count - 1) * compress / (compress + walk) + 1.0);
    const qsizetype lastSize = count == 1 ? size : qsizetype(double(size) * lastShare);
    const qsizetype per = count == 1 ? 0 : (size - lastSize) / (count - 1);
    for (qsizetype i = 0; i < count; ++i) {
        pieces[std::size_t(i)].begin = i * per;
        pieces[std::size_t(i)].size = i == count - 1 ? size - i * per : per;
    }
    runParts(int(count), [&](int i) { compressPiece(data, pieces[std::size_t(i)], i == count - 1, level); });

    return joinDeflatePieces(pieces, pngLevel);
}

} // namespace orvex
