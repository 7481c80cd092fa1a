#include "platform/linux/XdgHelpViewer.h"

#include <QFileInfo>
#include <QUrl>

namespace orvex {

XdgHelpViewer::XdgHelpViewer(QString program, int waitMs) : m_command(std::move(program), waitMs) {}

bool XdgHelpViewer::show(const QString &helpFile)
{
    // An absolute path: a name starting with '-' would read as an option.
    const bool isUrl = QUrl(helpFile).scheme().size() > 1;
    const QString target = isUrl ? helpFile : QFileInfo(helpFile).absoluteFilePath();
    const DesktopCommand::Outcome r = m_command.run({target});
    return r.kind == DesktopCommand::Outcome::Running || (r.kind == DesktopCommand::Outcome::Exited && r.exitCode == 0);
}

void XdgHelpViewer::closeLast()
{
    m_command.endLast();
}

} // namespace orvex
