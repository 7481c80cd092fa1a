/*
 * Writes a file by filling a hidden temporary file beside it and renaming that file over the
 * target, so a reader sees either the old content or the whole new content. FdSink is the writer
 * handed to the caller's producer, and it keeps the first system error it meets.
 * writeFileAtomically then flushes, sets permissions, closes and renames, in that order. On any
 * failure it removes the temporary file and reports the first error seen. The byte-array overload
 * is a producer that writes the whole array in one call.
 */
#include "util/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

class FdSink : public AtomicFileSink {
public:
    explicit FdSink(int fd) : m_fd(fd) {}
    bool write(const char *data, qint64 size) override
    {
        // A single write may take fewer bytes than asked, so this loops until all of them are
        // written; a call interrupted by a signal is retried.
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, static_cast<size_t>(size));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                m_errno = errno;
                return false;
            }
            // A write that takes zero bytes while bytes remain would loop forever, so it is
            // treated as a full disk.
            if (n == 0) {
                m_errno = ENOSPC;
                return false;
            }
            data += n;
            size -= n;
        }
        return true;
    }
    int savedErrno() const { return m_errno; }

private:
    int m_fd;
    int m_errno = 0;
};

QString reason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

mode_t currentUmask()
{
    // The mask can only be read by setting it, so it is set to 0 and at once put back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

bool writeFileAtomically(const QString &path, const std::function<bool(AtomicFileSink &)> &produce, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Cannot write the file \"%1\": %2").arg(path, why);
        return false;
    };
    const QFileInfo info(path);
    if (info.fileName().isEmpty())
        return fail(QStringLiteral("no file name"));
    if (info.isDir())
        return fail(reason(EISDIR));
    // The temporary file goes in the target's folder so the rename stays on one file system.
    // mkstemp replaces the six X's in place, so tmpl afterwards holds the real name used by rename
    // and unlink.
    QByteArray tmpl = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                        QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return fail(reason(errno));
    FdSink sink(fd);
    bool ok = produce(sink);
    int err = sink.savedErrno();
    // The data is flushed before the rename, so the target's name never points at data that is not
    // yet on disk.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // Keep the permissions of the file we replace; new files get the usual
    // 0666 less the umask rather than mkstemp's 0600.
    struct stat st {};
    // With a umask of 022, a new file gets 0666 & ~022 = 0644.
    const mode_t mode = ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777)
                                                                               : (0666 & ~currentUmask());
    ::fchmod(fd, mode);
    // Only the first error is kept: a close failure after an earlier failure does not overwrite
    // err.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmpl.constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmpl.constData());
        // err is still 0 when the producer returned false without any sink error, hence the
        // generic reason.
        return fail(err ? reason(err) : QStringLiteral("the data could not be produced"));
    }
    return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    return writeFileAtomically(
        path, [&](AtomicFileSink &sink) { return sink.write(data.constData(), data.size()); }, error);
}

} // namespace orvex
