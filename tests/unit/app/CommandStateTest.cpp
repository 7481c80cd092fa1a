/*
 * Checks the pure functions that turn command inputs into menu, key, toolbox and tray-click
 * decisions. Each test starts from a CommandPhases preset, sometimes changes single fields, passes
 * it through commandState or trayClick, and compares the result with a table of cases: enabled or
 * visible items, the trayMenu and keyShortcuts flags, mayRun answers, or the window a tray click
 * brings forward. The helpers list enabled items in menu-table order and join their names, so a
 * failure prints item names instead of enum numbers. Other tests pin the menu table's order, the
 * save captions and the command-to-item gates.
 */
#include "app/CommandState.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {

using M = MenuItem;

// The items enabled in a state, in table order, for readable failures.
std::vector<M> enabledItems(const CommandState &s)
{
    // Walks menuTable rather than an enum range, so it sees every item only because the table
    // holds each one, which MenuTableHoldsEveryItemOnceInOrder checks.
    std::vector<M> out;
    for (const MenuItemRow &row : menuTable())
        if (s.isEnabled(row.item))
            out.push_back(row.item);
    return out;
}

// Each name is followed by a space, so two items give "A B "; comparing these strings instead of
// enum vectors makes EXPECT_EQ print item names on a mismatch.
std::string names(const std::vector<M> &items)
{
    std::string out;
    for (M item : items)
        out += std::string(menuRow(item).name) + " ";
    return out;
}

} // namespace

// Expected items are the phase's own list plus `always`, so the two lists must not share an item:
// a shared one would appear twice in the expected vector and never match the single copy
// commandState reports.
TEST(CommandState, EachNamedPhaseEnablesItsItems)
{
    // Items that are enabled in every phase below.
    const std::vector<M> always = {M::HelpItem1, M::CloseItem1, M::Undo,      M::OptionsItem2,
                                   M::HelpItem2, M::AboutItem2, M::CloseItem2};
    // Phases that list the same items as idle differ from it only in flags checked in the next
    // test.
    const struct {
        const char *phase;
        CommandInputs in;
        std::vector<M> enabled; // besides `always`
    } cases[] = {
        {"idle",
         CommandPhases::idle(),
         {M::CatchScreen, M::Capture, M::HunterItem, M::SendItem, M::OptionsItem1, M::AboutItem1, M::EditorItem2}},
        {"desktop countdown", CommandPhases::countdown(false), {M::UndoItem1, M::EditorItem2}},
        {"window countdown", CommandPhases::countdown(true), {M::UndoItem1}},
        {"desktop view",
         CommandPhases::desktopView(),
         {M::UndoItem1, M::SaveItem1, M::CopyItem1, M::PrintItem1, M::OptionsItem1, M::EditorItem1, M::AboutItem1,
          M::SaveItem2, M::CopyItem2, M::PrintItem2, M::Sendmail, M::EditorItem2}},
        {"window pick",
         CommandPhases::windowPick(),
         {M::UndoItem1, M::SaveItem1, M::CopyItem1, M::PrintItem1, M::OptionsItem1, M::AboutItem1, M::SaveItem2,
          M::CopyItem2, M::PrintItem2, M::Sendmail}},
        {"hunter open", CommandPhases::hunterOpen(), {M::UndoItem1, M::EditorItem2}},
        // A modal dialog or a send changes no item: it only keeps the tray's
        // menu closed (see below).
        {"modal dialog",
         CommandPhases::modalDialog(DialogMarker::Options),
         {M::CatchScreen, M::Capture, M::HunterItem, M::SendItem, M::OptionsItem1, M::AboutItem1, M::EditorItem2}},
        {"sending",
         CommandPhases::sending(),
         {M::CatchScreen, M::Capture, M::HunterItem, M::SendItem, M::OptionsItem1, M::AboutItem1, M::EditorItem2}},
    };
    for (const auto &c : cases) {
        std::vector<M> expected = c.enabled;
        expected.insert(expected.end(), always.begin(), always.end());
        // Both sides are sorted by enum value, turning the comparison into a set comparison;
        // enabledItems yields table order while `expected` is in listing order.
        std::sort(expected.begin(), expected.end());
        std::vector<M> got = enabledItems(commandState(c.in));
        std::sort(got.begin(), got.end());
        EXPECT_EQ(names(got), names(expected)) << c.phase;
    }
}

