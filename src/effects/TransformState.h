#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

namespace orvex {

// What the rotate and resize window works on: its own copy of the
// selection and the pictures made from it.  Rotate always turns the copy
// or the last resized picture, and Resize always scales the copy or the
// last turned one, so neither builds on its own earlier result: turning by
// 45 and then by 30 gives the copy turned by 30.
class TransformState {
public:
    // A new copy (any format, kept as 24 bits): every picture becomes it.
    // False, and nothing changes, when it has no pixels.
    bool load(const QImage &selection);

    // Turns RotateBase by `angle` degrees into TransformResult (the corners
    // outside the turned picture in `background`); the turned picture is
    // what the next Resize scales.
    void rotate(int angle, QColor background);

    // Scales ResizeBase to width x height into TransformResult with the
    // cubic B-spline; the scaled picture is what the next Rotate turns.
    // False, and nothing changes, when either side is 0 or less.
    bool resize(int width, int height);

    const QImage &TransformOriginal() const { return m_original; }
    const QImage &RotateBase() const { return m_rotateBase; }
    const QImage &ResizeBase() const { return m_resizeBase; }
    const QImage &TransformResult() const { return m_result; }
    // Width / height of the copy, single precision.
    float AspectRatio() const { return m_aspect; }

    // "Source: 200 x 100" and "Result: 100 x 200".
    QString sourceText() const;
    QString resultText() const;

private:
    QImage m_original, m_rotateBase, m_resizeBase, m_result;
    float m_aspect = 1;
};

// The width and height boxes, linked by the copy's aspect ratio: typing a
// width sets the height and the other way round, and the box set that way
// does not answer back.  Each handler returns what the boxes must show
// afterwards; the window sets them and runs the other box's handler for a
// value it set (whether or not the control reports a change of its own).
class SizeLink {
public:
    // The window shown with a new copy: neither box links until it has been
    // given its first value.
    void reset(float aspectRatio);

    struct Boxes {
        int own = 0;              // the changed box, 0 when it held less
        std::optional<int> other; // the other box's new value, if linked
    };
    // CSpinEditWidthChange and CSpinEditHeightChange.
    Boxes widthChanged(int width);
    Boxes heightChanged(int height);

    bool WidthLinkArmed = false;
    bool HeightLinkArmed = false;

private:
    float m_aspect = 1;
};

} // namespace orvex
