/*
 * Carries out the toolbox's history commands on the capture view controller's session. Each of the
 * four commands first checks that a capture is shown. It then closes or hides whatever edit is
 * open, changes CaptureImage, pushes to or moves in History, and repaints ScreenPaint and the
 * zoom. Clear rectangle copies OriginalImage back through the selection's clear area and pushes
 * the result. Clear All applies restoreAll's update to the view and resets a shown frame. Undo and
 * redo erase the selection outline first, so no outline lines travel into or out of the history.
 */
#include "editor/HistoryCommands.h"

#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "editor/PicturePlacing.h"
#include "editor/TextBox.h"
#include "document/CopySelection.h"

namespace orvex {

bool HistoryCommands::clearRestoresSomething() const
{
    // Uses the same clearArea as clearRectangle: with no area (nullopt) or an area with no spans,
    // the answer is false.
    const std::optional<RegionSpans> area = clearArea(m_view.m_session.View.selection);
    return area && !area->isEmpty();
}

void HistoryCommands::clearRectangle()
{
    CaptureSession &session = m_view.m_session;
    if (!session.CaptureShown())
        return;
    const Selection &s = session.View.selection;
    const std::optional<RegionSpans> area = clearArea(s);
    // This selection has no clear area, so nothing is copied and the history is left as it was.
    if (!area)
        return;
    // A polygon's outline is drawn into CaptureImage, so building ends and the outline is erased
    // before the copy; otherwise its lines would remain in the picture that gets pushed.
    if (s.Shape == SelectionShape::Polygon) {
        endPolygonBuilding(session.View);
        EraseSelectionOutline(session.View, session.CaptureImage, m_view.outlinePen(), false);
    }
    // Pixels inside the area are copied from the original at the same coordinates, with offset (0,
    // 0).
    copyThroughRegion(session.OriginalImage, QPoint(0, 0), session.CaptureImage, *area);
    // The shell is told of the change only when PushHistory reports that it recorded the picture.
    if (session.History.PushHistory(session.CaptureImage))
        m_view.m_shell.commandsChanged();
    m_view.ScreenPaint->update();
    m_view.refreshZoom();
    if (TEditorForm *editor = m_view.editor())
        editor->setClearEnabled(false);
}

void HistoryCommands::clearAll()
{
    CaptureSession &session = m_view.m_session;
    if (!session.CaptureShown())
        return;
    CaptureViewState &view = session.View;
    m_view.m_pictures->placement().hide();
    m_view.m_pictures->show();
    m_view.textBox().drop();
    m_view.applyViewUpdate(
        restoreAll(view, session.CaptureImage, session.OriginalImage, m_view.outlinePen(), m_view.polygonButtonDown()));
    TEditorForm *editor = m_view.editor();
    // The frame belongs to the view for as long as it is shown, even at
    // 0 x 0 (a polygon, or after a click): the selection is reset every time.
    if (view.Shape1.visible) {
        view.Shape1.bounds.width = 0;
        view.Shape1.bounds.height = 0;
        // The frame is applied at 0 x 0. The status line is cleared, except that the Goodies tool
        // keeps its name.
        m_view.applyFrame();
        if (editor)
            editor->setStatusText(editor->currentTool() == EditorTool::Goodies ? QStringLiteral(" Goodies")
                                                                               : QString());
        view.selection.setRect(0, 0, view.screenPaint.width, view.screenPaint.height);
        view.selection.PartSelected = false;
    }
    m_view.ScreenPaint->update();
    if (editor)
        editor->setClearEnabled(false);
    m_view.recordPicture();
}

void HistoryCommands::undo()
{
    CaptureSession &session = m_view.m_session;
    if (!session.CaptureShown())
        return;
    PicturePlacement &placement = m_view.m_pictures->placement();
    // A floating picture is dropped, failing that an open text box.
    if (!placement.floating())
        m_view.textBox().drop();
    placement.hide();
    placement.disableBlend();
    m_view.m_pictures->show();
    // The outline is erased before the history swaps in the earlier picture, for the same reason
    // redo gives below.
    EraseSelectionOutline(session.View, session.CaptureImage, m_view.outlinePen(), m_view.polygonButtonDown());
    session.History.Undo(session.CaptureImage);
    // Unlike clearRectangle, undo and redo notify the shell every time.
    m_view.m_shell.commandsChanged();
    m_view.ScreenPaint->update();
    m_view.refreshZoom();
}

void HistoryCommands::redo()
{
    CaptureSession &session = m_view.m_session;
    if (!session.CaptureShown())
        return;
    // The redone picture has no outline: the polygon drawn so far goes, or
    // erasing it later would invert its lines into the picture.
    EraseSelectionOutline(session.View, session.CaptureImage, m_view.outlinePen(), m_view.polygonButtonDown());
    session.History.Redo(session.CaptureImage);
    m_view.m_shell.commandsChanged();
    m_view.ScreenPaint->update();
    m_view.refreshZoom();
}

} // namespace orvex
