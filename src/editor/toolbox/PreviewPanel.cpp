/*
 * Wraps one device-resolution picture box in a sunken frame and gives the toolbox ways to fill it.
 * It can show a whole picture, a picture drawn at the top-left of a blank preview, a blank
 * preview, or the wait text. Size and scale are read straight from the box, so callers can build
 * pictures of the right pixel size.
 */
#include "editor/toolbox/PreviewPanel.h"

#include "editor/toolbox/PictureBox.h"
#include "editor/toolbox/ToolboxButton.h"

#include <QBoxLayout>
#include <QPainter>

namespace orvex {

TPreviewPanel::TPreviewPanel(QWidget *parent, int ppi) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel9"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    auto *layout = new QVBoxLayout(this);
    const int one = toolboxPx(ppi, 1);
    layout->setContentsMargins(one, one, one, one);
    Image3 = new TPictureBox(this, Qt::white);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setToolTip(QStringLiteral("Line(border) preview"));
    // Device resolution makes the preview's pixels the screen's, so pictureSize() reports screen
    // pixels.
    Image3->setDeviceResolution(true);
    Image3->setFixedHeight(toolboxPx(ppi, 30));
    layout->addWidget(Image3);
}

QSize TPreviewPanel::pictureSize() const
{
    return Image3->picture().size();
}

qreal TPreviewPanel::pixelScale() const
{
    return Image3->pixelScale();
}

void TPreviewPanel::setPicture(QImage picture)
{
    Image3->setPicture(std::move(picture));
    Image3->update();
}

void TPreviewPanel::showPicture(const QImage &picture)
{
    Image3->clear();
    // Before layout the canvas is null, so drawing is skipped and only the blank remains.
    if (!Image3->canvas().isNull())
        QPainter(&Image3->canvas()).drawImage(0, 0, picture);
    Image3->update();
}

void TPreviewPanel::clear()
{
    Image3->clear();
    Image3->update();
}

void TPreviewPanel::showWaitText(bool on)
{
    if (on) {
        QImage &canvas = Image3->canvas();
        if (!canvas.isNull()) {
            QPainter p(&canvas);
            p.setFont(Image3->font());
            p.setPen(Qt::black);
            p.drawText(canvas.rect(), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Wait, plz!"));
        }
    } else {
        // Turning the text off blanks the whole preview; what lay under the text is not restored.
        Image3->clear();
    }
    Image3->repaint();
}

} // namespace orvex
