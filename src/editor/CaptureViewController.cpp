#include "editor/CaptureViewController.h"

#include "editor/CaptureViewWidgets.h"
#include "document/CopySelection.h"
#include "editor/EditorForm.h"
#include "editor/HistoryCommands.h"
#include "editor/PicturePlacing.h"
#include "editor/PlacedPicture.h"
#include "editor/StampPick.h"
#include "editor/ViewTools.h"
#include "editor/ZoomController.h"
#include "editor/ZoomForm.h"
#include "editor/TextBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QIcon>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace orvex {

namespace {

// Tool cursors: file and hot spot on a 32 x 32 picture.
struct ToolCursorRow {
    // The hot spot is given in the 32 x 32 picture's own coordinates.
    const char *file;
    int x, y;
};
// Indexed as toolPointer's index, 1..7; row 0 is never read because loadToolCursors starts at 1.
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

// The order counts here. ScreenPaint must exist before Image2 and the text box, which are its
// children. The helper objects each take *this.
CaptureViewController::CaptureViewController(Platform &platform, const Settings &settings, CaptureSession &session,
                                             QWidget *host, ViewShell &shell)
    : QObject(host), m_platform(platform), m_settings(settings), m_session(session), m_host(host), m_shell(shell)
{
    // ScreenPaint is given the address of the session's CaptureImage, so it paints whatever that
    // image holds at the time. A zero geometry keeps it out of sight until a capture begins.
    ScreenPaint = new TScreenPaint(&m_session.CaptureImage, host);
    ScreenPaint->setGeometry(0, 0, 0, 0);
    Shape1 = new TShapeFrame(host);
    Shape1->setGeometry(0, 0, 0, 0);
    // Stays hidden until applyFrame gives it a positive width and height.
    Shape1->hide();
    m_pictures = std::make_unique<PicturePlacing>(*this);
    m_history = std::make_unique<HistoryCommands>(*this);
    m_noDrawing = std::make_unique<NoDrawingTool>();
    m_pencil = std::make_unique<PencilViewTool>(*this);
    m_figure = std::make_unique<FigureViewTool>(*this);
    m_eraser = std::make_unique<EraseViewTool>(*this);
    m_dropper = std::make_unique<EyeDropperViewTool>(*this);
    m_text = std::make_unique<TextViewTool>(*this);
    m_stamp = std::make_unique<StampViewTool>(*this);
    Image2 = new TPlacedPicture(ScreenPaint);
    // While the placed picture is dragged, the host shows the move pointer (7), and unsetCursor
    // puts the tool's pointer back when the drag ends.
    connect(Image2, &TPlacedPicture::dragStarted, this, [this] { m_host->setCursor(toolPointer(7)); });
    connect(Image2, &TPlacedPicture::dragged, this,
            [this](QPoint topLeft) { m_pictures->placement().moveTo(topLeft); });
    connect(Image2, &TPlacedPicture::dragFinished, this, [this] { m_host->unsetCursor(); });
    m_textBox = new TextBoxController(m_settings, m_session, ScreenPaint);
    connect(m_textBox, &TextBoxController::committed, this, &CaptureViewController::applyToolResult);
    // Lets eventFilter see the host's key presses, so a floating picture can take Enter, Esc and
    // "." before anything else does.
    host->installEventFilter(this);
    host->setMouseTracking(true);
    m_session.View.PressPoint = QPoint(20, 20);

    connect(ScreenPaint, &TScreenPaint::leftPressed, this, &CaptureViewController::ScreenPaintMouseDown);
    connect(ScreenPaint, &TScreenPaint::pointerMoved, this, &CaptureViewController::ScreenPaintMouseMove);
    connect(ScreenPaint, &TScreenPaint::leftReleased, this, &CaptureViewController::ScreenPaintMouseUp);
    connect(ScreenPaint, &TScreenPaint::leftDoubleClicked, this, &CaptureViewController::ScreenPaintDblClick);
    connect(Shape1, &TShapeFrame::leftPressed, this, &CaptureViewController::Shape1MouseDown);
    connect(Shape1, &TShapeFrame::pointerMoved, this, &CaptureViewController::Shape1MouseMove);
    connect(Shape1, &TShapeFrame::leftReleased, this, &CaptureViewController::Shape1MouseUp);

    // Window picking is throttled. applyViewUpdate starts this single-shot timer only when the
    // throttle allows. When it fires, the window under the current global pointer is picked, but
    // only if pick mode is still on, since the mode can end while the timer waits.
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

// The method is const but fills the mutable cursor array. The flag is set first, so a second call
// through toolPointer never renders again.
void CaptureViewController::loadToolCursors() const
{
    // Rendering them loads the picture plugins: a run that never shows the
    // view does without.
    m_toolCursorsLoaded = true;
    for (int i = 1; i <= 7; ++i) {
        const QPixmap pm = QIcon(QString::fromLatin1(kToolCursors[i].file)).pixmap(32, 32);
        // A picture that fails to load or render gives a null pixmap, and that tool then falls
        // back to the plain crosshair.
        m_toolCursor[i] = pm.isNull() ? QCursor(Qt::CrossCursor) : QCursor(pm, kToolCursors[i].x, kToolCursors[i].y);
    }
}

// Callers pass 1..7. Index 0 holds a default-constructed QCursor.
const QCursor &CaptureViewController::toolPointer(int index) const
{
    if (!m_toolCursorsLoaded)
        loadToolCursors();
    return m_toolCursor[index];
}

// Unchanged maps to the arrow so that callers asking for a real pointer always get one.
// applyViewUpdate itself skips Unchanged. The return after the switch covers values outside the
// enum.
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

// The calls to winId() create the native windows, so windowHandle() is non-null and the transient
// parent can be set. The parent is set only when it differs from the current one.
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

// False while there is no toolbox.
bool CaptureViewController::polygonButtonDown() const
{
    return m_editor && m_editor->currentShape() == SelectionShape::Polygon;
}

// A snapshot taken at each pointer event. With no toolbox, the editor counts as hidden, which
// turns off every magnifier refresh in the rules. Alt comes from the live keyboard state, not from
// the event.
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
    ctx.filePictureArmed = m_pictures->placement().fileArmed();
    ctx.clipboardPictureArmed = m_pictures->placement().clipboardArmed();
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
    // A text box still open from the previous capture is dropped, not committed.
    m_textBox->drop();
    beginDesktopView(view, area.size());
    view.windowSize = area.size();
    // The capture is in device pixels, so the rectangle is converted to widget coordinates with
    // the host's device pixel ratio.
    ScreenPaint->setGeometry(widgetRectForPixels(area, m_host->devicePixelRatioF()));
    applyFrame();
    Shape1->setShape(FrameShape::Rectangle);
    m_host->setCursor(Qt::ArrowCursor);
    if (m_editor)
        m_editor->setStatusText(QString());
}

void CaptureViewController::beginWindowPicture(const WindowGrabLayout &layout)
{
    // The frame shows a round rectangle only during this setup. It then gets back the shape it had
    // before the call, with Nothing (a polygon) becoming Rectangle. Because this comes after
    // applyFrame, the widget's shape can differ from the state's Shape1.shape.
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
    // The builder is expected to connect the toolbox through setEditor; if it did not, there is
    // nothing to show.
    if (!m_editor)
        return;
    if (hidden) {
        m_editor->hide();
        return;
    }
    // The view is tied and the window kept off the taskbar before show(), so the window is already
    // set up when it first appears.
    tieToolboxToView();
    keepOffTaskbar(*m_platform.windowHints, static_cast<QWidget *>(m_editor));
    m_editor->show();
    m_editor->raise();
    m_editor->activateWindow();
    m_editor->setDefaultColours(rgbFromColour(m_settings.DefaultPenColor),
                                rgbFromColour(m_settings.DefaultTextBorderColor),
                                rgbFromColour(m_settings.DefaultTextBackColor));
    const FrameRect &picture = m_session.View.screenPaint;
    // The status shows the whole picture's size, centred.
    m_editor->setStatusText(sizeText(picture.width, picture.height), Qt::AlignCenter);
    m_session.View.selection.PartSelected = false;
    m_shell.commandsChanged();
}

// Only the outline on a shown capture is erased; the frame, placed picture, cursor and stamp state
// are reset whether or not a capture was shown.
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
    // Zero bounds make applyFrame hide the frame.
    m_session.View.Shape1.bounds = {};
    m_session.View.Shape1.visible = false;
    applyFrame();
    m_pictures->placement().hide();
    m_pictures->show();
    m_host->unsetCursor();
    // The stamp stops holding the pointer and stops watching Alt, so neither carries over past the
    // view.
    m_stamp->holdPointer(false);
    m_stamp->watchAlt(false);
}

