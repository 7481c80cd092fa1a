#include "print/PreviewModel.h"

#include <algorithm>
#include <cmath>

namespace orvex {

int previewPixel(qreal position, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const qreal device = position * ratio;
    const qreal whole = std::round(device);
    // A device pixel that came back a hair short is that pixel; a real
    // fraction (a tablet's) lies in the pixel below it.  A whole device
    // pixel divided by the ratio is exact when it lands on a whole preview
    // pixel.
    const qreal pixel = std::abs(device - whole) < 1e-3 ? whole : std::floor(device);
    return int(std::floor(pixel / ratio));
}

PrintPreviewModel::PrintPreviewModel(const PrintLayout &layout, QSize box, int percent) : m_layout(layout), m_box(box)
{
    const int d = std::max(m_layout.PreviewDivisor, 1);
    m_layout.PreviewDivisor = d;
    m_page = QSize(std::max(m_layout.PaperWidth / d, 1), std::max(m_layout.PaperHeight / d, 1));
    m_area = QRect(m_layout.OffsetX / d, m_layout.OffsetY / d, std::max(m_layout.AreaWidth / d, 1),
                   std::max(m_layout.AreaHeight / d, 1));
    open(percent);
}

void PrintPreviewModel::open(int percent)
{
    m_pressed = QPoint();
    m_released = QPoint();
    m_dragging = false;
    setPercent(percent);
}

void PrintPreviewModel::setPercent(int percent)
{
    m_percent = std::clamp(percent, 10, 1000);
    placeAtCorner();
}

void PrintPreviewModel::placeAtCorner()
{
    const QSize onPaper = printedSize(m_layout, m_percent);
    const int d = m_layout.PreviewDivisor;
    // Never thinner than a pixel, or there would be nothing to take hold of.
    const QSize shown(std::clamp(onPaper.width() / d, 1, m_area.width()),
                      std::clamp(onPaper.height() / d, 1, m_area.height()));
    m_picture = QRect(m_area.topLeft(), shown);
}

void PrintPreviewModel::press(QPoint inPicture)
{
    m_pressed = inPicture;
    m_dragging = true;
}

QPoint PrintPreviewModel::move(QPoint inPicture)
{
    if (!m_dragging)
        return {};
    const bool narrower = m_picture.width() < m_area.width();
    const bool lower = m_picture.height() < m_area.height();
    QPoint at = m_picture.topLeft();
    if (narrower)
        at.rx() += inPicture.x() - m_pressed.x();
    if (lower)
        at.ry() += inPicture.y() - m_pressed.y();

    // Inside the area; flush against the far edges, which lie at the area's
    // own left plus its width.
    at.setX(std::max(at.x(), m_area.left()));
    at.setY(std::max(at.y(), m_area.top()));
    if (at.x() + m_picture.width() >= m_area.left() + m_area.width())
        at.setX(m_area.left() + m_area.width() - m_picture.width());
    if (at.y() + m_picture.height() >= m_area.top() + m_area.height())
        at.setY(m_area.top() + m_area.height() - m_picture.height());
    m_picture.moveTopLeft(at);

    // The box scrolls along while the picture is pushed toward its far
    // side, and back while it is pulled toward the near one.
    QPoint scroll;
    if (narrower) {
        if (at.x() >= m_released.x() && at.x() + m_picture.width() >= m_box.width() * 4 / 5)
            scroll.setX(1);
        else if (at.x() < m_released.x() && at.x() < m_box.width() / 2)
            scroll.setX(-1);
    }
    if (lower) {
        if (at.y() >= m_released.y() && at.y() + m_picture.height() >= m_box.height() * 4 / 5)
            scroll.setY(1);
        else if (at.y() < m_released.y() && at.y() < m_box.height() / 2)
            scroll.setY(-1);
    }
    return scroll;
}

void PrintPreviewModel::release()
{
    m_dragging = false;
    m_released = m_picture.topLeft();
}

QRect PrintPreviewModel::target() const
{
    const QSize size = printedSize(m_layout, m_percent);
    const int d = m_layout.PreviewDivisor;
    // Preview sizes are rounded down, so a preview pixel's worth of paper
    // (d - 1 printer pixels) is lost or gained at the far edges.  Placed
    // flush against the area's right or bottom edge here, the picture is
    // flush against it on paper too, and never past it.
    auto along = [d](int at, int areaAt, int areaLength, int length, int paperArea, int paperLength) {
        const int room = std::max(paperArea - paperLength, 0);
        if (at > areaAt && at + length >= areaAt + areaLength)
            return room;
        return std::clamp((at - areaAt) * d, 0, room);
    };
    return QRect(
        along(m_picture.left(), m_area.left(), m_area.width(), m_picture.width(), m_layout.AreaWidth, size.width()),
        along(m_picture.top(), m_area.top(), m_area.height(), m_picture.height(), m_layout.AreaHeight, size.height()),
        size.width(), size.height());
}

QString PrintPreviewModel::positionText() const
{
    return orvex::positionText(target().topLeft());
}

QString PrintPreviewModel::sizeText() const
{
    return QString::number(m_percent) + QLatin1Char('%');
}

} // namespace orvex
