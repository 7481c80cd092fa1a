/*
 * Makes one running instance answer command lines from later starts over the session bus.
 * handOverOrClaim either calls Run on whoever owns the bus name, blocking until it answers, or
 * exports Object at kPath and takes the name. Run calls reach received through Object; received
 * checks the caller and arguments, holds the reply back under a new id in m_waiting and emits
 * commandLineArrived, and answer later sends that reply.
 */
#include "platform/linux/SessionBusInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusVirtualObject>
#include <QDir>

#include <unistd.h>

#include <climits>

namespace orvex {

namespace {

const QString kPath = QStringLiteral("/org/orvex/Tessaly");
const QString kInterface = QStringLiteral("org.orvex.Tessaly.CommandLine");

const char kIntrospection[] = R"(  <interface name="org.orvex.Tessaly.CommandLine">
    <method name="Run">
      <arg name="arguments" type="as" direction="in"/>
      <arg name="workingDirectory" type="s" direction="in"/>
      <arg name="status" type="i" direction="out"/>
      <arg name="message" type="s" direction="out"/>
    </method>
  </interface>
)";

} // namespace

class SessionBusInstance::Object : public QDBusVirtualObject {
public:
    explicit Object(SessionBusInstance &owner) : m_owner(owner) {}
    QString introspect(const QString &path) const override
    {
        return path == kPath ? QString::fromLatin1(kIntrospection) : QString();
    }
    // Only Run of kInterface is taken; anything else returns false, so the connection treats it as
    // not handled.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        if (message.interface() != kInterface || message.member() != QLatin1String("Run"))
            return false;
        m_owner.received(message);
        return true;
    }

private:
    SessionBusInstance &m_owner;
};

SessionBusInstance::SessionBusInstance(QDBusConnection bus, QString name)
    : m_bus(std::move(bus)), m_name(std::move(name))
{}

SessionBusInstance::~SessionBusInstance()
{
    // Second starts still waiting end with a failure rather than a silence.
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it)
        m_bus.send(it.value().createReply({QVariant(1), QVariant(QStringLiteral("Tessaly has ended."))}));
    m_waiting.clear();
    if (m_claimed) {
        m_bus.unregisterObject(kPath);
        m_bus.unregisterService(m_name);
    }
}

SingleInstance::HandOver SessionBusInstance::handOverOrClaim(const QStringList &arguments,
                                                             const QString &workingDirectory, bool stays)
{
    // Without a connected bus, or its bus interface, an empty HandOver is returned at once.
    if (!m_bus.isConnected() || !m_bus.interface())
        return {};
    // Two starts at once: the one that gets the name runs, the other hands
    // over to it; so try twice.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_bus.interface()->isServiceRegistered(m_name))
            return handOver(arguments, workingDirectory);
        // A start that does not stay never claims the name. If claim fails, the second pass asks
        // again whether the name is now registered and hands over to its owner if so.
        if (!stays || claim())
            return {};
    }
    return {};
}

bool SessionBusInstance::claim()
{
    m_object = std::make_unique<Object>(*this);
    // The object goes up before the name, so a caller who sees the name owned finds Run there; if
    // the name is refused, the object is taken down again.
    if (!m_bus.registerVirtualObject(kPath, m_object.get(), QDBusConnection::SingleNode)) {
        m_object.reset();
        return false;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        m_name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_bus.unregisterObject(kPath);
        m_object.reset();
        return false;
    }
    m_claimed = true;
    return true;
}

SingleInstance::HandOver SessionBusInstance::handOver(const QStringList &arguments, const QString &workingDirectory)
{
    HandOver result;
    QDBusMessage call = QDBusMessage::createMethodCall(m_name, kPath, kInterface, QStringLiteral("Run"));
    call << arguments << workingDirectory;
    // A capture with a delay, a save dialog: the running instance answers
    // when the command line is done, however long the user takes.  Should it
    // end first, the bus answers for it.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, INT_MAX);
    result.handedOver = true;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        // ServiceUnknown means the owner left the bus between the check and the call; handedOver
        // is set false again so the caller runs this start itself.
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")) {
            // It ended just now: this start runs on its own.
            result.handedOver = false;
            return result;
        }
        result.status = 1;
        result.message = QStringLiteral("The running Tessaly did not answer: ") + reply.errorMessage();
        return result;
    }
    result.status = reply.arguments().at(0).toInt();
    result.message = reply.arguments().at(1).toString();
    return result;
}

void SessionBusInstance::received(const QDBusMessage &message)
{
    auto refuse = [&](const QString &why) { m_bus.send(message.createErrorReply(QDBusError::AccessDenied, why)); };
    // The session bus is our user's own; a bus opened to others must still
    // not let them drive our captures.
    const QDBusReply<uint> uid = m_bus.interface()->serviceUid(message.service());
    if (!uid.isValid() || uid.value() != ::getuid()) {
        refuse(QStringLiteral("only the same user may hand over a command line"));
        return;
    }
    const QList<QVariant> args = message.arguments();
    // The signature must be exactly "ass": a string array, then one string.
    if (message.signature() != QLatin1String("as") + QLatin1String("s") || args.size() != 2) {
        m_bus.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("expected (as, s)")));
        return;
    }
    const QStringList arguments = args.at(0).toStringList();
    const QString folder = args.at(1).toString();
    // At most 16 arguments, and each argument and the folder at most 8192 characters; one longer
    // string refuses the whole call.
    bool fits = arguments.size() <= kMaxArguments && folder.size() <= kMaxArgumentLength;
    for (const QString &a : arguments)
        fits = fits && a.size() <= kMaxArgumentLength;
    if (!fits) {
        m_bus.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("command line too long")));
        return;
    }
    // Delayed, so no reply goes out when handleMessage returns; the message waits until answer or
    // the destructor replies.
    message.setDelayedReply(true);
    const quint64 id = m_next++;
    m_waiting.insert(id, message);
    // The folder is passed only when absolute, cleaned, e.g. "/home/u/../u/pics" becomes
    // "/home/u/pics"; a relative or empty folder becomes an empty string.
    emit commandLineArrived(id, arguments, QDir::isAbsolutePath(folder) ? QDir::cleanPath(folder) : QString());
}

void SessionBusInstance::answer(quint64 request, int status, const QString &message)
{
    const auto it = m_waiting.find(request);
    // An unknown id, or one already answered, sends nothing.
    if (it == m_waiting.end())
        return;
    m_bus.send(it.value().createReply({QVariant(status), QVariant(message)}));
    m_waiting.erase(it);
}

} // namespace orvex
