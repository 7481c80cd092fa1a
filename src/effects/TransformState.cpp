/*
 * Keeps a 24-bit copy of a selection and the pictures made from it, and links the window's width
 * and height boxes by the copy's aspect ratio. Load must come first: it sets all four pictures and
 * the ratio. Rotate and resize each read the base that the other one last wrote. SizeLink's armed
 * flags stop a box that the link has just set from answering back.
 */
#include "effects/TransformState.h"

#include "effects/ResampleBSpline.h"
#include "effects/RotateBitmap.h"

#include <new>

namespace orvex {

namespace {

QString sizeText(const char *label, const QImage &picture)
{
    return QStringLiteral("%1%2 x %3").arg(QLatin1String(label)).arg(picture.width()).arg(picture.height());
}

} // namespace

bool TransformState::load(const QImage &selection)
{
    if (selection.isNull() || selection.width() < 1 || selection.height() < 1)
        return false;
    // A failed conversion gives a null image; it is reported as running out of memory, and the
    // earlier pictures stay as they were.
    QImage copy = selection.convertToFormat(QImage::Format_BGR888);
    if (copy.isNull())
        throw std::bad_alloc();
    m_original = copy;
    // 200 x 100 gives 2.0.
    m_aspect = float((long double)copy.width() / (long double)copy.height());
    m_result = m_resizeBase = m_rotateBase = m_original;
    return true;
}

void TransformState::rotate(int angle, QColor background)
{
    QImage turned;
    RotateBitmap(m_rotateBase, turned, angle, background);
    m_result = m_resizeBase = turned;
}

bool TransformState::resize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    QImage scaled(width, height, QImage::Format_BGR888);
    if (scaled.isNull())
        throw std::bad_alloc();
    ResampleBSpline(scaled, m_resizeBase);
    m_result = m_rotateBase = scaled;
    return true;
}

QString TransformState::sourceText() const
{
    return sizeText("Source: ", m_original);
}

QString TransformState::resultText() const
{
    return sizeText("Result: ", m_result);
}

void SizeLink::reset(float aspectRatio)
{
    WidthLinkArmed = HeightLinkArmed = false;
    m_aspect = aspectRatio > 0 ? aspectRatio : 1;
}

SizeLink::Boxes SizeLink::widthChanged(int width)
{
    Boxes b{width, std::nullopt};
    if (WidthLinkArmed) {
        HeightLinkArmed = false;
        if (b.own <= 0)
            b.own = 0;
        // Width 300 with ratio 2 gives height 150. Because HeightLinkArmed was cleared, the
        // window's follow-up heightChanged(150) only re-arms that box and does not set the width
        // back.
        b.other = int((long double)b.own / (long double)m_aspect);
    }
    WidthLinkArmed = true;
    return b;
}

SizeLink::Boxes SizeLink::heightChanged(int height)
{
    Boxes b{height, std::nullopt};
    if (HeightLinkArmed) {
        WidthLinkArmed = false;
        if (b.own <= 0)
            b.own = 0;
        // Height 50 with ratio 2 gives width 100.
        b.other = int((long double)b.own * (long double)m_aspect);
    }
    HeightLinkArmed = true;
    return b;
}

} // namespace orvex
