#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace orvex::wayland {

// One output as the compositor describes it.
struct OutputGeometry {
    QString name;      // the connector, e.g. "HEADLESS-1"
    QRect logical;     // position and size in the compositor's (logical) space
    QSize pixels;      // size of a copy of the whole output, as it is shown
    int transform = 0; // wl_output.transform of the output's buffers
};

// How several outputs form one desktop picture.
//
// The compositor places outputs in a logical space; a scaled output shows
// more pixels than logical units.  The picture is that space at the largest
// scale of any output, shifted so that its top-left corner is (0, 0): on the
// usual desktop (every output at one scale) every pixel of every output is
// one picture pixel, which is what a capture view shown 1:1 needs.  An output
// at a smaller scale than another is enlarged into its place.
class OutputLayout {
public:
    OutputLayout() = default;
    explicit OutputLayout(std::vector<OutputGeometry> outputs);

    bool isEmpty() const { return m_outputs.empty(); }
    int count() const { return int(m_outputs.size()); }
    const OutputGeometry &output(int i) const { return m_outputs[std::size_t(i)]; }

    // Picture pixels per logical unit.
    double scale() const { return m_scale; }
    // The whole picture.
    QSize size() const { return m_size; }
    // Where output i lies in the picture.
    QRect pixelRect(int i) const;
    // Whether output i's own pixels map 1:1 onto its place in the picture.
    bool exactScale(int i) const;

    // A rectangle of the logical space in picture pixels.
    QRect toPixels(const QRect &logical) const;
    // A rectangle of output i's pixels (relative to the output) in its own
    // logical units: the smallest logical rectangle that covers it.
    QRect outputPixelsToLogical(int i, const QRect &pixels) const;

private:
    std::vector<OutputGeometry> m_outputs;
    double m_scale = 1.0;
    QPoint m_origin;
    QSize m_size;
};

} // namespace orvex::wayland
