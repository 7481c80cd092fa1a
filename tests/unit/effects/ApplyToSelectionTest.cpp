/*
 * Tests how an effect is applied to the selected part of a captured picture: the work area each
 * effect kind reads and writes, the clip region built from the selection's shape, and the changed
 * spans and failure message returned in EffectOutcome. Each test builds a Selection, runs
 * ApplyToSelection on its own copy of a noise or flat picture, and compares the pixels before and
 * after, so the tests share no state and need no order. A second group tests the dialog helpers:
 * fitting the preview box, cutting the preview block at the selection corner, the preview's blend
 * position, and the dialog markers and captions. Pixels are compared as whole 32-bit words, so the
 * fourth byte counts too.
 */
#include "EffectTestImages.h"
#include "effects/AlphaBlend.h"
#include "effects/ApplyToSelection.h"
#include "effects/EffectDialogMath.h"
#include "effects/GreyTransform.h"

#include <gtest/gtest.h>

using namespace orvex;
using namespace effects_test;

namespace {

// Builds a selection of the given shape whose Left, Top, Right and Bottom are l, t, r and b, set
// through setRect. PartSelected is set so the effect is limited to the shape and does not take the
// whole picture.
Selection selection(SelectionShape shape, int l, int t, int r, int b)
{
    Selection s;
    s.Shape = shape;
    s.setRect(l, t, r, b);
    s.PartSelected = true;
    return s;
}

// Twelve transforms, one per kind, with relief present twice (items 0 and 2). The loops below run
// every check once per entry.
const EffectTransform kEveryEffect[] = {
    EffectTransform::inverse(),      EffectTransform::grey(),
    EffectTransform::gamma(20),      EffectTransform::rgb(3, 20, 29),
    EffectTransform::hls(21, 12, 5), EffectTransform::relief(0),
    EffectTransform::relief(2),      EffectTransform::sharpness(0),
    EffectTransform::smooth(0),      EffectTransform::colorBlend(10, qRgb(255, 0, 0)),
    EffectTransform::pixelate(5),    EffectTransform::redact(qRgb(0, 0, 0)),
};

// The pixels of `after` that differ from `before`, as a set of points.
QVector<QPoint> changedPixels(const QImage &before, const QImage &after)
{
    // Walks the size of `before` only, so both images are expected to have the same size.
    QVector<QPoint> out;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            // Whole 32-bit words are compared, so a change in the fourth byte alone also counts as
            // a change.
            if (px(before, x, y) != px(after, x, y))
                out.append(QPoint(x, y));
        }
    }
    return out;
}

} // namespace

// For the rectangle 10,20 to 30,25, inverse and colour blend work on Right - Left by Bottom - Top
// (20 x 5). Every other kind also takes the right column and bottom row, giving 21 x 6.
TEST(ApplyFrame, WorkSizes)
{
    const Selection s = selection(SelectionShape::Rectangle, 10, 20, 30, 25);
    for (const EffectTransform &t : kEveryEffect) {
        const bool narrow = t.kind == EffectKind::Inverse || t.kind == EffectKind::ColorBlend;
        EXPECT_EQ(effectWorkSize(t.kind, s), narrow ? QSize(20, 5) : QSize(21, 6)) << int(t.kind);
        const bool quick = t.kind == EffectKind::Pixelate || t.kind == EffectKind::Redact;
        // Progress is expected only for kinds that are neither narrow (inverse, colour blend) nor
        // quick (pixelate, redact).
        EXPECT_EQ(effectShowsProgress(t.kind), !narrow && !quick);
    }
    // The failure text depends on the kind, so callers must ask regionFailureMessage and must not
    // compare against one fixed string.
    EXPECT_EQ(regionFailureMessage(EffectKind::Rgb), "Could not create polygon");
    EXPECT_EQ(regionFailureMessage(EffectKind::Grey), "Cannot create polygon");
}

