#pragma once

#include "document/IconFile.h"

#include <QImage>
#include <QPoint>
#include <QSize>

namespace orvex {

// The capture preview of the Options dialog (Image3).
constexpr QSize kPreviewSize(103, 89);
// Where the preview draws the cursor's hot spot.
constexpr QPoint kPreviewCursorPoint(71, 56);

// The part of the capture that starts at the press point, at the preview's
// size; white where the capture does not reach (or there is none).
QImage previewPicture(const QImage &capture, QPoint pressPoint);

// The picture with the cursor drawn so that its hot spot lands on
// kPreviewCursorPoint.
QImage previewWithCursor(const QImage &picture, const IconImage &cursor, QPoint hotSpot);

} // namespace orvex
