#include "effects/EffectRows.h"

#include <algorithm>
#include <thread>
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
    int threads = int(std::min<qint64>(std::max(1u, std::thread::hardware_concurrency()), total / kMinPixelsPerThread));
    threads = std::clamp(threads, 1, std::min(rows, 16));
    if (threads == 1) {
        fn(y0, y1);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    const int band = (rows + threads - 1) / threads;
    for (int t = 1; t < threads; ++t) {
        const int a = y0 + t * band, b = std::min(y1, a + band);
        if (a < b)
            helpers.emplace_back(fn, a, b);
    }
    fn(y0, std::min(y1, y0 + band));
    for (std::thread &h : helpers)
        h.join();
}

} // namespace orvex
