#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace orvex {

// The scale list's items, "100%" .. "3000%", in list order.
QStringList hunterScaleItems();
// The whole-number scale of a list position (from 0): 1, 2, ..., 24, 30.
// A position outside the list counts as the first.
int hunterScale(int index);

// Where things sit in the magnified view.  All sizes are in the view's
// device pixels, which is also how the screen is measured: one screen pixel
// becomes an s x s block of device pixels at any desktop scale.
struct HunterGeometry {
    int s = 1;
    int cx = 0; // the view's centre, halves rounded down
    int cy = 0;
    int hx = 0; // half the screen area shown, cx / s and cy / s
    int hy = 0;

    static HunterGeometry forView(QSize view, int scale);

    // The centre marker: a square of side s centred on (cx, cy).
    QRect marker() const;
    // The screen rectangle shown around the pointer, 2hx x 2hy.  A view
    // narrower than one enlarged pixel still shows the pixel under the
    // pointer instead of an empty area.
    QRect sourceRect(QPoint pointer) const;
    // The top left of the cursor picture whose hot spot sits on the centre.
    QPoint cursorAt(QPoint hotSpot) const { return QPoint(cx - hotSpot.x(), cy - hotSpot.y()); }

    bool operator==(const HunterGeometry &) const = default;
};

} // namespace orvex
