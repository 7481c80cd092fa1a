/*
 * Checks the depository. That covers how ThumbnailGeometry scales with screen density and how it
 * maps slots in the strip, thumbnailPlacement's fit-and-centre rule and makeThumbnail's white
 * background. It also covers PackedPicture's lossless round trip and packed size, and
 * DepositStore's entries, selection, removal and button states. screenLike builds a repeatable
 * screen from a seed, and samePixels compares pictures across pixel formats.
 */
#include "PatternImage.h"
#include "depository/DepositStore.h"
#include "depository/PackedPicture.h"
#include "depository/Thumbnail.h"

#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace orvex;

namespace {

QImage solid(int w, int h, QColor colour)
{
    // 24-bit BGR, the format that unpack and makeThumbnail produce.
    QImage img(w, h, QImage::Format_BGR888);
    img.fill(colour);
    return img;
}

// A small screen: flat panels, text, a gradient and a noisy photograph,
// the kinds of content the packer treats differently.
QImage screenLike(int w, int h, quint32 seed)
{
    // A gradient under the whole picture.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb(20 + x * 60 / w, 40 + y * 80 / h, 90);
    }
    // A seeded generator, so the same seed gives the same picture on every run.
    QRandomGenerator rng(seed);
    QPainter p(&img);
    p.fillRect(w / 8, h / 8, w / 2, h / 2, QColor(250, 250, 250));
    // Lines of "words": dark strokes of a few lengths, as text looks to the
    // packer (no fonts without a display).
    for (int line = 0; line * 14 + 20 < h / 2; ++line)
        for (int x = w / 8 + 4; x < w / 8 + w / 2 - 40;) {
            const int word = 6 + int(rng.bounded(40));
            p.fillRect(x, h / 8 + 8 + line * 14, word, 7, QColor(30, 30, 30));
            x += word + 5;
        }
    p.end();
    // The bottom-right quarter, stopping 4 pixels short of the edges, gets random pixels limited
    // by a mask.
    for (int y = h / 2; y < h - 4; ++y) {
        auto *row = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = w / 2; x < w - 4; ++x)
            row[x] = 0xFF000000u | (rng.generate() & 0x3F3F3F) | 0x406080;
    }
    return img.convertToFormat(QImage::Format_BGR888);
}

bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    // Both sides are converted to BGR888 so that 32-bit or RGB888 input compares by colour rather
    // than byte layout. Each row compares exactly width * 3 bytes, since scan lines may carry
    // padding.
    const QImage x = a.convertToFormat(QImage::Format_BGR888), y = b.convertToFormat(QImage::Format_BGR888);
    for (int r = 0; r < x.height(); ++r)
        if (std::memcmp(x.constScanLine(r), y.constScanLine(r), std::size_t(x.width()) * 3) != 0)
            return false;
    return true;
}

} // namespace

TEST(Thumbnail, GeometryFollowsTheScreensPixelsPerInch)
{
    struct Case {
        int ppi, W, H, C;
    } cases[] = {{96, 165, 120, 20}, {120, 206, 150, 25}, {144, 247, 180, 30}, {192, 330, 240, 40}};
    for (const Case &c : cases) {
        const ThumbnailGeometry g = ThumbnailGeometry::forPpi(c.ppi);
        EXPECT_EQ(g.W, c.W) << c.ppi;
        EXPECT_EQ(g.H, c.H) << c.ppi;
        EXPECT_EQ(g.C, c.C) << c.ppi;
        // The picture box is the slot minus the caption height C, which is 165 x 100 at 96 ppi.
        EXPECT_EQ(g.box(), QSize(c.W, c.H - c.C)) << c.ppi;
        // Slots sit 10 pixels in and 4 down, then repeat every H + 4 pixels.
        EXPECT_EQ(g.slotRect(0), QRect(10, 4, c.W, c.H));
        EXPECT_EQ(g.slotRect(3).top(), 4 + 3 * (c.H + 4));
        EXPECT_EQ(g.stripHeight(5), 5 * (c.H + 4));
    }
}

TEST(Thumbnail, SlotUnderAPoint)
{
    const ThumbnailGeometry g; // 165 x 120
    // Default slots cover y 4..123, 128..247 and so on. So 0 lies above the first slot, 124..127
    // is a gap, and 376 is past the third of 3.
    EXPECT_EQ(g.slotAtY(0, 3), -1);
    EXPECT_EQ(g.slotAtY(4, 3), 0);
    EXPECT_EQ(g.slotAtY(123, 3), 0);
    EXPECT_EQ(g.slotAtY(124, 3), -1); // the gap between two slots
    EXPECT_EQ(g.slotAtY(128, 3), 1);
    EXPECT_EQ(g.slotAtY(4 + 2 * 124, 3), 2);
    EXPECT_EQ(g.slotAtY(4 + 3 * 124, 3), -1); // below the last
}

