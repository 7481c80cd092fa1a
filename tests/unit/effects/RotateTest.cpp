#include "effects/RotateBitmap.h"
#include "effects/TransformState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace orvex;

namespace {

// Each pixel tells where it came from: blue = x, green = y, red a mark.
QImage positions(int w, int h)
{
    QImage img(w, h, QImage::Format_BGR888);
    for (int y = 0; y < h; ++y) {
        uchar *row = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = uchar(x);
            row[3 * x + 1] = uchar(y);
            row[3 * x + 2] = 77;
        }
    }
    return img;
}

QColor px(const QImage &img, int x, int y)
{
    return img.pixelColor(x, y);
}

bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    for (int r = 0; r < a.height(); ++r)
        if (std::memcmp(a.constScanLine(r), b.constScanLine(r), std::size_t(a.width()) * 3) != 0)
            return false;
    return true;
}

const QColor kBackground(0xC0, 0xC0, 0xC0);

// The turn written out at extended precision, pixel by pixel, rows counted
// from the bottom, over a background.
QImage referenceTurn(const QImage &s, int angle)
{
    using ext = long double;
    const float t = float(ext(angle) * 6.283185307179586L * (1.0L / 360.0L));
    const float c = float(std::cos(ext(t))), sn = float(std::sin(ext(t)));
    const int W = s.width(), H = s.height();
    const float xs[4] = {float(ext(c) * W - ext(sn) * H), float(ext(c) * W), float(-ext(sn) * H), 0.0f};
    const float ys[4] = {float(ext(sn) * W + ext(c) * H), float(ext(sn) * W), float(ext(c) * H), 0.0f};
    const float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    QImage d(int(std::ceil(ext(maxX) - ext(minX))), int(std::ceil(ext(maxY) - ext(minY))), QImage::Format_BGR888);
    d.fill(kBackground);
    for (int i = 0; i < d.height(); ++i)
        for (int j = 0; j < d.width(); ++j) {
            const float X = float(ext(minX) + j), Y = float(ext(minY) + i);
            const long long sx = (long long)(ext(c) * X + ext(sn) * Y);
            const long long sy = (long long)(ext(c) * Y - ext(sn) * X);
            if (sx < 0 || sx >= W || sy < 0 || sy >= H)
                continue;
            const int row = d.height() - 1 - i;
            std::memcpy(d.scanLine(row) + 3 * j, s.constScanLine(H - 1 - int(sy)) + 3 * sx, 3);
        }
    return d;
}

} // namespace

TEST(RotateBitmap, EveryAngleAsTheExtendedPrecisionTurnGivesIt)
{
    for (QSize size : {QSize(64, 37), QSize(200, 100), QSize(1, 1), QSize(17, 90)}) {
        const QImage source = positions(size.width(), size.height());
        for (int angle = -360; angle <= 720; ++angle) {
            QImage out;
            RotateBitmap(source, out, angle, kBackground);
            EXPECT_TRUE(samePixels(out, referenceTurn(source, angle)))
                << "angle " << angle << ", " << size.width() << "x" << size.height();
        }
    }
}

TEST(RotateBitmap, ZeroDegreesCopiesThePicture)
{
    const QImage source = positions(200, 100);
    QImage out;
    RotateBitmap(source, out, 0, kBackground);
    EXPECT_EQ(out.size(), QSize(200, 100));
    EXPECT_TRUE(samePixels(out, source));
    EXPECT_EQ(rotatedSize(QSize(200, 100), 0), QSize(200, 100));
    EXPECT_EQ(rotatedSize(QSize(200, 100), 360).width(), 200 + 1); // a full turn rounds a hair over
}

TEST(RotateBitmap, QuarterTurnIsCounterclockwise)
{
    const QImage source = positions(200, 100);
    QImage out;
    RotateBitmap(source, out, 90, kBackground);
    // One pixel over H x W either way, as single precision gives.
    EXPECT_GE(out.width(), 100);
    EXPECT_LE(out.width(), 101);
    EXPECT_GE(out.height(), 200);
    EXPECT_LE(out.height(), 201);
    const int right = out.width() - 1;
    // The bottom edge is now the right edge, its left end at the bottom
    // (single-precision rounding repeats one column of the source there).
    for (int k = 0; k < 200; k += 13) {
        const QColor c = px(out, right, out.height() - 1 - k);
        EXPECT_NEAR(c.blue(), k, 1) << k;
        EXPECT_EQ(c.green(), 99) << k;
        EXPECT_EQ(c.red(), 77);
    }
    // The left edge lies along the bottom, the top edge along the left.
    const QColor bottomLeft = px(out, 50, out.height() - 1);
    EXPECT_EQ(bottomLeft.blue(), 0);
    const QColor left = px(out, out.width() - 100, 100);
    EXPECT_EQ(left.green(), 0);
}

