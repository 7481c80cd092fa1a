#pragma once

#include "base/RegistryKey.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace orvex {

// A registry key kept as one text file in the registry export format:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Tessaly 3.6]
//   "Name"=dword:0000001e
//   "Name"="text"
//
// The file is replaced atomically at close.  A file that cannot be parsed,
// is larger than 4 MiB or is no regular file (a FIFO, a device) counts as an
// unreadable key and is moved aside to "<file>.bad" (or "<file>.bad1",
// "<file>.bad2", ... when earlier ones exist), so a later write never
// silently destroys it.
class RegistryFile : public RegistryKey {
public:
    RegistryFile(QString filePath, QString keyPath);

    // $XDG_CONFIG_HOME/Tessaly 3.6/registry.reg
    static QString defaultPath();

    bool openForRead() override;
    bool create() override;
    bool openForWrite() override;
    bool close() override;
    bool hasValues() const override;
    QString keptAsidePath() const override { return m_keptAside; }

    std::optional<std::uint32_t> readDword(const QString &name) const override;
    std::optional<QByteArray> readString(const QString &name) const override;
    void writeDword(const QString &name, std::uint32_t value) override;
    void writeString(const QString &name, const QByteArray &text) override;

    QString filePath() const { return m_path; }

    struct Value {
        bool isDword = false;
        std::uint32_t dword = 0;
        QByteArray text;
    };
    using Values = QList<QPair<QString, Value>>;

    // Parses the file's text, in time linear in its size; false for anything
    // that is not a well-formed export of exactly this key.
    static bool parse(const QByteArray &data, const QString &keyPath, Values &out);
    static QByteArray serialize(const Values &values, const QString &keyPath);

private:
    const Value *find(const QString &name) const;
    void put(const QString &name, Value v);
    void reindex();

    QString m_path;
    QString m_keyPath;
    Values m_values;
    QHash<QString, qsizetype> m_index; // case-folded name -> position in m_values
    Values m_written;
    QString m_keptAside;
    bool m_writing = false;
};

} // namespace orvex
