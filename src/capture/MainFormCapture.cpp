// The capture commands of the main window: desktop and active-window
// captures with their countdown, the capture view's pointer handling,
// undo/redo of the picture and "Undo capture".

#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "capture/CaptureEngine.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/CopySelection.h"
#include "editor/EditorForm.h"
#include "editor/Regions.h"
#include "editor/ZoomForm.h"
#include "editor/toolbox/FrameNudge.h"
#include "effects/RotateForm.h"
#include "depository/DepositForm.h"
#include "hunter/HunterForm.h"
#include "base/WindowHints.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace orvex {

namespace {

// False also when the clipboard has no MIME data at all.
bool clipboardHoldsBitmap()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

// Any value the switch does not name falls back to the Select tool; toSelectionShape below falls
// back to Rectangle in the same way.
EditorTool toEditorTool(TEditorForm::Tool t)
{
    switch (t) {
    case TEditorForm::Tool::Select: return EditorTool::Select;
    case TEditorForm::Tool::Pencil: return EditorTool::Pencil;
    case TEditorForm::Tool::Figure: return EditorTool::Figure;
    case TEditorForm::Tool::Erase: return EditorTool::Erase;
    case TEditorForm::Tool::Stamp: return EditorTool::Stamp;
    case TEditorForm::Tool::Text: return EditorTool::Text;
    case TEditorForm::Tool::Picture: return EditorTool::Picture;
    case TEditorForm::Tool::Goodies: return EditorTool::Goodies;
    }
    return EditorTool::Select;
}

SelectionShape toSelectionShape(TEditorForm::Shape s)
{
    switch (s) {
    case TEditorForm::Shape::Rectangle: return SelectionShape::Rectangle;
    case TEditorForm::Shape::RoundRect: return SelectionShape::RoundRect;
    case TEditorForm::Shape::Ellipse: return SelectionShape::Ellipse;
    case TEditorForm::Shape::Polygon: return SelectionShape::Polygon;
    }
    return SelectionShape::Rectangle;
}

} // namespace

// ------------------------------------------------------------- set-up

void TMainForm::setupCaptureView()
{
    // ScreenPaint gets the address of CaptureImage, not a copy. It and the frame start with zero
    // size until a grab gives them geometry.
    ScreenPaint = new TScreenPaint(&CaptureImage, this);
    ScreenPaint->setGeometry(0, 0, 0, 0);
    Shape1 = new TShapeFrame(this);
    Shape1->setGeometry(0, 0, 0, 0);
    Shape1->hide();
    // With tracking on, mouseMoveEvent fires with no button held, so FormMouseMove can follow the
    // pointer over the margins while a window is picked.
    setMouseTracking(true);
    View.PressPoint = QPoint(20, 20);

    connect(ScreenPaint, &TScreenPaint::leftPressed, this, &TMainForm::ScreenPaintMouseDown);
    connect(ScreenPaint, &TScreenPaint::pointerMoved, this, &TMainForm::ScreenPaintMouseMove);
    connect(ScreenPaint, &TScreenPaint::leftReleased, this, &TMainForm::ScreenPaintMouseUp);
    connect(ScreenPaint, &TScreenPaint::leftDoubleClicked, this, &TMainForm::ScreenPaintDblClick);
    connect(Shape1, &TShapeFrame::leftPressed, this, &TMainForm::Shape1MouseDown);
    connect(Shape1, &TShapeFrame::pointerMoved, this, &TMainForm::Shape1MouseMove);
    connect(Shape1, &TShapeFrame::leftReleased, this, &TMainForm::Shape1MouseUp);

    CaptureTimer = new QTimer(this);
    // Each timeout is one countdown second and is handled by CountdownTick.
    CaptureTimer->setInterval(1000);
    connect(CaptureTimer, &QTimer::timeout, this, &TMainForm::CountdownTick);

    // A single-shot throttle for window picking: the pick runs only after the delay, and only if
    // pick mode is still on by then.
    m_pickTimer = new QTimer(this);
    m_pickTimer->setSingleShot(true);
    m_pickTimer->setInterval(WindowPickThrottle::kDelayMs);
    connect(m_pickTimer, &QTimer::timeout, this, [this] {
        m_pickThrottle.timerFired();
        if (WindowPickMode)
            applyViewUpdate(pickWindowAt(View, WindowList, QCursor::pos()));
    });
}

