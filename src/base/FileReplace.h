#pragma once

#include <QByteArray>
#include <QString>

namespace orvex {

// Writes data as the file fileName. The bytes go to a new file in the same
// folder first, which replaces the old one only once it is complete and on
// disk; on failure the old file is untouched, the new one removed and an
// ImageWriteError raised with the system's reason. A symbolic link keeps
// pointing where it did: its target is replaced. An existing file keeps
// its permission bits.
void replaceFileContents(const QString &fileName, const QByteArray &data);

} // namespace orvex
