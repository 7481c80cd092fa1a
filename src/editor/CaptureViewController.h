#pragma once

#include "base/Command.h"
#include "base/DialogMarker.h"
#include "base/Platform.h"
#include "base/Settings.h"
#include "document/CaptureSession.h"
#include "document/WindowList.h"
#include "editor/PicturePlacement.h"
#include "editor/PictureLoader.h"
#include "editor/WindowPick.h"
#include "editor/tools/StampTool.h"
#include "editor/tools/ToolboxState.h"

#include <QCursor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace orvex {

class TEditorForm;
class TScreenPaint;
class TShapeFrame;
class TPlacedPicture;
class TZoomForm;
class ZoomController;
class TextBoxController;
class ViewTool;
class NoDrawingTool;
class PencilViewTool;
class FigureViewTool;
class EraseViewTool;
class EyeDropperViewTool;
class TextViewTool;
class StampViewTool;
class PicturePlacing;
class HistoryCommands;

// What the view glue asks of the main window; the marker names the picture
// file dialog, the icon list and the arrow dialog while they are up.
class ViewShell : public DialogMarkerPort {
public:
    // The history or the selection changed (toolbox buttons, Save captions).
    virtual void commandsChanged() = 0;
    // The view comes in front of other programs' windows.
    virtual void bringToForeground() = 0;
};

// The capture view's glue: it puts ScreenPaint and the selection frame
// Shape1 on the host window, routes their pointer events through the view
// rules, applies what the rules return and hands the drawing tool's share
// to the current ViewTool.  The picture placement (PicturePlacing), the
// stamp (StampViewTool), the history commands (HistoryCommands), the text
// box and the zoom window each have a class of their own; the view's
// commands below pass on to them.
class CaptureViewController : public QObject {
    Q_OBJECT
public:
    CaptureViewController(Platform &platform, const Settings &settings, CaptureSession &session, QWidget *host,
                          ViewShell &shell);
    ~CaptureViewController() override;

    // Connects the toolbox (may be null: no toolbox).
    void setEditor(TEditorForm *editor);
    TEditorForm *editor() const { return m_editor; }
    // Builds and connects the toolbox (through setEditor) when a capture
    // first shows it.
    void setToolboxBuilder(std::function<void()> build) { m_buildToolbox = std::move(build); }
    // Connects the zoom window (may be null: no zoom window).
    void setZoomForm(TZoomForm *form);
    // Or the zoom window, asked for when Zoom is first pressed.
    void setZoomFormSource(std::function<TZoomForm *()> source) { m_zoomSource = std::move(source); }
    ZoomController *zoom() const { return m_zoom.get(); }
    // A window of ours that floats over the view (the toolbox, the zoom
    // window) stays above it and, over the taskbar, above the docks; and,
    // when asked, out of the taskbar (right before each show).
    void tieWindowToView(QWidget *window, bool offTaskbar = false);
    // Makes ready what the view's first showing would otherwise read (the
    // tool pointers).
    void warmUp() const { toolPointer(1); }
    // The pointer shape the view shows for `cursor` (the default one for
    // Unchanged), for the windows that show the same tools too.
    QCursor cursorFor(ViewCursor cursor) const;

    TScreenPaint *ScreenPaint = nullptr;
    TShapeFrame *Shape1 = nullptr;

    // --- the view's side of a capture
    // A desktop picture of `area`'s size at the host's top-left corner.
    void beginDesktopPicture(const QRect &area);
    // A window picture placed in the layout (the frame takes the round shape
    // while the window is picked).
    void beginWindowPicture(const WindowGrabLayout &layout);
    // After a desktop capture: the toolbox shows the picture's size (unless
    // it is to stay hidden).
    void showToolbox(bool hidden);
    // Leaves the view: the selection outline is wiped, the toolbox goes back
    // to Select with the Rectangle shape, frame and cursor are reset.
    void endView();
    // The selection rectangle was set from outside (command line /p).
    void applyFrame();
    void setHintShown(bool on);

    // --- pointer routing
    void ScreenPaintMouseDown(QPoint pos);
    void ScreenPaintMouseMove(QPoint pos);
    void ScreenPaintMouseUp(QPoint pos);
    void ScreenPaintDblClick(QPoint pos);
    void Shape1MouseDown(QPoint pos);
    void Shape1MouseMove(QPoint pos);
    void Shape1MouseUp(QPoint pos);
    // The pointer moved over the margin around a window picture.
    void FormMouseMove();

