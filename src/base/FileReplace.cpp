#include "base/FileReplace.h"

#include "base/WriteError.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Follows a chain of symbolic links to the file that really gets replaced.
QString resolveLinks(const QString &fileName)
{
    QString path = QFileInfo(fileName).absoluteFilePath();
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        path = info.symLinkTarget();
    }
    return path; // a loop: let open() report it
}

bool writeAll(int fd, const char *data, qsizetype size, int &err)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

void replaceFileContents(const QString &fileName, const QByteArray &data)
{
    const QString target = resolveLinks(fileName);
    const QFileInfo targetInfo(target);
    const QByteArray targetPath = QFile::encodeName(target);
    const QString prefix = targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                           QStringLiteral(".");

    struct stat old {};
    const bool hadFile = ::stat(targetPath.constData(), &old) == 0;
    if (hadFile && S_ISDIR(old.st_mode))
        throw ImageWriteError(fileName, systemReason(EISDIR));
    // A file the user may not write stays as it is, as it would if it were
    // overwritten in place; the folder's write permission alone is not enough.
    if (hadFile && ::access(targetPath.constData(), W_OK) != 0)
        throw ImageWriteError(fileName, systemReason(errno));

    QByteArray tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempPath = QFile::encodeName(prefix + QString::number(QRandomGenerator::global()->generate(), 36) +
                                     QStringLiteral(".tmp"));
        // 0666 so that the user's umask decides, as for any new file.
        fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw ImageWriteError(fileName, systemReason(errno));

    int err = 0;
    bool ok = writeAll(fd, data.constData(), data.size(), err);
    if (ok && hadFile && ::fchmod(fd, old.st_mode & 07777) != 0) {
        err = errno;
        ok = false;
    }
    if (ok && ::fdatasync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(tempPath.constData(), targetPath.constData()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tempPath.constData());
        throw ImageWriteError(fileName, systemReason(err));
    }
}

} // namespace orvex
