// Hot keys through the GlobalShortcuts portal, against a stand-in portal on
// a private session bus.

#include "platform/linux/PortalHotKeys.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");

// The portal's side: sessions, the shortcuts bound in each, Activated.
class StandInPortal : public QDBusVirtualObject {
public:
    explicit StandInPortal(QDBusConnection bus) : m_bus(std::move(bus)) {}

    QMap<QString, QMap<QString, QString>> bound; // session -> shortcut -> preferred trigger
    // Paths that received Close, in call order.
    QStringList closed;
    // Count of sessions created; it also numbers each new path, so the first is .../session/s1.
    int sessions = 0;

    // Nothing is introspected; calls are dispatched by member name alone.
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &m, const QDBusConnection &) override
    {
        // Get answers any property of any interface with the unsigned integer 1.
        if (m.member() == QLatin1String("Get")) {
            m_bus.send(m.createReply(QVariant::fromValue(QDBusVariant(1u))));
            return true;
        }
        if (m.member() == QLatin1String("Close")) {
            closed << m.path();
            m_bus.send(m.createReply());
            return true;
        }
        if (m.member() == QLatin1String("CreateSession")) {
            const QVariantMap options = qdbus_cast<QVariantMap>(m.arguments().at(0));
            const QString session = kObject + QStringLiteral("/session/s%1").arg(++sessions);
            respond(m, options, {{QStringLiteral("session_handle"), session}});
            return true;
        }
        if (m.member() == QLatin1String("BindShortcuts")) {
            // BindShortcuts arguments are read by position: the session path at 0, the shortcut
            // array at 1 and the options map at 3.
            const QString session = qdbus_cast<QDBusObjectPath>(m.arguments().at(0)).path();
            const QDBusArgument list = m.arguments().at(1).value<QDBusArgument>();
            QMap<QString, QString> shortcuts;
            list.beginArray();
            while (!list.atEnd()) {
                QString name;
                QVariantMap properties;
                list.beginStructure();
                list >> name >> properties;
                list.endStructure();
                // Only preferred_trigger is kept from each shortcut's properties. A repeated name
                // keeps its last trigger.
                shortcuts.insert(name, properties.value(QStringLiteral("preferred_trigger")).toString());
            }
            list.endArray();
            // A second bind to the same session replaces its earlier map.
            bound.insert(session, shortcuts);
            respond(m, qdbus_cast<QVariantMap>(m.arguments().at(3)), {});
            return true;
        }
        // Returning false for any other member leaves it unanswered by this object.
        return false;
    }

    // Emits Activated from the portal path with a zero timestamp. Any session path can be passed,
    // including one that was never created.
    void activate(const QString &session, const QString &shortcut)
    {
        QDBusMessage s = QDBusMessage::createSignal(kObject, QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
                                                    QStringLiteral("Activated"));
        s << QVariant::fromValue(QDBusObjectPath(session)) << shortcut << qulonglong(0) << QVariantMap();
        m_bus.send(s);
    }

private:
    // The request object's path, as the caller computed it; the answer
    // comes as its Response signal.
    void respond(const QDBusMessage &m, const QVariantMap &options, const QVariantMap &results)
    {
        // The unique sender name loses its leading colon and has dots turned into underscores. For
        // example, ":1.42" becomes "1_42", and the request path ends ".../request/1_42/" plus the
        // caller's handle_token.
        QString sender = m.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = kObject + QStringLiteral("/request/") + sender + QLatin1Char('/') +
                                options.value("handle_token").toString();
        // The reply carrying the request path goes out before the Response signal, so the caller
        // learns the path first.
        m_bus.send(m.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage r = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                    QStringLiteral("Response"));
        // Response code 0 followed by the results map.
        r << 0u << results;
        m_bus.send(r);
    }

    QDBusConnection m_bus;
};

// Runs its own dbus-daemon on a socket inside a temporary directory, so the tests never touch the
// user's session bus.
struct PrivateBus {
    QTemporaryDir dir;
    QProcess daemon;
    QString address;

    bool start()
    {
        // Without dbus-daemon, start fails and the test is skipped.
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (exe.isEmpty())
            return false;
        const QString socket = dir.filePath(QStringLiteral("bus"));
        address = QStringLiteral("unix:path=") + socket;
        daemon.start(exe, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                           QStringLiteral("--address=") + address});
        // Waits up to 5 seconds for the socket file, since connecting before it exists would fail.
        return daemon.waitForStarted() && QTest::qWaitFor([&] { return QFile::exists(socket); }, 5000);
    }
    // The daemon is stopped in this body, which runs before the temporary directory holding its
    // socket is removed.
    ~PrivateBus()
    {
        daemon.terminate();
        daemon.waitForFinished(3000);
    }
};

} // namespace

