/*
 * Drives the main window through the test harness on a fake platform. The fixture stores menu
 * bits, setting bits, a quick-save folder that does not exist yet and five hot keys, then starts
 * the form without its toolbox. The menu tests check captions, shortcuts, enabled states, icons
 * and separators; the other tests run commands through the form and check the session phase, the
 * clipboard, the help window, the stored settings and hot key registration. Key tests send
 * releases to a bare widget and then wait 150 ms before checking.
 */
#include "widgets/AppHarness.h"

#include "app/HotKeyController.h"
#include "app/HelpWindow.h"
#include "app/KeyFilter.h"
#include "app/MainForm.h"
#include "app/MenuText.h"
#include "app/TrayMenus.h"
#include "platform/fake/FakePlatform.h"

#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"

#include <QAction>
#include <QClipboard>
#include <QTimer>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// The main window alone (no toolbox), with its menu and flag bits and hot
// keys stored; the quick-save folder does not exist yet.
struct MainFormFixture : test::AppHarness {
    // The stored hot keys come back as the shortcuts checked in the first menu test: Ctrl+F for
    // Send to file, Ctrl+Shift+O for Options and Ctrl+X for Exit.
    explicit MainFormFixture(std::uint32_t menu = MenuDefault, std::uint32_t flags = SettingsBits::Default)
    {
        store("Menu", menu);
        store("Settings", flags);
        // A folder under the harness's temporary folder that does not exist yet.
        store("Path for file", dir.path().toUtf8() + "/shots/");
        store("HotKey1", "PrintScrn");
        store("HotKey2", "PrintScrn");
        store("HotKey3", "F");
        store("HotKey5", "O");
        store("HotKey6", "X");
        store("HotFlag3", 2);
        store("HotFlag5", 6);
        store("HotFlag6", 2);
        start({.toolbox = false});
    }
    // Shortcuts to the general tray menu and the capture menu.
    QMenu *menu1() const { return form->menus().PopupMenu1; }
    QMenu *menu2() const { return form->menus().PopupMenu2; }
};

// Captions of the items a user would see, separators as "-".
QStringList shownItems(QMenu *menu)
{
    // Separators count as visible entries, so a doubled separator shows up as two "-" entries in a
    // row.
    QStringList out;
    for (QAction *a : menu->actions())
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : menuCaption(a));
    return out;
}

} // namespace

TEST(MainFormMenus, DefaultMenusShowEveryItemWithTheirShortcuts)
{
    MainFormFixture f;
    EXPECT_EQ(shownItems(f.menu1()), (QStringList{"Capture desktop (PrintScrn)",
                                                  "Capture active window (Alt+PrintScrn)",
                                                  "Hunter",
                                                  "Send to file",
                                                  "-",
                                                  "Undo capture",
                                                  "-",
                                                  "Save",
                                                  "Copy to clipboard",
                                                  "Paste from clipboard",
                                                  "Print",
                                                  "-",
                                                  "Options",
                                                  "Screenshot Editor",
                                                  "Screenshot Depository",
                                                  "-",
                                                  "Help",
                                                  "About",
                                                  "-",
                                                  "Exit"}));
    // Shortcuts built from the stored hot keys.
    EXPECT_EQ(menuShortcutText(f.item(MenuItem::SendItem)), QStringLiteral("Ctrl+F"));
    EXPECT_EQ(menuShortcutText(f.item(MenuItem::OptionsItem1)), QStringLiteral("Ctrl+Shift+O"));
    EXPECT_EQ(menuShortcutText(f.item(MenuItem::CloseItem2)), QStringLiteral("Ctrl+X"));
    // PrintScrn is already part of this item's caption, so it has no shortcut text.
    EXPECT_TRUE(menuShortcutText(f.item(MenuItem::CatchScreen)).isEmpty());
    // Enabled states at start.
    for (QAction *a : {f.item(MenuItem::UndoItem1), f.item(MenuItem::SaveItem1), f.item(MenuItem::CopyItem1),
                       f.item(MenuItem::ItemPaste), f.item(MenuItem::PrintItem1), f.item(MenuItem::EditorItem1),
                       f.item(MenuItem::ItemPaste2)})
        EXPECT_FALSE(a->isEnabled()) << menuCaption(a).toStdString();
    // Commands that need no capture are enabled at start.
    for (QAction *a : {f.item(MenuItem::CatchScreen), f.item(MenuItem::Capture), f.item(MenuItem::HunterItem),
                       f.item(MenuItem::SendItem), f.item(MenuItem::OptionsItem1), f.item(MenuItem::HelpItem1),
                       f.item(MenuItem::AboutItem1), f.item(MenuItem::CloseItem1)})
        EXPECT_TRUE(a->isEnabled()) << menuCaption(a).toStdString();
    // The depository items follow the depository switch, which is off.
    EXPECT_FALSE(f.item(MenuItem::DepositoryItem1)->isEnabled());
    // Every item except separators, Exit and Options has an icon.
    for (QAction *a : f.menu1()->actions())
        if (!a->isSeparator() && a != f.item(MenuItem::CloseItem1) && a != f.item(MenuItem::OptionsItem1))
            EXPECT_FALSE(a->icon().isNull()) << menuCaption(a).toStdString();
}

