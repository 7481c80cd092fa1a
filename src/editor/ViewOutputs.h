#pragma once

#include "base/Command.h"
#include "base/PictureOutputs.h"
#include "base/Settings.h"

namespace orvex {

class CaptureViewController;

// What the view's ways out ask of the main window.
class ViewOutputsShell {
public:
    virtual ~ViewOutputsShell() = default;
    // The view comes in front of other programs' windows before a save.
    virtual void bringToForeground() = 0;
    // After a copy the toolbox takes the keys again.
    virtual void activateEditor() = 0;
    // After a save or a mail the toolbox comes back, unless the command line
    // keeps it hidden.
    virtual void afterViewSave() = 0;
};

// The capture view's selection on its way out: Save (quick, or through the
// save and option dialogs), Copy, Print and Send e-mail of the menus and
// their keys all hand it to the PictureOutputs, as the other windows do.
class CaptureViewOutputs {
public:
    CaptureViewOutputs(const Settings &settings, CaptureViewController &view, PictureOutputs &outputs,
                       ViewOutputsShell &shell);

    // Save, Copy, Print and Send e-mail.
    void registerCommands(CommandRegistry &commands);

    // Also the command line's "/s" after a capture.
    void SaveItem2Click();
    void CopyItem2Click();
    void PrintItem2Click();
    void SendmailClick();

private:
    const Settings &m_settings;
    CaptureViewController &m_view;
    PictureOutputs &m_outputs;
    ViewOutputsShell &m_shell;
};

} // namespace orvex