TEST(RotateBitmap, CornersOutsideTheTurnedPictureTakeTheBackground)
{
    QImage out;
    RotateBitmap(positions(200, 100), out, 45, kBackground);
    EXPECT_GT(out.width(), 200);
    EXPECT_GT(out.height(), 150);
    for (QPoint p : {QPoint(0, 0), QPoint(out.width() - 1, 0), QPoint(0, out.height() - 1),
                     QPoint(out.width() - 1, out.height() - 1)})
        EXPECT_EQ(px(out, p.x(), p.y()), kBackground) << p.x() << "," << p.y();
    EXPECT_EQ(px(out, out.width() / 2, out.height() / 2).red(), 77);
}

TEST(RotateBitmap, HalfTurnIsUpsideDown)
{
    const QImage source = positions(200, 100);
    QImage out;
    RotateBitmap(source, out, 180, kBackground);
    EXPECT_LE(std::abs(out.width() - 200), 1);
    EXPECT_LE(std::abs(out.height() - 100), 1);
    // Away from the rounded edges: the picture's centre, upside down.
    const QColor c = px(out, out.width() / 2 + 10, out.height() / 2 + 20);
    EXPECT_NEAR(c.blue(), 200 - 1 - (out.width() / 2 + 10), 1);
    EXPECT_NEAR(c.green(), 100 - 1 - (out.height() / 2 + 20), 1);
}

TEST(TransformState, RotateNeverBuildsOnItsOwnResult)
{
    TransformState state;
    ASSERT_TRUE(state.load(positions(200, 100)));
    state.rotate(45, kBackground);
    state.rotate(30, kBackground);
    QImage direct;
    RotateBitmap(positions(200, 100), direct, 30, kBackground);
    EXPECT_TRUE(samePixels(state.TransformResult(), direct));
    EXPECT_EQ(state.sourceText(), QStringLiteral("Source: 200 x 100"));
    EXPECT_EQ(state.resultText(), QStringLiteral("Result: %1 x %2").arg(direct.width()).arg(direct.height()));
}

TEST(TransformState, ResizeThenRotateTurnsTheResizedPicture)
{
    TransformState state;
    ASSERT_TRUE(state.load(positions(200, 100)));
    ASSERT_TRUE(state.resize(400, 200));
    EXPECT_EQ(state.TransformResult().size(), QSize(400, 200));
    const QImage resized = state.TransformResult();
    state.rotate(90, kBackground);
    QImage expected;
    RotateBitmap(resized, expected, 90, kBackground);
    EXPECT_TRUE(samePixels(state.TransformResult(), expected));
    EXPECT_GE(state.TransformResult().height(), 400);

    // And a Resize after it scales the turned picture, not the copy.
    ASSERT_TRUE(state.resize(100, 100));
    EXPECT_EQ(state.ResizeBase().size(), expected.size());
    // A second Rotate turns that last resize.
    state.rotate(0, kBackground);
    EXPECT_EQ(state.TransformResult().size(), QSize(100, 100));
    EXPECT_EQ(state.TransformOriginal().size(), QSize(200, 100));
}

TEST(TransformState, RefusesWhatItCannotMake)
{
    TransformState state;
    EXPECT_FALSE(state.load(QImage()));
    ASSERT_TRUE(state.load(positions(20, 10)));
    EXPECT_FLOAT_EQ(state.AspectRatio(), 2.0f);
    EXPECT_FALSE(state.resize(0, 10));
    EXPECT_FALSE(state.resize(10, 0));
    EXPECT_EQ(state.TransformResult().size(), QSize(20, 10));
    // The same size again: the size stays, the picture is resampled.
    ASSERT_TRUE(state.resize(20, 10));
    EXPECT_EQ(state.TransformResult().size(), QSize(20, 10));
}

TEST(SizeLink, BoxesFollowTheAspectRatioWithoutEcho)
{
    SizeLink link;
    link.reset(2.0f);
    // The window gives both boxes the copy's size: nothing links yet.
    EXPECT_FALSE(link.widthChanged(200).other);
    EXPECT_FALSE(link.heightChanged(100).other);
    // The user types 300 into the width, key by key.
    int height = 100;
    for (int typed : {3, 30, 300}) {
        const SizeLink::Boxes b = link.widthChanged(typed);
        ASSERT_TRUE(b.other);
        height = *b.other;
        EXPECT_FALSE(link.heightChanged(height).other); // the set box does not answer back
    }
    EXPECT_EQ(height, 150);
    // Then 50 into the height.
    SizeLink::Boxes b = link.heightChanged(50);
    ASSERT_TRUE(b.other);
    EXPECT_EQ(*b.other, 100);
    EXPECT_FALSE(link.widthChanged(100).other);
    // Below zero reads as zero, and so does the other box.
    b = link.widthChanged(-5);
    EXPECT_EQ(b.own, 0);
    EXPECT_EQ(b.other, 0);
    // A new copy starts unlinked again.
    link.reset(0.5f);
    EXPECT_FALSE(link.widthChanged(10).other);
    EXPECT_FALSE(link.heightChanged(20).other);
    EXPECT_EQ(link.widthChanged(30).other, 60);
}
