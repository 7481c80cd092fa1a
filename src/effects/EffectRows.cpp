#include "effects/EffectRows.h"

#include "base/Parallel.h"

#include <algorithm>
#include <vector>

namespace orvex {

void ensureEffectFormat(QImage &image)
{
    if (!image.isNull() && image.depth() != 32)
        image = image.convertToFormat(QImage::Format_RGB32);
}

void forEachRowBand(int y0, int y1, qint64 pixelsPerRow, const std::function<void(int, int)> &fn)
{
    const int rows = y1 - y0;
    if (rows <= 0)
        return;
    // Below about a quarter megapixel starting a thread costs more than it
    // saves (the dialog previews are at most 136 x 96).
    constexpr qint64 kMinPixelsPerThread = 1 << 18;
    const qint64 total = qint64(rows) * std::max<qint64>(pixelsPerRow, 1);
    int threads = int(std::min<qint64>(workerThreads(), total / kMinPixelsPerThread));
    threads = std::clamp(threads, 1, std::min(rows, 16));
    runRanges(y0, y1, threads, [&](std::int64_t a, std::int64_t b) { fn(int(a), int(b)); });
}

void mapChannels(QImage &bitmap, const quint8 *blue, const quint8 *green, const quint8 *red, int y0, int y1)
{
    ensureEffectFormat(bitmap);
    if (bitmap.isNull())
        return;
    if (y1 < 0 || y1 > bitmap.height())
        y1 = bitmap.height();
    const int w = bitmap.width();
    const RowAccess rows(bitmap);
    y0 = std::max(0, y0);
    if (qint64(w) * (y1 - y0) < 65536) {
        for (int y = y0; y < y1; ++y) {
            quint32 *p = reinterpret_cast<quint32 *>(rows[y]);
            for (int x = 0; x < w; ++x) {
                const quint32 v = p[x];
                p[x] = (v & 0xFF000000u) | (quint32(red[(v >> 16) & 0xFF]) << 16) |
                       (quint32(green[(v >> 8) & 0xFF]) << 8) | blue[v & 0xFF];
            }
        }
        return;
    }
    // Blue and green are looked up together in one table of byte pairs,
    // which saves a third of the lookups on large pictures.
    std::vector<quint16> pairs(65536);
    for (int g = 0; g < 256; ++g)
        for (int b = 0; b < 256; ++b)
            pairs[size_t(g) << 8 | size_t(b)] = quint16(green[g] << 8 | blue[b]);
    forEachRowBand(y0, y1, w, [&](int a, int b) {
        const quint16 *gb = pairs.data();
        for (int y = a; y < b; ++y) {
            quint32 *p = reinterpret_cast<quint32 *>(rows[y]);
            for (int x = 0; x < w; ++x) {
                const quint32 v = p[x];
                p[x] = (v & 0xFF000000u) | (quint32(red[(v >> 16) & 0xFF]) << 16) | gb[v & 0xFFFF];
            }
        }
    });
}

} // namespace orvex
