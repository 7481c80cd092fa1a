#include "editor/toolbox/Magnifier.h"

#include <algorithm>
#include <vector>

namespace orvex::magnifier {

QRect square(QPoint p, int level)
{
    const int l = std::clamp(level, MinLevel, MaxLevel);
    return QRect(QPoint(p.x() + l - 10, p.y() + l - 10), QPoint(p.x() - l + 10 - 1, p.y() - l + 10 - 1));
}

void magnifyInto(QImage &target, const QImage &source, QPoint p, int level, QRgb outside)
{
    Q_ASSERT(target.format() == QImage::Format_RGB32);
    const int w = target.width();
    const int h = target.height();
    if (w <= 0 || h <= 0)
        return;
    const QRect sq = square(p, level);
    const QRgb fill = outside | 0xFF000000u;

    // Only the covered part of the source is converted when it is not a
    // 32-bit picture; the capture itself is used in place.
    const QRect covered = sq & source.rect();
    const bool direct = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32 ||
                        source.format() == QImage::Format_ARGB32_Premultiplied;
    QImage converted;
    const QImage *src = &source;
    QPoint origin(0, 0);
    if (!direct && !covered.isEmpty()) {
        converted = source.copy(covered).convertToFormat(QImage::Format_RGB32);
        src = &converted;
        origin = covered.topLeft();
    }

    // Column map: source column per target column, -1 outside the picture.
    std::vector<int> columns(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        const int sx = sq.left() + static_cast<int>(static_cast<qint64>(x) * sq.width() / w);
        columns[static_cast<size_t>(x)] = covered.isEmpty() || sx < covered.left() || sx > covered.right()
                                              ? -1
                                              : sx - origin.x();
    }
    for (int y = 0; y < h; ++y) {
        auto *out = reinterpret_cast<QRgb *>(target.scanLine(y));
        const int sy = sq.top() + static_cast<int>(static_cast<qint64>(y) * sq.height() / h);
        if (covered.isEmpty() || sy < covered.top() || sy > covered.bottom()) {
            std::fill(out, out + w, fill);
            continue;
        }
        const auto *in = reinterpret_cast<const QRgb *>(src->constScanLine(sy - origin.y()));
        for (int x = 0; x < w; ++x) {
            const int sx = columns[static_cast<size_t>(x)];
            out[x] = sx < 0 ? fill : (in[sx] | 0xFF000000u);
        }
    }
}

int wheelStep(int scrollLines)
{
    return scrollLines > 0 ? 120 / scrollLines : 0;
}

int levelAfterWheel(int level, int delta, int step)
{
    level = std::clamp(level, MinLevel, MaxLevel);
    if (delta == 0) // a message without vertical movement (a sideways wheel)
        return level;
    // With a step of 0 these loops end only at the limits, as intended.
    while (delta >= step) {
        delta -= step;
        if (level > MaxLevel - 1)
            break;
        ++level;
    }
    while (delta <= -step) {
        delta += step;
        if (level < MinLevel + 1)
            break;
        --level;
    }
    return level;
}

} // namespace orvex::magnifier