// Only the two flags are checked here: the About dialog keeps keys working while the depository's
// modal window turns them off, and a send closes the tray menu but keeps the keys.
TEST(CommandState, TrayMenuAndKeysFollowDialogsAndSends)
{
    const struct {
        CommandInputs in;
        bool trayMenu, keys;
    } cases[] = {
        {CommandPhases::idle(), true, true},
        {CommandPhases::desktopView(), true, true},
        {CommandPhases::modalDialog(DialogMarker::About), false, true},
        {CommandPhases::modalDialog(DialogMarker::DepositoryModal), false, false},
        {CommandPhases::sending(), false, true},
    };
    for (const auto &c : cases) {
        const CommandState s = commandState(c.in);
        EXPECT_EQ(s.trayMenu, c.trayMenu);
        EXPECT_EQ(s.keyShortcuts, c.keys);
    }
}

TEST(CommandState, AnOpenModalWindowHoldsTheCommandsThatOpenOne)
{
    const struct {
        Command command;
        bool opensModal;
    } cases[] = {
        {Command::CaptureDesktop, false}, {Command::CaptureWindow, false},
        {Command::Hunter, true},          {Command::SendToFile, false},
        {Command::UndoCapture, false},    {Command::Save, true},
        {Command::Copy, false},           {Command::Paste, false},
        {Command::Print, true},           {Command::Mail, true},
        {Command::Options, true},         {Command::Editor, false},
        {Command::Depository, true},      {Command::Help, false},
        {Command::About, true},           {Command::Exit, false},
    };
    // With no dialog open every listed command may run; once the save dialog is open, exactly the
    // commands that open a modal window of their own are held.
    const CommandState none = commandState(CommandPhases::desktopView());
    // Only the dialog field differs from the desktop view, so any change in mayRun comes from the
    // open dialog alone.
    CommandInputs saving = CommandPhases::desktopView();
    saving.dialog = DialogMarker::SaveDialog;
    const CommandState open = commandState(saving);
    for (const auto &c : cases) {
        // opensModalWindow is a fixed property of the command; six of the sixteen listed commands
        // return true.
        EXPECT_EQ(opensModalWindow(c.command), c.opensModal) << int(c.command);
        EXPECT_TRUE(none.mayRun(c.command)) << int(c.command);
        EXPECT_EQ(open.mayRun(c.command), !c.opensModal) << int(c.command);
    }
}

TEST(CommandState, DepositoryPasteAndToolboxFollowTheirInputs)
{
    CommandInputs in = CommandPhases::desktopView();
    EXPECT_FALSE(commandState(in).isEnabled(M::DepositoryItem1));
    in.depositoryOn = true;
    EXPECT_TRUE(commandState(in).isEnabled(M::DepositoryItem1));
    EXPECT_TRUE(commandState(in).isEnabled(M::DepositoryItem2));
    // menuShown is a bitmask indexed by the item's constant; clearing that bit hides
    // DepositoryItem1 and keeps it disabled even with depositoryOn, while DepositoryItem2 stays
    // enabled.
    in.menuShown &= ~(1u << MenuDepositoryItem1);
    EXPECT_FALSE(commandState(in).isEnabled(M::DepositoryItem1)) << "a hidden item stays disabled";
    EXPECT_FALSE(commandState(in).isVisible(M::DepositoryItem1));
    EXPECT_TRUE(commandState(in).isEnabled(M::DepositoryItem2));
    // depositoryOn is needed but not enough: during a desktop countdown DepositoryItem1 stays
    // disabled.
    CommandInputs counting = CommandPhases::countdown(false);
    counting.depositoryOn = true;
    EXPECT_FALSE(commandState(counting).isEnabled(M::DepositoryItem1));

    // Pasting needs a picture on the clipboard and a desktop capture shown.
    for (CommandInputs paste : {CommandPhases::desktopView(), CommandPhases::windowPick(), CommandPhases::idle()}) {
        // The clipboard picture is set in all three phases, yet paste is enabled only in the
        // desktop view; window pick and idle keep both paste items off.
        paste.clipboardHasPicture = true;
        const bool expected = paste.capture == CapturePhase::DesktopView;
        EXPECT_EQ(commandState(paste).isEnabled(M::ItemPaste), expected);
        EXPECT_EQ(commandState(paste).isEnabled(M::ItemPaste2), expected);
        // Hiding the first paste item also disables ItemPaste2, which follows the first item
        // rather than having its own bit.
        paste.menuShown &= ~(1u << MenuItemPaste);
        EXPECT_FALSE(commandState(paste).isEnabled(M::ItemPaste2)) << "the capture menu's paste follows the first";
    }

    // Undo needs a picture before the current one, redo an undone one.
    const struct {
        // Worked rows: undo 1 keeps the undo button off because there is no earlier picture, undo
        // 2 turns it on; redo 1 turns redo on; with undoOn false, counts 3 and 2 still leave both
        // buttons off.
        int undo, redo;
        bool on, undoButton, redoButton;
    } toolbox[] = {{1, 0, true, false, false},
                   {2, 0, true, true, false},
                   {2, 1, true, true, true},
                   {1, 1, true, false, true},
                   {3, 2, false, false, false}};
    for (const auto &t : toolbox) {
        // `in` still carries depositoryOn and the cleared DepositoryItem1 bit from above; only the
        // undo fields vary between rows.
        in.undoCount = t.undo;
        in.redoCount = t.redo;
        in.undoOn = t.on;
        EXPECT_EQ(commandState(in).toolboxUndo, t.undoButton) << t.undo << " " << t.redo;
        EXPECT_EQ(commandState(in).toolboxRedo, t.redoButton) << t.undo << " " << t.redo;
    }
}

