#include "editor/StampPick.h"

#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "editor/tools/ToolboxPreview.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWidget>

#include <functional>

namespace orvex {

namespace {

// Sees every event of the program before its receiver, and lets it pass.
class ProgramEventWatcher : public QObject {
public:
    explicit ProgramEventWatcher(std::function<void(QObject *, QEvent *)> seen) : m_seen(std::move(seen)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        m_seen(watched, event);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> m_seen;
};

} // namespace

StampViewTool::StampViewTool(CaptureViewController &view)
    : m_view(view), m_altWatcher(std::make_unique<ProgramEventWatcher>(
                        [this](QObject *watched, QEvent *event) { altSeen(watched, event); }))
{}

StampViewTool::~StampViewTool() = default;

void StampViewTool::take()
{
    CaptureSession &session = m_view.session();
    if (m_stamp.pick(session.CaptureImage, session.View.selection.rect()))
        showPreview();
    m_frameShown = true;
    if (!QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier))
        holdPointer(false);
}

void StampViewTool::release(QPoint pos)
{
    CaptureSession &session = m_view.session();
    CaptureViewState &view = session.View;
    if (m_frameShown) {
        view.Shape1.shape = view.StampPickSavedShape;
        m_frameShown = false;
    }
    view.Shape1.bounds.width = 0;
    view.Shape1.bounds.height = 0;
    m_view.applyFrame();
    view.selection.setRect(0, 0, view.screenPaint.width, view.screenPaint.height);
    m_view.m_shell.commandsChanged();

    TEditorForm *editor = m_view.editor();
    const StampTool::Placed placed = m_stamp.place(session.CaptureImage, pos);
    if (placed.message) {
        QMessageBox::information(m_view.m_host->window(), QStringLiteral("Tessaly"), *placed.message, QMessageBox::Ok);
        if (editor)
            editor->setStatusText(QStringLiteral(" Stamp"), Qt::AlignLeft);
        return;
    }
    // Stamping leaves PartSelected as it is.
    m_view.applyToolResult(placed.result);
    if (editor && (editor->statusText() != QLatin1String(" Stamp") || editor->statusAlignment() != Qt::AlignLeft))
        editor->setStatusText(QStringLiteral(" Stamp"), Qt::AlignLeft);
}

void StampViewTool::showPreview()
{
    TEditorForm *editor = m_view.editor();
    if (!editor || editor->previewSize().isEmpty())
        return;
    editor->setPreviewPicture(stampPreview(editor->previewSize(), 0xFFFFFFFFu, m_stamp.stamp()));
}

// Many X11 window managers (icewm among them) take Alt with the left button
// on any window to move it, with a passive grab on the window's frame: the
// press that starts a stamp pick would move the whole view instead.  An
// active pointer grab comes before any passive one, so while Alt is held over
// the view with the Stamp tool the view holds the pointer itself.  Alt goes
// to whichever window has the keyboard (often the toolbox), hence the
// application-wide filter.
void StampViewTool::holdPointer(bool altDown)
{
    QWidget *paint = m_view.ScreenPaint;
    if (altDown) {
        const TEditorForm *editor = m_view.editor();
        if (m_pointerHeld || !editor || editor->currentTool() != EditorTool::Stamp ||
            !m_view.session().CaptureShown() || !paint->isVisible() || QWidget::mouseGrabber())
            return;
        if (!paint->rect().contains(paint->mapFromGlobal(QCursor::pos())))
            return;
        paint->grabMouse();
        m_pointerHeld = true;
    } else if (m_pointerHeld) {
        if (QWidget::mouseGrabber() == paint)
            paint->releaseMouse();
        m_pointerHeld = false;
    }
}

// Every event of the program passes the watcher while it is installed, so it
// is there only while the Stamp tool is chosen.
void StampViewTool::watchAlt(bool on)
{
    if (on)
        QCoreApplication::instance()->installEventFilter(m_altWatcher.get());
    else
        QCoreApplication::instance()->removeEventFilter(m_altWatcher.get());
}

void StampViewTool::altSeen(QObject *watched, QEvent *event)
{
    const bool stampPick = m_view.session().View.StampPick;
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
        // Let go with Alt only once a pick in progress has ended (at its release).
        if (type == QEvent::KeyPress || !stampPick)
            holdPointer(type == QEvent::KeyPress);
    } else if (m_pointerHeld) {
        // Alt may be let go while another program has the keyboard: the
        // pointer is not kept from the user's other windows for that.
        const bool mouse = type == QEvent::MouseMove || type == QEvent::MouseButtonPress;
        if (type == QEvent::ApplicationDeactivate ||
            (mouse && watched == m_view.ScreenPaint && !stampPick &&
             !static_cast<QMouseEvent *>(event)->modifiers().testFlag(Qt::AltModifier)))
            holdPointer(false);
    }
}

} // namespace orvex
