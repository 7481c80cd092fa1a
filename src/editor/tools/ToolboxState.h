#pragma once

#include "editor/CaptureViewLogic.h"

#include <QRgb>
#include <QString>
#include <optional>

// The toolbox's own state and rules, without its window: what a tool button,
// a width button, a text option or a palette click changes, and what the
// rest of the editor must do about it.  The window shows this state; the
// controller carries out the returned steps.

namespace orvex {

// The tool buttons of ToolBar1 that choose a tool.
enum class ToolButton { SelRect, Pen, Figure, Erase, Stamp, Text, Picture, Goody };

// The option panel shown under the width buttons.
enum class OptionPanel { None, SelRect, Figure, Text, Image, Goody };

// What Image3 shows.
enum class PreviewKind { Unchanged, Cleared, Line, Text, Stamp };

constexpr int kMinWidth = 1;
constexpr int kMaxWidth = 15;

struct ToolboxState {
    EditorTool tool = EditorTool::Select;
    bool eyeDropperOn = false; // EyeDropperOn; ButPipi down
    bool pipiEnabled = false;  // ButPipi

    QRgb PenColor = 0xFF000000u;
    QRgb TextBorderColor = 0xFF000000u;
    QRgb TextBackColor = 0xFFFFFFFFu;
    int PenWidth = 1;
    int TextBorderWidth = 1;

    // PanelText
    bool transparent = false; // "tran."
    bool border = true;       // "bor."
    bool rBackEnabled = true, rBackChecked = true;
    bool rBorderEnabled = true, rBorderChecked = false;

    OptionPanel panel = OptionPanel::SelRect;
    bool panelSizeVisible = false; // PanelSize
    int panel8 = 1;                // the width Panel8 shows
    bool upEnabled = true;         // SpeedButUp
    bool downEnabled = false;      // SpeedButDown
    bool paletteActive = false;
    bool swatchVisible = true; // PColor
};

// Which open edits a tool switch commits, as its last step, before the new
// tool takes over.
enum class PendingCommit {
    TextOrPicture, // an open text box (as Enter), failing that a floating picture
    TextOnly,
    PictureOnly,
};

// Everything a tool button does beyond the toolbox's own state.  The caller
// carries the fields out in the order they are listed, from ending a polygon
// to committing an open text box or floating picture last.
struct ToolSwitchSteps {
    bool endPolygon = false;                             // end polygon building, EraseSelectionOutline
    bool statusHintOff = true;                           // Panel3's hint off
    bool disableClear = true;                            // ButClear disabled
    QString status;                                      // left-aligned in Panel3
    bool resetSelection = false;                         // the selection reset with that status
    bool keyPreviewFromPart = true;                      // toolbox key preview = PartSelected, view's off
    PendingCommit commit = PendingCommit::TextOrPicture; // the open edit committed last
    bool undoAfterPictureCommit = false;                 // ButUndo enabled after a picture was committed
    bool clearClipboardPictureArmed = true;              // part of the tool switch
    bool penModeCopy = false;                            // CaptureImage's pen back to pmCopy
    bool defaultCursor = false;
    bool disableBlend = false;       // BBlendPic, BBlendPicSet
    bool swatchFromPenColor = false; // Image4 filled with PenColor
    PreviewKind preview = PreviewKind::Unchanged;
};

// A click on one of the tool buttons: updates `state` (tool, eye dropper,
// ButPipi, PanelSize, the option panel, width display and up/down enabling,
// palette activity, the text option radios) and returns the rest.
ToolSwitchSteps switchTool(ToolboxState &state, ToolButton button);

// ButPipi: toggles the eye dropper (the caller also clears the clipboard
// picture's armed flag).  Only while the button is enabled.
void toggleEyeDropper(ToolboxState &state);

// SpeedButUp / SpeedButDown.  The width shown moves by one within 1..15: the
// pen's for Erase, Pencil and Figure (the line preview follows), the text
// border's for Text when "tran." is unchecked or "bor." checked (the text
// preview follows).  The up/down enabling follows the number shown.  Returns
// the preview to redraw (Unchanged when nothing moved).
PreviewKind widthUp(ToolboxState &state);
PreviewKind widthDown(ToolboxState &state);

// "tran." or "bor." changed (the state already holds the new values): radio
// enabling (a radio that becomes enabled becomes checked), PanelSize with the
// border width, the swatch's visibility and the palette activity.  The text
// preview is to be redrawn.
void textChecksChanged(ToolboxState &state);

// A colour from the palette or the colour dialog, applied as a palette click
// does.  Returns the preview to redraw (Unchanged when the click does nothing
// for the current tool).
PreviewKind applyPaletteColour(ToolboxState &state, QRgb colour);

// The colour the colour dialog starts with on a double click on the swatch,
// none when it does not open.
std::optional<QRgb> colourDialogStart(const ToolboxState &state);

} // namespace orvex
