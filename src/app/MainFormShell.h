/*
 * Adapts the main window to the interfaces its controllers call back through. One object
 * implements the capture, save, view, command line, clipboard and effects shells, and each
 * override forwards through the form reference to the window, its menus or another controller. The
 * controllers hold it only through those interfaces, so the form must outlive the shell.
 */
#pragma once

// The main window's private part: how it answers its controllers.

#include "app/CommandLineRunner.h"
#include "app/FormHelp.h"
#include "app/HotKeyText.h"
#include "app/MainForm.h"
#include "app/TrayMenus.h"
#include "capture/CaptureController.h"
#include "clipboard/ClipboardController.h"
#include "depository/DepositForm.h"
#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "editor/toolbox/PictureBox.h"
#include "editor/ZoomForm.h"
#include "effects/EffectsController.h"
#include "effects/RotateForm.h"
#include "hunter/HunterForm.h"
#include "output/SaveController.h"

#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>

namespace orvex {

// The controllers' side of the main window: every request is a forward to
// the window, the menus or another controller.
class TMainForm::Shell : public CaptureShell,
                         public SaveShell,
                         public ViewShell,
                         public CommandLineShell,
                         public ClipboardShell,
                         public EffectsShell {
public:
    explicit Shell(TMainForm &form) : f(form) {}

    // ShellPort
    void setTrayPicture(TrayPicture picture) override
    {
        // Any picture other than Busy shows the application icon.
        f.m_menus->setTrayIcon(picture == TrayPicture::Busy ? f.m_menus->busyIcon() : f.m_menus->applicationIcon());
    }
    void showCountdown(int seconds) override { f.m_menus->showCountdown(seconds); }
    void setOpenDialog(DialogMarker marker) override
    {
        // The command state reads the open dialog, so every change is followed by a refresh.
        f.m_openDialog = marker;
        f.refreshCommands();
    }
    DialogMarker openDialog() const override { return f.m_openDialog; }
    void commandsChanged() override { f.refreshCommands(); }
    void bringToForeground() override { f.bringToForeground(); }
    void activateEditor() override { f.activateEditor(); }

    // CaptureShell
    void showDesktopView(const QRect &area, bool coverDocks) override
    {
        // The view is prepared for the area before the window is shown over it.
        f.m_view->beginDesktopPicture(area);
        f.showView(area, coverDocks);
    }
    void showWindowView(const WindowGrabLayout &layout) override
    {
        f.m_view->beginWindowPicture(layout);
        // A window capture is shown over the main window's rectangle and never covers the docks.
        f.showView(layout.mainWindow, false);
    }
    void setPickHints(bool on) override
    {
        f.m_view->setHintShown(on);
        f.update();
    }
    // Passes the command line's hide flag, so a capture from the command line can leave the
    // toolbox hidden.
    void showToolbox() override { f.m_view->showToolbox(f.m_commandLine->HideEditorOnCapture); }
    void endView() override
    {
        // The handle tests below go through the conversion, which builds a window that was not
        // made yet before asking whether it is visible.
        f.m_view->endView();
        if (f.m_windows.ZoomForm && f.m_windows.ZoomForm->isVisible())
            f.m_windows.ZoomForm->hide();
        if (f.isFullScreen())
            f.showNormal();
        f.hide();
        // The hidden window is shrunk to nothing, so it holds no screen area.
        f.setGeometry(0, 0, 0, 0);
        if (f.m_windows.RotateForm && f.m_windows.RotateForm->isVisible())
            f.m_windows.RotateForm->hide();
        if (f.m_windows.DepositForm && f.m_windows.DepositForm->isVisible()) {
            // A depository opened modally is closed so that its modal loop ends; a modeless one is
            // only hidden.
            if (f.m_openDialog == DialogMarker::DepositoryModal)
                f.m_windows.DepositForm->close();
            else
                f.m_windows.DepositForm->hide();
        }
        if (f.m_windows.HunterForm && f.m_windows.HunterForm->isVisible())
            f.m_windows.HunterForm->close();
    }
    bool ownWindowInFront(NativeWindow window) override { return f.ownWindowInFront(window); }
    void captureFinished(bool takePartRectangle) override
    {
        // The command line takes the part rectangle when asked, measured against the current work
        // area height.
        f.m_commandLine->captureFinished(takePartRectangle, f.m_capture->workAreaHeight());
    }
    bool writeSentPicture(QImage picture) override { return f.m_saving->writeSentPicture(std::move(picture)); }
    void sendFinished(bool failed) override { f.m_commandLine->sendFinished(failed); }
    void showError(const QString &text, bool yesButton) override
    {
        // yesButton only changes the button's label; the answer is not read.
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), text, yesButton ? QMessageBox::Yes : QMessageBox::Ok);
    }
    bool confirm(const QString &text) override
    {
        return QMessageBox::question(nullptr, QStringLiteral("Tessaly"), text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    }
    void captureFailed() override { f.m_commandLine->captureFailed(); }

    // SaveShell
    QImage selectionPicture() override { return f.m_view->CopySelection(); }
    QImage selectionPreview() override { return f.m_session.selectionPreview(); }
    QWidget *dialogParent() override { return &f; }
    void afterViewSave() override
    {
        if (!f.m_commandLine->HideEditorOnCapture)
            f.activateEditor();
    }

    // ClipboardShell
    void armPastedPicture(const QImage &picture) override { f.m_view->armPastedPicture(picture); }

    // CommandLineShell
    void showHelpWindow() override
    {
        // Converting the handle builds the help window on first use.
        if (TFormHelp *help = f.m_windows.FormHelp) {
            // A tray program's windows stay out of the taskbar.
            keepOffTaskbar(*f.m_platform.windowHints, static_cast<QWidget *>(help));
            help->show();
            help->raise();
            help->activateWindow();
        }
    }
    void runNow(Command command) override { f.runCommand(command); }
    void applyFrame() override { f.m_view->applyFrame(); }
    void exitNow() override { f.endProgramNow(); }
    void endCapture() override { f.m_capture->UndoClick(); }
    void settingsChanged() override
    {
        // The command line may have changed the delay or the keys, so the captions and the command
        // state are both refreshed.
        f.m_menus->setHotKeyTexts(HotKeyCaptions(f.m_settings));
        f.refreshCommands();
    }

    // EffectsShell
    void showWaitText(bool on) override
    {
        TEditorForm *editor = f.m_view->editor();
        if (!editor)
            return;
        if (on) {
            // The text is drawn into the canvas itself, so only clear() removes it; repaint paints
            // at once rather than waiting for the event loop.
            QImage &canvas = editor->Image3->canvas();
            if (!canvas.isNull()) {
                QPainter p(&canvas);
                p.setFont(editor->Image3->font());
                p.setPen(Qt::black);
                p.drawText(canvas.rect(), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Wait, plz!"));
            }
        } else {
            editor->Image3->clear();
        }
        editor->Image3->repaint();
    }
    void showProgress(int maximum) override
    {
        if (TEditorForm *editor = f.m_view->editor()) {
            // A maximum of zero or less becomes 1, so the bar always has a range: showProgress(0)
            // gives 0 to 1.
            editor->ProgressB->setRange(0, std::max(1, maximum));
            editor->ProgressB->setValue(0);
            editor->ProgressB->show();
            editor->ProgressB->repaint();
        }
    }
    void setProgress(int position) override
    {
        if (TEditorForm *editor = f.m_view->editor()) {
            // Positions past the end are held at the maximum: with a maximum of 50,
            // setProgress(60) shows 50.
            editor->ProgressB->setValue(std::min(position, editor->ProgressB->maximum()));
            editor->ProgressB->repaint();
        }
    }
    void hideProgress() override
    {
        if (TEditorForm *editor = f.m_view->editor())
            editor->ProgressB->hide();
    }
    void repaintView() override
    {
        if (f.m_view->ScreenPaint)
            f.m_view->ScreenPaint->update();
        // An effect changed the picture: the zoom window takes it again.
        f.m_view->refreshZoom();
    }
    void enableClear() override
    {
        if (TEditorForm *editor = f.m_view->editor())
            editor->setClearEnabled(true);
    }
    void showEffectError(const QString &text) override
    {
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), text, QMessageBox::Ok);
    }
    QWidget *effectDialogParent() override
    {
        // Effect dialogs sit over the toolbox when it exists, otherwise over the main window.
        if (TEditorForm *editor = f.m_view->editor())
            return editor;
        return &f;
    }

private:
    TMainForm &f;
};

} // namespace orvex
