#include "editor/CaptureViewController.h"

#include "editor/CaptureViewWidgets.h"
#include "document/CopySelection.h"
#include "editor/EditorForm.h"
#include "editor/IconList.h"
#include "editor/IconListForm.h"
#include "editor/PlacedPicture.h"
#include "editor/ZoomController.h"
#include "editor/ZoomForm.h"
#include "editor/TextBox.h"
#include "editor/TextFontForm.h"
#include "editor/toolbox/PictureBox.h"
#include "editor/toolbox/FrameNudge.h"
#include "editor/tools/ToolboxPreview.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPainter>
#include <QIcon>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace orvex {

namespace {

// Tool cursors: file and hot spot on a 32 x 32 picture.
struct ToolCursorRow {
    const char *file;
    int x, y;
};
const ToolCursorRow kToolCursors[8] = {
    {nullptr, 0, 0},
    {":/cursors/1-crosshair.svg", 16, 16},
    {":/cursors/2-pencil.svg", 7, 24},
    {":/cursors/3-disc.svg", 16, 16},
    {":/cursors/4-dropper.svg", 7, 24},
    {":/cursors/5-stamp.svg", 16, 26},
    {":/cursors/6-goodies.svg", 6, 21},
    {":/cursors/7-move.svg", 10, 10},
};

// Sees every event of the program before its receiver, and lets it pass.
class ProgramEventWatcher : public QObject {
public:
    ProgramEventWatcher(std::function<void(QObject *, QEvent *)> seen, QObject *parent)
        : QObject(parent), m_seen(std::move(seen))
    {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        m_seen(watched, event);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> m_seen;
};

} // namespace

CaptureViewController::CaptureViewController(Platform &platform, const Settings &settings, CaptureSession &session,
                                             QWidget *host, ViewShell &shell)
    : QObject(host), m_platform(platform), m_settings(settings), m_session(session), m_host(host), m_shell(shell)
{
    ScreenPaint = new TScreenPaint(&m_session.CaptureImage, host);
    ScreenPaint->setGeometry(0, 0, 0, 0);
    Shape1 = new TShapeFrame(host);
    Shape1->setGeometry(0, 0, 0, 0);
    Shape1->hide();
    Image2 = new TPlacedPicture(ScreenPaint);
    connect(Image2, &TPlacedPicture::dragStarted, this, [this] { m_host->setCursor(toolPointer(7)); });
    connect(Image2, &TPlacedPicture::dragged, this, [this](QPoint topLeft) { m_placement.moveTo(topLeft); });
    connect(Image2, &TPlacedPicture::dragFinished, this, [this] { m_host->unsetCursor(); });
    m_textBox = new TextBoxController(m_settings, m_session, ScreenPaint);
    connect(m_textBox, &TextBoxController::committed, this, &CaptureViewController::applyToolResult);
    host->installEventFilter(this);
    // Alt for a stamp pick, whichever window has the keyboard; watched only
    // while the Stamp tool is chosen (watchAltForStampPick).
    m_altWatcher = new ProgramEventWatcher(
        [this](QObject *watched, QEvent *event) { watchAltForStamp(watched, event); }, this);
    host->setMouseTracking(true);
    m_session.View.PressPoint = QPoint(20, 20);

    connect(ScreenPaint, &TScreenPaint::leftPressed, this, &CaptureViewController::ScreenPaintMouseDown);
    connect(ScreenPaint, &TScreenPaint::pointerMoved, this, &CaptureViewController::ScreenPaintMouseMove);
    connect(ScreenPaint, &TScreenPaint::leftReleased, this, &CaptureViewController::ScreenPaintMouseUp);
    connect(ScreenPaint, &TScreenPaint::leftDoubleClicked, this, &CaptureViewController::ScreenPaintDblClick);
    connect(Shape1, &TShapeFrame::leftPressed, this, &CaptureViewController::Shape1MouseDown);
    connect(Shape1, &TShapeFrame::pointerMoved, this, &CaptureViewController::Shape1MouseMove);
    connect(Shape1, &TShapeFrame::leftReleased, this, &CaptureViewController::Shape1MouseUp);

    m_pickTimer = new QTimer(this);
    m_pickTimer->setSingleShot(true);
    m_pickTimer->setInterval(WindowPickThrottle::kDelayMs);
    connect(m_pickTimer, &QTimer::timeout, this, [this] {
        m_pickThrottle.timerFired();
        if (m_session.WindowPickMode())
            applyViewUpdate(pickWindowAt(m_session.View, m_session.WindowList, QCursor::pos()));
    });
}

CaptureViewController::~CaptureViewController() = default;

void CaptureViewController::loadToolCursors() const
{
    // Rendering them loads the picture plugins: a run that never shows the
    // view does without.
    m_toolCursorsLoaded = true;
    for (int i = 1; i <= 7; ++i) {
        const QPixmap pm = QIcon(QString::fromLatin1(kToolCursors[i].file)).pixmap(32, 32);
        m_toolCursor[i] = pm.isNull() ? QCursor(Qt::CrossCursor) : QCursor(pm, kToolCursors[i].x, kToolCursors[i].y);
    }
}

const QCursor &CaptureViewController::toolPointer(int index) const
{
    if (!m_toolCursorsLoaded)
        loadToolCursors();
    return m_toolCursor[index];
}

QCursor CaptureViewController::cursorFor(ViewCursor cursor) const
{
    switch (cursor) {
    case ViewCursor::Unchanged:
    case ViewCursor::Default: return Qt::ArrowCursor;
    case ViewCursor::Cross: return Qt::CrossCursor;
    case ViewCursor::IBeam: return Qt::IBeamCursor;
    case ViewCursor::Figure: return toolPointer(1);
    case ViewCursor::Pencil: return toolPointer(2);
    case ViewCursor::Erase: return toolPointer(3);
    case ViewCursor::EyeDropper: return toolPointer(4);
    case ViewCursor::Stamp: return toolPointer(5);
    case ViewCursor::Goodies: return toolPointer(6);
    case ViewCursor::Move: return toolPointer(7);
    }
    return Qt::ArrowCursor;
}

void CaptureViewController::tieToolboxToView()
{
    tieWindowToView(m_editor);
}

void CaptureViewController::tieWindowToView(QWidget *window, bool offTaskbar)
{
    // A full-screen window stays above the docks only while it, or a window
    // it owns, has the focus: with the toolbox owned by the view, activating
    // the toolbox does not let the taskbar back over the picture.
    QWidget *top = m_host->window();
    if (!window || !top)
        return;
    top->winId();
    window->winId();
    QWindow *floating = window->windowHandle();
    if (floating && floating->transientParent() != top->windowHandle())
        floating->setTransientParent(top->windowHandle());
    // Over a view that covers the taskbar the window must stay above it.
    m_platform.windowHints->keepAboveDocks(quintptr(window->winId()), window->isVisible(), m_settings.WithTaskBar);
    if (offTaskbar)
        keepOffTaskbar(*m_platform.windowHints, window);
}

bool CaptureViewController::polygonButtonDown() const
{
    return m_editor && m_editor->currentShape() == SelectionShape::Polygon;
}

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
        m_editor->setClearEnabled(m_session.View.selection.PartSelected && clearRestoresSomething());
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
        m_editor->setClearEnabled(clearRestoresSomething());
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

ToolContext CaptureViewController::toolContext() const
{
    ToolContext ctx;
    if (const TEditorForm *editor = m_editor) {
        ctx.tool = editor->currentTool();
        ctx.polygonButtonDown = editor->currentShape() == SelectionShape::Polygon;
        ctx.editorHidden = !editor->isVisible();
        ctx.eyeDropperOn = editor->eyeDropperOn();
    } else {
        ctx.editorHidden = true;
    }
    ctx.altHeld = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    // An armed picture keeps cursor 5 over the view whatever the tool.
    ctx.filePictureArmed = m_placement.fileArmed();
    ctx.clipboardPictureArmed = m_placement.clipboardArmed();
    ctx.zoomOffDrawing = m_settings.ZoomOffDrawing;
    ctx.zoomOffMoving = m_settings.ZoomOffMoving;
    return ctx;
}

OutlinePen CaptureViewController::outlinePen() const
{
    OutlinePen pen;
    pen.colour = rgbFromColour(m_settings.FrameColor);
    pen.width = m_settings.FrameWidth;
    return pen;
}

// ------------------------------------------------------------- a capture

void CaptureViewController::beginDesktopPicture(const QRect &area)
{
    CaptureViewState &view = m_session.View;
    m_textBox->drop();
    beginDesktopView(view, area.size());
    view.windowSize = area.size();
    ScreenPaint->setGeometry(widgetRectForPixels(area, m_host->devicePixelRatioF()));
    applyFrame();
    Shape1->setShape(FrameShape::Rectangle);
    m_host->setCursor(Qt::ArrowCursor);
    if (m_editor)
        m_editor->setStatusText(QString());
}

void CaptureViewController::beginWindowPicture(const WindowGrabLayout &layout)
{
    const FrameShape savedShape = Shape1->shape();
    Shape1->setShape(FrameShape::RoundRect);
    CaptureViewState &view = m_session.View;
    beginWindowView(view, layout);
    view.windowSize = layout.mainWindow.size();
    ScreenPaint->setGeometry(
        widgetRectForPixels(QRect(QPoint(layout.X, layout.Y), layout.viewSize), m_host->devicePixelRatioF()));
    applyFrame();
    m_host->setCursor(Qt::ArrowCursor);
    view.selection.PartSelected = false;
    Shape1->setShape(savedShape == FrameShape::Nothing ? FrameShape::Rectangle : savedShape);
}

void CaptureViewController::showToolbox(bool hidden)
{
    // Built even when it stays hidden: the tools it holds still decide
    // what a press on the view does.
    if (!m_editor && m_buildToolbox)
        m_buildToolbox();
    if (!m_editor)
        return;
    if (hidden) {
        m_editor->hide();
        return;
    }
    tieToolboxToView();
    keepOffTaskbar(*m_platform.windowHints, static_cast<QWidget *>(m_editor));
    m_editor->show();
    m_editor->raise();
    m_editor->activateWindow();
    m_editor->setDefaultColours(rgbFromColour(m_settings.DefaultPenColor),
                                rgbFromColour(m_settings.DefaultTextBorderColor),
                                rgbFromColour(m_settings.DefaultTextBackColor));
    const FrameRect &picture = m_session.View.screenPaint;
    m_editor->setStatusText(sizeText(picture.width, picture.height), Qt::AlignCenter);
    m_session.View.selection.PartSelected = false;
    m_shell.commandsChanged();
}

void CaptureViewController::endView()
{
    if (m_zoom)
        m_zoom->hide();
    m_textBox->drop();
    if (m_session.CaptureShown()) {
        endCaptureView(m_session.View, m_session.CaptureImage, outlinePen(), polygonButtonDown());
        if (m_editor) {
            // Back to the Select tool with the Rectangle shape, hidden.
            m_editor->resetToSelectRectangle();
            m_editor->hide();
        }
    }
    m_session.View.Shape1.bounds = {};
    m_session.View.Shape1.visible = false;
    applyFrame();
    m_placement.hide();
    showPlacement();
    m_host->unsetCursor();
    holdPointerForStampPick(false);
    watchAltForStampPick(false);
}

void CaptureViewController::setHintShown(bool on)
{
    Shape1->setShowHint(on);
}

void CaptureViewController::applyFrame()
{
    const SelectionFrame &frame = m_session.View.Shape1;
    const FrameRect &f = frame.bounds;
    Shape1->setPixelGeometry(QRect(f.left, f.top, f.width, f.height));
    if (frame.shape != Shape1->shape())
        Shape1->setShape(frame.shape);
    Shape1->setPen(selectionFramePen(m_settings.FrameColor, m_settings.FrameWidth, m_settings.FrameStyle));
    Shape1->setHint(frame.hint);
    const bool visible = f.width > 0 && f.height > 0;
    Shape1->setVisible(visible);
    if (visible)
        Shape1->raise();
}

void CaptureViewController::applyViewUpdate(const ViewUpdate &u)
{
    TEditorForm *editor = m_editor;
    const CaptureViewState &view = m_session.View;
    if (u.frameChanged)
        applyFrame();
    if (u.repaint)
        ScreenPaint->update();
    if (u.status && editor)
        editor->setStatusText(u.status->text, u.status->centred ? Qt::AlignCenter : Qt::AlignLeft);
    if (u.clearButton && editor)
        editor->setClearEnabled(*u.clearButton && clearRestoresSomething());
    if (u.editorKeyPreview && editor)
        editor->setKeyPreview(*u.editorKeyPreview);
    if (u.cursor != ViewCursor::Unchanged)
        m_host->setCursor(cursorFor(u.cursor));
    if (u.activateEditor && editor && editor->isVisible() && !editor->isActiveWindow())
        editor->activateWindow();
    if (u.refreshMagnifier && editor && editor->isVisible())
        editor->refreshMagnifier(view.LastPointer.x() - view.screenPaint.left,
                                 view.LastPointer.y() - view.screenPaint.top);
    if (u.pickWindow && m_pickThrottle.pointerMoved())
        m_pickTimer->start();
    if (u.playSound && m_settings.SoundOn)
        m_platform.sound->playCapture();
    if (u.selectionChanged)
        m_shell.commandsChanged();
}

// ------------------------------------------------------------- pointer

void CaptureViewController::ScreenPaintMouseDown(QPoint pos)
{
    if (!m_session.CaptureShown() && !m_session.WindowPickMode())
        return;
    // The click that places or commits a picture is not the tool's.
    if (m_session.CaptureShown() && placementTakesClick())
        return;
    applyViewUpdate(viewMouseDown(m_session.View, m_session.CaptureImage, pos, toolContext(), outlinePen()));
    if (m_session.CaptureShown() && m_session.View.DrawingDrag)
        toolPress(pos);
}

void CaptureViewController::ScreenPaintMouseMove(QPoint pos)
{
    if (!m_session.CaptureShown() && !m_session.WindowPickMode())
        return;
    const ViewUpdate u = viewMouseMove(m_session.View, m_session.CaptureImage, pos, toolContext(), outlinePen());
    applyViewUpdate(u);
    if (m_session.CaptureShown())
        toolMove(pos, u);
}

void CaptureViewController::ScreenPaintMouseUp(QPoint pos)
{
    if (!m_session.CaptureShown())
        return;
    if (placementMouseUp(pos))
        return;
    const ViewUpdate u = viewMouseUp(m_session.View, pos, toolContext());
    applyViewUpdate(u);
    if (u.takeStamp)
        takeStamp();
    if (u.toolRelease)
        toolRelease(pos);
}

// ------------------------------------------------------------- drawing

void CaptureViewController::toolPress(QPoint pos)
{
    if (!m_editor)
        return;
    const DrawPen pen = m_editor->pen();
    const bool eye = m_editor->eyeDropperOn();
    switch (m_editor->currentTool()) {
    case EditorTool::Pencil:
        if (!eye)
            m_pencil.press(pos, pen);
        break;
    case EditorTool::Figure:
        if (!eye) {
            m_figure = makeFigureTool(m_editor->figureKind(),
                                      ArrowShape{m_settings.ArrowAngle, m_settings.ArrowLength});
            m_figure->press(pos, pen);
        }
        break;
    case EditorTool::Erase: m_eraser.press(pos, pen.width); break;
    default: break;
    }
}

void CaptureViewController::toolMove(QPoint pos, const ViewUpdate &u)
{
    if (!m_editor)
        return;
    if (u.sampleEyeDropper) {
        if (const std::optional<QRgb> colour = m_dropper.move(m_session.CaptureImage, pos))
            m_editor->showSwatchColour(*colour);
        return;
    }
    if (!u.toolMove)
        return;
    QImage &capture = m_session.CaptureImage;
    switch (m_editor->currentTool()) {
    case EditorTool::Pencil:
        if (m_pencil.drawing())
            applyToolResult(m_pencil.move(capture, pos));
        break;
    case EditorTool::Figure:
        if (m_figure && m_figure->dragging())
            applyToolResult(m_figure->move(capture, pos));
        break;
    case EditorTool::Erase:
        if (m_eraser.erasing())
            applyToolResult(m_eraser.move(capture, m_session.OriginalImage, pos));
        break;
    default: break;
    }
}

void CaptureViewController::toolRelease(QPoint pos)
{
    if (!m_editor)
        return;
    QImage &capture = m_session.CaptureImage;
    const EditorTool tool = m_editor->currentTool();
    if (m_editor->eyeDropperOn() && (tool == EditorTool::Pencil || tool == EditorTool::Figure)) {
        m_editor->endEyeDropper(m_dropper.release(capture, pos));
        m_dropper = EyeDropper();
        return;
    }
    switch (tool) {
    case EditorTool::Pencil:
        if (m_pencil.drawing())
            applyToolResult(m_pencil.release(capture, pos));
        break;
    case EditorTool::Figure:
        if (m_figure && m_figure->dragging())
            applyToolResult(m_figure->release(capture, pos));
        break;
    case EditorTool::Erase:
        if (m_eraser.erasing())
            applyToolResult(m_eraser.release(capture, m_session.OriginalImage, pos));
        break;
    case EditorTool::Stamp: placeStamp(pos); break;
    case EditorTool::Text: applyToolResult(m_textBox->open(pos)); break;
    default: break;
    }
}

// The end of an Alt-drag: the stamp is what the view shows inside the
// selection just made.  The frame keeps showing it until the next stamping.
void CaptureViewController::takeStamp()
{
    if (m_stamp.pick(m_session.CaptureImage, m_session.View.selection.rect()))
        showStampPreview();
    m_stampFrameShown = true;
    if (!QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier))
        holdPointerForStampPick(false);
}

