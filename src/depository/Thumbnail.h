#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace orvex {

// The strip's measures at the screen's pixels per inch: slots of W x H
// (165 x 120 at 96), a caption bar of C at each slot's bottom, and the
// thumbnail box W x (H - C) above it.
struct ThumbnailGeometry {
    int W = 165;
    int H = 120;
    int C = 20;

    static ThumbnailGeometry forPpi(int ppi) { return {ppi * 165 / 96, ppi * 120 / 96, ppi * 20 / 96}; }
    QSize box() const { return QSize(W, H - C); }
    // Slot i of the strip: x = 10, the first at y = 4, each next H + 4 lower.
    QRect slotRect(int i) const { return QRect(10, 4 + i * (H + 4), W, H); }
    // The strip's scroll range: the bottom of the last of `count` slots.
    int stripHeight(int count) const { return count * (H + 4); }
    // The slot at `y` of the strip, or -1 between slots and below the last.
    int slotAtY(int y, int count) const;
};

// Where a picture of `picture` size is drawn in the thumbnail box: as it is
// and centred when it is smaller both ways; otherwise scaled by the larger
// of the two ratios (single precision) so that it fits, and centred along
// the side that does not fill the box.  Never narrower or lower than one
// pixel.
QRect thumbnailPlacement(QSize picture, QSize box);

// A white 24-bit picture of the box size with the picture drawn at its
// placement; scaled pictures go through the cubic B-spline resampler.
QImage makeThumbnail(const QImage &picture, QSize box);

} // namespace orvex
