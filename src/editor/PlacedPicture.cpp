/*
 * Shows a picture over its parent widget in device pixels and draws a two-pixel frame around it. A
 * left drag moves it and reports each new top-left corner in picture pixels. setPixelPosition
 * turns that corner into the widget's geometry and stores where the picture starts inside it,
 * which paintEvent and the drag both use.
 */
#include "editor/PlacedPicture.h"

#include "editor/CaptureViewWidgets.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace orvex {

TPlacedPicture::TPlacedPicture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image2"));
    hide();
}

void TPlacedPicture::setPicture(const QImage &picture)
{
    m_picture = picture;
    // The geometry is worked out again so the widget fits the new picture's size.
    setPixelPosition(m_pixelPos);
}

void TPlacedPicture::setPixelPosition(QPoint topLeft)
{
    m_pixelPos = topLeft;
    const qreal s = devicePixelRatioF();
    const QRect widget = widgetRectForPixels(QRect(topLeft, m_picture.size()), s);
    // The picture's corner minus the widget's rounded corner in device pixels. Painting at this
    // offset keeps the picture on whole pixels.
    m_offset = topLeft - QPoint(int(std::lround(widget.left() * s)), int(std::lround(widget.top() * s)));
    setGeometry(widget);
    update();
}

void TPlacedPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Drawn in device pixels: the picture 1:1, the frame two pixels wide.
    const qreal s = devicePixelRatioF();
    p.scale(1 / s, 1 / s);
    p.drawImage(m_offset, m_picture);
    QPen pen(Qt::black, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A two-pixel pen is centred on the rectangle's edge. Pulling the rectangle in by one pixel
    // keeps the whole frame inside the picture.
    p.drawRect(QRectF(QPointF(m_offset), QSizeF(m_picture.size())).adjusted(1, 1, -1, -1));
}

void TPlacedPicture::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_grab = devicePixelAt(*this, *event) - m_offset;
    m_dragging = true;
    emit dragStarted();
}

void TPlacedPicture::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !parentWidget())
        return;
    // Taking the grabbed pixel away from the pointer's position in the parent keeps that pixel
    // under the pointer while dragging.
    const QPoint topLeft = devicePixelAt(*parentWidget(), exactPosition(*this, *event) + QPointF(pos())) - m_grab;
    setPixelPosition(topLeft);
    emit dragged(topLeft);
}

void TPlacedPicture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    emit dragFinished();
}

} // namespace orvex
