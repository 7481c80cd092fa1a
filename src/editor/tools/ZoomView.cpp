/*
 * Keeps the zoom window's editing session. Show and refresh copy the area of the capture into a
 * working copy and an unchanging source copy, and render enlarges the working copy by the whole
 * scale, with an optional inverted grid. Press, move and release edit the working copy pixel by
 * pixel, and each edit grows m_dirty, which publish copies back to the capture at the area's
 * offset. Press sets m_drawing or m_restoring and release clears both; move reads them to choose
 * drawing, erasing, restoring or just repainting. The returned ZoomUpdate says what the window
 * must repaint, record or hand to the toolbox.
 */
#include "editor/tools/ZoomView.h"

#include "editor/tools/EraseTool.h"
#include "editor/tools/PencilTool.h"
#include "editor/tools/PixelCopy.h"

#include <algorithm>

namespace orvex {

QStringList zoomScaleItems()
{
    // Index i holds scale i + 1, as setScaleIndex expects, so item 0 is "100%" and item 14 is
    // "1500%".
    QStringList items;
    for (int i = kMinZoomScale; i <= kMaxZoomScale; ++i)
        items << QString::number(i * 100) + QLatin1Char('%');
    return items;
}

QVector<int> zoomGridLines(int extent, int scale, int from, int to)
{
    QVector<int> lines;
    // At 100% no lines are drawn, and the check also keeps the loop's step positive.
    if (scale <= 1)
        return lines;
    for (int a = (std::max(from, 0) / scale + 1) * scale; a < extent && a - 1 < to; a += scale)
        lines.append(a - 1);
    return lines;
}

namespace {

QImage copyOf(const QImage &capture, const QRect &area)
{
    // An empty area leaves the copies null, and render and colourUnder then return nothing.
    if (area.isEmpty())
        return QImage();
    QImage out(area.size(), QImage::Format_RGB32);
    // Any pixel that copyPixels does not write stays opaque black.
    out.fill(0xFF000000u);
    copyPixels(out, QPoint(0, 0), capture, area);
    return out;
}

int floorDiv(int n, int d)
{
    // Rounds toward minus infinity, not toward zero: -1 / 4 gives -1, so a position just left of
    // the box is pixel -1 rather than 0. The divisor must be positive.
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

void putPixel(QImage &img, QPoint p, QRgb colour)
{
    // Points outside the image are ignored, and the written colour is always made opaque.
    if (img.rect().contains(p))
        reinterpret_cast<QRgb *>(img.scanLine(p.y()))[p.x()] = colour | 0xFF000000u;
}

} // namespace

void ZoomSession::show(const QImage &capture, const QRect &area)
{
    // Normalizing gives an area dragged right-to-left or bottom-to-top a positive size.
    m_area = area.normalized();
    m_scale = 1;
    m_working = copyOf(capture, m_area);
    // The source copy keeps the pixels as taken, and restoring reads from it.
    m_source = m_working.copy();
    m_dirty = QRect();
    m_drawing = m_restoring = false;
}

void ZoomSession::refresh(const QImage &capture, const QRect &selection, QSize windowSize)
{
    // The area changes only when the selection is smaller than the window in width or height.
    if (selection.width() < windowSize.width() || selection.height() < windowSize.height())
        m_area = selection.normalized();
    m_working = copyOf(capture, m_area);
    m_source = m_working.copy();
    m_dirty = QRect();
}

void ZoomSession::setScaleIndex(int index)
{
    // An out-of-range index is clamped: -1 gives 100% and 20 gives 1500%.
    m_scale = std::clamp(index + 1, kMinZoomScale, kMaxZoomScale);
}

QPoint ZoomSession::pixelAt(QPoint paintPos) const
{
    return QPoint(floorDiv(paintPos.x(), m_scale), floorDiv(paintPos.y(), m_scale));
}

QImage ZoomSession::render() const
{
    return render(QRect(QPoint(0, 0), paintSize()));
}

QImage ZoomSession::render(const QRect &part) const
{
    const QSize size = paintSize();
    // A part reaching past the paint box is cut to it, and nothing is returned when no part is
    // left.
    const QRect r = part.intersected(QRect(QPoint(0, 0), size));
    if (m_working.isNull() || r.isEmpty())
        return QImage();
    QImage out(r.size(), QImage::Format_RGB32);
    for (int y = 0; y < r.height(); ++y) {
        // Each output row reads working row (top + y) / scale. At scale 3 with a part top of 7,
        // paint rows 7 and 8 read row 2 and row 9 reads row 3.
        const auto *in = reinterpret_cast<const QRgb *>(m_working.constScanLine((r.top() + y) / m_scale));
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < r.width(); ++x)
            row[x] = in[(r.left() + x) / m_scale];
    }
    if (m_grid && m_scale > 1) {
        // XOR with 0x00FFFFFF inverts red, green and blue and keeps alpha. The bound is bottom() +
        // 1 because QRect's bottom is inclusive.
        for (int y : zoomGridLines(size.height(), m_scale, r.top(), r.bottom() + 1)) {
            auto *row = reinterpret_cast<QRgb *>(out.scanLine(y - r.top()));
            for (int x = 0; x < r.width(); ++x)
                row[x] ^= 0x00FFFFFFu;
        }
        const QVector<int> columns = zoomGridLines(size.width(), m_scale, r.left(), r.right() + 1);
        for (int y = 0; y < r.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x : columns)
                row[x - r.left()] ^= 0x00FFFFFFu;
        }
    }
    return out;
}

