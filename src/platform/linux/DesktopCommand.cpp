#include "platform/linux/DesktopCommand.h"

#include <QProcess>
#include <QStandardPaths>

#include <signal.h>
#include <unistd.h>

namespace orvex {

DesktopCommand::DesktopCommand(QString program, int waitMs) : m_program(std::move(program)), m_waitMs(waitMs) {}

DesktopCommand::~DesktopCommand() = default;

void DesktopCommand::forgetFinished()
{
    std::erase_if(m_earlier, [](const std::unique_ptr<QProcess> &p) { return p->state() == QProcess::NotRunning; });
}

DesktopCommand::Outcome DesktopCommand::run(const QStringList &arguments)
{
    forgetFinished();
    Outcome out;
    const QString exe = QStandardPaths::findExecutable(m_program);
    if (exe.isEmpty())
        return out;

    auto p = std::make_unique<QProcess>();
    p->setProgram(exe);
    p->setArguments(arguments);
    p->setStandardInputFile(QProcess::nullDevice());
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    // Its own session and process group: what it starts can be ended with
    // it, and a terminal's Ctrl+C meant for us does not reach it.
    p->setChildProcessModifier([] { ::setsid(); });
    p->start();
    if (!p->waitForStarted()) {
        out.kind = Outcome::NoStart;
        return out;
    }
    // A new start makes the earlier one a stranger, as it is for endLast().
    if (m_last && m_last->state() != QProcess::NotRunning)
        m_earlier.push_back(std::move(m_last));
    m_last.reset();
    if (p->waitForFinished(m_waitMs)) {
        out.kind = p->exitStatus() == QProcess::NormalExit ? Outcome::Exited : Outcome::Crashed;
        out.exitCode = p->exitCode();
        return out;
    }
    out.kind = Outcome::Running;
    m_last = std::move(p);
    return out;
}

void DesktopCommand::endLast()
{
    if (!m_last || m_last->state() != QProcess::Running)
        return;
    const qint64 group = m_last->processId();
    ::kill(pid_t(-group), SIGTERM);
    if (!m_last->waitForFinished(1000)) {
        ::kill(pid_t(-group), SIGKILL);
        m_last->waitForFinished(1000);
    }
    m_last.reset();
}

} // namespace orvex
