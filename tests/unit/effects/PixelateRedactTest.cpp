#include "EffectTestImages.h"
#include "effects/ApplyToSelection.h"
#include "effects/PixelateTransform.h"
#include "effects/RedactTransform.h"

#include <gtest/gtest.h>

using namespace orvex;
using namespace effects_test;

namespace {

Selection selection(SelectionShape shape, int l, int t, int r, int b)
{
    Selection s;
    s.Shape = shape;
    s.setRect(l, t, r, b);
    s.PartSelected = true;
    return s;
}

// The rounded mean colour of the pixels of `r`, counted one by one.
quint32 meanOf(const QImage &img, const QRect &r)
{
    quint64 sum[3] = {0, 0, 0};
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += (px(img, x, y) >> (8 * c)) & 0xFF;
    const quint64 n = quint64(r.width()) * quint64(r.height());
    quint32 out = 0;
    for (int c = 0; c < 3; ++c)
        out |= quint32((sum[c] + n / 2) / n) << (8 * c);
    return out;
}

// The block of the work area `work` that holds (x, y), in picture pixels.
QRect blockAt(const QRect &work, int n, int x, int y)
{
    const QVector<int> cols = pixelateBlockEdges(work.width(), n), rows = pixelateBlockEdges(work.height(), n);
    int c = 0, r = 0;
    while (cols[c + 1] <= x - work.left())
        ++c;
    while (rows[r + 1] <= y - work.top())
        ++r;
    return QRect(QPoint(work.left() + cols[c], work.top() + rows[r]),
                 QPoint(work.left() + cols[c + 1] - 1, work.top() + rows[r + 1] - 1));
}

} // namespace

