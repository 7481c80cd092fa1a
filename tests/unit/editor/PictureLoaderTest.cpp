/*
 * Tests loadPicture and decodePicture, which turn a file into a QImage or a refusal message using
 * a decoder chosen by the file's extension, plus the format and extension helpers. The
 * PictureFiles fixture writes each test's bytes into a fresh temporary directory so loadPicture
 * reads real files. Special entries are made too: FIFOs, links to /dev/zero, folders and
 * unreadable files. Inputs come from Qt's image writer, the program's JPEG and GIF encoders and a
 * hand-built RLE bitmap. Results are read from PictureLoad: its outcome, message and picture, and
 * for icons either the chosen image or the icon source handed on to IconList.
 */
#include "editor/IconList.h"
#include "editor/PictureLoader.h"
#include "output/GifWriter.h"
#include "output/JpegCodec.h"

#include "IconTestFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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

// Encodes through Qt's writer for the named format into memory, and the bytes go straight into a
// file or decoder.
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
    // Writes data under name in the test's temporary directory and returns the full path.
    // WriteOnly truncates, so writing the same name again replaces the earlier file, which the
    // cut-short loop relies on.
    QString write(const QString &name, const QByteArray &data)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    }
    // Removed with its contents when the fixture ends, so each test starts from an empty folder.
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
    // Only the last suffix of the last path component counts, in any letter case. So
    // archive.tar.JPG is Jpeg, x.png.txt is Unknown, and dir.png/file has no extension because its
    // dot belongs to the folder. An unsupported suffix such as .tiff is still reported as the
    // extension.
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
        // BMP and PNG are lossless, so after conversion to RGB32 the picture equals the source
        // exactly.
        EXPECT_EQ(r.picture.convertToFormat(QImage::Format_RGB32), src);
    }

    // GIF keeps its transparency (the bottom-left colour here).
    QImage gifSource = pattern(6, 4);
    GifOptions options;
    options.transparent = true;
    // With transparent set, the GIF encoder marks one colour transparent. The loader then returns
    // ARGB32 with that colour at alpha 0, while other pixels keep their exact values.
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
    // Only the format is checked here: the BMP's alpha does not come through as transparency.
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
    // The extension picks both decoder and message: BMP, JPEG and ICO refusals share
    // notWindowsImage, GIF gets notGif and PNG gets notPng. A file that starts like its format but
    // fails in its body gets damaged. A JPEG opening with the end-of-image marker instead of
    // start-of-image, or an empty file, counts as not an image at all.
    const Case cases[] = {
        {"x.bmp", "not a bitmap at all", picturemsg::notWindowsImage},
        {"x.gif", "GIF90a", picturemsg::notGif},
        {"x.png", png.mid(1), picturemsg::notPng},
        {"x.jpg", "\xff\xd9\xff\xe0 cut", picturemsg::notWindowsImage},
        {"x.jpeg", QByteArray(), picturemsg::notWindowsImage},
        // Their formats' start, then nothing that decodes: damaged.
        {"y.gif", "GIF89a", picturemsg::damaged},
        {"y.png", png.left(30), picturemsg::damaged},
        {"y.jpg", "\xff\xd8\xff\xe0 cut", picturemsg::damaged},
        {"y.bmp", "BM and nothing of a bitmap", picturemsg::damaged},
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
        // None of these is an icon, so no message is flagged for the icon reader's box.
        EXPECT_FALSE(r.iconMessage);
        EXPECT_TRUE(r.picture.isNull());
    }
    // An extension no decoder claims loads nothing, and that is not a failure.
    EXPECT_EQ(loadPicture(write(QStringLiteral("x.tif"), png)).outcome, PictureLoad::Outcome::NothingLoaded);
}

namespace {

QByteArray progressiveJpeg(const QImage &img)
{
    QByteArray d;
    QBuffer b(&d);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "jpeg");
    w.setProgressiveScanWrite(true);
    w.setQuality(90);
    EXPECT_TRUE(w.write(img));
    return d;
}

// A 4 x 3 bitmap of 8 bits per pixel, compressed with RLE8: a run of four,
// an end of line, an absolute run of four, an end of line, a run of four
// and the end of the bitmap.
QByteArray rle8Bitmap()
{
    const QByteArray bits("\x04\x01\x00\x00\x00\x04\x02\x03\x02\x03\x00\x00\x04\x03\x00\x01", 16);
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        palette += QByteArray(1, char(i * 40)) + QByteArray(1, char(255 - i * 40)) + QByteArray(1, char(i)) +
                   QByteArray(1, 0);
    // The bits start after the 14-byte file header, the 40-byte info header and 256 four-byte
    // palette entries: 14 + 40 + 1024 = 1078.
    const quint32 offset = 14 + 40 + quint32(palette.size());
    // The info header fields, in order: size 40, width 4, height 3, one plane, 8 bits, compression
    // 1 for RLE8, the bits' size, two resolutions of 0, 256 colours used and 0 important.
    return QByteArray("BM", 2) + le32(offset + quint32(bits.size())) + le32(0) + le32(offset) + le32(40) + le32(4) +
           le32(3) + le16(1) + le16(8) + le32(1) + le32(quint32(bits.size())) + le32(0) + le32(0) + le32(256) +
           le32(0) + palette + bits;
}

} // namespace

