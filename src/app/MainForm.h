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
class CaptureController;
class CaptureViewController;
class SaveController;
class EffectsController;
class TrayMenus;
class KeyFilter;
class HotKeyController;
class CommandLineRunner;
class SecondStarts;
class ClipboardController;
class PrintController;

// The windows created at start, in their creation order after the main window.
// The command line help and the options dialog are built when first asked
// for (through the handle, as if it were a pointer).
struct AppWindows {
    TRotateForm *RotateForm = nullptr;
    LazyWindow<TFormHelp> FormHelp;
    TDepositForm *DepositForm = nullptr;
    THunterForm *HunterForm = nullptr;
    LazyWindow<TOptionForm> OptionForm;
    TFormPreview *FormPreview = nullptr;
    TZoomForm *ZoomForm = nullptr;
    TEditorForm *EditorForm = nullptr;
};

// Raised during start-up when the program cannot go on (shown, then the
// program ends).
struct StartupError {
    QString message;
};

// The composition root: it creates the subsystems' controllers, owns the
// tray and the menus, and is the window the capture view is shown in
// (hidden while idle).  Commands are run by the controllers; the handlers
// below are forwards under the names the flows use.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    TMainForm(Platform &platform, QStringList arguments, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Connects the windows program entry creates after this one.
    void setWindows(const AppWindows &windows);
    // Runs once the event loop runs: the deferred command line.
    void start();

    // Runs a command of the menus, keys or hot keys.
    void runCommand(Command command);
    void TrayNotify(QSystemTrayIcon::ActivationReason reason);
    void CloseItem1Click();
    void EndSession();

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

    // The subsystems (read by tests and by later subsystems' wiring).
    const CaptureSession &session() const { return m_session; }
    CaptureController &capture() const;
    // The help window, once Help has opened it.
    THelpWindow *helpWindow() const { return m_help.get(); }
    CaptureViewController &view() const;
    SaveController &saving() const;
    ClipboardController &clipboard() const { return *m_clipboard; }
    EffectsController &effects() const;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Shell;
    friend class Shell;
    class OptionsHostImpl;
    friend class OptionsHostImpl;

    void LoadSettings();
    void ApplySettings();
    void HelpItem1Click();
    void AboutItem1Click();
    void OptionsItem1Click();
    void setBackgroundColour(Colour colour);
    void PopupMenu2Popup();
    // A button of the toolbox's Goodies panel, by its name.
    void runGoody(const QString &name);
    void showView(const QRect &bounds, bool coverDocks);
    bool ownWindowInFront(NativeWindow target);
    bool activateWindowTitled(const QString &title);
    void bringToForeground();
    void activateEditor();
    void endProgramNow();
    void popupTrayMenu();
    // Command lines handed over by second starts run here.
    void listenToSecondStarts();

    Platform &m_platform;
    QStringList m_arguments;
    Settings m_settings;
    CaptureSession m_session;
    AppWindows m_windows;
    QString m_exeFolder;
    DialogMarker m_openDialog = DialogMarker::None;
    bool m_hunterOpen = false;
    bool m_quitting = false;
    std::unique_ptr<Shell> m_shell;
    std::unique_ptr<OptionsHostImpl> m_optionsHost;
    std::unique_ptr<TrayMenus> m_menus;
    std::unique_ptr<CaptureController> m_capture;
    std::unique_ptr<CaptureViewController> m_view;
    std::unique_ptr<SaveController> m_saving;
    std::unique_ptr<EffectsController> m_effects;
    std::unique_ptr<KeyFilter> m_keys;
    std::unique_ptr<HotKeyController> m_hotKeys;
    std::unique_ptr<CommandLineRunner> m_commandLine;
    std::unique_ptr<ClipboardController> m_clipboard;
    std::unique_ptr<PrintController> m_print;
    std::unique_ptr<SecondStarts> m_secondStarts;
    std::unique_ptr<THelpWindow> m_help;
};

} // namespace orvex
