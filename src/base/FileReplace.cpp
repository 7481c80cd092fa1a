#include "base/FileReplace.h"

#include "base/WriteError.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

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

// Gives the new file the old one's extended attributes (ACLs among them).
// False when any of them cannot be carried over.
bool copyExtendedAttributes(const QByteArray &from, int toFd)
{
    ssize_t size = ::llistxattr(from.constData(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP;
    if (size == 0)
        return true;
    std::vector<char> names(static_cast<size_t>(size) + 1, '\0');
    size = ::llistxattr(from.constData(), names.data(), names.size() - 1);
    if (size < 0)
        return false;
    for (const char *name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
        const ssize_t length = ::lgetxattr(from.constData(), name, nullptr, 0);
        if (length < 0)
            return false;
        std::vector<char> value(static_cast<size_t>(length) + 1);
        const ssize_t got = ::lgetxattr(from.constData(), name, value.data(), static_cast<size_t>(length));
        if (got < 0 || ::fsetxattr(toFd, name, value.data(), static_cast<size_t>(got), 0) != 0)
            return false;
    }
    return true;
}

enum class Replaced { Done, Failed, CannotKeepTheFile };

// The safe way: a new file beside the old one, renamed over it once it is
// complete and on disk. When the new file could not be given the old one's
// owner or attributes, or cannot be created in the folder at all, it says
// so and leaves everything as it was.
Replaced replaceByRename(const QByteArray &targetPath, const QString &prefix, const struct stat *old,
                         const QByteArray &data, int &err)
{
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
    if (fd < 0) {
        err = errno;
        const bool folderClosed = err == EACCES || err == EPERM || err == EROFS;
        return old && folderClosed ? Replaced::CannotKeepTheFile : Replaced::Failed;
    }
    auto abandon = [&](Replaced result) {
        ::close(fd);
        ::unlink(tempPath.constData());
        return result;
    };

    if (old) {
        struct stat mine {};
        if (::fstat(fd, &mine) != 0) {
            err = errno;
            return abandon(Replaced::Failed);
        }
        // Owner first: a change of owner may clear the mode's set-id bits.
        if ((mine.st_uid != old->st_uid || mine.st_gid != old->st_gid) && ::fchown(fd, old->st_uid, old->st_gid) != 0)
            return abandon(Replaced::CannotKeepTheFile);
        if (!copyExtendedAttributes(targetPath, fd))
            return abandon(Replaced::CannotKeepTheFile);
        if (::fchmod(fd, old->st_mode & 07777) != 0) {
            err = errno;
            return abandon(Replaced::Failed);
        }
    }
    if (!writeAll(fd, data.constData(), data.size(), err))
        return abandon(Replaced::Failed);
    if (::fdatasync(fd) != 0) {
        err = errno;
        return abandon(Replaced::Failed);
    }
    if (::close(fd) != 0) {
        err = errno;
        ::unlink(tempPath.constData());
        return Replaced::Failed;
    }
    if (::rename(tempPath.constData(), targetPath.constData()) != 0) {
        err = errno;
        ::unlink(tempPath.constData());
        return Replaced::Failed;
    }
    return Replaced::Done;
}

// Overwrites the file itself, which keeps its inode: its links, owner,
// mode, ACLs and attributes. The space for the new contents is reserved
// before the first byte is written, so a full disk or a size limit fails
// while the old contents are still whole.
bool replaceInPlace(const QByteArray &targetPath, off_t oldSize, const QByteArray &data, int &err)
{
    const int fd = ::open(targetPath.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        err = errno;
        return false;
    }
    const off_t newSize = off_t(data.size());
    if (newSize > 0) {
        const int rc = ::posix_fallocate(fd, 0, newSize);
        if (rc != 0) {
            // Whatever was reserved past the old end goes again.
            if (newSize > oldSize) {
                const int ignored = ::ftruncate(fd, oldSize);
                (void)ignored;
            }
            ::close(fd);
            err = rc;
            return false;
        }
    }
    bool ok = writeAll(fd, data.constData(), data.size(), err);
    if (ok && ::ftruncate(fd, newSize) != 0) {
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
    return ok;
}

} // namespace

void replaceFileContents(const QString &fileName, const QByteArray &data)
{
    // The system would take the name only up to a NUL: another file than
    // the one whose existence was checked.
    if (fileName.contains(QChar(0)))
        throw ImageWriteError(fileName, systemReason(EINVAL));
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

    // A file with more than one name would lose the others to a rename.
    const bool regular = hadFile && S_ISREG(old.st_mode);
    int err = 0;
    if (!(regular && old.st_nlink > 1)) {
        switch (replaceByRename(targetPath, prefix, hadFile ? &old : nullptr, data, err)) {
        case Replaced::Done: return;
        case Replaced::Failed: throw ImageWriteError(fileName, systemReason(err));
        case Replaced::CannotKeepTheFile: break;
        }
        if (!regular)
            throw ImageWriteError(fileName, systemReason(err ? err : EPERM));
    }
    if (!replaceInPlace(targetPath, old.st_size, data, err))
        throw ImageWriteError(fileName, systemReason(err));
}

} // namespace orvex
