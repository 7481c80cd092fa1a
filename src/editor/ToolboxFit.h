#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace orvex {

// Where the toolbox window goes and how large it is, in the screen's
// logical pixels, decorations included.
struct ToolboxBounds {
    QSize size;
    QPoint position;
    bool operator==(const ToolboxBounds &) const = default;
};

// The size the toolbox takes on a screen whose free area is `available`:
// the asked size where it fits; on a lower screen as high as the free area,
// and wider by `scrollBarWidth` so that the scrolling tools keep their room
// (0 while collapsed: nothing scrolls then).
QSize fittedToolboxSize(QSize asked, QSize available, int scrollBarWidth);

// Where a window frame goes to lie inside `available`: moved back in from
// the right and bottom first, then the left and top, so that a frame larger
// than the screen shows its top-left corner.
QPoint keptOnScreen(QRect frame, QRect available);

// Both together: the toolbox asking for `asked` with its frame at `at`.  An
// empty `available` (no screen known) keeps both as they are.
ToolboxBounds fitToolbox(QSize asked, QPoint at, QRect available, int scrollBarWidth);

} // namespace orvex
