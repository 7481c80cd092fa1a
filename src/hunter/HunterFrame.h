#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <vector>

namespace orvex {

// Which source column each target column takes, kept between stretches of
// the same widths.
struct StretchColumns {
    int sourceWidth = -1;
    std::vector<int> map;
};

// Stretches `source` over the whole of `target` without smoothing: each
// target pixel takes the source pixel its position falls in (x * sw / tw).
// Both are Format_RGB32.
void stretchNearest(const QImage &source, QImage &target, StretchColumns &columns);

// The Hunter's view bitmap and the buffers of one tick, kept from tick to
// tick so that hunting allocates nothing while the view keeps its size.
class HunterFrame {
public:
    // The view bitmap: 32 bits per pixel, in the view's device pixels.
    const QImage &view() const { return m_view; }

    // A fresh bitmap of this size in one colour (0xRRGGBB).
    void clear(QSize size, QRgb colour);
    // The bitmap follows the view's size, keeping its picture at the top
    // left, with `colour` where it grew.
    void fit(QSize size, QRgb colour);
    // Where the next copy of the screen goes: a buffer of the source
    // rectangle's size, which is the view bitmap itself when no stretch is
    // needed.
    QImage &grabBuffer(QSize source);
    // Shows what was copied into grabBuffer() over the whole view.
    void showGrab();
    // A cursor picture (premultiplied ARGB) drawn unscaled, top left at `at`.
    void drawCursor(const QImage &picture, QPoint at);
    // What the view shows, as a picture of the view's size: the bitmap,
    // with `colour` where the view is larger than the bitmap.
    QImage picture(QSize viewSize, QRgb colour) const;

private:
    QImage m_view;
    QImage m_source;
    bool m_grabbedIntoView = false;
    StretchColumns m_columns;
};

} // namespace orvex