void CaptureViewController::placeStamp(QPoint pos)
{
    CaptureViewState &view = m_session.View;
    if (m_stampFrameShown) {
        view.Shape1.shape = view.StampPickSavedShape;
        m_stampFrameShown = false;
    }
    view.Shape1.bounds.width = 0;
    view.Shape1.bounds.height = 0;
    applyFrame();
    view.selection.setRect(0, 0, view.screenPaint.width, view.screenPaint.height);
    m_shell.commandsChanged();

    const StampTool::Placed placed = m_stamp.place(m_session.CaptureImage, pos);
    if (placed.message) {
        QMessageBox::information(m_host->window(), QStringLiteral("Tessaly"), *placed.message, QMessageBox::Ok);
        m_editor->setStatusText(QStringLiteral(" Stamp"), Qt::AlignLeft);
        return;
    }
    // Stamping leaves PartSelected as it is.
    applyToolResult(placed.result);
    if (m_editor->statusText() != QLatin1String(" Stamp") || m_editor->statusAlignment() != Qt::AlignLeft)
        m_editor->setStatusText(QStringLiteral(" Stamp"), Qt::AlignLeft);
}

// Image3 shows the stamp's top-left part; empty while there is none.
void CaptureViewController::showStampPreview()
{
    if (!m_editor || m_editor->previewSize().isEmpty())
        return;
    m_editor->setPreviewPicture(stampPreview(m_editor->previewSize(), 0xFFFFFFFFu, m_stamp.stamp()));
}