void CaptureViewController::setHintShown(bool on)
{
    Shape1->setShowHint(on);
}

// Copies the state's SelectionFrame onto the Shape1 widget. The frame is visible only when both
// width and height are positive; the rules hide it by collapsing it to zero. It is raised so it
// stays above the picture widgets.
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

// Each field is applied on its own. The optional ones (status, clear button, key preview) act only
// when the rules set them.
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
    // The Clear button turns on only when the rules ask for it and the history says a clear would
    // restore something.
    if (u.clearButton && editor)
        editor->setClearEnabled(*u.clearButton && m_history->clearRestoresSomething());
    if (u.editorKeyPreview && editor)
        editor->setKeyPreview(*u.editorKeyPreview);
    if (u.cursor != ViewCursor::Unchanged)
        m_host->setCursor(cursorFor(u.cursor));
    if (u.activateEditor && editor && editor->isVisible() && !editor->isActiveWindow())
        editor->activateWindow();
    // LastPointer is in window coordinates, so the picture's origin is taken off it. For example,
    // a pointer at (150, 80) with the picture at (100, 50) gives the magnifier (50, 30).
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
    // Presses are ignored unless a capture is shown or a window is being picked.
    if (!m_session.CaptureShown() && !m_session.WindowPickMode())
        return;
    // The click that places or commits a picture is not the tool's.
    if (m_session.CaptureShown() && m_pictures->takesClick())
        return;
    // The rules run first. The tool gets the press only when they started a drawing drag.
    applyViewUpdate(viewMouseDown(m_session.View, m_session.CaptureImage, pos, toolContext(), outlinePen()));
    if (m_session.CaptureShown() && m_session.View.DrawingDrag)
        if (ViewTool *tool = currentTool())
            tool->press(pos);
}

