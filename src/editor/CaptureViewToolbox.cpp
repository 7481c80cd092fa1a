#include "editor/CaptureViewController.h"

#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "editor/HistoryCommands.h"
#include "editor/PicturePlacing.h"
#include "editor/StampPick.h"
#include "editor/TextBox.h"
#include "editor/TextFontForm.h"
#include "editor/ViewTools.h"
#include "editor/ZoomController.h"
#include "editor/ZoomForm.h"
#include "editor/toolbox/FrameNudge.h"

namespace orvex {

// The view's side of the toolbox: its signals, its commands, and the
// commands of the parts that have a class of their own.

void CaptureViewController::setEditor(TEditorForm *editor)
{
    if (m_editor && m_editor != editor)
        m_editor->disconnect(this);
    m_editor = editor;
    if (!editor)
        return;
    editor->setMagnifierSource(&m_session.CaptureImage);
    editor->pictureKeys = [this](int key, bool inFlipBox) { return toolboxPictureKey(key, inFlipBox); };
    connect(editor, &TEditorForm::selectionShapeChosen, this, [this](SelectionShape shape) {
        if (!m_session.CaptureShown())
            return;
        // Polygon again: the closed polygon stays selected, its outline until
        // the next press erases it.  Any other shape drops the outline now,
        // or it would be copied along with a rectangle or an ellipse.
        if (shape != SelectionShape::Polygon) {
            endPolygonBuilding(m_session.View);
            if (EraseSelectionOutline(m_session.View, m_session.CaptureImage, outlinePen(), false))
                ScreenPaint->update();
        }
        applyViewUpdate(chooseSelectionShape(m_session.View, shape));
        // The part keeps its place under the new shape; a polygon not yet
        // drawn has nothing to restore.
        m_editor->setClearEnabled(m_session.View.selection.PartSelected && m_history->clearRestoresSomething());
    });
    connect(editor, &TEditorForm::toolSwitched, this, &CaptureViewController::applyToolSwitch);
    m_textBox->setEditor(editor);
    connect(editor, &TEditorForm::textBoxChanged, m_textBox, [this](TextBoxChange change) {
        switch (change) {
        case TextBoxChange::Font: m_textBox->fontChanged(); break;
        case TextBoxChange::Checks: m_textBox->focusIfShown(); break;
        case TextBoxChange::PaletteColour: m_textBox->backColourChanged(true); break;
        case TextBoxChange::DialogColour: m_textBox->backColourChanged(false); break;
        }
    });
    connect(editor, &TEditorForm::toolChanged, this, [this](EditorTool tool) {
        if (!m_session.CaptureShown())
            return;
        // The drawing tools end a polygon and remove its outline; Select and
        // Goodies keep a polygon selection (the next press erases it).
        if (tool != EditorTool::Select && tool != EditorTool::Goodies) {
            endPolygonBuilding(m_session.View);
            if (EraseSelectionOutline(m_session.View, m_session.CaptureImage, outlinePen(), polygonButtonDown()))
                ScreenPaint->update();
        }
        m_editor->setKeyPreview(m_session.View.selection.PartSelected);
        m_host->setCursor(Qt::ArrowCursor);
    });
    // "Set font": the font and the colour of the text, marked as open while
    // the dialog runs.
    connect(editor, &TEditorForm::setFontClicked, this, [this] {
        if (!m_editor)
            return;
        std::optional<TextFontChoice> chosen;
        {
            DialogMarkerScope open(m_shell, DialogMarker::FontDialog);
            chosen = chooseTextFont(m_editor, m_editor->textFont(), m_editor->textColour());
        }
        if (chosen)
            m_editor->setTextFont(chosen->font, chosen->colour);
    });
    connect(editor, &TEditorForm::clearRectangleClicked, this, &CaptureViewController::ButClearClick);
    connect(editor, &TEditorForm::clearAllClicked, this, &CaptureViewController::ButClearAllClick);
    connect(editor, &TEditorForm::undoClicked, this, &CaptureViewController::ButUndoClick);
    connect(editor, &TEditorForm::redoClicked, this, &CaptureViewController::ButRedoClick);
    connect(editor, &TEditorForm::zoomClicked, this, &CaptureViewController::ButZoomClick);
    connect(editor, &TEditorForm::nudgeSelection, this, [this](int dx, int dy) {
        if (!m_session.CaptureShown())
            return;
        CaptureViewState &view = m_session.View;
        FrameRect &f = view.Shape1.bounds;
        if (Shape1->isVisible()) {
            const QRect moved = nudgeFrame(QRect(f.left, f.top, f.width, f.height), dx, dy, m_session.View.windowSize);
            f = {moved.x(), moved.y(), moved.width(), moved.height()};
            applyFrame();
        }
        // A frame without area (a polygon, or a plain click) has no interior
        // to take: the selection stays as it is.
        if (f.width > 0 && f.height > 0)
            setSelectionFromFrame(view.selection, f, QPoint(view.screenPaint.left, view.screenPaint.top));
        m_shell.commandsChanged();
        m_editor->setClearEnabled(m_history->clearRestoresSomething());
        if (!m_settings.ZoomOffMoving)
            m_editor->refreshMagnifier(view.LastPointer.x(), view.LastPointer.y());
    });
}

void CaptureViewController::setZoomForm(TZoomForm *form)
{
    m_zoom.reset();
    if (!form)
        return;
    m_zoom = std::make_unique<ZoomController>(m_settings, m_session, *this, m_shell, form);
    connect(m_zoom.get(), &ZoomController::closed, this, [this] {
        if (m_editor)
            m_editor->setZoomButtonDown(false);
    });
}

// The view's part of a tool button: the selection goes back to the whole
// picture for the drawing tools (their strokes are not bound to it).
void CaptureViewController::applyToolSwitch(const ToolSwitchSteps &steps)
{
    if (steps.preview == PreviewKind::Stamp)
        m_stamp->showPreview();
    m_stamp->holdPointer(false);
    m_stamp->watchAlt(m_editor && m_editor->currentTool() == EditorTool::Stamp);
    if (!m_session.CaptureShown())
        return;
    CaptureViewState &view = m_session.View;
    // The frame is collapsed, not hidden: it stays the view's for the next
    // selection, which Clear All must be able to reset.
    if (steps.resetSelection)
        applyViewUpdate(resetSelection(view));
    m_dropper->reset();
    // Last, the open edit: a text box is drawn as if Enter were pressed in
    // it, failing that a floating picture is committed.
    const bool textDrawn = steps.commit != PendingCommit::PictureOnly && commitPendingText();
    m_pictures->switchTool(steps, textDrawn);
}

void CaptureViewController::EditorItem2Click()
{
    if (!m_editor)
        return;
    if (!m_editor->isVisible()) {
        m_shell.bringToForeground();
        tieToolboxToView();
        keepOffTaskbar(*m_platform.windowHints, static_cast<QWidget *>(m_editor));
        m_editor->show();
    }
    m_editor->raise();
    m_editor->activateWindow();
    // Undo and Redo may have changed while the toolbox was hidden.
    m_shell.commandsChanged();
}

void CaptureViewController::registerCommands(CommandRegistry &commands)
{
    commands.add(Command::Editor, [this] { EditorItem2Click(); });
}

void CaptureViewController::ButClearClick()
{
    m_history->clearRectangle();
}

void CaptureViewController::ButClearAllClick()
{
    m_history->clearAll();
}

void CaptureViewController::ButUndoClick()
{
    m_history->undo();
}

void CaptureViewController::ButRedoClick()
{
    m_history->redo();
}

void CaptureViewController::ButZoomClick()
{
    if (!m_session.CaptureShown()) {
        if (m_editor)
            m_editor->setZoomButtonDown(m_zoom && m_zoom->visible());
        return;
    }
    // A pending text first, failing that a floating picture.
    if (!commitPendingText())
        m_pictures->commitPicture();
    endPolygonBuilding(m_session.View);
    if (EraseSelectionOutline(m_session.View, m_session.CaptureImage, outlinePen(), false))
        ScreenPaint->update();
    if (!m_zoom && m_zoomSource)
        setZoomForm(m_zoomSource());
    if (!m_zoom) {
        if (m_editor)
            m_editor->setZoomButtonDown(false);
        return;
    }
    m_zoom->toggle(m_session.View.selection.rect());
    if (m_editor)
        m_editor->setZoomButtonDown(m_zoom->visible());
}

void CaptureViewController::refreshZoom()
{
    if (m_zoom)
        m_zoom->refreshIfVisible();
}

const PicturePlacement &CaptureViewController::placement() const
{
    return m_pictures->placement();
}

void CaptureViewController::BSelectImageClick()
{
    m_pictures->BSelectImageClick();
}

void CaptureViewController::loadPictureFile(const QString &path)
{
    m_pictures->loadPictureFile(path);
}

bool CaptureViewController::armLoadedPicture(const PictureLoad &load)
{
    return m_pictures->armLoadedPicture(load);
}

void CaptureViewController::armPastedPicture(const QImage &picture)
{
    m_pictures->armPastedPicture(picture);
}

bool CaptureViewController::commitPicture()
{
    return m_pictures->commitPicture();
}

bool CaptureViewController::placementKey(int key)
{
    return m_pictures->placementKey(key);
}

bool CaptureViewController::flipBoxKey(int key)
{
    return m_pictures->flipBoxKey(key);
}

bool CaptureViewController::toolboxPictureKey(int key, bool inFlipBox)
{
    return m_pictures->toolboxPictureKey(key, inFlipBox);
}

void CaptureViewController::setPictureFlip(PictureFlip flip)
{
    m_pictures->setPictureFlip(flip);
}

void CaptureViewController::dropFloatingPicture()
{
    m_pictures->dropFloatingPicture();
}

const StampTool &CaptureViewController::stamp() const
{
    return m_stamp->stamp();
}

} // namespace orvex
