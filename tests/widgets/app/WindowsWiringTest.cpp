// The Hunter, the depository and "Transform" as the tray, the menus and the
// toolbox open them: what the program around each window must hold while it
// is up and give back when it goes, also when Exit is what closes it.

#include "widgets/AppHarness.h"
#include "widgets/MessageBoxes.h"

#include "app/AppPictureOutputs.h"
#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/PlacedPicture.h"
#include "app/HotKeyController.h"
#include "app/HotKeyText.h"
#include "base/PlatformCapabilities.h"
#include "depository/DepositStore.h"
#include "depository/DepositoryController.h"
#include "editor/toolbox/GoodyPanel.h"
#include "editor/toolbox/ToolButtonPanel.h"
#include "effects/RotateController.h"
#include "effects/TransformState.h"
#include "hunter/HunterController.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace orvex;

namespace {

constexpr int kMainKeys[] = {HotKeyId::CaptureDesktop, HotKeyId::CaptureWindow, HotKeyId::Options, HotKeyId::Exit,
                             HotKeyId::SendToFile};

struct WindowsFixture : test::AppHarness {
    WindowsFixture()
    {
        // The keys as a user who never changed them has them.
        const char *names[] = {"PrintScrn", "PrintScrn", "F", "H", "O", "X"};
        const std::uint32_t modifiers[] = {0, 1, 2, 2, 6, 2};
        for (int i = 0; i < 6; ++i) {
            store(QByteArray("HotKey" + QByteArray::number(i + 1)).constData(), QByteArray(names[i]));
            store(QByteArray("HotFlag" + QByteArray::number(i + 1)).constData(), modifiers[i]);
        }
    }
    // Runs `inside` once the modal window the command opens is up, then
    // makes sure the command has returned (a failed check must not leave a
    // modal loop running).
    void whileOpen(const std::function<void()> &open, const std::function<void()> &inside)
    {
        bool ran = false;
        QTimer::singleShot(50, [&] {
            ran = true;
            inside();
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        open();
        EXPECT_TRUE(ran) << "the command returned before its window was up";
    }
    int mainKeysHeld() const
    {
        int n = 0;
        for (int id : kMainKeys)
            n += fake.hotKeys->isRegistered(id) ? 1 : 0;
        return n;
    }
};

} // namespace

// "Hunter" in the tray menu opens the window modally: the capture commands,
// Options, About and the depository wait, Undo capture is offered, the
// finish key is held; all of it is given back when the window closes.
TEST(WindowsWiring, TheHunterHoldsTheCaptureCommandsWhileItIsOpen)
{
    WindowsFixture f;
    f.store("Settings", SettingsBits::Default | SettingsBits::DepositoryOn);
    f.start({.depository = true, .hunter = true});
    ASSERT_TRUE(f.item(MenuItem::DepositoryItem1)->isEnabled());
    f.whileOpen([&] { f.item(MenuItem::HunterItem)->trigger(); },
                [&] {
                    EXPECT_EQ(QApplication::activeModalWidget(), f.hunterForm.get());
                    for (MenuItem held :
                         {MenuItem::CatchScreen, MenuItem::Capture, MenuItem::HunterItem, MenuItem::SendItem,
                          MenuItem::OptionsItem1, MenuItem::AboutItem1, MenuItem::DepositoryItem1})
                        EXPECT_FALSE(f.item(held)->isEnabled()) << menuRow(held).name;
                    EXPECT_TRUE(f.item(MenuItem::UndoItem1)->isEnabled());
                    EXPECT_TRUE(f.fake.hotKeys->isRegistered(HunterController::FinishHotKeyId));
                    // A capture hot key pressed meanwhile does nothing.
                    f.fake.hotKeys->press(HotKeyId::CaptureDesktop);
                    EXPECT_EQ(f.form->session().phase, CapturePhase::Idle);
                });
    EXPECT_FALSE(f.hunterForm->isVisible());
    for (MenuItem back :
         {MenuItem::CatchScreen, MenuItem::HunterItem, MenuItem::OptionsItem1, MenuItem::DepositoryItem1})
        EXPECT_TRUE(f.item(back)->isEnabled()) << menuRow(back).name;
    EXPECT_FALSE(f.item(MenuItem::UndoItem1)->isEnabled());
    EXPECT_FALSE(f.fake.hotKeys->isRegistered(HunterController::FinishHotKeyId));
    EXPECT_EQ(f.mainKeysHeld(), 5);
}

// Where the screen cannot be read live the item is disabled and says why;
// no way of running the command opens the window or a message.
TEST(WindowsWiring, TheHunterDoesNotRunWhereTheScreenCannotBeReadLive)
{
    WindowsFixture f;
    f.fake.platform.capabilities.readsScreenLive = false;
    f.start({.hunter = true});
    QAction *item = f.item(MenuItem::HunterItem);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(item->toolTip(), noLiveScreenText());
    EXPECT_EQ(f.form->hunter()->unavailableReason(), noLiveScreenText());
    test::MessageBoxes boxes;
    bool opened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (f.hunterForm->isVisible()) {
            opened = true;
            f.hunterForm->close();
        }
    });
    watch.start(5);
    item->trigger();
    f.form->runCommand(Command::Hunter);
    QTest::qWait(50);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(f.fake.hotKeys->isRegistered(HunterController::FinishHotKeyId));
    // The other commands are not held by it.
    EXPECT_TRUE(f.item(MenuItem::CatchScreen)->isEnabled());
}