void CaptureViewController::applyToolResult(const ToolResult &result)
{
    if (result.endsPartSelection) {
        m_session.View.selection.PartSelected = false;
        if (m_editor)
            m_editor->setClearEnabled(false);
    }
    if (result.changed)
        ScreenPaint->update();
    if (result.pushHistory) {
        recordPicture();
    }
}

// The view's part of a tool button: the selection goes back to the whole
// picture for the drawing tools (their strokes are not bound to it).
void CaptureViewController::applyToolSwitch(const ToolSwitchSteps &steps)
{
    if (steps.preview == PreviewKind::Stamp)
        showStampPreview();
    holdPointerForStampPick(false);
    watchAltForStampPick(m_editor && m_editor->currentTool() == EditorTool::Stamp);
    if (!m_session.CaptureShown())
        return;
    CaptureViewState &view = m_session.View;
    // The frame is collapsed, not hidden: it stays the view's for the next
    // selection, which Clear All must be able to reset.
    if (steps.resetSelection)
        applyViewUpdate(resetSelection(view));
    m_dropper = EyeDropper();
    // Last, the open edit: a text box is drawn as if Enter were pressed in
    // it, failing that a floating picture is committed.
    const bool textDrawn = steps.commit != PendingCommit::PictureOnly && commitPendingText();
    switchPictureTool(steps, textDrawn);
}

