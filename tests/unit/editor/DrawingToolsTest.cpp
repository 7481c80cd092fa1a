/*
 * Unit tests drive the pencil, eye dropper, eraser, stamp and clear tools directly on in-memory
 * QImages, with no widget in between. Each test first fills a picture with kBack or the position
 * pattern from PatternImage.h. It then calls a tool's press, move and release, or pick, place,
 * ClearRectangle or ClearAll, in the order a mouse would. Finally it compares pixels and the
 * returned ToolResult flags. The diff helper reduces a before-and-after pair to a bounding box and
 * pixel count, so a footprint's exact size can be asserted.
 */
#include "PatternImage.h"
#include "document/CopySelection.h"
#include "editor/tools/ClearTools.h"
#include "editor/tools/EraseTool.h"
#include "editor/tools/EyeDropper.h"
#include "editor/tools/PencilTool.h"
#include "editor/tools/StampTool.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {

constexpr QRgb kBack = 0xFFFEDCBAu; // not a colour of the position pattern
// The ink differs from kBack, so any pixel equal to it was painted by a tool.
constexpr QRgb kInk = 0xFF3060C0u;

// Builds a solid RGB32 picture; the tests use a fresh one both as a canvas and as the untouched
// reference handed to diff.
QImage filled(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// The bounding box and count of the pixels where a and b differ.
struct Diff {
    // Starts as a null QRect, and uniting a null rect with the first 1x1 rect yields that rect, so
    // equal images give a null box and a count of 0.
    QRect box;
    int count = 0;
};

// Walks a's size only, so b must be at least as large; every call here passes two images of the
// same size.
Diff diff(const QImage &a, const QImage &b)
{
    Diff d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (test::at(a, x, y) != test::at(b, x, y)) {
                d.box |= QRect(x, y, 1, 1);
                ++d.count;
            }
        }
    }
    return d;
}

} // namespace

// A 1-pixel click at one spot changes no pixel but still asks for a history entry, ends any part
// selection and leaves the tool idle.
TEST(PencilTool, ClickRecordsASnapshotEvenWhenNothingShows)
{
    QImage img = filled(40, 30, kBack);
    const QImage before = img;
    PencilTool pencil;
    pencil.press({10, 10}, DrawPen{kInk, 1});
    const ToolResult r = pencil.release(img, {10, 10});
    EXPECT_TRUE(r.pushHistory);
    EXPECT_TRUE(r.endsPartSelection);
    EXPECT_EQ(img, before);
    EXPECT_FALSE(pencil.drawing());

    // A wider pen leaves its round tip.
    pencil.press({20, 15}, DrawPen{kInk, 5});
    EXPECT_TRUE(pencil.release(img, {20, 15}).pushHistory);
    const Diff d = diff(img, before);
    // A 5-pixel tip centred on (20, 15) reaches two pixels to each side, from (18, 13) to (22,
    // 17), hence QRect(18, 13, 5, 5).
    EXPECT_EQ(d.box, QRect(18, 13, 5, 5));
    EXPECT_EQ(test::at(img, 20, 15), kInk);
}

TEST(PencilTool, StrokeFollowsTheReportedPositions)
{
    QImage img = filled(40, 30, kBack);
    PencilTool pencil;
    pencil.press({5, 5}, DrawPen{kInk, 1});
    // Each move draws its segment at once and reports the change, before any release.
    EXPECT_TRUE(pencil.move(img, {10, 5}).changed);
    pencil.move(img, {10, 9});
    const ToolResult r = pencil.release(img, {10, 9});
    EXPECT_TRUE(r.pushHistory);
    // 5..9 on row 5, then 5..8 down column 10; the last position itself is
    // where the pen rests and is left out.
    for (int x = 5; x <= 10; ++x)
        EXPECT_EQ(test::at(img, x, 5), kInk) << x;
    for (int y = 5; y <= 8; ++y)
        EXPECT_EQ(test::at(img, 10, y), kInk) << y;
    EXPECT_EQ(test::at(img, 10, 9), kBack);
    // Nine pixels in all: x 5..9 on row 5 make five, and y 5..8 in column 10 make four, with (10,
    // 5) counted once as the column's first pixel.
    EXPECT_EQ(diff(img, filled(40, 30, kBack)).count, 9);
}

TEST(EyeDropper, ReadsUnderThePointerAndHandsItOver)
{
    const QImage shown = test::pattern(30, 20);
    EyeDropper dropper;
    // An in-picture move returns the colour there; x = 30 on a 30-pixel-wide image is outside and
    // returns nothing.
    EXPECT_EQ(dropper.move(shown, {3, 4}), test::patternAt(3, 4));
    EXPECT_FALSE(dropper.move(shown, {30, 4}).has_value());
    // Released off the picture: the last colour read counts.
    EXPECT_EQ(dropper.release(shown, {-1, 4}), test::patternAt(3, 4));
    // Release hands the colour over and clears it, so the next release at (7, 8) reads that point
    // without any prior move.
    EXPECT_FALSE(dropper.colour().has_value());
    EXPECT_EQ(dropper.release(shown, {7, 8}), test::patternAt(7, 8));
}

