#pragma once

#include <QImage>

namespace orvex::iconmask {

// The AND mask of an icon image: one bit per pixel, set where the screen
// shows through.

inline QImage newMask(int w, int h)
{
    QImage m(w, h, QImage::Format_Mono);
    if (!m.isNull()) {
        m.setColorTable({0xFF000000u, 0xFFFFFFFFu});
        m.fill(0);
    }
    return m;
}

inline bool maskBit(const QImage &mask, int x, int y)
{
    return (mask.constScanLine(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

inline void setMaskBit(QImage &mask, int x, int y)
{
    mask.scanLine(y)[x >> 3] |= uchar(0x80 >> (x & 7));
}

} // namespace orvex::iconmask