// Exit from the tray while the Hunter is open: the window closes first, so
// the size it was given is among the settings written, and its key goes.
TEST(WindowsWiring, ExitWithTheHunterOpenWritesItsSize)
{
    WindowsFixture f;
    f.start({.hunter = true});
    QSize shown;
    f.whileOpen([&] { f.item(MenuItem::HunterItem)->trigger(); },
                [&] {
                    f.hunterForm->resize(f.hunterForm->width() + 13, f.hunterForm->height() - 7);
                    QTest::qWait(20);
                    shown = f.hunterForm->size();
                    ASSERT_TRUE(f.item(MenuItem::CloseItem1)->isEnabled());
                    f.item(MenuItem::CloseItem1)->trigger();
                    EXPECT_FALSE(f.hunterForm->isVisible());
                });
    EXPECT_EQ(f.fake.registry->readDword(QStringLiteral("HWidth")), std::uint32_t(shown.width()));
    EXPECT_EQ(f.fake.registry->readDword(QStringLiteral("HHeight")), std::uint32_t(shown.height()));
    EXPECT_FALSE(f.fake.hotKeys->isRegistered(HunterController::FinishHotKeyId));
    EXPECT_EQ(f.mainKeysHeld(), 0);
}

// The depository from the tray: modal with its marker, the main window's
// hot keys given back meanwhile and taken again when it closes; also a key
// another program held at start, once that program has let it go.
TEST(WindowsWiring, TheDepositoryFromTheTrayGivesTheHotKeysBackUntilItCloses)
{
    WindowsFixture f;
    f.store("Settings", SettingsBits::Default | SettingsBits::DepositoryOn);
    const HotKeyRegistration print = mainWindowHotKeys(Settings{}).front();
    f.fake.hotKeys->refused.append({print.key, print.modifiers});
    f.start({.depository = true});
    ASSERT_FALSE(f.fake.hotKeys->isRegistered(HotKeyId::CaptureDesktop));
    ASSERT_EQ(f.mainKeysHeld(), 4);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        f.whileOpen([&] { f.item(MenuItem::DepositoryItem1)->trigger(); },
                    [&] {
                        EXPECT_EQ(QApplication::activeModalWidget(), f.depositForm.get());
                        EXPECT_EQ(f.form->markers().openDialog(), DialogMarker::DepositoryModal);
                        EXPECT_EQ(f.mainKeysHeld(), 0);
                        EXPECT_FALSE(f.form->commandState().trayMenu);
                        // The other program lets Print go while the window is up.
                        f.fake.hotKeys->refused.clear();
                    });
        EXPECT_FALSE(f.depositForm->isVisible());
        EXPECT_EQ(f.form->markers().openDialog(), DialogMarker::None);
        EXPECT_EQ(f.mainKeysHeld(), 5);
        EXPECT_TRUE(f.form->commandState().trayMenu);
    }
    // And the keys work again.
    f.fake.hotKeys->press(HotKeyId::CaptureDesktop);
    EXPECT_TRUE(f.form->session().viewShown());
}

// Exit while the depository waits modally (the session ending): the window
// closes, the marker is reset and the hot keys stay given back.
TEST(WindowsWiring, ExitClosesTheModalDepositoryAndKeepsTheKeysReleased)
{
    for (bool sessionEnd : {false, true}) {
        SCOPED_TRACE(sessionEnd ? "session end" : "Exit");
        WindowsFixture f;
        f.store("Settings", SettingsBits::Default | SettingsBits::DepositoryOn);
        f.start({.depository = true});
        f.whileOpen([&] { f.form->runCommand(Command::Depository); },
                    [&] {
                        ASSERT_EQ(f.form->markers().openDialog(), DialogMarker::DepositoryModal);
                        if (sessionEnd)
                            f.form->EndSession();
                        else
                            f.form->runCommand(Command::Exit);
                        EXPECT_FALSE(f.depositForm->isVisible());
                    });
        EXPECT_EQ(f.form->markers().openDialog(), DialogMarker::None);
        EXPECT_FALSE(f.depositForm->isModal());
        // The program is ending: the keys are not taken again.
        EXPECT_EQ(f.mainKeysHeld(), 0);
    }
}