TEST(MainFormMenus, HiddenItemsTakeTheirSeparatorsAlong)
{
    const struct {
        std::uint32_t menu;
        QStringList general;
        QStringList capture;
    } cases[] = {
        // Nothing configurable: only the fixed Options and Exit remain, one
        // separator between; the capture menu keeps its text items (no
        // setting hides them).
        {0, {"Options", "-", "Exit"}, {"Copy text", "Find and redact sensitive text"}},
        // Only bit 23 (no item) set: the same.
        {1u << 23, {"Options", "-", "Exit"}, {"Copy text", "Find and redact sensitive text"}},
        // Undo capture alone in the first group: separators on both sides, none doubled.
        {1u << MenuUndoItem1 | 1u << MenuUndo | 1u << MenuCloseItem2,
         {"Undo capture", "-", "Options", "-", "Exit"},
         {"Undo capture", "-", "Exit", "-", "Copy text", "Find and redact sensitive text"}},
        // Capture menu with only its middle group: no separator doubled.
        {1u << MenuSaveItem2 | 1u << MenuSendmail,
         {"Options", "-", "Exit"},
         {"Save", "Send e-mail", "-", "Copy text", "Find and redact sensitive text"}},
    };
    // The menu bits are read when the form starts, so each case needs its own fixture.
    for (const auto &c : cases) {
        MainFormFixture f(c.menu);
        EXPECT_EQ(shownItems(f.menu1()), c.general) << c.menu;
        EXPECT_EQ(shownItems(f.menu2()), c.capture) << c.menu;
    }
}

namespace {

void sendRelease(QWidget *to, int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent ev(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(to, &ev);
}

} // namespace

// The whole path a user takes: a desktop capture, a rubber band dragged
// on the view with the mouse, then a menu opened.
TEST(MainFormMenus, SaveCaptionsFollowQuickSavingAndTheSelection)
{
    // The same path is run with quick saving off and then on.
    for (bool quick : {false, true}) {
        MainFormFixture f(MenuDefault, SettingsBits::Default | (quick ? SettingsBits::QuickSaving : 0));
        EXPECT_EQ(menuCaption(f.item(MenuItem::SaveItem1)),
                  quick ? QStringLiteral("Save quick All") : QStringLiteral("Save"));
        TEditorForm editor;
        AppWindows windows;
        windows.EditorForm = &editor;
        f.form->setWindows(windows);
        f.form->runCommand(Command::CaptureDesktop);
        ASSERT_EQ(f.form->session().phase, CapturePhase::DesktopView);

        // Dragging from (20, 30) to (219, 179) selects a part of the capture.
        TScreenPaint *view = f.form->view().ScreenPaint;
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
        QTest::mouseMove(view, QPoint(120, 100));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(219, 179));
        ASSERT_TRUE(f.form->session().PartSelected());
        f.menu2()->popup(QPoint(0, 0));
        // With a part selected, the capture menu's Save names the part.
        EXPECT_EQ(menuCaption(f.item(MenuItem::SaveItem2)),
                  quick ? QStringLiteral("Save quick Part") : QStringLiteral("Save Part"));
        // Both Save items show the same caption.
        EXPECT_EQ(menuCaption(f.item(MenuItem::SaveItem1)), menuCaption(f.item(MenuItem::SaveItem2)));
        f.menu2()->close();

        // A click without movement selects the whole picture again.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        // A plain click leaves no part selected, so the caption goes back to the whole picture, as
        // "Save All" or "Save quick All".
        ASSERT_FALSE(f.form->session().PartSelected());
        f.menu1()->popup(QPoint(0, 0));
        EXPECT_EQ(menuCaption(f.item(MenuItem::SaveItem1)),
                  quick ? QStringLiteral("Save quick All") : QStringLiteral("Save All"));
        f.menu1()->close();

        // Applying the menu settings again keeps the caption that follows the selection.
        f.form->ApplyMenuSettings(true);
        EXPECT_EQ(menuCaption(f.item(MenuItem::SaveItem1)),
                  quick ? QStringLiteral("Save quick All") : QStringLiteral("Save All"));
        // Ends the capture before the fixture is destroyed.
        f.form->runCommand(Command::UndoCapture);
    }
}

