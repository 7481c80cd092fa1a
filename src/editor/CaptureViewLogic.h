#pragma once

#include "document/CaptureViewState.h"
#include "document/NotXorPen.h"
#include "document/Selection.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// The pointer rules of the capture view (selection, rubber band, polygon,
// selection frame) as plain functions over a state record.  The window
// forwards its mouse events here and applies the returned ViewUpdate; the
// pictures are changed here directly where the rules draw reversible lines.

namespace orvex {

enum class EditorTool { Select, Pencil, Figure, Erase, Stamp, Text, Picture, Goodies };

// Cursors the view asks for.  The numbered ones are the application cursors
// 1..7 (crosshair, pencil, disc, eye dropper, stamp, goodies, four-way arrow).
enum class ViewCursor {
    Unchanged,
    Default, // the window's own arrow
    Cross,   // the system cross of the Select tool
    IBeam,
    Figure,     // 1
    Pencil,     // 2
    Erase,      // 3
    EyeDropper, // 4
    Stamp,      // 5
    Goodies,    // 6
    Move,       // 7
};

// What the editor toolbox and the picture placement tell the view.
struct ToolContext {
    EditorTool tool = EditorTool::Select;
    bool eyeDropperOn = false;
    bool filePictureArmed = false;
    bool clipboardPictureArmed = false;
    bool placedCommitOnClick = false; // a floating picture is committed by the next click
    bool polygonButtonDown = false;   // BPolygon
    bool altHeld = false;
    bool editorHidden = false;
    bool zoomOffDrawing = false; // ZoomOffDrawing, "disable for drawing"
    bool zoomOffMoving = false;  // ZoomOffMoving, "disable for moving"
};

// Text for the editor's status panel Panel3.
struct StatusText {
    QString text;
    bool centred = true;
};

// What the window must do after one of the functions below.  Every field
// left at its default means "nothing to do".
struct ViewUpdate {
    bool frameChanged = false;        // apply state.Shape1 to the frame widget
    bool repaint = false;             // CaptureImage changed: repaint ScreenPaint
    std::optional<StatusText> status; // new text for Panel3
    std::optional<bool> clearButton;  // ButClear enabled
    std::optional<bool> editorKeyPreview;
    ViewCursor cursor = ViewCursor::Unchanged;
    bool activateEditor = false;   // make the toolbox the active window
    bool refreshMagnifier = false; // at state.LastPointer (main-window coordinates)
    bool sampleEyeDropper = false; // read the pixel under the pointer into the swatch
    bool toolMove = false;         // the drawing tool draws this move
    bool toolRelease = false;      // the release belongs to a tool or a picture
    bool takeStamp = false;        // a stamp pick ended: take the stamp from the Selection
    bool pickWindow = false;       // window view: run window picking (throttled)
    bool playSound = false;        // the capture sound, when SoundOn is on
    bool selectionChanged = false; // Selection or PartSelected changed (menu captions)
};

// Sets up the state for a desktop view of `size`: ScreenPaint and the window
// cover the picture, the Selection is all of it.
void beginDesktopView(CaptureViewState &state, QSize size);

// Left button pressed on ScreenPaint at `pos` (ScreenPaint coordinates).
// Draws into `capture` when an outline must be erased or a polygon segment
// completed.  Polygon building concerns the Select and Goodies tools only.
ViewUpdate viewMouseDown(CaptureViewState &state, QImage &capture, QPoint pos, const ToolContext &ctx,
                         const OutlinePen &pen);

// Pointer moved over ScreenPaint.
ViewUpdate viewMouseMove(CaptureViewState &state, QImage &capture, QPoint pos, const ToolContext &ctx,
                         const OutlinePen &pen);

// Left button released over ScreenPaint.
ViewUpdate viewMouseUp(CaptureViewState &state, QPoint pos, const ToolContext &ctx);

// Closes a polygon being built (nothing otherwise).
ViewUpdate viewDoubleClick(CaptureViewState &state, QImage &capture, const OutlinePen &pen);

// The double-click event of ScreenPaint.  A double click arrives as press,
// release, double-click, release: the double-click event stands for the
// second press.  While a polygon with vertices is being built it only closes
// the polygon (its point is the one the first press added already); anywhere
// else it is a press like any other.
ViewUpdate viewDoubleClickPress(CaptureViewState &state, QImage &capture, QPoint pos, const ToolContext &ctx,
                                const OutlinePen &pen);

// Removes the polygon outline from `capture`, empties the polygon, clears
// erase-pending and, when BPolygon is down, starts building again.
// True when the picture changed (repaint).
bool EraseSelectionOutline(CaptureViewState &state, QImage &capture, const OutlinePen &pen, bool polygonButtonDown);

// Ends polygon building (the flags only; the outline stays until erased).
void endPolygonBuilding(CaptureViewState &state);

// A shape button of the toolbox: BRectangle, BRoundRect, BEllipse end
// polygon building; BPolygon hides the frame and starts building.  All make
// erase pending.
ViewUpdate chooseSelectionShape(CaptureViewState &state, SelectionShape shape);

// The toolbox's selection reset: PartSelected off, the Selection all of
// ScreenPaint, the frame hidden (0 x 0) if visible.
ViewUpdate resetSelection(CaptureViewState &state);

// "Clear All": ends polygon building, erases the outline, and copies
// `original` over `capture` (ScreenPaint's size, from 0,0).
ViewUpdate restoreAll(CaptureViewState &state, QImage &capture, const QImage &original, const OutlinePen &pen,
                      bool polygonButtonDown);

// Leaving the view ("Undo capture"): with BPolygon down the polygon is ended
// and its outline erased; the shape goes back to Rectangle, the frame to
// 0 x 0 at the origin, the drags end and the window view is over.
ViewUpdate endCaptureView(CaptureViewState &state, QImage &capture, const OutlinePen &pen, bool polygonButtonDown);

// The cursor for the current tool when a step restores the tool cursor.
ViewCursor toolCursor(const ToolContext &ctx);

// Dragging the selection frame; positions are in the frame's own coordinates.
ViewUpdate frameMouseDown(CaptureViewState &state, QPoint posInFrame);
// `posInWindow` is the same point in main-window coordinates (for the
// magnifier).
ViewUpdate frameMouseMove(CaptureViewState &state, QPoint posInFrame, QPoint posInWindow, const ToolContext &ctx);
ViewUpdate frameMouseUp(CaptureViewState &state);

} // namespace orvex