// A delayed window capture undone while counting down leaves "Screenshot
// Editor" usable again: the state follows the phase, not a trail of
// enable and disable calls.
TEST(CommandState, EditorItemComesBackAfterACancelledWindowCountdown)
{
    // countdown(true) is the window countdown, which turns EditorItem2 off; going back to the idle
    // preset enables it again.
    EXPECT_FALSE(commandState(CommandPhases::countdown(true)).isEnabled(M::EditorItem2));
    EXPECT_TRUE(commandState(CommandPhases::idle()).isEnabled(M::EditorItem2));
}

TEST(CommandState, MenuTableHoldsEveryItemOnceInOrder)
{
    int index = 0;
    for (const MenuItemRow &row : menuTable()) {
        // Each row's item must equal its index and menuRow must return that very row (compared by
        // address), so menuRow can index the table directly.
        EXPECT_EQ(int(row.item), index++);
        EXPECT_EQ(&menuRow(row.item), &row);
    }
    // The final count rules out missing or extra rows in the table.
    EXPECT_EQ(index, kMenuItemCount);
}

TEST(CommandState, SaveCaptions)
{
    // For saveCaptionFromSettings, the first flag gives "Save quick All" and the second alone
    // "Save All"; neither gives plain "Save".
    EXPECT_EQ(saveCaptionFromSettings(false, false), QStringLiteral("Save"));
    EXPECT_EQ(saveCaptionFromSettings(false, true), QStringLiteral("Save All"));
    EXPECT_EQ(saveCaptionFromSettings(true, false), QStringLiteral("Save quick All"));
    // For saveCaptionForSelection, the second flag picks "Part" over "All" and the first inserts
    // "quick".
    EXPECT_EQ(saveCaptionForSelection(false, true), QStringLiteral("Save Part"));
    EXPECT_EQ(saveCaptionForSelection(true, true), QStringLiteral("Save quick Part"));
    EXPECT_EQ(saveCaptionForSelection(false, false), QStringLiteral("Save All"));
    EXPECT_EQ(saveCaptionForSelection(true, false), QStringLiteral("Save quick All"));
}

