/*
 * Tests the icon and cursor reader: each test builds file bytes in memory with the helpers from
 * IconTestFiles.h, reads them with readIconData, readIconFileData, readIconFile or loadCursorFile,
 * and checks the decoded colour, mask, palette size, bit count, alpha and hot spot of every image.
 * drawIcon, iconToArgb, iconFromArgb and mirroredIcon are then checked against those decoded
 * images. The last two tests feed malformed, cut and random bytes and require a specific error
 * with no images, or at least no crash and sane image sizes.
 */
#include "document/IconFile.h"

#include "IconTestFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <random>

using namespace orvex;
using namespace orvex::testicons;

TEST(IconFile, PalettedImagesReadTheirPaletteRowsAndMask)
{
    for (int bpp : {1, 2, 4, 8}) {
        SCOPED_TRACE(bpp);
        // Each paletted depth gets a full palette of 2^bpp entries: 2, 4, 16 or 256.
        const int n = 1 << bpp;
        QVector<quint32> palette;
        for (int i = 0; i < n; ++i)
            palette << (0x00010203u * quint32(i + 1)) % 0x1000000u;
        // Indices cycle through the whole palette: at x = 1, y = 1 the index is 8 % n, which is 0
        // for 1 bit and 8 for 8 bits.
        auto value = [n](int x, int y) { return quint32((x * 3 + y * 5) % n); };
        auto masked = [](int x, int y) { return (x + 2 * y) % 3 == 0; };
        const IconFile f = readIconData(iconFile(1, {dib(5, 3, bpp, value, masked, palette)}));
        ASSERT_TRUE(f.ok()) << iconErrorText(f.error).toStdString();
        ASSERT_EQ(f.images.size(), 1);
        const IconImage &img = f.images[0];
        EXPECT_EQ(img.width(), 5);
        EXPECT_EQ(img.height(), 3);
        EXPECT_EQ(img.bitCount, bpp);
        EXPECT_EQ(img.paletteSize, n);
        EXPECT_FALSE(img.hasAlpha);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                // A paletted pixel reads as its palette entry with alpha forced to 0xFF, and the
                // mask bit must match the lambda that built it.
                EXPECT_EQ(px(img.colour, x, y), 0xFF000000u | palette[value(x, y)]) << x << "," << y;
                EXPECT_EQ(maskAt(img.mask, x, y), masked(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(IconFile, ShortPaletteFromColoursUsed)
{
    auto value = [](int x, int) { return quint32(x % 3); };
    // The trailing 3 gives the 8-bit image a palette of only three colours, and the test expects
    // paletteSize to report that count rather than 256.
    const IconFile f = readIconData(
        iconFile(1, {dib(
                        4, 2, 8, value, [](int, int) { return false; }, {0x112233, 0x445566, 0x778899}, 3)}));
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f.images[0].paletteSize, 3);
    // With x % 3, pixel (2, 1) uses index 2 (0x778899) and pixel (3, 0) wraps to index 0
    // (0x112233).
    EXPECT_EQ(px(f.images[0].colour, 2, 1), 0xFF778899u);
    EXPECT_EQ(px(f.images[0].colour, 3, 0), 0xFF112233u);
}

TEST(IconFile, TrueColourImages)
{
    // 24 bits, odd width: rows are padded to four bytes.
    auto rgb = [](int x, int y) { return quint32(0x102030 + 0x010000 * x + 0x000100 * y); };
    // Three 24-bit pixels take 9 bytes, so each row carries 3 bytes of padding that the reader has
    // to skip.
    IconFile f = readIconData(iconFile(1, {dib(3, 2, 24, rgb, [](int x, int) { return x == 2; })}));
    ASSERT_TRUE(f.ok());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(px(f.images[0].colour, x, y), 0xFF000000u | rgb(x, y));
    EXPECT_TRUE(maskAt(f.images[0].mask, 2, 0));
    EXPECT_FALSE(f.images[0].hasAlpha);

    // 32 bits with alpha: premultiplied.
    auto argb = [](int x, int) { return x == 0 ? 0x80FF4020u : 0xFF0000FFu; };
    f = readIconData(iconFile(1, {dib(2, 1, 32, argb, [](int, int) { return false; })}));
    ASSERT_TRUE(f.ok());
    EXPECT_TRUE(f.images[0].hasAlpha);
    // 0xFF, 0x40 and 0x20 scaled by 128/255 round to 0x80, 0x20 and 0x10.
    EXPECT_EQ(px(f.images[0].colour, 0, 0), 0x80802010u); // 255*128/255, 64*128/255, 32*128/255 rounded
    EXPECT_EQ(px(f.images[0].colour, 1, 0), 0xFF0000FFu);

    // 32 bits with every alpha byte 0: an old-style image with a mask.
    auto opaque = [](int, int) { return 0x00123456u; };
    // Every alpha byte is zero here, so the image is read as opaque colour plus an AND mask, not
    // as a fully transparent picture.
    f = readIconData(iconFile(1, {dib(2, 2, 32, opaque, [](int x, int y) { return x == y; })}));
    ASSERT_TRUE(f.ok());
    EXPECT_FALSE(f.images[0].hasAlpha);
    EXPECT_EQ(px(f.images[0].colour, 1, 0), 0xFF123456u);
    EXPECT_TRUE(maskAt(f.images[0].mask, 1, 1));
}

TEST(IconFile, PngImagesAndCursorHotSpots)
{
    // The PNG is transparent except one green pixel, so its mask must be set at (0, 0) and clear
    // at (3, 4).
    QImage src(20, 10, QImage::Format_ARGB32);
    src.fill(0x00000000u);
    src.setPixel(3, 4, 0xFF00FF00u);
    Img png = pngImage(src);
    png.hotX = 3;
    png.hotY = 4;
    Img bmp = dib(
        8, 8, 1, [](int x, int) { return quint32(x & 1); }, [](int, int) { return false; }, {0x000000, 0xFFFFFF});
    bmp.hotX = 7;
    bmp.hotY = 1;
    // Type 2 in the file header makes this a cursor, and each image keeps its own hot spot from
    // the directory.
    const IconFile f = readIconData(iconFile(2, {png, bmp}));
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f.type, IconFileType::Cursor);
    ASSERT_EQ(f.images.size(), 2);
    EXPECT_TRUE(f.images[0].png);
    EXPECT_TRUE(f.images[0].hasAlpha);
    EXPECT_EQ(f.images[0].hotSpot, QPoint(3, 4));
    EXPECT_EQ(px(f.images[0].colour, 3, 4), 0xFF00FF00u);
    EXPECT_TRUE(maskAt(f.images[0].mask, 0, 0));
    EXPECT_FALSE(maskAt(f.images[0].mask, 3, 4));
    EXPECT_EQ(f.images[1].hotSpot, QPoint(7, 1));
    // With a black/white palette and colour x & 1, pixel (1, 0) is white.
    EXPECT_EQ(px(f.images[1].colour, 1, 0), 0xFFFFFFFFu);
}

TEST(IconFile, ThreeImagesInDirectoryOrder)
{
    // The images must come back in directory order, 16, 32 and 48 pixels wide, not sorted by bit
    // count.
    const IconFile f = readIconData(threeImageIcon());
    ASSERT_TRUE(f.ok());
    ASSERT_EQ(f.images.size(), 3);
    EXPECT_EQ(f.images[0].width(), 16);
    EXPECT_EQ(f.images[0].bitCount, 4);
    EXPECT_EQ(f.images[0].paletteSize, 16);
    EXPECT_EQ(f.images[1].width(), 32);
    EXPECT_EQ(f.images[1].paletteSize, 256);
    EXPECT_EQ(f.images[2].width(), 48);
    EXPECT_EQ(f.images[2].bitCount, 32);
    EXPECT_EQ(f.entries.size(), 3);
}

TEST(IconFile, SixteenBitImageStopsTheReading)
{
    auto v = [](int, int) { return 0u; };
    auto none = [](int, int) { return false; };
    const IconFile f = readIconData(
        iconFile(1, {dib(4, 4, 4, v, none), dib(4, 4, 16, v, none), dib(4, 4, 8, v, none)}));
    EXPECT_EQ(f.error, IconError::UnsupportedBitCount);
    EXPECT_EQ(f.failedIndex, 1);
    EXPECT_EQ(f.images.size(), 1);
}

TEST(IconFile, AnimatedCursorGivesItsFirstShownFrame)
{
    // Builds a one-image 24-bit cursor file of a single colour, with the hot spot at (hot, hot).
    auto frame = [](quint32 colour, int hot) {
        Img i = dib(
            4, 4, 24, [colour](int, int) { return colour; }, [](int, int) { return false; });
        i.hotX = hot;
        i.hotY = hot;
        return iconFile(2, {i});
    };
    const QByteArray frames[] = {frame(0x111111, 1), frame(0x222222, 2)};
    // With an empty sequence list the first frame is the one shown; the list {1, 0} below makes
    // frames[1] come first.
    IconFile f = readIconFileData(aniFile({frames[0], frames[1]}, {}));
    ASSERT_TRUE(f.ok()) << iconErrorText(f.error).toStdString();
    EXPECT_TRUE(f.animated);
    EXPECT_EQ(px(f.images[0].colour, 0, 0), 0xFF111111u);
    EXPECT_EQ(f.images[0].hotSpot, QPoint(1, 1));

    f = readIconFileData(aniFile({frames[0], frames[1]}, {1, 0}));
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(px(f.images[0].colour, 0, 0), 0xFF222222u);
    EXPECT_EQ(f.images[0].hotSpot, QPoint(2, 2));

    // Passing 0 as aniFile's third argument, or giving no frames at all, must both be refused as
    // BadAnimation.
    EXPECT_EQ(readIconFileData(aniFile({frames[0]}, {}, 0)).error, IconError::BadAnimation);
    EXPECT_EQ(readIconFileData(aniFile({}, {})).error, IconError::BadAnimation);
}

TEST(IconFile, DrawingUsesMaskOrAlpha)
{
    // 1-bit cursor: black/white colour bits against the AND mask.
    //   x = 0: mask 0, black -> black      x = 1: mask 0, white -> white
    //   x = 2: mask 1, black -> unchanged  x = 3: mask 1, white -> inverted
    Img c = dib(
        4, 1, 1, [](int x, int) { return quint32(x & 1); }, [](int x, int) { return x >= 2; }, {0x000000, 0xFFFFFF});
    const IconFile f = readIconData(iconFile(2, {c}));
    ASSERT_TRUE(f.ok());
    QImage target(6, 2, QImage::Format_RGB32);
    target.fill(0xFF336699u);
    // Drawn at (1, 1), image pixel x lands on target (x + 1, 1). The masked white pixel becomes
    // 0x336699 ^ 0xFFFFFF = 0xCC9966, and pixels outside the image stay untouched.
    drawIcon(target, f.images[0], QPoint(1, 1));
    EXPECT_EQ(px(target, 0, 1), 0xFF336699u);
    EXPECT_EQ(px(target, 1, 1), 0xFF000000u);
    EXPECT_EQ(px(target, 2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(px(target, 3, 1), 0xFF336699u);
    EXPECT_EQ(px(target, 4, 1), 0xFFCC9966u);
    EXPECT_EQ(px(target, 2, 0), 0xFF336699u);

    // The same as ARGB: masked pixels transparent.
    const QImage argb = iconToArgb(f.images[0]);
    EXPECT_EQ(px(argb, 0, 0), 0xFF000000u);
    EXPECT_EQ(px(argb, 2, 0), 0u);

    // Alpha: 50 % white over black and over white.
    QImage half(1, 1, QImage::Format_ARGB32_Premultiplied);
    half.fill(0x80808080u);
    // 0x80808080 premultiplied is alpha 128 with colour 128; over black it gives 128 + 0 = 0x80.
    const IconImage a = iconFromArgb(half);
    QImage black(1, 1, QImage::Format_RGB32), white(1, 1, QImage::Format_RGB32);
    black.fill(0xFF000000u);
    white.fill(0xFFFFFFFFu);
    drawIcon(black, a, {});
    drawIcon(white, a, {});
    EXPECT_EQ(px(black, 0, 0), 0xFF808080u);
    EXPECT_EQ(px(white, 0, 0), 0xFFFFFFFFu); // 128 + 255 * 127 / 255

    // Mirroring moves the mask with the colour.
    const IconImage m = mirroredIcon(f.images[0], true, false);
    EXPECT_TRUE(maskAt(m.mask, 0, 0));
    EXPECT_EQ(px(m.colour, 3, 0), 0xFF000000u);
}

TEST(IconFile, FilesAndCursorChoice)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto none = [](int, int) { return false; };
    // The four cursor images are 16×16 24-bit, 32×32 4-bit, 32×32 24-bit and 48×48 24-bit; the
    // test expects loadCursorFile to pick the 32×32 24-bit one.
    Img small = dib(
        16, 16, 24, [](int, int) { return 0x0000FFu; }, none);
    Img exact4 = dib(32, 32, 4, [](int, int) { return 1u; }, none, {0, 0xFF0000});
    Img exact24 = dib(
        32, 32, 24, [](int, int) { return 0x00FF00u; }, none);
    Img large = dib(
        48, 48, 24, [](int, int) { return 0xFFFFFFu; }, none);
    exact24.hotX = 9;
    exact24.hotY = 11;
    const QString cur = dir.filePath(QStringLiteral("arrow.cur"));
    QFile out(cur);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(iconFile(2, {small, exact4, exact24, large}));
    out.close();

    const std::optional<IconImage> chosen = loadCursorFile(cur);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->width(), 32);
    EXPECT_EQ(chosen->bitCount, 24);
    EXPECT_EQ(chosen->hotSpot, QPoint(9, 11));

    // A missing file is a CannotOpen error for readIconFile, and loadCursorFile returns no value.
    EXPECT_EQ(readIconFile(dir.filePath(QStringLiteral("missing.cur"))).error, IconError::CannotOpen);
    EXPECT_FALSE(loadCursorFile(dir.filePath(QStringLiteral("missing.cur"))).has_value());
    // An icon is not a cursor.
    const QString ico = dir.filePath(QStringLiteral("x.ico"));
    QFile icoOut(ico);
    ASSERT_TRUE(icoOut.open(QIODevice::WriteOnly));
    icoOut.write(iconFile(1, {small}));
    icoOut.close();
    EXPECT_TRUE(readIconFile(ico).ok());
    // A type-1 icon file reads without error, yet loadCursorFile refuses it.
    EXPECT_FALSE(loadCursorFile(ico).has_value());
}

TEST(IconFile, MalformedFilesAreRefused)
{
    auto none = [](int, int) { return false; };
    const QByteArray good = iconFile(1, {dib(
                                            4, 4, 8, [](int, int) { return 0u; }, none)});
    auto patched = [&](int at, const QByteArray &bytes) {
        QByteArray d = good;
        d.replace(at, bytes.size(), bytes);
        return d;
    };
    // A 6-byte file header is followed by one 16-byte directory entry. Offset 18 is that entry's
    // image offset, and the bitmap header fields used below sit at +4 (width), +8 (height), +14
    // (bit count) and +16 (compression) from header.
    const int header = 6 + 16; // where the image's header starts
    struct Case {
        const char *name;
        QByteArray data;
        IconError expected;
    };
    // A size field that points past the data is Truncated, while a header field with an impossible
    // value is BadBitmapHeader, TooLarge or an unsupported-format error. For example, 0xFFFF
    // directory entries need about a megabyte that six bytes lack.
    const Case cases[] = {
        {"empty", QByteArray(), IconError::Truncated},
        {"short header", QByteArray("\0\0\1\0", 4), IconError::Truncated},
        {"reserved", QByteArray("\1\0\1\0\0\0", 6), IconError::NotIconFile},
        {"type 3", QByteArray("\0\0\3\0\0\0", 6), IconError::NotIconFile},
        {"no directory", QByteArray("\0\0\1\0\1\0", 6), IconError::Truncated},
        {"huge count", QByteArray("\0\0\1\0\xff\xff", 6), IconError::Truncated},
        {"offset past the end", patched(18, le32(0xFFFFFFF0u)), IconError::Truncated},
        {"offset near the end", patched(18, le32(quint32(good.size() - 4))), IconError::Truncated},
        {"header size 0", patched(header, le32(0)), IconError::BadBitmapHeader},
        {"header size huge", patched(header, le32(0x7FFFFFFF)), IconError::Truncated},
        {"width 0", patched(header + 4, le32(0)), IconError::BadBitmapHeader},
        {"negative height", patched(header + 8, le32(quint32(-8))), IconError::BadBitmapHeader},
        {"huge width", patched(header + 4, le32(0x7FFFFFFF)), IconError::TooLarge},
        {"taller than the data", patched(header + 8, le32(2 * 1000)), IconError::Truncated},
        {"16 bits", patched(header + 14, le16(16)), IconError::UnsupportedBitCount},
        {"0 bits", patched(header + 14, le16(0)), IconError::UnsupportedBitCount},
        {"compressed", patched(header + 16, le32(1)), IconError::UnsupportedCompression},
        {"cut palette", good.left(header + 40 + 100), IconError::Truncated},
        {"cut mask", good.left(good.size() - 2), IconError::Truncated},
        {"bad png", iconFile(1, {Img{QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x'), 4, 4, 32}}),
         IconError::BadPng},
        {"cut png", iconFile(1, {Img{QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(4, 0), 4, 4, 32}}),
         IconError::Truncated},
        {"riff without acon", QByteArray("RIFF\4\0\0\0WAVE", 12), IconError::NotIconFile},
        {"riff cut", QByteArray("RIFF\4\0", 6), IconError::Truncated},
        {"ani chunk too long",
         QByteArray("RIFF\x20\0\0\0ACONLIST\xf0\xff\xff\xff"
                    "fram",
                    24),
         IconError::BadAnimation},
        {"ani bad frame", aniFile({QByteArray("\0\0\2\0\1\0", 6)}, {}), IconError::Truncated},
    };
    // Every refused input must also leave the image list empty, not partly filled.
    for (const Case &c : cases) {
        const IconFile f = readIconFileData(c.data);
        EXPECT_EQ(f.error, c.expected) << c.name << ": " << iconErrorText(f.error).toStdString();
        EXPECT_TRUE(f.images.isEmpty()) << c.name;
    }
    // A count of 0 is an empty but valid file.
    const IconFile empty = readIconData(QByteArray("\0\0\1\0\0\0", 6));
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.images.isEmpty());
}

TEST(IconFile, TruncationsAndGarbageNeverCrash)
{
    const QByteArray full = threeImageIcon();
    const IconFile whole = readIconData(full);
    ASSERT_TRUE(whole.ok());
    // Every prefix of the file is read, from zero bytes up to one byte short of the whole.
    for (int n = 0; n < full.size(); ++n) {
        const IconFile f = readIconData(full.left(n));
        // A cut file never yields more than the whole one; only the last
        // image's mask may go missing without an error (32 bits with alpha).
        ASSERT_LE(f.images.size(), whole.images.size());
        // Only cuts shorter than the full size minus 576 bytes (3 * 4 * 48) must fail; shorter
        // cuts into the tail may still read, as the comment above allows.
        if (n < full.size() - 3 * 4 * 48) {
            ASSERT_FALSE(f.ok()) << n;
        }
    }
    // The three-image icon is wrapped as the only frame of an animated cursor, and every seventh
    // prefix of it must be read without a crash.
    const QByteArray ani = aniFile({full}, {0});
    for (int n = 0; n < ani.size(); n += 7)
        readIconFileData(ani.left(n));

    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    // 3000 rounds alternate between the plain icon and the animated one, changing 1 to 8 random
    // bytes each time. Any image still returned must stay within kMaxIconSide and have a mask the
    // same size as its colour.
    for (int round = 0; round < 3000; ++round) {
        QByteArray d = round % 2 ? full : ani;
        const int flips = 1 + round % 8;
        for (int k = 0; k < flips; ++k)
            d[int(rng() % d.size())] = char(byte(rng));
        const IconFile f = readIconFileData(d);
        for (const IconImage &img : f.images) {
            ASSERT_LE(img.width(), kMaxIconSide);
            ASSERT_EQ(img.mask.size(), img.colour.size());
        }
    }
    // Purely random inputs of 0 to 199 bytes follow. Every third one with at least six bytes gets
    // a header claiming an icon with two entries, so the reader goes past the header checks.
    for (int round = 0; round < 500; ++round) {
        QByteArray d(int(rng() % 200), 0);
        for (char &ch : d)
            ch = char(byte(rng));
        if (round % 3 == 0 && d.size() >= 6)
            d.replace(0, 6, QByteArray("\0\0\1\0\2\0", 6)); // plausible header, random rest
        readIconFileData(d);
    }
}
