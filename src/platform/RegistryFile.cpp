#include "platform/RegistryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include "base/FileReplace.h"
#include "base/WriteError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

const QByteArray kHeader = "Windows Registry Editor Version 5.00";
// A real key is a few kilobytes; anything far larger is not ours.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

QByteArray escape(const QByteArray &s)
{
    QByteArray out;
    out.reserve(s.size() + 8);
    for (char c : s) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

// Reads a quoted string starting at pos (on the opening quote); pos ends
// after the closing quote.
bool readQuoted(const QByteArray &line, int &pos, QByteArray &out)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"')
            return true;
        if (c == '\\') {
            if (pos >= line.size())
                return false;
            c = line[pos++];
            if (c != '\\' && c != '"')
                return false;
        }
        out += c;
    }
    return false;
}

enum class ReadOutcome {
    Missing,    // no such file
    Unopenable, // there, but we may not read it: left alone
    Read,
    Refused, // not a settings file we can use: moved aside
};

// Reads the whole file, at most kMaxFileSize bytes.  Only a regular file is
// read: a FIFO would block the start, a device would never end.  Opened
// without blocking and checked on the open descriptor, so a file swapped
// in between cannot slip through.
ReadOutcome readSettingsFile(const QString &path, QByteArray &out)
{
    out.clear();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unopenable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize) {
        ::close(fd);
        return ReadOutcome::Refused;
    }
    out.resize(qsizetype(st.st_size) + 1);
    qsizetype have = 0;
    while (have < out.size()) {
        const ssize_t n = ::read(fd, out.data() + have, size_t(out.size() - have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return ReadOutcome::Refused;
        }
        if (n == 0)
            break;
        have += n;
        if (have == out.size() && out.size() <= kMaxFileSize)
            out.resize(std::min<qsizetype>(out.size() * 2, kMaxFileSize + 1)); // it grew meanwhile
    }
    ::close(fd);
    if (have > kMaxFileSize)
        return ReadOutcome::Refused;
    out.resize(have);
    return ReadOutcome::Read;
}

// Moves an unreadable settings file out of the way under the first free
// name of "<file>.bad", "<file>.bad1", "<file>.bad2", ...: earlier bad
// files are the user's too.  Returns the new name, or empty when the move
// failed.
QString moveAside(const QString &path)
{
    const QByteArray from = QFile::encodeName(path);
    for (int n = 0; n < 100000; ++n) {
        const QString name = path + QStringLiteral(".bad") + (n ? QString::number(n) : QString());
        const QByteArray to = QFile::encodeName(name);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return name;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return {};
        // A file system that cannot refuse to replace: look first.
        struct stat st {};
        if (::lstat(to.constData(), &st) == 0)
            continue;
        return ::rename(from.constData(), to.constData()) == 0 ? name : QString();
    }
    return {};
}

// Case-insensitive, as registry value names are.
QString nameKey(const QString &name)
{
    return name.toCaseFolded();
}

// The key is replaced whole, never left half written (a full disk keeps the
// old file).
bool replaceFile(const QString &path, const QByteArray &data)
{
    try {
        replaceFileContents(path, data);
        return true;
    } catch (const ImageWriteError &) {
        return false;
    }
}

} // namespace

RegistryFile::RegistryFile(QString filePath, QString keyPath)
    : m_path(std::move(filePath)), m_keyPath(std::move(keyPath))
{}

QString RegistryFile::defaultPath()
{
    QString base = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Tessaly 3.6/registry.reg");
}

bool RegistryFile::parse(const QByteArray &data, const QString &keyPath, Values &out)
{
    out.clear();
    QByteArray text = data;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const QList<QByteArray> lines = text.split('\n');
    const QByteArray section = "[HKEY_CURRENT_USER\\" + keyPath.toUtf8() + "]";
    bool sawHeader = false, inSection = false, sawSection = false;
    QHash<QString, qsizetype> seen;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';'))
            continue;
        if (!sawHeader) {
            if (trimmed != kHeader)
                return false;
            sawHeader = true;
            continue;
        }
        if (trimmed.startsWith('[')) {
            if (trimmed != section || sawSection)
                return false;
            inSection = sawSection = true;
            continue;
        }
        if (!inSection)
            return false;
        int pos = 0;
        QByteArray name;
        if (!readQuoted(trimmed, pos, name) || pos >= trimmed.size() || trimmed[pos] != '=')
            return false;
        ++pos;
        Value v;
        const QByteArray rest = trimmed.mid(pos);
        if (rest.startsWith("dword:")) {
            const QByteArray hex = rest.mid(6);
            if (hex.size() != 8)
                return false;
            bool ok = false;
            const uint value = hex.toUInt(&ok, 16);
            if (!ok)
                return false;
            v.isDword = true;
            v.dword = value;
        } else if (rest.startsWith('"')) {
            int p = 0;
            if (!readQuoted(rest, p, v.text) || p != rest.size())
                return false;
        } else {
            return false;
        }
        const QString key = QString::fromUtf8(name);
        // A name given twice keeps its first place and its last value.
        const QString folded = nameKey(key);
        if (const auto at = seen.constFind(folded); at != seen.constEnd()) {
            out[*at].second = v;
        } else {
            seen.insert(folded, out.size());
            out.append({key, v});
        }
    }
    return sawHeader && sawSection;
}