std::optional<QRgb> ZoomSession::colourUnder(QPoint paintPos) const
{
    // A position outside the paint box returns nothing, so pixelAt never gives a negative pixel
    // here.
    if (m_working.isNull() || !QRect(QPoint(0, 0), paintSize()).contains(paintPos))
        return std::nullopt;
    // The grid is drawn over the picture for the eye; a colour picked on a
    // line must still be one of the picture's.
    const QPoint p = pixelAt(paintPos);
    return reinterpret_cast<const QRgb *>(m_working.constScanLine(p.y()))[p.x()] | 0xFF000000u;
}

void ZoomSession::publish(QImage &capture)
{
    // Outside what was drawn here the working copy equals the capture as it
    // was last taken; writing only the drawn part leaves anything the capture
    // gained since (an outline, a change not yet taken again) as it is.
    const QRect drawn = m_dirty & m_working.rect();
    if (!drawn.isEmpty())
        copyPixels(capture, m_area.topLeft() + drawn.topLeft(), m_working, drawn);
    // Clearing the dirty rectangle makes the next publish write only new drawing.
    m_dirty = QRect();
}

ZoomUpdate ZoomSession::press(bool rightButton, QPoint paintPos, const ZoomTools &t)
{
    ZoomUpdate u;
    const QPoint p = pixelAt(paintPos);
    // A right press only starts restoring; the first pixel is restored by the next move or
    // release.
    if (rightButton) {
        m_restoring = true;
        return u;
    }
    const bool pencil = t.tool == EditorTool::Pencil, erase = t.tool == EditorTool::Erase;
    // With the eye dropper on, the press starts nothing; its colour is taken by move and release.
    if ((pencil || erase) && !t.eyeDropperOn) {
        m_pressPoint = p;
        m_drawing = true;
        if (pencil) {
            putPixel(m_working, p, t.pen.colour);
            m_dirty |= QRect(p, QSize(1, 1));
            m_penPos = p;
        }
    }
    return u;
}