TEST_F(PictureFiles, DamagedOrCutShortFilesAreRefused)
{
    // Each picture loads whole; cut short anywhere after its signature, or
    // damaged inside its pixel data, it is refused with its own message
    // instead of loading with the missing part filled in.
    const QImage src = pattern(40, 30);
    QByteArray damagedJpeg = encodeJpeg(src, 90);
    // Offset of the start-of-scan marker, after which the entropy-coded data runs.
    const int sos = damagedJpeg.indexOf("\xff\xda");
    ASSERT_GT(sos, 0);
    // An end-of-image marker written halfway between that marker and the file's end breaks the
    // scan data while the rest of the bytes stay in place.
    damagedJpeg.replace((sos + damagedJpeg.size()) / 2, 2, QByteArray("\xff\xd9", 2));
    struct Case {
        const char *name;
        QByteArray data;
    };
    const Case cases[] = {
        {"baseline.jpg", encodeJpeg(src, 90)},
        {"progressive.jpg", progressiveJpeg(src)},
        {"rgb.bmp", qtEncoded(src, "bmp")},
        {"indexed.bmp", qtEncoded(src.convertToFormat(QImage::Format_Indexed8), "bmp")},
        {"rle.bmp", rle8Bitmap()},
        {"x.gif", encodeGif(src, GifOptions{})},
        {"x.png", qtEncoded(src, "png")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PictureLoad whole = loadPicture(write(QString::fromLatin1(c.name), c.data));
        ASSERT_TRUE(whole.loaded()) << whole.message.toStdString();
        for (double part : {0.3, 0.6, 0.9}) {
            SCOPED_TRACE(part);
            // At least 8 leading bytes are kept, so each cut keeps its signature and fails as
            // damaged rather than as another format. For example, a 2000-byte file is tried at
            // 600, 1200 and 1800 bytes.
            const qsizetype cut = std::max<qsizetype>(8, qsizetype(c.data.size() * part));
            // The same name is reused each round, so each cut overwrites the previous file.
            const PictureLoad r = loadPicture(write(QString::fromLatin1(c.name), c.data.left(cut)));
            EXPECT_EQ(r.message.toStdString(), picturemsg::damaged.toStdString());
            EXPECT_EQ(r.outcome, PictureLoad::Outcome::Failed);
            EXPECT_TRUE(r.picture.isNull());
        }
    }
    const PictureLoad damaged = loadPicture(write(QStringLiteral("damaged.jpg"), damagedJpeg));
    EXPECT_EQ(damaged.message.toStdString(), picturemsg::damaged.toStdString());
}

TEST_F(PictureFiles, AFileThatCannotBeOpenedSaysWhy)
{
    const QString file = write(QStringLiteral("plain.png"), qtEncoded(pattern(4, 4), "png"));
    struct Case {
        QString path;
        int error;
    };
    QVector<Case> cases = {
        {dir.filePath(QStringLiteral("missing.png")), ENOENT},
        {file + QStringLiteral("/inside.gif"), ENOTDIR}, // a file taken for a folder
        {dir.filePath(QStringLiteral("missing.ico")), ENOENT},
    };
    // Without permission to read; the super-user reads it anyway.
    const QString locked = write(QStringLiteral("locked.jpg"), encodeJpeg(pattern(4, 4), 80));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    // The super-user reads the file despite mode 0, so the EACCES case is added only for other
    // users.
    if (::geteuid() != 0)
        cases.append({locked, EACCES});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const PictureLoad r = loadPicture(c.path);
        EXPECT_EQ(r.outcome, PictureLoad::Outcome::Failed);
        // The expected text is built from the same strerror text for the errno, under the fixed
        // leading phrase checked next.
        EXPECT_EQ(r.message.toStdString(),
                  picturemsg::cannotOpen(QString::fromLocal8Bit(std::strerror(c.error))).toStdString());
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("Cannot open this file")));
    }
}

