// The main window's windows: the later ones built on first use with their
// controllers, the view shown and hidden, the tray entered when the run
// lasts, the first capture made as quick as later ones, and memory given
// back while the view is hidden.

#include "app/AppPictureOutputs.h"
#include "app/HotKeyController.h"
#include "app/MainForm.h"
#include "app/ToolboxWiring.h"
#include "app/TrayMenus.h"
#include "depository/DepositForm.h"
#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "editor/ZoomForm.h"
#include "effects/RotateController.h"
#include "effects/RotateForm.h"
#include "hunter/HunterController.h"
#include "hunter/HunterForm.h"

#include <QApplication>
#include <QBackingStore>
#include <QLayout>
#include <QPixmap>
#include <QSet>
#include <QTimer>

namespace orvex {

namespace {

// After the tray is up: time for the tray to take in our icon first, and
// still well before a user reaches for the Print key.
constexpr int kWarmUpDelayMs = 100;
// As long as the screen copy keeps its shared memory after the last copy:
// a capture that follows at once finds both ready.
constexpr int kViewReleaseDelayMs = 2000;

} // namespace

TEditorForm *TMainForm::toolbox()
{
    if (TEditorForm *wired = m_view->editor())
        return wired;
    TEditorForm *editor = m_windows.EditorForm;
    if (!editor)
        return nullptr;
    m_view->setEditor(editor);
    connectToolbox(*editor, this, {*m_view, *m_effects, m_session, m_settings, markers(), [this] { return rotate(); }});
    refreshCommands();
    return editor;
}

RotateController *TMainForm::rotate()
{
    if (!m_rotate && m_windows.RotateForm.available())
        m_rotate = std::make_unique<RotateController>(m_settings, *m_outputs, *m_windows.RotateForm);
    return m_rotate.get();
}

HunterController *TMainForm::hunter()
{
    if (!m_hunter && m_windows.HunterForm.available()) {
        m_hunter = std::make_unique<HunterController>(*m_platform.screen, *m_platform.cursor, *m_platform.hotKeys,
                                                      m_settings, *m_outputs, *m_windows.HunterForm);
        if (!m_platform.capabilities.readsScreenLive)
            m_hunter->setUnavailableReason(noLiveScreenText());
    }
    return m_hunter.get();
}

// ---------------------------------------------------------------- the view

void TMainForm::showView(const QRect &pixels, bool coverDocks)
{
    // The capture's bounds are in screen pixels, the window's in scaled units.
    const QRect bounds = widgetRectForPixels(pixels, devicePixelRatioF());
    // Covering the taskbar needs the full-screen state; a plain frameless
    // window of the screen's size is kept out of the docks' area by the
    // window manager, which is what a capture without the taskbar wants.
    keepOffTaskbar(*m_platform.windowHints, this);
    m_platform.windowHints->keepAboveDocks(quintptr(winId()), isVisible(), coverDocks);
    // A desktop that places windows itself would tile a window of the
    // screen's size somewhere; full screen is the one place it honours.
    if (coverDocks || !m_platform.capabilities.placesWindows) {
        setGeometry(bounds);
        showFullScreen();
    } else {
        if (isFullScreen())
            showNormal();
        setGeometry(bounds);
        show();
    }
    raise();
    activateWindow();
}

void TMainForm::hideView()
{
    // Only windows that were ever built can be on the screen.
    if (TZoomForm *zoom = m_windows.ZoomForm.created(); zoom && zoom->isVisible())
        zoom->hide();
    if (isFullScreen())
        showNormal();
    hide();
    setGeometry(0, 0, 0, 0);
    releaseViewWhenIdle();
    if (TRotateForm *rotate = m_windows.RotateForm.created(); rotate && rotate->isVisible())
        rotate->hide();
    if (TDepositForm *deposit = m_windows.DepositForm.created(); deposit && deposit->isVisible()) {
        if (markers().openDialog() == DialogMarker::DepositoryModal)
            deposit->close();
        else
            deposit->hide();
    }
    if (THunterForm *hunter = m_windows.HunterForm.created(); hunter && hunter->isVisible())
        hunter->close();
}

bool TMainForm::ownWindowInFront(NativeWindow target)
{
    if (QApplication::activeWindow())
        return true;
    QSet<NativeWindow> ours;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_WState_Created) && w->isVisible())
            ours.insert(static_cast<NativeWindow>(w->winId()));
    for (const WindowInfo &info : m_platform.windows->windowTree(target))
        if (ours.contains(info.id))
            return true;
    return false;
}

// ---------------------------------------------------------------- tray and idle work

void TMainForm::enterTray()
{
    if (m_inTray || m_quitting)
        return;
    m_inTray = true;
    m_menus->trayIcon()->show();
    m_hotKeys->RegisterHotKeys();
    refreshCommands();
    warmUpWhenIdle();
}

void TMainForm::warmUpWhenIdle()
{
    if (m_warmedUp)
        return;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        timer->deleteLater();
        warmUp();
    });
    timer->start(kWarmUpDelayMs);
}

void TMainForm::warmUp()
{
    if (m_warmedUp || m_quitting)
        return;
    // Not in the middle of a capture or a dialog: then the work is done
    // already, or the user waits on something else.
    if (m_session.phase != CapturePhase::Idle || markers().openDialog() != DialogMarker::None) {
        warmUpWhenIdle();
        return;
    }
    m_warmedUp = true;
    // The first capture used to build the toolbox, lay it out, render its
    // buttons' pictures, and create the native windows of both; all of that
    // is the same for every capture.
    if (TEditorForm *editor = toolbox()) {
        editor->ensurePolished();
        if (editor->layout())
            editor->layout()->activate();
        editor->winId();
        // Rendering once fills the icon caches and loads the fonts.
        (void)editor->grab();
    }
    winId();
    m_view->warmUp();
}

void TMainForm::releaseViewWhenIdle()
{
    if (!m_viewRelease) {
        m_viewRelease = new QTimer(this);
        m_viewRelease->setSingleShot(true);
        connect(m_viewRelease, &QTimer::timeout, this, [this] {
            // The window's backing store holds a screen's worth of pixels
            // (33 MB at 3840 x 2160), shared with the display server.  The
            // window itself stays: the next capture only has the store
            // grown again for its first frame.
            if (isVisible() || m_session.CaptureShown())
                return;
            if (QBackingStore *store = backingStore(); store && store->size().width() * store->size().height() > 1)
                store->resize(QSize(1, 1));
        });
    }
    m_viewRelease->start(kViewReleaseDelayMs);
}

} // namespace orvex
