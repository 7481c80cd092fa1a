#pragma once

#include "options/OptionValues.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QLine>
#include <QPen>

namespace orvex {

// 0x00BBGGRR and QColor.
QColor sampleColor(Colour c);
Colour settingsColour(const QColor &c);

// Panel3: the capture preview (Image3, centred) on the background colour,
// with the selection frame sample (Shape1) over it.
class OptionPreviewPanel : public QFrame {
public:
    enum class FrameShape { Rectangle, RoundRect, Ellipse };

    OptionPreviewPanel(QWidget *parent, int ppi);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    void setBackground(Colour c);
    Colour background() const { return m_background; }
    void setFramePen(Colour colour, int width, Qt::PenStyle style);
    const QPen &framePen() const { return m_framePen; }
    void setFrameShape(FrameShape shape);
    FrameShape frameShape() const { return m_shape; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_picture;
    Colour m_background = 0xC0C0C0;
    QPen m_framePen;
    FrameShape m_shape = FrameShape::Rectangle;
    int m_ppi;
};

// Image2: a white box with one line of width 2.
class OptionLineSample : public QWidget {
public:
    OptionLineSample(QWidget *parent, int ppi);
    // The line between two points given at 96 pixels per inch.
    void drawLine(Colour colour, QLine at96);
    Colour colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Colour m_colour = 0;
    QLine m_line;
    int m_ppi;
};

// Shape2: the text tool's box, its brush and border.
class OptionTextSample : public QWidget {
public:
    explicit OptionTextSample(QWidget *parent);
    void setColours(Colour brush, Colour pen);
    Colour brush() const { return m_brush; }
    Colour pen() const { return m_pen; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Colour m_brush = 0xFFFFFF;
    Colour m_pen = 0;
};

} // namespace orvex
