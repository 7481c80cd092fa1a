/*
 * Supplies the arithmetic behind the effect dialogs' previews. FitPreviewBoxes places a box inside
 * a panel, and previewBlock copies that box's pixels out of the capture. effectPreview turns those
 * pixels into the After picture with the same transform an apply runs, except that the colour
 * blend takes the preview's alpha. It also maps each dialog to its open-dialog code and its
 * caption.
 */
#include "effects/EffectDialogMath.h"

#include "effects/AlphaBlend.h"

#include <QPainter>

#include <algorithm>

namespace orvex {

QRect FitPreviewBoxes(int w, int h, QSize panel)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    int left, top;
    // A source within two pixels of the panel is cut, not centred: w = 139 in a 140-wide panel
    // gives left 2 and w 136, while w = 100 gives left (140 - 100) / 2 = 20.
    if (panel.width() - w < 2) {
        left = 2;
        w = panel.width() - 4;
    } else {
        left = (panel.width() - w) / 2;
    }
    if (panel.height() - h < 2) {
        top = 2;
        h = panel.height() - 4;
    } else {
        top = (panel.height() - h) / 2;
    }
    return QRect(left, top, w, h);
}

QImage previewBlock(const QImage &capture, QPoint topLeft, QSize box)
{
    if (box.isEmpty())
        return QImage();
    QImage out(box, QImage::Format_RGB32);
    // Opaque black, so any part of the box that lies off the capture stays black.
    out.fill(0xFF000000u);
    if (!capture.isNull()) {
        // The part of the box that lies on the capture, drawn at its offset inside the box:
        // topLeft (-5, 0) puts capture column 0 at box column 5.
        const QRect from = QRect(topLeft, box) & capture.rect();
        QPainter p(&out);
        // Source mode copies the capture's pixels as they are, rather than blending them over the
        // black.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(from.topLeft() - topLeft, capture, from);
    }
    return out;
}

QImage effectPreview(const QImage &previewSource, const EffectTransform &t)
{
    QImage result = previewSource.convertToFormat(QImage::Format_RGB32);
    // Gives result its own pixel data, so the transform never writes into previewSource.
    result.detach();
    if (result.isNull())
        return result;
    // previewAlpha is 0 at position 42, so that position shows the Before pixels unchanged.
    if (t.kind == EffectKind::ColorBlend)
        BlendColor(result, t.color, previewAlpha(t.p1));
    else
        runTransform(result, t);
    return result;
}

int openDialogMarker(EffectDialog dialog)
{
    // 19 to 21 were taken by other windows before Pixelate came.
    return dialog == EffectDialog::Pixelate ? 22 : 12 + int(dialog);
}

QString effectDialogCaption(EffectDialog dialog)
{
    switch (dialog) {
    case EffectDialog::Gamma: return QStringLiteral("Gamma");
    case EffectDialog::AlphaBlending: return QStringLiteral("Alpha Blending");
    case EffectDialog::Hls: return QStringLiteral("HLS");
    case EffectDialog::Rgb: return QStringLiteral("RGB");
    case EffectDialog::Relief: return QStringLiteral("Relief");
    case EffectDialog::Smooth: return QStringLiteral("Smooth");
    case EffectDialog::Sharpness: return QStringLiteral("Sharpness");
    case EffectDialog::Pixelate: return QStringLiteral("Pixelate");
    }
    return QString();
}

} // namespace orvex
