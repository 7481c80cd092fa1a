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
    // The sound object lives until the process ends.  A capture sound may
    // still be playing on canberra's own thread then ("/c/s/x" ends a few
    // milliseconds after starting it), and destroying the context under it
    // is not safe; the process exit releases everything anyway.
    m_ctx = nullptr;
}

bool CanberraSound::provideFile()
{
    if (!m_source.startsWith(QLatin1Char(':'))) {
        m_file = QFileInfo(m_source).absoluteFilePath();
        return QFileInfo::exists(m_file);
    }
    if (!m_file.isEmpty() && QFileInfo::exists(m_file))
        return true;
    m_file.clear();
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
    m_file = path;
    return true;
}

void CanberraSound::playCapture()
{
    m_lastResult = 1;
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
    const QByteArray file = QFile::encodeName(m_file);
    m_lastResult = ca_context_play(m_ctx, 0, CA_PROP_MEDIA_FILENAME, file.constData(), CA_PROP_CANBERRA_CACHE_CONTROL,
                                   "volatile", nullptr);
}

} // namespace orvex
