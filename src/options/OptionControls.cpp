/*
 * Moves option values between the stored settings record and the Options dialog's controls.
 * controlsFromValues fills the controls when the dialog opens. While the user edits, chooseHotKey
 * and the frame-sample helpers keep a hot-key row and the frame's size and style consistent, and
 * resetControls loads the defaults. On OK, refuseControls names the first problem, and
 * commitControls writes the controls over the record the dialog was opened on. Hot-key rows are
 * indexed in kHotKeyRows order, while the settings arrays are indexed by hot-key number minus one.
 */
#include "options/OptionControls.h"

#include <algorithm>

namespace orvex {

namespace {

// Only a row whose spec has printScreen set treats the first entry of its list as PrintScrn.
bool isPrintScrn(const HotKeyRowSpec &row, int keyIndex)
{
    return row.printScreen && keyIndex == 0;
}

// An edge box's number, or the fall-back when it holds none.
int edgeValue(const QString &text, int fallback)
{
    // Surrounding spaces are ignored, so " 120 " gives 120, while "12a" or an empty box gives the
    // fall-back.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// Edges typed the wrong way round are put in order, so left 800 and right 0 are stored as 0 and
// 800.
void swapWhenReversed(std::int32_t &low, std::int32_t &high)
{
    if (high < low)
        std::swap(low, high);
}

// A row's combination as the menus write it, e.g. "Ctrl+Shift+O".
QString combinationText(const HotKeyRowSpec &row, const HotKeyRowControls &c)
{
    // Modifiers are always written in the order Alt, Ctrl, Shift, whichever boxes were ticked
    // first.
    QString text;
    if (c.alt)
        text += QStringLiteral("Alt+");
    if (c.ctrl)
        text += QStringLiteral("Ctrl+");
    if (c.shift)
        text += QStringLiteral("Shift+");
    return text + hotKeyRowName(row, c);
}

int pageIndex(const char *page)
{
    // A page name missing from kOptionPages falls back to the first page.
    for (int i = 0; i < kOptionPageCount; ++i)
        if (qstrcmp(kOptionPages[i].page, page) == 0)
            return i;
    return 0;
}

} // namespace

void chooseHotKey(const HotKeyRowSpec &row, HotKeyRowControls &c, int keyIndex)
{
    c.keyIndex = keyIndex;
    // Choosing PrintScrn overwrites the three boxes with the row's fixed modifiers and locks them.
    // Choosing another entry unlocks the boxes but keeps whatever ticks they had.
    c.modifiersEnabled = !isPrintScrn(row, keyIndex);
    if (!c.modifiersEnabled) {
        c.alt = row.printScreenModifiers & HotKeyMod::Alt;
        c.ctrl = row.printScreenModifiers & HotKeyMod::Control;
        c.shift = row.printScreenModifiers & HotKeyMod::Shift;
    }
}

HotKeyRowControls hotKeyRowFromSettings(const HotKeyRowSpec &row, const QString &name, int modifiers)
{
    HotKeyRowControls c;
    c.alt = modifiers & HotKeyMod::Alt;
    c.ctrl = modifiers & HotKeyMod::Control;
    c.shift = modifiers & HotKeyMod::Shift;
    // The stored modifiers are set first so that chooseHotKey can replace them for PrintScrn. An
    // unknown name gives indexOf's -1, which leaves the row with no selection.
    chooseHotKey(row, c, int(hotKeyChoices(row.printScreen).indexOf(name)));
    return c;
}

QString hotKeyRowName(const HotKeyRowSpec &row, const HotKeyRowControls &c)
{
    const QStringList choices = hotKeyChoices(row.printScreen);
    // A keyIndex of -1 or one past the list yields an empty name, which refuseControls skips.
    return c.keyIndex >= 0 && c.keyIndex < choices.size() ? choices[c.keyIndex] : QString();
}

int hotKeyRowModifiers(const HotKeyRowControls &c)
{
    return (c.alt ? HotKeyMod::Alt : 0) | (c.ctrl ? HotKeyMod::Control : 0) | (c.shift ? HotKeyMod::Shift : 0);
}

FrameSample frameSizeChanged(FrameSample s, int size)
{
    s.size = size;
    // A width above 1 can only be drawn solid, so size 3 with style 2 becomes size 3 with style 0.
    if (size > 1)
        s.style = 0;
    return s;
}

FrameSample frameStyleChanged(FrameSample s, int style)
{
    s.style = style;
    // A dashed or dotted style forces the width back to 1.
    if (style != 0)
        s.size = 1;
    return s;
}

Qt::PenStyle framePenStyle(int style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

void normaliseFrameStyle(Settings &s)
{
    // Keeps FrameStyle within the five styles framePenStyle knows.
    if (s.FrameStyle < 0 || s.FrameStyle > 4)
        s.FrameStyle = 0;
}

OptionControls controlsFromValues(const OptionValues &v, const QString &chosenCursorFile)
{
    const Settings &s = v.settings;
    OptionControls c;
    for (int i = 0; i < kHotKeyRowCount; ++i) {
        // Hot-key number n is stored at index n-1 of the settings arrays, whatever position its
        // row has in the table.
        const int n = kHotKeyRows[i].hotKey - 1;
        c.HotKeyRows[i] = hotKeyRowFromSettings(kHotKeyRows[i], s.HotKeyName[n], s.HotKeyModifiers[n]);
    }
    // The combo is filled before the frame sample because the sample below reads this value and
    // may replace it.
    c.ComboBox1 = s.FrameStyle;

    c.CheckBox1 = s.WithCursor;
    c.CSpinDelay = s.CaptureDelay;
    c.CheckBox3 = s.SoundOn;
    c.CheckBox5 = s.WithTaskBar;
    // The size box's change runs as the size is filled in: a wide frame
    // shows "Solid" whatever style was stored.
    const FrameSample frame = frameSizeChanged({std::clamp(s.FrameWidth, 1, 6), c.ComboBox1}, s.FrameWidth);
    // For example, a stored width of 4 with style 2 shows size 4 and "Solid". A width of 1 keeps
    // the stored style.
    c.CSpinEdit2 = frame.size;
    c.ComboBox1 = frame.style;
    c.Shape1Pen = s.FrameColor;
    c.Panel3Colour = s.BackgroundColor;
    c.CheckTopWindow = s.SendActiveWindow;
    c.Edit1 = s.QuickSavePath;
    c.Edit2 = s.QuickSaveName;
    c.Edit3 = QString::number(s.PartLeft);
    c.Edit4 = QString::number(s.PartRight);
    c.Edit5 = QString::number(s.PartTop);
    c.Edit6 = QString::number(s.PartBottom);
    c.CheckBoxBMP = v.ShowBmpOptions;
    c.CheckBoxJPG = v.ShowJpgOptions;
    c.CheckBoxGIF = v.ShowGifOptions;
    c.CheckBoxPNG = v.ShowPngOptions;
    c.CheckBox4 = s.QuickSaving;
    c.FormatGroup = s.DefaultFormat;
    c.CheckBoxDeposit = s.DepositoryOn;
    c.CheckListBox1 = generalMenuChecks(s.MenuItemShown);
    c.CheckListBox2 = captureMenuChecks(s.MenuItemShown);
    c.CSpinEdit5 = s.TextWidth;
    c.ComboOcr = s.OcrLanguage;
    c.Image2Pen = s.DefaultPenColor;
    c.Shape2Brush = s.DefaultTextBackColor;
    c.Shape2Pen = s.DefaultTextBorderColor;
    c.RFlip = v.FlipMode;
    c.CheckUndo = s.UndoOn;
    c.CSpinEdit3 = s.UndoLevels;
    c.CheckAccel1 = s.ZoomOffDrawing;
    c.CheckAccel2 = s.ZoomOffMoving;
    c.CheckBox7 = s.SaveOnExit;
    c.ChosenCustomCursor = s.CustomCursor;
    c.ChosenCursorFile = chosenCursorFile;
    c.PreviewHotSpot = QPoint(s.HotSpotX, s.HotSpotY);
    return c;
}

void resetControls(OptionControls &c, const ScreenFacts &f)
{
    // The edges are set as fillScreenEdges would set them with the taskbar box off, which this
    // reset also clears below.
    c.Edit1 = f.exeFolder;
    c.Edit2 = QStringLiteral("Screenshot");
    c.Edit3 = QStringLiteral("0");
    c.Edit4 = QString::number(f.screenWidth);
    c.Edit5 = QStringLiteral("0");
    c.Edit6 = QString::number(f.workAreaHeight);
    c.FormatGroup = 0;
    c.Shape2Pen = 0x000000;
    c.Shape2Brush = 0xFFFFFF;
    c.Image2Pen = 0x000000;
    c.CheckBox1 = false;
    c.CheckBox3 = true;
    c.CheckBox5 = false;
    c.CheckBox7 = true;
    c.CheckBox4 = false;
    c.CheckUndo = true;
    c.CheckAccel1 = false;
    c.CheckAccel2 = false;
    c.CSpinDelay = 0;
    c.CSpinEdit2 = 1;
    c.CSpinEdit3 = 10;
    c.CSpinEdit5 = 150;
    c.Shape1Pen = 0x0000FF;
    c.ComboBox1 = 0;

    // The reset's own keys: Finish, Options and Exit differ from a fresh
    // start's.
    struct ResetKey {
        int hotKey;
        const char *name;
        int modifiers;
    };
    // The table is keyed by hot-key number rather than row position, so the reset does not depend
    // on the order of kHotKeyRows.
    static constexpr ResetKey keys[] = {
        {1, "PrintScrn", 0},
        {2, "PrintScrn", HotKeyMod::Alt},
        {4, "E", HotKeyMod::Control},
        {3, "F", HotKeyMod::Control},
        {5, "O", HotKeyMod::Control | HotKeyMod::Shift},
        {6, "X", HotKeyMod::Alt | HotKeyMod::Control},
    };
    // A row whose number the table lacks keeps what it showed.
    for (int i = 0; i < kHotKeyRowCount; ++i)
        for (const ResetKey &k : keys)
            if (k.hotKey == kHotKeyRows[i].hotKey)
                c.HotKeyRows[i] = hotKeyRowFromSettings(kHotKeyRows[i], QLatin1String(k.name), k.modifiers);

    c.CheckBoxDeposit = false;
    c.CheckBoxGIF = c.CheckBoxPNG = c.CheckBoxJPG = c.CheckBoxBMP = true;
    c.Panel3Colour = 0xC0C0C0;
    c.CheckTopWindow = false;
    c.ChosenCustomCursor = false;
    // Every general and capture menu entry is shown again.
    c.CheckListBox1.fill(true);
    c.CheckListBox2.fill(true);
}

void fillScreenEdges(OptionControls &c, const ScreenFacts &f)
{
    c.Edit3 = QStringLiteral("0");
    c.Edit4 = QString::number(f.screenWidth);
    c.Edit5 = QStringLiteral("0");
    // Height depends on the taskbar box: the full screen height when the box is ticked, otherwise
    // the work area without the taskbar.
    c.Edit6 = QString::number(c.CheckBox5 ? f.screenHeight : f.workAreaHeight);
}

QString folderWithSlash(const QString &path)
{
    // An empty path becomes "/", and "pics" becomes "pics/".
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString quickSaveFolder(const OptionControls &c, const ScreenFacts &f)
{
    // "~" is expanded before the slash is added, so "~" alone gives the home folder followed by
    // "/".
    return folderWithSlash(expandHomeFolder(c.Edit1, f.homeFolder));
}

std::optional<OkRefusal> refuseControls(const OptionControls &c, const ScreenFacts &f)
{
    // The system gives a combination to one id only, so the second command
    // would quietly have no key.
    for (int i = 0; i < kHotKeyRowCount; ++i) {
        // Rows clash only when both the key name and the modifiers match. Rows with nothing
        // selected never clash. The first clash found refuses OK and points at the later row's
        // combo box.
        const QString name = hotKeyRowName(kHotKeyRows[i], c.HotKeyRows[i]);
        if (name.isEmpty())
            continue;
        for (int j = i + 1; j < kHotKeyRowCount; ++j)
            if (hotKeyRowName(kHotKeyRows[j], c.HotKeyRows[j]) == name &&
                hotKeyRowModifiers(c.HotKeyRows[j]) == hotKeyRowModifiers(c.HotKeyRows[i]))
                return OkRefusal{pageIndex("HotKeys"), QLatin1String(kHotKeyRows[j].combo),
                                 QStringLiteral("\"%1\" and \"%2\" have the same hot key, %3. Choose another key "
                                                "for one of them.")
                                     .arg(QLatin1String(kHotKeyRows[i].label), QLatin1String(kHotKeyRows[j].label),
                                          combinationText(kHotKeyRows[i], c.HotKeyRows[i]))};
    }
    // The checks run in this order: hot keys, then the file name, then the folder. Only the first
    // problem found is reported.
    if (const QString why = quickSaveNameProblem(c.Edit2); !why.isEmpty())
        return OkRefusal{pageIndex("QuickSave"), QStringLiteral("Edit2"), why};
    if (const QString why = quickSaveFolderProblem(expandHomeFolder(c.Edit1, f.homeFolder)); !why.isEmpty())
        return OkRefusal{pageIndex("QuickSave"), QStringLiteral("Edit1"), why};
    return std::nullopt;
}

OkOutcome commitControls(const OptionControls &c, const OptionValues &old, const ScreenFacts &f)
{
    // Starting from a copy of `old` means every field not written below keeps its old value. This
    // covers QuickSavePath, CursorFile when no custom cursor was chosen, an unusable OCR language
    // and a negative flip choice.
    OkOutcome out{old, QString()};
    OptionValues &v = out.values;
    Settings &s = v.settings;

    // 1. Menus.
    s.MenuItemShown = menuItemShownFromChecks(c.CheckListBox1, c.CheckListBox2);

    // 2. The plain values.
    s.SoundOn = c.CheckBox3;
    s.QuickSaving = c.CheckBox4;
    s.FrameColor = c.Shape1Pen;
    s.BackgroundColor = c.Panel3Colour;
    s.WithTaskBar = c.CheckBox5;
    s.CaptureDelay = c.CSpinDelay;
    s.WithCursor = c.CheckBox1;
    s.SaveOnExit = c.CheckBox7;
    s.HotSpotX = c.PreviewHotSpot.x();
    s.HotSpotY = c.PreviewHotSpot.y();
    s.CustomCursor = c.ChosenCustomCursor;
    s.FrameWidth = c.CSpinEdit2;
    v.ShowBmpOptions = c.CheckBoxBMP;
    v.ShowJpgOptions = c.CheckBoxJPG;
    v.ShowGifOptions = c.CheckBoxGIF;
    v.ShowPngOptions = c.CheckBoxPNG;
    s.FrameStyle = c.ComboBox1;
    s.QuickSaveName = c.Edit2;
    s.TextWidth = c.CSpinEdit5;
    // A name that is no language (typed half-way) leaves the one stored.
    if (usableOcrLanguage(c.ComboOcr.trimmed()))
        s.OcrLanguage = c.ComboOcr.trimmed();
    s.DefaultPenColor = c.Image2Pen;
    s.DefaultTextBorderColor = c.Shape2Pen;
    s.DefaultTextBackColor = c.Shape2Brush;
    s.DefaultFormat = c.FormatGroup;
    s.DepositoryOn = c.CheckBoxDeposit;
    s.SendActiveWindow = c.CheckTopWindow;
    // A negative RFlip, meaning no flip button is set, keeps the old flip mode.
    if (c.RFlip >= 0)
        v.FlipMode = c.RFlip;

    // 3. The desktop part, its edges in order whichever way they were typed.
    s.PartLeft = edgeValue(c.Edit3, 0);
    // An unreadable right edge falls back to the screen width.
    s.PartRight = edgeValue(c.Edit4, f.screenWidth);
    swapWhenReversed(s.PartLeft, s.PartRight);
    s.PartTop = edgeValue(c.Edit5, 0);
    // WithTaskBar was already written in step 2, so this fall-back follows the box as it stands
    // now. For example, an empty bottom edge with the box ticked becomes the full screen height.
    s.PartBottom = edgeValue(c.Edit6, s.WithTaskBar ? f.screenHeight : f.workAreaHeight);
    swapWhenReversed(s.PartTop, s.PartBottom);

    // 4. Undo and zoom.  Whether the history starts again follows from the
    // old and new values (see planOptionsApply).
    s.UndoOn = c.CheckUndo;
    s.ZoomOffDrawing = c.CheckAccel1;
    s.ZoomOffMoving = c.CheckAccel2;
    s.UndoLevels = c.CSpinEdit3;

    // 5. The hot keys, in the order of their numbers.
    for (int n = 1; n <= kHotKeyRowCount; ++n)
        for (int i = 0; i < kHotKeyRowCount; ++i)
            if (kHotKeyRows[i].hotKey == n) {
                // Each row is written at its hot-key number. Rows numbered outside
                // 1..kHotKeyRowCount are never stored.
                s.HotKeyModifiers[n - 1] = hotKeyRowModifiers(c.HotKeyRows[i]);
                s.HotKeyName[n - 1] = hotKeyRowName(kHotKeyRows[i], c.HotKeyRows[i]);
            }

    // 6. The cursor file.
    if (c.ChosenCustomCursor)
        s.CursorFile = c.ChosenCursorFile;

    // 7. The folder, stored by the caller once it exists.
    out.quickSavePath = quickSaveFolder(c, f);
    return out;
}

} // namespace orvex
