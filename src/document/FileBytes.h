#pragma once

#include <QByteArray>
#include <QString>

namespace orvex {

// Reading a whole picture, icon or cursor file that may come from anywhere.
// Only regular files are read: a FIFO, a device (/dev/zero) or a directory is
// refused without blocking, and never more than `maxBytes` are read, so a
// file that grows while it is read cannot make us read on without end.

enum class FileBytesError {
    None,
    CannotOpen,     // missing, no permission, or a read error
    NotRegularFile, // FIFO, device, socket, directory
    TooLarge,       // more than maxBytes
};

struct FileBytes {
    QByteArray data;
    FileBytesError error = FileBytesError::None;
    int systemError = 0; // CannotOpen: the errno of the call that failed

    bool ok() const { return error == FileBytesError::None; }
};

FileBytes readFileBytes(const QString &path, qint64 maxBytes);

// The system's own words for an errno value ("Permission denied").
QString systemErrorText(int error);

} // namespace orvex