void TMainForm::connectEditor()
{
    // Without an editor nothing is connected; every handler below also returns early while no
    // capture is shown.
    TEditorForm *editor = windows.EditorForm;
    if (!editor)
        return;
    editor->setMagnifierSource(&CaptureImage);
    connect(editor, &TEditorForm::selectionShapeChosen, this, [this](TEditorForm::Shape shape) {
        if (!CaptureShown)
            return;
        // Choosing a shape drops a polygon outline still on the picture.
        endPolygonBuilding(View);
        if (EraseSelectionOutline(View, CaptureImage, outlinePen(), false))
            ScreenPaint->update();
        applyViewUpdate(chooseSelectionShape(View, toSelectionShape(shape)));
    });
    connect(editor, &TEditorForm::toolChanged, this, [this](TEditorForm::Tool) {
        if (!CaptureShown)
            return;
        // Every tool button ends a polygon and removes its outline.
        endPolygonBuilding(View);
        if (EraseSelectionOutline(View, CaptureImage, outlinePen(), windows.EditorForm->currentShape() ==
                                                                         TEditorForm::Shape::Polygon))
            ScreenPaint->update();
        // After a tool change, keyboard preview in the editor follows whether a part of the
        // picture is selected.
        windows.EditorForm->setKeyPreview(View.selection.PartSelected);
        setCursor(Qt::ArrowCursor);
    });
    connect(editor, &TEditorForm::clearRectangleClicked, this, &TMainForm::ButClearClick);
    connect(editor, &TEditorForm::clearAllClicked, this, &TMainForm::ButClearAllClick);
    connect(editor, &TEditorForm::undoClicked, this, &TMainForm::ButUndoClick);
    connect(editor, &TEditorForm::redoClicked, this, &TMainForm::ButRedoClick);
    connect(editor, &TEditorForm::nudgeSelection, this, [this](int dx, int dy) {
        // Arrow nudges move the frame, clamped to the form's size, only while it is visible; the
        // selection is always rebuilt from the frame, offset by the paint area's origin.
        if (!CaptureShown)
            return;
        FrameRect &f = View.Shape1.bounds;
        if (Shape1->isVisible()) {
            const QRect moved = nudgeFrame(QRect(f.left, f.top, f.width, f.height), dx, dy, size());
            f = {moved.x(), moved.y(), moved.width(), moved.height()};
            applyFrame();
        }
        setSelectionFromFrame(View.selection, f, QPoint(View.screenPaint.left, View.screenPaint.top));
        if (!settings.ZoomOffMoving)
            windows.EditorForm->refreshMagnifier(View.LastPointer.x(), View.LastPointer.y());
    });
}

ToolContext TMainForm::toolContext() const
{
    // With no editor, the tool keeps its default and editorHidden is true; Alt is read from the
    // keyboard at the moment of the call.
    ToolContext ctx;
    if (const TEditorForm *editor = windows.EditorForm) {
        ctx.tool = toEditorTool(editor->currentTool());
        ctx.polygonButtonDown = editor->currentShape() == TEditorForm::Shape::Polygon;
        ctx.editorHidden = !editor->isVisible();
    } else {
        ctx.editorHidden = true;
    }
    ctx.altHeld = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    ctx.zoomOffDrawing = settings.ZoomOffDrawing;
    ctx.zoomOffMoving = settings.ZoomOffMoving;
    return ctx;
}

OutlinePen TMainForm::outlinePen() const
{
    OutlinePen pen;
    pen.colour = rgbFromColour(settings.FrameColor);
    pen.width = settings.FrameWidth;
    return pen;
}

// ------------------------------------------------------------- commands

void TMainForm::runAfterMenusClose(void (TMainForm::*command)())
{
    // The menu has to be gone from the screen before the screen is copied;
    // the windows under it need a moment to repaint what it covered.
    QTimer::singleShot(250, this, command);
}

