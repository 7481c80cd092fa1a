/*
 * Starts a helper found on the PATH with the given arguments and waits up to m_waitMs for it to
 * end, then reports what happened as an Outcome. A run still going after the wait is moved into
 * m_running, which owns its QProcess from then on. forgetFinished prunes ended runs at the start
 * of run and of isRunningWith, so isRunningWith sees only runs that outlived their wait and are
 * still going.
 */
#include "platform/linux/DesktopCommand.h"

#include "platform/linux/SessionBus.h"

#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

#include <unistd.h>

namespace orvex {

DesktopCommand::DesktopCommand(QString program, int waitMs) : m_program(std::move(program)), m_waitMs(waitMs) {}

DesktopCommand::~DesktopCommand() = default;

void DesktopCommand::forgetFinished()
{
    // Only processes that have ended are erased, so no QProcess is destroyed while its program
    // still runs.
    std::erase_if(m_running, [](const std::unique_ptr<QProcess> &p) { return p->state() == QProcess::NotRunning; });
}

bool DesktopCommand::isRunningWith(const QString &argument)
{
    forgetFinished();
    return std::any_of(m_running.begin(), m_running.end(),
                       [&](const std::unique_ptr<QProcess> &p) { return p->arguments().contains(argument); });
}

DesktopCommand::Outcome DesktopCommand::run(const QStringList &arguments)
{
    forgetFinished();
    Outcome out;
    // Empty when the program is not on the PATH; out then keeps its default kind, Missing.
    const QString exe = QStandardPaths::findExecutable(m_program);
    if (exe.isEmpty())
        return out;

    auto p = std::make_unique<QProcess>();
    p->setProgram(exe);
    p->setArguments(arguments);
    p->setProcessEnvironment(desktopEnvironment());
    p->setStandardInputFile(QProcess::nullDevice());
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    // Its own session: a terminal's Ctrl+C meant for us does not reach it.
    p->setChildProcessModifier([] { ::setsid(); });
    p->start();
    if (!p->waitForStarted()) {
        out.kind = Outcome::NoStart;
        return out;
    }
    if (p->waitForFinished(m_waitMs)) {
        out.kind = p->exitStatus() == QProcess::NormalExit ? Outcome::Exited : Outcome::Crashed;
        out.exitCode = p->exitCode();
        return out;
    }
    // Still running: it has handed the request on; kept until it ends.
    out.kind = Outcome::Running;
    m_running.push_back(std::move(p));
    return out;
}

} // namespace orvex
