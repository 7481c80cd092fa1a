#pragma once

#include <QImage>
#include <QLine>
#include <QPoint>
#include <QVector>
#include <cstdint>

namespace orvex {

// The pen of the selection frame, used for every reversible outline.
struct OutlinePen {
    QRgb colour = 0xFFFF0000; // opaque red
    int width = 1;
};

// A settings colour (0x00BBGGRR) as an opaque QRgb.
inline QRgb rgbFromColour(std::uint32_t colour)
{
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// Draws the line from `from` towards `to` in the "not xor" pen mode: every
// pixel becomes NOT(pen XOR pixel), so drawing the same line twice restores
// the picture exactly.  Like the platform's line drawing the end point itself
// is left out, so a line from a point to itself draws nothing and the
// segments of a polyline meet without a doubly drawn pixel.  A white pen
// changes nothing; a black one inverts.  Width 1 (or less) uses an exact
// Bresenham walk; wider pens stroke a flat-capped line.  `offset` is added to
// both points.  The image must have 32 bits per pixel; its fourth byte is
// kept.
void drawNotXorLine(QImage &image, QPoint from, QPoint to, const OutlinePen &pen, QPoint offset = QPoint());

// Draws each segment with drawNotXorLine.
void drawNotXorSegments(QImage &image, const QVector<QLine> &segments, const OutlinePen &pen, QPoint offset = QPoint());

} // namespace orvex