void TMainForm::takeCursorPicture()
{
    // Runs at most once while CursorImageTaken stays set. When WithCursor is off, no pointer
    // picture is taken.
    if (!settings.WithCursor || CursorImageTaken)
        return;
    CursorImageTaken = true;
    // A loadable custom cursor file wins, and the current pointer's picture is not read.
    if (settings.CustomCursor && !settings.CursorFile.isEmpty())
        if (auto fromFile = loadCursorFile(settings.CursorFile)) {
            CursorImages = *fromFile;
            return;
        }
    // A custom cursor that cannot be loaded falls back to the pointer's own
    // picture, silently.
    if (auto current = m_platform.cursor->currentCursor())
        CursorImages = iconFromArgb(current->image, current->hotSpot);
}

void TMainForm::startCountdown()
{
    // Undo stays enabled during the countdown so that UndoClick can cancel it. Options, About and
    // the depository are disabled until CountdownTick enables them again.
    UndoItem1->setEnabled(true);
    OptionsItem1->setEnabled(false);
    AboutItem1->setEnabled(false);
    DepositoryItem1->setEnabled(false);
    // The tray first shows the full delay; the first tick, one second later, shows delay - 1.
    ShowCountdownIcon(settings.CaptureDelay);
    CountdownRunning = true;
    CountdownValue = settings.CaptureDelay;
    CaptureTimer->start();
}

void TMainForm::CatchScreenClick()
{
    // One capture at a time: a shown capture, a window pick or a running countdown ignores the
    // command.
    if (CaptureShown || WindowPickMode || CountdownRunning)
        return;
    CaptureShown = true;
    Shape1->setShowHint(false);
    for (QAction *a : {Capture, CatchScreen, HunterItem, SendItem})
        a->setEnabled(false);
    // The pointer picture is taken at the click, before any countdown, so it shows the pointer as
    // it was when the command ran.
    takeCursorPicture();
    // With a delay, the grab and the menu and editor work below are done by CountdownTick instead.
    if (settings.CaptureDelay > 0) {
        startCountdown();
        return;
    }
    DesktopGrab();
    if (clipboardHoldsBitmap())
        UpdatePasteItems();
    for (QAction *a : {UndoItem1, SaveItem1, CopyItem1, PrintItem1, EditorItem1})
        a->setEnabled(true);
    // The second depository item follows the first one's state.
    DepositoryItem2->setEnabled(DepositoryItem1->isEnabled());
    if (TEditorForm *editor = windows.EditorForm) {
        if (HideEditorOnCapture) {
            editor->hide();
        } else {
            keepOffTaskbar(*m_platform.windowHints, editor);
            editor->show();
            editor->raise();
            editor->activateWindow();
            editor->setStatusText(sizeText(ScreenPaint->width(), ScreenPaint->height()), Qt::AlignCenter);
            View.selection.PartSelected = false;
            updateUndoButtons();
        }
    }
    // A desktop capture lets a command-line part rectangle replace the selection before saving.
    commandLineFollowUp(true);
}

void TMainForm::CaptureClick()
{
    if (CaptureShown || WindowPickMode || CountdownRunning)
        return;
    // Window pick mode with frame hints. Unlike the desktop capture, CaptureShown stays false
    // here.
    WindowPickMode = true;
    Shape1->setShowHint(true);
    update();
    for (QAction *a : {Capture, CatchScreen, HunterItem, SendItem, EditorItem2})
        a->setEnabled(false);
    if (settings.CaptureDelay > 0) {
        startCountdown();
        return;
    }
    WindowGrab();
    for (QAction *a : {UndoItem1, SaveItem1, SaveItem2, CopyItem1, PrintItem1})
        a->setEnabled(true);
    DepositoryItem2->setEnabled(DepositoryItem1->isEnabled());
    commandLineFollowUp(false);
}

