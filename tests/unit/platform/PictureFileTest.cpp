/*
 * Tests the Linux and Wayland picture helpers. readPictureFile loads a picture file as RGB32 up to
 * a size limit; symlinks, FIFOs, folders, missing, empty and undecodable files give a null image
 * and a non-empty error, and a file over the limit gives a null image. cutFromDesktop copies a
 * rectangle of a desktop picture and fills what lies past its edges with black. workAreaOf returns
 * the workspace clipped to the screen, or the whole screen when there is none.
 */
#include "platform/linux/PictureFile.h"
#include "platform/wayland/WaylandGrabbers.h"

#include "PatternImage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace orvex;

TEST(PictureFile, AScreenshotFileIsReadWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shot.png"));
    const QImage picture = test::pattern(64, 48);
    ASSERT_TRUE(picture.save(path));
    QString error;
    // Limit of 1 MiB, far above this file.
    const QImage read = readPictureFile(path, 1 << 20, &error);
    ASSERT_FALSE(read.isNull()) << error.toStdString();
    EXPECT_EQ(read.format(), QImage::Format_RGB32);
    EXPECT_EQ(read, picture);
}

TEST(PictureFile, SpecialFilesLinksGarbageAndOversizeAreRefused)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("shot.png"));
    ASSERT_TRUE(test::pattern(64, 48).save(png));

    const QString link = dir.filePath(QStringLiteral("link.png"));
    // The link points at a readable PNG, so the refusal comes from the link itself.
    ASSERT_EQ(symlink(QFile::encodeName(png).constData(), QFile::encodeName(link).constData()), 0);
    // A FIFO in the file's place must not hang the program.
    const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString garbage = dir.filePath(QStringLiteral("garbage.png"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A real PNG signature followed by junk, so only decoding can reject it.
        f.write("\x89PNG\r\n\x1a\nthis is no picture");
    }
    const QString empty = dir.filePath(QStringLiteral("empty.png"));
    // A zero-length file.
    QFile(empty).open(QIODevice::WriteOnly);

    for (const QString &path : {link, fifo, garbage, empty, dir.path(), dir.filePath(QStringLiteral("missing.png"))}) {
        QString error;
        EXPECT_TRUE(readPictureFile(path, 1 << 20, &error).isNull()) << path.toStdString();
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
    }
    // Larger than allowed.
    EXPECT_TRUE(readPictureFile(png, 16).isNull());
}

TEST(PictureFile, APartOfTheDesktopPictureIsCutWithBlackBeyondItsEdges)
{
    const QImage desktop = test::pattern(100, 80);
    EXPECT_EQ(wayland::cutFromDesktop(desktop, QRect(10, 20, 30, 40)), desktop.copy(10, 20, 30, 40));
    // The rectangle runs 10 pixels past both the right and the bottom edge.
    const QImage edge = wayland::cutFromDesktop(desktop, QRect(90, 70, 20, 20));
    ASSERT_EQ(edge.size(), QSize(20, 20));
    EXPECT_EQ(edge.copy(0, 0, 10, 10), desktop.copy(90, 70, 10, 10));
    // (15, 5) lies past the right edge and (5, 15) past the bottom: both read 0.
    EXPECT_EQ(test::at(edge, 15, 5), 0u);
    EXPECT_EQ(test::at(edge, 5, 15), 0u);
    EXPECT_TRUE(wayland::cutFromDesktop(QImage(), QRect(0, 0, 5, 5)).isNull());
}

TEST(PictureFile, TheWorkAreaIsTheWorkspacesOrTheWholeScreen)
{
    const QSize screen(1600, 900);
    EXPECT_EQ(wayland::workAreaOf({QRect(0, 0, 1600, 877)}, screen), QRect(0, 0, 1600, 877));
    EXPECT_EQ(wayland::workAreaOf({}, screen), QRect(0, 0, 1600, 900));
    // Never beyond the screen.
    EXPECT_EQ(wayland::workAreaOf({QRect(-5, 0, 3000, 877)}, screen), QRect(0, 0, 1600, 877));
}
