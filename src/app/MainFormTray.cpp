#include "app/MainForm.h"

#include "app/LaterWindows.h"
#include "app/TrayMenus.h"
#include "capture/CaptureController.h"
#include "clipboard/ClipboardController.h"
#include "editor/EditorForm.h"
#include "output/SaveController.h"

#include <QApplication>
#include <QMenu>
#include <QWindow>

// The tray icon's side of the main window: its clicks and menu, and
// bringing the program's windows forward.

namespace orvex {

void TMainForm::TrayNotify(QSystemTrayIcon::ActivationReason reason)
{
    m_clipboard->refresh();
    const CommandState state = commandState();
    if (reason == QSystemTrayIcon::Context) {
        if (state.trayMenu)
            popupTrayMenu();
    } else if (reason == QSystemTrayIcon::Trigger) {
        TrayClickInputs in;
        in.captureShown = m_session.CaptureShown();
        in.windowPick = m_session.WindowPickMode();
        in.catchScreenEnabled = state.isEnabled(MenuItem::CatchScreen);
        in.sending = m_capture->sendInProgress();
        in.hunterOpen = m_hunterOpen;
        in.dialog = markers().openDialog();
        in.lastSaveName = m_saving->LastSaveName;
        const TrayClick click = trayClick(in);
        switch (click.kind) {
        case TrayClick::Kind::ShowCapture:
            bringToForeground();
            activateEditor();
            break;
        case TrayClick::Kind::BringForward: bringToForeground(); break;
        case TrayClick::Kind::ActivateTitled:
            if (activateWindowTitled(click.title)) {
                bringToForeground();
                if (click.withEditor)
                    activateEditor();
                activateWindowTitled(click.title);
            }
            break;
        case TrayClick::Kind::RaiseModal:
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modal->raise();
                modal->activateWindow();
            } else if (m_platform.capabilities.trayMenuOnClick && state.trayMenu) {
                // Some status bars show no menu on a right click: the left
                // click opens it there.
                popupTrayMenu();
            }
            break;
        }
    }
    refreshCommands();
}

void TMainForm::popupTrayMenu()
{
    QMenu *menu = m_menus->PopupMenu1;
    // A menu without a window of ours under it becomes a window of its own
    // where the desktop places windows itself, and a tiling one would
    // stretch it over the screen; one of fixed size is left floating.
    if (!m_platform.capabilities.placesWindows)
        menu->setFixedSize(menu->sizeHint());
    menu->popup(QCursor::pos());
    menu->activateWindow();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // A window of ours on the screen: the run lasts, and the tray comes first
    // (the modal case below needs its window).
    if (m_trayDeferred && !m_inTray && event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->isWindow())
        enterTray();
    // A modal window blocks input to every other window of the program, the
    // tray icon's included, and then a click on the icon could not bring
    // the window forward.  Qt leaves a window alone that the modal window is
    // an ancestor of; so the tray's window becomes the modal window's
    // transient, before the window is shown and Qt decides who is blocked.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow() && w->isModal() && w->windowHandle())
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->inherits("QSystemTrayIconSys") && top->windowHandle())
                    top->windowHandle()->setTransientParent(w->windowHandle());
        keepLaterWindowOffTaskbar(m_windows, *m_platform.windowHints, w);
    }
    return QWidget::eventFilter(watched, event);
}

bool TMainForm::activateWindowTitled(const QString &title)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) {
            w->raise();
            w->activateWindow();
            return true;
        }
    return false;
}

void TMainForm::activateEditor()
{
    if (QWidget *editor = static_cast<QWidget *>(m_windows.EditorForm.created()); editor && editor->isVisible()) {
        editor->raise();
        editor->activateWindow();
    }
}

void TMainForm::bringToForeground()
{
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

} // namespace orvex
