/*
 * Packs a 24-bit picture into tiles deflated one by one, and unpacks it again. Both directions
 * split the tile indexes into at most four contiguous ranges, count * part / parts up to count *
 * (part + 1) / parts, and hand each range to runParts. Each part writes only its own tiles, or
 * only its own rectangles of the one output buffer, so the parts share no state they change.
 * Compressors and decompressors come from thread-local holders, made on a thread's first use and
 * freed when that thread ends.
 */
#include "depository/PackedPicture.h"

#include "base/Parallel.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace orvex {

namespace {

// libdeflate's fastest level: on screen pictures it packs within a few
// percent of the slower ones at a third of their time, and it unpacks a
// full-HD screen in a few milliseconds whatever level packed it.
constexpr int kLevel = 1;

struct CompressorFree {
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};
struct DecompressorFree {
    void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
};

// Each thread keeps its own: they are not shareable and cost some 100 KiB
// to set up.
libdeflate_compressor *compressor()
{
    // The thread_local is set up only once per thread, so if this allocation fails the holder
    // stays null and every later call on that thread throws bad_alloc.
    thread_local std::unique_ptr<libdeflate_compressor, CompressorFree> c(libdeflate_alloc_compressor(kLevel));
    if (!c)
        throw std::bad_alloc();
    return c.get();
}

libdeflate_decompressor *decompressor()
{
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> d(libdeflate_alloc_decompressor());
    if (!d)
        throw std::bad_alloc();
    return d.get();
}

// Small pictures are not worth a thread.
int partsFor(std::size_t tiles)
{
    // Fewer than 8 tiles run in one part. A 1920 x 1080 picture has 8 columns and 17 rows, 136
    // tiles, and gets min(workerThreads(), 4) parts.
    return tiles < 8 ? 1 : std::min(workerThreads(), int(std::min<std::size_t>(tiles, 4)));
}

} // namespace

QRect PackedPicture::tileRect(std::size_t index) const
{
    // Tiles are row-major: with 8 columns, index 10 is column 2 of row 1, at x 512, y 64.
    const int c = int(index % std::size_t(columns())), r = int(index / std::size_t(columns()));
    const int x = c * TileWidth, y = r * TileHeight;
    // Tiles in the last column or row are cut at the picture's edge, e.g. 1920 - 1792 = 128 wide
    // and 1080 - 1024 = 56 high.
    return QRect(x, y, std::min(TileWidth, m_size.width() - x), std::min(TileHeight, m_size.height() - y));
}

PackedPicture PackedPicture::pack(const QImage &picture)
{
    PackedPicture p;
    // A null or empty picture gives an empty PackedPicture, which reports isNull().
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return p;
    const bool keep = picture.format() == QImage::Format_BGR888 || picture.format() == QImage::Format_RGB888;
    const QImage source = keep ? picture : picture.convertToFormat(QImage::Format_BGR888);
    if (source.isNull())
        throw std::bad_alloc();
    p.m_size = source.size();
    p.m_format = source.format();
    const int rows = (p.m_size.height() + TileHeight - 1) / TileHeight;
    p.m_tiles.resize(std::size_t(p.columns()) * std::size_t(rows));
    const std::size_t count = p.m_tiles.size();
    const int parts = partsFor(count);
    runParts(parts, [&](int part) {
        std::vector<uchar> diff;
        std::vector<char> out;
        libdeflate_compressor *c = compressor();
        for (std::size_t i = count * std::size_t(part) / std::size_t(parts);
             i < count * std::size_t(part + 1) / std::size_t(parts); ++i) {
            const QRect r = p.tileRect(i);
            // Three bytes a pixel. A tile's rows are packed tight, without the picture's scan line
            // padding.
            const std::size_t rowBytes = std::size_t(r.width()) * 3;
            const std::size_t raw = rowBytes * std::size_t(r.height());
            diff.resize(raw);
            for (int y = 0; y < r.height(); ++y) {
                const uchar *s = source.constScanLine(r.y() + y) + std::size_t(r.x()) * 3;
                uchar *d = diff.data() + std::size_t(y) * rowBytes;
                d[0] = s[0], d[1] = s[1], d[2] = s[2];
                // Each byte minus the same channel of the pixel to its left, modulo 256. The first
                // pixel of each tile row is kept whole, so every tile decodes without its
                // neighbours.
                for (std::size_t k = 3; k < rowBytes; ++k)
                    d[k] = uchar(s[k] - s[k - 3]);
            }
            // The buffer is sized to libdeflate's bound for this input; a result of 0 means the
            // data did not fit.
            out.resize(libdeflate_deflate_compress_bound(c, raw));
            const std::size_t n = libdeflate_deflate_compress(c, diff.data(), raw, out.data(), out.size());
            Tile &t = p.m_tiles[i];
            // A tile is deflated only when that is strictly smaller than its raw size. Otherwise
            // the original pixels are stored, not the differences, which is why unpacking copies
            // such rows unchanged.
            if (n > 0 && n < raw) {
                t.deflated = true;
                t.bytes = QByteArray(out.data(), qsizetype(n));
            } else {
                t.bytes.resize(qsizetype(raw));
                for (int y = 0; y < r.height(); ++y)
                    std::memcpy(t.bytes.data() + std::size_t(y) * rowBytes,
                                source.constScanLine(r.y() + y) + std::size_t(r.x()) * 3, rowBytes);
            }
        }
    });
    return p;
}

