#include "app/MainForm.h"
#include "app/MenuText.h"
#include "platform/fake/FakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// A main window over fake platform services, with a stored key so that start-up
// shows no message box.
struct MainFormFixture {
    QTemporaryDir dir;
    FakePlatform fake = makeFakePlatform();
    std::unique_ptr<TMainForm> form;

    explicit MainFormFixture(std::uint32_t menu = MenuDefault, std::uint32_t flags = SettingsBits::Default)
    {
        fake.registry->exists = true;
        fake.registry->writeDword(QStringLiteral("Menu"), menu);
        fake.registry->writeDword(QStringLiteral("Settings"), flags);
        fake.registry->writeString(QStringLiteral("Path for file"), dir.path().toUtf8() + "/shots/");
        fake.registry->writeString(QStringLiteral("HotKey1"), "PrintScrn");
        fake.registry->writeString(QStringLiteral("HotKey2"), "PrintScrn");
        fake.registry->writeString(QStringLiteral("HotKey3"), "F");
        fake.registry->writeString(QStringLiteral("HotKey5"), "O");
        fake.registry->writeString(QStringLiteral("HotKey6"), "X");
        fake.registry->writeDword(QStringLiteral("HotFlag3"), 2);
        fake.registry->writeDword(QStringLiteral("HotFlag5"), 6);
        fake.registry->writeDword(QStringLiteral("HotFlag6"), 2);
        form = std::make_unique<TMainForm>(fake.platform, QStringList{});
    }
};

