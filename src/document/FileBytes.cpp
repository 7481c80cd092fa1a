#include "document/FileBytes.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

FileBytes readFileBytes(const QString &path, qint64 maxBytes)
{
    FileBytes out;
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || name.contains('\0')) {
        out.error = FileBytesError::CannotOpen;
        out.systemError = ENOENT;
        return out;
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer before fstat could tell us what it is.
    const Fd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        out.error = FileBytesError::CannotOpen;
        out.systemError = errno;
        return out;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        out.error = FileBytesError::CannotOpen;
        out.systemError = errno;
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.error = FileBytesError::NotRegularFile;
        return out;
    }
    if (st.st_size > maxBytes) {
        out.error = FileBytesError::TooLarge;
        return out;
    }
    // The size may change between fstat and read: read what is there, up to
    // one byte past the limit to see whether it was passed.
    QByteArray data;
    data.resize(qsizetype(st.st_size) + 1);
    qint64 got = 0;
    for (;;) {
        if (got == data.size()) {
            if (got > maxBytes)
                break;
            data.resize(qsizetype(std::min<qint64>(maxBytes + 1, got + 64 * 1024)));
        }
        const ssize_t n = ::read(fd.get(), data.data() + got, size_t(data.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            out.error = FileBytesError::CannotOpen;
            out.systemError = errno;
            return out;
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > maxBytes) {
        out.error = FileBytesError::TooLarge;
        return out;
    }
    data.resize(qsizetype(got));
    out.data = std::move(data);
    return out;
}

QString systemErrorText(int error)
{
    char buffer[256] = {};
    // The GNU strerror_r returns its text, which need not be in the buffer.
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

} // namespace orvex
