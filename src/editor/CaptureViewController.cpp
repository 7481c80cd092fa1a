#include "editor/CaptureViewController.h"

#include "editor/CaptureViewWidgets.h"
#include "editor/CopySelection.h"
#include "editor/EditorForm.h"
#include "editor/toolbox/FrameNudge.h"

#include <QGuiApplication>
#include <QIcon>
#include <QTimer>
#include <QWidget>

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

} // namespace

CaptureViewController::CaptureViewController(Platform &platform, const Settings &settings, CaptureSession &session,
                                             QWidget *host, ViewShell &shell)
    : QObject(host), m_platform(platform), m_settings(settings), m_session(session), m_host(host), m_shell(shell)
{
    loadToolCursors();
    ScreenPaint = new TScreenPaint(&m_session.CaptureImage, host);
    ScreenPaint->setGeometry(0, 0, 0, 0);
    Shape1 = new TShapeFrame(host);
    Shape1->setGeometry(0, 0, 0, 0);
    Shape1->hide();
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

void CaptureViewController::loadToolCursors()
{
    for (int i = 1; i <= 7; ++i) {
        const QPixmap pm = QIcon(QString::fromLatin1(kToolCursors[i].file)).pixmap(32, 32);
        m_toolCursor[i] = pm.isNull() ? QCursor(Qt::CrossCursor) : QCursor(pm, kToolCursors[i].x, kToolCursors[i].y);
    }
}

bool CaptureViewController::polygonButtonDown() const
{
    return m_editor && m_editor->currentShape() == SelectionShape::Polygon;
}

void CaptureViewController::setEditor(TEditorForm *editor)
{
    m_editor = editor;
    if (!editor)
        return;
    editor->setMagnifierSource(&m_session.CaptureImage);
    connect(editor, &TEditorForm::selectionShapeChosen, this, [this](SelectionShape shape) {
        if (!m_session.CaptureShown())
            return;
        // Choosing a shape drops a polygon outline still on the picture.
        endPolygonBuilding(m_session.View);
        if (EraseSelectionOutline(m_session.View, m_session.CaptureImage, outlinePen(), false))
            ScreenPaint->update();
        applyViewUpdate(chooseSelectionShape(m_session.View, shape));
    });
    connect(editor, &TEditorForm::toolSwitched, this, &CaptureViewController::applyToolSwitch);
    connect(editor, &TEditorForm::toolChanged, this, [this](EditorTool) {
        if (!m_session.CaptureShown())
            return;
        // Every tool button ends a polygon and removes its outline.
        endPolygonBuilding(m_session.View);
        if (EraseSelectionOutline(m_session.View, m_session.CaptureImage, outlinePen(), polygonButtonDown()))
            ScreenPaint->update();
        m_editor->setKeyPreview(m_session.View.selection.PartSelected);
        m_host->setCursor(Qt::ArrowCursor);
    });
    connect(editor, &TEditorForm::clearRectangleClicked, this, &CaptureViewController::ButClearClick);
    connect(editor, &TEditorForm::clearAllClicked, this, &CaptureViewController::ButClearAllClick);
    connect(editor, &TEditorForm::undoClicked, this, &CaptureViewController::ButUndoClick);
    connect(editor, &TEditorForm::redoClicked, this, &CaptureViewController::ButRedoClick);
    connect(editor, &TEditorForm::nudgeSelection, this, [this](int dx, int dy) {
        if (!m_session.CaptureShown())
            return;
        CaptureViewState &view = m_session.View;
        FrameRect &f = view.Shape1.bounds;
        if (Shape1->isVisible()) {
            const QRect moved = nudgeFrame(QRect(f.left, f.top, f.width, f.height), dx, dy, m_host->size());
            f = {moved.x(), moved.y(), moved.width(), moved.height()};
            applyFrame();
        }
        setSelectionFromFrame(view.selection, f, QPoint(view.screenPaint.left, view.screenPaint.top));
        m_shell.commandsChanged();
        if (!m_settings.ZoomOffMoving)
            m_editor->refreshMagnifier(view.LastPointer.x(), view.LastPointer.y());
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
    beginDesktopView(view, area.size());
    view.windowSize = area.size();
    ScreenPaint->setGeometry(area);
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
    ScreenPaint->setGeometry(layout.X, layout.Y, layout.viewSize.width(), layout.viewSize.height());
    applyFrame();
    m_host->setCursor(Qt::ArrowCursor);
    view.selection.PartSelected = false;
    Shape1->setShape(savedShape == FrameShape::Nothing ? FrameShape::Rectangle : savedShape);
}

void CaptureViewController::showToolbox(bool hidden)
{
    if (!m_editor)
        return;
    if (hidden) {
        m_editor->hide();
        return;
    }
    keepOffTaskbar(*m_platform.windowHints, static_cast<QWidget *>(m_editor));
    m_editor->show();
    m_editor->raise();
    m_editor->activateWindow();
    m_editor->setDefaultColours(rgbFromColour(m_settings.DefaultPenColor),
                                rgbFromColour(m_settings.DefaultTextBorderColor),
                                rgbFromColour(m_settings.DefaultTextBackColor));
    m_editor->setStatusText(sizeText(ScreenPaint->width(), ScreenPaint->height()), Qt::AlignCenter);
    m_session.View.selection.PartSelected = false;
    m_shell.commandsChanged();
}

void CaptureViewController::endView()
{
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
    m_host->unsetCursor();
}

void CaptureViewController::setHintShown(bool on)
{
    Shape1->setShowHint(on);
}

void CaptureViewController::applyFrame()
{
    const SelectionFrame &frame = m_session.View.Shape1;
    const FrameRect &f = frame.bounds;
    Shape1->setGeometry(f.left, f.top, f.width, f.height);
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
        editor->setClearEnabled(*u.clearButton);
    if (u.editorKeyPreview && editor)
        editor->setKeyPreview(*u.editorKeyPreview);
    switch (u.cursor) {
    case ViewCursor::Unchanged: break;
    case ViewCursor::Default: m_host->setCursor(Qt::ArrowCursor); break;
    case ViewCursor::Cross: m_host->setCursor(Qt::CrossCursor); break;
    case ViewCursor::IBeam: m_host->setCursor(Qt::IBeamCursor); break;
    case ViewCursor::Figure: m_host->setCursor(m_toolCursor[1]); break;
    case ViewCursor::Pencil: m_host->setCursor(m_toolCursor[2]); break;
    case ViewCursor::Erase: m_host->setCursor(m_toolCursor[3]); break;
    case ViewCursor::EyeDropper: m_host->setCursor(m_toolCursor[4]); break;
    case ViewCursor::Stamp: m_host->setCursor(m_toolCursor[5]); break;
    case ViewCursor::Goodies: m_host->setCursor(m_toolCursor[6]); break;
    case ViewCursor::Move: m_host->setCursor(m_toolCursor[7]); break;
    }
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
    const ViewUpdate u = viewMouseUp(m_session.View, pos, toolContext());
    applyViewUpdate(u);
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
    default: break;
    }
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
        m_session.History.PushHistory(m_session.CaptureImage);
        m_shell.commandsChanged();
    }
}

// The view's part of a tool button: the selection goes back to the whole
// picture for the drawing tools (their strokes are not bound to it).
void CaptureViewController::applyToolSwitch(const ToolSwitchSteps &steps)
{
    if (!m_session.CaptureShown())
        return;
    CaptureViewState &view = m_session.View;
    if (steps.resetSelection) {
        view.Shape1.bounds = {};
        view.Shape1.visible = false;
        applyFrame();
        view.selection.setRect(0, 0, ScreenPaint->width(), ScreenPaint->height());
        view.selection.PartSelected = false;
        m_shell.commandsChanged();
    }
    m_dropper = EyeDropper();
}

void CaptureViewController::ScreenPaintDblClick(QPoint)
{
    if (!m_session.CaptureShown())
        return;
    applyViewUpdate(viewDoubleClick(m_session.View, m_session.CaptureImage, outlinePen()));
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
    applyViewUpdate(frameMouseMove(m_session.View, pos, Shape1->mapToParent(pos), toolContext()));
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
        keepOffTaskbar(*m_platform.windowHints, static_cast<QWidget *>(m_editor));
        m_editor->show();
    }
    m_editor->raise();
    m_editor->activateWindow();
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
    if (m_editor)
        m_editor->setClearEnabled(false);
}

