#pragma once

#include "app/CommandLine.h"
#include "base/SingleInstance.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace orvex {

// Runs the command lines that second starts hand over (on desktops where a
// key binding of the desktop starts `orvex /c` instead of a global hot key),
// one at a time, each like the program's own command line.  A command that
// cannot run now (a capture or a dialog is open, or another handed-over
// command is still running) is answered at once with a failure.
class SecondStarts : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Whether the command of this action may run now.
        std::function<bool(CommandLineAction)> mayRun;
        // Nothing is counting down, shown, copied or sent.
        std::function<bool()> idle;
        // Runs the command line; `done` gets the second start's status.
        std::function<void(const QStringList &, const QString &, std::function<void(int)> done)> run;
        // The running command's capture ended without finishing it.
        std::function<void()> abandon;
        // A start without switches (from the desktop's menu): shows that
        // the program runs.
        std::function<void()> showRunning;
    };

    SecondStarts(SingleInstance &instance, Hooks hooks, QObject *parent = nullptr);

    bool running() const { return m_current.has_value(); }
    // The program has started: command lines run from now on.  One that
    // came earlier (while a start-up message was up) runs now.
    void begin();

private:
    void arrived(quint64 request, const QStringList &arguments, const QString &workingDirectory);
    void finished(quint64 request, int status);
    void watch();

    SingleInstance &m_instance;
    Hooks m_hooks;
    std::optional<quint64> m_current;
    QTimer m_watch;
    bool m_begun = false;
    struct Early {
        quint64 request;
        QStringList arguments;
        QString workingDirectory;
    };
    std::optional<Early> m_early;
};

// The texts a second start prints when its command line could not run.
QString secondStartBusyText();
QString secondStartUndoneText();

} // namespace orvex
