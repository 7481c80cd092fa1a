#include "editor/PlacedPicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvex {

TPlacedPicture::TPlacedPicture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image2"));
    hide();
}

void TPlacedPicture::setPicture(const QImage &picture)
{
    m_picture = picture;
    resize(picture.size());
    update();
}

void TPlacedPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
    QPen pen(Qt::black, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void TPlacedPicture::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_grab = event->position().toPoint();
    m_dragging = true;
    emit dragStarted();
}

void TPlacedPicture::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint topLeft = mapToParent(event->position().toPoint()) - m_grab;
    move(topLeft);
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
