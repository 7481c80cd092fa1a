#pragma once

#include "base/Command.h"
#include "base/Platform.h"
#include "base/Settings.h"
#include "base/ShellPort.h"
#include "document/CaptureSession.h"

#include <QObject>
#include <QRect>

class QTimer;

namespace orvex {

// What the capture commands ask of the main window.
class CaptureShell : public ShellPort {
public:
    // The capture phase changed: the menus follow it.
    virtual void commandsChanged() = 0;
    // Shows the session's desktop picture over `area` (full screen above the
    // docks when coverDocks).
    virtual void showDesktopView(const QRect &area, bool coverDocks) = 0;
    // Shows the session's window picture in its layout, for picking.
    virtual void showWindowView(const WindowGrabLayout &layout) = 0;
    // The frame shows its hints while a window is picked.
    virtual void setPickHints(bool on) = 0;
    // A desktop capture is on the screen: the toolbox comes up.
    virtual void showToolbox() = 0;
    // The capture is undone: the view and every window over it go away.
    virtual void endView() = 0;
    // Whether one of our own windows is the one in front (then the taskbar,
    // or the desktop, stands for "the active window").
    virtual bool ownWindowInFront(NativeWindow window) = 0;
    // A capture is shown (the command line's "/s" and "/x" follow);
    // takePartRectangle: a desktop capture takes the command line's part.
    virtual void captureFinished(bool takePartRectangle) = 0;
    // Writes a sent picture under the next quick-save name, through the
    // format's option dialog unless quick saving; false on a failure that
    // was shown (a cancelled dialog is no failure).
    virtual bool writeSentPicture(QImage picture) = 0;
    // A send ended (the command line's "/x" follows); `failed`: the picture
    // could not be written (the error was shown).
    virtual void sendFinished(bool failed) = 0;
    // A message box with the program's caption.
    virtual void showError(const QString &text, bool yesButton) = 0;
    // A question with "Yes" and "No"; true for "Yes".
    virtual bool confirm(const QString &text) = 0;
    // The screen could not be read (the desktop refused); the capture is
    // over before it was shown (the command line's "/x" follows).
    virtual void captureFailed() = 0;
};

// The capture commands: desktop and active-window captures with their
// countdown, "Undo capture" and "Send to file".  It owns the capture
// session; screen copies are asked for and continue when delivered.
class CaptureController : public QObject {
    Q_OBJECT
public:
    CaptureController(Platform &platform, const Settings &settings, CaptureSession &session, CaptureShell &shell,
                      QObject *parent = nullptr);

    // Capture Desktop, Capture active window, Send to file, Undo capture.
    void registerCommands(CommandRegistry &commands);

    void CatchScreenClick();
    void CaptureClick();
    void CountdownTick();
    void UndoClick();
    void SendItemClick();

    bool sendInProgress() const { return m_sending; }
    bool countdownActive() const;
    // The work area's height (the desktop capture's height without the taskbar).
    int workAreaHeight() const { return m_workAreaHeight; }

private:
    void takeCursorPicture();
    void startCountdown();
    void DesktopGrab();
    void WindowGrab();
    void deliverDesktop(const QRect &area, QImage shot);
    void deliverWindow(const QRect &window, const QVector<WindowInfo> &tree, QImage shot);
    void finishSend(bool failed);
    void deliverSend(const QRect &source, const QRect &visible, QImage shot);
    void grabFailed();
    void endSend();

    Platform &m_platform;
    const Settings &m_settings;
    CaptureSession &m_session;
    CaptureShell &m_shell;
    QTimer *m_timer = nullptr;
    int m_workAreaHeight = 0;
    bool m_sending = false;
    // A grab asked for and not yet delivered.
    bool m_grabPending = false;
};

} // namespace orvex