TEST(EraseTool, SquareSidesFollowThePenWidth)
{
    const QImage original = test::pattern(100, 100);
    struct Case {
        int width;
        QRect square;
    };
    // Width 1 gives a 6-pixel side spanning 47..52 around 50; width 15 gives a 34-pixel side
    // spanning 33..66.
    const Case cases[] = {{1, QRect(47, 47, 6, 6)}, {15, QRect(33, 33, 34, 34)}};
    for (const Case &c : cases) {
        QImage capture = filled(100, 100, kBack);
        EraseTool erase;
        erase.press({50, 50}, c.width);
        const ToolResult r = erase.release(capture, original, {50, 50});
        EXPECT_TRUE(r.pushHistory);
        const Diff d = diff(capture, filled(100, 100, kBack));
        EXPECT_EQ(d.box, c.square) << c.width;
        // The count equals the box area, so the whole square came back from the original, not just
        // its outline.
        EXPECT_EQ(d.count, c.square.width() * c.square.height()) << c.width;
        EXPECT_EQ(test::at(capture, 50, 50), test::patternAt(50, 50));
    }
}

TEST(EraseTool, OnlyReportedPositionsAndCutAtTheEdges)
{
    const QImage original = test::pattern(60, 40);
    QImage capture = filled(60, 40, kBack);
    EraseTool erase;
    erase.press({2, 2}, 1);
    // The press square at (2, 2) would add pixels beyond the clipped square of (1, 1), so the
    // count of 16 + 36 shows that only move positions erase.
    erase.move(capture, original, {1, 1});
    erase.move(capture, original, {40, 30});
    // Released elsewhere than the press: nothing more is erased.
    EXPECT_TRUE(erase.release(capture, original, {58, 38}).pushHistory);
    const Diff d = diff(capture, filled(60, 40, kBack));
    // (1, 1): the square from (-2, -2) cut to 4 x 4; (40, 30): 6 x 6.
    EXPECT_EQ(d.count, 16 + 36);
    EXPECT_EQ(test::at(capture, 0, 0), test::patternAt(0, 0));
    // (37, 27) is the top-left corner of the 6 x 6 square around (40, 30).
    EXPECT_EQ(test::at(capture, 37, 27), test::patternAt(37, 27));
    // (20, 15) lies between the two move positions yet stays background, so the eraser does not
    // join positions with a line.
    EXPECT_EQ(test::at(capture, 20, 15), kBack);
    EXPECT_EQ(test::at(capture, 58, 38), kBack);
}

TEST(StampTool, WithoutAStampTheMessageAndNothingDrawn)
{
    QImage capture = test::pattern(50, 40);
    const QImage before = capture;
    StampTool stamp;
    // Before any pick the stamp is an empty image.
    EXPECT_EQ(stamp.stamp().size(), QSize(0, 0));
    const StampTool::Placed p = stamp.place(capture, {10, 10});
    ASSERT_TRUE(p.message.has_value());
    EXPECT_EQ(*p.message, QStringLiteral("At first, press the Alt key + the left button with the mouse and move the "
                                         "mouse in order to create the stamp."));
    EXPECT_FALSE(p.result.pushHistory);
    EXPECT_EQ(capture, before);
}

TEST(StampTool, PickedAreaIsPutDownAtEachClick)
{
    const QImage shown = test::pattern(50, 40);
    StampTool stamp;
    // Copies the 8 x 4 area at (5, 6) from the shown picture.
    ASSERT_TRUE(stamp.pick(shown, QRect(5, 6, 8, 4)));
    EXPECT_EQ(stamp.stamp().size(), QSize(8, 4));
    // A zero-width area is refused and the earlier stamp stays.
    EXPECT_FALSE(stamp.pick(shown, QRect(5, 6, 0, 4)));
    EXPECT_EQ(stamp.stamp().size(), QSize(8, 4));

    QImage capture = filled(50, 40, kBack);
    const StampTool::Placed p = stamp.place(capture, {45, 20});
    EXPECT_FALSE(p.message.has_value());
    EXPECT_TRUE(p.result.pushHistory);
    // Unlike the pencil, stamping keeps any part selection.
    EXPECT_FALSE(p.result.endsPartSelection);
    // Cut at the right edge: 5 of the 8 columns land.
    const Diff d = diff(capture, filled(50, 40, kBack));
    EXPECT_EQ(d.box, QRect(45, 20, 5, 4));
    EXPECT_EQ(test::at(capture, 45, 20), test::patternAt(5, 6));
    // (49, 23) is offset (4, 3) into the stamp, which is source (9, 9).
    EXPECT_EQ(test::at(capture, 49, 23), test::patternAt(9, 9));
}

