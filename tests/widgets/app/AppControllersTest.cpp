// The app layer's controllers, each without the main window: the key
// filter, the hot keys and the command-line runner.

#include "PatternImage.h"
#include "widgets/FakeShellPort.h"

#include "app/CommandLineRunner.h"
#include "app/HotKeyController.h"
#include "app/KeyFilter.h"
#include "app/TrayMenus.h"
#include "output/SaveController.h"
#include "platform/fake/FakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QKeyEvent>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Counts the key releases that reach it.
class ReleaseCounter : public QWidget {
public:
    // Raised only by releases that get past the key filter; a swallowed release leaves it
    // unchanged.
    int releases = 0;

protected:
    void keyReleaseEvent(QKeyEvent *) override { ++releases; }
};

// Builds a key event without text and sends it synchronously through the application, so event
// filters installed on the application see it before the widget does.
void sendKey(QWidget *to, QEvent::Type type, int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent ev(type, key, mods);
    QApplication::sendEvent(to, &ev);
}

} // namespace

// In the desktop view, Ctrl+C, Ctrl+S and F1 run their commands in that order, while plain A,
// Ctrl+V with nothing to paste and C without Ctrl run nothing.
TEST(KeyFilter, ReleasesAreSwallowedAndRunEnabledCommands)
{
    CommandInputs in = CommandPhases::desktopView();
    QVector<Command> ran;
    // The filter asks the first callback for the command state on every key, so reassigning in
    // further down changes what is enabled without building a new filter; the second callback
    // records what ran.
    KeyFilter filter([&] { return commandState(in); }, [&](Command c) { ran << c; });
    // With no repeat wait, a release acts once posted events are processed; the unmarked-repeat
    // test keeps the default wait.
    filter.repeatWaitMs = 0;
    ReleaseCounter target;
    sendKey(&target, QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier);
    // A has no command, yet its release is still swallowed, as the count of zero below shows.
    sendKey(&target, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    sendKey(&target, QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier); // nothing to paste: nothing
    sendKey(&target, QEvent::KeyRelease, Qt::Key_C, Qt::NoModifier);      // no Ctrl: nothing
    // Ctrl let go a moment before the letter still counts.
    sendKey(&target, QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    // Save is expected from this pair, so the Ctrl held at the press is what counts for the
    // release that follows it.
    sendKey(&target, QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier);
    sendKey(&target, QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    // Commands run from posted events rather than inside sendEvent, so they are checked only after
    // processEvents.
    QCoreApplication::processEvents();
    EXPECT_EQ(target.releases, 0) << "every release is swallowed";
    EXPECT_EQ(ran, (QVector<Command>{Command::Copy, Command::Save, Command::Help}));

    // Without a picture the Save and Copy keys do nothing.
    ran.clear();
    in = CommandPhases::idle();
    // In the idle phase Save is disabled but Undo capture is not, so only UndoCapture runs.
    sendKey(&target, QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier);
    sendKey(&target, QEvent::KeyRelease, Qt::Key_U, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QVector<Command>{Command::UndoCapture});

    ran.clear();
    in = CommandPhases::modalDialog(DialogMarker::DepositoryModal);
    sendKey(&target, QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(target.releases, 1) << "the modal depository gets its keys";
    EXPECT_TRUE(ran.isEmpty());
}

// Twenty marked repeat pairs followed by one real release give one command per key, for Ctrl+S and
// for F1 alike.
TEST(KeyFilter, AHeldKeyActsOnceOnItsLastRelease)
{
    CommandInputs in = CommandPhases::desktopView();
    QVector<Command> ran;
    KeyFilter filter([&] { return commandState(in); }, [&](Command c) { ran << c; });
    filter.repeatWaitMs = 0;
    ReleaseCounter target;
    // A held key repeats as release + press pairs marked as repeats, then
    // ends with one real release.
    for (int key : {int(Qt::Key_S), int(Qt::Key_F1)}) {
        const Qt::KeyboardModifiers mods = key == Qt::Key_S ? Qt::ControlModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(&target, &press);
        for (int i = 0; i < 20; ++i) {
            // The final true marks the event as an autorepeat.
            QKeyEvent release(QEvent::KeyRelease, key, mods, QString(), true);
            QApplication::sendEvent(&target, &release);
            QKeyEvent again(QEvent::KeyPress, key, mods, QString(), true);
            QApplication::sendEvent(&target, &again);
        }
        // The only release that is not marked as a repeat, and so the only one that acts.
        sendKey(&target, QEvent::KeyRelease, key, mods);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(ran, (QVector<Command>{Command::Save, Command::Help}));
    EXPECT_EQ(target.releases, 0) << "repeated releases are swallowed too";
}

// The default repeat wait is kept here: the filter has to hold each release back and drop it when
// a press for the same key follows.
TEST(KeyFilter, ARepeatThatIsNotMarkedIsToldByThePressThatFollows)
{
    // The toolkit marks a release as a repeat only when the next press is
    // already queued; on a busy desktop it often is not.
    CommandInputs in = CommandPhases::desktopView();
    QVector<Command> ran;
    KeyFilter filter([&] { return commandState(in); }, [&](Command c) { ran << c; });
    ReleaseCounter target;
    // Each unmarked release is followed 5 ms later by a press marked as a repeat; after that
    // press, 20 ms pass before the next release.
    sendKey(&target, QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i) {
        sendKey(&target, QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(5);
        QKeyEvent again(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QString(), true);
        QApplication::sendEvent(&target, &again);
        QTest::qWait(20);
    }
    EXPECT_TRUE(ran.isEmpty()) << "no command while the key is held";
    sendKey(&target, QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier);
    // Waiting longer than the filter's repeat wait lets the last release act.
    QTest::qWait(200);
    EXPECT_EQ(ran, QVector<Command>{Command::Save});
}

TEST(KeyFilter, LettersFollowThePhysicalKeyWhateverTheLayout)
{
    CommandInputs in = CommandPhases::desktopView();
    QVector<Command> ran;
    KeyFilter filter([&] { return commandState(in); }, [&](Command c) { ran << c; });
    filter.repeatWaitMs = 0;
    // The platform's answer for two physical keys: 39 is where S is, 38
    // where A is.
    QVector<quint32> asked;
    // Stands in for the platform's lookup of the letter on a physical key, and records each code
    // it is asked about.
    filter.letterOfKey = [&](quint32 code) {
        asked << code;
        return code == 39 ? 'S' : code == 38 ? 'A' : 0;
    };
    ReleaseCounter target;
    auto cyrillic = [&](int key, quint32 scanCode, Qt::KeyboardModifiers mods) {
        // This constructor takes the native scan code, which names the physical key, then the
        // native virtual key and the native modifiers.
        QKeyEvent ev(QEvent::KeyRelease, key, mods, scanCode, 0, 0);
        QApplication::sendEvent(&target, &ev);
    };
    cyrillic(0x42b, 39, Qt::ControlModifier); // Cyrillic Yeru on the S key: Save
    cyrillic(0x424, 38, Qt::ControlModifier); // Ef on the A key: no command
    cyrillic(0x42b, 39, Qt::NoModifier);      // no Ctrl: nothing
    // A Latin layout's letters are taken as they come, wherever the key is
    // (a French keyboard's A is where others have Q).
    QKeyEvent french(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier, 24, 0, 0);
    // Key_C is a Latin letter, so it is used as it comes and code 24 is never looked up, as asked
    // shows.
    QApplication::sendEvent(&target, &french);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (QVector<Command>{Command::Save, Command::Copy}));
    // Only the three non-Latin keys were looked up, including the one without Ctrl, which then
    // runs nothing.
    EXPECT_EQ(asked, (QVector<quint32>{39, 38, 39}));
}

TEST(KeyFilter, CommandsThatOpenAModalWindowWaitUntilItCloses)
{
    // Ctrl+S let go inside the save dialog that Ctrl+S opened.
    CommandInputs in = CommandPhases::desktopView();
    // The save dialog is open while the keys are released.
    in.dialog = DialogMarker::SaveDialog;
    QVector<Command> ran;
    KeyFilter filter([&] { return commandState(in); }, [&](Command c) { ran << c; });
    filter.repeatWaitMs = 0;
    ReleaseCounter target;
    // Of the five Ctrl keys only C and U run; S, P and M are held back while the dialog is open.
    for (int key : {Qt::Key_S, Qt::Key_P, Qt::Key_M, Qt::Key_C, Qt::Key_U})
        sendKey(&target, QEvent::KeyRelease, key, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (QVector<Command>{Command::Copy, Command::UndoCapture}));

    // A dialog that opens between the release and the command's turn.
    ran.clear();
    in.dialog = DialogMarker::None;
    // The state is read when the command's turn comes, not at the release, so the About dialog
    // opened in between stops Save.
    sendKey(&target, QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier);
    in.dialog = DialogMarker::About;
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.isEmpty());
}

// Two hot keys share the name PrintScrn and differ only in their modifier value; both are
// registered, and each press runs its command only if the current state enables it.
TEST(HotKeyController, RegistersFromTheSettingsAndRunsEnabledCommands)
{
    FakePlatform fake = makeFakePlatform();
    Settings settings;
    settings.HotKeyName[0] = QStringLiteral("PrintScrn");
    settings.HotKeyName[1] = QStringLiteral("PrintScrn");
    settings.HotKeyModifiers[1] = 1;
    CommandInputs in = CommandPhases::idle();
    QVector<Command> ran;
    HotKeyController keys(
        fake.platform, settings, [&] { return commandState(in); }, [&](Command c) { ran << c; });
    keys.RegisterHotKeys();
    EXPECT_TRUE(fake.hotKeys->registered.contains(HotKeyId::CaptureDesktop));
    EXPECT_TRUE(fake.hotKeys->registered.contains(HotKeyId::CaptureWindow));

    // In the idle phase Capture desktop is enabled and runs.
    fake.hotKeys->press(HotKeyId::CaptureDesktop);
    in = CommandPhases::desktopView();
    // Once a capture is shown, Capture window and Send to file are disabled and run nothing, while
    // Options and Exit still run.
    fake.hotKeys->press(HotKeyId::CaptureWindow); // held while a capture is shown
    fake.hotKeys->press(HotKeyId::SendToFile);
    fake.hotKeys->press(HotKeyId::Options);
    fake.hotKeys->press(HotKeyId::Exit);
    EXPECT_EQ(ran, (QVector<Command>{Command::CaptureDesktop, Command::Options, Command::Exit}));

    keys.UnregisterHotKeys();
    EXPECT_TRUE(fake.hotKeys->registered.isEmpty());
}

namespace {

// Records each call the command-line runner makes to its shell, so the tests can check order and
// counts.
struct FakeCommandLineShell : CommandLineShell {
    int helpShown = 0;
    QVector<Command> ran;
    int frames = 0;
    int exits = 0;
    int settingsChanges = 0;
    std::function<void(Command)> onRun;
    // "/s": the capture view's Save, as the program runs it.
    std::function<void()> onSave;
    void showHelpWindow() override { ++helpShown; }
    // Records first, then calls onRun, which a test uses to play the capture controller's part.
    void runNow(Command c) override
    {
        ran << c;
        if (onRun)
            onRun(c);
    }
    void applyFrame() override { ++frames; }
    void exitNow() override { ++exits; }
    void settingsChanged() override { ++settingsChanges; }
    void saveCapture() override
    {
        if (onSave)
            onSave();
    }
};

// Gives no parent to any dialog the save controller opens.
struct QuietSaveShell : test::FakeShellPort<SaveShell> {
    QWidget *dialogParent() override { return nullptr; }
};

// Members are built in declaration order, and saving and runner take references to the members
// declared above them, so that order has to stay.
struct RunnerFixture {
    QTemporaryDir dir;
    FakePlatform fake = makeFakePlatform();
    Settings settings;
    CaptureSession session;
    QuietSaveShell saveShell;
    SaveController saving{fake.platform, settings, saveShell};
    FakeCommandLineShell shell;
    CommandLineRunner runner{fake.platform, settings, session, saving, shell};

    RunnerFixture()
    {
        // The fake screen shows a 320x240 pattern.
        fake.screen->screen = test::pattern(320, 240);
        // Plays the capture view's Save: the session's selection goes to quick saving when it is
        // switched on, and to the save dialog otherwise.
        shell.onSave = [this] {
            const OutgoingPicture selection([this] { return session.CopySelection(OutlinePen{}); },
                                            [this] { return session.selectionPreview(); });
            if (settings.QuickSaving)
                saving.SaveImageQuickly(selection.take());
            else
                saving.SaveImageWithDialog(selection);
        };
        // Quick saves go into the temporary folder; the trailing slash marks it as a folder.
        settings.QuickSavePath = dir.path() + QLatin1Char('/');
        settings.QuickSaveName = QStringLiteral("Screenshot");
    }
};

} // namespace

TEST(CommandLineRunner, CaptureSaveExitRunsInOrderAndTakesThePart)
{
    RunnerFixture f;
    // The first command ends at once in a desktop view of a 320x220 picture, fully selected, and
    // the runner is told the capture finished.
    f.shell.onRun = [&](Command) {
        // The capture controller's part: a desktop view of the work area.
        f.session.phase = CapturePhase::DesktopView;
        f.session.CaptureImage = test::pattern(320, 220);
        f.session.View.selection.setRect(0, 0, 320, 220);
        f.runner.captureFinished(true, 220);
    };
    const QString target = f.dir.filePath(QStringLiteral("shot.bmp"));
    // A named file goes through the save dialog, which starts at it.
    int dialogs = 0;
    // Returns the target instead of showing a dialog, and counts how often it is asked.
    f.saving.SaveDialogOverride = [&] {
        ++dialogs;
        return target;
    };
    // Capture, save and exit, with the part from left 10, top 20, right 110, bottom 70, which
    // gives a 100x50 rectangle at (10, 20).
    f.runner.RunCommandLine({QStringLiteral("/c/s/x/woff/pl=10/pt=20/pr=110/pb=70"), target}, 220,
                            f.dir.path() + QLatin1Char('/'));
    EXPECT_EQ(f.shell.ran, QVector<Command>{Command::CaptureDesktop});
    EXPECT_EQ(f.session.View.selection.rect(), QRect(10, 20, 100, 50));
    EXPECT_EQ(f.shell.frames, 1);
    EXPECT_EQ(f.shell.exits, 1);
    // Settings change at least once, for /woff and the part.
    EXPECT_GE(f.shell.settingsChanges, 1);
    EXPECT_FALSE(f.saving.Output.ShowBmpOptions) << "/woff";
    EXPECT_EQ(dialogs, 1);
    ASSERT_TRUE(QFile::exists(target));
    // The file holds the part: 100x50, not the 320x220 capture.
    EXPECT_EQ(QImage(target).size(), QSize(100, 50)) << "the part was saved";
}

TEST(CommandLineRunner, ATargetUnderTheHomeFolderIsNotTakenFromTheWorkingFolder)
{
    RunnerFixture f;
    QTemporaryDir home, working;
    // Its destructor puts HOME and the working folder back when the test ends.
    struct Restore {
        QByteArray home = qgetenv("HOME");
        QString workingFolder = QDir::currentPath();
        ~Restore()
        {
            qputenv("HOME", home);
            QDir::setCurrent(workingFolder);
        }
    } restore;
    qputenv("HOME", home.path().toUtf8());
    QDir::setCurrent(working.path());
    // As a launcher or a quoted argument hands it over: the "~" as typed.
    f.runner.RunCommandLine({QStringLiteral("/s"), QStringLiteral("~/shots/pic.png")}, 220,
                            f.dir.path() + QLatin1Char('/'));
    // The "~" is read against HOME, not the working folder: the folder becomes HOME/shots/ and the
    // name drops its extension.
    EXPECT_EQ(f.settings.QuickSavePath, home.path() + QStringLiteral("/shots/"));
    EXPECT_EQ(f.settings.QuickSaveName, QStringLiteral("pic"));
}

TEST(CommandLineRunner, SwitchesWithoutAnActionWaitForTheNextCapture)
{
    RunnerFixture f;
    // /x alone runs nothing and does not exit until a send finishes.
    f.runner.RunCommandLine({QStringLiteral("/x")}, 220, f.dir.path() + QLatin1Char('/'));
    EXPECT_TRUE(f.shell.ran.isEmpty());
    EXPECT_EQ(f.shell.exits, 0);
    f.runner.sendFinished();
    EXPECT_EQ(f.shell.exits, 1);
    EXPECT_FALSE(f.runner.CommandLineSaveFailed);

    // A send whose write failed still ends the run, with a failure status.
    RunnerFixture h;
    h.runner.RunCommandLine({QStringLiteral("/x")}, 220, h.dir.path() + QLatin1Char('/'));
    h.runner.sendFinished(true);
    EXPECT_EQ(h.shell.exits, 1);
    EXPECT_TRUE(h.runner.CommandLineSaveFailed);

    RunnerFixture g;
    // /? shows the help; with no /x, a finished capture neither applies a frame nor exits.
    g.runner.RunCommandLine({QStringLiteral("/?")}, 220, g.dir.path() + QLatin1Char('/'));
    EXPECT_EQ(g.shell.helpShown, 1);
    g.runner.captureFinished(true, 220);
    EXPECT_EQ(g.shell.exits, 0);
    EXPECT_EQ(g.shell.frames, 0);
}

TEST(TrayMenus, AppliesTheCommandStateAndReportsChosenCommands)
{
    QWidget owner;
    TrayMenus menus(&owner);
    CommandInputs in = CommandPhases::desktopView();
    // Every default item shown except UndoItem1.
    in.menuShown = MenuDefault & ~(1u << MenuUndoItem1);
    menus.apply(commandState(in));
    EXPECT_FALSE(menus.action(MenuItem::UndoItem1)->isVisible());
    EXPECT_TRUE(menus.action(MenuItem::SaveItem1)->isEnabled());
    // Capture desktop is disabled while a capture is shown.
    EXPECT_FALSE(menus.action(MenuItem::CatchScreen)->isEnabled());
    // The separators around the hidden item do not double up.
    QStringList shown;
    for (QAction *a : menus.PopupMenu1->actions())
        if (a->isVisible())
            shown << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    // Visible entries 3 to 5: the separator after the hidden item is the only one left between
    // SendItem and SaveItem1.
    EXPECT_EQ(shown.mid(3, 3), (QStringList{"SendItem", "-", "SaveItem1"}));

    QVector<Command> chosen;
    // The signal carries the command and the item it came from; only the command is collected.
    QObject::connect(&menus, &TrayMenus::triggered, [&](Command c, MenuItem) { chosen << c; });
    menus.action(MenuItem::Sendmail)->trigger();
    menus.action(MenuItem::SaveItem1)->trigger();
    EXPECT_EQ(chosen, (QVector<Command>{Command::Mail, Command::Save}));

    menus.setSaveCaption(QStringLiteral("Save Part"));
    // The caption is followed by a tab and the item's shortcut.
    EXPECT_EQ(menus.action(MenuItem::SaveItem2)->text(), QStringLiteral("Save Part\tCtrl+S"));
}

TEST(TrayMenus, MenuPicturesReadLaterDrawAsTheirFiles)
{
    QWidget owner;
    TrayMenus menus(&owner);
    const struct {
        MenuItem item;
        const char *file;
    } cases[] = {
        {MenuItem::CatchScreen, ":/menu/00-desktop.svg"},
        {MenuItem::HelpItem1, ":/menu/09-help.svg"},
        {MenuItem::ItemPaste2, ":/menu/17-paste.svg"},
    };
    for (const auto &c : cases) {
        const QIcon shown = menus.action(c.item)->icon();
        ASSERT_FALSE(shown.isNull()) << c.file;
        // The expected picture is rendered at 16x16 from the resource file named in the case.
        const QImage expected = QIcon(QString::fromLatin1(c.file)).pixmap(QSize(16, 16)).toImage();
        ASSERT_FALSE(expected.isNull()) << c.file;
        EXPECT_EQ(shown.pixmap(QSize(16, 16)).toImage(), expected) << c.file;
        // Painting the icon through QIcon::paint must give the same pixels as the file; both are
        // compared in the premultiplied format that painted uses.
        QImage painted(16, 16, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        QPainter p(&painted);
        shown.paint(&p, painted.rect());
        p.end();
        EXPECT_EQ(painted, expected.convertToFormat(QImage::Format_ARGB32_Premultiplied)) << c.file;
    }
    // The busy icon must match its resource file too.
    EXPECT_EQ(menus.busyIcon().pixmap(QSize(16, 16)).toImage(),
              QIcon(QStringLiteral(":/busy.svg")).pixmap(QSize(16, 16)).toImage());
}
