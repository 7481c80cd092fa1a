/*
 * Checks that replaceFileContents and the image writers change a file's bytes while keeping the
 * file's mode, its inode when other names share it, its owner, its extended attributes and a
 * symlink's target, and that a failure throws ImageWriteError, keeps the old bytes and leaves no
 * stray entry. Helpers read and write raw bytes, list a folder including hidden entries, cap file
 * size through RLIMIT_FSIZE so a write fails as on a full disk, and run a body in a forked child
 * as an unprivileged user. The last tests check that a file name picks the format, which writers
 * convert the picture to the screen's layout, and how WriteOptions is built from the settings.
 */
#include "TestImages.h"

#include "base/FileReplace.h"
#include "output/ImageWriters.h"
#include "base/WriteError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace orvex;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty expectation instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only returns from this function; the calling test goes on, but the
// failure is still recorded.
void writeRaw(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QStringList entries(const QString &dir)
{
    // Hidden and system entries are listed too, so a leftover temporary file, dot-named or not,
    // shows up in the tests that expect the folder to hold only the target.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Lets the test write at most `bytes` bytes per file, as a full disk or a
// quota would; write() then fails with EFBIG instead of killing us.
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard one, so the destructor can raise it back;
    // SIGXFSZ is ignored before the limit drops, because that signal's default action ends the
    // process when a write crosses the limit.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the handler, so the default SIGXFSZ action never returns while the
    // low limit is still in force.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // The limits in force before construction, put back by the destructor.
    rlimit m_old{};
    void (*m_oldHandler)(int);
};

// Returns a zeroed struct when stat fails, so callers comparing fields see zeros.
struct stat statOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Runs body in a child process as an ordinary user (nobody, when the tests
// run as root, since root may write anywhere); true when it returned true.
bool asOrdinaryUser(const std::function<bool()> &body)
{
    // Flushes every stdio stream before fork, so buffered output is not written twice, once by
    // each process.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // Only a root child drops to group and user 65534, group first because after setuid it could
    // no longer change its group; exit code 2 marks a failed drop, which the parent reports as
    // false, as it does a failing body.
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal is not WIFEXITED, so that also counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Only ImageWriteError counts; any other exception leaves the helper and fails the test.
bool throwsWriteError(const QString &path, const QByteArray &data)
{
    try {
        replaceFileContents(path, data);
    } catch (const ImageWriteError &) {
        return true;
    }
    return false;
}

} // namespace

// The mode is set to 0640 first, so the check shows the replace keeps the old file's permission
// bits, and the listing shows no temporary file is left beside it.
TEST(FileReplace, ReplacesTheFileAndLeavesNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.png");
    writeRaw(path, "old contents");
    ::chmod(QFile::encodeName(path).constData(), 0640);
    replaceFileContents(path, "new contents");
    EXPECT_EQ(readAll(path), QByteArray("new contents"));
    EXPECT_EQ(entries(dir.path()), QStringList{"shot.png"});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Writing through a symlink must change the target's bytes and leave the link a link, not a
// regular file put in its place.
TEST(FileReplace, ALinkKeepsPointingAtItsTarget)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("real.bmp"), link = dir.filePath("link.bmp");
    writeRaw(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    replaceFileContents(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), QByteArray("new"));
}

TEST(FileReplace, AFailedWriteKeepsTheOldFileAndReportsWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.png");
    writeRaw(path, "the earlier picture");
    QImage image = testimages::noise(300, 300);
    WriteOptions options;
    try {
        // The test relies on the PNG of the 300 by 300 noise picture exceeding 4096 bytes, so
        // WritePngFile throws; the limit object is destroyed while unwinding, before the catch
        // runs.
        FileSizeLimit limit(4096);
        WritePngFile(path, image, options);
        FAIL() << "the write should fail";
    } catch (const ImageWriteError &e) {
        EXPECT_EQ(e.fileName(), path);
        EXPECT_TRUE(e.message().contains(path));
        EXPECT_FALSE(e.reason().isEmpty());
        EXPECT_TRUE(e.message().contains(e.reason()));
    }
    EXPECT_EQ(readAll(path), QByteArray("the earlier picture"));
    EXPECT_EQ(entries(dir.path()), QStringList{"shot.png"});
}

TEST(FileReplace, AFolderThatIsAFileFails)
{
    QTemporaryDir dir;
    writeRaw(dir.filePath("notafolder"), "x");
    QImage image = testimages::screenLike(8, 8);
    // notafolder is a regular file, so no path under it can be created; each of the four formats
    // must throw rather than write anything.
    for (ImageFormat f : {ImageFormat::Bmp, ImageFormat::Jpeg, ImageFormat::Gif, ImageFormat::Png})
        EXPECT_THROW(writeImage(f, image, dir.filePath("notafolder/shot.x"), WriteOptions{}), ImageWriteError);
    // Only the original file remains, so no writer left a partial file beside it.
    EXPECT_EQ(entries(dir.path()), QStringList{"notafolder"});
    EXPECT_THROW(replaceFileContents(dir.path(), "x"), ImageWriteError); // a folder is not replaced
}

TEST(FileReplace, ANameWithANulIsRefused)
{
    QTemporaryDir dir;
    // A name cut at the NUL would be the folder's Shot; the empty listing at the end shows neither
    // call created that or any other file.
    const QString name = dir.filePath("Shot") + QChar(0) + QStringLiteral("x.png");
    EXPECT_TRUE(throwsWriteError(name, "picture"));
    QImage image = testimages::screenLike(8, 8);
    EXPECT_THROW(writeImage(ImageFormat::Png, image, name, WriteOptions{}), ImageWriteError);
    EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(' ').toStdString();
}

TEST(FileReplace, AFileWithSeveralNamesIsOverwrittenInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.png"), other = dir.filePath("album.png");
    writeRaw(path, "old contents that are longer than the new ones");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    ::chmod(QFile::encodeName(path).constData(), 0604);
    const struct stat before = statOf(path);
    replaceFileContents(path, "new");
    const struct stat after = statOf(path);
    EXPECT_EQ(readAll(path), QByteArray("new"));
    EXPECT_EQ(readAll(other), QByteArray("new")) << "the other name still shows the file";
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(entries(dir.path()), (QStringList{"album.png", "shot.png"}));
}

TEST(FileReplace, AFullDiskLeavesAFileOverwrittenInPlaceWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.png"), other = dir.filePath("album.png");
    writeRaw(path, "the earlier picture");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    {
        FileSizeLimit limit(4096);
        EXPECT_TRUE(throwsWriteError(path, QByteArray(64 * 1024, 'n')));
    }
    EXPECT_EQ(readAll(path), QByteArray("the earlier picture"));
    // "the earlier picture" is 19 bytes, so the size shows nothing was appended or cut.
    EXPECT_EQ(statOf(path).st_size, off_t(19));
    EXPECT_EQ(entries(dir.path()), (QStringList{"album.png", "shot.png"}));
}

TEST(FileReplace, AWritableFileInAClosedFolderIsOverwrittenInPlace)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("closed"), path = folder + QStringLiteral("/shot.png");
    ASSERT_TRUE(QDir().mkpath(folder));
    writeRaw(path, "old");
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(path).constData(), 0666);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    const struct stat before = statOf(path);
    // As root the body runs as 65534; otherwise it runs as the current user, for whom the 0555
    // folder also forbids new entries.
    EXPECT_TRUE(asOrdinaryUser([&] {
        try {
            replaceFileContents(path, "new picture");
            return true;
        } catch (const ImageWriteError &) {
            return false;
        }
    }));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    const struct stat after = statOf(path);
    EXPECT_EQ(readAll(path), QByteArray("new picture"));
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(entries(folder), QStringList{"shot.png"});
}

