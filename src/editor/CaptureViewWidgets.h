#pragma once

#include <QImage>
#include <QPen>
#include <QWidget>

class QMouseEvent;

namespace orvex {

enum class FrameShape;

// The view works in picture pixels, which are device pixels: one picture
// pixel per screen pixel at any scale.  The device pixel of `w` under a
// pointer position given in the widget's (scaled) coordinates.
QPoint devicePixelAt(const QWidget &w, QPointF pos);
// The device pixel of `w` under the pointer of a mouse event, exactly: the
// floor of its unrounded position times the scale.  Qt rounds the position it
// hands a widget to whole units, which at a scale of 2 would move every odd
// pixel onto the next even one.
QPoint devicePixelAt(const QWidget &w, const QMouseEvent &event);
// The unrounded position of a mouse event in `w`'s units.
QPointF exactPosition(const QWidget &w, const QMouseEvent &event);
// The widget geometry that covers `pixels` (device pixels) at `scale`.
QRect widgetRectForPixels(const QRect &pixels, qreal scale);

// ScreenPaint: shows CaptureImage 1:1 and reports the pointer in picture
// pixels.
class TScreenPaint : public QWidget {
    Q_OBJECT
public:
    TScreenPaint(const QImage *picture, QWidget *parent);

signals:
    void leftPressed(QPoint pos);
    void pointerMoved(QPoint pos);
    void leftReleased(QPoint pos);
    void leftDoubleClicked(QPoint pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    const QImage *m_picture;
};

// Shape1: the selection frame over ScreenPaint; positions in device pixels.  Only its outline is drawn;
// its whole box takes the pointer, so a press inside the selection drags it.
class TShapeFrame : public QWidget {
    Q_OBJECT
public:
    explicit TShapeFrame(QWidget *parent);

    // Places the frame on `pixels` (device pixels of the parent); the widget
    // covers them, the outline is drawn on exactly them.
    void setPixelGeometry(const QRect &pixels);
    void setShape(FrameShape shape);
    FrameShape shape() const { return m_shape; }
    void setPen(const QPen &pen);
    QPen pen() const { return m_pen; }
    // The hint is shown only while hints are on (window view).
    void setHint(const QString &hint);
    void setShowHint(bool on);

signals:
    void leftPressed(QPoint posInFrame);
    void pointerMoved(QPoint posInFrame);
    void leftReleased(QPoint posInFrame);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateToolTip();

    QPoint framePixelAt(const QMouseEvent &event) const;

    FrameShape m_shape;
    QRect m_pixels;  // the frame in device pixels of the parent
    QPoint m_offset; // the frame's top-left corner in the widget's device pixels
    QPen m_pen;
    QString m_hint;
    bool m_showHint = false;
};

// The pen of the selection frame from the settings' colour, width and style
// (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, anything else solid).
QPen selectionFramePen(std::uint32_t colour, int width, int style);

} // namespace orvex
