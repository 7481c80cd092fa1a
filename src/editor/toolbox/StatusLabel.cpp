/*
 * Paints a plain-text label whose font shrinks in half-point steps until the text fits the
 * contents width or reaches kMinPointSize. Text that still does not fit is then elided.
 * paintEvent() draws the frame and this shown text through the style, leaving text() whole.
 */
#include "editor/toolbox/StatusLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace orvex {

TStatusLabel::TStatusLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QFont TStatusLabel::shownFont() const
{
    QFont f = font();
    const qreal room = contentsRect().width();
    const QString t = text();
    if (t.isEmpty() || room <= 0)
        return f;
    qreal size = f.pointSizeF();
    if (size <= 0) // a font given in pixels: scale it the same way
        size = QFontInfo(f).pointSizeF();
    // Example: a 9-point text 130 wide in a room of 110 tries 8.5, then 8, and so on, stopping at
    // the first size that fits or at 6.
    while (size > kMinPointSize && QFontMetricsF(f).horizontalAdvance(t) > room) {
        size = std::max(kMinPointSize, size - 0.5);
        f.setPointSizeF(size);
    }
    return f;
}

QString TStatusLabel::shownText() const
{
    return QFontMetricsF(shownFont()).elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void TStatusLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    drawFrame(&painter);
    painter.setFont(shownFont());
    style()->drawItemText(&painter, contentsRect(), int(alignment()), option.palette, isEnabled(), shownText(),
                          foregroundRole());
}

} // namespace orvex
