#pragma once

#include "app/CommandState.h"
#include "base/Platform.h"
#include "base/Settings.h"
#include "document/CaptureSession.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvex {

class SaveController;

// What the command line asks of the main window.
class CommandLineShell {
public:
    virtual ~CommandLineShell() = default;
    virtual void showHelpWindow() = 0;
    // Runs a capture or send command at once.
    virtual void runNow(Command command) = 0;
    // The selection frame follows the session's selection.
    virtual void applyFrame() = 0;
    // "/x": ends at once, without writing the settings.
    virtual void exitNow() = 0;
    // The menus show the delay the command line may have set.
    virtual void settingsChanged() = 0;
    // "/s": the capture view's Save.
    virtual void saveCapture() = 0;
    // A second start's "/x": its capture is over, this program goes on.
    virtual void endCapture() {}
};

// The command line: parsed once after start-up, its settings applied, its
// capture or send started; "/s" and "/x" are carried out when the capture
// or send has finished.
class CommandLineRunner {
public:
    CommandLineRunner(Platform &platform, Settings &settings, CaptureSession &session, SaveController &saving,
                      CommandLineShell &shell);

    // Relative targets are taken from workingDirectory (empty: the
    // program's own).
    void RunCommandLine(const QStringList &arguments, int workAreaHeight, const QString &exeFolder,
                        const QString &workingDirectory = {});
    // A command line that a second start handed over, run like one's own,
    // except that its "/x" ends the second start and this program goes on
    // (the capture is ended instead).  `done` gets the second start's exit
    // status once the capture or send it started has finished, at once when
    // it starts none.
    void RunHandedOver(const QStringList &arguments, const QString &workingDirectory, int workAreaHeight,
                       const QString &exeFolder, std::function<void(int)> done);
    // The handed-over command's capture was undone before it finished.
    void abandonHandedOver();
    bool handedOverRunning() const { return bool(m_handedOverDone); }
    // After a capture: "/s" saves (a desktop capture first takes "/p"'s
    // part), "/x" ends the program.
    void captureFinished(bool takePartRectangle, int workAreaHeight);
    // After a send: "/x" ends the program.
    void sendFinished(bool failed = false);
    // A capture whose screen copy failed: "/x" ends the program, as a
    // failure.
    void captureFailed();

    // The running command line saves its capture without a dialog and then
    // ends the program: nobody would see the view, so it is not shown.
    bool endsUnseen() const;

    // "/h": the toolbox stays hidden after captures.
    bool HideEditorOnCapture = false;
    QString CommandLine;
    // A save the command line asked for wrote nothing: "/x" then ends the
    // program with a non-zero status, so scripts can tell.
    bool CommandLineSaveFailed = false;

private:
    void endOrGoOn();
    void finishHandedOver(int status);

    // What a command line changes in the settings, kept from before a
    // second start's command: it is the user's key binding in place of a
    // hot key, and a hot key leaves the settings alone.
    struct CommandLineSettings {
        bool QuickSaving, WithTaskBar, WithCursor, SoundOn, SendActiveWindow;
        QString QuickSavePath, QuickSaveName;
        int DefaultFormat, CaptureDelay, PartLeft, PartTop, PartRight, PartBottom;
        bool ShowBmp, ShowJpg, ShowGif, ShowPng;
    };
    CommandLineSettings keptSettings() const;
    void restoreSettings(const CommandLineSettings &kept);
    std::optional<CommandLineSettings> m_settingsBefore;

    // The kept command line came from a second start.
    bool m_fromSecondStart = false;
    std::function<void(int)> m_handedOverDone;
    bool m_hideEditorBefore = false;

    Platform &m_platform;
    Settings &m_settings;
    CaptureSession &m_session;
    SaveController &m_saving;
    CommandLineShell &m_shell;
};

} // namespace orvex
