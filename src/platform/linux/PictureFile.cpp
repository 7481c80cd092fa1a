/*
 * Opens the picture through a raw descriptor so that its type and size are checked on the open
 * file itself. The whole file is then read into memory and decoded from there with QImageReader.
 * Every failure closes the descriptor, sets *error when given and returns a null image.
 */
#include "platform/linux/PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orvex {

namespace {

// Larger than any screen we expect (16K square), small enough to decode.
constexpr int kMaxSide = 16384;

QImage fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return {};
}

} // namespace

QImage readPictureFile(const QString &path, qint64 maxBytes, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: a FIFO put in the file's place must not hang us.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(error, QStringLiteral("cannot open the picture: ") + QString::fromLocal8Bit(strerror(errno)));
    struct stat st {};
    // fstat on the descriptor checks the very file that will be read, not whatever the path names
    // later.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(error, QStringLiteral("the picture is not a regular file"));
    }
    if (st.st_size <= 0 || st.st_size > maxBytes) {
        ::close(fd);
        return fail(error, QStringLiteral("the picture file has an unexpected size"));
    }
    QByteArray bytes;
    bytes.resize(qsizetype(st.st_size));
    qint64 got = 0;
    while (got < st.st_size) {
        const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(st.st_size - got));
        // A read interrupted by a signal is retried. A read returning 0 (the file ended before
        // st_size, e.g. because it shrank) ends the loop, and the size check below then fails.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got != st.st_size)
        return fail(error, QStringLiteral("the picture file could not be read whole"));

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // reader.size() is asked before decoding, so a picture of, e.g., 20000 by 100 pixels is
    // refused before its pixels are read.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide)
        return fail(error, QStringLiteral("the picture has an unexpected size"));
    QImage image;
    if (!reader.read(&image))
        return fail(error, QStringLiteral("the picture cannot be decoded: ") + reader.errorString());
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace orvex
