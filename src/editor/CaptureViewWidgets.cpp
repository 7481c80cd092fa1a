#include "editor/CaptureViewWidgets.h"

#include "editor/Selection.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

namespace orvex {

TScreenPaint::TScreenPaint(const QImage *picture, QWidget *parent) : QWidget(parent), m_picture(picture)
{
    setObjectName(QStringLiteral("ScreenPaint"));
    setMouseTracking(true);
    // The picture covers every pixel; nothing to clear underneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TScreenPaint::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (m_picture && !m_picture->isNull())
        p.drawImage(event->rect().topLeft(), *m_picture, event->rect());
}

void TScreenPaint::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit leftPressed(event->position().toPoint());
    else
        QWidget::mousePressEvent(event);
}

void TScreenPaint::mouseMoveEvent(QMouseEvent *event)
{
    emit pointerMoved(event->position().toPoint());
}

void TScreenPaint::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit leftReleased(event->position().toPoint());
    else
        QWidget::mouseReleaseEvent(event);
}

void TScreenPaint::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The second press of a double click counts as a press too.
    emit leftPressed(event->position().toPoint());
    emit leftDoubleClicked(event->position().toPoint());
}

TShapeFrame::TShapeFrame(QWidget *parent) : QWidget(parent), m_shape(FrameShape::Rectangle)
{
    setObjectName(QStringLiteral("Shape1"));
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    m_pen = selectionFramePen(0x0000FF, 1, 0);
}

void TShapeFrame::setShape(FrameShape shape)
{
    m_shape = shape;
    update();
}

void TShapeFrame::setPen(const QPen &pen)
{
    m_pen = pen;
    update();
}

void TShapeFrame::setHint(const QString &hint)
{
    m_hint = hint;
    updateToolTip();
}

void TShapeFrame::setShowHint(bool on)
{
    m_showHint = on;
    updateToolTip();
}

void TShapeFrame::updateToolTip()
{
    setToolTip(m_showHint ? m_hint : QString());
}

void TShapeFrame::paintEvent(QPaintEvent *)
{
    if (m_shape == FrameShape::Nothing || width() < 1 || height() < 1)
        return;
    QPainter p(this);
    p.setPen(m_pen);
    p.setBrush(Qt::NoBrush);
    // The outline lies inside the box, like a shape control's.
    const int w = qMax(1, m_pen.width());
    const QRectF r = QRectF(rect()).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0);
    switch (m_shape) {
    case FrameShape::Rectangle: p.drawRect(r); break;
    case FrameShape::RoundRect: {
        const qreal corner = qMin(width(), height()) / 4.0;
        p.drawRoundedRect(r, corner / 2, corner / 2);
        break;
    }
    case FrameShape::Ellipse: p.drawEllipse(r); break;
    case FrameShape::Nothing: break;
    }
}

void TShapeFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit leftPressed(event->position().toPoint());
    else
        QWidget::mousePressEvent(event);
}

void TShapeFrame::mouseMoveEvent(QMouseEvent *event)
{
    emit pointerMoved(event->position().toPoint());
}

void TShapeFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit leftReleased(event->position().toPoint());
    else
        QWidget::mouseReleaseEvent(event);
}

QPen selectionFramePen(std::uint32_t colour, int width, int style)
{
    QPen pen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    pen.setWidth(qMax(1, width));
    switch (style) {
    case 1: pen.setStyle(Qt::DashLine); break;
    case 2: pen.setStyle(Qt::DotLine); break;
    case 3: pen.setStyle(Qt::DashDotLine); break;
    case 4: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    return pen;
}

} // namespace orvex
