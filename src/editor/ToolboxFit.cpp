/*
 * Sizes and places the toolbox: its size is fitted to the screen's free height first, then its
 * frame is pushed back inside the free area.
 */
#include "editor/ToolboxFit.h"

#include <algorithm>

namespace orvex {

QSize fittedToolboxSize(QSize asked, QSize available, int scrollBarWidth)
{
    if (available.isEmpty() || asked.height() <= available.height())
        return asked;
    // Example: asked 200x900 on an 800-high area with a 16-pixel bar gives 216x800.
    return QSize(asked.width() + scrollBarWidth, available.height());
}

QPoint keptOnScreen(QRect frame, QRect available)
{
    QPoint at = frame.topLeft();
    // QRect::right() is left + width - 1, hence the +1: a 200-wide frame at x 1800 on an area
    // ending at 1919 moves to 1720.
    if (frame.right() > available.right())
        at.setX(available.right() - frame.width() + 1);
    if (frame.bottom() > available.bottom())
        at.setY(available.bottom() - frame.height() + 1);
    at.setX(std::max(at.x(), available.left()));
    at.setY(std::max(at.y(), available.top()));
    return at;
}

ToolboxBounds fitToolbox(QSize asked, QPoint at, QRect available, int scrollBarWidth)
{
    if (!available.isValid() || available.isEmpty())
        return {asked, at};
    const QSize size = fittedToolboxSize(asked, available.size(), scrollBarWidth);
    return {size, keptOnScreen(QRect(at, size), available)};
}

} // namespace orvex
