#pragma once

#include <QString>
#include <stdexcept>

namespace orvex {

// A picture file that could not be written. what() holds the complete text
// the error box shows: the file's name and the reason the system gave.
class ImageWriteError : public std::runtime_error {
public:
    ImageWriteError(const QString &fileName, const QString &reason);

    const QString &fileName() const { return m_fileName; }
    const QString &reason() const { return m_reason; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    QString m_fileName;
    QString m_reason;
};

// An encoder that cannot represent the picture (too large for the format,
// an empty image). The writer turns it into an ImageWriteError naming the file.
class EncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orvex