void CaptureViewController::ButClearAllClick()
{
    if (!m_session.CaptureShown())
        return;
    CaptureViewState &view = m_session.View;
    applyViewUpdate(
        restoreAll(view, m_session.CaptureImage, m_session.OriginalImage, outlinePen(), polygonButtonDown()));
    if (view.Shape1.visible || Shape1->isVisible()) {
        view.Shape1.bounds = {};
        view.Shape1.visible = false;
        applyFrame();
        if (m_editor)
            m_editor->setStatusText(m_editor->currentTool() == EditorTool::Goodies ? QStringLiteral(" Goodies")
                                                                                   : QString());
        view.selection.setRect(0, 0, ScreenPaint->width(), ScreenPaint->height());
        view.selection.PartSelected = false;
    }
    ScreenPaint->update();
    if (m_editor)
        m_editor->setClearEnabled(false);
    m_session.History.PushHistory(m_session.CaptureImage);
    m_shell.commandsChanged();
}

void CaptureViewController::ButUndoClick()
{
    if (!m_session.CaptureShown())
        return;
    EraseSelectionOutline(m_session.View, m_session.CaptureImage, outlinePen(), polygonButtonDown());
    m_session.History.Undo(m_session.CaptureImage);
    m_shell.commandsChanged();
    ScreenPaint->update();
}

void CaptureViewController::ButRedoClick()
{
    if (!m_session.CaptureShown())
        return;
    m_session.History.Redo(m_session.CaptureImage);
    m_shell.commandsChanged();
    ScreenPaint->update();
}

} // namespace orvex
