#pragma once

#include "app/CommandState.h"
#include "app/LazyWindow.h"
#include "base/Platform.h"
#include "base/Settings.h"
#include "document/CaptureSession.h"

#include <QStringList>
#include <QSystemTrayIcon>
#include <QWidget>

#include <memory>

class QTimer;

namespace orvex {

class TEditorForm;
class TZoomForm;
class THunterForm;
class TOptionForm;
class TDepositForm;
class TRotateForm;
class TFormPreview;
class TFormHelp;
class THelpWindow;
class AppPictureOutputs;
class CaptureController;
class CaptureViewController;
class CaptureViewOutputs;
class ClipboardController;
class CommandLineRunner;
class CommandRouter;
class EffectsController;
class HotKeyController;
class HunterController;
class KeyFilter;
class OcrWiring;
class RotateController;
class SaveController;
class SecondStarts;
class TrayMenus;
struct ShellAdapters;

// The program's later windows.  Each is built when first asked for
// (through the handle, as if it were a pointer): a capture saved from the
// command line shows none of them and should not pay for them.  Code that
// only looks at a window that may not exist yet asks `created()`.
struct AppWindows {
    LazyWindow<TRotateForm> RotateForm;
    LazyWindow<TFormHelp> FormHelp;
    LazyWindow<TDepositForm> DepositForm;
    LazyWindow<THunterForm> HunterForm;
    LazyWindow<TOptionForm> OptionForm;
    LazyWindow<TFormPreview> FormPreview;
    LazyWindow<TZoomForm> ZoomForm;
    LazyWindow<TEditorForm> EditorForm;
};

// Raised during start-up when the program cannot go on (shown, then the
// program ends).
struct StartupError {
    QString message;
};

// The composition root: it creates the subsystems' controllers, lets each
// register the commands it serves, owns the tray and the menus, and is the
// window the capture view is shown in (hidden while idle).
class TMainForm : public QWidget {
    Q_OBJECT
public:
    TMainForm(Platform &platform, QStringList arguments, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Connects the windows program entry creates after this one; empty
    // windows let go of them again (before they are destroyed).
    void setWindows(const AppWindows &windows);
    // Runs once the event loop runs: the deferred command line.
    void start();

    // Runs a command as a key would: only while its item is enabled.
    void runCommand(Command command);
    void TrayNotify(QSystemTrayIcon::ActivationReason reason);
    void CloseItem1Click();
    void EndSession();
    // Exit has begun: windows closing now must not take anything back.
    bool quitting() const { return m_quitting; }

    // Settings of the running program (the options dialog edits them).
    Settings &settings();
    void SaveSettings();
    void ApplyMenuSettings(bool afterOptions = false);
    // The Hunter's window holds the capture commands while it is up.
    void setHunterOpen(bool open);

    // The command state now, and the menus it is applied to.
    CommandState commandState() const;
    void refreshCommands();
    TrayMenus &menus() const;
    CommandRouter &commands() const { return *m_router; }

    // The window's own part of a capture: shown over `pixels` (full screen
    // above the docks when `coverDocks`), and hidden again with every
    // window that floats over it.
    void showView(const QRect &pixels, bool coverDocks);
    void hideView();
    bool ownWindowInFront(NativeWindow target);
    void bringToForeground();
    void activateEditor();
    // The tray icon and the hot keys: at start for a program that stays;
    // for a command line that ends by itself only once its run lasts (a
    // countdown, a window or dialog of ours shown, a capture on its way).
    void enterTray();
    bool inTray() const { return m_inTray; }
    // The command line's "/?".
    void showCommandLineHelp();
    // The command line's "/x": ends at once, the settings not written.
    void endProgramNow();

    // The subsystems (read by the shell adapters, by tests and by later
    // subsystems' wiring).
    const CaptureSession &session() const { return m_session; }
    CaptureController &capture() const { return *m_capture; }
    // The help window, once Help has opened it.
    THelpWindow *helpWindow() const { return m_help.get(); }
    CaptureViewController &view() const { return *m_view; }
    CaptureViewOutputs &viewOutputs() const { return *m_viewOutputs; }
    SaveController &saving() const { return *m_saving; }
    ClipboardController &clipboard() const { return *m_clipboard; }
    EffectsController &effects() const { return *m_effects; }
    CommandLineRunner &commandLine() const { return *m_commandLine; }
    HotKeyController &hotKeys() const { return *m_hotKeys; }
    AppPictureOutputs &outputs() const { return *m_outputs; }
    OcrWiring &ocr() const { return *m_ocr; }
    // The controllers over the later windows, built with their windows on
    // first use (null while no window is connected); the outputs keep those
    // of printing and the depository.
    RotateController *rotate();
    HunterController *hunter();
    // The capture view's toolbox, built and wired on first use.
    TEditorForm *toolbox();
    DialogMarkerPort &markers() const;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class OptionsHostImpl;
    friend class OptionsHostImpl;

    void registerCommands(CommandRegistry &commands);
    void LoadSettings();
    void ApplySettings();
    void HelpItem1Click();
    void AboutItem1Click();
    void OptionsItem1Click();
    void setBackgroundColour(Colour colour);
    void PopupMenu2Popup();
    bool activateWindowTitled(const QString &title);
    void popupTrayMenu();
    // Command lines handed over by second starts run here.
    void listenToSecondStarts();
    // While the tray waits: the toolbox and the view's window made ready,
    // so that the first capture shows as quickly as later ones.
    void warmUpWhenIdle();
    void warmUp();
    // A view hidden for a while gives its window's pixels back.
    void releaseViewWhenIdle();

    Platform &m_platform;
    QStringList m_arguments;
    Settings m_settings;
    CaptureSession m_session;
    AppWindows m_windows;
    QString m_exeFolder;
    bool m_hunterOpen = false;
    bool m_quitting = false;
    bool m_inTray = false;
    // A command line that ends by itself enters the tray only if it lasts.
    bool m_trayDeferred = false;
    bool m_warmedUp = false;
    QTimer *m_viewRelease = nullptr;
    std::unique_ptr<TrayMenus> m_menus;
    std::unique_ptr<CommandRouter> m_router;
    std::unique_ptr<ShellAdapters> m_shells;
    std::unique_ptr<OptionsHostImpl> m_optionsHost;
    std::unique_ptr<CaptureController> m_capture;
    std::unique_ptr<CaptureViewController> m_view;
    std::unique_ptr<SaveController> m_saving;
    std::unique_ptr<ClipboardController> m_clipboard;
    std::unique_ptr<AppPictureOutputs> m_outputs;
    std::unique_ptr<CaptureViewOutputs> m_viewOutputs;
    std::unique_ptr<EffectsController> m_effects;
    std::unique_ptr<OcrWiring> m_ocr;
    std::unique_ptr<CommandLineRunner> m_commandLine;
    std::unique_ptr<KeyFilter> m_keys;
    std::unique_ptr<HotKeyController> m_hotKeys;
    // The controllers over windows created after this one (the outputs
    // keep those of printing and the depository).
    std::unique_ptr<RotateController> m_rotate;
    std::unique_ptr<HunterController> m_hunter;
    std::unique_ptr<SecondStarts> m_secondStarts;
    std::unique_ptr<THelpWindow> m_help;
};

} // namespace orvex
