/*
 * Implements the adapters that answer each controller's shell port by forwarding to the main
 * window, its view, command-line runner, saving, clipboard, hot keys and tray menus. TrayShell is
 * the only adapter here with state of its own: the open-dialog marker, whose every change calls
 * the markerChanged callback. The capture, saving, view, effects and depository adapters are all
 * built on that one tray, so their marker calls, and the tray calls of those that have them, reach
 * the same object. Most methods are a single forwarding call; the few with conditions decide
 * whether a window or dialog appears.
 */
#include "app/ShellAdapters.h"

#include "app/CommandRouter.h"
#include "app/HotKeyController.h"
#include "app/HotKeyText.h"
#include "app/MainForm.h"
#include "app/TrayMenus.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"

#include <QApplication>
#include <QMessageBox>

namespace orvex {

TrayShell::TrayShell(TrayMenus &menus, std::function<void()> markerChanged)
    : m_menus(menus), m_markerChanged(std::move(markerChanged))
{}

void TrayShell::setTrayPicture(TrayPicture picture)
{
    // Only Busy selects the busy icon; any other picture value shows the application icon.
    m_menus.setTrayIcon(picture == TrayPicture::Busy ? m_menus.busyIcon() : m_menus.applicationIcon());
}

void TrayShell::showCountdown(int seconds)
{
    m_menus.showCountdown(seconds);
}

void TrayShell::setOpenDialog(DialogMarker marker)
{
    // The marker is stored before the callback runs, so a listener that reads openDialog() sees
    // the new value.
    m_marker = marker;
    m_markerChanged();
}

// ---------------------------------------------------------------- capture

void CaptureShellAdapter::commandsChanged()
{
    f.refreshCommands();
}

void CaptureShellAdapter::showDesktopView(const QRect &area, bool coverDocks)
{
    // The view takes the desktop picture even when the command line ends unseen; only showing its
    // window is skipped.
    f.view().beginDesktopPicture(area);
    if (!f.commandLine().endsUnseen())
        f.showView(area, coverDocks);
}

void CaptureShellAdapter::showWindowView(const WindowGrabLayout &layout)
{
    f.view().beginWindowPicture(layout);
    if (!f.commandLine().endsUnseen())
        f.showView(layout.mainWindow, false);
}

void CaptureShellAdapter::setPickHints(bool on)
{
    f.view().setHintShown(on);
    f.update();
}

void CaptureShellAdapter::showToolbox()
{
    // Matches showDesktopView and showWindowView: when the command line ends unseen, no toolbox
    // appears over a view that was never shown.
    if (f.commandLine().endsUnseen())
        return;
    f.view().showToolbox(f.commandLine().HideEditorOnCapture);
}

void CaptureShellAdapter::endView()
{
    f.view().endView();
    f.hideView();
}

bool CaptureShellAdapter::ownWindowInFront(NativeWindow window)
{
    return f.ownWindowInFront(window);
}

void CaptureShellAdapter::captureFinished(bool takePartRectangle)
{
    f.commandLine().captureFinished(takePartRectangle, f.capture().workAreaHeight());
}

bool CaptureShellAdapter::writeSentPicture(QImage picture)
{
    return f.saving().writeSentPicture(std::move(picture));
}

void CaptureShellAdapter::sendFinished(bool failed)
{
    f.commandLine().sendFinished(failed);
}

void CaptureShellAdapter::showError(const QString &text, bool yesButton)
{
    // yesButton only changes which single button is shown, Yes instead of OK; the answer is not
    // read.
    QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), text, yesButton ? QMessageBox::Yes : QMessageBox::Ok);
}

