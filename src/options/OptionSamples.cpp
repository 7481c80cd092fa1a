/*
 * Converts settings colours (0x00BBGGRR) to and from QColor and paints the Options dialog's
 * samples. Each setter stores its value and calls update(), so paintEvent redraws from the stored
 * fields. Sizes given at 96 pixels per inch are scaled by the ppi passed to the constructor.
 */
#include "options/OptionSamples.h"

#include "options/OptionPreview.h"

#include <QPainter>

namespace orvex {

QColor sampleColor(Colour c)
{
    // Red sits in the low byte: 0x0000FF is pure red and 0xFF0000 pure blue.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Colour settingsColour(const QColor &c)
{
    return Colour(c.red()) | (Colour(c.green()) << 8) | (Colour(c.blue()) << 16);
}

OptionPreviewPanel::OptionPreviewPanel(QWidget *parent, int ppi) : QFrame(parent), m_ppi(ppi)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_framePen = QPen(Qt::red, 1);
    // The picture is one image pixel per screen pixel; the margin around it
    // follows the screen.
    const int margin = 9 * ppi / 96;
    // At 144 ppi the margin is 13, so the panel is 129 by 115.
    setFixedSize(kPreviewSize.width() + 2 * margin, kPreviewSize.height() + 2 * margin);
}

void OptionPreviewPanel::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void OptionPreviewPanel::setBackground(Colour c)
{
    m_background = c;
    update();
}

void OptionPreviewPanel::setFramePen(Colour colour, int width, Qt::PenStyle style)
{
    // Widths below 1 are raised to 1.
    m_framePen = QPen(sampleColor(colour), qMax(1, width), style);
    update();
}

void OptionPreviewPanel::setFrameShape(FrameShape shape)
{
    m_shape = shape;
    update();
}

void OptionPreviewPanel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(rect(), sampleColor(m_background));
    // Centred by integer division; with the fixed size, the leftover space is the margin on each
    // side.
    const QRect image(QPoint((width() - kPreviewSize.width()) / 2, (height() - kPreviewSize.height()) / 2),
                      kPreviewSize);
    if (!m_picture.isNull())
        p.drawImage(image, m_picture);
    // The frame sample stands for a selection around the middle of the
    // picture, clear inside.
    const int inset = 14 * m_ppi / 96;
    // At 96 ppi the frame is 75 by 61, 14 pixels inside each edge of the picture.
    const QRect frame = image.adjusted(inset, inset, -inset, -inset);
    p.setPen(m_framePen);
    p.setBrush(Qt::NoBrush);
    switch (m_shape) {
    case FrameShape::Rectangle: p.drawRect(frame); break;
    case FrameShape::RoundRect: p.drawRoundedRect(frame, 8, 8); break;
    case FrameShape::Ellipse: p.drawEllipse(frame); break;
    }
    // The painter is ended before QFrame::paintEvent opens its own painter on this widget to draw
    // the sunken border over the sample.
    p.end();
    QFrame::paintEvent(event);
}

OptionLineSample::OptionLineSample(QWidget *parent, int ppi) : QWidget(parent), m_ppi(ppi)
{
    setFixedSize(68 * ppi / 96, 20 * ppi / 96);
}

void OptionLineSample::drawLine(Colour colour, QLine at96)
{
    m_colour = colour;
    // Both ends are scaled by the same factor: (30, 10) at 144 ppi becomes (45, 15).
    m_line = QLine(at96.p1() * m_ppi / 96, at96.p2() * m_ppi / 96);
    update();
}

void OptionLineSample::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(sampleColor(m_colour), 2));
    p.drawLine(m_line);
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(Qt::NoBrush);
    // The border is inset by one so its right and bottom edges fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

OptionTextSample::OptionTextSample(QWidget *parent) : QWidget(parent) {}

void OptionTextSample::setColours(Colour brush, Colour pen)
{
    m_brush = brush;
    m_pen = pen;
    update();
}

void OptionTextSample::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(sampleColor(m_pen), 1));
    p.setBrush(sampleColor(m_brush));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace orvex
