/*
 * Keeps an opaque picture sized to the control, scaled by pixelScale() when device resolution is
 * on, and paints it with one picture pixel per screen pixel. A resize, a change of device
 * resolution, or a paint after a move to a screen of another scale runs fitPicture(). fitPicture()
 * builds a picture of pictureSize(), keeps the old picture's top-left, fills the rest and emits
 * resized(). pixelAt() maps pointer positions into that same grid, and every picture, fitted or
 * set, gets the box's dots per inch. TInvertFrame paints only an inverted outline.
 */
#include "editor/toolbox/PictureBox.h"

#include <QPainter>
#include <QPaintEvent>

#include <cmath>

namespace orvex {

TPictureBox::TPictureBox(QWidget *parent, QColor fill) : QWidget(parent), m_fill(fill)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPictureBox::setDeviceResolution(bool on)
{
    m_deviceResolution = on;
    fitPicture();
}

qreal TPictureBox::pixelScale() const
{
    const qreal s = m_deviceResolution ? devicePixelRatioF() : 1.0;
    // A zero or negative ratio falls back to 1, so sizes and mappings never collapse to nothing.
    return s > 0 ? s : 1.0;
}

QPoint TPictureBox::pixelAt(QPointF pos) const
{
    const qreal s = pixelScale();
    // Example: at scale 1.5 the point (10.5, 3.2) lands at (15.75, 4.8) and floors to pixel (15,
    // 4).
    return QPoint(int(std::floor(pos.x() * s)), int(std::floor(pos.y() * s)));
}

QSize TPictureBox::pictureSize() const
{
    const qreal s = pixelScale();
    return QSize(int(std::lround(width() * s)), int(std::lround(height() * s))).expandedTo(QSize(0, 0));
}

void TPictureBox::applyDotsPerInch(QImage &picture) const
{
    // 96 dots per inch, the platform's own for pictures, times the scale.
    const int dotsPerMeter = int(std::lround(96 * pixelScale() / 0.0254));
    if (!picture.isNull() && picture.dotsPerMeterY() != dotsPerMeter) {
        picture.setDotsPerMeterX(dotsPerMeter);
        picture.setDotsPerMeterY(dotsPerMeter);
    }
}

void TPictureBox::setPicture(QImage picture)
{
    applyDotsPerInch(picture);
    m_picture = std::move(picture);
    update();
}

void TPictureBox::clear()
{
    m_picture.fill(m_fill);
    update();
}

void TPictureBox::paintEvent(QPaintEvent *event)
{
    // Moved to a screen of another scale: the picture follows.
    if (m_picture.size() != pictureSize())
        fitPicture();
    QPainter painter(this);
    const QRect r = event->rect();
    const qreal s = pixelScale();
    // The source rectangle is the dirty rectangle times the scale: at 2, a dirty rectangle at (10,
    // 0) of 20×30 reads picture pixels at (20, 0) of 40×60.
    painter.drawImage(QRectF(r), m_picture, QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s));
}

void TPictureBox::resizeEvent(QResizeEvent *)
{
    fitPicture();
}

void TPictureBox::fitPicture()
{
    const QSize size = pictureSize();
    if (m_picture.size() == size)
        return;
    QImage next(size, QImage::Format_RGB32);
    next.fill(m_fill);
    applyDotsPerInch(next);
    if (!m_picture.isNull() && !next.isNull()) {
        QPainter painter(&next);
        painter.drawImage(0, 0, m_picture);
    }
    m_picture = std::move(next);
    emit resized();
}

TInvertFrame::TInvertFrame(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TInvertFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    // Shrinking by one keeps the one-pixel outline's right and bottom edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace orvex
