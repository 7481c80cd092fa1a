/*
 * Builds the colour palette strip: Palett, a picture box painted with a hue and lightness grid
 * plus grey bands, and PColor, a small framed swatch holding Image4 that floats over the panel.
 * Whenever Palett changes size it is repainted and the swatch is put back at the top right. Mouse
 * events on both pictures arrive through eventFilter. Moves over an active palette show the colour
 * under the pointer in the swatch, a left press emits colourClicked, and a double click sends the
 * swatch home. The swatch moves when dragged with Alt and the left button, and a double click on
 * it emits swatchDoubleClicked.
 */
#include "editor/toolbox/PalettePanel.h"

#include "editor/CaptureViewWidgets.h"
#include "editor/toolbox/PictureBox.h"
#include "editor/toolbox/ToolboxButton.h"

#include <QBoxLayout>
#include <QMouseEvent>

#include <algorithm>

namespace orvex {

namespace {

// Hues left to right, light to dark top to bottom, greys in the last
// columns.  The greys come in eight bands from white to black, so that white
// and black are as easy to hit as any other colour.
void paintPalette(QImage &image)
{
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0)
        return;
    constexpr int kGreyBands = 8;
    // Greys take a tenth of the width, at least one column: 200 wide gives 20 grey and 180 hue
    // columns.
    const int greys = qMax(1, w / 10);
    const int hues = qMax(1, w - greys);
    for (int y = 0; y < h; ++y) {
        // Lightness falls from 0.95 on the top row to 0.05 on the bottom; a single row gets 0.5.
        const qreal lightness = h > 1 ? 0.95 - 0.9 * y / (h - 1) : 0.5;
        const int band = std::min(kGreyBands - 1, y * kGreyBands / h);
        // For h 40 and y 20, band is 4 and grey is 255 - 1020 / 7 = 110; band 0 is white and band
        // 7 black.
        const int grey = 255 - band * 255 / (kGreyBands - 1);
        for (int x = 0; x < w; ++x) {
            // The hue runs from 0 up to just below 1 across the hue columns.
            const QRgb c = x < hues ? QColor::fromHslF(qreal(x) / hues, 1.0, lightness).rgb() : qRgb(grey, grey, grey);
            image.setPixel(x, y, c | 0xFF000000u);
        }
    }
}

} // namespace

TPalettePanel::TPalettePanel(QWidget *parent, int ppi) : QFrame(parent), m_ppi(ppi)
{
    setObjectName(QStringLiteral("Panel7"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setFixedHeight(toolboxPx(ppi, 44));
    auto *layout = new QHBoxLayout(this);
    // The swatch's home is right of the palette, not over it: every colour
    // of the palette, its greys included, stays in reach of the pointer.
    const int one = toolboxPx(ppi, 1);
    // The right margin is the swatch's width plus two gaps, so the palette ends left of where
    // placeSwatchHome puts the swatch.
    layout->setContentsMargins(one, one, toolboxPx(ppi, 18) + toolboxPx(ppi, 2) * 2, one);
    Palett = new TPictureBox(this, Qt::white);
    Palett->setObjectName(QStringLiteral("Palett"));
    Palett->setDeviceResolution(true);
    Palett->setMouseTracking(true);
    Palett->installEventFilter(this);
    layout->addWidget(Palett);
    connect(Palett, &TPictureBox::resized, this, [this] {
        paintPalette(Palett->canvas());
        Palett->update();
        placeSwatchHome();
    });
    PColor = new QFrame(this);
    PColor->setObjectName(QStringLiteral("PColor"));
    PColor->setFrameShape(QFrame::Box);
    PColor->setFixedSize(toolboxPx(ppi, 18), toolboxPx(ppi, 18));
    auto *swatchLayout = new QHBoxLayout(PColor);
    swatchLayout->setContentsMargins(one, one, one, one);
    // PColor is a child of the panel but not in its layout, so it floats and is placed only by
    // move.
    Image4 = new TPictureBox(PColor, Qt::black);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->installEventFilter(this);
    swatchLayout->addWidget(Image4);
}

void TPalettePanel::setPaletteActive(bool on)
{
    m_active = on;
    Palett->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TPalettePanel::setSwatchVisible(bool on)
{
    PColor->setVisible(on);
}

void TPalettePanel::showSwatchColour(QRgb colour)
{
    Image4->canvas().fill(colour | 0xFF000000u);
    Image4->update();
}

void TPalettePanel::placeSwatchHome()
{
    // Two units in from the top right; raise keeps the swatch above Palett.
    PColor->move(width() - PColor->width() - toolboxPx(m_ppi, 2), toolboxPx(m_ppi, 2));
    PColor->raise();
}

void TPalettePanel::PalettMouse(QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = Palett->pixelAt(exactPosition(*Palett, *mouse));
    const QImage &picture = Palett->picture();
    const bool inside = QRect(QPoint(0, 0), picture.size()).contains(at);
    // A double click is handled before the active and inside checks, so it sends the swatch home
    // even when the palette is inactive.
    if (event->type() == QEvent::MouseButtonDblClick) {
        placeSwatchHome();
        return;
    }
    // When the palette is inactive or the pointer is outside the picture, nothing happens.
    if (!m_active || !inside)
        return;
    const QRgb colour = picture.pixel(at) | 0xFF000000u;
    if (event->type() == QEvent::MouseMove)
        showSwatchColour(colour);
    else if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
        emit colourClicked(colour);
}

void TPalettePanel::swatchMouse(QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // The grab point is in Image4's coordinates.
        m_swatchGrab = mouse->position().toPoint();
        Image4->setCursor(Qt::SizeAllCursor);
    } else if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
        // The swatch moves only with Alt held, so a slip of the hand leaves
        // it where it is.
        if (mouse->modifiers().testFlag(Qt::AltModifier))
            PColor->move(PColor->pos() + mouse->position().toPoint() - m_swatchGrab);
        else
            Image4->setCursor(Qt::ArrowCursor);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        Image4->unsetCursor();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        emit swatchDoubleClicked();
    }
}

bool TPalettePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Palett) {
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseMove || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)
            PalettMouse(event);
    } else if (watched == Image4 && dynamic_cast<QMouseEvent *>(event)) {
        swatchMouse(event);
    }
    // No event is consumed; both pictures still receive them.
    return QFrame::eventFilter(watched, event);
}

} // namespace orvex
