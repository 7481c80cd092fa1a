#pragma once

#include "editor/CaptureViewLogic.h"
#include "editor/tools/ToolTypes.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <limits>
#include <optional>

// The zoom window without its window: a part of the capture enlarged by a
// whole factor, an optional pixel grid, and pixel-by-pixel pencil, eraser,
// restore and eye dropper on an edited copy that is published back onto the
// capture.

namespace orvex {

constexpr int kMinZoomScale = 1;
constexpr int kMaxZoomScale = 15;

// ComboBox1's items: "100%" to "1500%".
QStringList zoomScaleItems();

// The grid lines of a paint box of `size` at `scale`: one line at a - 1 for
// every multiple a of the scale below the box's height (rows) and width
// (columns), only those in from..to - 1 (a part being drawn).  None at 100%.
QVector<int> zoomGridLines(int extent, int scale, int from = 0, int to = std::numeric_limits<int>::max());

// The toolbox state the zoom window reads.
struct ZoomTools {
    EditorTool tool = EditorTool::Select;
    bool eyeDropperOn = false;
    DrawPen pen; // PenColor, PenWidth
};

struct ZoomUpdate {
    bool published = false;   // the working copy went onto CaptureImage: repaint the view and DrawImage
    bool repaint = false;     // repaint the view and DrawImage
    bool pushHistory = false; // PushHistory(CaptureImage)
    bool activate = false;    // the zoom window becomes the active window
    ViewCursor cursor = ViewCursor::Unchanged;
    std::optional<QRgb> swatch; // the eye dropper colour for the toolbox swatch
    // Eye dropper release: the new PenColor; ButPipi is released, the eye
    // dropper ends and the toolbox's line preview is redrawn.
    std::optional<QRgb> penColour;
    bool eyeDropperEnds = false;
};

class ZoomSession {
public:
    // Showing the window: ZoomArea is the Selection (right and bottom
    // exclusive); the working copy and the source copy are filled from the
    // capture; the scale goes back to 100%.
    void show(const QImage &capture, const QRect &area);

    // BRefresh (also after strokes, clears, undo and redo while shown): the
    // area becomes the Selection when that is narrower or lower than the
    // window, else it stays; both copies are refilled from the capture.
    void refresh(const QImage &capture, const QRect &selection, QSize windowSize);

    // ComboBox1's index 0..14 (100% .. 1500%).  The copies are not changed.
    void setScaleIndex(int index);
    int scaleIndex() const { return m_scale - 1; }
    int scale() const { return m_scale; }

    void toggleGrid() { m_grid = !m_grid; }
    bool grid() const { return m_grid; }

    QRect area() const { return m_area; }
    // DrawImage's size: the area's size times the scale.
    QSize paintSize() const { return m_area.size() * m_scale; }
    // The working-copy pixel under a paint-box position (rounded down, so
    // positions left of or above the box give negative pixels).
    QPoint pixelAt(QPoint paintPos) const;

    const QImage &working() const { return m_working; }
    const QImage &source() const { return m_source; }

    // What DrawImage shows: the working copy enlarged, and above 100% with
    // the grid on, the grid lines inverted (the rows first, then the
    // columns, so a crossing is inverted twice).
    QImage render() const;
    // The same for one part of the paint box only (cut to the box): a whole
    // capture at 1500% would not fit in memory, so the window draws just
    // what is exposed.
    QImage render(const QRect &part) const;
    // The picture's colour under a paint-box position, whatever the grid
    // draws over it; none outside.
    std::optional<QRgb> colourUnder(QPoint paintPos) const;

    // Mouse on DrawImage, positions in paint-box pixels.  A left press with
    // Pencil or Erase (eye dropper off) starts drawing; the pencil puts down
    // the pixel under the pointer at once.  A right press with any tool starts
    // restoring.
    ZoomUpdate press(bool rightButton, QPoint paintPos, const ZoomTools &tools);
    // Restoring copies the pixel back from the source copy; the pencil draws
    // to the pixel; the eraser copies a square of side 2 x PenWidth from
    // OriginalImage; each publishes at once.  The eye dropper reads the
    // picture's colour under the pointer (never a grid line's).
    ZoomUpdate move(QPoint paintPos, const ZoomTools &tools, QImage &capture, const QImage &original);
    // A pencil stroke, or a restore with the Pencil tool, is published and
    // recorded; eraser strokes and restores with other tools (published as
    // they went) are recorded as one step.  The eye dropper hands its colour
    // to PenColor.
    ZoomUpdate release(QPoint paintPos, const ZoomTools &tools, QImage &capture);

    bool drawing() const { return m_drawing; }
    bool restoring() const { return m_restoring; }

    // Copies what was drawn in the working copy since the last publish onto
    // the capture, at the same place of the area.
    void publish(QImage &capture);

private:
    QRect m_area;
    QImage m_working;
    QImage m_source;
    int m_scale = 1;
    bool m_grid = false;
    bool m_drawing = false;
    bool m_restoring = false;
    QPoint m_pressPoint;
    QPoint m_penPos;
    // The part of the working copy drawn on and not yet published.
    QRect m_dirty;
    std::optional<QRgb> m_dropperColour;
};

} // namespace orvex