TEST(FileReplace, AnotherUsersFileKeepsItsOwner)
{
    // Only root can make a file owned by one user and written by another, so the test is skipped
    // otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user: run as root";
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.png");
    writeRaw(path, "old");
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777); // the folder is open to everyone
    ::chmod(QFile::encodeName(path).constData(), 0666);
    ASSERT_TRUE(asOrdinaryUser([&] {
        try {
            replaceFileContents(path, "new picture");
            return true;
        } catch (const ImageWriteError &) {
            return false;
        }
    }));
    EXPECT_EQ(readAll(path), QByteArray("new picture"));
    // A new file renamed over the old one would be owned by the child's user; a write in place
    // keeps root, uid 0.
    EXPECT_EQ(statOf(path).st_uid, 0u);
    EXPECT_EQ(statOf(path).st_mode & 07777, 0666u);
    EXPECT_EQ(entries(dir.path()), QStringList{"shared.png"});
}

TEST(FileReplace, ExtendedAttributesStayWithTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.png");
    writeRaw(path, "old");
    const QByteArray name = QFile::encodeName(path);
    // Some file systems have no user attributes; setxattr then fails and the test is skipped
    // rather than failed.
    if (::setxattr(name.constData(), "user.orvex.test", "kept", 4, 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system";
    replaceFileContents(path, "new");
    char value[16] = {};
    // getxattr returns the value's length, 4, when the attribute survived the replace.
    EXPECT_EQ(::getxattr(name.constData(), "user.orvex.test", value, sizeof value), 4);
    EXPECT_EQ(QByteArray(value), QByteArray("kept"));
    EXPECT_EQ(readAll(path), QByteArray("new"));
}

TEST(ImageWriters, TheNameChoosesTheFormat)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QByteArray magic;
    } cases[] = {{"Shot.JPEG", "\xFF\xD8\xFF"}, {"Shot.jpg", "\xFF\xD8\xFF"}, {"Shot.Gif", "GIF89a"},
                 {"Shot.PNG", "\x89PNG"},       {"Shot.txt", "BM"},           {"Shot", "BM"}};
    for (const Case &c : cases) {
        QImage image = testimages::screenLike(16, 9);
        const QString path = dir.filePath(c.name);
        writeImage(formatForFileName(path), image, path, WriteOptions{});
        EXPECT_TRUE(readAll(path).startsWith(c.magic)) << c.name;
    }
}

