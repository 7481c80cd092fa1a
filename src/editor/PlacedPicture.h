#pragma once

#include <QImage>
#include <QWidget>

namespace orvex {

// Image2 with its frame Shape2: the floating picture above the capture.  A
// left drag moves it; the frame is two pixels wide while it floats.  Its
// place and size are in picture pixels, one per screen pixel at any scale,
// like the capture it floats over.
class TPlacedPicture : public QWidget {
    Q_OBJECT
public:
    explicit TPlacedPicture(QWidget *parent = nullptr);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    // Top-left corner in the capture's pixels.
    void setPixelPosition(QPoint topLeft);
    QPoint pixelPosition() const { return m_pixelPos; }

signals:
    // The picture's new top-left corner in the capture's pixels.
    void dragged(QPoint topLeft);
    void dragStarted();
    void dragFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    QPoint m_pixelPos;
    // Where the picture starts inside the widget, in device pixels (the
    // widget's edges fall on whole units, the picture on whole pixels).
    QPoint m_offset;
    // The pixel of the picture the drag holds.
    QPoint m_grab;
    bool m_dragging = false;
};

} // namespace orvex
