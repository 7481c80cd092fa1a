/*
 * Takes the polygon outline off the picture for as long as an OutlineLift lives, using the
 * self-inverse not-xor pen: the constructor draws the stored segments once, and the destructor
 * draws the same segments again.
 */
#include "document/OutlineLift.h"

namespace orvex {

OutlinePen frameOutlinePen(const Settings &settings)
{
    OutlinePen pen;
    pen.colour = rgbFromColour(settings.FrameColor);
    pen.width = settings.FrameWidth;
    return pen;
}

OutlineLift::OutlineLift(QImage &picture, const Selection &selection, const OutlinePen &pen, QPoint offset)
    : m_picture(picture), m_pen(pen), m_offset(offset)
{
    // Exactly the segments that erasing the outline draws again.
    if (picture.isNull() || picture.depth() != 32)
        return;
    // The segments are kept here, so the destructor redraws exactly what was erased even if the
    // selection changes in the meantime.
    m_segments = selection.outlineSegments();
    drawNotXorSegments(m_picture, m_segments, m_pen, m_offset);
}

OutlineLift::~OutlineLift()
{
    if (!m_segments.isEmpty() && !m_picture.isNull() && m_picture.depth() == 32)
        drawNotXorSegments(m_picture, m_segments, m_pen, m_offset);
}

} // namespace orvex
