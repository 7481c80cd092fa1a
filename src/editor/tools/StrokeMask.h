#pragma once

#include "document/Regions.h"
#include "editor/tools/ToolTypes.h"

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <initializer_list>

namespace orvex {

// The pixels one figure covers, each at most once, collected before any of
// them is drawn.  A reversible pen then changes every pixel exactly once, so
// drawing the same mask again in PenMode::NotXor gives the picture back even
// where the figure crosses itself, and the copy pen covers the same pixels as
// the rubber band it replaces.
//
// Only the pixels inside `bounds` (image pixels) are kept.  The mask is a list
// of row runs, so a thin outline across the whole capture costs its own
// pixels, not its bounding box; only wide pens are rasterised over their box.
class StrokeMask {
public:
    StrokeMask() = default;
    explicit StrokeMask(QRect bounds);

    QRect bounds() const { return m_bounds; }
    bool isEmpty() const;
    bool contains(int x, int y) const;
    qint64 count() const;

    void plot(int x, int y);

    // A line as the platform draws it.  Width 1 (or less): a Bresenham walk
    // that leaves the end point out, so consecutive segments of a polyline
    // meet without a doubly drawn pixel and a line to the same point draws
    // nothing.  Wider: a round-capped stroke of that width through the pixel
    // centres (a zero-length one is a dot).
    void addLine(QPoint from, QPoint to, int width);

    // Every pixel of the area.
    void addArea(const RegionSpans &area);

    // The one-pixel rim of the area: its pixels that have a left, right, upper
    // or lower neighbour outside it.
    void addRim(const RegionSpans &area);

    // A round-joined, round-capped stroke of the path (image pixel
    // coordinates, pixel centres at +0.5) with the given width; width 0
    // fills the path instead.
    void addStroke(const QPainterPath &path, int width);

    // Changes every pixel of the mask that lies in `image` (32 bits per pixel;
    // the fourth byte is kept).  Copy sets the colour; NotXor sets NOT(colour
    // XOR pixel).
    void apply(QImage &image, QRgb colour, PenMode mode) const;

    // The covered pixels as sorted, non-overlapping runs.
    const QVector<Span> &runs() const;

private:
    void addRun(int y, int x0, int x1);

    QRect m_bounds;
    // Runs as they were added; sorted and merged on first read.
    mutable QVector<Span> m_runs;
    mutable bool m_normal = true;
};

// The box around the points, grown by `margin` on every side and clipped to
// the picture: where a figure of that pen width can reach.
QRect figureBounds(const QImage &image, std::initializer_list<QPoint> points, int margin);

// A closed figure (rectangle, ellipse, rounded rectangle) whose filled area
// is `area`.  With a 1-pixel pen its outline is the rim of the area, so the
// outline runs through the area's extreme pixels exactly; a wider pen strokes
// `centreLine` (the same outline through the pixel centres).
StrokeMask closedFigureMask(const QImage &image, const RegionSpans &area, const QPainterPath &centreLine, int width);

// The box with corners a and b as the platform's figure calls take it: the
// corners in either order, the pixels from the smaller corner up to but not
// including the larger one's column and row.
QRect figureBox(QPoint a, QPoint b);

} // namespace orvex
