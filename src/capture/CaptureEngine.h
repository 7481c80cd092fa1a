#pragma once

#include "base/Settings.h"
#include "document/IconFile.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>

// Pure steps of the desktop capture: mirroring, drawing the pointer into the
// picture, the countdown.

namespace orvex {

// 0 "Normal", 1 "Horizontal" (left and right swapped), 2 "Vertical" (top and
// bottom swapped), 3 "Horiz/Vert" (both).  Other values leave the picture
// as it is.
enum FlipModeValue : int { FlipNormal = 0, FlipHorizontal = 1, FlipVertical = 2, FlipBoth = 3 };

// Mirrors `image` in place, exactly: pixel (x, y) moves to (W - 1 - x, y),
// (x, H - 1 - y) or both.
void flipImage(QImage &image, int FlipMode);

// Draws the pointer's picture into `capture` with its top-left corner at
// pointerPos - hotSpot (the position is never mirrored) with the picture's
// mask or alpha, and copies the rectangle it covers from `capture` into
// `original`.  Returns that rectangle clipped to the capture (empty when
// the picture lies outside).
QRect drawCursorIntoCapture(QImage &capture, QImage &original, const IconImage &cursor, QPoint pointerPos,
                            QPoint hotSpot);

// The two bitmaps of a desktop capture.
struct DesktopCapture {
    QImage CaptureImage;
    QImage OriginalImage;
};

// From the copied screen: mirror by FlipMode, then draw the cursor (when
// given) at the real pointer position; OriginalImage is an independent copy
// holding the same picture.
DesktopCapture prepareDesktopCapture(QImage screen, int FlipMode, const IconImage *cursor, QPoint pointerPos,
                                     QPoint hotSpot);

// One second of the capture countdown.  Decreases CountdownValue and
// returns the number to show in the tray.  When it reaches 0, CountdownValue
// is set back to CaptureDelay and `finished` tells the caller to show the
// application icon and grab.
struct CountdownStep {
    int shown = 0;
    bool finished = false;
};
CountdownStep countdownTick(int &CountdownValue, int CaptureDelay);

// The countdown's tray picture: `icon` (the first image of the small image
// list) with the decimal number `n` drawn centred on it in one line.  The
// digits come from a built-in pixel font, white with a black outline, at
// the largest whole scale that fits; numbers too wide for the icon are
// clipped at its sides.  Format_ARGB32_Premultiplied, the icon's size.
QImage countdownIconPicture(const QImage &icon, int n);

// Send to file: the screen part from the settings' edges.
QRect sendPartRect(const Settings &settings);
// Send to file: the screen area that is copied: the work area, unless the
// taskbar is included or a window is sent (then the whole screen).
QRect sendCopiedArea(QSize screen, int workAreaHeight, bool activeWindow, bool withTaskBar);

} // namespace orvex
