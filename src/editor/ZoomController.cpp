/*
 * Connects the zoom window to the capture. Its ZoomSession holds the window's copies. Pointer
 * events from the window's paint box go through the session together with the toolbox's current
 * tool and pen. apply() carries each result back to the capture, its history, the view and the
 * toolbox. Show, refresh, move and release lift a polygon outline off the capture while they run,
 * so the copies and what they publish hold no outline. The form may be null; the calls that touch
 * it check first.
 */
#include "editor/ZoomController.h"

#include "base/Settings.h"
#include "document/CaptureSession.h"
#include "document/OutlineLift.h"
#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "editor/ZoomForm.h"

#include <QComboBox>
#include <QScrollArea>
#include <QToolButton>
#include <QWindow>

namespace orvex {

ZoomController::ZoomController(const Settings &settings, CaptureSession &session, CaptureViewController &view,
                               ViewShell &shell, TZoomForm *form)
    : QObject(&view), m_settings(settings), m_session(session), m_view(view), m_shell(shell), m_form(form)
{
    // Parented to the view, the controller is destroyed with it; with no form there is nothing to
    // connect.
    if (!form)
        return;
    // The form reads the session through this pointer. The destructor clears it because m_zoom
    // dies with the controller.
    form->setSession(&m_zoom);
    connect(form, &TZoomForm::refreshClicked, this, &ZoomController::BRefreshClick);
    connect(form, &TZoomForm::scaleChosen, this, [this](int index) {
        m_zoom.setScaleIndex(index);
        m_form->showState();
    });
    connect(form, &TZoomForm::gridClicked, this, [this] {
        m_zoom.toggleGrid();
        m_form->showState();
    });
    connect(form, &TZoomForm::hidden, this, [this] {
        // A hide in mid-drag forgets the drag, so the next press starts a new one.
        m_dragButton = Qt::NoButton;
        emit closed();
    });
    connect(form->DrawImage, &TZoomPaintBox::pressed, this, &ZoomController::DrawImageMouseDown);
    connect(form->DrawImage, &TZoomPaintBox::moved, this, &ZoomController::DrawImageMouseMove);
    connect(form->DrawImage, &TZoomPaintBox::released, this, &ZoomController::DrawImageMouseUp);
}

ZoomController::~ZoomController()
{
    if (m_form)
        m_form->setSession(nullptr);
}

bool ZoomController::visible() const
{
    return m_form && m_form->isVisible();
}

QRect ZoomController::usableArea(const QRect &area) const
{
    const QRect picture = m_session.CaptureImage.rect();
    // Example: (-10,-10) 50x50 on a 100x100 capture gives (0,0) 40x40, and an area fully outside
    // gives the whole picture.
    const QRect cut = area.normalized().intersected(picture);
    return cut.isEmpty() ? picture : cut;
}

void ZoomController::toggle(const QRect &area)
{
    if (visible())
        hide();
    else
        show(area);
}

void ZoomController::show(const QRect &area)
{
    if (!m_form || m_session.CaptureImage.isNull())
        return;
    m_form->setBackgroundColour(m_settings.BackgroundColor);
    {
        // The braces end the lift right after the copy is taken, before the window is shown.
        const OutlineLift lift = liftOutline();
        m_zoom.show(m_session.CaptureImage, usableArea(area));
    }
    m_dragButton = Qt::NoButton;
    m_form->showState();
    m_view.tieWindowToView(m_form, true);
    ownByToolbox();
    m_form->show();
    m_form->raise();
}

void ZoomController::ownByToolbox()
{
    // The window opens from the toolbox, which has the focus then.  Owned by
    // the view, which has not, it was mapped without the focus and flagged
    // as demanding attention, which put it on the taskbar until the pointer
    // entered it.  Owned by the toolbox (itself owned by the view) it gets
    // the focus like any window opened from the active one.
    TEditorForm *editor = m_view.editor();
    if (!editor || !editor->isVisible())
        return;
    // winId creates the native windows; without them windowHandle can return null.
    editor->winId();
    m_form->winId();
    QWindow *zoom = m_form->windowHandle();
    if (zoom && editor->windowHandle() && zoom->transientParent() != editor->windowHandle())
        zoom->setTransientParent(editor->windowHandle());
}

void ZoomController::hide()
{
    if (visible())
        m_form->hide();
}

void ZoomController::BRefreshClick()
{
    // A refresh needs the working copy made by an earlier show.
    if (m_session.CaptureImage.isNull() || m_zoom.working().isNull())
        return;
    const QSize window = m_session.View.windowSize.isValid() ? m_session.View.windowSize
                                                             : m_session.CaptureImage.size();
    {
        const OutlineLift lift = liftOutline();
        m_zoom.refresh(m_session.CaptureImage, usableArea(m_session.View.selection.rect()), window);
    }
    if (m_form)
        m_form->showState();
}

void ZoomController::refreshIfVisible()
{
    if (visible())
        BRefreshClick();
}

ZoomTools ZoomController::tools() const
{
    ZoomTools t;
    if (const TEditorForm *editor = m_view.editor()) {
        t.tool = editor->currentTool();
        t.eyeDropperOn = editor->eyeDropperOn();
        t.pen = editor->pen();
    }
    return t;
}

OutlineLift ZoomController::liftOutline()
{
    return OutlineLift(m_session.CaptureImage, m_session.View.selection, frameOutlinePen(m_settings));
}

void ZoomController::DrawImageMouseDown(Qt::MouseButton button, QPoint at)
{
    // A second button pressed during a drag is ignored; only the button stored here ends the drag.
    if (m_dragButton != Qt::NoButton)
        return;
    m_dragButton = button;
    apply(m_zoom.press(button == Qt::RightButton, at, tools()));
}

// The window's copies hold the picture without a polygon's outline, and
// what they publish goes under the outline, so that erasing it later
// leaves nothing of it; the steps recorded hold no outline either.
void ZoomController::DrawImageMouseMove(QPoint at)
{
    const OutlineLift lift = liftOutline();
    // Moves are passed on with or without a drag; the session decides what they do.
    apply(m_zoom.move(at, tools(), m_session.CaptureImage, m_session.OriginalImage));
}

void ZoomController::DrawImageMouseUp(Qt::MouseButton button, QPoint at)
{
    if (button != m_dragButton)
        return;
    m_dragButton = Qt::NoButton;
    const OutlineLift lift = liftOutline();
    apply(m_zoom.release(at, tools(), m_session.CaptureImage));
}

void ZoomController::apply(const ZoomUpdate &u)
{
    // Both the view and the zoom window repaint, since published pixels show in each.
    if (u.published || u.repaint) {
        if (m_view.ScreenPaint)
            m_view.ScreenPaint->update();
        if (m_form)
            m_form->DrawImage->update();
    }
    if (u.pushHistory) {
        // The capture is recorded as it now stands, after the session's changes reached it, and
        // the shell is then told that the commands changed.
        m_session.History.PushHistory(m_session.CaptureImage);
        m_shell.commandsChanged();
    }
    if (u.activate && m_form && m_form->isVisible() && !m_form->isActiveWindow())
        m_form->activateWindow();
    if (m_form && u.cursor != ViewCursor::Unchanged)
        m_form->DrawImage->setCursor(m_view.cursorFor(u.cursor));
    TEditorForm *editor = m_view.editor();
    if (u.swatch && editor)
        editor->showSwatchColour(*u.swatch);
    if (u.eyeDropperEnds && editor)
        editor->endEyeDropper(u.penColour);
}

} // namespace orvex
