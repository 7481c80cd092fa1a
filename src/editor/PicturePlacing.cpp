#include "editor/PicturePlacing.h"

#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "editor/IconList.h"
#include "editor/IconListForm.h"
#include "editor/PlacedPicture.h"

#include <QFileDialog>
#include <QFileInfo>

namespace orvex {

PicturePlacing::PicturePlacing(CaptureViewController &view) : m_view(view) {}

void PicturePlacing::BSelectImageClick()
{
    TEditorForm *editor = m_view.editor();
    // The dialog and the messages of a failed load are up in turn.
    DialogMarkerScope open(m_view.m_shell, DialogMarker::OpenPicture);
    const QString path = QFileDialog::getOpenFileName(
        editor ? static_cast<QWidget *>(editor) : m_view.m_host, QString(), QString(),
        QStringLiteral("Graphics files (*.bmp,*.jpeg,*.gif,*.png,*.ico,*.cur) (*.bmp *.jpg *.jpeg *.gif *.png *.ico "
                       "*.cur *.BMP *.JPG *.JPEG *.GIF *.PNG *.ICO *.CUR);;Bitmaps (*.bmp) (*.bmp *.BMP);;"
                       "Joint photographic experts group (*.jpeg) (*.jpg *.jpeg *.JPG *.JPEG);;"
                       "Graphics Interchange Format (*.gif) (*.gif *.GIF);;"
                       "Portable Network Graphics (*.png) (*.png *.PNG);;Icons (*.ico) (*.ico *.ICO);;"
                       "Cursors (*.cur) (*.cur *.CUR)"));
    if (!path.isEmpty())
        loadPictureFile(path);
}

void PicturePlacing::loadPictureFile(const QString &path)
{
    TEditorForm *editor = m_view.editor();
    QWidget *dialogParent = editor ? static_cast<QWidget *>(editor) : m_view.m_host;
    // Whatever the file holds, the earlier picture is gone: it can no longer
    // be blended, and it is not placed should this file fail.
    m_placement.hide();
    m_placement.disarm();
    m_placement.disableBlend();
    show();
    showPreview();
    if (editor) {
        editor->setStatusText(QFileInfo(path).fileName().toLower());
        editor->setStatusHint(path);
    }
    PictureLoad load = loadPicture(path);
    if (load.outcome == PictureLoad::Outcome::Failed) {
        showPictureLoadFailure(dialogParent, load);
    } else if (load.outcome == PictureLoad::Outcome::ChooseIcon) {
        DialogMarkerScope listOpen(m_view.m_shell, DialogMarker::IconList);
        TSelIconForm list(IconList(load.iconSource), dialogParent);
        if (list.exec() == QDialog::Accepted && list.chosenIcon()) {
            m_placement.armIcon(*list.chosenIcon(), list.chosenIndex());
            show();
            showPreview();
        } else {
            m_view.applyViewUpdate(resetSelection(m_view.m_session.View));
            if (TEditorForm *now = m_view.editor())
                now->setStatusText(QStringLiteral(" Picture"));
        }
    } else if (armLoadedPicture(load)) {
        showPreview();
    }
    m_view.m_host->setCursor(m_placement.armed() ? m_view.cursorFor(ViewCursor::Stamp)
                                                 : m_view.cursorFor(toolCursor(m_view.toolContext())));
}

bool PicturePlacing::armLoadedPicture(const PictureLoad &load)
{
    m_placement.hide();
    const bool armed = m_placement.armFromFile(load);
    show();
    m_view.m_shell.commandsChanged();
    if (armed)
        m_view.m_host->setCursor(m_view.cursorFor(ViewCursor::Stamp));
    return armed;
}

void PicturePlacing::armPastedPicture(const QImage &picture)
{
    CaptureSession &session = m_view.m_session;
    if (!session.CaptureShown())
        return;
    if (session.View.selection.Shape == SelectionShape::Polygon)
        endPolygonBuilding(session.View);
    EraseSelectionOutline(session.View, session.CaptureImage, m_view.outlinePen(), false);
    // The text being typed is drawn first, as Enter would; then the whole
    // picture is selected again, or a Copy right after would take the part
    // selected before.
    m_view.commitPendingText();
    m_view.applyViewUpdate(resetSelection(session.View));
    m_placement.armFromClipboard(picture);
    show();
    if (TEditorForm *editor = m_view.editor()) {
        editor->setClearEnabled(false);
        editor->setStatusText(QStringLiteral(" From clipboard"));
        showPreview();
    }
    m_view.ScreenPaint->update();
    m_view.m_host->setCursor(m_view.cursorFor(ViewCursor::Stamp));
}

void PicturePlacing::showPreview()
{
    if (TEditorForm *editor = m_view.editor())
        editor->showPreviewPicture(m_placement.preview());
}

bool PicturePlacing::takesClick() const
{
    const TEditorForm *editor = m_view.editor();
    return m_placement.commitOnClick() ||
           m_placement.placesOnClick(editor && editor->currentTool() == EditorTool::Picture);
}

bool PicturePlacing::mouseUp(QPoint pos)
{
    if (m_placement.commitOnClick())
        return commitPicture();
    const TEditorForm *editor = m_view.editor();
    const bool pictureTool = editor && editor->currentTool() == EditorTool::Picture;
    if (!m_placement.place(pos, pictureTool))
        return false;
    m_view.m_session.View.selection.PartSelected = false;
    show();
    m_view.m_host->unsetCursor();
    return true;
}

bool PicturePlacing::commitPicture()
{
    CaptureSession &session = m_view.m_session;
    if (!m_placement.commit(session.CaptureImage, session.UnderPictureBitmap))
        return false;
    show();
    m_view.ScreenPaint->update();
    m_view.recordPicture();
    return true;
}

bool PicturePlacing::placementKey(int key)
{
    CaptureSession &session = m_view.m_session;
    if (!keyUsed(m_placement.viewKey(key, session.CaptureImage, session.UnderPictureBitmap)))
        return false;
    m_view.m_host->unsetCursor();
    // The toolbox takes the keys from here on: Enter or Esc there still
    // reach a picture placed later (toolboxPictureKey).
    TEditorForm *editor = m_view.editor();
    if (editor && editor->isVisible() && !editor->isActiveWindow())
        editor->activateWindow();
    return true;
}

void PicturePlacing::dropFloatingPicture()
{
    if (!m_placement.drop())
        return;
    show();
    m_view.ScreenPaint->update();
}

bool PicturePlacing::flipBoxKey(int key)
{
    CaptureSession &session = m_view.m_session;
    return keyUsed(m_placement.flipBoxKey(key, session.CaptureImage, session.UnderPictureBitmap));
}

bool PicturePlacing::toolboxPictureKey(int key, bool inFlipBox)
{
    if (!m_view.m_session.CaptureShown() || !m_placement.floating())
        return false;
    if (inFlipBox)
        return flipBoxKey(key);
    // The toolbox is active after most clicks on it and whenever the pointer
    // moves over the view, so Enter, Esc and "." pressed there are meant for
    // the floating picture as on the view.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Period)
        return placementKey(key);
    return false;
}

void PicturePlacing::switchTool(const ToolSwitchSteps &steps, bool textDrawn)
{
    if (steps.clearClipboardPictureArmed)
        m_placement.disarmClipboard();
    if (steps.disableBlend)
        m_placement.disableBlend();
    // Another tool commits a floating picture (the Picture button commits
    // only a pending text).
    if (!textDrawn && steps.commit != PendingCommit::TextOnly && m_placement.floating())
        commitPicture();
    show();
}

// A key the floating picture took: a commit is recorded, and the view shows
// what is left of the placement.
bool PicturePlacing::keyUsed(PicturePlacement::KeyResult result)
{
    if (result == PicturePlacement::KeyResult::Ignored)
        return false;
    if (result == PicturePlacement::KeyResult::Committed)
        m_view.recordPicture();
    show();
    m_view.ScreenPaint->update();
    return true;
}

void PicturePlacing::setPictureFlip(PictureFlip flip)
{
    m_placement.setFlip(flip);
    show();
}

void PicturePlacing::show()
{
    showControls();
    TPlacedPicture *image = m_view.Image2;
    if (!m_placement.floating()) {
        image->hide();
        return;
    }
    image->setPicture(m_placement.shown());
    image->setPixelPosition(m_placement.position());
    image->show();
    image->raise();
}

// The picture panel follows the placement: the flip box only while a placed
// picture floats, the blend buttons only after a commit.
void PicturePlacing::showControls()
{
    if (TEditorForm *editor = m_view.editor())
        editor->showPictureControls(m_placement.flipEnabled(), int(m_placement.flip()), m_placement.blendEnabled());
}

} // namespace orvex
