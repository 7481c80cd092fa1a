#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <optional>

namespace orvex {

// The shape chosen with the toolbox's shape buttons.  None (nothing chosen
// yet) behaves like Rectangle everywhere except that it does not make the
// next press erase a polygon outline.
enum class SelectionShape { None, Rectangle, RoundRect, Ellipse, Polygon };

// What the selection frame (Shape1) draws.  Nothing is used while a polygon is
// chosen: the frame is then 0 x 0 and invisible.
enum class FrameShape { Rectangle, RoundRect, Ellipse, Nothing };

// Geometry of a control as the window sees it: left, top, width, height.
struct FrameRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const FrameRect &) const = default;
};

// The selected part of CaptureImage.  Right and Bottom are exclusive.
struct Selection {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    SelectionShape Shape = SelectionShape::None;
    bool PartSelected = false;

    // Polygon: the vertices in click order, followed by the first vertex again
    // once the polygon is closed.
    QVector<QPoint> PolygonPoints;
    bool PolygonClosed = false;
    // Bounding box of a closed polygon: left, top, max x - min x, max y - min y.
    int PolygonLeft = 0;
    int PolygonTop = 0;
    int PolygonWidth = 0;
    int PolygonHeight = 0;
    // The vertices relative to the bounding box's top-left corner.
    QVector<QPoint> PolygonOffsets;
    // The rubber line from the last vertex to the pointer that is currently
    // drawn into CaptureImage, if any (only while a polygon is being built).
    std::optional<QLine> RubberLine;

    int width() const { return Right - Left; }
    int height() const { return Bottom - Top; }
    int pointCount() const { return int(PolygonPoints.size()); }
    void setRect(int left, int top, int right, int bottom)
    {
        Left = left;
        Top = top;
        Right = right;
        Bottom = bottom;
    }
    QRect rect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }

    // The pixel-exact list of outline segments that are drawn (reversibly)
    // into CaptureImage for the polygon as it stands: one segment between
    // consecutive vertices, the closing segment once a polygon with three or
    // more vertices is closed, and the live rubber line.  Drawing each of them
    // once more removes the outline.
    QVector<QLine> outlineSegments() const;
};

// The frame interior rule: one pixel in from each side of the frame, whatever
// its pen width.  `origin` is the top-left corner of ScreenPaint in the
// frame's coordinate system, so that the result is in picture coordinates.
void setSelectionFromFrame(Selection &s, const FrameRect &frame, QPoint origin = QPoint(0, 0));

// "W x H" as the status panel shows sizes.
QString sizeText(int width, int height);

} // namespace orvex
