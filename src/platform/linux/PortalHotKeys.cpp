/*
 * Registers hot keys with the desktop's GlobalShortcuts portal over D-Bus. registerKey and
 * unregisterKey only change m_keys and start a zero-interval single-shot timer, so several changes
 * in one event-loop turn lead to one bindNow. bindNow closes the old session and asks for a new
 * one. onSessionCreated receives the portal's Response and sends BindShortcuts for the whole set.
 * onBound reports that answer. Activated signals are checked against the current session and the
 * known ids.
 */
#include "platform/linux/PortalHotKeys.h"

#include "platform/wayland/WaylandDesktop.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>

namespace orvex {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// One entry of a(sa{sv}): a shortcut's name and its properties.
struct PortalShortcut {
    QString name;
    QVariantMap properties;
};

QDBusArgument &operator<<(QDBusArgument &arg, const PortalShortcut &s)
{
    arg.beginStructure();
    arg << s.name << s.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, PortalShortcut &s)
{
    arg.beginStructure();
    arg >> s.name >> s.properties;
    arg.endStructure();
    return arg;
}

} // namespace

} // namespace orvex

Q_DECLARE_METATYPE(orvex::PortalShortcut)

namespace orvex {

namespace {

// Text the desktop may show for each hot-key id; any other id gets a generic text.
QString description(int id)
{
    switch (id) {
    case 1001: return QStringLiteral("Capture desktop");
    case 1002: return QStringLiteral("Capture active window");
    case 1003: return QStringLiteral("Options");
    case 1004: return QStringLiteral("Exit");
    case 1005: return QStringLiteral("Send to file");
    case 1006: return QStringLiteral("Finish capture (for Hunter)");
    default: return QStringLiteral("Tessaly");
    }
}

// The portal builds request and session object paths from this token, so each call gets a fresh
// random one to keep those paths apart.
QString token()
{
    return QStringLiteral("orvex%1").arg(QRandomGenerator::global()->generate());
}

} // namespace

PortalHotKeys::PortalHotKeys(QDBusConnection bus, QObject *parent) : GlobalHotKeys(parent), m_bus(std::move(bus))
{
    // Registering the struct and its list lets QVariant::fromValue(list) marshal as a(sa{sv}) in
    // BindShortcuts.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // Activated is heard for every session on the portal object; onActivated filters by m_session.
    m_bus.connect(kService, kObject, kShortcuts, QStringLiteral("Activated"), this, SLOT(onActivated(QDBusMessage)));
    // Keys registered one after another are bound together.
    m_bind.setSingleShot(true);
    m_bind.setInterval(0);
    connect(&m_bind, &QTimer::timeout, this, &PortalHotKeys::bindNow);
}

PortalHotKeys::~PortalHotKeys()
{
    closeSession();
}

bool PortalHotKeys::offered(QDBusConnection bus)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kObject, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kShortcuts << QStringLiteral("version");
    return bus.call(get, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

QString PortalHotKeys::triggerFor(int key, unsigned modifiers)
{
    // Modifiers are written in a fixed order: Control, Alt, Shift. For example, Control|Shift with
    // 'S' gives "CTRL+SHIFT+s". Any key other than VkSnapshot or an upper-case letter yields an
    // empty string, which registerKey refuses.
    QString t;
    if (modifiers & HotKeyMod::Control)
        t += QStringLiteral("CTRL+");
    if (modifiers & HotKeyMod::Alt)
        t += QStringLiteral("ALT+");
    if (modifiers & HotKeyMod::Shift)
        t += QStringLiteral("SHIFT+");
    if (key == VkSnapshot)
        return t + QStringLiteral("Print");
    if (key >= 'A' && key <= 'Z')
        return t + QChar(key - 'A' + 'a');
    return {};
}

QString PortalHotKeys::shortcutName(int id)
{
    return QStringLiteral("hotkey-%1").arg(id);
}

int PortalHotKeys::idOfShortcut(const QString &name)
{
    if (!name.startsWith(QLatin1String("hotkey-")))
        return 0;
    bool ok = false;
    // mid(7) skips "hotkey-". For example, "hotkey-1003" gives 1003, while "hotkey-42" or
    // "hotkey-x" gives 0.
    const int id = name.mid(7).toInt(&ok);
    return ok && id >= 1001 && id <= 1006 ? id : 0;
}

bool PortalHotKeys::registerKey(int id, int key, unsigned modifiers)
{
    if (triggerFor(key, modifiers).isEmpty())
        return false;
    // insert replaces an earlier entry for the same id, so registering an id again changes its
    // key.
    m_keys.insert(id, {key, modifiers});
    bindLater();
    // The desktop decides later, perhaps asking the user; it may give the
    // shortcut another key, which is its to show.
    return true;
}

void PortalHotKeys::unregisterKey(int id)
{
    if (m_keys.remove(id))
        bindLater();
}

int PortalHotKeys::letterOfKey(quint32 nativeScanCode) const
{
    return wayland::usLetterOfKeycode(nativeScanCode);
}

void PortalHotKeys::bindLater()
{
    m_bind.start();
}

QString PortalHotKeys::listen(const QString &handleToken, const char *slot)
{
    // Uses the unique bus name without its leading ':' and with '.' turned into '_'; for example,
    // ":1.42" becomes "1_42".
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = kObject + QStringLiteral("/request/") + sender + QLatin1Char('/') + handleToken;
    m_bus.connect(kService, path, kRequest, QStringLiteral("Response"), this, slot);
    return path;
}

void PortalHotKeys::stopListening(QString &path, const char *slot)
{
    if (!path.isEmpty())
        m_bus.disconnect(kService, path, kRequest, QStringLiteral("Response"), this, slot);
    path.clear();
}

void PortalHotKeys::closeSession()
{
    // Close is sent without waiting for a reply. The path is forgotten at once, so onActivated
    // ignores later signals from the old session.
    if (m_session.path().isEmpty())
        return;
    m_bus.call(QDBusMessage::createMethodCall(kService, m_session.path(),
                                              QStringLiteral("org.freedesktop.portal.Session"),
                                              QStringLiteral("Close")),
               QDBus::NoBlock);
    m_session = QDBusObjectPath();
}

void PortalHotKeys::bindNow()
{
    // A second CreateSession is not started while one is in flight. m_again makes onSessionCreated
    // start over with the keys as they are by then.
    if (m_creating) {
        m_again = true;
        return;
    }
    // A session binds its shortcuts once: a new set needs a new session.
    closeSession();
    if (m_keys.isEmpty())
        return;
    const QString handle = token();
    // Listening starts before the call, so a quick Response cannot arrive unheard.
    m_createRequest = listen(handle, SLOT(onSessionCreated(uint, QVariantMap)));
    QDBusMessage create = QDBusMessage::createMethodCall(kService, kObject, kShortcuts,
                                                         QStringLiteral("CreateSession"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), handle);
    options.insert(QStringLiteral("session_handle_token"), token());
    create << options;
    m_creating = true;
    // Runs only when the call itself fails; a successful request is answered through
    // onSessionCreated.
    watch(m_bus.asyncCall(create), [this] {
        stopListening(m_createRequest, SLOT(onSessionCreated(uint, QVariantMap)));
        m_creating = false;
    });
}

void PortalHotKeys::watch(const QDBusPendingCall &call, std::function<void()> onError)
{
    auto *w = new QDBusPendingCallWatcher(call, this);
    connect(w, &QDBusPendingCallWatcher::finished, this,
            [this, onError = std::move(onError)](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                if (w->isError()) {
                    onError();
                    emit bound(false);
                }
            });
}

void PortalHotKeys::onSessionCreated(uint response, const QVariantMap &results)
{
    stopListening(m_createRequest, SLOT(onSessionCreated(uint, QVariantMap)));
    m_creating = false;
    if (response != 0) {
        emit bound(false);
        return;
    }
    m_session = QDBusObjectPath(results.value(QStringLiteral("session_handle")).toString());
    // The keys changed while the session was being made. bindNow closes this new session and
    // creates a fresh one for the current set.
    if (m_again) {
        m_again = false;
        bindNow();
        return;
    }
    QList<PortalShortcut> list;
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        QVariantMap properties;
        properties.insert(QStringLiteral("description"), description(it.key()));
        properties.insert(QStringLiteral("preferred_trigger"), triggerFor(it->key, it->modifiers));
        list.append({shortcutName(it.key()), properties});
    }
    const QString handle = token();
    m_bindRequest = listen(handle, SLOT(onBound(uint, QVariantMap)));
    QDBusMessage bind = QDBusMessage::createMethodCall(kService, kObject, kShortcuts, QStringLiteral("BindShortcuts"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), handle);
    bind << QVariant::fromValue(m_session) << QVariant::fromValue(list) << QString() << options;
    watch(m_bus.asyncCall(bind), [this] { stopListening(m_bindRequest, SLOT(onBound(uint, QVariantMap))); });
}

void PortalHotKeys::onBound(uint response, const QVariantMap &)
{
    stopListening(m_bindRequest, SLOT(onBound(uint, QVariantMap)));
    emit bound(response == 0);
}

void PortalHotKeys::onActivated(const QDBusMessage &signal)
{
    // (o session_handle, s shortcut_id, t timestamp, a{sv} options)
    const QList<QVariant> args = signal.arguments();
    // Needs at least the session handle and the shortcut id. Signals are ignored while no session
    // is bound.
    if (args.size() < 2 || m_session.path().isEmpty())
        return;
    if (qdbus_cast<QDBusObjectPath>(args.at(0)) != m_session)
        return;
    // Ids no longer in m_keys are dropped, e.g. a key unregistered after the binding.
    if (const int id = idOfShortcut(args.at(1).toString()); id && m_keys.contains(id))
        emit activated(id);
}

} // namespace orvex
