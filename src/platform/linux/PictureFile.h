#pragma once

#include <QImage>
#include <QString>

namespace orvex {

// Reads a picture another program wrote for us (a desktop portal's
// screenshot) with bounds: only a regular file, not through a symbolic link,
// at most maxBytes, decoded with a memory limit and converted to
// Format_RGB32.  A null image, with the reason in *error, when it cannot.
QImage readPictureFile(const QString &path, qint64 maxBytes, QString *error = nullptr);

} // namespace orvex
