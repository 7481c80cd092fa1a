#pragma once

#include <QImage>
#include <QLocale>
#include <QString>

#include <array>

namespace orvex {

constexpr int kGammaPositionMax = 48;
constexpr int kGammaPositionDefault = 8;

// The gamma of track bar position p: (p + 2) x 0.1, so 0.2 .. 5.0; 1.0 at 8.
double gammaForPosition(int position);

// What one byte becomes: trunc(255 x (v / 255)^(1 / gamma) + 0.5).
quint8 gammaByte(int v, double gamma);

// gammaByte for all 256 values at one position.
std::array<quint8, 256> gammaTable(int position);

// Gamma correction in place of the blue, green and red bytes of every pixel
// of a 32-bit image (rows [y0, y1), all rows by default).
void GammaTransform(QImage &bitmap, int position, int y0 = 0, int y1 = -1);

// The value panel's text: the gamma in the general format, up to 15
// significant digits ("1" at position 8, "0.3" at position 1).
QString gammaText(int position, const QLocale &locale = QLocale::system());

} // namespace orvex