// Beside a capture the depository (Ctrl+D's item) is not modal: the keys and
// the marker are left alone.  "Clear depository" also drops the picture
// pasted onto the capture and not yet placed for good; the capture's end
// takes the window away.
TEST(WindowsWiring, TheDepositoryBesideACaptureIsNotModal)
{
    WindowsFixture f;
    f.store("Settings", SettingsBits::Default | SettingsBits::DepositoryOn);
    f.start({.depository = true});
    f.form->runCommand(Command::CaptureDesktop);
    ASSERT_TRUE(f.form->session().viewShown());
    f.form->runCommand(Command::Copy);
    ASSERT_EQ(f.form->outputs().depository()->store().count(), 1);
    // Pasted and placed by a click: it floats over the capture.
    f.form->runCommand(Command::Paste);
    QWidget *view = f.form->view().ScreenPaint;
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(40, 30));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(40, 30));
    ASSERT_TRUE(f.form->view().placement().floating());
    const QImage underneath = f.form->session().CaptureImage.copy();
    f.item(MenuItem::DepositoryItem2)->trigger();
    EXPECT_TRUE(f.depositForm->isVisible());
    EXPECT_FALSE(f.depositForm->isModal());
    EXPECT_EQ(f.form->markers().openDialog(), DialogMarker::None);
    EXPECT_EQ(f.mainKeysHeld(), 5);
    f.depositForm->ButClear->click();
    EXPECT_EQ(f.form->outputs().depository()->store().count(), 0);
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_FALSE(f.form->view().placement().floating());
    EXPECT_FALSE(f.form->view().Image2->isVisible());
    EXPECT_EQ(f.form->session().CaptureImage, underneath) << "the dropped picture was committed";
    f.form->runCommand(Command::UndoCapture);
    EXPECT_FALSE(f.depositForm->isVisible());
}

// "Transform" opens the window on a copy of the selection; its Copy puts the
// turned picture on the clipboard and, with the depository on, into it.
TEST(WindowsWiring, TransformWorksOnACopyOfTheSelectionAndCopyFeedsTheDepository)
{
    WindowsFixture f;
    f.store("Settings", SettingsBits::Default | SettingsBits::DepositoryOn);
    f.start({.depository = true, .rotate = true});
    f.form->runCommand(Command::CaptureDesktop);
    ASSERT_TRUE(f.form->session().viewShown());
    const QImage capture = f.form->session().CaptureImage.copy();
    f.editor.toolButtons()->ButGoody->click();
    QToolButton *transform = f.editor.goodyPanel()->button(QStringLiteral("ButRotate"));
    ASSERT_NE(transform, nullptr);
    transform->click();
    ASSERT_TRUE(f.rotateForm->isVisible());
    const TransformState &state = f.form->rotate()->state();
    EXPECT_EQ(state.TransformOriginal().size(), capture.size());
    f.rotateForm->CSpinEdit1->setValue(90);
    f.rotateForm->ButRotate->click();
    const QImage turned = state.TransformResult();
    EXPECT_NEAR(turned.width(), capture.height(), 1);
    EXPECT_NEAR(turned.height(), capture.width(), 1);
    // The capture itself is untouched.
    EXPECT_EQ(f.form->session().CaptureImage, capture);

    QGuiApplication::clipboard()->clear();
    f.rotateForm->ButCopy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              turned.convertToFormat(QImage::Format_RGB32));
    const DepositoryController *depository = f.form->outputs().depository();
    ASSERT_EQ(depository->store().count(), 1);
    EXPECT_EQ(depository->currentImage().convertToFormat(QImage::Format_RGB32),
              turned.convertToFormat(QImage::Format_RGB32));
    // The view ending takes the window with it.
    f.form->runCommand(Command::UndoCapture);
    EXPECT_FALSE(f.rotateForm->isVisible());
    QGuiApplication::clipboard()->clear();
}

// The Hunter's Copy goes out through the program's outputs: the frozen
// picture on the clipboard and, with the depository on, into it as 24 bits.
TEST(WindowsWiring, TheHuntersCopyLandsInTheDepository)
{
    WindowsFixture f;
    f.store("Settings", SettingsBits::Default | SettingsBits::DepositoryOn);
    f.start({.depository = true, .hunter = true});
    QGuiApplication::clipboard()->clear();
    QImage frozen;
    f.whileOpen([&] { f.item(MenuItem::HunterItem)->trigger(); },
                [&] {
                    f.hunterForm->ButCapture->click();
                    QTest::qWait(3 * HunterController::TickMs);
                    f.hunterForm->ButCapture->click();
                    ASSERT_FALSE(f.form->hunter()->hunting());
                    ASSERT_TRUE(f.hunterForm->ButCopy->isEnabled());
                    frozen = f.form->hunter()->outputPicture();
                    f.hunterForm->ButCopy->click();
                });
    ASSERT_FALSE(frozen.isNull());
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              frozen.convertToFormat(QImage::Format_RGB32));
    const DepositoryController *depository = f.form->outputs().depository();
    ASSERT_EQ(depository->store().count(), 1);
    EXPECT_EQ(depository->currentImage().depth(), 24);
    EXPECT_EQ(depository->currentImage().convertToFormat(QImage::Format_RGB32),
              frozen.convertToFormat(QImage::Format_RGB32));
    QGuiApplication::clipboard()->clear();
}
