#include "editor/toolbox/PictureBox.h"

#include <QPainter>
#include <QPaintEvent>

namespace orvex {

TPictureBox::TPictureBox(QWidget *parent, QColor fill) : QWidget(parent), m_fill(fill)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPictureBox::clear()
{
    m_picture.fill(m_fill);
    update();
}

void TPictureBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_picture, event->rect());
}

void TPictureBox::resizeEvent(QResizeEvent *)
{
    if (m_picture.size() == size())
        return;
    QImage next(size().expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    next.fill(m_fill);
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
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace orvex
