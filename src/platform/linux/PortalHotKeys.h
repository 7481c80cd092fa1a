#pragma once

#include "base/GlobalHotKeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMap>
#include <QTimer>
#include <QVariantMap>

#include <functional>

class QDBusPendingCall;

namespace orvex {

// Hot keys through the desktop's GlobalShortcuts portal (KDE Plasma and
// other desktops that offer it): the program asks for its combinations and the
// desktop binds them, perhaps after asking the user, who may choose other
// keys in the desktop's settings.  Every change of the keys binds the whole
// set again in a new session.
class PortalHotKeys : public GlobalHotKeys {
    Q_OBJECT
public:
    explicit PortalHotKeys(QDBusConnection bus, QObject *parent = nullptr);
    ~PortalHotKeys() override;

    // Whether a portal on the bus offers global shortcuts (asked briefly).
    static bool offered(QDBusConnection bus);

    bool registerKey(int id, int key, unsigned modifiers) override;
    void unregisterKey(int id) override;
    // Asked for: the desktop binds it (or lets the user choose another key).
    bool isRegistered(int id) const override { return m_keys.contains(id); }
    int letterOfKey(quint32 nativeScanCode) const override;

    // The trigger the desktop is asked for, in the shortcut notation of the
    // XDG specifications ("CTRL+SHIFT+a", "Print").
    static QString triggerFor(int key, unsigned modifiers);
    // The shortcut's name for a hot-key id, and back (0: not ours).
    static QString shortcutName(int id);
    static int idOfShortcut(const QString &name);

    // The session the keys are bound in (empty until the desktop answered).
    QString session() const { return m_session.path(); }

signals:
    // The desktop answered a binding (tests wait for it).
    void bound(bool ok);

private slots:
    void onActivated(const QDBusMessage &signal);
    void onSessionCreated(uint response, const QVariantMap &results);
    void onBound(uint response, const QVariantMap &results);

private:
    struct Key {
        int key;
        unsigned modifiers;
    };
    void bindLater();
    void bindNow();
    void closeSession();
    void watch(const QDBusPendingCall &call, std::function<void()> onError);
    QString listen(const QString &token, const char *slot);
    void stopListening(QString &path, const char *slot);

    QDBusConnection m_bus;
    QMap<int, Key> m_keys;
    QTimer m_bind;
    QDBusObjectPath m_session;
    QString m_createRequest;
    QString m_bindRequest;
    bool m_creating = false;
    bool m_again = false;
};

} // namespace orvex
