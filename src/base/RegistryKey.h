#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace orvex {

// One key of a registry-like store with REG_DWORD and REG_SZ values.
// A key is opened, read or written, and closed; writes take effect at close.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;

    // False when the key is missing or cannot be read.
    virtual bool openForRead() = 0;
    // Creates an empty key when none exists; false when that fails.
    virtual bool create() = 0;
    // False when the key does not exist or cannot be written.
    virtual bool openForWrite() = 0;
    // Commits what was written since openForWrite; false when that failed.
    virtual bool close() = 0;

    // True when the opened key holds at least one value of any name or type.
    virtual bool hasValues() const = 0;
    // Where a key that could not be read was moved aside (to keep it for
    // the user), or empty when nothing was moved.
    virtual QString keptAsidePath() const { return {}; }

    // Values of another type than asked read as missing.
    virtual std::optional<std::uint32_t> readDword(const QString &name) const = 0;
    // Raw 8-bit text without its terminator.
    virtual std::optional<QByteArray> readString(const QString &name) const = 0;

    virtual void writeDword(const QString &name, std::uint32_t value) = 0;
    virtual void writeString(const QString &name, const QByteArray &text) = 0;
};

} // namespace orvex
