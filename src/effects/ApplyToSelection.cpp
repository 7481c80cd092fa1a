#include "effects/ApplyToSelection.h"

#include "effects/AlphaBlend.h"
#include "effects/GammaTransform.h"
#include "effects/GreyTransform.h"
#include "effects/HlsShift.h"
#include "effects/InverseTransform.h"
#include "effects/Kernel3x3.h"
#include "effects/PixelateTransform.h"
#include "effects/RedactTransform.h"
#include "effects/RgbShift.h"

#include <algorithm>
#include <cstring>

namespace orvex {

namespace {

bool isKernel(EffectKind k)
{
    return k == EffectKind::Relief || k == EffectKind::Sharpness || k == EffectKind::Smooth;
}

// Effects whose output rows depend on other rows read an unchanged copy
// when the work goes in bands of rows.  The kernels always do; Pixelate
// done in one pass reads each block before it writes it.
bool readsOriginal(EffectKind k, bool inBands)
{
    return isKernel(k) || (inBands && k == EffectKind::Pixelate);
}

KernelFamily familyOf(EffectKind k)
{
    return k == EffectKind::Relief ? KernelFamily::Relief
                                   : (k == EffectKind::Sharpness ? KernelFamily::Sharpness : KernelFamily::Smooth);
}

// The spans of `area` cut to `rect`.
RegionSpans clipped(const RegionSpans &area, const QRect &rect)
{
    RegionSpans out;
    for (const Span &s : area.spans) {
        if (s.y < rect.top() || s.y > rect.bottom())
            continue;
        const int x0 = std::max(s.x0, rect.left()), x1 = std::min(s.x1, rect.right() + 1);
        if (x0 < x1)
            out.spans.append(Span{s.y, x0, x1});
    }
    return out;
}

} // namespace

EffectTransform EffectTransform::fromParameters(EffectKind kind, const EffectParameters &p)
{
    switch (kind) {
    case EffectKind::Inverse: return inverse();
    case EffectKind::Grey: return grey();
    case EffectKind::Gamma: return gamma(p.GammaPosition);
    case EffectKind::Rgb: return rgb(p.RedPosition, p.GreenPosition, p.BluePosition);
    case EffectKind::Hls: return hls(p.HuePosition, p.LightnessPosition, p.SaturationPosition);
    case EffectKind::Relief: return relief(p.ReliefKind);
    case EffectKind::Sharpness: return sharpness(p.SharpKind);
    case EffectKind::Smooth: return smooth(p.SmoothKind);
    case EffectKind::ColorBlend: return colorBlend(p.BlendPosition, p.BlendColor);
    case EffectKind::Pixelate: return pixelate(kPixelateBlockDefault);
    case EffectKind::Redact: return redact(kRedactColourDefault);
    }
    return grey();
}

QSize effectWorkSize(EffectKind kind, const Selection &s)
{
    const int extra = (kind == EffectKind::Inverse || kind == EffectKind::ColorBlend) ? 0 : 1;
    return QSize(std::max(0, s.Right - s.Left + extra), std::max(0, s.Bottom - s.Top + extra));
}

bool effectShowsProgress(EffectKind kind)
{
    // Pixelate and Redact take a few milliseconds even on a whole screen.
    return kind != EffectKind::Inverse && kind != EffectKind::ColorBlend && kind != EffectKind::Pixelate &&
           kind != EffectKind::Redact;
}

QString regionFailureMessage(EffectKind kind)
{
    return kind == EffectKind::Rgb ? QStringLiteral("Could not create polygon")
                                   : QStringLiteral("Cannot create polygon");
}

std::optional<ClipRegion> SelectionClipRegion(const Selection &s)
{
    ClipRegion r;
    if (s.Shape == SelectionShape::Polygon && s.pointCount() > 0) {
        const int count = s.pointCount() - 1;
        if (count < 3)
            return std::nullopt;
        r.whole = false;
        r.area = polygonRegion(s.PolygonPoints, count);
        return r;
    }
    // The round regions leave out one column and one row more than a
    // rectangle does; asked one pixel larger still, they cover Left..Right
    // and Top..Bottom, every pixel of the effects' work area, and an
    // ellipse stays symmetric about the middle of that span.
    if (s.Shape == SelectionShape::RoundRect) {
        const int d = std::min((s.Right - s.Left) / 5, (s.Bottom - s.Top) / 5);
        r.whole = false;
        r.area = roundRectRegion(s.Left, s.Top, s.Right + 2, s.Bottom + 2, d, d);
    } else if (s.Shape == SelectionShape::Ellipse) {
        r.whole = false;
        r.area = ellipticRegion(s.Left, s.Top, s.Right + 2, s.Bottom + 2);
    }
    return r;
}

void runTransformRows(QImage &work, const QImage &original, const EffectTransform &t, int y0, int y1)
{
    switch (t.kind) {
    case EffectKind::Inverse: InverseTransform(work, y0, y1); break;
    case EffectKind::Grey: GreyTransform(work, y0, y1); break;
    case EffectKind::Gamma: GammaTransform(work, t.p1, y0, y1); break;
    case EffectKind::Rgb: RgbShift(work, t.p1, t.p2, t.p3, y0, y1); break;
    case EffectKind::Hls: HlsShift(work, t.p1, t.p2, t.p3, y0, y1); break;
    case EffectKind::ColorBlend: BlendColor(work, t.color, blendAlpha(t.p1), y0, y1); break;
    case EffectKind::Relief:
    case EffectKind::Sharpness:
    case EffectKind::Smooth: ApplyKernelRows(original, work, kernelFor(familyOf(t.kind), t.p1), y0, y1); break;
    case EffectKind::Pixelate: PixelateRows(original.isNull() ? work : original, work, t.p1, y0, y1); break;
    case EffectKind::Redact: RedactTransform(work, t.color, y0, y1); break;
    }
}

void runTransform(QImage &work, const EffectTransform &t)
{
    if (work.isNull())
        return;
    if (work.depth() != 32)
        work = work.convertToFormat(QImage::Format_RGB32);
    const QImage original = readsOriginal(t.kind, false) ? work.copy() : QImage();
    runTransformRows(work, original, t, 0, work.height());
}

EffectOutcome ApplyToSelection(QImage &capture, const Selection &selection, const EffectTransform &t,
                               const EffectProgress &progress)
{
    EffectOutcome out;
    if (capture.depth() != 32)
        capture = capture.convertToFormat(QImage::Format_RGB32);
    // Work areas that reach past the picture are cut to it, so that nothing
    // outside the picture is read as a neighbour.
    const QRect workRect = QRect(QPoint(selection.Left, selection.Top), effectWorkSize(t.kind, selection)) &
                           capture.rect();
    QImage work = workRect.isEmpty() ? QImage() : capture.copy(workRect);

    if (!work.isNull()) {
        const int h = work.height();
        const QImage original = readsOriginal(t.kind, bool(progress)) ? work.copy() : QImage();
        if (!progress) {
            runTransformRows(work, original, t, 0, h);
        } else {
            // Bands of rows, so that the progress bar moves while the
            // threads of each band share the work.
            const int first = isKernel(t.kind) ? 1 : 0, last = isKernel(t.kind) ? std::max(1, h - 1) : h;
            constexpr int kBand = 64;
            for (int y = first; y < last; y += kBand) {
                const int end = std::min(last, y + kBand);
                runTransformRows(work, original, t, y, end);
                progress(end - first, work.width(), h);
            }
        }
    }

    const std::optional<ClipRegion> region = SelectionClipRegion(selection);
    if (!region) {
        out.message = regionFailureMessage(t.kind);
        return out;
    }
    out.applied = true;
    if (work.isNull())
        return out;
    out.changed = clipped(region->whole
                              ? rectRegion(workRect.left(), workRect.top(), workRect.right() + 1, workRect.bottom() + 1)
                              : region->area,
                          workRect);
    copyThroughRegion(work, -workRect.topLeft(), capture, out.changed);
    return out;
}

} // namespace orvex
