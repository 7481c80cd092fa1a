/*
 * Drives the Options dialog through the whole program on a fake platform and checks what its OK
 * and Cancel change elsewhere: hot key registration, menu shortcut captions, the undo history and
 * an open Text tool box. The fixture stores six hot keys in the fake registry before start-up. Its
 * `answer` then queues a zero-delay timer that edits and closes the modal dialog once the opening
 * call has shown it. Each test opens the dialog by some route and then reads back the settings,
 * the fake hot key table and the widget state.
 */
#include "widgets/AppHarness.h"
#include "app/HotKeyController.h"
#include "app/MainForm.h"
#include "app/MenuText.h"
#include "app/TrayMenus.h"
#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "editor/TextBox.h"
#include "options/OptionForm.h"
#include "platform/fake/FakePlatform.h"
#include "editor/toolbox/ToolButtonPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// The program with its toolbox and Options dialog, with all six hot keys
// stored.
struct OptionsFixture : test::AppHarness {
    // Bound during construction to the dialog the harness creates when started with
    // `optionsDialog`; the harness owns it.
    TOptionForm &options;

    // `before` runs on the fake platform just before the program starts.
    explicit OptionsFixture(const std::function<void(FakePlatform &)> &before = {}) : options(startWith(before)) {}

    // The registry is written before `start` because the program reads its hot keys as it starts.
    // `before` runs after the writes, so it can add refusals or overwrite entries.
    TOptionForm &startWith(const std::function<void(FakePlatform &)> &before)
    {
        // Entry i becomes HotKey{i+1} and HotFlag{i+1}; the first two share a key name and differ
        // only in their flag.
        const char *keys[] = {"PrintScrn", "PrintScrn", "F", "H", "O", "X"};
        // Flag 2 is what the tests below read back as Ctrl, for Ctrl+F and Ctrl+O.
        const int modifiers[] = {0, 1, 2, 2, 2, 2};
        for (int i = 0; i < 6; ++i) {
            fake.registry->writeString(QStringLiteral("HotKey%1").arg(i + 1), keys[i]);
            fake.registry->writeDword(QStringLiteral("HotFlag%1").arg(i + 1), modifiers[i]);
        }
        if (before)
            before(fake);
        start({.optionsDialog = true});
        return *optionForm;
    }

    // Runs `open` and, once the dialog is up, `edit` on it, then OK or
    // Cancel.  False when the dialog never came up.
    bool answer(const std::function<void()> &open, const std::function<void(TOptionForm &)> &edit, bool ok)
    {
        bool shown = false;
        // A zero-delay timer fires only when an event loop runs; if `open` shows the dialog
        // modally, that happens in the dialog's own loop, after it is up. The lambda captures
        // locals by reference, so it must have run before `answer` returns.
        QTimer::singleShot(0, [&] {
            // If the dialog is not the active modal widget, the edits and the closing click are
            // skipped and `shown` stays false.
            if (QApplication::activeModalWidget() != &options)
                return;
            shown = true;
            edit(options);
            // While it is up, its hot key only brings it forward; showing
            // it again would reload the controls and lose the edits.
            fake.hotKeys->press(HotKeyId::Options);
            // An EXPECT inside the timer callback still counts against the running test.
            EXPECT_EQ(QApplication::activeModalWidget(), &options);
            (ok ? options.Button1 : options.Button2)->click();
        });
        // When `open` shows nothing modal it returns at once, with the timer still queued; the
        // `processEvents` below runs it, taking the early return, so `false` comes back and no
        // callback is left pending.
        open();
        // Had the dialog not come up, the timer would still be waiting.
        QApplication::processEvents();
        return shown;
    }
};

} // namespace

