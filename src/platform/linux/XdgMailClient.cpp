/*
 * Sends mail by running xdg-email through DesktopCommand and turns how that run went into a
 * MailClient result.
 */
#include "platform/linux/XdgMailClient.h"

#include <QFileInfo>

namespace orvex {

XdgMailClient::XdgMailClient(QString program, int waitMs) : m_command(std::move(program), waitMs) {}

MailClient::Result XdgMailClient::send(const QString &subject, const QString &body, const QString &attachment)
{
    // xdg-utils' code for "no program to handle this".
    constexpr int kNoMethod = 3;
    // The attachment goes as an absolute path, the same form mayStillRead later looks for among
    // the running command's arguments.
    const DesktopCommand::Outcome r = m_command.run({QStringLiteral("--subject"), subject, QStringLiteral("--body"),
                                                     body, QStringLiteral("--attach"),
                                                     QFileInfo(attachment).absoluteFilePath()});
    switch (r.kind) {
    case DesktopCommand::Outcome::Missing: return Result::NoMailSystem;
    case DesktopCommand::Outcome::Running: return Result::Sent;
    case DesktopCommand::Outcome::Exited:
        if (r.exitCode == 0)
            return Result::Sent;
        // E.g. exit code 3 gives NoMailSystem; 1 or 2 give Failed.
        return r.exitCode == kNoMethod ? Result::NoMailSystem : Result::Failed;
    case DesktopCommand::Outcome::NoStart:
    // A command that could not start or crashed falls through to Failed.
    case DesktopCommand::Outcome::Crashed: break;
    }
    return Result::Failed;
}

bool XdgMailClient::mayStillRead(const QString &attachment)
{
    return m_command.isRunningWith(QFileInfo(attachment).absoluteFilePath());
}

} // namespace orvex
