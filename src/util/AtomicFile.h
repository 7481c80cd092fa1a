#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace orvex {

// Replaces (or creates) a file with new content so that it is never seen half
// written: the data goes to a temporary file in the same folder, is flushed to
// disk and then renamed over the target.  On failure the old file is intact,
// no temporary file is left, and `error` holds the system's reason.
//
// QSaveFile is not enough here: a short write (a full disk, a file size
// limit) after some bytes went through is reported as success by Qt 6.4, and
// the truncated file is committed.
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);

// The same, with the content produced by a callback that writes through
// `sink` (false from sink or from the callback aborts).  Lets encoders stream
// large files without holding them in memory twice.
class AtomicFileSink {
public:
    virtual ~AtomicFileSink() = default;
    virtual bool write(const char *data, qint64 size) = 0;
};
bool writeFileAtomically(const QString &path, const std::function<bool(AtomicFileSink &)> &produce,
                         QString *error = nullptr);

} // namespace orvex