    // --- toolbox commands
    // "Screenshot Editor" (both menus).
    void registerCommands(CommandRegistry &commands);
    // "Screenshot Editor": the toolbox shows (again) over the view.
    void EditorItem2Click();
    void ButClearClick();
    void ButClearAllClick();
    void ButUndoClick();
    void ButRedoClick();
    // ButZoom: a floating picture is committed and a polygon ended, then the
    // zoom window opens on the selection, or closes.
    void ButZoomClick();
    // The capture changed outside the zoom window: the window takes it again.
    void refreshZoom();

    void applyViewUpdate(const ViewUpdate &update);
    ToolContext toolContext() const;
    OutlinePen outlinePen() const;
    // The picture every output command takes (save, copy, print, e-mail):
    // the Selection, with a text still being typed drawn in first, as
    // choosing another tool would draw it.
    QImage CopySelection();
    // What the save's option dialogs preview: the capture over the
    // Selection's rectangle, the open text drawn in as for CopySelection.
    QImage selectionPreview();

    // --- picture placement: while a picture is armed or floats, clicks and
    // keys on the view go to it first.
    // The Picture tool's "..." (Select picture): the file dialog, the icon
    // list for a file of several images, then the picture is armed.
    void BSelectImageClick();
    // The file chosen there: loaded, its name shown, and armed.
    void loadPictureFile(const QString &path);
    // Arms a loaded picture (the Picture tool must be chosen to place it).
    bool armLoadedPicture(const PictureLoad &load);
    // "Paste from clipboard": the next click with any tool places it.
    void armPastedPicture(const QImage &picture);
    // Commits a floating picture (Enter, a click, another tool); true when
    // one was committed and recorded.
    bool commitPicture();
    // Enter, Esc or "." on the view; true when the key was used.
    bool placementKey(int key);
    // Enter, Esc, Delete or "." in the flip box.
    bool flipBoxKey(int key);
    // A key pressed in the toolbox while a picture floats: the flip box's
    // keys when it has the focus, else Enter, Esc and "." as on the view.
    bool toolboxPictureKey(int key, bool inFlipBox);
    void setPictureFlip(PictureFlip flip);
    // The floating picture goes without being committed (the depository's
    // Clear empties it).
    void dropFloatingPicture();
    const PicturePlacement &placement() const;
    TPlacedPicture *Image2 = nullptr;

    // --- stamps: picked with Alt and a drag, put down by a click; the stamp
    // outlives the capture it came from.
    const StampTool &stamp() const;
    // The text tool's entry box Edit1 and what is done with it.
    TextBoxController &textBox() const { return *m_textBox; }
    // An open text box is drawn as if Enter were pressed in it (another
    // tool, the zoom button, a paste); true when one was open.
    bool commitPendingText();

    CaptureSession &session() const { return m_session; }
    const Settings &settings() const { return m_settings; }
    // What a tool did to the capture: repaint, the end of a part selection,
    // an undo step.
    void applyToolResult(const ToolResult &result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class PicturePlacing;
    friend class HistoryCommands;
    friend class StampViewTool;

    void loadToolCursors() const;
    void tieToolboxToView();
    // The tool the pointer's drawing share goes to: the eye dropper over
    // Pencil and Figure while it is on, else the chosen tool's.
    ViewTool *currentTool() const;
    void recordPicture();
    void applyToolSwitch(const ToolSwitchSteps &steps);
    bool polygonButtonDown() const;

    Platform &m_platform;
    const Settings &m_settings;
    CaptureSession &m_session;
    QWidget *m_host;
    ViewShell &m_shell;
    QPointer<TEditorForm> m_editor;
    WindowPickThrottle m_pickThrottle;
    QTimer *m_pickTimer = nullptr;
    // Tool cursors 1..7 (index 0 unused), read the first time one is shown.
    const QCursor &toolPointer(int index) const;
    mutable QCursor m_toolCursor[8];
    mutable bool m_toolCursorsLoaded = false;
    std::function<void()> m_buildToolbox;
    std::function<TZoomForm *()> m_zoomSource;
    std::unique_ptr<ZoomController> m_zoom;
    TextBoxController *m_textBox = nullptr;
    std::unique_ptr<PicturePlacing> m_pictures;
    std::unique_ptr<HistoryCommands> m_history;
    std::unique_ptr<NoDrawingTool> m_noDrawing;
    std::unique_ptr<PencilViewTool> m_pencil;
    std::unique_ptr<FigureViewTool> m_figure;
    std::unique_ptr<EraseViewTool> m_eraser;
    std::unique_ptr<EyeDropperViewTool> m_dropper;
    std::unique_ptr<TextViewTool> m_text;
    std::unique_ptr<StampViewTool> m_stamp;
};

} // namespace orvex