void CaptureViewController::ScreenPaintMouseMove(QPoint pos)
{
    if (!m_session.CaptureShown() && !m_session.WindowPickMode())
        return;
    const ViewUpdate u = viewMouseMove(m_session.View, m_session.CaptureImage, pos, toolContext(), outlinePen());
    applyViewUpdate(u);
    // The tool sees the move only when the rules ask for an eye-dropper sample or a tool move.
    if (m_session.CaptureShown() && (u.sampleEyeDropper || u.toolMove))
        if (ViewTool *tool = currentTool())
            tool->move(pos);
}

void CaptureViewController::ScreenPaintMouseUp(QPoint pos)
{
    // Nothing to release in window-pick mode.
    if (!m_session.CaptureShown())
        return;
    // Picture placement gets the release first; when it takes it, the rules and the tool never see
    // it.
    if (m_pictures->mouseUp(pos))
        return;
    const ViewUpdate u = viewMouseUp(m_session.View, pos, toolContext());
    applyViewUpdate(u);
    // The stamp is taken before any tool release.
    if (u.takeStamp)
        m_stamp->take();
    if (u.toolRelease)
        if (ViewTool *tool = currentTool())
            tool->release(pos);
}

// ------------------------------------------------------------- drawing

ViewTool *CaptureViewController::currentTool() const
{
    // Select, Picture and Goodies get the no-drawing tool, so the result is null only when there
    // is no toolbox.
    if (!m_editor)
        return nullptr;
    const EditorTool tool = m_editor->currentTool();
    // The eye dropper overrides only Pencil and Figure; the other tools keep their own share.
    if (m_editor->eyeDropperOn() && (tool == EditorTool::Pencil || tool == EditorTool::Figure))
        return m_dropper.get();
    switch (tool) {
    case EditorTool::Pencil: return m_pencil.get();
    case EditorTool::Figure: return m_figure.get();
    case EditorTool::Erase: return m_eraser.get();
    case EditorTool::Stamp: return m_stamp.get();
    case EditorTool::Text: return m_text.get();
    case EditorTool::Select:
    case EditorTool::Picture:
    case EditorTool::Goodies: break;
    }
    return m_noDrawing.get();
}

void CaptureViewController::applyToolResult(const ToolResult &result)
{
    // The end of a part selection also greys out Clear, since the whole picture is selected again.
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

// A finished change to the picture: one undo step, the commands that
// depend on the history, and the zoom window's copy.
void CaptureViewController::recordPicture()
{
    m_session.History.PushHistory(m_session.CaptureImage);
    m_shell.commandsChanged();
    refreshZoom();
}

// Any open text is drawn into the capture first so the output includes it. This happens only while
// a capture is shown.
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

// The commit's result goes through applyToolResult, so a committed text repaints and records an
// undo step like any tool.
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
    // viewDoubleClickPress decides whether the double click closes a polygon or counts as an
    // ordinary press.
    applyViewUpdate(viewDoubleClickPress(m_session.View, m_session.CaptureImage, pos, toolContext(), outlinePen()));
}

void CaptureViewController::Shape1MouseDown(QPoint pos)
{
    // Frame presses count only on a shown capture outside window picking.
    if (m_session.WindowPickMode() || !m_session.CaptureShown())
        return;
    applyViewUpdate(frameMouseDown(m_session.View, pos));
}

void CaptureViewController::Shape1MouseMove(QPoint pos)
{
    // In pick mode, a move over the frame feeds the pick throttle just as a move over the view
    // does.
    if (m_session.WindowPickMode()) {
        ViewUpdate pick;
        pick.pickWindow = true;
        applyViewUpdate(pick);
        return;
    }
    if (!m_session.CaptureShown())
        return;
    const FrameRect &f = m_session.View.Shape1.bounds;
    // The frame-relative point plus the frame's corner gives window coordinates. For example, the
    // frame at (40, 30) and pos (5, 6) give (45, 36).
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

bool CaptureViewController::eventFilter(QObject *watched, QEvent *event)
{
    // While a picture floats, every key press on the host goes to placementKey, and its result
    // decides whether the key is consumed. Other events go on to QObject.
    if (watched == m_host && event->type() == QEvent::KeyPress && m_pictures->placement().floating())
        return m_pictures->placementKey(static_cast<QKeyEvent *>(event)->key());
    return QObject::eventFilter(watched, event);
}

} // namespace orvex
