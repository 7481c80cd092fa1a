#pragma once

#include <QImage>
#include <QWidget>

namespace orvex {

// Image2 with its frame Shape2: the floating picture above the capture.  A
// left drag moves it; the frame is two pixels wide while it floats.
class TPlacedPicture : public QWidget {
    Q_OBJECT
public:
    explicit TPlacedPicture(QWidget *parent = nullptr);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

signals:
    // The picture's new top-left corner in the parent's coordinates.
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
    QPoint m_grab;
    bool m_dragging = false;
};

} // namespace orvex
