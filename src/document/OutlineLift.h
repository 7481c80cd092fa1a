#pragma once

#include "base/Settings.h"
#include "document/NotXorPen.h"
#include "document/Selection.h"

#include <QImage>
#include <QLine>
#include <QPoint>
#include <QVector>

namespace orvex {

// The pen the selection frame and the polygon outline are drawn with.
OutlinePen frameOutlinePen(const Settings &settings);

// A polygon's outline stays drawn into CaptureImage, reversibly, until the
// next press erases it.  A change of the pixels under it (an effect, a pixel
// put back in the zoom window) would transform or overwrite the outline
// with them, and erasing it afterwards would leave its trace.  While an
// OutlineLift lives the outline is off the picture; at its end it is drawn
// back over whatever the picture then holds, so that erasing still gives
// back that picture exactly.  Record a change while the outline is off.
class OutlineLift {
public:
    OutlineLift(QImage &picture, const Selection &selection, const OutlinePen &pen, QPoint offset = QPoint());
    ~OutlineLift();
    OutlineLift(const OutlineLift &) = delete;
    OutlineLift &operator=(const OutlineLift &) = delete;

    // Whether there was an outline to take off.
    bool lifted() const { return !m_segments.isEmpty(); }

private:
    QImage &m_picture;
    QVector<QLine> m_segments;
    OutlinePen m_pen;
    QPoint m_offset;
};

} // namespace orvex