QImage PackedPicture::unpack() const
{
    if (isNull())
        return {};
    QImage picture(m_size, m_format);
    if (picture.isNull())
        throw std::bad_alloc();
    // Rows by address: scanLine() on the shared picture from several threads
    // would count detaches concurrently.
    uchar *const bits = picture.bits();
    // The stride may include padding, so output rows are addressed by it, while the rows of a tile
    // are rowBytes apart.
    const qsizetype stride = picture.bytesPerLine();
    const std::size_t count = m_tiles.size();
    const int parts = partsFor(count);
    runParts(parts, [&](int part) {
        std::vector<uchar> diff;
        libdeflate_decompressor *d = decompressor();
        for (std::size_t i = count * std::size_t(part) / std::size_t(parts);
             i < count * std::size_t(part + 1) / std::size_t(parts); ++i) {
            const QRect r = tileRect(i);
            const Tile &t = m_tiles[i];
            const std::size_t rowBytes = std::size_t(r.width()) * 3;
            const std::size_t raw = rowBytes * std::size_t(r.height());
            const uchar *rows = reinterpret_cast<const uchar *>(t.bytes.constData());
            if (t.deflated) {
                diff.resize(raw);
                std::size_t got = 0;
                // A failed decompression or a short result is reported as a damaged picture; so is
                // a stored tile whose size is not the raw size.
                if (libdeflate_deflate_decompress(d, t.bytes.constData(), std::size_t(t.bytes.size()), diff.data(), raw,
                                                  &got) != LIBDEFLATE_SUCCESS ||
                    got != raw)
                    throw std::runtime_error("depository: a stored picture is damaged");
                rows = diff.data();
            } else if (std::size_t(t.bytes.size()) != raw) {
                throw std::runtime_error("depository: a stored picture is damaged");
            }
            for (int y = 0; y < r.height(); ++y) {
                const uchar *s = rows + std::size_t(y) * rowBytes;
                uchar *o = bits + (r.y() + y) * stride + qsizetype(r.x()) * 3;
                if (!t.deflated) {
                    std::memcpy(o, s, rowBytes);
                    continue;
                }
                o[0] = s[0], o[1] = s[1], o[2] = s[2];
                // Adds back the byte already restored to the left: a stored 10 then 250 gives 10,
                // then (250 + 10) mod 256 = 4.
                for (std::size_t k = 3; k < rowBytes; ++k)
                    o[k] = uchar(s[k] + o[k - 3]);
            }
        }
    });
    return picture;
}

qint64 PackedPicture::packedBytes() const
{
    qint64 n = 0;
    for (const Tile &t : m_tiles)
        n += t.bytes.size();
    return n;
}

} // namespace orvex
