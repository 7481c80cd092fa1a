#pragma once

#include "options/OptionTables.h"
#include "options/OptionValues.h"

#include <QPoint>
#include <QtCore/qnamespace.h>
#include <QString>

#include <optional>

namespace orvex {

// What the three boxes and the list of one hot-key row show.
struct HotKeyRowControls {
    int keyIndex = -1; // in the row's list; -1 when nothing is selected
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool modifiersEnabled = true;

    bool operator==(const HotKeyRowControls &) const = default;
};

// Choosing an entry of a row's list.  "PrintScrn" sets the modifiers the
// system's own Print Screen combination has (none for the desktop, Alt for
// the active window) and locks them; a letter unlocks them.
void chooseHotKey(const HotKeyRowSpec &row, HotKeyRowControls &c, int keyIndex);
// The row for a stored name and modifiers.  A name that is not in the list
// leaves no selection.
HotKeyRowControls hotKeyRowFromSettings(const HotKeyRowSpec &row, const QString &name, int modifiers);
// The name and modifiers a row stores ("" when nothing is selected).
QString hotKeyRowName(const HotKeyRowSpec &row, const HotKeyRowControls &c);
int hotKeyRowModifiers(const HotKeyRowControls &c);

// The frame sample's size and style: a line wider than 1 can only be drawn
// solid, so each forces the other.
struct FrameSample {
    int size = 1;
    int style = 0;
    bool operator==(const FrameSample &) const = default;
};
FrameSample frameSizeChanged(FrameSample s, int size);
FrameSample frameStyleChanged(FrameSample s, int style);
// The pen style of a FrameStyle value; anything unknown is solid.
Qt::PenStyle framePenStyle(int style);

// The dialog's controls, named as the controls are.
struct OptionControls {
    // "Capture"
    bool CheckBox1 = false; // "Capture cursor"
    int CSpinDelay = 0;
    bool CheckBox3 = true;  // "By capture"
    bool CheckBox5 = false; // "Capture with the TaskBar"
    // "Rectangle": the sample's pen and the preview's colour
    int CSpinEdit2 = 1;
    int ComboBox1 = 0;
    Colour Shape1Pen = 0x0000FF;
    Colour Panel3Colour = 0xC0C0C0;
    // "Send to file"
    bool CheckTopWindow = false;
    QString Edit1, Edit2, Edit3, Edit4, Edit5, Edit6;
    // "Saving"
    bool CheckBoxBMP = true, CheckBoxJPG = true, CheckBoxGIF = true, CheckBoxPNG = true;
    bool CheckBox4 = false; // "Activate" quick saving
    int FormatGroup = 0;
    // "Scrshot depository"
    bool CheckBoxDeposit = false;
    // "Menus"
    GeneralMenuChecks CheckListBox1{};
    CaptureMenuChecks CheckListBox2{};
    // "Editor": the line sample's colour, the text sample's brush and pen
    int CSpinEdit5 = 150;
    Colour Image2Pen = 0x000000;
    Colour Shape2Brush = 0xFFFFFF;
    Colour Shape2Pen = 0x000000;
    // The language text is read in ("eng", "eng+deu")
    QString ComboOcr = QStringLiteral("eng");
    // "HotKeys", in the rows' order (kHotKeyRows)
    std::array<HotKeyRowControls, kHotKeyRowCount> HotKeyRows{};
    // "Flip"
    int RFlip = 0;
    // "Misc"
    bool CheckUndo = true;
    int CSpinEdit3 = 10;
    bool CheckAccel1 = false;
    bool CheckAccel2 = false;
    // right column
    bool CheckBox7 = true; // "Save settings"

    // The dialog's own state.
    bool ChosenCustomCursor = false;
    QString ChosenCursorFile;
    QPoint PreviewHotSpot;

    bool operator==(const OptionControls &) const = default;
};

// The screen and the program's folder, as the edges and the reset need them.
struct ScreenFacts {
    int screenWidth = 0;
    int screenHeight = 0;
    int workAreaHeight = 0;
    QString exeFolder;  // with a trailing '/'
    QString homeFolder; // what a path starting with "~" starts from
};

// A FrameStyle outside 0..4 becomes 0.
void normaliseFrameStyle(Settings &s);

// The controls as showing the dialog fills them from the values; the chosen
// cursor file is the dialog's own and survives from the last time.
OptionControls controlsFromValues(const OptionValues &v, const QString &chosenCursorFile);

// "Reset by default": every control the reset table names.  The arrow head
// values, the cursor and the preview are the caller's; the flip mode is not
// reset.
void resetControls(OptionControls &c, const ScreenFacts &f);

// "Screen": the edges of the whole screen, with or without the taskbar as
// "Capture with the TaskBar" says.
void fillScreenEdges(OptionControls &c, const ScreenFacts &f);

// The folder an edit box names, with the trailing '/' the quick-save path
// always has.
QString folderWithSlash(const QString &path);

// Why OK cannot store the controls as they are: the page to show, the
// control to correct (its object name) and the message that says why.
struct OkRefusal {
    int page = 0; // index into kOptionPages
    QString control;
    QString text;
    bool operator==(const OkRefusal &) const = default;
};
// Two rows with the same combination (one of them would silently have no
// key), a file name the settings would not load, or a path that is not a
// folder of its own.  Nothing when OK may go on.
std::optional<OkRefusal> refuseControls(const OptionControls &c, const ScreenFacts &f);

// The folder the path box names: "~" expanded, with the trailing '/'.
QString quickSaveFolder(const OptionControls &c, const ScreenFacts &f);

// What OK stores: the controls' values over `old` (the record the dialog
// was opened on), and the quick-save path, which the caller stores only once
// its folder exists.
struct OkOutcome {
    OptionValues values; // QuickSavePath still the old one
    QString quickSavePath;
};
OkOutcome commitControls(const OptionControls &c, const OptionValues &old, const ScreenFacts &f);

} // namespace orvex
