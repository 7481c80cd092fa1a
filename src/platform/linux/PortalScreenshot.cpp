/*
 * Asks the desktop's Screenshot portal for a non-interactive picture and hands it, or an error
 * text, to one Delivery callback. Only one request runs at a time; its callback is held in
 * m_deliver. The picture arrives as a Response signal on a request object, is read with
 * readPictureFile and is then deleted. Every ending goes through finish: the answer, a call error
 * or the kTimeoutMs timer. finish stops the timer and listening and empties m_deliver before the
 * call, so any later ending finds no callback.
 */
#include "platform/linux/PortalScreenshot.h"

#include "platform/linux/PictureFile.h"

#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

namespace orvex {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// A screenshot of a large desktop as PNG stays well below this.
constexpr qint64 kMaxFileBytes = qint64(512) << 20;

} // namespace

PortalScreenshot::PortalScreenshot(QDBusConnection bus, QObject *parent) : QObject(parent), m_bus(std::move(bus))
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // Fires only if neither the call's error nor the Response ended the request first, since
    // finish stops the timer.
    connect(m_timer, &QTimer::timeout, this,
            [this] { finish({}, QStringLiteral("the desktop did not answer the screenshot request")); });
}

PortalScreenshot::~PortalScreenshot()
{
    stopListening();
}

bool PortalScreenshot::offered(QDBusConnection bus)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kObject, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kScreenshot << QStringLiteral("version");
    // The portal is started on demand by the bus; a few seconds covers that.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void PortalScreenshot::request(Delivery deliver)
{
    // A second request is refused at once through its own callback; the pending one goes on.
    if (m_deliver) {
        deliver({}, QStringLiteral("a screenshot is already on its way"));
        return;
    }
    if (!m_bus.isConnected()) {
        deliver({}, QStringLiteral("no session bus"));
        return;
    }
    m_deliver = std::move(deliver);
    // The answer comes as a signal on a request object whose path follows
    // from our bus name and a token of ours; listening before asking means
    // a quick answer cannot be missed.
    const QString token = QStringLiteral("orvex%1").arg(QRandomGenerator::global()->generate());
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    listen(kObject + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kScreenshot, QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("interactive"), false);
    options.insert(QStringLiteral("modal"), false);
    call << QString() << options;
    m_timer->start(kTimeoutMs);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        // The request may already have ended, e.g. through the timeout, before this reply came.
        if (!m_deliver)
            return;
        if (reply.isError()) {
            finish({}, reply.error().message());
            return;
        }
        // Older portals chose the path themselves.
        if (reply.value().path() != m_path)
            listen(reply.value().path());
    });
}

void PortalScreenshot::listen(const QString &path)
{
    stopListening();
    m_path = path;
    m_bus.connect(kService, m_path, kRequest, QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

void PortalScreenshot::stopListening()
{
    if (m_path.isEmpty())
        return;
    m_bus.disconnect(kService, m_path, kRequest, QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    m_path.clear();
}

void PortalScreenshot::onResponse(uint response, const QVariantMap &results)
{
    if (!m_deliver)
        return;
    // 0 is success and 1 a refusal; any other code counts as failure.
    if (response == 1) {
        finish({}, QStringLiteral("the screenshot was refused"));
        return;
    }
    if (response != 0) {
        finish({}, QStringLiteral("the desktop could not take the screenshot"));
        return;
    }
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile()) {
        finish({}, QStringLiteral("the desktop gave no picture file"));
        return;
    }
    const QString path = uri.toLocalFile();
    QString error;
    QImage image = readPictureFile(path, kMaxFileBytes, &error);
    // The file was made for this one request; left behind, every capture
    // would leave a stray picture in the user's folders.
    if (!image.isNull())
        QFile::remove(path);
    finish(std::move(image), error);
}

void PortalScreenshot::finish(QImage image, const QString &error)
{
    m_timer->stop();
    stopListening();
    // m_deliver is emptied before the call, so a callback that calls request again starts a fresh
    // request instead of being refused.
    Delivery deliver = std::move(m_deliver);
    m_deliver = nullptr;
    if (deliver)
        deliver(std::move(image), error);
}

} // namespace orvex