// Captions of the items a user would see, separators as "-".
QStringList shownItems(QMenu *menu)
{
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
    EXPECT_EQ(shownItems(f.form->PopupMenu1), (QStringList{"Capture desktop (PrintScrn)",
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
    EXPECT_EQ(menuShortcutText(f.form->SendItem), QStringLiteral("Ctrl+F"));
    EXPECT_EQ(menuShortcutText(f.form->OptionsItem1), QStringLiteral("Ctrl+Shift+O"));
    EXPECT_EQ(menuShortcutText(f.form->CloseItem2), QStringLiteral("Ctrl+X"));
    EXPECT_TRUE(menuShortcutText(f.form->CatchScreen).isEmpty());
    // Enabled states at start.
    for (QAction *a : {f.form->UndoItem1, f.form->SaveItem1, f.form->CopyItem1, f.form->ItemPaste, f.form->PrintItem1,
                       f.form->EditorItem1, f.form->ItemPaste2})
        EXPECT_FALSE(a->isEnabled()) << menuCaption(a).toStdString();
    for (QAction *a : {f.form->CatchScreen, f.form->Capture, f.form->HunterItem, f.form->SendItem, f.form->OptionsItem1,
                       f.form->HelpItem1, f.form->AboutItem1, f.form->CloseItem1})
        EXPECT_TRUE(a->isEnabled()) << menuCaption(a).toStdString();
    // The depository items follow the depository switch, which is off.
    EXPECT_FALSE(f.form->DepositoryItem1->isEnabled());
    for (QAction *a : f.form->PopupMenu1->actions())
        if (!a->isSeparator() && a != f.form->CloseItem1 && a != f.form->OptionsItem1)
            EXPECT_FALSE(a->icon().isNull()) << menuCaption(a).toStdString();
}

TEST(MainFormMenus, HiddenItemsTakeTheirSeparatorsAlong)
{
    const struct {
        std::uint32_t menu;
        QStringList general;
        QStringList capture;
    } cases[] = {
        // Nothing configurable: only the fixed Options and Exit remain, one separator between.
        {0, {"Options", "-", "Exit"}, {}},
        // Only bit 23 (no item) set: the same.
        {1u << 23, {"Options", "-", "Exit"}, {}},
        // Undo capture alone in the first group: separators on both sides, none doubled.
        {1u << MenuUndoItem1 | 1u << MenuUndo | 1u << MenuCloseItem2,
         {"Undo capture", "-", "Options", "-", "Exit"},
         {"Undo capture", "-", "Exit"}},
        // Capture menu with only its middle group: no separator at the top or bottom.
        {1u << MenuSaveItem2 | 1u << MenuSendmail, {"Options", "-", "Exit"}, {"Save", "Send e-mail"}},
    };
    for (const auto &c : cases) {
        MainFormFixture f(c.menu);
        EXPECT_EQ(shownItems(f.form->PopupMenu1), c.general) << c.menu;
        EXPECT_EQ(shownItems(f.form->PopupMenu2), c.capture) << c.menu;
    }
}

TEST(MainFormMenus, SaveCaptionsFollowQuickSavingAndTheSelection)
{
    for (bool quick : {false, true}) {
        MainFormFixture f(MenuDefault, SettingsBits::Default | (quick ? SettingsBits::QuickSaving : 0));
        EXPECT_EQ(menuCaption(f.form->SaveItem1), quick ? QStringLiteral("Save quick All") : QStringLiteral("Save"));
        bool part = true;
        f.form->PartSelectedQuery = [&part] { return part; };
        f.form->PopupMenu2Popup();
        EXPECT_EQ(menuCaption(f.form->SaveItem1),
                  quick ? QStringLiteral("Save quick Part") : QStringLiteral("Save Part"));
        EXPECT_EQ(menuCaption(f.form->SaveItem2), menuCaption(f.form->SaveItem1));
        part = false;
        f.form->PopupMenu2Popup();
        EXPECT_EQ(menuCaption(f.form->SaveItem2),
                  quick ? QStringLiteral("Save quick All") : QStringLiteral("Save All"));
        f.form->ApplyMenuSettings(true);
        EXPECT_EQ(menuCaption(f.form->SaveItem1),
                  quick ? QStringLiteral("Save quick All") : QStringLiteral("Save All"));
    }
}

TEST(MainFormMenus, PasteItemsNeedACaptureAndVisibility)
{
    MainFormFixture f;
    f.form->UpdatePasteItems();
    EXPECT_FALSE(f.form->ItemPaste->isEnabled());
    f.form->CaptureShown = true;
    f.form->UpdatePasteItems();
    EXPECT_TRUE(f.form->ItemPaste->isEnabled());
    EXPECT_TRUE(f.form->ItemPaste2->isEnabled());
    f.form->ItemPaste->setVisible(false);
    f.form->UpdatePasteItems();
    EXPECT_FALSE(f.form->ItemPaste2->isEnabled());
}

TEST(MainFormTray, RightClickOpensTheMenuOnlyWhenIdle)
{
    MainFormFixture f;
    f.form->OpenDialogMarker = DialogMarker::Options;
    f.form->TrayNotify(QSystemTrayIcon::Context);
    EXPECT_FALSE(f.form->PopupMenu1->isVisible());
    f.form->OpenDialogMarker = DialogMarker::None;
    f.form->SendInProgress = true;
    f.form->TrayNotify(QSystemTrayIcon::Context);
    EXPECT_FALSE(f.form->PopupMenu1->isVisible());
    f.form->SendInProgress = false;
    f.form->TrayNotify(QSystemTrayIcon::Context);
    EXPECT_TRUE(f.form->PopupMenu1->isVisible());
    f.form->PopupMenu1->close();
}

namespace {

// Counts the key releases that reach it.
class ReleaseCounter : public QWidget {
public:
    int releases = 0;

protected:
    void keyReleaseEvent(QKeyEvent *) override { ++releases; }
};

void sendRelease(QWidget *to, int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent ev(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(to, &ev);
}

} // namespace

TEST(MainFormKeys, KeyReleasesAreSwallowedAndRunEnabledCommands)
{
    MainFormFixture f;
    int copies = 0, pastes = 0;
    f.form->CopyItem2Click = [&] { ++copies; };
    f.form->ItemPasteClick = [&] { ++pastes; };
    ReleaseCounter target;
    sendRelease(&target, Qt::Key_C, Qt::ControlModifier);
    sendRelease(&target, Qt::Key_A, Qt::NoModifier);
    sendRelease(&target, Qt::Key_V, Qt::ControlModifier); // paste item disabled: nothing
    sendRelease(&target, Qt::Key_C, Qt::NoModifier);      // no Ctrl: nothing
    // Ctrl let go a moment before the letter still counts.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&target, &press);
    sendRelease(&target, Qt::Key_C, Qt::NoModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(target.releases, 0) << "every release is swallowed";
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(pastes, 0);

    f.form->OpenDialogMarker = DialogMarker::DepositoryModal;
    sendRelease(&target, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(target.releases, 1) << "the modal depository gets its keys";
    EXPECT_EQ(copies, 2);
}

TEST(MainFormKeys, F1OpensTheBundledHelp)
{
    MainFormFixture f;
    QWidget target;
    sendRelease(&target, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(f.fake.help->shown.size(), 1);
    EXPECT_TRUE(f.fake.help->shown.first().endsWith(QStringLiteral("Help.html")));
    QFile help(f.fake.help->shown.first());
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    EXPECT_TRUE(help.readAll().contains("Overview-Command line"));
}

TEST(MainFormExit, WritesTheSettingsAndReleasesHotKeys)
{
    MainFormFixture f;
    EXPECT_EQ(f.fake.hotKeys->registered.size(), 5);
    EXPECT_EQ(f.fake.hotKeys->registered.value(HotKeyId::CaptureWindow).modifiers, HotKeyMod::Alt);
    f.fake.registry->values.clear();
    f.form->settings.JpegQuality = 77;
    f.form->CloseItem1Click();
    EXPECT_EQ(f.fake.registry->readDword(QStringLiteral("Compress")), 77u);
    EXPECT_EQ(f.fake.registry->names().size(), 41);
    EXPECT_TRUE(f.fake.hotKeys->registered.isEmpty());
    EXPECT_EQ(f.fake.help->closes, 1);
}

TEST(MainFormStart, UncreatableQuickSaveFolderStopsTheStart)
{
    FakePlatform fake = makeFakePlatform();
    fake.registry->exists = true;
    fake.registry->writeString(QStringLiteral("Path for file"), "/proc/orvex-cannot-create/");
    try {
        TMainForm form(fake.platform, {});
        FAIL() << "start-up went on";
    } catch (const StartupError &e) {
        EXPECT_EQ(e.message, QStringLiteral("Cannot create such /proc/orvex-cannot-create/ directory."));
    }
}