TEST(MainFormMenus, PasteItemsFollowTheClipboardDuringADesktopCapture)
{
    MainFormFixture f;
    QGuiApplication::clipboard()->clear();
    f.form->runCommand(Command::CaptureDesktop);
    // The clipboard was cleared above, so Paste starts disabled.
    EXPECT_FALSE(f.item(MenuItem::ItemPaste)->isEnabled());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    // Only the clipboard changes here, with no command in between.
    EXPECT_TRUE(f.item(MenuItem::ItemPaste)->isEnabled()) << "the clipboard's change reaches the menus";
    EXPECT_TRUE(f.item(MenuItem::ItemPaste2)->isEnabled());
    f.form->runCommand(Command::UndoCapture);
    EXPECT_FALSE(f.item(MenuItem::ItemPaste)->isEnabled());
    EXPECT_FALSE(f.item(MenuItem::ItemPaste2)->isEnabled());
    // The system clipboard is shared between tests, so it is left empty.
    QGuiApplication::clipboard()->clear();
}

TEST(MainFormTray, RightClickOpensTheMenuOnlyWhenNoDialogIsOpen)
{
    MainFormFixture f;
    bool shownDuringDialog = true;
    // The zero-delay timer fires inside the About dialog's event loop, which runCommand enters; it
    // tries the tray menu there and then closes the dialog so runCommand can return.
    QTimer::singleShot(0, [&] {
        f.form->TrayNotify(QSystemTrayIcon::Context);
        shownDuringDialog = f.menu1()->isVisible();
        if (QWidget *about = QApplication::activeModalWidget())
            about->close();
    });
    f.form->runCommand(Command::About);
    EXPECT_FALSE(shownDuringDialog);
    f.form->TrayNotify(QSystemTrayIcon::Context);
    EXPECT_TRUE(f.menu1()->isVisible());
    f.menu1()->close();
}

TEST(MainFormKeys, CtrlUUndoesTheCaptureThroughTheCommandState)
{
    MainFormFixture f;
    f.form->runCommand(Command::CaptureDesktop);
    ASSERT_TRUE(f.form->isVisible());
    // The release goes to a bare widget, so the key reaches the form without passing through one
    // of its own widgets.
    QWidget target;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_U, Qt::ControlModifier);
    QApplication::sendEvent(&target, &press);
    sendRelease(&target, Qt::Key_U, Qt::ControlModifier);
    QTest::qWait(150); // a release waits to tell a repeat from the real one
    EXPECT_EQ(f.form->session().phase, CapturePhase::Idle);
    EXPECT_FALSE(f.form->isVisible());
}

TEST(MainFormKeys, F1OpensTheBundledHelpInOurOwnWindowAndExitClosesIt)
{
    MainFormFixture f;
    QWidget target;
    sendRelease(&target, Qt::Key_F1, Qt::NoModifier);
    QTest::qWait(150); // a release waits to tell a repeat from the real one
    THelpWindow *help = f.form->helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->Browser->toPlainText().contains(QStringLiteral("Overview-Command line")));
    // The contents lead to their topics inside the same window.
    help->Browser->setSource(QUrl(QStringLiteral("qrc:/Help.html#commandline")));
    EXPECT_EQ(help->Browser->source().fragment(), QStringLiteral("commandline"));
    EXPECT_GT(help->Browser->verticalScrollBar()->value(), 0);
    // Help again shows the same window at the beginning.
    sendRelease(&target, Qt::Key_F1, Qt::NoModifier);
    QTest::qWait(150); // a release waits to tell a repeat from the real one
    EXPECT_EQ(f.form->helpWindow(), help);
    // Showing the help again scrolls it back to the top.
    EXPECT_EQ(help->Browser->verticalScrollBar()->value(), 0);
    // Exit also hides the help window.
    f.form->CloseItem1Click();
    EXPECT_FALSE(help->isVisible());
}

