#pragma once

#include <QImage>

namespace orvex::test {

// A picture whose every pixel names its own position, so that any shift,
// mirror or stray copy shows in a comparison.
inline quint32 patternAt(int x, int y)
{
    return 0xFF000000u | (quint32(x) << 12) | quint32(y);
}

inline QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = patternAt(x, y);
    }
    return img;
}

inline quint32 at(const QImage &img, int x, int y)
{
    return reinterpret_cast<const quint32 *>(img.constScanLine(y))[x];
}

} // namespace orvex::test
