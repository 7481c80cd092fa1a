/*
 * Helpers shared by the effect tests: reproducible pixel pictures and raw access to pixels as
 * 32-bit words. The pictures set all four bytes of each pixel, so the tests can see whether an
 * effect keeps the fourth byte.
 */
#pragma once

#include <QImage>

#include <cstdint>

namespace effects_test {

// A reproducible picture of pseudo-random pixels, the fourth byte included.
inline QImage noise(int w, int h, quint32 seed = 1)
{
    QImage img(w, h, QImage::Format_RGB32);
    // Each step of the shift and xor sequence gives the next pixel, so the same seed always
    // rebuilds the same picture. For seed 0 the state starts at 1, not at 0, where the sequence
    // would stay.
    quint32 s = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y) {
        quint32 *row = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            row[x] = s;
        }
    }
    return img;
}

// Every 24-bit colour once (4096 x 4096), with a varying fourth byte.
inline QImage allColours()
{
    QImage img(4096, 4096, QImage::Format_RGB32);
    for (int y = 0; y < 4096; ++y) {
        quint32 *row = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < 4096; ++x) {
            // c runs from 0 to 4096 * 4096 - 1, which is each 24-bit colour once.
            const quint32 c = quint32(y) * 4096 + quint32(x);
            // The fourth byte is the low byte of c * 7: c = 1 gives 7.
            row[x] = ((c * 7u) << 24) | c;
        }
    }
    return img;
}

inline quint32 px(const QImage &img, int x, int y)
{
    // Reads the pixel as a raw word, so it expects a 32-bit-per-pixel format and coordinates
    // inside the image.
    return reinterpret_cast<const quint32 *>(img.constScanLine(y))[x];
}
inline void setPx(QImage &img, int x, int y, quint32 v)
{
    reinterpret_cast<quint32 *>(img.scanLine(y))[x] = v;
}
inline quint32 rgb(int r, int g, int b)
{
    // The fourth byte is always 0xFF, so colours built here match pixels of a filled RGB32 image.
    return 0xFF000000u | (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
}

} // namespace effects_test
