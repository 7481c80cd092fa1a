/*
 * Turns a start's arguments into work for the running program. RunCommandLine parses them against
 * the current screen and folders, writes the settings and the output-option flags, and starts the
 * requested capture or send through the shell. The kept CommandLine is read again when that
 * capture or send reports back through captureFinished, captureFailed or sendFinished; each of
 * these carries out "/s" where it applies and ends in endOrGoOn, which handles "/x". Arguments
 * handed over by a second start go through RunHandedOver, which snapshots the settings when a
 * command is present and later restores them in finishHandedOver, reporting an exit status through
 * the stored callback.
 */
#include "app/CommandLineRunner.h"

#include "app/CommandLine.h"
#include "output/SaveController.h"

#include <QDir>

#include <utility>

namespace orvex {

CommandLineRunner::CommandLineRunner(Platform &platform, Settings &settings, CaptureSession &session,
                                     SaveController &saving, CommandLineShell &shell)
    : m_platform(platform), m_settings(settings), m_session(session), m_saving(saving), m_shell(shell)
{}

void CommandLineRunner::RunCommandLine(const QStringList &arguments, int workAreaHeight, const QString &exeFolder,
                                       const QString &workingDirectory)
{
    CommandLineEnvironment env;
    const QSize screen = m_platform.screen->screenSize();
    env.screenWidth = screen.width();
    env.screenHeight = screen.height();
    env.workAreaHeight = workAreaHeight;
    // An empty workingDirectory falls back to the process's current folder, against which relative
    // targets are resolved.
    env.workingDirectory = workingDirectory.isEmpty() ? QDir::currentPath() : workingDirectory;
    env.defaultFolder = exeFolder;
    env.homeFolder = QDir::homePath();
    const CommandLineRequest r = parseCommandLine(arguments, env);

    CommandLine = r.commandLine;
    // Errors go to standard error only while a command line is kept; endOrGoOn and
    // abandonHandedOver switch this off again when they clear it.
    m_saving.ErrorsToStandardError = !CommandLine.isEmpty();
    if (r.showHelp)
        m_shell.showHelpWindow();
    // The settings are applied before the preset is built, so saveDialogPreset reads the folder,
    // name and format that this command line just set.
    applyCommandLine(r, m_settings);
    OutputOptions &out = m_saving.Output;
    // All four flags are written on every run, so a run without "/woff" turns the dialogs back on.
    out.ShowBmpOptions = out.ShowJpgOptions = out.ShowGifOptions = out.ShowPngOptions = r.showOptionDialogs;
    // The flag is only ever raised here; for a handed-over run, m_hideEditorBefore brings back the
    // earlier value when that run ends.
    if (r.hideEditorOnCapture)
        HideEditorOnCapture = true;
    if (r.prepareSaveDialog) {
        const SaveDialogPreset preset = saveDialogPreset(m_settings);
        m_saving.presetDialog(preset.folder, preset.fileName, preset.filterIndex);
    }
    // Called before the command runs, so the menus already show the new delay when the capture
    // starts.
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
        finishHandedOver(0);
        break;
    }
}

// Snapshot of exactly the fields that restoreSettings writes back; any field applyCommandLine may
// change must appear in both.
CommandLineRunner::CommandLineSettings CommandLineRunner::keptSettings() const
{
    const Settings &s = m_settings;
    const OutputOptions &o = m_saving.Output;
    return {s.QuickSaving,   s.WithTaskBar,    s.WithCursor,     s.SoundOn,        s.SendActiveWindow, s.QuickSavePath,
            s.QuickSaveName, s.DefaultFormat,  s.CaptureDelay,   s.PartLeft,       s.PartTop,          s.PartRight,
            s.PartBottom,    o.ShowBmpOptions, o.ShowJpgOptions, o.ShowGifOptions, o.ShowPngOptions};
}

void CommandLineRunner::restoreSettings(const CommandLineSettings &k)
{
    Settings &s = m_settings;
    s.QuickSaving = k.QuickSaving;
    s.WithTaskBar = k.WithTaskBar;
    s.WithCursor = k.WithCursor;
    s.SoundOn = k.SoundOn;
    s.SendActiveWindow = k.SendActiveWindow;
    s.QuickSavePath = k.QuickSavePath;
    s.QuickSaveName = k.QuickSaveName;
    s.DefaultFormat = k.DefaultFormat;
    s.CaptureDelay = k.CaptureDelay;
    s.PartLeft = k.PartLeft;
    s.PartTop = k.PartTop;
    s.PartRight = k.PartRight;
    s.PartBottom = k.PartBottom;
    OutputOptions &o = m_saving.Output;
    o.ShowBmpOptions = k.ShowBmp;
    o.ShowJpgOptions = k.ShowJpg;
    o.ShowGifOptions = k.ShowGif;
    o.ShowPngOptions = k.ShowPng;
    m_shell.settingsChanged();
}

