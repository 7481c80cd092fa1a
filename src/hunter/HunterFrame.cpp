/*
 * Holds the Hunter's view bitmap and the grab buffer, and stretches a grabbed area over the view
 * by nearest-pixel lookup. On each tick the controller calls grabBuffer, grabs the screen into the
 * buffer it returns, then calls showGrab. The buffers and the column map are reused while the
 * sizes stay the same.
 */
#include "hunter/HunterFrame.h"

#include <QPainter>

#include <cstring>

namespace orvex {

void stretchNearest(const QImage &source, QImage &target, StretchColumns &columns)
{
    const int sw = source.width();
    const int sh = source.height();
    const int tw = target.width();
    const int th = target.height();
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0)
        return;
    // The map is rebuilt only when a width changes: a source width of 3 stretched to 8 columns
    // gives 0,0,0,1,1,1,2,2.
    if (columns.sourceWidth != sw || int(columns.map.size()) != tw) {
        columns.sourceWidth = sw;
        columns.map.resize(tw);
        for (int x = 0; x < tw; ++x)
            columns.map[x] = int(qint64(x) * sw / tw);
    }
    // Both images use 32 bits per pixel, so a target row is 4 bytes per column.
    const std::size_t rowBytes = std::size_t(tw) * sizeof(quint32);
    int lastRow = -1;
    for (int y = 0; y < th; ++y) {
        auto *out = reinterpret_cast<quint32 *>(target.scanLine(y));
        // 64-bit products keep y * sh, and x * sw above, from overflowing int on large images.
        const int sy = int(qint64(y) * sh / th);
        if (sy == lastRow) {
            // Tall enlargements repeat rows: copy the one just made.
            std::memcpy(out, target.constScanLine(y - 1), rowBytes);
            continue;
        }
        lastRow = sy;
        const auto *in = reinterpret_cast<const quint32 *>(source.constScanLine(sy));
        if (sw == tw) {
            std::memcpy(out, in, rowBytes);
            continue;
        }
        const int *map = columns.map.data();
        for (int x = 0; x < tw; ++x)
            out[x] = in[map[x]];
    }
}

void HunterFrame::clear(QSize size, QRgb colour)
{
    // A negative size is clamped to 0 x 0, which gives an empty bitmap.
    m_view = QImage(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    m_view.fill(colour);
}

void HunterFrame::fit(QSize size, QRgb colour)
{
    if (m_view.size() == size)
        return;
    m_view = picture(size, colour);
}

QImage &HunterFrame::grabBuffer(QSize source)
{
    // When the source and view sizes match, the screen is grabbed straight into the view and
    // showGrab has nothing to do.
    m_grabbedIntoView = source == m_view.size();
    if (m_grabbedIntoView)
        return m_view;
    if (m_source.size() != source)
        m_source = QImage(source, QImage::Format_RGB32);
    return m_source;
}

void HunterFrame::showGrab()
{
    if (m_grabbedIntoView)
        return;
    // A grab may hand back a picture of its own; the stretch reads 32 bits.
    if (m_source.format() != QImage::Format_RGB32)
        m_source = m_source.convertToFormat(QImage::Format_RGB32);
    stretchNearest(m_source, m_view, m_columns);
}

void HunterFrame::drawCursor(const QImage &picture, QPoint at)
{
    if (picture.isNull() || m_view.isNull())
        return;
    QPainter p(&m_view);
    p.drawImage(at, picture);
}

QImage HunterFrame::picture(QSize viewSize, QRgb colour) const
{
    // For the same size this is a deep copy, so later ticks do not change the picture that was
    // returned.
    if (viewSize == m_view.size())
        return m_view.copy();
    QImage out(viewSize.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    out.fill(colour);
    if (!out.isNull() && !m_view.isNull()) {
        QPainter p(&out);
        p.drawImage(QPoint(0, 0), m_view);
    }
    return out;
}

} // namespace orvex
