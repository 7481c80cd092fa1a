#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class QTimer;

namespace orvex {

// The desktop's Screenshot portal (org.freedesktop.portal.Screenshot): the
// way to read the screen on a Wayland desktop that lets no program copy it
// directly (GNOME, KDE).  The desktop answers later, perhaps after asking
// the user once; the answer is a picture file, which is read with bounds and
// removed.
class PortalScreenshot : public QObject {
    Q_OBJECT
public:
    explicit PortalScreenshot(QDBusConnection bus, QObject *parent = nullptr);
    ~PortalScreenshot() override;

    // Whether a portal on the bus offers screenshots (asked once, briefly).
    static bool offered(QDBusConnection bus);

    // The whole desktop, or null with the reason.  Runs once; a second
    // request while one is on its way fails at once.
    using Delivery = std::function<void(QImage, QString error)>;
    void request(Delivery deliver);
    bool busy() const { return bool(m_deliver); }

    // How long the desktop may take (it may be asking the user).
    static constexpr int kTimeoutMs = 60000;

private slots:
    void onResponse(uint response, const QVariantMap &results);

private:
    void listen(const QString &path);
    void stopListening();
    void finish(QImage image, const QString &error);

    QDBusConnection m_bus;
    QString m_path;
    Delivery m_deliver;
    QTimer *m_timer = nullptr;
};

} // namespace orvex
