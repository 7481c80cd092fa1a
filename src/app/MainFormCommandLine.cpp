#include "app/CommandLine.h"
#include "app/FormHelp.h"
#include "app/MainForm.h"
#include "base/WindowHints.h"

#include <QDir>

namespace orvex {

void TMainForm::RunCommandLine()
{
    CommandLineEnvironment env;
    const QSize screen = m_platform.screen->screenSize();
    env.screenWidth = screen.width();
    env.screenHeight = screen.height();
    env.workAreaHeight = WorkAreaHeight;
    env.workingDirectory = QDir::currentPath();
    env.defaultFolder = ExeFolder;
    const CommandLineRequest r = parseCommandLine(m_arguments, env);

    CommandLine = r.commandLine;
    if (r.showHelp && windows.FormHelp) {
        // A tray program's windows stay out of the taskbar.
        keepOffTaskbar(*m_platform.windowHints, windows.FormHelp);
        windows.FormHelp->show();
        windows.FormHelp->raise();
        windows.FormHelp->activateWindow();
    }
    applyCommandLine(r, settings);
    Output.ShowBmpOptions = Output.ShowJpgOptions = Output.ShowGifOptions = Output.ShowPngOptions =
        r.showOptionDialogs;
    if (r.hideEditorOnCapture)
        HideEditorOnCapture = true;
    if (r.prepareSaveDialog) {
        const SaveDialogPreset preset = saveDialogPreset(settings);
        SaveDialogFolder = preset.folder;
        SaveDialogFileName = preset.fileName;
        SaveDialogFilterIndex = preset.filterIndex;
    }
    // The menus show the delay the command line may have set.
    HotKeyCaptions();

    switch (r.action) {
    case CommandLineAction::SendActiveWindow:
    case CommandLineAction::SendPart:
        // The request has already set SendActiveWindow and the part's edges.
        SendItemClick();
        break;
    case CommandLineAction::CaptureActiveWindow:
        CaptureClick();
        break;
    case CommandLineAction::CaptureDesktop:
        CatchScreenClick();
        break;
    case CommandLineAction::None:
        // Kept for the next capture or send, which carries out "/s" and "/x".
        break;
    }
}

} // namespace orvex
