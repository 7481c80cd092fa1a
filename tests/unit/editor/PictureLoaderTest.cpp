#include "editor/IconList.h"
#include "editor/PictureLoader.h"
#include "output/GifWriter.h"
#include "output/JpegCodec.h"

#include "IconTestFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace orvex;
using namespace orvex::testicons;

namespace {

// Red = x, green = y: pixels tell where they come from.
QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 8, y * 8, 100));
    return img;
}

QByteArray qtEncoded(const QImage &img, const char *format)
{
    QByteArray d;
    QBuffer b(&d);
    b.open(QIODevice::WriteOnly);
    img.save(&b, format);
    return d;
}

class PictureFiles : public ::testing::Test {
protected:
    QString write(const QString &name, const QByteArray &data)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST(PictureLoader, FormatByExtensionInAnyCase)
{
    struct Case {
        const char *name;
        PictureFormat format;
        const char *extension;
    };
    const Case cases[] = {
        {"a.bmp", PictureFormat::Bmp, ".bmp"},
        {"b.BMP", PictureFormat::Bmp, ".BMP"},
        {"c.gif", PictureFormat::Gif, ".gif"},
        {"d.PnG", PictureFormat::Png, ".PnG"},
        {"e.jpg", PictureFormat::Jpeg, ".jpg"},
        {"f.JPEG", PictureFormat::Jpeg, ".JPEG"},
        {"g.ico", PictureFormat::Icon, ".ico"},
        {"h.Cur", PictureFormat::Icon, ".Cur"},
        {"i.tiff", PictureFormat::Unknown, ".tiff"},
        {"noext", PictureFormat::Unknown, ""},
        {"dir.png/file", PictureFormat::Unknown, ""},
        {"x.png.txt", PictureFormat::Unknown, ".txt"},
        {"archive.tar.JPG", PictureFormat::Jpeg, ".JPG"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pictureFormatForName(QString::fromLatin1(c.name)), c.format);
        EXPECT_EQ(pictureExtension(QString::fromLatin1(c.name)), QString::fromLatin1(c.extension));
    }
}

TEST_F(PictureFiles, EachFormatLoads)
{
    const QImage src = pattern(20, 12);
    // An upper-case extension loads as its format.
    PictureLoad jpeg = loadPicture(write(QStringLiteral("Shot.JPEG"), encodeJpeg(src, 100)));
    ASSERT_TRUE(jpeg.loaded()) << jpeg.message.toStdString();
    EXPECT_EQ(jpeg.format, PictureFormat::Jpeg);
    EXPECT_EQ(jpeg.picture.format(), QImage::Format_RGB32);
    ASSERT_EQ(jpeg.picture.size(), src.size());
    EXPECT_NEAR(qRed(jpeg.picture.pixel(15, 3)), 15 * 8, 12);
    EXPECT_NEAR(qGreen(jpeg.picture.pixel(15, 3)), 3 * 8, 12);

    for (const char *fmt : {"bmp", "png"}) {
        SCOPED_TRACE(fmt);
        const PictureLoad r = loadPicture(write(QStringLiteral("p.") + QLatin1String(fmt), qtEncoded(src, fmt)));
        ASSERT_TRUE(r.loaded()) << r.message.toStdString();
        EXPECT_EQ(r.picture.convertToFormat(QImage::Format_RGB32), src);
    }

    // GIF keeps its transparency (the bottom-left colour here).
    QImage gifSource = pattern(6, 4);
    GifOptions options;
    options.transparent = true;
    const PictureLoad gif = loadPicture(write(QStringLiteral("t.Gif"), encodeGif(gifSource, options)));
    ASSERT_TRUE(gif.loaded()) << gif.message.toStdString();
    EXPECT_EQ(gif.picture.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(gif.picture.pixel(0, 3)), 0);
    EXPECT_EQ(gif.picture.pixel(5, 0), gifSource.pixel(5, 0));

    // A 32-bit BMP with alpha is placed opaque, its colour bits unchanged.
    QImage alpha(2, 1, QImage::Format_ARGB32);
    alpha.setPixel(0, 0, qRgba(200, 100, 50, 0));
    alpha.setPixel(1, 0, qRgba(10, 20, 30, 128));
    const PictureLoad bmp32 = loadPicture(write(QStringLiteral("a.bmp"), qtEncoded(alpha, "bmp")));
    ASSERT_TRUE(bmp32.loaded());
    EXPECT_EQ(bmp32.picture.format(), QImage::Format_RGB32);
}

TEST_F(PictureFiles, FailuresSayWhichFormatWasExpected)
{
    const QByteArray png = qtEncoded(pattern(4, 4), "png");
    struct Case {
        const char *name;
        QByteArray data;
        QString message;
    };
    const Case cases[] = {
        {"x.bmp", "not a bitmap at all", picturemsg::notWindowsImage},
        {"x.gif", "GIF89a", picturemsg::notGif},
        {"x.png", png.left(30), picturemsg::notPng},
        {"x.jpg", "\xff\xd8\xff\xe0 cut", picturemsg::notWindowsImage},
        {"x.jpeg", QByteArray(), picturemsg::notWindowsImage},
        // The extension decides, not the content.
        {"png.gif", png, picturemsg::notGif},
        {"png.bmp", png, picturemsg::notWindowsImage},
        {"png.jpg", png, picturemsg::notWindowsImage},
        {"png.ico", png, picturemsg::notWindowsImage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PictureLoad r = loadPicture(write(QString::fromLatin1(c.name), c.data));
        EXPECT_EQ(r.outcome, PictureLoad::Outcome::Failed);
        EXPECT_EQ(r.message, c.message);
        EXPECT_FALSE(r.iconMessage);
        EXPECT_TRUE(r.picture.isNull());
    }
    EXPECT_EQ(loadPicture(write(QStringLiteral("x.tif"), png)).outcome, PictureLoad::Outcome::NothingLoaded);
    EXPECT_EQ(loadPicture(dir.filePath(QStringLiteral("missing.png"))).message, picturemsg::notPng);
}

TEST_F(PictureFiles, SizeAndPixelsAreBoundedBeforeDecoding)
{
    PictureLimits small;
    small.maxPixels = 100;
    small.maxFileBytes = 4096;
    const QImage big = pattern(11, 10); // 110 pixels
    for (const char *fmt : {"bmp", "png", "jpg"}) {
        SCOPED_TRACE(fmt);
        const QByteArray data = QByteArray(fmt) == "jpg" ? encodeJpeg(big, 80) : qtEncoded(big, fmt);
        EXPECT_EQ(decodePicture(data, pictureFormatForName(QStringLiteral("x.") + QLatin1String(fmt)), small).message,
                  picturemsg::tooLarge);
        EXPECT_TRUE(decodePicture(data, pictureFormatForName(QStringLiteral("x.") + QLatin1String(fmt))).loaded());
    }
    GifOptions options;
    EXPECT_EQ(decodePicture(encodeGif(big, options), PictureFormat::Gif, small).message, picturemsg::tooLarge);

    // Headers announcing 65535 x 65535 with hardly any data behind them.
    QByteArray png = qtEncoded(pattern(4, 4), "png");
    png.replace(16, 8, QByteArray("\0\0\xff\xff\0\0\xff\xff", 8));
    EXPECT_EQ(decodePicture(png, PictureFormat::Png).outcome, PictureLoad::Outcome::Failed);
    QByteArray jpeg = encodeJpeg(pattern(8, 8), 80);
    const int sof = jpeg.indexOf("\xff\xc0");
    ASSERT_GT(sof, 0);
    jpeg.replace(sof + 5, 4, QByteArray("\x7f\xff\x7f\xff", 4)); // 32767 x 32767
    EXPECT_EQ(decodePicture(jpeg, PictureFormat::Jpeg).message, picturemsg::tooLarge);
    QByteArray bmp = qtEncoded(pattern(4, 4), "bmp");
    bmp.replace(18, 8, QByteArray("\xff\xff\0\0\xff\xff\0\0", 8));
    EXPECT_EQ(decodePicture(bmp, PictureFormat::Bmp).outcome, PictureLoad::Outcome::Failed);

    // The file's size is checked before it is read.
    const QString large = write(QStringLiteral("large.png"), QByteArray());
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(small.maxFileBytes + 1));
    }
    EXPECT_EQ(loadPicture(large, small).message, picturemsg::tooLarge);
}

