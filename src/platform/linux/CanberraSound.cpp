#include "platform/linux/CanberraSound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <canberra.h>

namespace orvex {

namespace {

// A private place for the extracted copy: the per-user runtime folder when
// there is one, else the cache.
QString extractedPath(const QString &source)
{
    const QString name = QStringLiteral("orvex-") + QFileInfo(source).fileName();
    for (auto location : {QStandardPaths::RuntimeLocation, QStandardPaths::CacheLocation}) {
        const QString dir = QStandardPaths::writableLocation(location);
        if (!dir.isEmpty() && QDir().mkpath(dir))
            return QDir(dir).filePath(name);
    }
    return {};
}

} // namespace

CanberraSound::CanberraSound(QString source) : m_source(std::move(source)) {}

CanberraSound::~CanberraSound()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    // A play asked for just before the end ("/c/s/x") is still handed over.
    if (m_thread.joinable())
        m_thread.join();
    // The context lives until the process ends: a capture sound may still be
    // playing on canberra's own thread then, and destroying the context
    // under it is not safe; the process exit releases everything anyway.
    m_ctx = nullptr;
}

void CanberraSound::playCapture()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    ++m_pending;
    m_wake.notify_all();
}

void CanberraSound::waitUntilPlayed()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_wake.wait(hold, [this] { return m_pending == 0; });
}

QString CanberraSound::playedFile() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_file;
}

int CanberraSound::lastResult() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_lastResult;
}

void CanberraSound::run()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_pending > 0 || m_stop; });
        if (m_pending == 0)
            return;
        hold.unlock();
        play();
        hold.lock();
        --m_pending;
        m_wake.notify_all();
    }
}

bool CanberraSound::provideFile()
{
    // m_file is read by other threads; only this one writes it.
    auto settle = [this](const QString &file) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_file = file;
        return !file.isEmpty();
    };
    if (!m_source.startsWith(QLatin1Char(':'))) {
        const QString file = QFileInfo(m_source).absoluteFilePath();
        return settle(QFileInfo::exists(file) ? file : QString());
    }
    const QString known = playedFile();
    if (!known.isEmpty() && QFileInfo::exists(known))
        return true;
    settle({});
    QFile res(m_source);
    if (!res.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = res.readAll();
    const QString path = extractedPath(m_source);
    if (path.isEmpty())
        return false;
    QFile existing(path);
    const bool same = existing.open(QIODevice::ReadOnly) && existing.readAll() == data;
    existing.close();
    if (!same) {
        // Written whole and renamed into place: another instance may be
        // playing the file at this moment.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
            return false;
    }
    return settle(path);
}

void CanberraSound::play()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_lastResult = 1;
    }
    // canberra reports a missing file with the same code as a missing sound
    // device, so make sure of the file here (it is extracted again when
    // someone cleaned the runtime folder).
    if (!provideFile())
        return;
    if (!m_ctx) {
        if (ca_context_create(&m_ctx) != CA_SUCCESS) {
            m_ctx = nullptr;
            return;
        }
        ca_context_change_props(m_ctx, CA_PROP_APPLICATION_NAME, "Tessaly", nullptr);
    }
    const QByteArray file = QFile::encodeName(playedFile());
    const int result = ca_context_play(m_ctx, 0, CA_PROP_MEDIA_FILENAME, file.constData(),
                                       CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
    std::lock_guard<std::mutex> hold(m_lock);
    m_lastResult = result;
}

} // namespace orvex
