// Files built to cost far more than their size, or cut short: each must end
// in a refusal or in what the reader's own limits allow, never in reading
// or allocating what the file asks for.  The files are made by
// scripts/make_hostile_icons.py.

#include "editor/IconList.h"
#include "editor/PictureLoader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/types.h>

using namespace orvex;

namespace {

// Resolves a name in the source tree's tests/data/icons folder, so the test does not depend on the
// working directory.
QString dataFile(const char *name)
{
    return QStringLiteral(ORVEX_SOURCE_DIR "/tests/data/icons/") + QLatin1String(name);
}

// Sums width times height over every decoded image in 64 bits, so the total can be held against
// kMaxIconTotalPixels without int overflow.
qint64 pixels(const IconFile &f)
{
    qint64 n = 0;
    for (const IconImage &img : f.images)
        n += qint64(img.width()) * img.height();
    return n;
}

} // namespace

// Each hostile file passes through the raw source read, the IconList listing, full decoding,
// cursor loading and decodePicture, and each step is checked against its own expected result.
TEST(IconHostileFiles, EndInTheirLimitsOrMessages)
{
    struct Case {
        const char *file;
        IconError sourceError; // the header and directory
        int items;             // listed
        QString message;       // of the listing
        IconError decodeAll;   // every image decoded
        int cursorWidth;       // the cursor chosen, 0 for none
    };
    const Case cases[] = {
        // Listing reads headers only; decoding everything stops at the pixel budget.
        {"600-entries-one-bitmap.cur", IconError::None, 600, QString(), IconError::TooLarge, 1024},
        {"65535-entries-one-bitmap.cur", IconError::None, 65535, QString(), IconError::TooLarge, 1024},
        {"png-large-cut.cur", IconError::None, 300, QString(), IconError::BadPng, 0},
        {"directory-cut.cur", IconError::Truncated, 0, iconmsg::listShortRead(16), IconError::Truncated, 0},
        {"header-cut.ico", IconError::Truncated, 0, iconmsg::listShortRead(4), IconError::Truncated, 0},
        {"image-header-cut.ico", IconError::None, 0, iconmsg::listShortRead(20), IconError::Truncated, 0},
        {"palette-cut.ico", IconError::None, 0, iconmsg::listShortRead(30), IconError::Truncated, 0},
        {"bits-cut.ico", IconError::None, 0, iconmsg::listShortRead(100), IconError::Truncated, 0},
        {"mask-cut.ico", IconError::None, 0, iconmsg::listShortRead(118), IconError::Truncated, 0},
        {"offset-past-end.cur", IconError::None, 0, iconmsg::listShortRead(0), IconError::Truncated, 0},
        {"huge-dimensions.ico", IconError::None, 0, iconmsg::dibFormat, IconError::TooLarge, 0},
        {"negative-dimensions.ico", IconError::None, 0, iconmsg::dibFormat, IconError::BadBitmapHeader, 0},
        {"huge-header-size.ico", IconError::None, 0, iconmsg::listShortRead(40), IconError::Truncated, 0},
        {"second-image-16-bits.ico", IconError::None, 1, iconmsg::sixteenBits, IconError::UnsupportedBitCount, 0},
        {"compressed.ico", IconError::None, 0, iconmsg::dibFormat, IconError::UnsupportedCompression, 0},
        {"many-empty-frames.ani", IconError::Truncated, 0, iconmsg::listShortRead(0), IconError::Truncated, 0},
        {"chunk-overrun.ani", IconError::BadAnimation, 0, iconmsg::notIconFile, IconError::BadAnimation, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dataFile(c.file);
        ASSERT_TRUE(QFile::exists(path));
        const IconSource source = readIconSourceFile(path);
        // The error text is printed only to explain a mismatch.
        EXPECT_EQ(source.error, c.sourceError) << iconErrorText(source.error).toStdString();

        const IconList list(source);
        EXPECT_EQ(list.items().size(), c.items);
        EXPECT_EQ(list.message(), c.message);

        const IconFile all = readIconFile(path);
        EXPECT_EQ(all.error, c.decodeAll) << iconErrorText(all.error).toStdString();
        // Whatever error ends decoding, the images that did decode stay within the total pixel
        // budget.
        EXPECT_LE(pixels(all), kMaxIconTotalPixels);

        const std::optional<IconImage> cursor = loadCursorFile(path);
        // The cursor loads at width 1024 for the two many-entry cursors and at no width for every
        // other file.
        EXPECT_EQ(cursor ? cursor->width() : 0, c.cursorWidth);

        // As a picture to place: the list for several images, else a message.
        const PictureLoad load = decodePicture(source.data, PictureFormat::Icon);
        // count comes from the source's directory: with more than one entry the picture loader
        // asks for a choice, otherwise it fails with a message.
        if (source.count > 1) {
            EXPECT_EQ(load.outcome, PictureLoad::Outcome::ChooseIcon);
        } else {
            EXPECT_EQ(load.outcome, PictureLoad::Outcome::Failed);
            EXPECT_FALSE(load.message.isEmpty());
        }
    }
}

// Paths that are not ordinary files, or are too large, fail before any read. Each reader reports
// the same error for them, and the listing shows its cannot-open message.
TEST(IconHostileFiles, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.cur"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A FIFO with no writer would block an ordinary open for reading.
    const QString big = dir.filePath(QStringLiteral("big.cur"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxIconFileBytes + 1)); // sparse: costs no disk
    }
    const QString zeroLink = dir.filePath(QStringLiteral("zero.cur"));
    // The link must be refused just as /dev/zero itself is.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroLink));

    struct Case {
        QString path;
        IconError error;
    };
    const Case cases[] = {
        {fifo, IconError::NotRegularFile},
        {QStringLiteral("/dev/zero"), IconError::NotRegularFile},
        {zeroLink, IconError::NotRegularFile},
        {dir.path(), IconError::NotRegularFile},
        {big, IconError::TooLarge},
        {dir.filePath(QStringLiteral("missing.cur")), IconError::CannotOpen},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // readIconSourceFile and readIconFile must agree on the error for every path.
        EXPECT_EQ(readIconSourceFile(c.path).error, c.error);
        EXPECT_EQ(readIconFile(c.path).error, c.error);
        // The cursor loader reports no error code, only an empty result.
        EXPECT_FALSE(loadCursorFile(c.path).has_value());
        EXPECT_EQ(IconList::fromFile(c.path).message(), iconmsg::cannotOpen);
    }
}
