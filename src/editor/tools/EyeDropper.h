#pragma once

#include <QImage>
#include <QPoint>
#include <optional>

namespace orvex {

// The eye dropper over Pencil or Figure: moves read the colour under the
// pointer (for the toolbox swatch), the release hands the last colour read
// to PenColor and ends the eye dropper.  Nothing is drawn and nothing is
// recorded.
class EyeDropper {
public:
    // The colour under the pointer in `shown` (what the view shows), or none
    // outside it.  A colour read is remembered.
    std::optional<QRgb> move(const QImage &shown, QPoint at);

    // Reads at the release point once more (if it lies on the picture) and
    // returns the colour for PenColor; none when no colour was ever read.
    // The eye dropper is then off until it is turned on again.
    std::optional<QRgb> release(const QImage &shown, QPoint at);

    std::optional<QRgb> colour() const { return m_colour; }

    // The opaque colour of one pixel, none outside the picture.
    static std::optional<QRgb> pixelAt(const QImage &image, QPoint at);

private:
    std::optional<QRgb> m_colour;
};

} // namespace orvex
