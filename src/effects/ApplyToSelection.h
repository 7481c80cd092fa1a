#pragma once

#include "document/Regions.h"
#include "document/Selection.h"
#include "effects/EffectKind.h"
#include "effects/EffectParameters.h"

#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace orvex {

// One transform with its parameters as the dialogs store them (positions and
// item indexes; the blend colour).
struct EffectTransform {
    EffectKind kind = EffectKind::Grey;
    int p1 = 0;               // gamma, red, hue, blend position; kernel item; pixelate block size
    int p2 = 0;               // green, lightness
    int p3 = 0;               // blue, saturation
    QRgb color = 0xFFFFFFFFu; // blend and redact colour

    static EffectTransform inverse() { return {EffectKind::Inverse}; }
    static EffectTransform grey() { return {EffectKind::Grey}; }
    static EffectTransform gamma(int position) { return {EffectKind::Gamma, position}; }
    static EffectTransform rgb(int r, int g, int b) { return {EffectKind::Rgb, r, g, b}; }
    static EffectTransform hls(int h, int l, int s) { return {EffectKind::Hls, h, l, s}; }
    static EffectTransform relief(int item) { return {EffectKind::Relief, item}; }
    static EffectTransform sharpness(int item) { return {EffectKind::Sharpness, item}; }
    static EffectTransform smooth(int item) { return {EffectKind::Smooth, item}; }
    static EffectTransform colorBlend(int position, QRgb c) { return {EffectKind::ColorBlend, position, 0, 0, c}; }
    static EffectTransform pixelate(int blockSize) { return {EffectKind::Pixelate, blockSize}; }
    static EffectTransform redact(QRgb c) { return {EffectKind::Redact, 0, 0, 0, c}; }

    // The transform an effect button applies with the stored parameters.
    // Pixelate and Redact keep theirs in the settings; here they get their
    // defaults.
    static EffectTransform fromParameters(EffectKind kind, const EffectParameters &p);
};

// Inverse and the colour blend work on Right - Left by Bottom - Top pixels,
// every other effect on one more column and row.  Pixelate and Redact take
// the larger area too: it holds every pixel of each shape's clip region, so
// nothing the shape covers is left out.
QSize effectWorkSize(EffectKind kind, const Selection &selection);
// Whether the apply shows the wait text and the progress bar.
bool effectShowsProgress(EffectKind kind);
// The error box text when the polygon region cannot be made.
QString regionFailureMessage(EffectKind kind);

// The area of CaptureImage an effect may write: a polygon (even-odd, the
// closing point left out), or a rounded rectangle with corners of
// min(width / 5, height / 5) or an ellipse that span columns Left..Right and
// rows Top..Bottom inclusive, or the whole work area.  nullopt when the polygon region cannot be made: fewer
// than three vertices besides the closing point enclose nothing.
struct ClipRegion {
    bool whole = true; // no clipping: Rectangle, none, or a polygon without points
    RegionSpans area;  // otherwise, in CaptureImage pixels
};
std::optional<ClipRegion> SelectionClipRegion(const Selection &selection);

// Runs the transform over the rows [y0, y1) of a work bitmap in place.  The
// kernel effects read the unchanged `original` (a copy of the work bitmap
// taken before the first band).
void runTransformRows(QImage &work, const QImage &original, const EffectTransform &t, int y0, int y1);
// The whole work bitmap at once.
void runTransform(QImage &work, const EffectTransform &t);

struct EffectOutcome {
    bool applied = false; // false: the region failed and nothing changed
    QString message;      // the error box text when not applied
    RegionSpans changed;  // the CaptureImage pixels that were written
};

// Called after each band of rows with the number of work rows done and the
// work bitmap's width x height (the progress bar's step and maximum).
using EffectProgress = std::function<void(int rowsDone, int width, int height)>;

// Applies the transform to the Selection of `capture`, confined to its shape:
// a work bitmap of the effect's size at (Left, Top) (cut to the capture),
// transformed, then written back through the Selection's clip region.
EffectOutcome ApplyToSelection(QImage &capture, const Selection &selection, const EffectTransform &t,
                               const EffectProgress &progress = {});

} // namespace orvex