TEST(PortalHotKeys, TriggersInTheDesktopsNotation)
{
    // Modifiers come in the order CTRL, ALT, SHIFT, and letter keys are written in lower case.
    EXPECT_EQ(PortalHotKeys::triggerFor(VkSnapshot, 0), QStringLiteral("Print"));
    EXPECT_EQ(PortalHotKeys::triggerFor(VkSnapshot, HotKeyMod::Alt), QStringLiteral("ALT+Print"));
    EXPECT_EQ(PortalHotKeys::triggerFor('F', HotKeyMod::Control), QStringLiteral("CTRL+f"));
    EXPECT_EQ(PortalHotKeys::triggerFor('O', HotKeyMod::Control | HotKeyMod::Alt | HotKeyMod::Shift),
              QStringLiteral("CTRL+ALT+SHIFT+o"));
    // A digit key yields an empty trigger; registering such a key fails further down.
    EXPECT_TRUE(PortalHotKeys::triggerFor('1', 0).isEmpty());
    // An id survives the round trip through its shortcut name.
    EXPECT_EQ(PortalHotKeys::idOfShortcut(PortalHotKeys::shortcutName(1005)), 1005);
    EXPECT_EQ(PortalHotKeys::idOfShortcut(QStringLiteral("hotkey-99")), 0);
    EXPECT_EQ(PortalHotKeys::idOfShortcut(QStringLiteral("screenshot")), 0);
}

TEST(PortalHotKeys, KeysAreBoundInASessionAndItsActivationsArrive)
{
    PrivateBus bus;
    if (!bus.start())
        GTEST_SKIP() << "no dbus-daemon";
    // Two named connections to the same private bus, one for each side.
    QDBusConnection portalSide = QDBusConnection::connectToBus(bus.address, QStringLiteral("stand-in portal"));
    QDBusConnection programSide = QDBusConnection::connectToBus(bus.address, QStringLiteral("program"));
    ASSERT_TRUE(portalSide.isConnected() && programSide.isConnected());
    // The portal answers from a thread of its own, as from a process of
    // its own: the program's blocking calls must not wait on themselves.
    StandInPortal portal(portalSide);
    // Without a thread of its own, the portal could not answer the program's blocking calls made
    // on this thread.
    QThread portalThread;
    portal.moveToThread(&portalThread);
    portalThread.start();
    // Declared after the thread, so it is destroyed first. It stops the thread on every exit,
    // including a failed ASSERT, before the QThread goes away.
    struct Stop {
        QThread &t;
        ~Stop()
        {
            t.quit();
            t.wait();
        }
    } stop{portalThread};
    ASSERT_TRUE(portalSide.registerVirtualObject(kObject, &portal, QDBusConnection::SubPath));
    // Claims the well-known name that the program's calls are addressed to.
    ASSERT_TRUE(portalSide.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    EXPECT_TRUE(PortalHotKeys::offered(programSide));
    {
        PortalHotKeys keys(programSide);
        QSignalSpy bound(&keys, &PortalHotKeys::bound);
        QSignalSpy activated(&keys, &GlobalHotKeys::activated);
        EXPECT_TRUE(keys.registerKey(1001, VkSnapshot, 0));
        EXPECT_TRUE(keys.registerKey(1005, 'F', HotKeyMod::Control));
        EXPECT_FALSE(keys.registerKey(1003, '7', 0)) << "no trigger for it";
        // bound is emitted once the whole set has been bound.
        ASSERT_TRUE(bound.wait(5000));
        EXPECT_TRUE(bound.first().first().toBool());
        EXPECT_EQ(portal.sessions, 1) << "keys registered together are bound together";
        const QString session = keys.session();
        EXPECT_EQ(portal.bound.value(session),
                  (QMap<QString, QString>{{"hotkey-1001", "Print"}, {"hotkey-1005", "CTRL+f"}}));

        portal.activate(session, QStringLiteral("hotkey-1005"));
        // An activation from another session is dropped, and so is one for an id never registered.
        portal.activate(QStringLiteral("/org/freedesktop/portal/desktop/session/other"), QStringLiteral("hotkey-1001"));
        portal.activate(session, QStringLiteral("hotkey-1003"));
        ASSERT_TRUE(activated.wait(5000));
        // A short wait lets any wrongly forwarded activation arrive before the count is checked.
        QTest::qWait(200);
        ASSERT_EQ(activated.size(), 1) << "only our session's shortcuts, and only keys we hold";
        EXPECT_EQ(activated.first().first().toInt(), 1005);

        // A changed set: a new session without the key given back.
        keys.unregisterKey(1005);
        ASSERT_TRUE(bound.wait(5000));
        EXPECT_EQ(portal.closed, QStringList{session});
        EXPECT_EQ(portal.bound.value(keys.session()), (QMap<QString, QString>{{"hotkey-1001", "Print"}}));
    }
    QTest::qWait(200);
    // The second session is closed when keys goes out of scope.
    EXPECT_EQ(portal.closed.size(), 2) << "the session ends with the program";
    // The named connections are removed so later tests can reuse the names.
    QDBusConnection::disconnectFromBus(QStringLiteral("stand-in portal"));
    QDBusConnection::disconnectFromBus(QStringLiteral("program"));
}
