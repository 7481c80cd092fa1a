#include "editor/CaptureViewWidgets.h"

#include "document/Selection.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <cmath>

namespace orvex {

QPoint devicePixelAt(const QWidget &w, QPointF pos)
{
    const qreal s = w.devicePixelRatioF();
    // A screen pixel divided by the scale and multiplied again may come back
    // a hair below itself (701 / 3 * 3); the epsilon keeps it.
    constexpr qreal kEpsilon = 1e-6;
    return QPoint(int(std::floor(pos.x() * s + kEpsilon)), int(std::floor(pos.y() * s + kEpsilon)));
}

QPointF exactPosition(const QWidget &w, const QMouseEvent &event)
{
    // A window system event reaches the widget with its position (and its
    // screen position) rounded to whole units; its position in the window
    // keeps the fraction.  An event made by code carries the widget's own
    // position there instead, which lies a whole unit or more away unless the
    // widget sits at the window's corner, where both are the same.
    const QPointF inWindow = event.scenePosition() - QPointF(w.mapTo(w.window(), QPoint(0, 0)));
    const QPointF off = inWindow - event.position();
    return std::abs(off.x()) <= 0.5 && std::abs(off.y()) <= 0.5 ? inWindow : event.position();
}

QPoint devicePixelAt(const QWidget &w, const QMouseEvent &event)
{
    return devicePixelAt(w, exactPosition(w, event));
}

QRect widgetRectForPixels(const QRect &pixels, qreal scale)
{
    if (scale <= 0)
        scale = 1;
    const int left = int(std::floor(pixels.left() / scale));
    const int top = int(std::floor(pixels.top() / scale));
    const int right = int(std::ceil((pixels.left() + pixels.width()) / scale));
    const int bottom = int(std::ceil((pixels.top() + pixels.height()) / scale));
    return QRect(left, top, right - left, bottom - top);
}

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
    if (!m_picture || m_picture->isNull())
        return;
    // One picture pixel per device pixel, whatever the scale: paint in
    // device pixels.
    const qreal s = devicePixelRatioF();
    const QRect r = event->rect();
    const QRect pixels = QRect(int(std::floor(r.left() * s)), int(std::floor(r.top() * s)),
                               int(std::ceil(r.width() * s)) + 1, int(std::ceil(r.height() * s)) + 1) &
                         m_picture->rect();
    if (pixels.isEmpty())
        return;
    p.scale(1 / s, 1 / s);
    p.drawImage(pixels.topLeft(), *m_picture, pixels);
}

void TScreenPaint::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit leftPressed(devicePixelAt(*this, *event));
    else
        QWidget::mousePressEvent(event);
}

void TScreenPaint::mouseMoveEvent(QMouseEvent *event)
{
    emit pointerMoved(devicePixelAt(*this, *event));
}

void TScreenPaint::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit leftReleased(devicePixelAt(*this, *event));
    else
        QWidget::mouseReleaseEvent(event);
}

void TScreenPaint::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Stands for the second press; the view's rules decide whether it also
    // counts as a press.
    emit leftDoubleClicked(devicePixelAt(*this, *event));
}

TShapeFrame::TShapeFrame(QWidget *parent) : QWidget(parent), m_shape(FrameShape::Rectangle)
{
    setObjectName(QStringLiteral("Shape1"));
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    m_pen = selectionFramePen(0x0000FF, 1, 0);
}

void TShapeFrame::setPixelGeometry(const QRect &pixels)
{
    const qreal s = devicePixelRatioF();
    const QRect widget = widgetRectForPixels(pixels, s);
    m_pixels = pixels;
    m_offset = QPoint(pixels.left() - int(std::lround(widget.left() * s)),
                      pixels.top() - int(std::lround(widget.top() * s)));
    setGeometry(widget);
    update();
}

QPoint TShapeFrame::framePixelAt(const QMouseEvent &event) const
{
    return devicePixelAt(*this, event) - m_offset;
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
    // Drawn in device pixels, so that the pen is as wide as on the picture.
    const qreal s = devicePixelRatioF();
    p.scale(1 / s, 1 / s);
    p.setPen(m_pen);
    p.setBrush(Qt::NoBrush);
    // The outline lies inside the box, like a shape control's.
    const int w = qMax(1, m_pen.width());
    const QSizeF box = m_pixels.isEmpty() ? QSizeF(width() * s, height() * s) : QSizeF(m_pixels.size());
    const QRectF r = QRectF(QPointF(m_offset), box).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0);
    switch (m_shape) {
    case FrameShape::Rectangle: p.drawRect(r); break;
    case FrameShape::RoundRect: {
        const qreal corner = qMin(box.width(), box.height()) / 4.0;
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
        emit leftPressed(framePixelAt(*event));
    else
        QWidget::mousePressEvent(event);
}

void TShapeFrame::mouseMoveEvent(QMouseEvent *event)
{
    emit pointerMoved(framePixelAt(*event));
}

void TShapeFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit leftReleased(framePixelAt(*event));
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
