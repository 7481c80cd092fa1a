#pragma once

#include "base/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>

#include <memory>

namespace orvex {

// The running instance on the session bus: it owns a well-known name, and
// a second start calls its Run method with its arguments and working folder
// and gets the exit status back when the command line has been carried out.
// Only calls from our own user are taken (the session bus is our user's;
// the caller's user is checked all the same), and the arguments are only
// ever parsed as switches, like a command line of our own.
class SessionBusInstance : public SingleInstance {
    Q_OBJECT
public:
    // `bus` is the session bus; `name` the bus name (tests use their own).
    explicit SessionBusInstance(QDBusConnection bus, QString name = defaultName());
    ~SessionBusInstance() override;

    static QString defaultName() { return QStringLiteral("org.orvex.Tessaly"); }

    HandOver handOverOrClaim(const QStringList &arguments, const QString &workingDirectory, bool stays) override;
    void answer(quint64 request, int status, const QString &message) override;

    // Limits of a handed-over command line.
    static constexpr int kMaxArguments = 16;
    static constexpr int kMaxArgumentLength = 8192;

    class Object;
    // A Run call from the bus (from the exported object).
    void received(const QDBusMessage &message);

private:
    bool claim();
    HandOver handOver(const QStringList &arguments, const QString &workingDirectory);

    QDBusConnection m_bus;
    QString m_name;
    std::unique_ptr<Object> m_object;
    bool m_claimed = false;
    quint64 m_next = 1;
    QHash<quint64, QDBusMessage> m_waiting;
};

} // namespace orvex