// A finished change to the picture: one undo step, the commands that
// depend on the history, and the zoom window's copy.
void CaptureViewController::recordPicture()
{
    m_session.History.PushHistory(m_session.CaptureImage);
    m_shell.commandsChanged();
    refreshZoom();
}

QImage CaptureViewController::CopySelection()
{
    if (m_session.CaptureShown())
        commitPendingText();
    return m_session.CopySelection(outlinePen());
}

QImage CaptureViewController::selectionPreview()
{
    if (m_session.CaptureShown())
        commitPendingText();
    return m_session.selectionPreview();
}

bool CaptureViewController::commitPendingText()
{
    if (!m_textBox->isOpen())
        return false;
    applyToolResult(m_textBox->commit());
    return true;
}

void CaptureViewController::ScreenPaintDblClick(QPoint pos)
{
    if (!m_session.CaptureShown() && !m_session.WindowPickMode())
        return;
    applyViewUpdate(viewDoubleClickPress(m_session.View, m_session.CaptureImage, pos, toolContext(), outlinePen()));
}

void CaptureViewController::Shape1MouseDown(QPoint pos)
{
    if (m_session.WindowPickMode() || !m_session.CaptureShown())
        return;
    applyViewUpdate(frameMouseDown(m_session.View, pos));
}

