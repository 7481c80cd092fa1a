#include "effects/AlphaBlend.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {

QImage solid(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

int channel(QRgb c, int i)
{
    return i == 0 ? qRed(c) : i == 1 ? qGreen(c) : qBlue(c);
}

QRgb blended(QRgb over, QRgb under, int alpha)
{
    return qRgb(blendByte(qRed(over), qRed(under), alpha), blendByte(qGreen(over), qGreen(under), alpha),
                blendByte(qBlue(over), qBlue(under), alpha));
}

} // namespace

// The picture blend rebuilds the picture's rectangle from what was under it:
// what the capture shows there now (the opaque picture) does not count,
// pixels `under` does not reach count as black, and the capture's edge cuts
// the result.
TEST(PictureBlend, LaysThePictureOverTheUnderBitmapAndCutsAtTheEdge)
{
    const QRgb grey = qRgb(100, 150, 200), red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
    struct Case {
        const char *name;
        QPoint at;
        QSize under;    // filled with grey
        QPoint probe;   // in the capture
        bool fromUnder; // the probe lies over `under`; else over black
        bool inPicture; // the probe lies in the picture at all
    } cases[] = {
        {"inside", {2, 2}, {4, 3}, {3, 3}, true, true},
        {"under smaller than the picture", {2, 2}, {2, 2}, {5, 4}, false, true},
        {"right edge", {7, 1}, {4, 3}, {9, 3}, true, true},
        {"left of the picture", {7, 1}, {4, 3}, {6, 1}, false, false},
    };
    for (const Case &c : cases) {
        QImage capture = solid(10, 8, green);
        const QImage picture = solid(4, 3, red);
        ASSERT_TRUE(blendPlacedPicture(capture, solid(c.under.width(), c.under.height(), grey), picture, c.at, 85))
            << c.name;
        EXPECT_EQ(capture.size(), QSize(10, 8)) << c.name;
        const QRgb got = capture.pixel(c.probe);
        const QRgb want = !c.inPicture ? green : blended(red, c.fromUnder ? grey : qRgb(0, 0, 0), 85);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(channel(got, i), channel(want, i)) << c.name << " channel " << i;
    }

    QImage capture = solid(10, 8, green);
    EXPECT_FALSE(blendPlacedPicture(capture, QImage(), solid(4, 3, red), QPoint(10, 0), 85)) << "wholly outside";
    EXPECT_FALSE(blendPlacedPicture(capture, QImage(), QImage(), QPoint(0, 0), 85)) << "no picture";
    EXPECT_EQ(capture, solid(10, 8, green));
}