TEST(TrayClick, EachSituationBringsTheRightWindowForward)
{
    using K = TrayClick::Kind;
    // lastSaveName is the same in every case so the FormatOptions row can expect that path as the
    // window title.
    auto in = [](bool capture, bool pick, bool catchScreen, DialogMarker dialog, bool sending = false,
                 bool hunter = false) {
        TrayClickInputs i;
        i.hunterOpen = hunter;
        i.captureShown = capture;
        i.windowPick = pick;
        i.catchScreenEnabled = catchScreen;
        i.dialog = dialog;
        i.sending = sending;
        i.lastSaveName = QStringLiteral("/p/shot.png");
        return i;
    };
    const struct {
        TrayClickInputs in;
        // Each expected TrayClick is its kind, the title of the window to activate (empty when
        // none is named) and whether the editor comes along.
        TrayClick expected;
    } cases[] = {
        {in(true, false, false, DialogMarker::None), {K::ShowCapture, {}, true}},
        // A countdown or the Hunter: the capture commands are held.
        {in(false, false, false, DialogMarker::None), {K::ShowCapture, {}, true}},
        {in(false, true, false, DialogMarker::Options), {K::ActivateTitled, "Options...", false}},
        {in(false, false, true, DialogMarker::None, true), {K::RaiseModal, {}, false}},
        {in(true, false, false, DialogMarker::About), {K::ActivateTitled, "About", true}},
        {in(false, false, true, DialogMarker::About), {K::ActivateTitled, "About", false}},
        {in(true, false, false, DialogMarker::Arrow), {K::ActivateTitled, "For arrow", true}},
        {in(true, false, false, DialogMarker::Hls), {K::ActivateTitled, "HLS", true}},
        {in(true, false, false, DialogMarker::Sharpness), {K::ActivateTitled, "Sharpness", true}},
        {in(true, false, false, DialogMarker::IconList), {K::ActivateTitled, "Icon's list", true}},
        {in(true, false, false, DialogMarker::FormatOptions), {K::ActivateTitled, "/p/shot.png", true}},
        {in(false, false, true, DialogMarker::HunterFormatOptions), {K::BringForward, {}, false}},
        {in(true, false, false, DialogMarker::SaveDialog), {K::RaiseModal, {}, false}},
        {in(false, true, false, DialogMarker::None), {K::ShowCapture, {}, true}},
        // The Hunter has no capture behind it: it, or its dialog, comes forward.
        {in(false, false, false, DialogMarker::None, false, true), {K::RaiseModal, {}, false}},
        {in(false, false, false, DialogMarker::HunterFormatOptions, false, true), {K::RaiseModal, {}, false}},
        {in(false, false, false, DialogMarker::SaveDialog, false, true), {K::RaiseModal, {}, false}},
    };
    // TrayClick cases have no names, so a row counter identifies the failing case; kinds are
    // compared as ints so gtest can print them.
    int row = 0;
    for (const auto &c : cases) {
        const TrayClick got = trayClick(c.in);
        EXPECT_EQ(int(got.kind), int(c.expected.kind)) << "row " << row;
        EXPECT_EQ(got.title, c.expected.title) << "row " << row;
        EXPECT_EQ(got.withEditor, c.expected.withEditor) << "row " << row;
        ++row;
    }
}

// The text items: over a picture with the language data there, one reading
// at a time, none while the proposals are open (which also hold the keys);
// a window capture can be read but has no editing to hide text with.
TEST(CommandState, TextItemsFollowTheDataTheReadingAndTheProposals)
{
    const struct {
        // Each case lists whether the copy-text and redact-text items are enabled and whether key
        // shortcuts stay on.
        const char *what;
        CommandInputs in;
        bool copy, redact, keys;
    } cases[] = {
        {"desktop view, data",
         [] {
             // Each immediately invoked lambda copies a preset and sets only the text-related
             // flags, so a case differs from its phase in those flags alone.
             auto in = CommandPhases::desktopView();
             in.ocrReady = true;
             return in;
         }(),
         true, true, true},
        {"window view, data",
         [] {
             auto in = CommandPhases::windowPick();
             in.ocrReady = true;
             return in;
         }(),
         true, false, true},
        {"no data", CommandPhases::desktopView(), false, false, true},
        {"reading",
         [] {
             auto in = CommandPhases::desktopView();
             // A reading in progress disables both text items but leaves the keys on.
             in.ocrReady = in.ocrBusy = true;
             return in;
         }(),
         false, false, true},
        {"proposals open",
         [] {
             auto in = CommandPhases::desktopView();
             // Open proposals disable both items and also turn key shortcuts off, unlike a
             // reading.
             in.ocrReady = in.proposalsOpen = true;
             return in;
         }(),
         false, false, false},
        {"idle, data",
         [] {
             auto in = CommandPhases::idle();
             in.ocrReady = true;
             return in;
         }(),
         false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const CommandState s = commandState(c.in);
        EXPECT_EQ(s.isEnabled(M::CopyTextItem), c.copy);
        EXPECT_EQ(s.isEnabled(M::RedactTextItem), c.redact);
        // Both text items stay visible in every case; only their enabled state changes.
        EXPECT_TRUE(s.isVisible(M::CopyTextItem) && s.isVisible(M::RedactTextItem));
        EXPECT_EQ(s.keyShortcuts, c.keys);
        // The gate checks do not depend on the case; they tie each text command to the item that
        // allows it.
        EXPECT_EQ(gateOf(Command::CopyText), M::CopyTextItem);
        EXPECT_EQ(gateOf(Command::FindSensitiveText), M::RedactTextItem);
    }
}
