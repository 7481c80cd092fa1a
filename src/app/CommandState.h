#pragma once

#include "base/Command.h"
#include "base/DialogMarker.h"
#include "base/Settings.h"
#include "document/CaptureSession.h"

#include <QString>
#include <array>
#include <cstdint>

namespace orvex {

// The commands that show a modal window (or may: a save shows its dialogs).
bool opensModalWindow(Command command);

// The items of the two menus, in their order: the tray's general menu
// (PopupMenu1) and the capture view's menu (PopupMenu2).
enum class MenuItem {
    CatchScreen,
    Capture,
    HunterItem,
    SendItem,
    UndoItem1,
    SaveItem1,
    CopyItem1,
    ItemPaste,
    PrintItem1,
    OptionsItem1,
    EditorItem1,
    DepositoryItem1,
    HelpItem1,
    AboutItem1,
    CloseItem1,
    Undo,
    SaveItem2,
    CopyItem2,
    ItemPaste2,
    PrintItem2,
    Sendmail,
    OptionsItem2,
    EditorItem2,
    DepositoryItem2,
    HelpItem2,
    AboutItem2,
    CloseItem2,
    CopyTextItem,
    RedactTextItem,
    Count
};
constexpr int kMenuItemCount = int(MenuItem::Count);

// One row of the menu table.
struct MenuItemRow {
    MenuItem item;
    const char *name; // the item's object name
    int menu;         // 1 general, 2 capture view
    bool separatorBefore;
    const char *caption;
    int image;            // index of the menu picture, -1 none
    const char *shortcut; // shown beside the caption
    int menuBit;          // its "Menu" settings bit; -1 always shown
    Command command;
};
const std::array<MenuItemRow, kMenuItemCount> &menuTable();
const MenuItemRow &menuRow(MenuItem item);
// The item whose enabled state lets a command run when it comes from no
// menu (a key, a hot key, the command line): the one the keys follow.
MenuItem gateOf(Command command);

// Everything the enabled states depend on.
struct CommandInputs {
    CapturePhase capture = CapturePhase::Idle;
    bool hunterOpen = false; // the Hunter's window is up
    // The screen can be read live, as the Hunter needs.
    bool hunterAvailable = true;
    bool sending = false; // a send to file is being written
    DialogMarker dialog = DialogMarker::None;
    bool depositoryOn = false;
    bool clipboardHasPicture = false;
    std::uint32_t menuShown = MenuDefault;
    // The editor's history.
    int undoCount = 0;
    int redoCount = 0;
    bool undoOn = true;
    // Text recognition: its language data are there, a reading is running,
    // the proposals of text to hide are open over the view.
    bool ocrReady = false;
    bool ocrBusy = false;
    bool proposalsOpen = false;
};

// Which menu items and toolbox buttons are enabled and shown, and what the
// tray and the keys may do.  A pure function of CommandInputs.
struct CommandState {
    std::array<bool, kMenuItemCount> enabled{};
    std::array<bool, kMenuItemCount> visible{};
    bool toolboxUndo = false;
    bool toolboxRedo = false;
    // A right click on the tray opens the general menu.
    bool trayMenu = true;
    // The application-wide key shortcuts run (the modal depository takes
    // its own keys).
    bool keyShortcuts = true;
    // A modal window is open: the commands that would open another one (or
    // the same one again, from a key released inside it) wait until it is
    // closed.
    bool modalOpen = false;

    bool isEnabled(MenuItem item) const { return enabled[std::size_t(item)]; }
    bool isVisible(MenuItem item) const { return visible[std::size_t(item)]; }
    // Whether a key or hot key may run the command now.
    bool mayRun(Command command) const { return !(modalOpen && opensModalWindow(command)); }
    bool operator==(const CommandState &) const = default;
};

CommandState commandState(const CommandInputs &in);

// The inputs of the named situations, for reading and testing the rules.
namespace CommandPhases {
CommandInputs idle();
CommandInputs countdown(bool window);
CommandInputs desktopView();
CommandInputs windowPick();
CommandInputs hunterOpen();
CommandInputs modalDialog(DialogMarker marker);
CommandInputs sending();
} // namespace CommandPhases

// The Save items' caption: at start and after the options ("Save" becomes
// "Save All" once the options were seen), and when a menu opens, from
// whether a part of the picture is selected.
QString saveCaptionFromSettings(bool quickSaving, bool afterOptions);
QString saveCaptionForSelection(bool quickSaving, bool partSelected);

// What a left click on the tray icon does.
struct TrayClick {
    enum class Kind {
        ShowCapture,    // bring the view forward and activate the toolbox
        BringForward,   // only the view
        ActivateTitled, // the dialog titled `title`, the view and toolbox under it
        RaiseModal,     // whichever modal window is up
    };
    Kind kind = Kind::RaiseModal;
    QString title;
    bool withEditor = false; // ActivateTitled: the toolbox comes forward too

    bool operator==(const TrayClick &) const = default;
};
struct TrayClickInputs {
    bool captureShown = false; // a desktop capture (counting down or shown)
    bool windowPick = false;   // a window capture (counting down or shown)
    bool catchScreenEnabled = true;
    bool sending = false;
    // The Hunter's window is up (modal, with no capture behind it).
    bool hunterOpen = false;
    DialogMarker dialog = DialogMarker::None;
    QString lastSaveName; // the format option dialog's title
};
TrayClick trayClick(const TrayClickInputs &in);

} // namespace orvex