TEST(MainFormExit, WritesTheSettingsAndReleasesHotKeys)
{
    MainFormFixture f;
    // One registration for each of the five stored hot keys.
    EXPECT_EQ(f.fake.hotKeys->registered.size(), 5);
    EXPECT_EQ(f.fake.hotKeys->registered.value(HotKeyId::CaptureWindow).modifiers, HotKeyMod::Alt);
    // With the registry emptied, the names counted after exit are only those that exit writes.
    f.fake.registry->values.clear();
    f.form->settings().JpegQuality = 77;
    f.form->CloseItem1Click();
    EXPECT_EQ(f.fake.registry->readDword(QStringLiteral("Compress")), 77u);
    EXPECT_EQ(f.fake.registry->names().size(), 44);
    EXPECT_TRUE(f.fake.hotKeys->registered.isEmpty());
}

TEST(MainFormStart, UncreatableQuickSaveFolderStopsTheStart)
{
    FakePlatform fake = makeFakePlatform();
    fake.registry->exists = true;
    // A folder under /proc cannot be created, so building the form throws StartupError with this
    // message.
    fake.registry->writeString(QStringLiteral("Path for file"), "/proc/orvex-cannot-create/");
    try {
        TMainForm form(fake.platform, {});
        FAIL() << "start-up went on";
    } catch (const StartupError &e) {
        EXPECT_EQ(e.message, QStringLiteral("Cannot create such /proc/orvex-cannot-create/ directory."));
    }
}

TEST(MainFormMenus, ScreenshotEditorComesBackAfterACancelledDelayedWindowCapture)
{
    MainFormFixture f;
    // A delay of 3 puts the window capture into its countdown phase.
    f.form->settings().CaptureDelay = 3;
    f.form->runCommand(Command::CaptureWindow);
    ASSERT_EQ(f.form->session().phase, CapturePhase::WindowCountdown);
    EXPECT_FALSE(f.item(MenuItem::EditorItem2)->isEnabled());
    EXPECT_FALSE(f.item(MenuItem::CatchScreen)->isEnabled());
    // During the countdown only Undo capture is offered; the editor and desktop capture come back
    // once it is cancelled.
    EXPECT_TRUE(f.item(MenuItem::UndoItem1)->isEnabled());
    f.form->runCommand(Command::UndoCapture);
    EXPECT_TRUE(f.item(MenuItem::EditorItem2)->isEnabled());
    EXPECT_TRUE(f.item(MenuItem::CatchScreen)->isEnabled());
    EXPECT_FALSE(f.item(MenuItem::UndoItem1)->isEnabled());
}

// Until the Hunter has its window, its command does nothing: it used to run
// Copy, which with a capture on the screen put the picture on the clipboard.
TEST(MainFormCommands, TheHunterCommandDoesNotCopy)
{
    MainFormFixture f;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    f.form->runCommand(Command::CaptureDesktop);
    ASSERT_TRUE(f.form->session().viewShown());
    // Run while a capture is on the screen, the Hunter command leaves the clipboard empty.
    f.form->runCommand(Command::Hunter);
    EXPECT_TRUE(clipboard->image().isNull()) << "the Hunter command copied the capture";
    f.form->runCommand(Command::UndoCapture);
    // From the tray, where its item is enabled.
    ASSERT_TRUE(f.item(MenuItem::HunterItem)->isEnabled());
    // From the tray it changes nothing: the phase stays idle and no modal window opens.
    f.item(MenuItem::HunterItem)->trigger();
    EXPECT_TRUE(clipboard->image().isNull());
    EXPECT_EQ(f.form->session().phase, CapturePhase::Idle);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