TEST(ApplyFrame, RectangleTenToNineteen)
{
    // The noise is overwritten at once: one colour with unequal channels makes every selected
    // pixel change under grey, so the changed count equals the area.
    QImage capture = noise(40, 40, 2);
    // Make every pixel change under grey.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            setPx(capture, x, y, rgb(250, 3, 90));
    const Selection s = selection(SelectionShape::Rectangle, 10, 10, 19, 19);

    QImage grey = capture.copy();
    EffectOutcome o = ApplyToSelection(grey, s, EffectTransform::grey());
    EXPECT_TRUE(o.applied);
    // Grey covers columns and rows 10..19 inclusive, which gives 10 x 10 = 100 pixels.
    EXPECT_EQ(o.changed.boundingRect(), QRect(10, 10, 10, 10));
    EXPECT_EQ(changedPixels(capture, grey).size(), 100);
    EXPECT_EQ(o.changed.area(), 100);

    QImage inv = capture.copy();
    o = ApplyToSelection(inv, s, EffectTransform::inverse());
    // Inverse leaves out the right column and the bottom row, so only 10..18 is covered, 9 x 9 =
    // 81 pixels.
    EXPECT_EQ(o.changed.boundingRect(), QRect(10, 10, 9, 9));
    const QVector<QPoint> changed = changedPixels(capture, inv);
    EXPECT_EQ(changed.size(), 81);
    for (QPoint p : changed)
        EXPECT_TRUE(p.x() >= 10 && p.x() <= 18 && p.y() >= 10 && p.y() <= 18);
}

TEST(ApplyFrame, EllipseKeepsOutsidePixelsForEveryEffect)
{
    const QImage capture = noise(60, 50, 6);
    const Selection s = selection(SelectionShape::Ellipse, 5, 8, 45, 38);
    // An ellipse yields a real region and not the `whole` flag, which rectangles give.
    const std::optional<ClipRegion> clip = SelectionClipRegion(s);
    ASSERT_TRUE(clip && !clip->whole);
    // Inscribed in columns 5..45 and rows 8..38.
    EXPECT_EQ(clip->area.spans, ellipticRegion(5, 8, 47, 40).spans);
    // The spans match ellipticRegion with right and bottom two past the selection's, and the
    // bounding box of 41 x 31 confirms columns 5..45 and rows 8..38.
    EXPECT_EQ(clip->area.boundingRect(), QRect(5, 8, 41, 31));
    for (const EffectTransform &t : kEveryEffect) {
        QImage img = capture.copy();
        const EffectOutcome o = ApplyToSelection(img, s, t);
        ASSERT_TRUE(o.applied);
        // For each effect, every pixel outside the clip must be untouched, the fourth byte must be
        // kept everywhere, and more than 500 inside pixels must change, so a do-nothing effect
        // fails.
        int inside = 0;
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 60; ++x) {
                if (!clip->area.contains(x, y)) {
                    ASSERT_EQ(px(img, x, y), px(capture, x, y)) << int(t.kind) << " at " << x << "," << y;
                } else if (px(img, x, y) != px(capture, x, y)) {
                    ++inside;
                }
                ASSERT_EQ(px(img, x, y) >> 24, px(capture, x, y) >> 24); // fourth byte
            }
        }
        EXPECT_GT(inside, 500) << int(t.kind);
        // A span's x1 is exclusive, so x1 - 1 is its last pixel; both ends of every reported span
        // must lie inside the clip.
        for (const Span &sp : o.changed.spans)
            EXPECT_TRUE(clip->area.contains(sp.x0, sp.y) && clip->area.contains(sp.x1 - 1, sp.y));
    }
}

TEST(ApplyFrame, EllipseAndRoundRectSpanLeftToRightAndTopToBottom)
{
    // The clip region of a round shape spans Left..Right and Top..Bottom
    // inclusive, as the work area of every effect but inverse and the colour
    // blend does: an ellipse from column 201 to 330 reaches both 201 and
    // 330, and is as wide on the left of its middle as on the right.
    QImage capture(360, 200, QImage::Format_RGB32);
    capture.fill(rgb(250, 3, 90)); // grey and pixelate change every pixel of it
    for (SelectionShape shape : {SelectionShape::Ellipse, SelectionShape::RoundRect}) {
        for (const EffectTransform &t : {EffectTransform::grey(), EffectTransform::redact(qRgb(0, 0, 0))}) {
            // Shape times 100 plus kind gives one trace number per pair, as long as kinds stay
            // below 100.
            SCOPED_TRACE(int(shape) * 100 + int(t.kind));
            const Selection s = selection(shape, 201, 41, 330, 160);
            QImage img = capture.copy();
            const EffectOutcome o = ApplyToSelection(img, s, t);
            ASSERT_TRUE(o.applied);
            const QVector<QPoint> changed = changedPixels(capture, img);
            ASSERT_FALSE(changed.isEmpty());
            QRect box;
            for (QPoint p : changed)
                box |= QRect(p, QSize(1, 1));
            EXPECT_EQ(box, QRect(QPoint(201, 41), QPoint(330, 160)));
            // The clip region's bounding box must match the pixels that actually changed, not only
            // the selection rectangle.
            EXPECT_EQ(SelectionClipRegion(s)->area.boundingRect(), box);
            // Each row's run is centred on the middle of 201..330.
            for (int y = 41; y <= 160; ++y) {
                // The sentinels mark a row with no change. The scan starts at 195 and ends at 339,
                // six and nine columns past 201 and 330, so a run that spilled over the edges
                // would be seen.
                int x0 = 1000, x1 = -1;
                for (int x = 195; x < 340; ++x) {
                    if (px(img, x, y) != px(capture, x, y)) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                    }
                }
                // The left inset equals the right inset: a run from 205 to 326 gives 4 on both
                // sides.
                ASSERT_EQ(x0 - 201, 330 - x1) << "row " << y;
            }
        }
    }
}