void CaptureViewController::Shape1MouseMove(QPoint pos)
{
    if (m_session.WindowPickMode()) {
        ViewUpdate pick;
        pick.pickWindow = true;
        applyViewUpdate(pick);
        return;
    }
    if (!m_session.CaptureShown())
        return;
    const FrameRect &f = m_session.View.Shape1.bounds;
    applyViewUpdate(frameMouseMove(m_session.View, pos, QPoint(f.left, f.top) + pos, toolContext()));
}

void CaptureViewController::Shape1MouseUp(QPoint)
{
    if (m_session.WindowPickMode() || !m_session.CaptureShown())
        return;
    applyViewUpdate(frameMouseUp(m_session.View));
}

void CaptureViewController::FormMouseMove()
{
    if (m_session.WindowPickMode())
        applyViewUpdate(windowViewMarginMove(m_session.View));
}

// ------------------------------------------------------------- toolbox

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

// "Clear rectangle" is offered only where it would restore something.
bool CaptureViewController::clearRestoresSomething() const
{
    const std::optional<RegionSpans> area = clearArea(m_session.View.selection);
    return area && !area->isEmpty();
}

void CaptureViewController::ButClearClick()
{
    if (!m_session.CaptureShown())
        return;
    const Selection &s = m_session.View.selection;
    const std::optional<RegionSpans> area = clearArea(s);
    if (!area)
        return;
    if (s.Shape == SelectionShape::Polygon) {
        endPolygonBuilding(m_session.View);
        EraseSelectionOutline(m_session.View, m_session.CaptureImage, outlinePen(), false);
    }
    copyThroughRegion(m_session.OriginalImage, QPoint(0, 0), m_session.CaptureImage, *area);
    if (m_session.History.PushHistory(m_session.CaptureImage))
        m_shell.commandsChanged();
    ScreenPaint->update();
    refreshZoom();
    if (m_editor)
        m_editor->setClearEnabled(false);
}

