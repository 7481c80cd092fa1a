/*
 * Pixelates a 32-bit image: pixelateBlockEdges splits width and height into blocks of n pixels,
 * and PixelateRows replaces blue, green and red of every pixel with its block's rounded mean.
 * PixelateRows takes a source and a target of equal size, computes each block row's means from the
 * source, then writes only the target rows in [y0, y1). PixelateTransform applies this to a whole
 * image in place.
 */
#include "effects/PixelateTransform.h"

#include "effects/EffectRows.h"

#include <algorithm>
#include <vector>

namespace orvex {

QVector<int> pixelateBlockEdges(int length, int n)
{
    QVector<int> edges;
    if (length <= 0)
        return edges;
    // n is limited to 1 .. length, so at least one whole block fits and 0 is always an edge.
    n = std::clamp(n, 1, std::max(1, length));
    for (int at = 0; at + n <= length; at += n)
        edges.append(at);
    if (edges.isEmpty())
        edges.append(0);
    // The final edge is the length itself, so a remainder joins the last block: length 10 with n 4
    // gives edges 0, 4, 10 and a last block 6 wide.
    edges.append(length);
    return edges;
}

void PixelateRows(const QImage &source, QImage &target, int n, int y0, int y1)
{
    if (source.isNull() || source.size() != target.size() || source.depth() != 32 || target.depth() != 32)
        return;
    const int w = source.width(), h = source.height();
    if (y1 < 0 || y1 > h)
        y1 = h;
    y0 = std::max(0, y0);
    if (y0 >= y1)
        return;
    const QVector<int> columns = pixelateBlockEdges(w, n), rows = pixelateBlockEdges(h, n);
    const int blocksAcross = int(columns.size()) - 1;
    // Which block column each pixel column falls in.
    std::vector<int> blockOf(static_cast<size_t>(w));
    // Every pixel column gets its block index once, so the inner loops need no division.
    for (int b = 0; b < blocksAcross; ++b)
        std::fill(blockOf.begin() + columns[b], blockOf.begin() + columns[b + 1], b);

    // The block rows that reach into [y0, y1).
    const int firstBand = int(std::upper_bound(rows.begin(), rows.end(), y0) - rows.begin()) - 1;
    // With row edges 0, 4, 10, y0 = 5 and y1 = 7 select block row 1 only, since upper_bound(5) is
    // index 2 and lower_bound(7) is index 2.
    const int endBand = int(std::lower_bound(rows.begin(), rows.end(), y1) - rows.begin());
    const uchar *src = source.constBits();
    const qsizetype srcStride = source.bytesPerLine();
    const RowAccess out(target);

    forEachRowBand(firstBand, endBand, qint64(w) * n, [&](int bandA, int bandB) {
        // Sums of blue, green and red per block of one block row.
        std::vector<quint64> sums(static_cast<size_t>(blocksAcross) * 3);
        std::vector<quint32> means(static_cast<size_t>(blocksAcross));
        for (int band = bandA; band < bandB; ++band) {
            const int top = rows[band], bottom = rows[band + 1];
            std::fill(sums.begin(), sums.end(), 0);
            for (int y = top; y < bottom; ++y) {
                // The whole block row is summed from the source even where it reaches outside [y0,
                // y1), so a partial band gets the same means as a full run.
                const quint32 *p = reinterpret_cast<const quint32 *>(src + qsizetype(y) * srcStride);
                for (int x = 0; x < w; ++x) {
                    quint64 *s = &sums[size_t(blockOf[size_t(x)]) * 3];
                    const quint32 v = p[x];
                    s[0] += v & 0xFF;
                    s[1] += (v >> 8) & 0xFF;
                    s[2] += (v >> 16) & 0xFF;
                }
            }
            for (int b = 0; b < blocksAcross; ++b) {
                // The count is the block's width times height and is never zero, because
                // neighbouring edges always differ.
                const quint64 count = quint64(columns[b + 1] - columns[b]) * quint64(bottom - top);
                const quint64 *s = &sums[size_t(b) * 3];
                // Adding half the count before dividing rounds the mean to nearest; sums 3 over 2
                // pixels give 2.
                auto mean = [&](quint64 sum) { return quint32((sum + count / 2) / count); };
                means[size_t(b)] = mean(s[0]) | mean(s[1]) << 8 | mean(s[2]) << 16;
            }
            // Only rows inside both the block and [y0, y1) are written, and each pixel's top byte
            // is kept from the target.
            for (int y = std::max(top, y0); y < std::min(bottom, y1); ++y) {
                quint32 *q = reinterpret_cast<quint32 *>(out[y]);
                for (int x = 0; x < w; ++x)
                    q[x] = (q[x] & 0xFF000000u) | means[size_t(blockOf[size_t(x)])];
            }
        }
    });
}

void PixelateTransform(QImage &bitmap, int n)
{
    ensureEffectFormat(bitmap);
    if (bitmap.isNull())
        return;
    // Every block is summed before any of its pixels is written, so the
    // picture can be its own source.
    PixelateRows(bitmap, bitmap, n);
}

} // namespace orvex
