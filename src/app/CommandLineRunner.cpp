#include "app/CommandLineRunner.h"

#include "app/CommandLine.h"
#include "output/SaveController.h"

#include <QDir>

namespace orvex {

CommandLineRunner::CommandLineRunner(Platform &platform, Settings &settings, CaptureSession &session,
                                     SaveController &saving, CommandLineShell &shell)
    : m_platform(platform), m_settings(settings), m_session(session), m_saving(saving), m_shell(shell)
{}

void CommandLineRunner::RunCommandLine(const QStringList &arguments, int workAreaHeight, const QString &exeFolder)
{
    CommandLineEnvironment env;
    const QSize screen = m_platform.screen->screenSize();
    env.screenWidth = screen.width();
    env.screenHeight = screen.height();
    env.workAreaHeight = workAreaHeight;
    env.workingDirectory = QDir::currentPath();
    env.defaultFolder = exeFolder;
    env.homeFolder = QDir::homePath();
    const CommandLineRequest r = parseCommandLine(arguments, env);

    CommandLine = r.commandLine;
    m_saving.ErrorsToStandardError = !CommandLine.isEmpty();
    if (r.showHelp)
        m_shell.showHelpWindow();
    applyCommandLine(r, m_settings);
    OutputOptions &out = m_saving.Output;
    out.ShowBmpOptions = out.ShowJpgOptions = out.ShowGifOptions = out.ShowPngOptions = r.showOptionDialogs;
    if (r.hideEditorOnCapture)
        HideEditorOnCapture = true;
    if (r.prepareSaveDialog) {
        const SaveDialogPreset preset = saveDialogPreset(m_settings);
        m_saving.presetDialog(preset.folder, preset.fileName, preset.filterIndex);
    }
    m_shell.settingsChanged();

    switch (r.action) {
    case CommandLineAction::SendActiveWindow:
    case CommandLineAction::SendPart:
        // The request has already set SendActiveWindow and the part's edges.
        m_shell.runNow(Command::SendToFile);
        break;
    case CommandLineAction::CaptureActiveWindow: m_shell.runNow(Command::CaptureWindow); break;
    case CommandLineAction::CaptureDesktop: m_shell.runNow(Command::CaptureDesktop); break;
    case CommandLineAction::None:
        // Kept for the next capture or send, which carries out "/s" and "/x".
        break;
    }
}

void CommandLineRunner::captureFinished(bool takePartRectangle, int workAreaHeight)
{
    if (CommandLine.isEmpty())
        return;
    if (commandLineSaves(CommandLine)) {
        if (takePartRectangle) {
            const QSize screen = m_platform.screen->screenSize();
            CaptureViewState &view = m_session.View;
            PartRect part{view.selection.Left, view.selection.Top, view.selection.Right, view.selection.Bottom};
            if (readPartRectangle(CommandLine,
                                  partLimits(screen.width(), screen.height(), workAreaHeight, m_settings.WithTaskBar),
                                  part)) {
                view.selection.setRect(part.left, part.top, part.right, part.bottom);
                view.Shape1.bounds = {part.left, part.top, part.right - part.left, part.bottom - part.top};
                m_shell.applyFrame();
            }
        }
        const int written = m_saving.FilesWritten;
        m_shell.saveCapture();
        if (m_saving.FilesWritten == written)
            CommandLineSaveFailed = true;
    }
    if (commandLineExits(CommandLine)) {
        m_shell.exitNow();
        return;
    }
    CommandLine.clear();
    m_saving.ErrorsToStandardError = false;
}

void CommandLineRunner::sendFinished(bool failed)
{
    if (failed && !CommandLine.isEmpty())
        CommandLineSaveFailed = true;
    if (commandLineExits(CommandLine)) {
        m_shell.exitNow();
        return;
    }
    CommandLine.clear();
    m_saving.ErrorsToStandardError = false;
}

} // namespace orvex