QByteArray RegistryFile::serialize(const Values &values, const QString &keyPath)
{
    QByteArray out = kHeader + "\n\n[HKEY_CURRENT_USER\\" + keyPath.toUtf8() + "]\n";
    for (const auto &[name, v] : values) {
        out += '"' + escape(name.toUtf8()) + "\"=";
        if (v.isDword)
            out += "dword:" + QByteArray::number(v.dword, 16).rightJustified(8, '0');
        else
            out += '"' + escape(v.text) + '"';
        out += '\n';
    }
    return out;
}

bool RegistryFile::openForRead()
{
    m_values.clear();
    m_index.clear();
    m_keptAside.clear();
    QByteArray data;
    const ReadOutcome outcome = readSettingsFile(m_path, data);
    if (outcome == ReadOutcome::Missing || outcome == ReadOutcome::Unopenable)
        return false;
    if (outcome == ReadOutcome::Refused || !parse(data, m_keyPath, m_values)) {
        m_values.clear();
        // Kept for the user, never overwritten by the next Exit.
        m_keptAside = moveAside(m_path);
        return false;
    }
    reindex();
    return true;
}

bool RegistryFile::create()
{
    if (QFileInfo::exists(m_path))
        return true;
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    return replaceFile(m_path, serialize({}, m_keyPath));
}

bool RegistryFile::openForWrite()
{
    QFileInfo info(m_path);
    if (!info.exists() || !info.isFile() || !info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        return false;
    // Keep values that other versions or tools stored in the key.
    Values current;
    QByteArray data;
    if (readSettingsFile(m_path, data) == ReadOutcome::Read && parse(data, m_keyPath, current)) {
        m_values = current;
        reindex();
    }
    m_written.clear();
    m_writing = true;
    return true;
}

bool RegistryFile::close()
{
    if (!m_writing)
        return true;
    m_writing = false;
    // What was written comes first, in writing order; older extra values after.
    Values merged = m_written;
    QSet<QString> written;
    for (const auto &w : m_written)
        written.insert(nameKey(w.first));
    for (const auto &entry : m_values)
        if (!written.contains(nameKey(entry.first)))
            merged.append(entry);
    if (!replaceFile(m_path, serialize(merged, m_keyPath)))
        return false;
    m_values = merged;
    reindex();
    m_written.clear();
    return true;
}

bool RegistryFile::hasValues() const
{
    return !m_values.isEmpty();
}

void RegistryFile::reindex()
{
    m_index.clear();
    m_index.reserve(m_values.size());
    for (qsizetype i = m_values.size() - 1; i >= 0; --i)
        m_index.insert(nameKey(m_values[i].first), i); // the first of equal names wins
}

const RegistryFile::Value *RegistryFile::find(const QString &name) const
{
    const auto at = m_index.constFind(nameKey(name));
    return at == m_index.constEnd() ? nullptr : &m_values[*at].second;
}

std::optional<std::uint32_t> RegistryFile::readDword(const QString &name) const
{
    const Value *v = find(name);
    if (!v || !v->isDword)
        return std::nullopt;
    return v->dword;
}

std::optional<QByteArray> RegistryFile::readString(const QString &name) const
{
    const Value *v = find(name);
    if (!v || v->isDword)
        return std::nullopt;
    return v->text;
}

void RegistryFile::put(const QString &name, Value v)
{
    for (auto &entry : m_written)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = std::move(v);
            return;
        }
    m_written.append({name, std::move(v)});
}

void RegistryFile::writeDword(const QString &name, std::uint32_t value)
{
    if (!m_writing)
        return;
    Value v;
    v.isDword = true;
    v.dword = value;
    put(name, v);
}

void RegistryFile::writeString(const QString &name, const QByteArray &text)
{
    if (!m_writing)
        return;
    Value v;
    // Texts are single-line values; a newline could not be stored faithfully.
    v.text = text;
    v.text.replace('\n', ' ').replace('\r', ' ');
    put(name, v);
}

} // namespace orvex
