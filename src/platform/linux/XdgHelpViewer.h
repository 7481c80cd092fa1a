#pragma once

#include "base/HelpViewer.h"
#include "platform/linux/DesktopCommand.h"

namespace orvex {

// Opens the help in the desktop's browser through xdg-open.
//
// xdg-open either hands the file over and ends with 0 (desktops with a
// launcher), keeps running while the browser it started runs (plain window
// managers), or ends at once with an error (no browser: 3, no such file: 2).
// show() waits up to a second to tell these apart, so that "no browser" is
// reported instead of silently showing nothing.
class XdgHelpViewer : public HelpViewer {
public:
    explicit XdgHelpViewer(QString program = QStringLiteral("xdg-open"), int waitMs = 1000);

    bool show(const QString &helpFile) override;
    // Ends the browser that the last show() started and still waits for.
    void closeLast() override;

private:
    DesktopCommand m_command;
};

} // namespace orvex