TEST(ApplyFrame, InsideTheShapeEqualsTheTransformOfTheWorkArea)
{
    const QImage capture = noise(50, 40, 12);
    const Selection s = selection(SelectionShape::RoundRect, 4, 3, 44, 33);
    for (const EffectTransform &t : kEveryEffect) {
        QImage img = capture.copy();
        // The no-op progress callback goes down the same path as an interactive apply.
        ApplyToSelection(img, s, t, [](int, int, int) {});
        const QSize size = effectWorkSize(t.kind, s);
        // The expected result is the transform run alone on a copy of the work area, which starts
        // at the selection's top-left corner and has effectWorkSize's size. Clipping must not
        // change what the transform computes inside the shape.
        QImage work = capture.copy(QRect(QPoint(4, 3), size));
        runTransform(work, t);
        const RegionSpans area = SelectionClipRegion(s)->area;
        for (int y = 3; y < 3 + size.height(); ++y) {
            for (int x = 4; x < 4 + size.width(); ++x) {
                if (area.contains(x, y)) {
                    // Only pixels in the clip region are compared, because the image outside it
                    // keeps the capture.
                    ASSERT_EQ(px(img, x, y), px(work, x - 4, y - 3)) << int(t.kind) << " " << x << "," << y;
                }
            }
        }
    }
}

TEST(ApplyFrame, RoundRectCorners)
{
    // Right - Left = 100, Bottom - Top = 40: corners of 8 x 8.
    const Selection s = selection(SelectionShape::RoundRect, 0, 0, 100, 40);
    // Both reference regions are built with right and bottom two past the selection's.
    const RegionSpans expected = roundRectRegion(0, 0, 102, 42, 8, 8);
    const std::optional<ClipRegion> clip = SelectionClipRegion(s);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->area.spans, expected.spans);
    // A 20 x 20 corner must differ, so the test depends on the corner size and not only on the
    // region's outline.
    EXPECT_NE(clip->area.spans, roundRectRegion(0, 0, 102, 42, 20, 20).spans);
}

TEST(ApplyFrame, PolygonEvenOddAndFailure)
{
    QImage capture(30, 30, QImage::Format_RGB32);
    capture.fill(rgb(200, 200, 200));
    Selection s = selection(SelectionShape::Polygon, 2, 2, 20, 20);
    // The closing point repeats the first vertex.
    s.PolygonPoints = {{2, 2}, {20, 2}, {20, 20}, {2, 20}, {2, 2}};
    s.PolygonClosed = true;
    QImage img = capture.copy();
    EffectOutcome o = ApplyToSelection(img, s, EffectTransform::inverse());
    ASSERT_TRUE(o.applied);
    // The square 2..20 encloses 18 x 18 = 324 pixels. Column 20 and row 20 fall outside, which
    // (20, 20) confirms below.
    EXPECT_EQ(o.changed.area(), 18 * 18);
    // Inverse takes each channel to 255 - 200 = 55.
    EXPECT_EQ(px(img, 2, 2), rgb(55, 55, 55));
    EXPECT_EQ(px(img, 20, 20), rgb(200, 200, 200));

    // A self-crossing star leaves its centre out by the even-odd rule.
    s.PolygonPoints = {{15, 0}, {24, 29}, {0, 10}, {29, 10}, {6, 29}, {15, 0}};
    // The rectangle is widened to 0..29 so the star, which reaches 0 and 29, fits inside it.
    s.setRect(0, 0, 29, 29);
    img = capture.copy();
    o = ApplyToSelection(img, s, EffectTransform::grey());
    ASSERT_TRUE(o.applied);
    EXPECT_EQ(px(img, 15, 16), rgb(200, 200, 200));
    // (15, 4) lies in the top point, crossed once, while (15, 16) lies in the centre, crossed
    // twice.
    EXPECT_FALSE(o.changed.contains(15, 16));
    EXPECT_TRUE(o.changed.contains(15, 4));

    // Two vertices and the closing point enclose nothing: the message and no
    // change.
    s.PolygonPoints = {{2, 2}, {20, 20}, {2, 2}};
    for (EffectKind k : {EffectKind::Grey, EffectKind::Rgb}) {
        img = capture.copy();
        // Default parameters are enough here, because the region fails before the transform would
        // run.
        o = ApplyToSelection(img, s, EffectTransform::fromParameters(k, EffectParameters{}));
        EXPECT_FALSE(o.applied);
        EXPECT_EQ(o.message, regionFailureMessage(k));
        // On failure the picture is compared with the capture and must be equal to it.
        EXPECT_EQ(img, capture);
    }
    // A polygon shape without points counts as the rectangle.
    s.PolygonPoints.clear();
    const std::optional<ClipRegion> clip = SelectionClipRegion(s);
    ASSERT_TRUE(clip);
    // With no points the polygon shape falls back to the rectangle, which is marked `whole`.
    EXPECT_TRUE(clip->whole);
}