TEST(ClearTools, ClearRectangleRestoresOnlyTheShape)
{
    const QImage original = test::pattern(80, 60);
    const OutlinePen pen;
    // Each shape uses the same box; only the pixels inside the shape may come back from the
    // original.
    for (SelectionShape shape : {SelectionShape::Rectangle, SelectionShape::Ellipse, SelectionShape::RoundRect}) {
        Selection sel;
        sel.Shape = shape;
        sel.setRect(10, 12, 51, 43);
        sel.PartSelected = true;
        QImage capture = filled(80, 60, kBack);
        const ClearOutcome out = ClearRectangle(capture, original, sel);
        EXPECT_FALSE(out.error.has_value());
        EXPECT_TRUE(out.result.pushHistory);
        // The same shape rule as copying the Selection: a pixel comes back
        // exactly where the copy holds the picture.
        const QImage copy = copySelection(original, sel, pen, kBack);
        int restored = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x) {
                const bool inSel = sel.rect().contains(x, y);
                // The copy is in box-local coordinates, hence the shift by (10, 12); a pixel is
                // inside the shape wherever the copy is not kBack, which relies on kBack being
                // absent from the pattern.
                const bool expected = inSel && test::at(copy, x - 10, y - 12) != kBack;
                EXPECT_EQ(test::at(capture, x, y), expected ? test::patternAt(x, y) : kBack)
                    << int(shape) << " at " << x << "," << y;
                restored += expected;
            }
        }
        if (shape == SelectionShape::Rectangle) {
            // 41 x 31 is (51 - 10) by (43 - 12), the whole box.
            EXPECT_EQ(restored, 41 * 31);
        } else {
            EXPECT_LT(restored, 41 * 31);
            // The box's corner stays, its middle comes back.
            EXPECT_EQ(test::at(capture, 10, 12), kBack);
            EXPECT_EQ(test::at(capture, 30, 27), test::patternAt(30, 27));
        }
    }
}

TEST(ClearTools, ClearRectangleWithAPolygon)
{
    const QImage original = test::pattern(60, 60);
    Selection sel;
    sel.Shape = SelectionShape::Polygon;
    sel.PolygonPoints = {{10, 10}, {40, 10}, {10, 40}, {10, 10}};
    sel.PolygonClosed = true;
    sel.setRect(10, 10, 40, 40);
    QImage capture = filled(60, 60, kBack);
    bool erased = false;
    // ClearRectangle runs the callback before restoring any pixel; the lambda checks that the
    // capture is still all background at that moment.
    const ClearOutcome out = ClearRectangle(capture, original, sel, [&] {
        // The outline goes before the pixels come back.
        EXPECT_EQ(capture, filled(60, 60, kBack));
        erased = true;
    });
    EXPECT_TRUE(erased);
    EXPECT_TRUE(out.result.pushHistory);
    EXPECT_EQ(test::at(capture, 12, 12), test::patternAt(12, 12));
    // The triangle's corners are (10, 10), (40, 10) and (10, 40), so (35, 35) lies outside it.
    EXPECT_EQ(test::at(capture, 35, 35), kBack); // beyond the diagonal

    // A polygon closed after a single click gives no region.
    Selection one;
    one.Shape = SelectionShape::Polygon;
    one.PolygonPoints = {{10, 10}, {10, 10}};
    one.PolygonClosed = true;
    one.setRect(0, 0, 60, 60);
    QImage untouched = filled(60, 60, kBack);
    // On a failed region the callback must not run; if it does, the lambda reports a failure.
    const ClearOutcome failed = ClearRectangle(untouched, original, one, [] { FAIL() << "nothing to erase"; });
    ASSERT_TRUE(failed.error.has_value());
    EXPECT_EQ(*failed.error, QStringLiteral("Cannot create polygon"));
    EXPECT_FALSE(failed.result.pushHistory);
    // On error no pixel changes and no history entry is asked for.
    EXPECT_EQ(untouched, filled(60, 60, kBack));
}

TEST(ClearTools, ClearAllRestoresEverythingAndDropsTheTextBox)
{
    const QImage original = test::pattern(50, 40);
    QImage capture = filled(50, 40, kBack);
    TextTool text;
    text.open({10, 10}, 32, 150, 20);
    text.setText(QStringLiteral("unconfirmed"));
    ASSERT_TRUE(text.isOpen());

    // ClearAll copies the whole original back and closes the open text box without keeping its
    // text. Below, frameReset is false only in the call with the fourth argument false. The status
    // is empty only in the call with the fifth argument false.
    ClearAllOutcome out = ClearAll(capture, original, text, true, true);
    EXPECT_EQ(capture, original);
    EXPECT_FALSE(text.isOpen());
    EXPECT_TRUE(out.result.pushHistory);
    EXPECT_TRUE(out.frameReset);
    EXPECT_EQ(out.status, QStringLiteral(" Goodies"));

    out = ClearAll(capture, original, text, true, false);
    EXPECT_TRUE(out.status.isEmpty());
    out = ClearAll(capture, original, text, false, true);
    EXPECT_FALSE(out.frameReset);
    // A history entry is asked for in every combination tried.
    EXPECT_TRUE(out.result.pushHistory);
}