TEST(Thumbnail, Placement)
{
    // The factor is the larger of width / 165 and height / 100 when that is at least 1. Sizes are
    // truncated to no less than 1, and the remainder is halved and rounded down to centre. For
    // 1920 x 1080, f = 1920 / 165 ≈ 11.64, giving 164 x 92 at (0, 4).
    const QSize box(165, 100);
    struct Case {
        QSize picture;
        QRect at;
    } cases[] = {
        {{100, 50}, {32, 25, 100, 50}},  // smaller both ways: as it is, centred
        {{1650, 500}, {0, 25, 165, 50}}, // ten times wider: f = 10
        {{500, 1650}, {67, 0, 30, 100}}, // tall: f = 16.5
        {{165, 100}, {0, 0, 165, 100}},  // the box itself is scaled (by 1)
        {{164, 100}, {0, 0, 164, 100}},  // as high as the box: scaled by 1
        {{1920, 1080}, {0, 4, 164, 92}}, // a full-HD screen: 1920 / f falls a hair short of 165
        {{20000, 3}, {0, 49, 165, 1}},   // a sliver still shows
        {{1, 1}, {82, 49, 1, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(thumbnailPlacement(c.picture, box), c.at) << c.picture.width() << "x" << c.picture.height();
}

TEST(Thumbnail, SmallPictureIsDrawnUnscaledOnWhite)
{
    const QImage picture = test::pattern(100, 50);
    const QImage thumb = makeThumbnail(picture, QSize(165, 100));
    ASSERT_EQ(thumb.size(), QSize(165, 100));
    EXPECT_EQ(thumb.format(), QImage::Format_BGR888);
    // The picture sits at ((165 - 100) / 2, (100 - 50) / 2) = (32, 25) with its pixels unchanged.
    EXPECT_TRUE(samePixels(thumb.copy(32, 25, 100, 50), picture));
    // The points just outside each edge of the placed picture, and the far corner, must be white.
    for (QPoint p : {QPoint(0, 0), QPoint(31, 25), QPoint(132, 25), QPoint(32, 24), QPoint(32, 75), QPoint(164, 99)})
        EXPECT_EQ(thumb.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
}

TEST(Thumbnail, WidePictureIsScaledAndCentredVertically)
{
    // 1650 x 500 shrinks by 10 to 165 x 50, filling rows 25..74 across the full width.
    const QImage thumb = makeThumbnail(solid(1650, 500, QColor(200, 30, 40)), QSize(165, 100));
    EXPECT_EQ(thumb.pixelColor(80, 24), QColor(Qt::white));
    EXPECT_EQ(thumb.pixelColor(80, 25), QColor(200, 30, 40));
    EXPECT_EQ(thumb.pixelColor(80, 74), QColor(200, 30, 40));
    EXPECT_EQ(thumb.pixelColor(80, 75), QColor(Qt::white));
    EXPECT_EQ(thumb.pixelColor(0, 50), QColor(200, 30, 40));
    EXPECT_EQ(thumb.pixelColor(164, 50), QColor(200, 30, 40));
}

TEST(PackedPicture, UnpacksToTheSamePixels)
{
    QImage noise(333, 97, QImage::Format_BGR888);
    QRandomGenerator rng(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width() * 3; ++x)
            noise.scanLine(y)[x] = uchar(rng.generate());
    const QImage cases[] = {
        screenLike(1920, 1080, 1), // many tiles, packed on several threads
        screenLike(257, 65, 2),    // a column and a row of partial tiles
        noise,                     // nothing to gain: tiles kept as they are
        solid(1, 1, Qt::red),
        solid(3, 1000, QColor(1, 2, 3)),
        test::pattern(300, 130),                                        // 32 bits in, 24 bits kept
        screenLike(500, 300, 8).convertToFormat(QImage::Format_RGB888), // kept in its own byte order
    };
    for (const QImage &picture : cases) {
        const PackedPicture packed = PackedPicture::pack(picture);
        EXPECT_EQ(packed.size(), picture.size());
        const QImage back = packed.unpack();
        // RGB888 input comes back as RGB888; every other format, 32-bit included, comes back as
        // BGR888.
        EXPECT_EQ(back.format(),
                  picture.format() == QImage::Format_RGB888 ? QImage::Format_RGB888 : QImage::Format_BGR888);
        EXPECT_TRUE(samePixels(back, picture)) << picture.width() << "x" << picture.height();
    }
    // A null picture packs to a null PackedPicture, and a default PackedPicture unpacks to a null
    // image.
    EXPECT_TRUE(PackedPicture::pack(QImage()).isNull());
    EXPECT_TRUE(PackedPicture().unpack().isNull());
}

TEST(PackedPicture, AScreenTakesFarLessThanItsPixels)
{
    const QImage screen = screenLike(1920, 1080, 3);
    const qint64 raw = qint64(1920) * 1080 * 3;
    // A screen-like picture must pack below a third of its raw 24-bit size.
    EXPECT_LT(PackedPicture::pack(screen).packedBytes(), raw / 3);
    // Noise cannot be packed, and costs no more than its pixels.
    QImage noise(512, 128, QImage::Format_BGR888);
    QRandomGenerator rng(9);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width() * 3; ++x)
            noise.scanLine(y)[x] = uchar(rng.generate());
    EXPECT_LE(PackedPicture::pack(noise).packedBytes(), qint64(512) * 128 * 3);
}

TEST(DepositStore, AddingSelectsTheNewPictureAndNeverMerges)
{
    DepositStore store;
    EXPECT_FALSE(store.clearEnabled());
    EXPECT_FALSE(store.saveEnabled());
    EXPECT_EQ(store.statusText(), QStringLiteral("Clipboard is empty"));
    const QImage picture = screenLike(800, 600, 4);
    // add returns the new index and selects it, even for a picture already stored.
    EXPECT_EQ(store.add(picture), 0);
    EXPECT_EQ(store.add(picture), 1); // the same copy again is a new entry
    EXPECT_EQ(store.count(), 2);
    EXPECT_EQ(store.selected(), 1);
    // The caption is the picture's size, written 'W x H'.
    EXPECT_EQ(store.caption(1), QStringLiteral("800 x 600"));
    EXPECT_TRUE(samePixels(store.picture(0), picture));
    EXPECT_TRUE(samePixels(store.picture(1), picture));
    // The thumbnail has the same 165 x 100 as the box of a default ThumbnailGeometry.
    EXPECT_EQ(store.thumbnail(1).size(), QSize(165, 100));
    EXPECT_TRUE(store.saveEnabled() && store.printEnabled() && store.deleteEnabled() && store.clearEnabled());
    EXPECT_EQ(store.statusText(), QStringLiteral("Selected image is placed into clipboard"));
    EXPECT_GT(store.memoryBytes(), 0);
    // memoryBytes must come in below two raw 24-bit copies of the picture.
    EXPECT_LT(store.memoryBytes(), 2 * 800 * 600 * 3);
}

TEST(DepositStore, DeletingTheMiddleOneKeepsTheOthersInOrder)
{
    DepositStore store;
    const QImage a = solid(100, 50, Qt::red), b = solid(200, 80, Qt::green), c = screenLike(300, 120, 5);
    store.add(a);
    store.add(b);
    store.add(c);
    store.select(1);
    ASSERT_TRUE(store.removeSelected());
    EXPECT_EQ(store.count(), 2);
    // Removing clears the selection instead of moving it to a neighbour. Save, print and delete
    // therefore turn off, while clear stays on for the remaining entries.
    EXPECT_EQ(store.selected(), -1);
    EXPECT_TRUE(samePixels(store.picture(0), a));
    EXPECT_TRUE(samePixels(store.picture(1), c));
    EXPECT_EQ(store.caption(0), QStringLiteral("100 x 50"));
    EXPECT_EQ(store.caption(1), QStringLiteral("300 x 120"));
    EXPECT_TRUE(samePixels(store.thumbnail(1), makeThumbnail(c, QSize(165, 100))));
    EXPECT_FALSE(store.saveEnabled() || store.printEnabled() || store.deleteEnabled());
    EXPECT_TRUE(store.clearEnabled());
    // The status text follows the selection, not the count: entries remain but none is selected.
    EXPECT_EQ(store.statusText(), QStringLiteral("Clipboard is empty"));
    EXPECT_FALSE(store.removeSelected()); // nothing selected: nothing to remove

    // An index past the last entry selects nothing.
    store.select(5); // no such entry
    EXPECT_EQ(store.selected(), -1);
    store.select(0);
    ASSERT_TRUE(store.removeSelected());
    store.select(0);
    ASSERT_TRUE(store.removeSelected());
    EXPECT_EQ(store.count(), 0);
    EXPECT_FALSE(store.clearEnabled());
}

TEST(DepositStore, ClearTwiceLeavesAnEmptyStore)
{
    DepositStore store;
    for (int i = 0; i < 5; ++i)
        store.add(solid(10 + i, 10, Qt::blue));
    store.select(2);
    // Clearing an already empty store must leave the same state as clearing a full one.
    for (int i = 0; i < 2; ++i) {
        store.clear();
        EXPECT_EQ(store.count(), 0);
        EXPECT_EQ(store.selected(), -1);
        EXPECT_FALSE(store.clearEnabled() || store.saveEnabled());
        EXPECT_EQ(store.memoryBytes(), 0);
    }
    // Indices start again at 0 after a clear.
    EXPECT_EQ(store.add(solid(4, 4, Qt::blue)), 0);
}
