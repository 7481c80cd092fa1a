#pragma once

#include <QRect>
#include <QSize>

namespace orvex {

// Moves the selection frame one pixel in the direction (dx, dy), each -1, 0
// or 1, as long as it stays on the view: right only while its right edge
// (left + width) is left of the view's width, left only while its left is
// above 0, and the same for top and bottom.  A direction that would leave
// the view is dropped; the other one still applies.
QRect nudgeFrame(const QRect &frame, int dx, int dy, const QSize &view);

} // namespace orvex
