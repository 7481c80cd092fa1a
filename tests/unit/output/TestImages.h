/*
 * Makes deterministic test pictures for the encoder tests. Both functions step the same linear
 * congruential generator from a seed, so equal arguments always give equal pictures. screenLike
 * fills the top third with a flat colour, the middle third with a gradient and the bottom third
 * with noise, then draws a yellow diagonal and a red rectangle over them. noise gives every
 * channel of every pixel a random value from a chosen number of levels.
 */
#pragma once

#include <QImage>
#include <QPainter>
#include <cstdint>

namespace testimages {

// A small deterministic picture with what screens hold: flat areas, a
// gradient, hard edges and noise.
inline QImage screenLike(int w, int h, std::uint32_t seed = 1)
{
    QImage img(w, h, QImage::Format_RGB32);
    std::uint32_t s = seed;
    auto rnd = [&s] {
        s = s * 1664525u + 1013904223u;
        // The top 8 bits: 0..255.
        return s >> 24;
    };
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (y < h / 3)
                row[x] = qRgb(30, 30, 30); // a dark panel
            else if (y < 2 * h / 3)
                row[x] = qRgb(x * 255 / std::max(1, w - 1), y * 255 / std::max(1, h - 1), 128); // gradient
            else
                row[x] = qRgb(int(rnd()), int(rnd()), int(rnd())); // noise
        }
    }
    QPainter p(&img);
    p.setPen(QColor(250, 200, 10));
    p.drawLine(0, 0, w - 1, h - 1);
    // The + 1 keeps the rectangle at least one pixel on each side: w = 3 gives w / 5 = 0 and a
    // width of 1.
    p.fillRect(w / 4, h / 4, w / 5 + 1, h / 6 + 1, QColor(200, 0, 0));
    return img;
}

// Only random colours.
inline QImage noise(int w, int h, std::uint32_t seed = 7, int levels = 256)
{
    QImage img(w, h, QImage::Format_RGB32);
    std::uint32_t s = seed;
    auto rnd = [&s, levels] {
        s = s * 1664525u + 1013904223u;
        // Values are spread evenly over 0..255: levels 2 gives 0 or 255, and levels 4 gives 0, 85,
        // 170 or 255.
        return int((s >> 24) % std::uint32_t(levels)) * (255 / std::max(1, levels - 1));
    };
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb(rnd(), rnd(), rnd());
    }
    return img;
}

} // namespace testimages
