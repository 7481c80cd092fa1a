#pragma once

#include <QImage>
#include <QString>

namespace orvex {

constexpr int kRgbPositionMax = 32;
constexpr int kRgbPositionDefault = 16;

// The offset of track bar position p: -255 at 0, 16 (p - 16) for 1..31,
// 255 at 32.  Positions outside 0..32 count as the nearest end.
int RgbShiftTable(int position);

// Adds the three offsets to red, green and blue of every pixel, each sum
// clamped to 0..255 (rows [y0, y1)).
void RgbShift(QImage &bitmap, int redPosition, int greenPosition, int bluePosition, int y0 = 0, int y1 = -1);

// The value panel's text: the offset as a signed decimal integer.
QString rgbShiftText(int position);

} // namespace orvex