bool CaptureShellAdapter::confirm(const QString &text)
{
    // Only a Yes answer returns true; No or any other way of closing the box returns false.
    return QMessageBox::question(nullptr, QStringLiteral("Tessaly"), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void CaptureShellAdapter::captureFailed()
{
    f.commandLine().captureFailed();
}

// ---------------------------------------------------------------- view

void ViewShellAdapter::commandsChanged()
{
    f.refreshCommands();
}

void ViewShellAdapter::bringToForeground()
{
    f.bringToForeground();
}

void ViewOutputsShellAdapter::bringToForeground()
{
    f.bringToForeground();
}

void ViewOutputsShellAdapter::activateEditor()
{
    f.activateEditor();
}

void ViewOutputsShellAdapter::afterViewSave()
{
    // After a save from the view, the editor is activated unless the command line asked to hide
    // the editor on capture.
    if (!f.commandLine().HideEditorOnCapture)
        f.activateEditor();
}

// ---------------------------------------------------------------- command line

void CommandLineShellAdapter::showHelpWindow()
{
    f.showCommandLineHelp();
}

void CommandLineShellAdapter::runNow(Command command)
{
    m_router.run(command);
}

void CommandLineShellAdapter::applyFrame()
{
    f.view().applyFrame();
}

void CommandLineShellAdapter::exitNow()
{
    f.endProgramNow();
}

void CommandLineShellAdapter::settingsChanged()
{
    // The hot-key captions are rebuilt from the current settings before the commands are
    // refreshed.
    f.menus().setHotKeyTexts(HotKeyCaptions(f.settings()));
    f.refreshCommands();
}

void CommandLineShellAdapter::saveCapture()
{
    f.viewOutputs().SaveItem2Click();
}

void CommandLineShellAdapter::endCapture()
{
    f.capture().UndoClick();
}

// ---------------------------------------------------------------- clipboard

void ClipboardShellAdapter::armPastedPicture(const QImage &picture)
{
    f.view().armPastedPicture(picture);
}

void ClipboardShellAdapter::commandsChanged()
{
    f.refreshCommands();
}

// ---------------------------------------------------------------- effects

void EffectsShellAdapter::commandsChanged()
{
    f.refreshCommands();
}

void EffectsShellAdapter::showWaitText(bool on)
{
    // The editor may not exist; then this and the other progress and clear calls do nothing.
    if (TEditorForm *editor = f.view().editor())
        editor->showWaitText(on);
}

void EffectsShellAdapter::showProgress(int maximum)
{
    if (TEditorForm *editor = f.view().editor())
        editor->showProgress(maximum);
}

void EffectsShellAdapter::setProgress(int position)
{
    if (TEditorForm *editor = f.view().editor())
        editor->setProgress(position);
}

void EffectsShellAdapter::hideProgress()
{
    if (TEditorForm *editor = f.view().editor())
        editor->hideProgress();
}

void EffectsShellAdapter::repaintView()
{
    // ScreenPaint may be null, in which case only the zoom is refreshed.
    if (f.view().ScreenPaint)
        f.view().ScreenPaint->update();
    // An effect changed the picture: the zoom window takes it again.
    f.view().refreshZoom();
}

void EffectsShellAdapter::enableClear()
{
    if (TEditorForm *editor = f.view().editor())
        editor->setClearEnabled(true);
}

void EffectsShellAdapter::showEffectError(const QString &text)
{
    QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), text, QMessageBox::Ok);
}

QWidget *EffectsShellAdapter::effectDialogParent()
{
    // Effect dialogs sit over the editor when there is one, otherwise over the main window.
    if (TEditorForm *editor = f.view().editor())
        return editor;
    return &f;
}

// ---------------------------------------------------------------- saving

QWidget *SaveShellAdapter::dialogParent()
{
    // Over the modal window that sends the picture: the Hunter stays above
    // every window that is not its own.  A hidden main window would put
    // the dialogs in the screen's corner; without a view they are centred.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // A null m_parent, like a hidden one, also yields null.
    return m_parent && m_parent->isVisible() ? m_parent : nullptr;
}

// ---------------------------------------------------------------- depository

bool DepositoryShellAdapter::captureShownOrPicking() const
{
    // True while a capture is shown or while a window is being picked.
    return f.session().CaptureShown() || f.session().WindowPickMode();
}

void DepositoryShellAdapter::UnregisterHotKeys()
{
    f.hotKeys().UnregisterHotKeys();
}

void DepositoryShellAdapter::RegisterHotKeys()
{
    // Exit closed the window and gives the keys back for good.
    if (f.quitting())
        return;
    f.hotKeys().RegisterHotKeys();
}

void DepositoryShellAdapter::clipboardChanged()
{
    // The clipboard state is refreshed first, then the commands are recomputed from it.
    f.clipboard().refresh();
    f.refreshCommands();
}

void DepositoryShellAdapter::emptyFloatingPicture()
{
    f.view().dropFloatingPicture();
}

// ---------------------------------------------------------------- all

ShellAdapters::ShellAdapters(TMainForm &form, TrayMenus &menus, CommandRouter &router,
                             std::function<void()> markerChanged)
    : tray(menus, std::move(markerChanged)), capture(tray, form), saving(tray, &form), view(tray, form),
      viewOutputs(form), commandLine(form, router), clipboard(form), effects(tray, form), depository(tray, form)
{}

} // namespace orvex