TEST(ApplyFrame, WorkAreaCutToThePicture)
{
    QImage capture = noise(20, 20, 4);
    const QImage before = capture.copy();
    const Selection s = selection(SelectionShape::Rectangle, 15, 15, 20, 20);
    // The selection reaches column and row 20 of a 20 x 20 picture, so the work area is cut to
    // columns and rows 15..19, which is 5 x 5.
    const EffectOutcome o = ApplyToSelection(capture, s, EffectTransform::smooth(0));
    EXPECT_TRUE(o.applied);
    EXPECT_EQ(o.changed.boundingRect(), QRect(15, 15, 5, 5));
    // The last picture row and column are the work bitmap's border now.
    EXPECT_EQ(px(capture, 19, 17), px(before, 19, 17));
    // Smooth leaves the outer ring of its bitmap unchanged, so column 19 keeps its value while the
    // inner pixel (17, 17) changes.
    EXPECT_NE(px(capture, 17, 17), px(before, 17, 17));
}

TEST(ApplyFrame, EmptyRectangle)
{
    QImage capture = noise(20, 20, 4);
    const QImage before = capture.copy();
    // Left equals Right, so the selection has no width.
    Selection s = selection(SelectionShape::Rectangle, 5, 5, 5, 9);
    EffectOutcome o = ApplyToSelection(capture, s, EffectTransform::inverse());
    // Inverse works on Right - Left columns, here zero: it still counts as applied, but nothing
    // changes.
    EXPECT_TRUE(o.applied);
    EXPECT_TRUE(o.changed.isEmpty());
    EXPECT_EQ(capture, before);
    // The others still write one column.
    o = ApplyToSelection(capture, s, EffectTransform::grey());
    // Grey adds the right column, so it writes column 5 for rows 5..9, which is 1 x 5.
    EXPECT_EQ(o.changed.boundingRect(), QRect(5, 5, 1, 5));
}

TEST(ApplyFrame, ProgressReportsRows)
{
    QImage capture = noise(100, 300, 4);
    // The selection covers 100 x 200 of a 100 x 300 picture, so the reported height follows the
    // selection, not the picture.
    const Selection s = selection(SelectionShape::Rectangle, 0, 0, 99, 199);
    int last = 0, calls = 0;
    ApplyToSelection(capture, s, EffectTransform::grey(), [&](int done, int w, int h) {
        // `done` must rise on every call and end at the full height, and the callback must be
        // called more than once.
        EXPECT_GT(done, last);
        EXPECT_EQ(w, 100);
        EXPECT_EQ(h, 200);
        last = done;
        ++calls;
    });
    EXPECT_EQ(last, 200);
    EXPECT_GT(calls, 1);
    last = 0;
    ApplyToSelection(capture, s, EffectTransform::relief(1), [&](int done, int, int) { last = done; });
    // A 3 x 3 kernel keeps the top and bottom rows, so a 200-row bitmap reports 200 - 2 = 198
    // rows.
    EXPECT_EQ(last, 198); // the kernel rows 1 .. height - 2
}