TEST(ImageWriters, PicturesTakeTheScreensLayoutExceptForBitmaps)
{
    QTemporaryDir dir;
    // Starting from RGB16, the JPEG, GIF and PNG writers convert the caller's image to BGR888 for
    // a 24-bit screen and to RGB32 for 32 and 16 bits, while the BMP writer leaves it as RGB16.
    const QImage original = testimages::screenLike(16, 9).convertToFormat(QImage::Format_RGB16);
    struct Case {
        int screenBits;
        QImage::Format expected;
    } cases[] = {{24, QImage::Format_BGR888}, {32, QImage::Format_RGB32}, {16, QImage::Format_RGB32}};
    for (const Case &c : cases) {
        WriteOptions options;
        options.screenBitsPerPixel = c.screenBits;
        for (ImageFormat f : {ImageFormat::Jpeg, ImageFormat::Gif, ImageFormat::Png}) {
            QImage image = original;
            writeImage(f, image, dir.filePath("x"), options);
            EXPECT_EQ(image.format(), c.expected) << c.screenBits << " bits, format " << int(f);
        }
        QImage image = original;
        writeImage(ImageFormat::Bmp, image, dir.filePath("x.bmp"), options);
        EXPECT_EQ(image.format(), QImage::Format_RGB16);
    }
}

TEST(ImageWriters, OptionsComeFromTheSettings)
{
    Settings s;
    s.JpegQuality = 55;
    s.PngCompression = 3;
    s.PngInterlace = true;
    s.PngTransparentColor = 0x123456;
    OutputOptions o;
    o.BmpPixelFormat = BmpFormat::Device;
    // The last argument is the screen's bit depth, here 16.
    const WriteOptions w = WriteOptions::from(s, o, 16);
    EXPECT_EQ(w.jpegQuality, 55);
    EXPECT_EQ(w.pngCompression, 3);
    EXPECT_TRUE(w.pngInterlace);
    EXPECT_EQ(w.pngTransparentColor, 0x123456u);
    EXPECT_EQ(w.screenBytesPerPixel(), 0);
    // The device format writes the screen's depth.
    EXPECT_TRUE(encodeImage(ImageFormat::Bmp, testimages::screenLike(4, 4), w).mid(28, 1) == QByteArray(1, 16));
    // For Device the given screen depth is used; a fixed format such as Bits4 ignores it.
    EXPECT_EQ(bmpBitsPerPixel(BmpFormat::Device, 24), 24);
    EXPECT_EQ(bmpBitsPerPixel(BmpFormat::Bits4, 24), 4);
}