void TMainForm::CountdownTick()
{
    // CountdownValue is counted down here and reset to CaptureDelay once it reaches 0.
    const CountdownStep step = countdownTick(CountdownValue, settings.CaptureDelay);
    ShowCountdownIcon(step.shown);
    if (!step.finished)
        return;
    SetTrayIcon(m_appIcon);
    CountdownRunning = false;
    CaptureTimer->stop();
    // The mode set by the command that started the countdown decides which grab runs.
    if (WindowPickMode)
        WindowGrab();
    else
        DesktopGrab();
    raise();
    activateWindow();
    for (QAction *a : {OptionsItem1, AboutItem1, SaveItem1, SaveItem2, CopyItem1, PrintItem1})
        a->setEnabled(true);
    if (clipboardHoldsBitmap())
        UpdatePasteItems();
    // Restored from the settings because startCountdown disabled it.
    DepositoryItem1->setEnabled(settings.DepositoryOn);
    DepositoryItem2->setEnabled(DepositoryItem1->isEnabled());
    // After a window pick, both editor items stay disabled; the editor is shown only for desktop
    // captures.
    if (WindowPickMode) {
        EditorItem1->setEnabled(false);
        EditorItem2->setEnabled(false);
    } else {
        EditorItem1->setEnabled(true);
        if (TEditorForm *editor = windows.EditorForm) {
            if (HideEditorOnCapture) {
                editor->hide();
            } else {
                keepOffTaskbar(*m_platform.windowHints, editor);
            editor->show();
                editor->setStatusText(sizeText(ScreenPaint->width(), ScreenPaint->height()), Qt::AlignCenter);
                updateUndoButtons();
            }
        }
        View.selection.PartSelected = false;
    }
    // A window capture started from the command line keeps the whole
    // window; only a desktop capture takes the part rectangle.
    commandLineFollowUp(!WindowPickMode);
}

