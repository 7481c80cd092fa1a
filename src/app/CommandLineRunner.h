#pragma once

#include "app/CommandState.h"
#include "base/Platform.h"
#include "base/Settings.h"
#include "document/CaptureSession.h"

#include <QString>
#include <QStringList>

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
};

// The command line: parsed once after start-up, its settings applied, its
// capture or send started; "/s" and "/x" are carried out when the capture
// or send has finished.
class CommandLineRunner {
public:
    CommandLineRunner(Platform &platform, Settings &settings, CaptureSession &session, SaveController &saving,
                      CommandLineShell &shell);

    void RunCommandLine(const QStringList &arguments, int workAreaHeight, const QString &exeFolder);
    // After a capture: "/s" saves (a desktop capture first takes "/p"'s
    // part), "/x" ends the program.
    void captureFinished(bool takePartRectangle, int workAreaHeight);
    // After a send: "/x" ends the program.
    void sendFinished(bool failed = false);

    // "/h": the toolbox stays hidden after captures.
    bool HideEditorOnCapture = false;
    QString CommandLine;
    // A save the command line asked for wrote nothing: "/x" then ends the
    // program with a non-zero status, so scripts can tell.
    bool CommandLineSaveFailed = false;

private:
    Platform &m_platform;
    Settings &m_settings;
    CaptureSession &m_session;
    SaveController &m_saving;
    CommandLineShell &m_shell;
};

} // namespace orvex
