#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace orvex {

// An image control: a picture of the control's own size that code draws into
// and that is shown 1:1.  A resize keeps what fits and fills the rest.
//
// At device resolution the picture has one pixel per screen pixel, so that
// on a scaled desktop what is drawn into it is not shown doubled: it is
// pixelScale() times the control's size, and its dots per inch grow by the
// same factor, so that a font given in points keeps its size on the screen.
class TPictureBox : public QWidget {
    Q_OBJECT
public:
    explicit TPictureBox(QWidget *parent = nullptr, QColor fill = Qt::white);

    void setDeviceResolution(bool on);
    // Picture pixels per unit of the control: 1, or the screen's scale at
    // device resolution.
    qreal pixelScale() const;
    // The picture pixel under a point of the control.
    QPoint pixelAt(QPointF pos) const;

    const QImage &picture() const { return m_picture; }
    // Draw into this, then call update().
    QImage &canvas() { return m_picture; }
    // Replaces the picture by one of the canvas's size (its dots per inch
    // become the box's).
    void setPicture(QImage picture);
    // Fills the whole picture with the fill colour.
    void clear();

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize pictureSize() const;
    void fitPicture();
    void applyDotsPerInch(QImage &picture) const;

    QImage m_picture;
    QColor m_fill;
    bool m_deviceResolution = false;
};

// A frame drawn by inverting what lies beneath it, so that it stays visible
// on any picture (the mark of the pointer on the magnifier).  Lets the mouse
// through to the control below.
class TInvertFrame : public QWidget {
    Q_OBJECT
public:
    explicit TInvertFrame(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace orvex
