/*
 * Holds the menu table, which ties each menu item to its name, caption, shortcut, visibility bit
 * and command. From one CommandInputs snapshot, commandState derives which items are visible and
 * enabled, together with the toolbox, tray and key flags. gateOf names the item whose enabled
 * state gates a command that arrives by key, hot key or command line. opensModalWindow lists the
 * commands that open a modal window. CommandPhases builds the inputs of typical phases, while the
 * caption helpers and trayClick pick the Save caption and decide what a tray click brings forward.
 */
#include "app/CommandState.h"

namespace orvex {

namespace {

using M = MenuItem;
using C = Command;

// menuRow indexes this table by the item's value, and commandState indexes visible by row.item, so
// the rows stay in MenuItem order. A visibility bit of -1 makes an item always visible.
const std::array<MenuItemRow, kMenuItemCount> kMenuTable = {{
    {M::CatchScreen, "CatchScreen", 1, false, "Capture Desktop", 0, "", MenuCatchScreen, C::CaptureDesktop},
    {M::Capture, "Capture", 1, false, "Capture active window", 1, "", MenuCapture, C::CaptureWindow},
    {M::HunterItem, "HunterItem", 1, false, "Hunter", 2, "", MenuHunterItem, C::Hunter},
    {M::SendItem, "SendItem", 1, false, "Send to file", 3, "Ctrl+F", MenuSendItem, C::SendToFile},
    {M::UndoItem1, "UndoItem1", 1, true, "Undo capture", 4, "Ctrl+U", MenuUndoItem1, C::UndoCapture},
    {M::SaveItem1, "SaveItem1", 1, true, "Save", 5, "Ctrl+S", MenuSaveItem1, C::Save},
    {M::CopyItem1, "CopyItem1", 1, false, "Copy to clipboard", 6, "Ctrl+C", MenuCopyItem1, C::Copy},
    {M::ItemPaste, "ItemPaste", 1, false, "Paste from clipboard", 17, "Ctrl+V", MenuItemPaste, C::Paste},
    {M::PrintItem1, "PrintItem1", 1, false, "Print", 14, "Ctrl+P", MenuPrintItem1, C::Print},
    {M::OptionsItem1, "OptionsItem1", 1, true, "Options", 7, "", -1, C::Options},
    {M::EditorItem1, "EditorItem1", 1, false, "Screenshot Editor", 8, "", MenuEditorItem1, C::Editor},
    {M::DepositoryItem1, "DepositoryItem1", 1, false, "Screenshot Depository", 13, "Ctrl+D", MenuDepositoryItem1,
     C::Depository},
    {M::HelpItem1, "HelpItem1", 1, true, "Help", 9, "F1", MenuHelpItem1, C::Help},
    {M::AboutItem1, "AboutItem1", 1, false, "About", 11, "", MenuAboutItem1, C::About},
    {M::CloseItem1, "CloseItem1", 1, true, "Exit", 12, "", -1, C::Exit},
    {M::Undo, "Undo", 2, false, "Undo capture", 4, "Ctrl+U", MenuUndo, C::UndoCapture},
    {M::SaveItem2, "SaveItem2", 2, true, "Save", 5, "Ctrl+S", MenuSaveItem2, C::Save},
    {M::CopyItem2, "CopyItem2", 2, false, "Copy to clipboard", 6, "Ctrl+C", MenuCopyItem2, C::Copy},
    {M::ItemPaste2, "ItemPaste2", 2, false, "Paste from clipboard", 17, "Ctrl+V", MenuItemPaste2, C::Paste},
    {M::PrintItem2, "PrintItem2", 2, false, "Print", 14, "Ctrl+P", MenuPrintItem2, C::Print},
    {M::Sendmail, "Sendmail", 2, false, "Send e-mail", 15, "Ctrl+M", MenuSendmail, C::Mail},
    {M::OptionsItem2, "OptionsItem2", 2, true, "Options", 7, "", MenuOptionsItem2, C::Options},
    {M::EditorItem2, "EditorItem2", 2, false, "Screenshot Editor", 8, "", MenuEditorItem2, C::Editor},
    {M::DepositoryItem2, "DepositoryItem2", 2, false, "Screenshot Depository", 13, "Ctrl+D", MenuDepositoryItem2,
     C::Depository},
    {M::HelpItem2, "HelpItem2", 2, true, "Help", 9, "F1", MenuHelpItem2, C::Help},
    {M::AboutItem2, "AboutItem2", 2, false, "About", 11, "", MenuAboutItem2, C::About},
    {M::CloseItem2, "CloseItem2", 2, true, "Exit", 12, "", MenuCloseItem2, C::Exit},
    {M::CopyTextItem, "CopyTextItem", 2, true, "Copy text", -1, "Ctrl+T", -1, C::CopyText},
    {M::RedactTextItem, "RedactTextItem", 2, false, "Find and redact sensitive text", -1, "Ctrl+R", -1,
     C::FindSensitiveText},
}};

} // namespace

// Commands not listed here fall to the default and count as opening nothing modal.
bool opensModalWindow(Command command)
{
    switch (command) {
    case C::Hunter:
    case C::Save:
    case C::Print:
    case C::Mail:
    case C::Options:
    case C::Depository:
    case C::About:
    // A reading may end in a message box.
    case C::CopyText:
    case C::FindSensitiveText: return true;
    // A capture, undo, copy and paste open nothing modal; Help is a window
    // of its own beside the others; Exit must always work.
    default: return false;
    }
}

const std::array<MenuItemRow, kMenuItemCount> &menuTable()
{
    return kMenuTable;
}

// The item must be below kMenuItemCount, because the index is not checked.
const MenuItemRow &menuRow(MenuItem item)
{
    return kMenuTable[std::size_t(item)];
}

// Commands found in both menus gate on the capture view's item for Undo, Save, Copy, Paste and
// Print, so a key's Undo is always allowed while Save needs a picture. Options, Editor,
// Depository, Help, About and Exit gate on the general menu's item, so Editor from a key needs
// DesktopView.
MenuItem gateOf(Command command)
{
    switch (command) {
    case C::CaptureDesktop: return M::CatchScreen;
    case C::CaptureWindow: return M::Capture;
    case C::Hunter: return M::HunterItem;
    case C::SendToFile: return M::SendItem;
    case C::UndoCapture: return M::Undo;
    case C::Save: return M::SaveItem2;
    case C::Copy: return M::CopyItem2;
    case C::Paste: return M::ItemPaste2;
    case C::Print: return M::PrintItem2;
    case C::Mail: return M::Sendmail;
    case C::Options: return M::OptionsItem1;
    case C::Editor: return M::EditorItem1;
    case C::Depository: return M::DepositoryItem1;
    case C::Help: return M::HelpItem1;
    case C::About: return M::AboutItem1;
    case C::Exit: return M::CloseItem1;
    case C::CopyText: return M::CopyTextItem;
    case C::FindSensitiveText: return M::RedactTextItem;
    }
    // Reached only for a value outside the enum, which then gates on the always-enabled Exit item.
    return M::CloseItem1;
}

CommandState commandState(const CommandInputs &in)
{
    CommandState s;
    for (const MenuItemRow &row : kMenuTable)
        s.visible[std::size_t(row.item)] = row.menuBit < 0 || (in.menuShown >> row.menuBit & 1u) != 0;
    auto set = [&s](MenuItem item, bool on) { s.enabled[std::size_t(item)] = on; };
    auto shown = [&s](MenuItem item) { return s.isVisible(item); };

    const CapturePhase p = in.capture;
    // An open Hunter counts as busy even with no capture phase, which disables the capture and
    // send items.
    const bool idle = p == CapturePhase::Idle && !in.hunterOpen;
    const bool countdown = p == CapturePhase::DesktopCountdown || p == CapturePhase::WindowCountdown;
    const bool picture = p == CapturePhase::DesktopView || p == CapturePhase::WindowView;
    const bool window = p == CapturePhase::WindowCountdown || p == CapturePhase::WindowView;
    // A countdown or the Hunter holds the commands that would open another
    // window over it.
    const bool held = countdown || in.hunterOpen;

    // The general menu.
    for (MenuItem item : {M::CatchScreen, M::Capture, M::HunterItem, M::SendItem})
        set(item, idle);
    // Applied after the loop, so an unavailable Hunter stays off even when idle.
    if (!in.hunterAvailable)
        set(M::HunterItem, false);
    set(M::UndoItem1, !idle);
    // On the general menu, Save, Copy and Print need a picture in a desktop or window view.
    for (MenuItem item : {M::SaveItem1, M::CopyItem1, M::PrintItem1})
        set(item, picture);
    set(M::ItemPaste, shown(M::ItemPaste) && p == CapturePhase::DesktopView && in.clipboardHasPicture);
    set(M::OptionsItem1, !held);
    set(M::EditorItem1, p == CapturePhase::DesktopView);
    set(M::DepositoryItem1, in.depositoryOn && shown(M::DepositoryItem1) && !held);
    set(M::HelpItem1, true);
    set(M::AboutItem1, !held);
    set(M::CloseItem1, true);

    // The capture view's menu: it is up only over a capture, so only what
    // needs a picture (the keys run these items too) depends on one.
    set(M::Undo, true);
    // On the view menu, Mail needs a picture as well. The view's paste item then copies the
    // general Paste item's enabled state, so it also needs that item shown.
    for (MenuItem item : {M::SaveItem2, M::CopyItem2, M::PrintItem2, M::Sendmail})
        set(item, picture);
    set(M::ItemPaste2, shown(M::ItemPaste2) && s.isEnabled(M::ItemPaste));
    set(M::OptionsItem2, true);
    // A window capture has no editing.
    set(M::EditorItem2, !window);
    set(M::DepositoryItem2, in.depositoryOn && shown(M::DepositoryItem2) && !held);
    set(M::HelpItem2, true);
    set(M::AboutItem2, true);
    set(M::CloseItem2, true);
    // One reading at a time; a window capture has no editing to hide text with.
    const bool reading = in.ocrReady && !in.ocrBusy && !in.proposalsOpen;
    set(M::CopyTextItem, picture && reading);
    set(M::RedactTextItem, p == CapturePhase::DesktopView && reading);

    // More than one undo step is required: desktopView's undoCount of 1 leaves the toolbox undo
    // off, while 2 turns it on.
    s.toolboxUndo = in.undoOn && in.undoCount > 1;
    s.toolboxRedo = in.undoOn && in.redoCount > 0;
    // The tray menu works only with no send running and no dialog marker set.
    s.trayMenu = !in.sending && in.dialog == DialogMarker::None;
    // The proposals over the view take its keys while they are open.
    s.keyShortcuts = in.dialog != DialogMarker::DepositoryModal && !in.proposalsOpen;
    // Any dialog marker, including the depository, counts as a modal window being open.
    s.modalOpen = in.dialog != DialogMarker::None;
    return s;
}

namespace CommandPhases {

CommandInputs idle()
{
    return {};
}

CommandInputs countdown(bool window)
{
    CommandInputs in;
    in.capture = window ? CapturePhase::WindowCountdown : CapturePhase::DesktopCountdown;
    return in;
}

// undoCount 1 matches a fresh capture, which leaves toolbox undo off.
CommandInputs desktopView()
{
    CommandInputs in;
    in.capture = CapturePhase::DesktopView;
    in.undoCount = 1;
    return in;
}

// Only the phase is set, so this is a window view with no undo steps.
CommandInputs windowPick()
{
    CommandInputs in;
    in.capture = CapturePhase::WindowView;
    return in;
}

CommandInputs hunterOpen()
{
    CommandInputs in;
    in.hunterOpen = true;
    return in;
}

CommandInputs modalDialog(DialogMarker marker)
{
    CommandInputs in;
    in.dialog = marker;
    return in;
}

CommandInputs sending()
{
    CommandInputs in;
    in.sending = true;
    return in;
}

} // namespace CommandPhases

QString saveCaptionFromSettings(bool quickSaving, bool afterOptions)
{
    // Quick saving decides the caption before afterOptions is looked at.
    if (quickSaving)
        return QStringLiteral("Save quick All");
    return afterOptions ? QStringLiteral("Save All") : QStringLiteral("Save");
}

QString saveCaptionForSelection(bool quickSaving, bool partSelected)
{
    // A selected part changes only the "All"/"Part" ending; quick saving still adds "quick".
    if (partSelected)
        return quickSaving ? QStringLiteral("Save quick Part") : QStringLiteral("Save Part");
    return quickSaving ? QStringLiteral("Save quick All") : QStringLiteral("Save All");
}

TrayClick trayClick(const TrayClickInputs &in)
{
    using K = TrayClick::Kind;
    // Idle here ignores the Hunter, which the check before this one handles.
    const bool idle = !in.sending && in.dialog == DialogMarker::None;
    // No capture and no main window to show: the Hunter, or whichever of
    // its dialogs is up, comes forward.
    if (in.hunterOpen && !in.sending)
        return {K::RaiseModal, {}, false};
    // Checked after the Hunter, so an open Hunter comes forward in place of the capture.
    if ((in.captureShown || !in.catchScreenEnabled) && idle)
        return {K::ShowCapture, {}, true};
    // Comes before the dialog switch, but only when no dialog marker is set.
    if (in.windowPick && in.dialog == DialogMarker::None)
        return {K::BringForward, {}, false};
    switch (in.dialog) {
    case DialogMarker::Options:
    // Options and About pass captureShown, while the editing dialogs below always pass true.
    case DialogMarker::About: return {K::ActivateTitled, dialogTitle(in.dialog), in.captureShown};
    case DialogMarker::Arrow:
    case DialogMarker::IconList:
    case DialogMarker::Gamma:
    case DialogMarker::AlphaBlending:
    case DialogMarker::Hls:
    case DialogMarker::Rgb:
    case DialogMarker::Relief:
    case DialogMarker::Smooth:
    case DialogMarker::Sharpness: return {K::ActivateTitled, dialogTitle(in.dialog), true};
    // The format options dialog is found by the last save name, not by a fixed title.
    case DialogMarker::FormatOptions: return {K::ActivateTitled, in.lastSaveName, true};
    case DialogMarker::HunterFormatOptions: return {K::BringForward, {}, false};
    default:
        // Print preview, save, open, font and colour dialogs and the
        // depository: whichever modal window is up comes forward.
        return {K::RaiseModal, {}, false};
    }
}

} // namespace orvex