TEST(ApplyFrame, ParametersPickTheTransform)
{
    EffectParameters p;
    p.GammaPosition = 18;
    p.SharpKind = 2;
    p.BlendPosition = 20;
    p.BlendColor = qRgb(1, 2, 3);
    // Each kind reads only its own fields: gamma reads GammaPosition into p1, sharpness reads
    // SharpKind.
    EXPECT_EQ(EffectTransform::fromParameters(EffectKind::Gamma, p).p1, 18);
    EXPECT_EQ(EffectTransform::fromParameters(EffectKind::Sharpness, p).p1, 2);
    const EffectTransform blend = EffectTransform::fromParameters(EffectKind::ColorBlend, p);
    EXPECT_EQ(blend.p1, 20);
    EXPECT_EQ(blend.color, qRgb(1, 2, 3));
    const EffectTransform hls = EffectTransform::fromParameters(EffectKind::Hls, EffectParameters{});
    // Default parameters give HLS the positions 15, 10, 10, at which all three HLS shift tables
    // give zero.
    EXPECT_EQ((std::array<int, 3>{hls.p1, hls.p2, hls.p3}), (std::array<int, 3>{15, 10, 10}));
}

TEST(PreviewBoxes, Geometry)
{
    // Each case gives a block size and the box expected for it.
    const struct {
        int w, h;
        QRect box;
    } cases[] = {
        {50, 20, QRect(45, 40, 50, 20)},  {200, 150, QRect(2, 2, 136, 96)},
        {139, 99, QRect(2, 2, 136, 96)}, // less than 2 to spare: cut
        {138, 98, QRect(1, 1, 138, 98)}, // exactly 2 to spare: centred
        {51, 21, QRect(44, 39, 51, 21)}, // halves truncate
        {300, 10, QRect(2, 45, 136, 10)}, {0, 0, QRect(70, 50, 0, 0)},
    };
    // The expected boxes agree with centring in a 140 x 100 area: (140 - 50) / 2 = 45 and (100 -
    // 20) / 2 = 40. A dimension with fewer than 2 pixels to spare is cut to the area less 4 and
    // placed at 2, as 139 becomes 136 at x = 2.
    for (const auto &c : cases)
        EXPECT_EQ(FitPreviewBoxes(c.w, c.h), c.box) << c.w << "x" << c.h;
}

TEST(PreviewBoxes, BlockFromTheSelectionCorner)
{
    const QImage capture = noise(300, 200, 9);
    const QRect box = FitPreviewBoxes(250, 150);
    // The block is copied from the capture at the selection corner (20, 30), in the box's size.
    const QImage block = previewBlock(capture, QPoint(20, 30), box.size());
    ASSERT_EQ(block.size(), QSize(136, 96));
    EXPECT_EQ(px(block, 0, 0), px(capture, 20, 30));
    // The block's last pixel (135, 95) maps to (20 + 135, 30 + 95).
    EXPECT_EQ(px(block, 135, 95), px(capture, 155, 125));
    // A zero width gives a null image instead of an empty copy.
    EXPECT_TRUE(previewBlock(capture, QPoint(0, 0), QSize(0, 5)).isNull());
}

TEST(PreviewBoxes, AfterBoxUsesThePreviewAlpha)
{
    const QImage before = noise(136, 96, 3);
    const QRgb white = qRgb(255, 255, 255);
    // Position 42: the After box equals the Before box, the apply blends 12.
    EXPECT_EQ(effectPreview(before, EffectTransform::colorBlend(42, white)), before);
    QImage applied = before.copy();
    runTransform(applied, EffectTransform::colorBlend(42, white));
    QImage twelve = before.copy();
    BlendColor(twelve, white, 12);
    EXPECT_EQ(applied, twelve);
    // Elsewhere both tables agree.
    QImage at20 = before.copy();
    BlendColor(at20, white, 85);
    // At position 20 the preview blends with 85.
    EXPECT_EQ(effectPreview(before, EffectTransform::colorBlend(20, white)), at20);
    QImage grey = before.copy();
    GreyTransform(grey);
    EXPECT_EQ(effectPreview(before, EffectTransform::grey()), grey);
}

TEST(PreviewBoxes, DialogMarkersAndCaptions)
{
    // The markers are not consecutive, so each dialog is checked against its own value.
    EXPECT_EQ(openDialogMarker(EffectDialog::Gamma), 12);
    EXPECT_EQ(openDialogMarker(EffectDialog::AlphaBlending), 13);
    EXPECT_EQ(openDialogMarker(EffectDialog::Sharpness), 18);
    // 19 to 21 belong to other windows.
    EXPECT_EQ(openDialogMarker(EffectDialog::Pixelate), 22);
    EXPECT_EQ(effectDialogCaption(EffectDialog::Pixelate), "Pixelate");
    EXPECT_EQ(effectDialogCaption(EffectDialog::Hls), "HLS");
    EXPECT_EQ(effectDialogCaption(EffectDialog::AlphaBlending), "Alpha Blending");
}
