#include "platform/RegistryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "base/FileReplace.h"
#include "base/WriteError.h"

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
        bool replaced = false;
        for (auto &entry : out)
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
                entry.second = v;
                replaced = true;
            }
        if (!replaced)
            out.append({key, v});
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
    QFile f(m_path);
    if (!f.exists())
        return false;
    if (f.size() > kMaxFileSize || !f.open(QIODevice::ReadOnly)) {
        if (f.size() > kMaxFileSize) {
            QFile::remove(m_path + QStringLiteral(".bad"));
            QFile::rename(m_path, m_path + QStringLiteral(".bad"));
        }
        return false;
    }
    const QByteArray data = f.read(kMaxFileSize + 1);
    f.close();
    if (!parse(data, m_keyPath, m_values)) {
        m_values.clear();
        QFile::remove(m_path + QStringLiteral(".bad"));
        QFile::rename(m_path, m_path + QStringLiteral(".bad"));
        return false;
    }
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
    QFile f(m_path);
    if (f.size() <= kMaxFileSize && f.open(QIODevice::ReadOnly) && parse(f.readAll(), m_keyPath, current))
        m_values = current;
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
    for (const auto &entry : m_values) {
        bool written = false;
        for (const auto &w : m_written)
            if (w.first.compare(entry.first, Qt::CaseInsensitive) == 0)
                written = true;
        if (!written)
            merged.append(entry);
    }
    if (!replaceFile(m_path, serialize(merged, m_keyPath)))
        return false;
    m_values = merged;
    m_written.clear();
    return true;
}

const RegistryFile::Value *RegistryFile::find(const QString &name) const
{
    for (const auto &entry : m_values)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return &entry.second;
    return nullptr;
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