void CommandLineRunner::RunHandedOver(const QStringList &arguments, const QString &workingDirectory, int workAreaHeight,
                                      const QString &exeFolder, std::function<void(int)> done)
{
    // Switches without a command stay for the next capture, as on a start
    // of one's own; a command's switches are for that command only.
    if (parseCommandLine(arguments, CommandLineEnvironment{}).action != CommandLineAction::None)
        m_settingsBefore = keptSettings();
    m_fromSecondStart = true;
    m_handedOverDone = std::move(done);
    // Saved before RunCommandLine, which may raise HideEditorOnCapture for "/c" with "/x".
    m_hideEditorBefore = HideEditorOnCapture;
    CommandLineSaveFailed = false;
    RunCommandLine(arguments, workAreaHeight, exeFolder, workingDirectory);
}

void CommandLineRunner::abandonHandedOver()
{
    // Only a handed-over run is abandoned; the program's own kept command line is left untouched.
    if (!m_fromSecondStart)
        return;
    CommandLine.clear();
    m_saving.ErrorsToStandardError = false;
    m_fromSecondStart = false;
    HideEditorOnCapture = m_hideEditorBefore;
    // An abandoned capture reports status 1 to the second start.
    finishHandedOver(1);
}

void CommandLineRunner::finishHandedOver(int status)
{
    // std::exchange empties the snapshot, so the settings are restored at most once per
    // handed-over command.
    if (std::optional<CommandLineSettings> kept = std::exchange(m_settingsBefore, std::nullopt))
        restoreSettings(*kept);
    // The callback is moved out and cleared before it is called, so it runs at most once and
    // handedOverRunning is already false while it runs.
    if (auto done = std::move(m_handedOverDone)) {
        m_handedOverDone = nullptr;
        done(status);
    }
}

bool CommandLineRunner::endsUnseen() const
{
    // A second start's "/x" ends only that start; this program goes on
    // and closes its capture as it always has.
    return !CommandLine.isEmpty() && !m_fromSecondStart && m_settings.QuickSaving && commandLineSaves(CommandLine) &&
           commandLineExits(CommandLine);
}

void CommandLineRunner::endOrGoOn()
{
    const bool exits = commandLineExits(CommandLine);
    // The program's own "/x" exits at once; the kept state isn't cleared because the program ends.
    if (exits && !m_fromSecondStart) {
        m_shell.exitNow();
        return;
    }
    // Copied before the member is cleared, because the branch below still needs it.
    const bool fromSecondStart = m_fromSecondStart;
    CommandLine.clear();
    m_saving.ErrorsToStandardError = false;
    m_fromSecondStart = false;
    if (fromSecondStart) {
        // "/x" ended only the second start; here the capture it made ends,
        // and the toolbox shows again on the next one.
        HideEditorOnCapture = m_hideEditorBefore;
        if (exits)
            m_shell.endCapture();
        // Status 1 when a capture failed or a requested save wrote nothing; otherwise 0.
        finishHandedOver(CommandLineSaveFailed ? 1 : 0);
        CommandLineSaveFailed = false;
    }
}

void CommandLineRunner::captureFinished(bool takePartRectangle, int workAreaHeight)
{
    if (CommandLine.isEmpty())
        return;
    if (commandLineSaves(CommandLine)) {
        // The edges start as the current selection, so the selection is kept when no "/p" switch
        // is present. For "/pl=10 /pr=5" with a 1920-wide screen and a 1040-pixel vertical limit,
        // the part becomes left 5, top 0, right 10, bottom 1040, and Shape1 gets the bounds {5, 0,
        // 5, 1040}.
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
        // A save that leaves FilesWritten unchanged counts as a failure, which later gives "/x"
        // its non-zero status.
        const int written = m_saving.FilesWritten;
        m_shell.saveCapture();
        if (m_saving.FilesWritten == written)
            CommandLineSaveFailed = true;
    }
    endOrGoOn();
}

void CommandLineRunner::captureFailed()
{
    if (CommandLine.isEmpty())
        return;
    // The failure is recorded before endOrGoOn, so a handed-over run reports status 1.
    CommandLineSaveFailed = true;
    endOrGoOn();
}

void CommandLineRunner::sendFinished(bool failed)
{
    // Failures are counted only while a command line is kept; endOrGoOn still runs either way.
    if (failed && !CommandLine.isEmpty())
        CommandLineSaveFailed = true;
    endOrGoOn();
}

} // namespace orvex
