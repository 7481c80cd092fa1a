/*
 * Checks IconList, the list of items built from an icon file's directory, together with
 * readSingleIcon, readIconData and drawIconMasked. Each test builds icon bytes with the shared
 * test helpers (iconFile, dib, pngImage) and reads them through readIconSource. It then checks the
 * item captions, the message left where the listing stopped, the decoded colour and mask, or
 * masked drawing into a target image. The listing follows the directory in order and stops at the
 * first image it cannot show, so the items before it stay and complete() turns false.
 */
#include "editor/IconList.h"

#include "IconTestFiles.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace orvex;
using namespace orvex::testicons;

namespace {

// Mask predicate that masks no pixel, passed to dib wherever the mask does not matter.
auto none = [](int, int) { return false; };

// Item captions in list order, so a whole listing compares with one QStringList.
QStringList texts(const IconList &list)
{
    QStringList out;
    for (const IconListItem &item : list.items())
        out << item.text;
    return out;
}

} // namespace

TEST(IconList, ItemsTellSizeAndColours)
{
    const IconList list(readIconSource(threeImageIcon()));
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.countText(), QStringLiteral("This file contains 3 icons."));
    EXPECT_EQ(texts(list), QStringList({"16x16 16 colors", "32x32 256 colors", "48x48 High colors"}));
    EXPECT_TRUE(list.complete());
    EXPECT_TRUE(list.message().isEmpty());

    // Every pixel takes value 0, so only size and bit count shape the captions: width comes before
    // height (20x10), 1 bit shows as 2 colors, 2 bits as 4 colors and 24 bits as True colors.
    auto v = [](int, int) { return 0u; };
    const IconList others(
        readIconSource(iconFile(1, {dib(20, 10, 24, v, none), dib(8, 8, 1, v, none), dib(8, 8, 2, v, none)})));
    EXPECT_EQ(texts(others), QStringList({"20x10 True colors", "8x8 2 colors", "8x8 4 colors"}));
    // A PNG image counts as 32 bits.
    QImage src(24, 24, QImage::Format_ARGB32);
    src.fill(0xFF102030u);
    EXPECT_EQ(texts(IconList(readIconSource(iconFile(1, {pngImage(src)})))), QStringList({"24x24 High colors"}));
}

