#pragma once

#include "effects/ApplyToSelection.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace orvex {

// The Before and After panels of every effect dialog.
constexpr QSize kPreviewPanelSize(140, 100);

// Bounds of the preview boxes inside their panels for a w x h source: 1:1,
// centred when it fits (integer halves), otherwise cut to the panel less two
// pixels on each side, showing the source's top-left corner.  Negative sizes
// count as 0.
QRect FitPreviewBoxes(int w, int h, QSize panel = kPreviewPanelSize);

// The box-sized block of `capture` whose top-left corner is `topLeft`,
// pixel for pixel, as a 32-bit image (black where it leaves the capture).
QImage previewBlock(const QImage &capture, QPoint topLeft, QSize box);

// The After box of a dialog: a copy of the Before pixels with the effect
// applied to all of them.  The colour blend takes its alpha from the
// preview's table, so the last position shows no blend.
QImage effectPreview(const QImage &previewSource, const EffectTransform &t);

// The dialogs, with the code OpenDialogMarker holds while one is open and
// the caption the tray click looks for.
enum class EffectDialog { Gamma, AlphaBlending, Hls, Rgb, Relief, Smooth, Sharpness, Pixelate };
constexpr int kNoOpenDialog = -1;
int openDialogMarker(EffectDialog dialog); // 12 .. 18; Pixelate 22
QString effectDialogCaption(EffectDialog dialog);

} // namespace orvex