TEST_F(PictureFiles, SizeAndPixelsAreBoundedBeforeDecoding)
{
    PictureLimits small;
    small.maxPixels = 100;
    small.maxFileBytes = 4096;
    // 110 pixels against a limit of 100 is refused with tooLarge, yet the same bytes decode under
    // the default limits.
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
    // PNG width and height are the bytes 16 to 23, after the 8-byte signature and the IHDR chunk's
    // length and type.
    png.replace(16, 8, QByteArray("\0\0\xff\xff\0\0\xff\xff", 8));
    // Only Failed is required for the PNG and BMP headers, and the message is left open.
    EXPECT_EQ(decodePicture(png, PictureFormat::Png).outcome, PictureLoad::Outcome::Failed);
    QByteArray jpeg = encodeJpeg(pattern(8, 8), 80);
    const int sof = jpeg.indexOf("\xff\xc0");
    ASSERT_GT(sof, 0);
    // In a baseline frame header, height and width follow the two-byte length and one-byte
    // precision, at 5 to 8 bytes past the marker.
    jpeg.replace(sof + 5, 4, QByteArray("\x7f\xff\x7f\xff", 4)); // 32767 x 32767
    EXPECT_EQ(decodePicture(jpeg, PictureFormat::Jpeg).message, picturemsg::tooLarge);
    QByteArray bmp = qtEncoded(pattern(4, 4), "bmp");
    // BMP width and height are the four-byte fields at 18 and 22, each set to 65535.
    bmp.replace(18, 8, QByteArray("\xff\xff\0\0\xff\xff\0\0", 8));
    EXPECT_EQ(decodePicture(bmp, PictureFormat::Bmp).outcome, PictureLoad::Outcome::Failed);

    // The file's size is checked before it is read.
    const QString large = write(QStringLiteral("large.png"), QByteArray());
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // 4097 bytes of zeros: tooLarge rather than damaged shows the size refused the file before
        // its content was looked at.
        ASSERT_TRUE(f.resize(small.maxFileBytes + 1));
    }
    EXPECT_EQ(loadPicture(large, small).message, picturemsg::tooLarge);
}

TEST_F(PictureFiles, SpecialFilesAreRefusedWithoutBlocking)
{
    const QString notRegular = picturemsg::cannotOpen(QStringLiteral("Not a regular file"));
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    // Opening a FIFO for reading blocks until a writer appears, so it has to be turned away by its
    // type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(loadPicture(fifo).message, notRegular);
    const QString zero = dir.filePath(QStringLiteral("zero.gif"));
    // /dev/zero never ends, and reached through the link it is still refused as not a regular
    // file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    EXPECT_EQ(loadPicture(zero).message, notRegular);
    // A path ending in /. has no extension and gives NothingLoaded, not the not-regular message,
    // so the unknown extension is decided before the file's type.
    EXPECT_EQ(loadPicture(dir.path() + QStringLiteral("/.")).outcome, PictureLoad::Outcome::NothingLoaded);
    const QString folder = dir.filePath(QStringLiteral("folder.bmp"));
    // A folder named like a BMP is refused by its type, not its name.
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(loadPicture(folder).message, notRegular);
    // An icon's is the icon reader's box.
    const QString zeroIcon = dir.filePath(QStringLiteral("zero.ico"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroIcon));
    const PictureLoad icon = loadPicture(zeroIcon);
    EXPECT_EQ(icon.message, notRegular);
    // iconMessage sends the same text to the icon reader's box.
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
    // A single image loads at once, with icon set and iconIndex 0. (0, 0) is masked and comes out
    // transparent, while (1, 0) takes palette entry 1, red.
    EXPECT_EQ(one.iconIndex, 0);
    ASSERT_TRUE(one.icon);
    EXPECT_EQ(one.picture.size(), QSize(4, 2));
    EXPECT_EQ(px(one.picture, 0, 0), 0x00FEFEFEu);
    EXPECT_EQ(px(one.picture, 1, 0), 0xFFFF0000u);
    EXPECT_EQ(px(one.picture, 2, 1), 0xFF000000u);

    // Several: the list decides.
    const PictureLoad three = loadPicture(write(QStringLiteral("three.cur"), threeImageIcon()));
    // With several images there is no picture yet: iconSource carries the bytes for the IconList
    // from which one is chosen.
    EXPECT_EQ(three.outcome, PictureLoad::Outcome::ChooseIcon);
    EXPECT_EQ(IconList(three.iconSource).items().size(), 3);
    EXPECT_TRUE(three.picture.isNull());

    // None: nothing loaded, nothing said.
    const PictureLoad none = loadPicture(write(QStringLiteral("none.ico"), QByteArray("\0\0\1\0\0\0", 6)));
    // Zero images is neither a load nor a failure, and no message is given.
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