ZoomUpdate ZoomSession::move(QPoint paintPos, const ZoomTools &t, QImage &capture, const QImage &original)
{
    ZoomUpdate u;
    // Every move, drawing or not, asks for the zoom window to become active.
    u.activate = true;
    const bool pencil = t.tool == EditorTool::Pencil, erase = t.tool == EditorTool::Erase;
    if (pencil && !t.eyeDropperOn)
        u.cursor = ViewCursor::Pencil;
    else if (erase)
        u.cursor = ViewCursor::Erase;
    else if (t.eyeDropperOn)
        u.cursor = ViewCursor::EyeDropper;
    else
        u.cursor = ViewCursor::Default;

    const QPoint p = pixelAt(paintPos);
    // Restoring comes before drawing, so a right drag restores even while a left stroke is open.
    if (m_restoring) {
        copyPixels(m_working, p, m_source, QRect(p, QSize(1, 1)));
        m_dirty |= QRect(p, QSize(1, 1));
        publish(capture);
        u.published = true;
    } else if (m_drawing && pencil && !t.eyeDropperOn) {
        putPixel(m_working, p, t.pen.colour);
        // drawSegment joins the previous position to this one, so fast moves leave no gaps.
        PencilTool::drawSegment(m_working, m_penPos, p, t.pen);
        const int reach = t.pen.width / 2 + 2;
        // The dirty box is the segment's box grown by reach on each side. Width 5 gives reach 4,
        // so a segment from (2,2) to (6,3) marks (-2,-2) to (10,7), which publish then cuts to the
        // copy.
        m_dirty |= QRect(m_penPos, p).normalized().adjusted(-reach, -reach, reach, reach);
        m_penPos = p;
        publish(capture);
        u.published = true;
    } else if (m_drawing && erase) {
        const int c = t.pen.width;
        // The square has side 2c and its top-left at p - (c,c), and it is taken from the same
        // place of OriginalImage in capture coordinates. Width 3 at pixel (10,10) copies 6 x 6
        // pixels from area offset (7,7).
        copySquare(m_working, p - QPoint(c, c), original, m_area.topLeft() + p - QPoint(c, c), 2 * c);
        m_dirty |= QRect(p - QPoint(c, c), QSize(2 * c, 2 * c));
        publish(capture);
        u.published = true;
    } else if (m_drawing) {
        // Any other drag state only repaints.
        u.repaint = true;
    }
    if (t.eyeDropperOn) {
        // A position outside the box keeps the last colour found, so the swatch does not go blank
        // at the edge.
        if (const auto c = colourUnder(paintPos))
            m_dropperColour = c;
        u.swatch = m_dropperColour;
    }
    return u;
}

ZoomUpdate ZoomSession::release(QPoint paintPos, const ZoomTools &t, QImage &capture)
{
    ZoomUpdate u;
    const QPoint p = pixelAt(paintPos);
    if (t.eyeDropperOn) {
        // With no move, the colour comes from the release point, and it is none outside the box.
        if (!m_dropperColour)
            m_dropperColour = colourUnder(paintPos);
        u.penColour = m_dropperColour;
        u.eyeDropperEnds = true;
        m_dropperColour.reset();
        // The drag ends here as well, so that a later move does not go on
        // restoring without a button held.
        m_drawing = m_restoring = false;
        return u;
    }
    const bool pencil = t.tool == EditorTool::Pencil;
    // Moves have already published the stroke, but a press with no move has its pixel only in the
    // working copy until this publish.
    if (m_drawing && pencil) {
        publish(capture);
        u.published = true;
        u.pushHistory = true;
    } else if (m_restoring && pencil) {
        // The release point itself is restored before the step is recorded.
        copyPixels(m_working, p, m_source, QRect(p, QSize(1, 1)));
        m_dirty |= QRect(p, QSize(1, 1));
        publish(capture);
        u.published = true;
        u.pushHistory = true;
    } else if (m_drawing || m_restoring) {
        // Eraser strokes and restores with other tools were published while
        // the button was held; they are recorded too, or an Undo would throw
        // them away together with the step before and Redo could not bring
        // them back.
        u.pushHistory = true;
    }
    u.repaint = true;
    m_drawing = m_restoring = false;
    return u;
}

} // namespace orvex