TEST(IconList, ListingStopsAtTheFirstImageItCannotShow)
{
    auto v = [](int, int) { return 0u; };
    struct Case {
        const char *name;
        QVector<Img> images;
        QStringList items;
        QString message;
    };
    Img compressed = dib(4, 4, 8, v, none, {}, 0, 1);
    Img sixteenBitsCompressed = dib(4, 4, 16, v, none, {}, 0, 3);
    // Each case gives the items kept before the stop and the message naming the refusal, and an
    // empty message means the whole directory was listed. 9 bits is refused like 16 bits, while 3
    // bits and a 2000-pixel-wide image get dibFormat.
    const Case cases[] = {
        {"16 bits second",
         {dib(4, 4, 4, v, none), dib(4, 4, 16, v, none), dib(4, 4, 8, v, none)},
         {"4x4 16 colors"},
         iconmsg::sixteenBits},
        {"9 bits", {dib(4, 4, 9, v, none)}, {}, iconmsg::sixteenBits},
        {"compressed", {dib(4, 4, 4, v, none), compressed}, {"4x4 16 colors"}, iconmsg::dibFormat},
        // Compression is looked at before the bit count.
        {"16 bits with bit fields", {sixteenBitsCompressed}, {}, iconmsg::dibFormat},
        {"3 bits", {dib(4, 4, 3, v, none)}, {}, iconmsg::dibFormat},
        {"too large", {dib(2000, 1, 1, v, none)}, {}, iconmsg::dibFormat},
        // Other bit counts above 16 get no item; the listing goes on.
        {"20 bits skipped", {dib(4, 4, 20, v, none), dib(4, 4, 24, v, none)}, {"4x4 True colors"}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const IconList list(readIconSource(iconFile(1, c.images)));
        EXPECT_EQ(texts(list), c.items);
        EXPECT_EQ(list.message(), c.message);
        // For each case here, complete() is true exactly when no message was left.
        EXPECT_EQ(list.complete(), c.message.isEmpty());
    }
}

TEST(IconList, ItemsDecodeToTheirPixelsAndMask)
{
    // 1 bit: palette black / red; 24 bits: a gradient.  Both with a mask.
    auto stripes = [](int x, int) { return quint32(x & 1); };
    auto masked = [](int x, int y) { return x == y; };
    auto rgb = [](int x, int y) { return quint32(0x102030 + 0x010000 * x + 0x000100 * y); };
    const IconList list(
        readIconSource(iconFile(1, {dib(9, 3, 1, stripes, masked, {0x000000, 0xFF0000}), dib(5, 4, 24, rgb, masked)})));
    ASSERT_EQ(list.items().size(), 2);

    // image(i) decodes the i-th item on request, and the indexes 2 and -1 checked at the end give
    // an empty optional.
    const std::optional<IconImage> mono = list.image(0);
    ASSERT_TRUE(mono);
    const QImage a = iconPicture(*mono);
    ASSERT_EQ(a.size(), QSize(9, 3));
    // Masked pixels come out as 0x00FEFEFE with alpha zero, and the others are opaque palette
    // colours. For example, (3, 0) is unmasked and odd, so it takes entry 1, red, giving
    // 0xFFFF0000.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(px(a, x, y), masked(x, y) ? 0x00FEFEFEu : (x & 1 ? 0xFFFF0000u : 0xFF000000u)) << x << "," << y;

    const std::optional<IconImage> rgb24 = list.image(1);
    ASSERT_TRUE(rgb24);
    const QImage b = iconPicture(*rgb24);
    ASSERT_EQ(b.size(), QSize(5, 4));
    // For 24 bits the stored value gains full alpha: (2, 1) stores 0x102030 + 0x020000 + 0x000100
    // = 0x122130 and reads back as 0xFF122130.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(px(b, x, y), masked(x, y) ? 0x00FEFEFEu : 0xFF000000u | rgb(x, y)) << x << "," << y;
    EXPECT_FALSE(list.image(2));
    EXPECT_FALSE(list.image(-1));
}

TEST(IconList, ThirtyTwoBitsDrawnByTheirMaskWithTheColourBitsAsStored)
{
    // Half transparent but not masked: the colour bits are drawn unchanged,
    // not premultiplied.
    auto argb = [](int x, int) { return x == 0 ? 0x80FF4020u : 0x00000000u; };
    // Only pixel 1 is masked. Pixel 0's stored alpha of 0x80 does not make it transparent, because
    // the mask alone decides that.
    const IconList list(readIconSource(iconFile(1, {dib(2, 1, 32, argb, [](int x, int) { return x == 1; })})));
    const std::optional<IconImage> img = list.image(0);
    ASSERT_TRUE(img);
    const QImage pic = iconPicture(*img);
    EXPECT_EQ(px(pic, 0, 0), 0xFFFF4020u);
    EXPECT_EQ(px(pic, 1, 0), 0x00FEFEFEu);
}

TEST(IconList, UsesTheDirectoryOffsets)
{
    // Images stored in the opposite order to the directory's: the items
    // follow the directory, as the picture committed for an item does.
    auto v = [](int, int) { return 1u; };
    const Img first = dib(16, 16, 4, v, none, {0, 0x00FF00});
    const Img second = dib(32, 32, 24, v, none);
    QByteArray data = iconFile(1, {first, second});
    // A 6-byte header comes first, then one 16-byte entry per image with its offset field 12 bytes
    // in, so with two entries the bodies start at 6 + 32 = 38. The offsets are swapped and the
    // bodies rewritten second-then-first, so only the offsets say where each image lies.
    const int dir = 6, body = 6 + 32;
    data.replace(dir + 12, 4, le32(quint32(body + second.data.size())));
    data.replace(dir + 16 + 12, 4, le32(quint32(body)));
    data.replace(body, second.data.size() + first.data.size(), second.data + first.data);
    const IconList list((readIconSource(data)));
    EXPECT_EQ(texts(list), QStringList({"16x16 16 colors", "32x32 True colors"}));
    // Item 0 is still the 16 x 16 image although its bytes now come second, and its value 1 picks
    // palette entry 0x00FF00.
    EXPECT_EQ(list.image(0)->width(), 16);
    EXPECT_EQ(px(list.image(0)->colour, 0, 0), 0xFF00FF00u);
}

TEST(IconList, HeaderProblemsAndCountZero)
{
    // A header naming no images gives count 0 and no message, while bytes that are not an icon
    // give count -1 and notIconFile.
    const IconList empty(readIconSource(QByteArray("\0\0\1\0\0\0", 6)));
    EXPECT_EQ(empty.count(), 0);
    EXPECT_TRUE(empty.items().isEmpty());
    EXPECT_TRUE(empty.message().isEmpty());

    const IconList notIcon(readIconSource(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    EXPECT_EQ(notIcon.count(), -1);
    EXPECT_EQ(notIcon.message(), iconmsg::notIconFile);

    const IconList missing = IconList::fromFile(QStringLiteral("/nonexistent/x.ico"));
    EXPECT_EQ(missing.message(), iconmsg::cannotOpen);
    EXPECT_TRUE(missing.items().isEmpty());
}

TEST(IconList, SingleImageReader)
{
    auto v = [](int x, int) { return quint32(x & 1); };
    const QByteArray good = iconFile(2, {dib(8, 2, 1, v, [](int x, int) { return x > 5; }, {0, 0xFFFFFF})});
    const SingleIcon one = readSingleIcon(readIconSource(good));
    ASSERT_TRUE(one.image);
    EXPECT_TRUE(one.message.isEmpty());
    EXPECT_EQ(one.image->width(), 8);

    struct Case {
        const char *name;
        QByteArray data;
        QString message;
    };
    // 6 header bytes plus one 16-byte entry come before the image. Keeping the 40-byte bitmap
    // header and 5 more bytes cuts the palette after 5 bytes, and the message reports that count.
    const int header = 6 + 16;
    // A PNG start with an unusable header is refused with dibFormat, the same message as a
    // compressed DIB.
    const Case cases[] = {
        {"palette cut", good.left(header + 40 + 5), iconmsg::singleShortRead(5)},
        {"16 bits", iconFile(1, {dib(4, 4, 16, v, none)}), iconmsg::sixteenBits},
        {"compressed", iconFile(1, {dib(4, 4, 8, v, none, {}, 0, 2)}), iconmsg::dibFormat},
        {"bad png",
         iconFile(1, {Img{QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(8, 0) + QByteArray("IHDR") +
                              le32(0x04000000) + le32(0x04000000),
                          4, 4, 32}}),
         iconmsg::dibFormat},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SingleIcon r = readSingleIcon(readIconSource(c.data));
        EXPECT_FALSE(r.image);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(IconList, MaskedDrawingAndItsMirrorOffsets)
{
    // 3 x 2: colour bits 0x0000xy, the pixel (0, 0) masked.
    auto v = [](int x, int y) { return quint32(0x10 * x + y); };
    const IconFile f = readIconData(iconFile(1, {dib(3, 2, 24, v, [](int x, int y) { return x == 0 && y == 0; })}));
    ASSERT_TRUE(f.ok());
    const quint32 bg = 0xFF777777u;
    struct Case {
        int flip;
        QPoint origin; // where the first column / row lands
        bool mirrorX, mirrorY;
    };
    // Flip 1 mirrors columns, flip 2 rows and flip 3 both, and a mirrored axis lands one pixel
    // further along. For example, with flip 1 at placement (2, 1), target (3, 1) has dx 0 and sx =
    // 2 - 0 = 2, so it expects 0xFF000020.
    for (const Case &c : {Case{0, {2, 1}, false, false}, Case{1, {3, 1}, true, false}, Case{2, {2, 2}, false, true},
                          Case{3, {3, 2}, true, true}}) {
        SCOPED_TRACE(c.flip);
        QImage target(8, 6, QImage::Format_RGB32);
        target.fill(bg);
        drawIconMasked(target, f.images[0], QPoint(2, 1), c.flip);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int dx = x - c.origin.x(), dy = y - c.origin.y();
                quint32 expected = bg;
                if (dx >= 0 && dx < 3 && dy >= 0 && dy < 2) {
                    const int sx = c.mirrorX ? 2 - dx : dx, sy = c.mirrorY ? 1 - dy : dy;
                    // Wherever the masked source pixel lands, the background shows through.
                    if (!(sx == 0 && sy == 0))
                        expected = 0xFF000000u | v(sx, sy);
                }
                EXPECT_EQ(px(target, x, y), expected) << x << "," << y;
            }
        }
    }
    // Cut at the target's edges.
    QImage small(2, 2, QImage::Format_RGB32);
    small.fill(bg);
    // At x -1, source column 0, which holds the masked pixel, falls off the left edge. Target (0,
    // 1) gets source (1, 0) = 0x10 and (1, 1) gets (2, 0) = 0x20, while row 0 lies above the image
    // and keeps the background.
    drawIconMasked(small, f.images[0], QPoint(-1, 1), 0);
    EXPECT_EQ(px(small, 0, 1), 0xFF000010u);
    EXPECT_EQ(px(small, 1, 1), 0xFF000020u);
    EXPECT_EQ(px(small, 0, 0), bg);
}
