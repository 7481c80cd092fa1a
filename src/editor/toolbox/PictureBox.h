#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace orvex {

// An image control: a picture of the control's own size that code draws into
// and that is shown 1:1.  A resize keeps what fits and fills the rest.
class TPictureBox : public QWidget {
    Q_OBJECT
public:
    explicit TPictureBox(QWidget *parent = nullptr, QColor fill = Qt::white);

    const QImage &picture() const { return m_picture; }
    // Draw into this, then call update().
    QImage &canvas() { return m_picture; }
    // Fills the whole picture with the fill colour.
    void clear();

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_picture;
    QColor m_fill;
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