TEST(Pixelate, BlockEdgesNeverLeaveASliver)
{
    const struct {
        int length, n;
        QVector<int> edges;
    } cases[] = {
        {0, 12, {}},          {1, 12, {0, 1}},      {5, 12, {0, 5}},       {12, 12, {0, 12}},
        {13, 12, {0, 13}},    {23, 12, {0, 23}},    {24, 12, {0, 12, 24}}, {25, 12, {0, 12, 25}},
        {7, 2, {0, 2, 4, 7}}, {6, 2, {0, 2, 4, 6}}, {100, 64, {0, 100}},   {3, 0, {0, 1, 2, 3}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pixelateBlockEdges(c.length, c.n), c.edges) << c.length << " / " << c.n;
}

TEST(Pixelate, MeansOfSmallBlocksWorkedByHand)
{
    // 5 x 3 pixels, N = 2: columns 0..1 and 2..4 (the odd column joins the
    // last block), all three rows in one block.
    QImage img(5, 3, QImage::Format_RGB32);
    const int red[3][5] = {{0, 10, 100, 100, 100}, {20, 30, 100, 100, 100}, {40, 50, 100, 100, 101}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            setPx(img, x, y, rgb(red[y][x], 255 - red[y][x], 7));
    PixelateTransform(img, 2);
    for (int y = 0; y < 3; ++y) {
        // (0 + 10 + 20 + 30 + 40 + 50) / 6 = 25; 901 / 9 = 100.1 -> 100.
        EXPECT_EQ(px(img, 0, y), rgb(25, 230, 7));
        EXPECT_EQ(px(img, 1, y), rgb(25, 230, 7));
        for (int x = 2; x < 5; ++x)
            EXPECT_EQ(px(img, x, y), rgb(100, 155, 7)) << x << "," << y; // 1394 / 9 = 154.9 -> 155
    }
}

TEST(Pixelate, BlocksAtThePictureEdgeUseOnlyPixelsThatExist)
{
    // The selection runs past the right and bottom edge of the picture: the
    // work area is cut to the picture and the last blocks are averaged over
    // the pixels that are there (no black filler drawn in).
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(rgb(200, 200, 200));
    const Selection s = selection(SelectionShape::Rectangle, 22, 15, 60, 50);
    ASSERT_TRUE(ApplyToSelection(img, s, EffectTransform::pixelate(12)).applied);
    // 18 x 15 pixels of one colour stay that colour.
    for (int y = 15; y < 30; ++y)
        for (int x = 22; x < 40; ++x)
            ASSERT_EQ(px(img, x, y), rgb(200, 200, 200)) << x << "," << y;
}

TEST(Pixelate, InsideAnyShapeEveryPixelIsItsWholeBlocksMean)
{
    // Every pixel of the noise differs from its neighbours, so a pixel that
    // kept its value would show; each block is averaged over all of its
    // pixels, those outside the shape included, so that a block at the
    // shape's edge with a single pixel inside cannot keep that pixel.
    const QImage capture = noise(90, 150, 3);
    Selection polygon = selection(SelectionShape::Polygon, 10, 5, 80, 140);
    polygon.PolygonPoints = {QPoint(10, 5), QPoint(80, 40), QPoint(45, 140), QPoint(12, 90), QPoint(10, 5)};
    polygon.PolygonClosed = true;
    const Selection shapes[] = {selection(SelectionShape::Ellipse, 10, 5, 80, 140),
                                selection(SelectionShape::RoundRect, 3, 7, 70, 131), polygon};
    for (const Selection &s : shapes) {
        for (int n : {2, 7, 12}) {
            for (bool banded : {false, true}) {
                QImage img = capture.copy();
                EffectProgress progress;
                if (banded)
                    progress = [](int, int, int) {};
                const EffectOutcome o = ApplyToSelection(img, s, EffectTransform::pixelate(n), progress);
                ASSERT_TRUE(o.applied);
                const RegionSpans area = SelectionClipRegion(s)->area;
                const QRect work = QRect(QPoint(s.Left, s.Top), effectWorkSize(EffectKind::Pixelate, s));
                int inside = 0;
                for (int y = 0; y < img.height(); ++y) {
                    for (int x = 0; x < img.width(); ++x) {
                        if (!area.contains(x, y)) {
                            ASSERT_EQ(px(img, x, y), px(capture, x, y)) << x << "," << y;
                            continue;
                        }
                        ++inside;
                        const QRect block = blockAt(work, n, x, y);
                        ASSERT_GE(block.width(), n);
                        ASSERT_GE(block.height(), n);
                        ASSERT_EQ(px(img, x, y) & 0xFFFFFFu, meanOf(capture, block))
                            << int(s.Shape) << " n " << n << " at " << x << "," << y;
                        ASSERT_EQ(px(img, x, y) >> 24, px(capture, x, y) >> 24);
                        ASSERT_NE(px(img, x, y), px(capture, x, y));
                    }
                }
                EXPECT_GT(inside, 3000);
            }
        }
    }
}

TEST(Redact, FillsTheShapeAndNothingElse)
{
    const QImage capture = noise(60, 50, 9);
    const Selection s = selection(SelectionShape::Ellipse, 5, 8, 45, 38);
    QImage img = capture.copy();
    const QRgb colour = qRgb(12, 34, 56);
    ASSERT_TRUE(ApplyToSelection(img, s, EffectTransform::redact(colour)).applied);
    const RegionSpans area = SelectionClipRegion(s)->area;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 60; ++x) {
            if (area.contains(x, y))
                ASSERT_EQ(px(img, x, y), (px(capture, x, y) & 0xFF000000u) | 0x0C2238u) << x << "," << y;
            else
                ASSERT_EQ(px(img, x, y), px(capture, x, y)) << x << "," << y;
        }
    }
}

TEST(Redact, ARectangleCoversEveryPixelOfTheSelection)
{
    // The selection's columns Left..Right - 1 are what the frame encloses;
    // none of them may be missed.
    QImage img = noise(30, 30, 4);
    const Selection s = selection(SelectionShape::Rectangle, 10, 10, 19, 19);
    ApplyToSelection(img, s, EffectTransform::redact(qRgb(0, 0, 0)));
    for (int y = 10; y < 19; ++y)
        for (int x = 10; x < 19; ++x)
            ASSERT_EQ(px(img, x, y) & 0xFFFFFFu, 0u) << x << "," << y;
}