void CaptureViewController::ButClearAllClick()
{
    if (!m_session.CaptureShown())
        return;
    CaptureViewState &view = m_session.View;
    m_placement.hide();
    showPlacement();
    m_textBox->drop();
    applyViewUpdate(
        restoreAll(view, m_session.CaptureImage, m_session.OriginalImage, outlinePen(), polygonButtonDown()));
    // The frame belongs to the view for as long as it is shown, even at
    // 0 x 0 (a polygon, or after a click): the selection is reset every time.
    if (view.Shape1.visible) {
        view.Shape1.bounds.width = 0;
        view.Shape1.bounds.height = 0;
        applyFrame();
        if (m_editor)
            m_editor->setStatusText(m_editor->currentTool() == EditorTool::Goodies ? QStringLiteral(" Goodies")
                                                                                   : QString());
        view.selection.setRect(0, 0, view.screenPaint.width, view.screenPaint.height);
        view.selection.PartSelected = false;
    }
    ScreenPaint->update();
    if (m_editor)
        m_editor->setClearEnabled(false);
    recordPicture();
}

void CaptureViewController::ButUndoClick()
{
    if (!m_session.CaptureShown())
        return;
    // A floating picture is dropped, failing that an open text box.
    if (!m_placement.floating())
        m_textBox->drop();
    m_placement.hide();
    m_placement.disableBlend();
    showPlacement();
    EraseSelectionOutline(m_session.View, m_session.CaptureImage, outlinePen(), polygonButtonDown());
    m_session.History.Undo(m_session.CaptureImage);
    m_shell.commandsChanged();
    ScreenPaint->update();
    refreshZoom();
}

