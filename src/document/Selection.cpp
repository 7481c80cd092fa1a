/*
 * Turns the polygon into its outline segments, turns a frame's geometry into a picture-space
 * selection, and formats sizes for the status panel.
 */
#include "document/Selection.h"

namespace orvex {

QVector<QLine> Selection::outlineSegments() const
{
    QVector<QLine> out;
    const int count = pointCount();
    // A closed polygon repeats its first vertex at the end, so that copy is not counted. Four
    // points A B C A give vertices 3, the segments AB and BC, then the closing segment CA.
    const int vertices = PolygonClosed ? count - 1 : count;
    for (int i = 0; i + 1 < vertices; ++i)
        out.append(QLine(PolygonPoints[i], PolygonPoints[i + 1]));
    // The closing segment is drawn only for a real polygon (three vertices
    // or more); see closePolygon().
    if (PolygonClosed && count > 3)
        out.append(QLine(PolygonPoints[vertices - 1], PolygonPoints[0]));
    if (RubberLine)
        out.append(*RubberLine);
    return out;
}

void setSelectionFromFrame(Selection &s, const FrameRect &frame, QPoint origin)
{
    // A frame at left 10, width 50 and origin (0, 0) gives Left 11 and Right 59, a selection 48
    // pixels wide.
    s.Left = frame.left + 1 - origin.x();
    s.Top = frame.top + 1 - origin.y();
    s.Right = frame.left + frame.width - 1 - origin.x();
    s.Bottom = frame.top + frame.height - 1 - origin.y();
}

QString sizeText(int width, int height)
{
    return QString::number(width) + QStringLiteral(" x ") + QString::number(height);
}

} // namespace orvex
