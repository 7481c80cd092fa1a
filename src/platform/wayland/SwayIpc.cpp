/*
 * Sends one request over sway's i3-protocol Unix socket and reads one reply, all under a single
 * deadline. request checks that the path fits in sockaddr_un and names a socket owned by the
 * current user, then connects without blocking. It writes a header (magic, payload length, message
 * type) followed by the payload, then reads the reply header, checks its magic, type and size
 * bound, and reads the payload. sendAll and receiveAll take the same end time through msLeft, so
 * connecting, sending and receiving share one kTimeoutMs budget. Fd closes the socket on every
 * return path.
 */
#include "platform/wayland/SwayIpc.h"

#include <QFile>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace orvex::wayland {

namespace {

using Clock = std::chrono::steady_clock;
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
// Six magic bytes, then two 32-bit fields (payload length, message type): 6 + 8 = 14 bytes.
constexpr std::size_t kHeader = sizeof(kMagic) + 8;

// Owns one descriptor and closes it when the scope ends; a negative value means there is nothing
// to close.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Milliseconds until the deadline, clamped at 0, so once time is up poll returns at once with 0
// and the caller gives up.
int msLeft(Clock::time_point end)
{
    return int(
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count()));
}

// Waits for writability before each send and advances past partial writes; MSG_NOSIGNAL turns a
// closed peer into an error instead of SIGPIPE.
bool sendAll(int fd, const char *data, std::size_t size, Clock::time_point end)
{
    while (size > 0) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, msLeft(end)) <= 0)
            return false;
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        // An interrupted or would-block send goes back to poll with the time that remains.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Same loop for reading; recv returning 0 means the peer closed before size bytes arrived, which
// counts as failure.
bool receiveAll(int fd, char *data, std::size_t size, Clock::time_point end)
{
    while (size > 0) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, msLeft(end)) <= 0)
            return false;
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

SwayIpc::SwayIpc(QString socketPath) : m_path(std::move(socketPath)) {}

QString SwayIpc::socketFromEnvironment()
{
    return qEnvironmentVariable("SWAYSOCK");
}

std::optional<QByteArray> SwayIpc::request(Message type, const QByteArray &payload) const
{
    const QByteArray path = QFile::encodeName(m_path);
    sockaddr_un addr{};
    // A path as long as sun_path is refused, so the zeroed last byte stays a terminator.
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof(addr.sun_path))
        return {};
    // Only a socket of our own user: another user's could feed us anything.
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        return {};
    // Non-blocking, so every wait below goes through poll with the remaining time.
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0)
        return {};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), std::size_t(path.size()));
    // One deadline set before connecting covers the connect, the request and the whole reply.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
    if (::connect(fd.get(), reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
        // A pending connect is finished by waiting for writability and then reading SO_ERROR,
        // which holds the real outcome.
        if (errno != EINPROGRESS)
            return {};
        pollfd p{fd.get(), POLLOUT, 0};
        int err = 0;
        socklen_t len = sizeof(err);
        if (poll(&p, 1, msLeft(end)) <= 0 || getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0)
            return {};
    }

    char header[kHeader];
    std::memcpy(header, kMagic, sizeof(kMagic));
    // Length and type are copied in host byte order, as the i3 protocol sends them.
    const std::uint32_t length = std::uint32_t(payload.size());
    const std::uint32_t kind = type;
    std::memcpy(header + sizeof(kMagic), &length, 4);
    std::memcpy(header + sizeof(kMagic) + 4, &kind, 4);
    if (!sendAll(fd.get(), header, kHeader, end) || !sendAll(fd.get(), payload.constData(), payload.size(), end))
        return {};

    // The header buffer is reused for the reply's header.
    if (!receiveAll(fd.get(), header, kHeader, end) || std::memcmp(header, kMagic, sizeof(kMagic)) != 0)
        return {};
    std::uint32_t replyLength = 0;
    std::uint32_t replyType = 0;
    std::memcpy(&replyLength, header + sizeof(kMagic), 4);
    std::memcpy(&replyType, header + sizeof(kMagic) + 4, 4);
    // A reply of another type or over kMaxReply (32 << 20, 32 MiB) is dropped before any memory is
    // reserved for it.
    if (replyType != kind || replyLength > kMaxReply)
        return {};
    // Left uninitialized: receiveAll either fills all replyLength bytes or the reply is discarded.
    QByteArray reply(qsizetype(replyLength), Qt::Uninitialized);
    if (!receiveAll(fd.get(), reply.data(), replyLength, end))
        return {};
    return reply;
}

} // namespace orvex::wayland