TEST_F(PictureFiles, SpecialFilesAreRefusedWithoutBlocking)
{
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(loadPicture(fifo).message, picturemsg::notPng);
    const QString zero = dir.filePath(QStringLiteral("zero.gif"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    EXPECT_EQ(loadPicture(zero).message, picturemsg::notGif);
    const QString zeroIcon = dir.filePath(QStringLiteral("zero.ico"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroIcon));
    const PictureLoad icon = loadPicture(zeroIcon);
    EXPECT_EQ(icon.message, iconmsg::cannotOpen);
    EXPECT_TRUE(icon.iconMessage);
}

TEST_F(PictureFiles, IconFiles)
{
    auto v = [](int x, int) { return quint32(x & 1); };
    auto corner = [](int x, int y) { return x == 0 && y == 0; };
    // One image: read at once, as a picture with the mask's transparency.
    const PictureLoad one = loadPicture(
        write(QStringLiteral("one.ICO"), iconFile(1, {dib(4, 2, 1, v, corner, {0x000000, 0xFF0000})})));
    ASSERT_TRUE(one.loaded()) << one.message.toStdString();
    EXPECT_EQ(one.format, PictureFormat::Icon);
    EXPECT_EQ(one.iconIndex, 0);
    ASSERT_TRUE(one.icon);
    EXPECT_EQ(one.picture.size(), QSize(4, 2));
    EXPECT_EQ(px(one.picture, 0, 0), 0x00FEFEFEu);
    EXPECT_EQ(px(one.picture, 1, 0), 0xFFFF0000u);
    EXPECT_EQ(px(one.picture, 2, 1), 0xFF000000u);

    // Several: the list decides.
    const PictureLoad three = loadPicture(write(QStringLiteral("three.cur"), threeImageIcon()));
    EXPECT_EQ(three.outcome, PictureLoad::Outcome::ChooseIcon);
    EXPECT_EQ(IconList(three.iconSource).items().size(), 3);
    EXPECT_TRUE(three.picture.isNull());

    // None: nothing loaded, nothing said.
    const PictureLoad none = loadPicture(write(QStringLiteral("none.ico"), QByteArray("\0\0\1\0\0\0", 6)));
    EXPECT_EQ(none.outcome, PictureLoad::Outcome::NothingLoaded);
    EXPECT_TRUE(none.message.isEmpty());

    // The single-image reader's messages are error boxes like every other
    // of the program: its caption and the Yes button.
    const PictureLoad sixteen = loadPicture(write(QStringLiteral("16.ico"), iconFile(1, {dib(4, 4, 16, v, corner)})));
    EXPECT_EQ(sixteen.message, iconmsg::sixteenBits);
    EXPECT_TRUE(sixteen.iconMessage);
    EXPECT_EQ(pictureMessageLook(sixteen).caption, QStringLiteral("Tessaly"));
    EXPECT_TRUE(pictureMessageLook(sixteen).yesButton);
    // The picture loader's own keep the caption "Error" and OK.
    const PictureLoad notGif = loadPicture(write(QStringLiteral("x.gif"), QByteArray("not a picture")));
    EXPECT_EQ(pictureMessageLook(notGif).caption, QStringLiteral("Error"));
    EXPECT_FALSE(pictureMessageLook(notGif).yesButton);
}
