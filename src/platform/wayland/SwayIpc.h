#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace orvex::wayland {

// sway's IPC socket ($SWAYSOCK; the i3 protocol): one request, one reply.
// The socket must be a socket of our own user; the reply is bounded in time
// and size.
class SwayIpc {
public:
    enum Message : std::uint32_t { RunCommand = 0, GetWorkspaces = 1, GetOutputs = 3, GetTree = 4, GetVersion = 7 };

    explicit SwayIpc(QString socketPath);
    // From $SWAYSOCK; empty when it is not set.
    static QString socketFromEnvironment();

    const QString &socketPath() const { return m_path; }
    // The reply's payload, or nothing when sway does not answer in time,
    // answers too much or something else listens there.
    std::optional<QByteArray> request(Message type, const QByteArray &payload = {}) const;

    static constexpr int kTimeoutMs = 1000;
    static constexpr std::uint32_t kMaxReply = 32u << 20;

private:
    QString m_path;
};

} // namespace orvex::wayland
