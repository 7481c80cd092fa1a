// The Options dialog refuses, or brings into range, what the program could
// not use as typed: numbers past a box's range, file names and paths the
// settings would not load back, one hot key for two commands; and its page
// names fit at any font size.
#include "OptionFormFixture.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>

using namespace orvex;
using namespace orvex::test;

TEST(OptionForm, ANumberTypedAboveTheRangeBecomesItsMaximum)
{
    // Each number typed whole, then the box left as a user leaves it: Tab,
    // Enter (which moves to OK), or a click on OK itself.
    Fixture f;
    ASSERT_TRUE(f.run(
        [](TOptionForm &form) {
            // Focus changes reach the boxes only in the active window.
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            auto typeNumber = [](QSpinBox *box, const char *text) {
                box->setFocus();
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Delete);
                QTest::keyClicks(box, text);
                EXPECT_EQ(box->text(), QString(text)) << "every digit reaches the box";
            };
            typeNumber(form.CSpinEdit5, "500"); // 10..400
            QTest::keyClick(form.CSpinEdit5, Qt::Key_Tab);
            EXPECT_EQ(form.CSpinEdit5->value(), 400);
            EXPECT_EQ(form.CSpinEdit5->text(), QString("400"));
            typeNumber(form.CSpinEdit3, "250"); // 1..100
            QTest::keyClick(form.CSpinEdit3, Qt::Key_Return);
            EXPECT_EQ(form.focusWidget(), form.Button1);
            EXPECT_EQ(form.CSpinEdit3->value(), 100);
            typeNumber(form.CSpinEdit2, "0"); // 1..6: below the range, the minimum
            QTest::keyClick(form.CSpinEdit2, Qt::Key_Tab);
            EXPECT_EQ(form.CSpinEdit2->value(), 1);
            typeNumber(form.CSpinDelay, "99"); // 0..60, left by the click on OK
        },
        true));
    EXPECT_EQ(f.settings.TextWidth, 400);
    EXPECT_EQ(f.settings.UndoLevels, 100);
    EXPECT_EQ(f.settings.FrameWidth, 1);
    EXPECT_EQ(f.settings.CaptureDelay, 60);
}

TEST(OptionForm, ANameOrPathTheProgramCannotUseIsRefusedAndTheDialogStaysOpen)
{
    Fixture f;
    // The home folder is the fixture's; a path taken from the working folder
    // would land in `working`.  Both are given back however the test ends.
    struct Restore {
        QByteArray home = qgetenv("HOME");
        QString workingFolder = QDir::currentPath();
        ~Restore()
        {
            qputenv("HOME", home);
            QDir::setCurrent(workingFolder);
        }
    } restore;
    QTemporaryDir working;
    qputenv("HOME", f.temp.path().toUtf8());
    QDir::setCurrent(working.path());
    const Settings before = f.settings;
    QStringList errorsSeen;
    ASSERT_TRUE(f.run(
        [&](TOptionForm &form) {
            form.CheckBox3->setChecked(!form.CheckBox3->isChecked());
            // What the user sees after each OK: the message, and the dialog
            // still open on the control to correct.
            auto pressOk = [&](QLineEdit *expectedFocus) {
                const int errors = int(f.host.errors.size());
                QTest::mouseClick(form.Button1, Qt::LeftButton);
                EXPECT_TRUE(form.isVisible());
                ASSERT_EQ(f.host.errors.size(), errors + 1);
                errorsSeen << f.host.errors.last();
                EXPECT_EQ(form.Pages->currentWidget()->objectName(), QString("QuickSave"));
                EXPECT_EQ(form.focusWidget(), expectedFocus);
            };
            typeInto(form.Edit2, "../escaped");
            form.NavTree->setCurrentItem(form.NavTree->topLevelItem(0));
            pressOk(form.Edit2);
            typeInto(form.Edit2, "..");
            pressOk(form.Edit2);
            typeInto(form.Edit2, "escaped");
            typeInto(form.Edit1, "shots");
            pressOk(form.Edit1);
            // Nothing was stored by the refused OKs.
            EXPECT_EQ(f.settings, before);
            typeInto(form.Edit1, "~/shots");
        },
        true));
    EXPECT_EQ(errorsSeen,
              QStringList({"A file name cannot contain \"/\": quick saves stay in the folder given as the path.",
                           "A file name cannot be only dots or blanks.",
                           "The path must start with \"/\" or with \"~\" for the home folder: a relative path would "
                           "depend on the folder the program was started from."}));
    EXPECT_EQ(f.settings.QuickSaveName, QString("escaped"));
    EXPECT_EQ(f.settings.QuickSavePath, f.temp.path() + "/shots/");
    EXPECT_TRUE(QDir(f.temp.path() + "/shots").exists());
    EXPECT_TRUE(QDir(working.path()).isEmpty());
    EXPECT_NE(f.settings.SoundOn, before.SoundOn);
}

TEST(OptionForm, TwoKeysSwapInOneOkAndADuplicateIsRefused)
{
    Fixture f;
    ASSERT_TRUE(f.run(
        [&](TOptionForm &form) {
            // Send to file onto Options' Ctrl+O: refused, naming both.
            choose(row(form, 3).combo, 14); // "O"
            QTest::mouseClick(form.Button1, Qt::LeftButton);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(f.host.errors, QStringList("\"Send to file\" and \"Options\" have the same hot key, Ctrl+O. "
                                                 "Choose another key for one of them."));
            EXPECT_EQ(form.Pages->currentWidget()->objectName(), QString("HotKeys"));
            EXPECT_EQ(form.focusWidget(), row(form, 5).combo);
            // Options moves to Ctrl+G in the same OK.
            choose(row(form, 5).combo, 6); // "G"
        },
        true));
    EXPECT_EQ(f.host.errors.size(), 1);
    EXPECT_EQ(f.host.calls.filter("replaceHotKeys"), QStringList("replaceHotKeys 3 5"));
    const FakeHotKeys::Key send = f.fp.hotKeys->registered.value(1005);
    const FakeHotKeys::Key options = f.fp.hotKeys->registered.value(1003);
    ASSERT_TRUE(f.fp.hotKeys->registered.contains(1005)) << "the new key was tried while Options still held it";
    EXPECT_EQ(send.key, 'O');
    EXPECT_EQ(send.modifiers, HotKeyMod::Control);
    ASSERT_TRUE(f.fp.hotKeys->registered.contains(1003));
    EXPECT_EQ(options.key, 'G');
    EXPECT_EQ(options.modifiers, HotKeyMod::Control);
}

TEST(OptionForm, EveryPageNameFitsTheTreeWhateverTheFontSize)
{
    // A desktop at 144 DPI draws text wider than half as wide again as at
    // 96; larger fonts show the same.
    const QFont appFont = QApplication::font();
    for (const int points : {9, 12, 16}) {
        SCOPED_TRACE(points);
        QFont font = appFont;
        font.setPointSize(points);
        QApplication::setFont(font);
        TOptionForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const int room = form.NavTree->viewport()->width();
        for (int i = 0; i < form.NavTree->topLevelItemCount(); ++i) {
            const QModelIndex index = form.NavTree->model()->index(i, 0);
            EXPECT_LE(form.NavTree->sizeHintForIndex(index).width(), room)
                << form.NavTree->topLevelItem(i)->text(0).toStdString();
        }
    }
    QApplication::setFont(appFont);
}
