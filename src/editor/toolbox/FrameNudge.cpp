/*
 * Steps a frame one pixel on each axis by the sign of dx and dy, dropping any step that would
 * cross the view's edges.
 */
#include "editor/toolbox/FrameNudge.h"

namespace orvex {

QRect nudgeFrame(const QRect &frame, int dx, int dy, const QSize &view)
{
    QRect r = frame;
    if (dx > 0 && r.left() + r.width() < view.width())
        r.translate(1, 0);
    else if (dx < 0 && r.left() > 0)
        r.translate(-1, 0);
    if (dy > 0 && r.top() + r.height() < view.height())
        r.translate(0, 1);
    else if (dy < 0 && r.top() > 0)
        r.translate(0, -1);
    return r;
}

} // namespace orvex
