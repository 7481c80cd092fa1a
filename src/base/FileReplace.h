#pragma once

#include <QByteArray>
#include <QString>

namespace orvex {

// Writes data as the file fileName. The bytes go to a new file in the same
// folder first, which replaces the old one only once it is complete and on
// disk; on failure the old file is untouched, the new one removed and an
// ImageWriteError raised with the system's reason. A symbolic link keeps
// pointing where it did: its target is replaced. An existing file keeps
// its owner, permission bits and extended attributes (ACLs).
//
// Where that cannot be done (the file has further hard links, the folder
// is not writable, the owner or an attribute cannot be given to a new
// file) the file is overwritten in place instead, with its space reserved
// first: a full disk then still leaves the old contents whole. A name that
// holds a NUL character is refused.
void replaceFileContents(const QString &fileName, const QByteArray &data);

} // namespace orvex