void CaptureViewController::ButRedoClick()
{
    if (!m_session.CaptureShown())
        return;
    // The redone picture has no outline: the polygon drawn so far goes, or
    // erasing it later would invert its lines into the picture.
    EraseSelectionOutline(m_session.View, m_session.CaptureImage, outlinePen(), polygonButtonDown());
    m_session.History.Redo(m_session.CaptureImage);
    m_shell.commandsChanged();
    ScreenPaint->update();
    refreshZoom();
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
        commitPicture();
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

// ------------------------------------------------------------- pictures

void CaptureViewController::BSelectImageClick()
{
    // The dialog and the messages of a failed load are up in turn.
    DialogMarkerScope open(m_shell, DialogMarker::OpenPicture);
    const QString path = QFileDialog::getOpenFileName(
        m_editor ? static_cast<QWidget *>(m_editor) : m_host, QString(), QString(),
        QStringLiteral("Graphics files (*.bmp,*.jpeg,*.gif,*.png,*.ico,*.cur) (*.bmp *.jpg *.jpeg *.gif *.png *.ico "
                       "*.cur *.BMP *.JPG *.JPEG *.GIF *.PNG *.ICO *.CUR);;Bitmaps (*.bmp) (*.bmp *.BMP);;"
                       "Joint photographic experts group (*.jpeg) (*.jpg *.jpeg *.JPG *.JPEG);;"
                       "Graphics Interchange Format (*.gif) (*.gif *.GIF);;"
                       "Portable Network Graphics (*.png) (*.png *.PNG);;Icons (*.ico) (*.ico *.ICO);;"
                       "Cursors (*.cur) (*.cur *.CUR)"));
    if (!path.isEmpty())
        loadPictureFile(path);
}

void CaptureViewController::loadPictureFile(const QString &path)
{
    // Whatever the file holds, the earlier picture is gone: it can no longer
    // be blended, and it is not placed should this file fail.
    m_placement.hide();
    m_placement.disarm();
    m_placement.disableBlend();
    showPlacement();
    showPicturePreview();
    if (m_editor) {
        m_editor->setStatusText(QFileInfo(path).fileName().toLower());
        m_editor->setStatusHint(path);
    }
    PictureLoad load = loadPicture(path);
    if (load.outcome == PictureLoad::Outcome::Failed) {
        showPictureLoadFailure(m_editor ? static_cast<QWidget *>(m_editor) : m_host, load);
    } else if (load.outcome == PictureLoad::Outcome::ChooseIcon) {
        DialogMarkerScope listOpen(m_shell, DialogMarker::IconList);
        TSelIconForm list(IconList(load.iconSource), m_editor ? static_cast<QWidget *>(m_editor) : m_host);
        if (list.exec() == QDialog::Accepted && list.chosenIcon()) {
            m_placement.armIcon(*list.chosenIcon(), list.chosenIndex());
            showPlacement();
            showPicturePreview();
        } else {
            applyViewUpdate(resetSelection(m_session.View));
            if (m_editor)
                m_editor->setStatusText(QStringLiteral(" Picture"));
        }
    } else if (armLoadedPicture(load)) {
        showPicturePreview();
    }
    m_host->setCursor(m_placement.armed() ? toolPointer(5) : cursorFor(toolCursor(toolContext())));
}

bool CaptureViewController::armLoadedPicture(const PictureLoad &load)
{
    m_placement.hide();
    const bool armed = m_placement.armFromFile(load);
    showPlacement();
    m_shell.commandsChanged();
    if (armed)
        m_host->setCursor(toolPointer(5));
    return armed;
}

void CaptureViewController::armPastedPicture(const QImage &picture)
{
    if (!m_session.CaptureShown())
        return;
    if (m_session.View.selection.Shape == SelectionShape::Polygon)
        endPolygonBuilding(m_session.View);
    EraseSelectionOutline(m_session.View, m_session.CaptureImage, outlinePen(), false);
    // The text being typed is drawn first, as Enter would; then the whole
    // picture is selected again, or a Copy right after would take the part
    // selected before.
    commitPendingText();
    applyViewUpdate(resetSelection(m_session.View));
    m_placement.armFromClipboard(picture);
    showPlacement();
    if (m_editor) {
        m_editor->setClearEnabled(false);
        m_editor->setStatusText(QStringLiteral(" From clipboard"));
        showPicturePreview();
    }
    ScreenPaint->update();
    m_host->setCursor(toolPointer(5));
}

void CaptureViewController::showPicturePreview()
{
    if (!m_editor)
        return;
    m_editor->showPreviewPicture(m_placement.preview());
}

bool CaptureViewController::placementTakesClick() const
{
    return m_placement.commitOnClick() ||
           m_placement.placesOnClick(m_editor && m_editor->currentTool() == EditorTool::Picture);
}

bool CaptureViewController::placementMouseUp(QPoint pos)
{
    if (m_placement.commitOnClick())
        return commitPicture();
    const bool pictureTool = m_editor && m_editor->currentTool() == EditorTool::Picture;
    if (!m_placement.place(pos, pictureTool))
        return false;
    m_session.View.selection.PartSelected = false;
    showPlacement();
    m_host->unsetCursor();
    return true;
}

bool CaptureViewController::commitPicture()
{
    if (!m_placement.commit(m_session.CaptureImage, m_session.UnderPictureBitmap))
        return false;
    showPlacement();
    ScreenPaint->update();
    recordPicture();
    return true;
}

bool CaptureViewController::placementKey(int key)
{
    if (!placementKeyUsed(m_placement.viewKey(key, m_session.CaptureImage, m_session.UnderPictureBitmap)))
        return false;
    m_host->unsetCursor();
    // The toolbox takes the keys from here on: Enter or Esc there still
    // reach a picture placed later (toolboxPictureKey).
    if (m_editor && m_editor->isVisible() && !m_editor->isActiveWindow())
        m_editor->activateWindow();
    return true;
}

void CaptureViewController::dropFloatingPicture()
{
    if (!m_placement.drop())
        return;
    showPlacement();
    ScreenPaint->update();
}

bool CaptureViewController::flipBoxKey(int key)
{
    return placementKeyUsed(m_placement.flipBoxKey(key, m_session.CaptureImage, m_session.UnderPictureBitmap));
}

bool CaptureViewController::toolboxPictureKey(int key, bool inFlipBox)
{
    if (!m_session.CaptureShown() || !m_placement.floating())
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

void CaptureViewController::switchPictureTool(const ToolSwitchSteps &steps, bool textDrawn)
{
    if (steps.clearClipboardPictureArmed)
        m_placement.disarmClipboard();
    if (steps.disableBlend)
        m_placement.disableBlend();
    // Another tool commits a floating picture (the Picture button commits
    // only a pending text).
    if (!textDrawn && steps.commit != PendingCommit::TextOnly && m_placement.floating())
        commitPicture();
    showPlacement();
}

// A key the floating picture took: a commit is recorded, and the view shows
// what is left of the placement.
bool CaptureViewController::placementKeyUsed(PicturePlacement::KeyResult result)
{
    if (result == PicturePlacement::KeyResult::Ignored)
        return false;
    if (result == PicturePlacement::KeyResult::Committed) {
        recordPicture();
    }
    showPlacement();
    ScreenPaint->update();
    return true;
}

void CaptureViewController::setPictureFlip(PictureFlip flip)
{
    m_placement.setFlip(flip);
    showPlacement();
}

void CaptureViewController::showPlacement()
{
    showPictureControls();
    if (!m_placement.floating()) {
        Image2->hide();
        return;
    }
    Image2->setPicture(m_placement.shown());
    Image2->setPixelPosition(m_placement.position());
    Image2->show();
    Image2->raise();
}

// Many X11 window managers (icewm among them) take Alt with the left button
// on any window to move it, with a passive grab on the window's frame: the
// press that starts a stamp pick would move the whole view instead.  An
// active pointer grab comes before any passive one, so while Alt is held over
// the view with the Stamp tool the view holds the pointer itself.  Alt goes
// to whichever window has the keyboard (often the toolbox), hence the
// application-wide filter.
void CaptureViewController::holdPointerForStampPick(bool altDown)
{
    if (altDown) {
        if (m_pointerHeldForStamp || !m_editor || m_editor->currentTool() != EditorTool::Stamp ||
            !m_session.CaptureShown() || !ScreenPaint->isVisible() || QWidget::mouseGrabber())
            return;
        if (!ScreenPaint->rect().contains(ScreenPaint->mapFromGlobal(QCursor::pos())))
            return;
        ScreenPaint->grabMouse();
        m_pointerHeldForStamp = true;
    } else if (m_pointerHeldForStamp) {
        if (QWidget::mouseGrabber() == ScreenPaint)
            ScreenPaint->releaseMouse();
        m_pointerHeldForStamp = false;
    }
}

// Every event of the program passes the watcher while it is installed, so it
// is there only while the Stamp tool is chosen.
void CaptureViewController::watchAltForStampPick(bool on)
{
    if (on)
        QCoreApplication::instance()->installEventFilter(m_altWatcher);
    else
        QCoreApplication::instance()->removeEventFilter(m_altWatcher);
}

void CaptureViewController::watchAltForStamp(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
        // Let go with Alt only once a pick in progress has ended (at its release).
        if (type == QEvent::KeyPress || !m_session.View.StampPick)
            holdPointerForStampPick(type == QEvent::KeyPress);
    } else if (m_pointerHeldForStamp) {
        // Alt may be let go while another program has the keyboard: the
        // pointer is not kept from the user's other windows for that.
        const bool mouse = type == QEvent::MouseMove || type == QEvent::MouseButtonPress;
        if (type == QEvent::ApplicationDeactivate ||
            (mouse && watched == ScreenPaint && !m_session.View.StampPick &&
             !static_cast<QMouseEvent *>(event)->modifiers().testFlag(Qt::AltModifier)))
            holdPointerForStampPick(false);
    }
}

// The picture panel follows the placement: the flip box only while a placed
// picture floats, the blend buttons only after a commit.
void CaptureViewController::showPictureControls()
{
    if (!m_editor)
        return;
    m_editor->showPictureControls(m_placement.flipEnabled(), int(m_placement.flip()), m_placement.blendEnabled());
}

bool CaptureViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::KeyPress && m_placement.floating())
        return placementKey(static_cast<QKeyEvent *>(event)->key());
    return QObject::eventFilter(watched, event);
}

} // namespace orvex
