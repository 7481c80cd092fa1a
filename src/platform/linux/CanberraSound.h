#pragma once

#include "base/Sound.h"

#include <QString>

struct ca_context;

namespace orvex {

// Plays the capture sound through libcanberra, which plays asynchronously
// on its own thread.  canberra reads sounds from files only, so a sound
// bundled as a Qt resource is copied once to a private file.
class CanberraSound : public Sound {
public:
    // `source`: a file or a Qt resource (":/...") holding a WAV file.
    explicit CanberraSound(QString source = QStringLiteral(":/capture.wav"));
    ~CanberraSound() override;
    CanberraSound(const CanberraSound &) = delete;
    CanberraSound &operator=(const CanberraSound &) = delete;

    void playCapture() override;

    // The file canberra plays (empty until the first play, and when the
    // sound could not be provided).
    QString playedFile() const { return m_file; }
    // canberra's result of the last play (0 = playing), or 1 when nothing
    // was handed to it.
    int lastResult() const { return m_lastResult; }

private:
    bool provideFile();

    QString m_source;
    QString m_file;
    ca_context *m_ctx = nullptr;
    int m_lastResult = 1;
};

} // namespace orvex
