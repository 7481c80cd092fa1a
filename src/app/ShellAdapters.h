/*
 * Declares one adapter per controller port and TrayShell, which holds the open-dialog marker and
 * drives the tray. MarkersOf and TrayOf write the shared methods once: MarkersOf forwards
 * setOpenDialog and openDialog to a DialogMarkerPort, TrayOf adds tray-picture and countdown
 * forwarding to a ShellPort, and both mark them final so a concrete adapter cannot replace them.
 * Each adapter derives from TrayOf, MarkersOf or its port directly. The adapters hold the form,
 * menus and router by reference, so those must outlive ShellAdapters.
 */
#pragma once

// One small adapter per controller port: each answers its controller from
// the parts of the program it names, nothing more.

#include "app/CommandLineRunner.h"
#include "base/ShellPort.h"
#include "capture/CaptureController.h"
#include "clipboard/ClipboardController.h"
#include "depository/DepositoryController.h"
#include "editor/CaptureViewController.h"
#include "editor/ViewOutputs.h"
#include "effects/EffectsController.h"
#include "output/SaveController.h"

#include <functional>

namespace orvex {

// Only declared here; the adapters hold these by reference, so their full types are needed only in
// the source file.
class CommandRouter;
class TMainForm;
class TrayMenus;

// The tray picture and the open-dialog marker themselves.  Every change of
// the marker is reported, for the menus and keys to follow.
class TrayShell final : public ShellPort {
public:
    TrayShell(TrayMenus &menus, std::function<void()> markerChanged);

    void setTrayPicture(TrayPicture picture) override;
    void showCountdown(int seconds) override;
    void setOpenDialog(DialogMarker marker) override;
    // Returns the last marker set, None until setOpenDialog is first called.
    DialogMarker openDialog() const override { return m_marker; }

private:
    TrayMenus &m_menus;
    std::function<void()> m_markerChanged;
    DialogMarker m_marker = DialogMarker::None;
};

// A port's share of the marker (and of the tray), passed on to the one the
// main window keeps.
template <class Port>
class MarkersOf : public Port {
public:
    // The marker port is held by reference without ownership and must outlive the adapter.
    explicit MarkersOf(DialogMarkerPort &markers) : m_markers(markers) {}
    // Being final, neither method can be overridden by a concrete adapter, so every marker change
    // goes to the one port.
    void setOpenDialog(DialogMarker marker) final { m_markers.setOpenDialog(marker); }
    DialogMarker openDialog() const final { return m_markers.openDialog(); }

private:
    DialogMarkerPort &m_markers;
};

template <class Port>
class TrayOf : public MarkersOf<Port> {
public:
    // The same ShellPort serves both as the marker port given to MarkersOf and as the tray here,
    // so marker and tray calls reach one object.
    explicit TrayOf(ShellPort &tray) : MarkersOf<Port>(tray), m_tray(tray) {}
    void setTrayPicture(ShellPort::TrayPicture picture) final { m_tray.setTrayPicture(picture); }
    void showCountdown(int seconds) final { m_tray.showCountdown(seconds); }

private:
    ShellPort &m_tray;
};

// Answers the capture controller's requests for views, the toolbox, messages and completion; tray
// and marker calls come from TrayOf.
class CaptureShellAdapter final : public TrayOf<CaptureShell> {
public:
    CaptureShellAdapter(ShellPort &tray, TMainForm &form) : TrayOf(tray), f(form) {}

