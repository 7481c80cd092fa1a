#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QProcess;

namespace orvex {

// Runs one of the desktop's xdg-* helpers: found on the PATH, started with
// an argument vector (never through a shell) in a session of its own, and
// watched for a short while.  The helpers fail fast (about 0.2 s when no
// program can handle the request) but may stay for as long as the program
// they hand the request to runs, so "still running after the wait" counts as
// handed over.
class DesktopCommand {
public:
    struct Outcome {
        enum Kind {
            Missing, // no such program on the PATH
            NoStart, // found but could not be started
            Exited,  // ended within the wait; see exitCode
            Crashed, // ended by a signal within the wait
            Running, // still running after the wait
        } kind = Missing;
        int exitCode = 0;
    };

    explicit DesktopCommand(QString program, int waitMs = 1000);
    ~DesktopCommand();
    DesktopCommand(const DesktopCommand &) = delete;
    DesktopCommand &operator=(const DesktopCommand &) = delete;

    Outcome run(const QStringList &arguments);
    // Whether a run that was still going after its wait, and had this
    // among its arguments, is going still.
    bool isRunningWith(const QString &argument);

private:
    void forgetFinished();

    QString m_program;
    int m_waitMs;
    // Runs that were still going after the wait; kept until they end.
    std::vector<std::unique_ptr<QProcess>> m_running;
};

} // namespace orvex
