#pragma once

#include "base/Sound.h"

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

struct ca_context;

namespace orvex {

// Plays the capture sound through libcanberra.  canberra plays on a thread
// of its own, but opens the sound device in the caller's (the first time it
// also loads its back end and the ALSA configuration, a few milliseconds
// that would hold up the capture view), so every play is handed to a thread
// of ours.  canberra reads sounds from files only, so a sound bundled as a
// Qt resource is copied once to a private file.
class CanberraSound : public Sound {
public:
    // `source`: a file or a Qt resource (":/...") holding a WAV file.
    explicit CanberraSound(QString source = QStringLiteral(":/capture.wav"));
    ~CanberraSound() override;
    CanberraSound(const CanberraSound &) = delete;
    CanberraSound &operator=(const CanberraSound &) = delete;

    // Returns at once; the sound starts on our thread.
    void playCapture() override;

    // Waits until the plays asked for so far have been handed to canberra.
    void waitUntilPlayed();
    // The file canberra plays (empty until the first play, and when the
    // sound could not be provided).
    QString playedFile() const;
    // canberra's result of the last play (0 = playing), or 1 when nothing
    // was handed to it.
    int lastResult() const;

private:
    void run();
    void play();
    bool provideFile();

    QString m_source;
    // Used on the thread only.
    ca_context *m_ctx = nullptr;

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    int m_pending = 0;
    bool m_stop = false;
    QString m_file;
    int m_lastResult = 1;
    std::thread m_thread;
};

} // namespace orvex
