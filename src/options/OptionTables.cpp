/*
 * Holds the fixed tables of the Options dialog: its pages, the hot-key rows, the two menu lists
 * and the frame style names. The menu lists map each check box of the Menus page to a bit of
 * MenuItemShown. checksFrom turns a stored mask into one check per entry, and bitsFrom gathers the
 * checks back into a mask. A round trip keeps only the bits that some listed entry names.
 */
#include "options/OptionTables.h"

#include "options/OptionValues.h"

namespace orvex {

const std::array<OptionPage, kOptionPageCount> kOptionPages = {{
    {"Capture", "CaptureSettings", ":/menu/00-desktop.svg"},
    {"Rectangle", "ViewSettings", ":/toolbox/rectangle.svg"},
    {"Send to file", "QuickSave", ":/menu/03-send.svg"},
    {"Saving", "PanelSave", ":/menu/05-save.svg"},
    {"Scrshot depository", "PanelDeposit", ":/menu/13-depository.svg"},
    {"Menus", "MenuConfig", ":/options/menus.svg"},
    {"Editor", "ImageEditor", ":/menu/08-editor.svg"},
    {"HotKeys", "HotKeys", ":/options/hotkeys.svg"},
    {"Flip", "PanelFlip", ":/options/flip.svg"},
    {"Misc", "PanelUndo", ":/toolbox/undo.svg"},
}};

// Hot key 4 is listed last. Only the first two rows offer PrintScrn, and the active-window row
// forces Alt when PrintScrn is chosen.
const std::array<HotKeyRowSpec, kHotKeyRowCount> kHotKeyRows = {{
    {"Capture desktop", "CheckBox2", "CheckBox8", "CheckBox9", "ComboCapture", 1, true, 0},
    {"Capture active window", "CheckBox10", "CheckBox11", "CheckBox12", "ComboActiveCapture", 2, true, HotKeyMod::Alt},
    {"Send to file", "CheckBox16", "CheckBox17", "CheckBox18", "ComboSendFile", 3, false, 0},
    {"Options", "CheckBox19", "CheckBox20", "CheckBox21", "ComboOptions", 5, false, 0},
    {"Exit", "CheckBox22", "CheckBox23", "CheckBox24", "ComboExit", 6, false, 0},
    {"Finish capture (for Hunter)", "CheckBox13", "CheckBox14", "CheckBox15", "ComboFinish", 4, false, 0},
}};

QStringList hotKeyChoices(bool printScreen)
{
    QStringList list;
    if (printScreen)
        list << kPrintScrnEntry;
    // Yields 26 letters, or 27 entries when PrintScrn comes first.
    for (char c = 'A'; c <= 'Z'; ++c)
        list << QString(QLatin1Char(c));
    return list;
}

// Options and Exit carry bit -1: they always show checked and add no bit to the mask.
const std::array<MenuListEntry, kGeneralMenuCount> kGeneralMenuList = {{
    {"Capture desktop", MenuCatchScreen},
    {"Capture active window", MenuCapture},
    {"Hunter", MenuHunterItem},
    {"Send to file", MenuSendItem},
    {"Undo capture", MenuUndoItem1},
    {"Save", MenuSaveItem1},
    {"Copy to clipboard", MenuCopyItem1},
    {"Paste from clipboard", MenuItemPaste},
    {"Print", MenuPrintItem1},
    {"Options", -1},
    {"Screenshot Editor", MenuEditorItem1},
    {"Screenshot depository", MenuDepositoryItem1},
    {"Help", MenuHelpItem1},
    {"About", MenuAboutItem1},
    {"Exit", -1},
}};

const std::array<MenuListEntry, kCaptureMenuCount> kCaptureMenuList = {{
    {"Undo capture", MenuUndo},
    {"Save", MenuSaveItem2},
    {"Copy to clipboard", MenuCopyItem2},
    {"Paste from clipboard", MenuItemPaste2},
    {"Print", MenuPrintItem2},
    {"Send e-mail", MenuSendmail},
    {"Options", MenuOptionsItem2},
    {"Screenshot Editor", MenuEditorItem2},
    {"Screenshot depository", MenuDepositoryItem2},
    {"Help", MenuHelpItem2},
    {"About", MenuAboutItem2},
    {"Exit", MenuCloseItem2},
}};

namespace {

template <std::size_t N>
std::array<bool, N> checksFrom(const std::array<MenuListEntry, N> &list, std::uint32_t bits)
{
    std::array<bool, N> checks{};
    for (std::size_t i = 0; i < N; ++i)
        checks[i] = list[i].bit < 0 || ((bits >> list[i].bit) & 1u);
    return checks;
}

template <std::size_t N>
std::uint32_t bitsFrom(const std::array<MenuListEntry, N> &list, const std::array<bool, N> &checks)
{
    std::uint32_t bits = 0;
    // Entries without a bit are skipped whatever their check, so they never set a bit.
    for (std::size_t i = 0; i < N; ++i)
        if (list[i].bit >= 0 && checks[i])
            bits |= 1u << list[i].bit;
    return bits;
}

} // namespace

GeneralMenuChecks generalMenuChecks(std::uint32_t menuItemShown)
{
    return checksFrom(kGeneralMenuList, menuItemShown);
}

CaptureMenuChecks captureMenuChecks(std::uint32_t menuItemShown)
{
    return checksFrom(kCaptureMenuList, menuItemShown);
}

std::uint32_t menuItemShownFromChecks(const GeneralMenuChecks &general, const CaptureMenuChecks &capture)
{
    // Bits named by neither list come back as 0, so whatever they held in the stored mask is
    // dropped.
    return bitsFrom(kGeneralMenuList, general) | bitsFrom(kCaptureMenuList, capture);
}

const std::array<const char *, 5> kFrameStyleNames = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot"};

} // namespace orvex