void TMainForm::showView(const QRect &bounds, bool coverDocks)
{
    // Covering the taskbar needs the full-screen state; a plain frameless
    // window of the screen's size is kept out of the docks' area by the
    // window manager, which is what a capture without the taskbar wants.
    keepOffTaskbar(*m_platform.windowHints, this);
    // coverDocks chooses full screen; otherwise full screen is left before resizing, so the new
    // geometry is not overridden by the full-screen state.
    if (coverDocks) {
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

void TMainForm::DesktopGrab()
{
    const QSize screen = m_platform.screen->screenSize();
    // The height is the full screen or WorkAreaHeight: 1080 or, for example, 1040 on a 1920x1080
    // screen.
    const QRect area(0, 0, screen.width(), settings.WithTaskBar ? screen.height() : WorkAreaHeight);
    QImage shot = m_platform.screen->grab(area);
    if (shot.isNull()) {
        // A failed copy leaves the freshly made pictures as they are.
        shot = QImage(area.size(), QImage::Format_RGB32);
        shot.fill(Qt::black);
    }
    // The pointer is drawn only when it is wanted and a picture for it was taken.
    const IconImage *cursor = settings.WithCursor && CursorImages ? &*CursorImages : nullptr;
    DesktopCapture capture = prepareDesktopCapture(std::move(shot), FlipMode, cursor, m_platform.cursor->position(),
                                                   QPoint(settings.HotSpotX, settings.HotSpotY));
    CaptureImage = std::move(capture.CaptureImage);
    OriginalImage = std::move(capture.OriginalImage);

    beginDesktopView(View, area.size());
    View.windowSize = area.size();
    ScreenPaint->setGeometry(area);
    applyFrame();
    Shape1->setShape(FrameShape::Rectangle);

    // A new history for each capture, with the fresh picture as its first snapshot, so undo never
    // goes back past the capture.
    History = EditHistory(settings.UndoLevels, settings.UndoOn);
    History.addFirstSnapshot(CaptureImage);

    setCursor(Qt::ArrowCursor);
    // Covering the docks matches the area that was copied: the whole screen with the taskbar, the
    // work area without it.
    showView(area, settings.WithTaskBar);
    if (settings.SoundOn)
        m_platform.sound->playCapture();
    if (TEditorForm *editor = windows.EditorForm)
        editor->setStatusText(QString());
}

bool TMainForm::ownWindowInFront(NativeWindow target)
{
    // Any active Qt window counts as ours.
    if (QApplication::activeWindow())
        return true;
    QSet<NativeWindow> ours;
    // Checking WA_WState_Created first keeps winId() from creating native windows for widgets that
    // have none yet.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_WState_Created) && w->isVisible())
            ours.insert(static_cast<NativeWindow>(w->winId()));
    for (const WindowInfo &info : m_platform.screen->windowTree(target))
        if (ours.contains(info.id))
            return true;
    return false;
}

void TMainForm::WindowGrab()
{
    // The rounded frame is used only for the duration of the grab; the previous shape comes back
    // at the end, with Nothing replaced by Rectangle.
    const FrameShape savedShape = Shape1->shape();
    Shape1->setShape(FrameShape::RoundRect);

    std::optional<NativeWindow> target = m_platform.screen->activeWindow();
    // No active window, or one of ours in front: the taskbar stands in.
    if (!target || ownWindowInFront(*target))
        target = m_platform.screen->taskbarWindow();
    QRect r;
    QVector<WindowInfo> tree;
    if (target) {
        tree = m_platform.screen->windowTree(*target);
        if (auto rect = m_platform.screen->windowRect(*target))
            r = *rect;
    }
    if (r.isEmpty()) {
        // Neither a window in front nor a taskbar: the desktop itself.
        r = QRect(QPoint(0, 0), m_platform.screen->screenSize());
        tree.clear();
    }

    const QSize screen = m_platform.screen->screenSize();
    // The layout places the picture at the frame's current top-left corner.
    const WindowGrabLayout layout =
        computeWindowGrabLayout(screen.width(), WorkAreaHeight, r, QPoint(View.Shape1.bounds.left, View.Shape1.bounds.top));

    // The tree's first entry is the window itself and the rest are its children; with an empty
    // tree the record has no class name.
    WindowRecord self{tree.isEmpty() ? QString() : tree.first().className, r};
    QVector<WindowRecord> children;
    for (int i = 1; i < tree.size(); ++i)
        children.append({tree[i].className, tree[i].bounds});
    WindowList = buildWindowList(self, children);

    // The picture is one pixel wider and higher than the window; what the
    // window does not cover stays black.
    CaptureImage = QImage(layout.viewSize, QImage::Format_RGB32);
    CaptureImage.fill(Qt::black);
    const QImage shot = m_platform.screen->grab(r);
    if (!shot.isNull()) {
        QPainter p(&CaptureImage);
        // Source mode copies the grabbed pixels unchanged instead of blending them onto the black
        // fill.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, shot);
    }
    // A deep copy here, where the desktop capture shares one buffer between both pictures.
    OriginalImage = CaptureImage.copy();

    beginWindowView(View, layout);
    View.windowSize = layout.mainWindow.size();
    ScreenPaint->setGeometry(layout.X, layout.Y, layout.viewSize.width(), layout.viewSize.height());
    applyFrame();
    setCursor(Qt::ArrowCursor);
    showView(layout.mainWindow, false);
    View.selection.PartSelected = false;
    if (settings.SoundOn)
        m_platform.sound->playCapture();
    Shape1->setShape(savedShape == FrameShape::Nothing ? FrameShape::Rectangle : savedShape);
}

void TMainForm::commandLineFollowUp(bool takePartRectangle)
{
    // Runs only for a command line. After saving it either ends the program or is cleared, so it
    // acts on one capture only.
    if (CommandLine.isEmpty())
        return;
    if (commandLineSaves(CommandLine)) {
        if (takePartRectangle) {
            const QSize screen = m_platform.screen->screenSize();
            PartRect part{View.selection.Left, View.selection.Top, View.selection.Right, View.selection.Bottom};
            // The part starts as the current selection; it is replaced only if the command line
            // holds a rectangle within the screen's limits.
            if (readPartRectangle(CommandLine,
                                  partLimits(screen.width(), screen.height(), WorkAreaHeight, settings.WithTaskBar),
                                  part)) {
                View.selection.setRect(part.left, part.top, part.right, part.bottom);
                View.Shape1.bounds = {part.left, part.top, part.right - part.left, part.bottom - part.top};
                applyFrame();
            }
        }
        // Saving happens whether or not a part rectangle was read.
        SaveItem2Click();
    }
    if (commandLineExits(CommandLine)) {
        endProgramNow();
        return;
    }
    CommandLine.clear();
}

void TMainForm::endProgramNow()
{
    // The view no longer covers the taskbar; the settings are not written.
    hide();
    m_tray->hide();
    UnregisterHotKeys();
    // Set before leaving the event loop.
    m_quitting = true;
    QCoreApplication::exit(0);
}

void TMainForm::UndoClick()
{
    // Tears down whatever is running: a countdown, a window pick or a shown capture. Then it
    // returns the menus to their idle state.
    UndoItem1->setEnabled(false);
    History.clear();
    WindowList.clear();
    for (QAction *a : {Capture, CatchScreen, HunterItem, SendItem})
        a->setEnabled(true);
    for (QAction *a : {SaveItem1, CopyItem1, ItemPaste, PrintItem1, EditorItem1})
        a->setEnabled(false);
    if (windows.RotateForm && windows.RotateForm->isVisible())
        windows.RotateForm->hide();
    DepositoryItem1->setEnabled(settings.DepositoryOn);

    // No grab has happened yet, so only the timer, the tray icon and the flags need resetting.
    if (CountdownRunning) {
        CaptureTimer->stop();
        SetTrayIcon(m_appIcon);
        CountdownRunning = false;
        CaptureShown = false;
        WindowPickMode = false;
    } else {
        if (CaptureShown) {
            TEditorForm *editor = windows.EditorForm;
            // Removes the selection outline and view state from the picture before the view is
            // hidden.
            endCaptureView(View, CaptureImage, outlinePen(),
                           editor && editor->currentShape() == TEditorForm::Shape::Polygon);
            if (windows.ZoomForm && windows.ZoomForm->isVisible())
                windows.ZoomForm->hide();
            if (editor) {
                // Back to the Select tool with the Rectangle shape, hidden.
                editor->resetToSelectRectangle();
                editor->hide();
            }
        }
        // Also reached in pick mode, where CaptureShown is false but the view is up.
        if (CaptureShown || WindowPickMode) {
            CaptureShown = false;
            WindowPickMode = false;
            View.Shape1.bounds = {};
            View.Shape1.visible = false;
            applyFrame();
            unsetCursor();
            EditorItem2->setEnabled(true);
            if (isFullScreen())
                showNormal();
            hide();
            // Back to the zero size it had at set-up; both pictures are released.
            setGeometry(0, 0, 0, 0);
            CaptureImage = QImage();
            OriginalImage = QImage();
        }
        if (windows.DepositForm && windows.DepositForm->isVisible()) {
            // Modal depository dialogs are closed, others only hidden.
            if (OpenDialogMarker == DialogMarker::DepositoryModal)
                windows.DepositForm->close();
            else
                windows.DepositForm->hide();
        }
        if (windows.HunterForm && windows.HunterForm->isVisible())
            windows.HunterForm->close();
    }
    OptionsItem1->setEnabled(true);
    AboutItem1->setEnabled(true);
}

// ------------------------------------------------------------- the view

QImage TMainForm::CopySelection() const
{
    // The whole picture as a rectangle is the picture itself: hand out a
    // shared copy (the writers detach before they change it) rather than a
    // fresh screen-sized buffer.
    const Selection &s = View.selection;
    // Right and Bottom are exclusive here: a 1920x1040 picture matches Left 0, Top 0, Right 1920,
    // Bottom 1040.
    if (s.Shape == SelectionShape::Rectangle && s.Left == 0 && s.Top == 0 && s.Right == CaptureImage.width()
        && s.Bottom == CaptureImage.height() && CaptureImage.format() == QImage::Format_RGB32)
        return CaptureImage;
    return copySelection(CaptureImage, View.selection, outlinePen());
}

void TMainForm::applyFrame()
{
    const FrameRect &f = View.Shape1.bounds;
    Shape1->setGeometry(f.left, f.top, f.width, f.height);
    if (View.Shape1.shape != Shape1->shape())
        Shape1->setShape(View.Shape1.shape);
    Shape1->setPen(selectionFramePen(settings.FrameColor, settings.FrameWidth, settings.FrameStyle));
    Shape1->setHint(View.Shape1.hint);
    // Zero width or height hides the frame; a visible frame is raised above the paint area.
    const bool visible = f.width > 0 && f.height > 0;
    Shape1->setVisible(visible);
    if (visible)
        Shape1->raise();
}

void TMainForm::updateUndoButtons()
{
    if (TEditorForm *editor = windows.EditorForm)
        editor->updateUndoButtons(History.undoCount(), History.redoCount(), settings.UndoOn);
}

void TMainForm::applyViewUpdate(const ViewUpdate &u)
{
    TEditorForm *editor = windows.EditorForm;
    if (u.frameChanged)
        applyFrame();
    if (u.repaint)
        ScreenPaint->update();
    // Each optional field is applied only when set, and only if an editor exists for editor
    // fields.
    if (u.status && editor)
        editor->setStatusText(u.status->text, u.status->centred ? Qt::AlignCenter : Qt::AlignLeft);
    if (u.clearButton && editor)
        editor->setClearEnabled(*u.clearButton);
    if (u.editorKeyPreview && editor)
        editor->setKeyPreview(*u.editorKeyPreview);
    switch (u.cursor) {
    case ViewCursor::Unchanged: break;
    case ViewCursor::Default: setCursor(Qt::ArrowCursor); break;
    case ViewCursor::Cross: setCursor(Qt::CrossCursor); break;
    case ViewCursor::IBeam: setCursor(Qt::IBeamCursor); break;
    case ViewCursor::Figure: setCursor(ToolCursor[1]); break;
    case ViewCursor::Pencil: setCursor(ToolCursor[2]); break;
    case ViewCursor::Erase: setCursor(ToolCursor[3]); break;
    case ViewCursor::EyeDropper: setCursor(ToolCursor[4]); break;
    case ViewCursor::Stamp: setCursor(ToolCursor[5]); break;
    case ViewCursor::Goodies: setCursor(ToolCursor[6]); break;
    case ViewCursor::Move: setCursor(ToolCursor[7]); break;
    }
    if (u.activateEditor && editor && editor->isVisible() && !editor->isActiveWindow())
        editor->activateWindow();
    // The magnifier takes coordinates relative to the paint area, not the form.
    if (u.refreshMagnifier && editor && editor->isVisible())
        editor->refreshMagnifier(View.LastPointer.x() - View.screenPaint.left, View.LastPointer.y() - View.screenPaint.top);
    // The throttle decides whether this move starts the single-shot pick timer.
    if (u.pickWindow && m_pickThrottle.pointerMoved())
        m_pickTimer->start();
    if (u.playSound && settings.SoundOn)
        m_platform.sound->playCapture();
}

void TMainForm::ScreenPaintMouseDown(QPoint pos)
{
    // Presses and moves also work while a window is picked; release and double-click need a shown
    // capture.
    if (!CaptureShown && !WindowPickMode)
        return;
    applyViewUpdate(viewMouseDown(View, CaptureImage, pos, toolContext(), outlinePen()));
}

void TMainForm::ScreenPaintMouseMove(QPoint pos)
{
    if (!CaptureShown && !WindowPickMode)
        return;
    applyViewUpdate(viewMouseMove(View, CaptureImage, pos, toolContext(), outlinePen()));
}

void TMainForm::ScreenPaintMouseUp(QPoint pos)
{
    if (!CaptureShown)
        return;
    applyViewUpdate(viewMouseUp(View, pos, toolContext()));
}

void TMainForm::ScreenPaintDblClick(QPoint)
{
    if (!CaptureShown)
        return;
    applyViewUpdate(viewDoubleClick(View, CaptureImage, outlinePen()));
}

void TMainForm::Shape1MouseDown(QPoint pos)
{
    if (WindowPickMode || !CaptureShown)
        return;
    applyViewUpdate(frameMouseDown(View, pos));
}

void TMainForm::Shape1MouseMove(QPoint pos)
{
    // While a window is picked, moves over the frame only ask for a throttled pick.
    if (WindowPickMode) {
        ViewUpdate pick;
        pick.pickWindow = true;
        applyViewUpdate(pick);
        return;
    }
    if (!CaptureShown)
        return;
    // mapToParent gives the pointer in the form's coordinates alongside its frame-local position.
    applyViewUpdate(frameMouseMove(View, pos, Shape1->mapToParent(pos), toolContext()));
}

void TMainForm::Shape1MouseUp(QPoint)
{
    if (WindowPickMode || !CaptureShown)
        return;
    applyViewUpdate(frameMouseUp(View));
}

void TMainForm::FormMouseMove()
{
    if (WindowPickMode)
        applyViewUpdate(windowViewMarginMove(View));
}

void TMainForm::mouseMoveEvent(QMouseEvent *event)
{
    FormMouseMove();
    QWidget::mouseMoveEvent(event);
}

void TMainForm::contextMenuEvent(QContextMenuEvent *event)
{
    if (CaptureShown || WindowPickMode)
        PopupMenu2->popup(event->globalPos());
}

void TMainForm::ButClearClick()
{
    if (!CaptureShown)
        return;
    const Selection &s = View.selection;
    RegionSpans area;
    switch (s.Shape) {
    case SelectionShape::Polygon:
        // A polygon needs at least one point; it is built from pointCount() - 1 points.
        if (s.pointCount() < 1)
            return;
        area = polygonRegion(s.PolygonPoints, s.pointCount() - 1);
        break;
    case SelectionShape::RoundRect: {
        // The corner size is a fifth of the shorter side: a 200x100 selection gives 20.
        const int c = qMin(s.height() / 5, s.width() / 5);
        area = roundRectRegion(s.Left, s.Top, s.Right + 1, s.Bottom + 1, c, c);
        break;
    }
    // Ellipse and round rectangle take edges one past Right and Bottom; the clipping below trims
    // them back.
    case SelectionShape::Ellipse: area = ellipticRegion(s.Left, s.Top, s.Right + 1, s.Bottom + 1); break;
    default: area = rectRegion(s.Left, s.Top, s.Right, s.Bottom); break;
    }
    // Only the selection's own rectangle is restored, inside its shape.
    RegionSpans clipped;
    for (const Span &sp : area.spans) {
        // Spans are kept within [Left, Right) and [Top, Bottom); empty ones are dropped.
        const int x0 = qMax(sp.x0, s.Left), x1 = qMin(sp.x1, s.Right);
        if (sp.y >= s.Top && sp.y < s.Bottom && x0 < x1)
            clipped.spans.append({sp.y, x0, x1});
    }
    if (s.Shape == SelectionShape::Polygon) {
        endPolygonBuilding(View);
        EraseSelectionOutline(View, CaptureImage, outlinePen(), false);
    }
    // Restores the original capture's pixels through the spans.
    copyThroughRegion(OriginalImage, QPoint(0, 0), CaptureImage, clipped);
    // The undo buttons change only when a snapshot was actually recorded.
    if (History.PushHistory(CaptureImage))
        updateUndoButtons();
    ScreenPaint->update();
    if (TEditorForm *editor = windows.EditorForm)
        editor->setClearEnabled(false);
}

void TMainForm::ButClearAllClick()
{
    if (!CaptureShown)
        return;
    TEditorForm *editor = windows.EditorForm;
    const bool polygonDown = editor && editor->currentShape() == TEditorForm::Shape::Polygon;
    applyViewUpdate(restoreAll(View, CaptureImage, OriginalImage, outlinePen(), polygonDown));
    // The frame is cleared only if it was there; the selection then covers the whole paint area.
    if (View.Shape1.visible || Shape1->isVisible()) {
        View.Shape1.bounds = {};
        View.Shape1.visible = false;
        applyFrame();
        if (editor)
            editor->setStatusText(editor->currentTool() == TEditorForm::Tool::Goodies ? QStringLiteral(" Goodies")
                                                                                      : QString());
        View.selection.setRect(0, 0, ScreenPaint->width(), ScreenPaint->height());
        View.selection.PartSelected = false;
    }
    ScreenPaint->update();
    if (editor)
        editor->setClearEnabled(false);
    if (History.PushHistory(CaptureImage))
        updateUndoButtons();
}

void TMainForm::ButUndoClick()
{
    if (!CaptureShown)
        return;
    TEditorForm *editor = windows.EditorForm;
    // The outline comes off the picture before the history replaces CaptureImage.
    EraseSelectionOutline(View, CaptureImage, outlinePen(),
                          editor && editor->currentShape() == TEditorForm::Shape::Polygon);
    History.Undo(CaptureImage);
    if (editor)
        editor->updateUndoButtons(History.undoCount(), History.redoCount(), settings.UndoOn);
    ScreenPaint->update();
}

void TMainForm::ButRedoClick()
{
    if (!CaptureShown)
        return;
    History.Redo(CaptureImage);
    updateUndoButtons();
    ScreenPaint->update();
}

} // namespace orvex