    void commandsChanged() override;
    void showDesktopView(const QRect &area, bool coverDocks) override;
    void showWindowView(const WindowGrabLayout &layout) override;
    void setPickHints(bool on) override;
    void showToolbox() override;
    void endView() override;
    bool ownWindowInFront(NativeWindow window) override;
    void captureFinished(bool takePartRectangle) override;
    bool writeSentPicture(QImage picture) override;
    void sendFinished(bool failed) override;
    void showError(const QString &text, bool yesButton) override;
    bool confirm(const QString &text) override;
    void captureFailed() override;

private:
    // The main window that every forwarding call of this adapter reaches.
    TMainForm &f;
};

class SaveShellAdapter final : public TrayOf<SaveShell> {
public:
    // dialogParent may be null; dialogParent() then returns the active modal widget or null.
    SaveShellAdapter(ShellPort &tray, QWidget *dialogParent) : TrayOf(tray), m_parent(dialogParent) {}
    QWidget *dialogParent() override;

private:
    QWidget *m_parent;
};

class ViewShellAdapter final : public MarkersOf<ViewShell> {
public:
    // Given the tray as its marker port by ShellAdapters, so its dialog marks reach TrayShell.
    ViewShellAdapter(DialogMarkerPort &markers, TMainForm &form) : MarkersOf(markers), f(form) {}
    void commandsChanged() override;
    void bringToForeground() override;

private:
    TMainForm &f;
};

// Derives from its port directly, with no MarkersOf or TrayOf layer.
class ViewOutputsShellAdapter final : public ViewOutputsShell {
public:
    explicit ViewOutputsShellAdapter(TMainForm &form) : f(form) {}
    void bringToForeground() override;
    void activateEditor() override;
    void afterViewSave() override;

private:
    TMainForm &f;
};

class CommandLineShellAdapter final : public CommandLineShell {
public:
    // runNow goes through the router rather than the form; every other call reaches the form.
    CommandLineShellAdapter(TMainForm &form, CommandRouter &router) : f(form), m_router(router) {}
    void showHelpWindow() override;
    void runNow(Command command) override;
    void applyFrame() override;
    void exitNow() override;
    void settingsChanged() override;
    void saveCapture() override;
    void endCapture() override;

private:
    TMainForm &f;
    CommandRouter &m_router;
};

class ClipboardShellAdapter final : public ClipboardShell {
public:
    explicit ClipboardShellAdapter(TMainForm &form) : f(form) {}
    void armPastedPicture(const QImage &picture) override;
    void commandsChanged() override;

private:
    TMainForm &f;
};

class EffectsShellAdapter final : public MarkersOf<EffectsShell> {
public:
    EffectsShellAdapter(DialogMarkerPort &markers, TMainForm &form) : MarkersOf(markers), f(form) {}
    void commandsChanged() override;
    void showWaitText(bool on) override;
    void showProgress(int maximum) override;
    void setProgress(int position) override;
    void hideProgress() override;
    void repaintView() override;
    void enableClear() override;
    void showEffectError(const QString &text) override;
    QWidget *effectDialogParent() override;

private:
    TMainForm &f;
};

// Its hot-key calls go to the form's hot-key controller; RegisterHotKeys does nothing once the
// form is quitting.
class DepositoryShellAdapter final : public MarkersOf<DepositoryShell> {
public:
    DepositoryShellAdapter(DialogMarkerPort &markers, TMainForm &form) : MarkersOf(markers), f(form) {}
    bool captureShownOrPicking() const override;
    void UnregisterHotKeys() override;
    void RegisterHotKeys() override;
    void clipboardChanged() override;
    void emptyFloatingPicture() override;

private:
    TMainForm &f;
};

// All of them, built together with the main window.
struct ShellAdapters {
    ShellAdapters(TMainForm &form, TrayMenus &menus, CommandRouter &router, std::function<void()> markerChanged);

    // Members are built in declaration order, and the adapters declared after this one are given
    // this tray in the constructor.
    TrayShell tray;
    CaptureShellAdapter capture;
    SaveShellAdapter saving;
    ViewShellAdapter view;
    ViewOutputsShellAdapter viewOutputs;
    CommandLineShellAdapter commandLine;
    ClipboardShellAdapter clipboard;
    EffectsShellAdapter effects;
    DepositoryShellAdapter depository;
};

} // namespace orvex