// Four routes in (command, hot key and both menus' Options items) must each bring up the dialog
// titled "Options...". Cancelling must leave the settings equal and the menu item enabled again.
TEST(OptionsWiring, EveryWayInOpensTheDialogAndGivesTheMenusBack)
{
    struct Way {
        const char *name;
        std::function<void(OptionsFixture &)> open;
    };
    const Way ways[] = {
        {"command", [](OptionsFixture &f) { f.form->runCommand(Command::Options); }},
        {"hot key 1003 (Ctrl+O)", [](OptionsFixture &f) { f.fake.hotKeys->press(HotKeyId::Options); }},
        {"general menu", [](OptionsFixture &f) { f.form->menus().action(MenuItem::OptionsItem1)->trigger(); }},
        {"capture menu", [](OptionsFixture &f) { f.form->menus().action(MenuItem::OptionsItem2)->trigger(); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        OptionsFixture f;
        // Ctrl+O is the default combination of the Options hot key.
        ASSERT_TRUE(f.fake.hotKeys->registered.contains(HotKeyId::Options));
        EXPECT_EQ(f.fake.hotKeys->registered[HotKeyId::Options].key, 'O');
        EXPECT_EQ(f.fake.hotKeys->registered[HotKeyId::Options].modifiers, 2u);
        const Settings before = f.form->settings();
        EXPECT_TRUE(
            f.answer([&] { way.open(f); }, [](TOptionForm &o) { EXPECT_EQ(o.windowTitle(), "Options..."); }, false));
        EXPECT_TRUE(f.form->menus().action(MenuItem::OptionsItem1)->isEnabled());
        EXPECT_EQ(f.form->settings(), before);
    }
}

// Row 0 is changed to Ctrl+A twice. After Cancel, the registration and the stored name keep their
// start-up values. After OK, only the Capture desktop key is replaced, and the menu caption and
// the key press follow it.
TEST(OptionsWiring, OkWithANewCaptureKeyRegistersItAndCancelDoesNot)
{
    OptionsFixture f;
    ASSERT_EQ(f.fake.hotKeys->registered[HotKeyId::CaptureDesktop].key, 44);
    auto ctrlA = [](TOptionForm &o) {
        auto &row = o.HotKeyRows[0]; // "Capture desktop"
        row.combo->setCurrentIndex(row.combo->findText(QStringLiteral("A")));
        row.ctrl->setChecked(true);
    };
    ASSERT_TRUE(f.answer([&] { f.form->runCommand(Command::Options); }, ctrlA, false));
    EXPECT_EQ(f.fake.hotKeys->registered[HotKeyId::CaptureDesktop].key, 44);
    EXPECT_EQ(f.form->settings().HotKeyName[0], QStringLiteral("PrintScrn"));

    ASSERT_TRUE(f.answer([&] { f.form->runCommand(Command::Options); }, ctrlA, true));
    EXPECT_EQ(f.form->settings().HotKeyName[0], QStringLiteral("A"));
    EXPECT_EQ(f.form->settings().HotKeyModifiers[0], 2);
    ASSERT_TRUE(f.fake.hotKeys->registered.contains(HotKeyId::CaptureDesktop));
    EXPECT_EQ(f.fake.hotKeys->registered[HotKeyId::CaptureDesktop].key, 'A');
    EXPECT_EQ(f.fake.hotKeys->registered[HotKeyId::CaptureDesktop].modifiers, 2u);
    // The others keep theirs.
    EXPECT_EQ(f.fake.hotKeys->registered[HotKeyId::CaptureWindow].key, 44);
    EXPECT_EQ(f.fake.hotKeys->registered[HotKeyId::Options].key, 'O');
    // The menu shows the new key, and the key captures.
    QAction *catchScreen = f.form->menus().action(MenuItem::CatchScreen);
    EXPECT_EQ(menuCaption(catchScreen), QStringLiteral("Capture desktop"));
    EXPECT_EQ(menuShortcutText(catchScreen), QStringLiteral("Ctrl+A"));
    // The fake hot key press runs the capture, so the capture view comes up.
    f.fake.hotKeys->press(HotKeyId::CaptureDesktop);
    EXPECT_TRUE(f.form->session().viewShown());
}

TEST(OptionsWiring, OkTakesAKeyThatAnotherProgramHeldAtStart)
{
    // Ctrl+F belongs to another program when orvex starts.
    const QPair<int, unsigned> ctrlF('F', HotKeyMod::Control);
    // Ctrl+F is refused before start-up, so Send to file fails to register while the other keys
    // succeed.
    OptionsFixture f([&](FakePlatform &fake) { fake.hotKeys->refused << ctrlF; });
    ASSERT_FALSE(f.fake.hotKeys->registered.contains(HotKeyId::SendToFile));
    ASSERT_TRUE(f.fake.hotKeys->registered.contains(HotKeyId::Options));

    // Still held: OK changes nothing, and tries again the next time.
    ASSERT_TRUE(f.answer([&] { f.form->runCommand(Command::Options); }, [](TOptionForm &) {}, true));
    EXPECT_FALSE(f.fake.hotKeys->registered.contains(HotKeyId::SendToFile));

    // The other program lets go; OK with nothing changed takes the key.
    f.fake.hotKeys->refused.removeAll(ctrlF);
    // Once the refusal is lifted, an unchanged OK registers the key that failed, so OK tries the
    // unregistered keys again.
    ASSERT_TRUE(f.answer([&] { f.form->runCommand(Command::Options); }, [](TOptionForm &) {}, true));
    ASSERT_TRUE(f.fake.hotKeys->registered.contains(HotKeyId::SendToFile));
    EXPECT_EQ(f.fake.hotKeys->registered[HotKeyId::SendToFile].key, 'F');
    EXPECT_EQ(f.fake.hotKeys->registered[HotKeyId::SendToFile].modifiers, HotKeyMod::Control);
    // The keys that were in place stay so, and a further OK keeps them all.
    ASSERT_TRUE(f.answer([&] { f.form->runCommand(Command::Options); }, [](TOptionForm &) {}, true));
    EXPECT_EQ(f.fake.hotKeys->registered.size(), 5);
    EXPECT_EQ(f.fake.hotKeys->registered[HotKeyId::CaptureDesktop].key, VkSnapshot);
    EXPECT_EQ(f.fake.hotKeys->registered[HotKeyId::SendToFile].key, 'F');
}

// In one OK, O moves from Options to Send to file and Options takes G. Both registrations must
// hold, and both menu captions must show their new keys.
TEST(OptionsWiring, SwappingTwoKeysInOneOkKeepsBoth)
{
    OptionsFixture f;
    auto swap = [](TOptionForm &o) {
        auto &send = o.HotKeyRows[2];    // "Send to file", Ctrl+F
        auto &options = o.HotKeyRows[3]; // "Options", Ctrl+O
        ASSERT_EQ(send.combo->currentText(), QStringLiteral("F"));
        ASSERT_EQ(options.combo->currentText(), QStringLiteral("O"));
        send.combo->setCurrentIndex(send.combo->findText(QStringLiteral("O")));
        options.combo->setCurrentIndex(options.combo->findText(QStringLiteral("G")));
    };
    ASSERT_TRUE(f.answer([&] { f.form->runCommand(Command::Options); }, swap, true));
    ASSERT_TRUE(f.fake.hotKeys->registered.contains(HotKeyId::SendToFile));
    EXPECT_EQ(f.fake.hotKeys->registered[HotKeyId::SendToFile].key, 'O');
    ASSERT_TRUE(f.fake.hotKeys->registered.contains(HotKeyId::Options));
    EXPECT_EQ(f.fake.hotKeys->registered[HotKeyId::Options].key, 'G');
    EXPECT_EQ(menuShortcutText(f.form->menus().action(MenuItem::SendItem)), QStringLiteral("Ctrl+O"));
    EXPECT_EQ(menuShortcutText(f.form->menus().action(MenuItem::OptionsItem1)), QStringLiteral("Ctrl+G"));
}

// Each case uses a fresh program. Capture, a pencil stroke and Clear All give an undo count of 3,
// with the capture as the first entry.
TEST(OptionsWiring, UndoOffOrANewDepthStartsTheHistoryAgain)
{
    struct Case {
        const char *name;
        std::function<void(TOptionForm &)> edit;
        int undoCount; // after OK
    };
    // Turning undo off or changing the depth resets the count to 1, only the current picture; an
    // unchanged OK keeps 3. Redo is 0 in every case.
    const Case cases[] = {
        {"undo unchecked", [](TOptionForm &o) { o.CheckUndo->setChecked(false); }, 1},
        {"depth changed", [](TOptionForm &o) { o.CSpinEdit3->setValue(o.CSpinEdit3->value() + 5); }, 1},
        {"nothing changed", [](TOptionForm &) {}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OptionsFixture f;
        f.form->runCommand(Command::CaptureDesktop);
        ASSERT_TRUE(f.form->session().viewShown());
        // A pencil stroke, and Clear All taking it back: two steps to undo.
        CaptureViewController &view = f.form->view();
        f.editor.toolButtons()->ButPen->click();
        view.ScreenPaintMouseDown(QPoint(10, 10));
        view.ScreenPaintMouseMove(QPoint(60, 30));
        view.ScreenPaintMouseUp(QPoint(60, 30));
        view.ButClearAllClick();
        ASSERT_EQ(f.form->session().History.undoCount(), 3);
        ASSERT_TRUE(f.editor.historyBar()->ButUndo->isEnabled());
        ASSERT_TRUE(f.answer([&] { f.form->runCommand(Command::Options); }, c.edit, true));
        EXPECT_EQ(f.form->session().History.undoCount(), c.undoCount);
        EXPECT_EQ(f.form->session().History.redoCount(), 0);
        // The Undo button is enabled only while there is an entry to step back to, that is, while
        // the count is above 1.
        EXPECT_EQ(f.editor.historyBar()->ButUndo->isEnabled(), c.undoCount > 1);
        EXPECT_FALSE(f.editor.historyBar()->ButRedo->isEnabled());
    }
}

// With the Text tool's box open, OK with a width of 222 must resize both the edit and its box and
// give the keyboard focus back to the edit.
TEST(OptionsWiring, OkGivesAnOpenTextBoxTheNewWidthAndTheFocusBack)
{
    OptionsFixture f;
    f.form->runCommand(Command::CaptureDesktop);
    ASSERT_TRUE(f.form->session().viewShown());
    f.editor.pressToolButton(ToolButton::Text);
    CaptureViewController &view = f.form->view();
    // A left click on the view with the Text tool pressed opens the text box at that point.
    QTest::mouseClick(view.ScreenPaint, Qt::LeftButton, Qt::NoModifier, QPoint(40, 60));
    QLineEdit *edit = view.textBox().Edit1();
    ASSERT_TRUE(edit->isVisible());
    ASSERT_TRUE(f.answer([&] { f.form->runCommand(Command::Options); },
                         [](TOptionForm &o) { o.CSpinEdit5->setValue(222); }, true));
    EXPECT_EQ(f.form->settings().TextWidth, 222);
    EXPECT_EQ(edit->width(), 222);
    EXPECT_EQ(view.textBox().box().width(), 222);
    EXPECT_TRUE(edit->hasFocus());
}
