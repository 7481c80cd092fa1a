#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

namespace orvex::magnifier {

// The level runs from a wide view (-36: 92 source pixels across) to the
// strongest enlargement (8: 4 pixels across); 0 shows 20.
constexpr int MinLevel = -36;
constexpr int MaxLevel = 8;

// The source square around (x, y): left x + L - 10, top y + L - 10, right
// x - L + 10, bottom y - L + 10, right and bottom exclusive.
QRect square(QPoint p, int level);

// Stretches the square around p onto all of target (nearest neighbour).
// Pixels of the square that lie outside source come out as outside.  Target
// must be Format_RGB32; it keeps its size.
void magnifyInto(QImage &target, const QImage &source, QPoint p, int level, QRgb outside);

// Wheel delta per level step: 120 / scroll lines, 0 when the system scrolls
// no lines (one wheel message then runs the level to its limit).
int wheelStep(int scrollLines);

// The level after one wheel message of the given signed delta.  Each message
// is taken on its own: a delta smaller than the step changes nothing.
int levelAfterWheel(int level, int delta, int step);

} // namespace orvex::magnifier
