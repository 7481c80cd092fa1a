/*
 * Widget tests of TOptionForm, each run through a fresh Fixture. A test seeds the record, the host
 * preview or the chooser queues, then runs the dialog with steps that click and type as a user
 * would, ending with OK or Cancel. Afterwards it compares the record, flip and output with
 * expectations, and reads the host's logged calls and errors to see what OK applied and in which
 * order. Table-driven tests build a new Fixture per case, so no record, call log or hot-key
 * registration carries over between cases.
 */
#include "OptionFormFixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace orvex;
using namespace orvex::test;

TEST(OptionForm, TenPagesAndTheFirstOneInFront)
{
    Fixture f;
    QStringList nodes;
    f.run(
        [&](TOptionForm &form) {
            for (int i = 0; i < form.NavTree->topLevelItemCount(); ++i)
                nodes << form.NavTree->topLevelItem(i)->text(0);
            EXPECT_EQ(form.Pages->currentWidget()->objectName(), QString("CaptureSettings"));
            // Item 7 is the eighth node, "HotKeys", and selecting it brings the matching page to
            // the front.
            form.NavTree->setCurrentItem(form.NavTree->topLevelItem(7));
            EXPECT_EQ(form.Pages->currentWidget()->objectName(), QString("HotKeys"));
            // Every page's controls fit the page without being squeezed.
            for (int i = 0; i < form.Pages->count(); ++i) {
                // Each page's minimum size hint must fit the stack's current size. The failing
                // page index is streamed into the message.
                const QSize need = form.Pages->widget(i)->minimumSizeHint();
                EXPECT_LE(need.width(), form.Pages->width()) << i;
                EXPECT_LE(need.height(), form.Pages->height()) << i;
            }
        },
        false);
    EXPECT_EQ(nodes, QStringList({"Capture", "Rectangle", "Send to file", "Saving", "Scrshot depository", "Menus",
                                  "Editor", "HotKeys", "Flip", "Misc"}));
    EXPECT_EQ(f.form.windowTitle(), QString("Options..."));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(f.form.minimumSize(), f.form.maximumSize()); // a fixed border
}

TEST(OptionForm, FrameSampleSizeAndStyleForceEachOther)
{
    Fixture f;
    // Size 3 lets the test see the dash choice force the size down.
    f.settings.FrameWidth = 3;
    ASSERT_TRUE(f.run(
        [](TOptionForm &form) {
            choose(form.ComboBox1, 1); // "Dash" with size 3
            // A non-solid style keeps size 1: both the spin box and the sample's pen drop to width
            // 1.
            EXPECT_EQ(form.CSpinEdit2->value(), 1);
            EXPECT_EQ(form.findChild<OptionPreviewPanel *>("Panel3")->framePen().style(), Qt::DashLine);
            EXPECT_EQ(form.findChild<OptionPreviewPanel *>("Panel3")->framePen().width(), 1);
            choose(form.ComboBox1, 2); // "Dot"
            form.CSpinEdit2->setFocus();
            // Raising the size of a Dot frame from 1 to 2 turns the style back to Solid, index 0.
            // OK stores that with width 2 and sends the pen to the host with the frame colour.
            QTest::keyClick(form.CSpinEdit2, Qt::Key_Up); // size 2
            EXPECT_EQ(form.ComboBox1->currentText(), QString("Solid"));
            EXPECT_EQ(form.findChild<OptionPreviewPanel *>("Panel3")->framePen().style(), Qt::SolidLine);
            EXPECT_EQ(form.findChild<OptionPreviewPanel *>("Panel3")->framePen().width(), 2);
        },
        true));
    EXPECT_EQ(f.settings.FrameWidth, 2);
    EXPECT_EQ(f.settings.FrameStyle, 0);
    EXPECT_TRUE(f.host.calls.contains("setFramePen 0000ff 2 0"));
}

TEST(OptionForm, PrintScrnLocksTheCaptureRows)
{
    Fixture f;
    // Record index 0 belongs to row 1 and index 1 to row 2. Modifiers 6 show as Ctrl with Shift on
    // row 1.
    f.settings.HotKeyName[0] = "A";
    f.settings.HotKeyModifiers[0] = 6;
    f.settings.HotKeyName[1] = "W";
    f.settings.HotKeyModifiers[1] = 4;
    f.run(
        [&](TOptionForm &form) {
            const auto &desktop = row(form, 1);
            const auto &window = row(form, 2);
            EXPECT_TRUE(desktop.ctrl->isChecked() && desktop.shift->isChecked() && desktop.alt->isEnabled());
            // Entry 0 locks the desktop row: all three modifier boxes become unchecked and
            // disabled.
            choose(desktop.combo, 0);
            for (QCheckBox *b : {desktop.alt, desktop.ctrl, desktop.shift}) {
                EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            }
            // The same entry on the window row forces Alt alone and disables all three boxes, so
            // the two capture rows never share one key.
            choose(window.combo, 0);
            EXPECT_TRUE(window.alt->isChecked());
            EXPECT_FALSE(window.ctrl->isChecked() || window.shift->isChecked());
            EXPECT_FALSE(window.alt->isEnabled() || window.ctrl->isEnabled() || window.shift->isEnabled());
            choose(window.combo, 3); // "C" unlocks
            EXPECT_TRUE(window.alt->isEnabled() && window.ctrl->isEnabled() && window.shift->isEnabled());
        },
        false);
}

TEST(OptionForm, ResetThenCancelKeepsAllButTheArrowHead)
{
    Fixture f;
    f.settings.ArrowAngle = 45;
    f.settings.ArrowLength = 25;
    f.settings.HotKeyName[4] = "P";
    f.settings.FrameColor = 0x00FF00;
    f.settings.MenuItemShown = 0x5;
    f.settings.UndoLevels = 4;
    f.flip = 2;
    f.output.ShowGifOptions = false;
    Settings expected = f.settings;
    // Only the arrow head is expected to change after Cancel, to 30 and 14; every other field
    // keeps its seeded value.
    expected.ArrowAngle = 30;
    expected.ArrowLength = 14;
    const OutputOptions outputBefore = f.output;
    // The host's preview shape seeds the sample frame, so Reset can be seen switching it from
    // ellipse to rectangle.
    f.host.preview.shape = SelectionShape::Ellipse;
    EXPECT_FALSE(f.run(
        [](TOptionForm &form) {
            auto *preview = form.findChild<OptionPreviewPanel *>("Panel3");
            EXPECT_EQ(preview->frameShape(), OptionPreviewPanel::FrameShape::Ellipse);
            // SpeedButton9 is Reset. Undo depth becomes 10 and row 5 shows "O" with Ctrl and
            // Shift, while the flip choice stays at 2.
            QTest::mouseClick(form.SpeedButton9, Qt::LeftButton);
            EXPECT_EQ(preview->frameShape(), OptionPreviewPanel::FrameShape::Rectangle);
            EXPECT_EQ(form.CSpinEdit3->value(), 10);
            EXPECT_EQ(row(form, 5).combo->currentText(), QString("O"));
            EXPECT_TRUE(row(form, 5).ctrl->isChecked() && row(form, 5).shift->isChecked());
            EXPECT_EQ(form.RFlip->checkedId(), 2); // not reset
        },
        false));
    EXPECT_EQ(f.settings, expected);
    EXPECT_EQ(f.flip, 2);
    EXPECT_EQ(f.output, outputBefore);
    // Cancel must cause no host request at all; the message lists any that happened.
    EXPECT_TRUE(f.host.calls.isEmpty()) << f.host.calls.join(", ").toStdString();
}

TEST(OptionForm, ResetThenOkStoresItsOwnTable)
{
    Fixture f;
    f.settings.HotKeyName[3] = "Q";
    // Reset changes row 4 from Q to E. Rows 5 and 6 also differ from what was registered, so OK
    // replaces exactly those three. The quick-save path becomes the host's program folder.
    ASSERT_TRUE(f.run([](TOptionForm &form) { QTest::mouseClick(form.SpeedButton9, Qt::LeftButton); }, true));
    EXPECT_EQ(f.settings.HotKeyName[3], QString("E"));
    EXPECT_EQ(f.settings.HotKeyModifiers[4], 6);
    EXPECT_EQ(f.settings.HotKeyModifiers[5], 3);
    EXPECT_EQ(f.settings.QuickSavePath, QString("/home/user/Pictures/"));
    EXPECT_EQ(f.host.calls.filter("replaceHotKeys"), QStringList("replaceHotKeys 4 5 6"));
}

TEST(OptionForm, SwappedEdgesAreStoredInOrder)
{
    Fixture f;
    ASSERT_TRUE(f.run(
        [](TOptionForm &form) {
            // Left 500 and right 100 are stored swapped, so left is the smaller. "12x" loses its
            // letter, and the emptied bottom field keeps the fixture's 874.
            typeInto(form.Edit3, "500");
            typeInto(form.Edit4, "100");
            typeInto(form.Edit5, "12x"); // digits only
            typeInto(form.Edit6, "");
        },
        true));
    EXPECT_EQ(f.settings.PartLeft, 100);
    EXPECT_EQ(f.settings.PartRight, 500);
    EXPECT_EQ(f.settings.PartTop, 12);
    EXPECT_EQ(f.settings.PartBottom, 874);
}

TEST(OptionForm, SpinBoxesTakeTheirRange)
{
    Fixture f;
    ASSERT_TRUE(f.run(
        [](TOptionForm &form) {
            // Focus changes reach the boxes only in the active window.
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            // Clears the box and types key by key, as typeInto does for line edits.
            auto typeNumber = [](QSpinBox *box, const char *text) {
                box->setFocus();
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Delete);
                QTest::keyClicks(box, text);
            };
            typeNumber(form.CSpinEdit5, "5");  // 10..400
            typeNumber(form.CSpinEdit3, "");   // 1..100
            typeNumber(form.CSpinDelay, "7x"); // digits only
        },
        true));
    // 5 rises to the minimum of 10, the emptied box takes its minimum of 1, and "7x" keeps only 7.
    EXPECT_EQ(f.settings.TextWidth, 10);
    EXPECT_EQ(f.settings.UndoLevels, 1);
    EXPECT_EQ(f.settings.CaptureDelay, 7);
}

TEST(OptionForm, ScreenFillsTheEdges)
{
    Fixture f;
    f.run(
        [](TOptionForm &form) {
            // With CheckBox5 set, SpeedButton8 fills the edges from the whole 1600x900 screen.
            // Unset, it uses the work area, so the bottom becomes 874.
            form.CheckBox5->setChecked(true);
            QTest::mouseClick(form.SpeedButton8, Qt::LeftButton);
            EXPECT_EQ(QStringList({form.Edit3->text(), form.Edit4->text(), form.Edit5->text(), form.Edit6->text()}),
                      QStringList({"0", "1600", "0", "900"}));
            form.CheckBox5->setChecked(false);
            QTest::mouseClick(form.SpeedButton8, Qt::LeftButton);
            EXPECT_EQ(form.Edit6->text(), QString("874"));
        },
        false);
}

TEST(OptionForm, UndoOffOrANewDepthStartsTheHistoryAgain)
{
    // Each case names its dialog steps and the single history call OK should make at the default
    // depth of 10. Only turning undo off or changing the depth adds " reset"; an unrelated change
    // such as the zoom box does not.
    const struct {
        const char *what;
        std::function<void(TOptionForm &)> steps;
        const char *call;
    } cases[] = {
        {"undo off", [](TOptionForm &form) { form.CheckUndo->setChecked(false); }, "history 0 10 reset"},
        {"depth only", [](TOptionForm &form) { form.CSpinEdit3->setValue(11); }, "history 1 11 reset"},
        {"nothing", [](TOptionForm &) {}, "history 1 10"},
        {"zoom only", [](TOptionForm &form) { form.CheckAccel1->setChecked(true); }, "history 1 10"},
    };
    for (const auto &c : cases) {
        Fixture f;
        ASSERT_TRUE(f.run(c.steps, true)) << c.what;
        EXPECT_EQ(f.host.calls.filter("history"), QStringList(c.call)) << c.what;
    }
}

TEST(OptionForm, AFolderThatCannotBeMadeKeepsTheOldPath)
{
    Fixture f;
    const QString old = f.settings.QuickSavePath;
    ASSERT_TRUE(f.run(
        [](TOptionForm &form) {
            // A folder under /proc cannot be made. OK reports it with a trailing slash added and
            // keeps the old path.
            typeInto(form.Edit1, "/proc/orvex-nowhere/shots");
            // These two changes show that the rest of the record is still stored despite the
            // folder error.
            form.CheckBox3->setChecked(false);
            form.CheckBox4->setChecked(true);
        },
        true));
    EXPECT_EQ(f.host.errors, QStringList("Cannot create such /proc/orvex-nowhere/shots/ directory."));
    EXPECT_EQ(f.settings.QuickSavePath, old);
    // Everything else was stored and applied.
    EXPECT_FALSE(f.settings.SoundOn);
    EXPECT_TRUE(f.settings.QuickSaving);
    EXPECT_TRUE(f.host.calls.contains("applyMenus"));
}

TEST(OptionForm, ANewFolderIsMadeAndStoredWithItsSlash)
{
    Fixture f;
    const QString wanted = f.temp.path() + "/new/deeper";
    // Two missing levels are made in one step, and the stored path gains a trailing slash.
    ASSERT_TRUE(f.run([&](TOptionForm &form) { typeInto(form.Edit1, wanted); }, true));
    EXPECT_TRUE(f.host.errors.isEmpty());
    EXPECT_EQ(f.settings.QuickSavePath, wanted + "/");
    EXPECT_TRUE(QDir(wanted).exists());
}

TEST(OptionForm, SetPathUsesTheFolderChooser)
{
    Fixture f;
    // The chooser's folder gets a slash appended in the path field. The dialog is cancelled
    // because only the field is checked.
    f.choosers->folders.push_back("/srv/pictures");
    f.run([](TOptionForm &form) { QTest::mouseClick(form.SpeedButton4, Qt::LeftButton); }, false);
    EXPECT_EQ(f.choosers->folderTitles, QStringList("Choose a folder"));
    EXPECT_EQ(f.form.Edit1->text(), QString("/srv/pictures/"));
}

TEST(OptionForm, ANewCaptureHotKeyIsRegisteredInPlaceOfPrintScreen)
{
    Fixture f;
    // Id 1001 is the desktop capture key, registered on Print Screen by the fixture's constructor.
    ASSERT_EQ(f.fp.hotKeys->registered.value(1001).key, VkSnapshot);
    ASSERT_TRUE(f.run(
        [](TOptionForm &form) {
            choose(row(form, 1).combo, 1); // "A"
            row(form, 1).ctrl->setChecked(true);
        },
        true));
    EXPECT_EQ(f.settings.HotKeyName[0], QString("A"));
    EXPECT_EQ(f.settings.HotKeyModifiers[0], 2);
    // Only row 1 changed, so only it is replaced. Ctrl is modifier value 2 in the record and
    // HotKeyMod::Control on the platform.
    EXPECT_EQ(f.host.calls.filter("replaceHotKeys"), QStringList("replaceHotKeys 1"));
    const FakeHotKeys::Key desktop = f.fp.hotKeys->registered.value(1001);
    EXPECT_EQ(desktop.key, 'A');
    EXPECT_EQ(desktop.modifiers, HotKeyMod::Control);
    // Print Screen alone no longer belongs to any id; Alt+Print Screen still does.
    for (auto it = f.fp.hotKeys->registered.cbegin(); it != f.fp.hotKeys->registered.cend(); ++it) {
        if (it->key == VkSnapshot) {
            EXPECT_EQ(it.key(), 1002);
        }
    }
}

TEST(OptionForm, MenuListsGiveTheirBits)
{
    Fixture f;
    ASSERT_TRUE(f.run(
        [](TOptionForm &form) {
            // "Options" and "Exit" of the general menu cannot be unchecked.
            for (int i : {9, 14}) {
                // These two items lack the checkable flag and stay checked.
                EXPECT_FALSE(form.CheckListBox1->item(i)->flags() & Qt::ItemIsUserCheckable);
                EXPECT_EQ(form.CheckListBox1->item(i)->checkState(), Qt::Checked);
            }
            form.CheckListBox1->item(2)->setCheckState(Qt::Unchecked);  // "Hunter"
            form.CheckListBox1->item(13)->setCheckState(Qt::Unchecked); // "About"
            form.CheckListBox2->item(5)->setCheckState(Qt::Unchecked);  // "Send e-mail"
            form.CheckListBox2->item(11)->setCheckState(Qt::Unchecked); // "Exit"
        },
        true));
    // List positions are not bit numbers. The four unchecked items clear bits 2, 12, 18 and 25 of
    // MenuDefault, and every other bit keeps its default.
    EXPECT_EQ(f.settings.MenuItemShown, MenuDefault & ~((1u << 2) | (1u << 12) | (1u << 18) | (1u << 25)));
}

TEST(OptionForm, ShowingFixesAStrayStyleAndDropsAnUnloadableCursor)
{
    Fixture f;
    // Style 9 is not in the drop-down, and the cursor file holds no cursor. Showing the dialog
    // corrects both in the record.
    f.settings.FrameStyle = 9;
    f.settings.CustomCursor = true;
    f.settings.WithCursor = true;
    f.settings.CursorFile = f.writeFile("broken.cur", "not a cursor");
    // A green capture picture lies under the preview, so any pixel the cursor does not cover reads
    // green.
    f.host.preview.captureImage = QImage(300, 200, QImage::Format_RGB32);
    f.host.preview.captureImage.fill(qRgb(10, 200, 30));
    f.run(
        [](TOptionForm &form) {
            EXPECT_EQ(form.ComboBox1->currentText(), QString("Solid"));
            // The thread's cursor is drawn with its own hot spot at (71, 56).
            const QImage preview = form.findChild<OptionPreviewPanel *>("Panel3")->picture();
            // The blue cursor's hot spot (3, 5) puts its top-left at (68, 51). The pixel (67, 51)
            // lies just left of it and shows the capture.
            EXPECT_EQ(preview.pixel(71 - 3, 56 - 5), qRgb(0, 0, 255));
            EXPECT_EQ(preview.pixel(71 - 4, 56 - 5), qRgb(10, 200, 30));
            EXPECT_EQ(preview.pixel(0, 0), qRgb(10, 200, 30));
        },
        false);
    // Both changes stay although the dialog was cancelled.
    EXPECT_EQ(f.settings.FrameStyle, 0);
    EXPECT_FALSE(f.settings.CustomCursor);
}

TEST(OptionForm, ChangeLoadsACursorFileOrSaysItIsCorrupt)
{
    Fixture f;
    f.settings.WithCursor = true;
    const QString good = f.writeFile("good.cur", cursorFile(16, QPoint(7, 9), qRgb(255, 0, 0)));
    // The first chosen file is rejected with one error and no custom cursor. The second is a
    // 16-pixel red cursor with hot spot (7, 9).
    f.choosers->files = {f.writeFile("bad.cur", QByteArray(40, '\x01')), good};
    ASSERT_TRUE(f.run(
        [](TOptionForm &form) {
            EXPECT_TRUE(form.SpeedButton1->isEnabled());
            QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
            EXPECT_FALSE(form.readControls().ChosenCustomCursor);
            QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
            const QImage preview = form.findChild<OptionPreviewPanel *>("Panel3")->picture();
            // Hot spot (7, 9) drawn at (71, 56) puts the top-left at (64, 47). The pixel left of
            // it is white, since no capture picture is given here.
            EXPECT_EQ(preview.pixel(71 - 7, 56 - 9), qRgb(255, 0, 0));
            EXPECT_EQ(preview.pixel(71 - 8, 56 - 9), qRgb(255, 255, 255));
            // Turning the cursor box off disables the change button. The second click turns it
            // back on, so OK stores the custom cursor.
            form.CheckBox1->click();
            EXPECT_FALSE(form.SpeedButton1->isEnabled());
            form.CheckBox1->click();
        },
        true));
    EXPECT_EQ(f.host.errors, QStringList("Corrupt file. Try another one."));
    EXPECT_TRUE(f.settings.CustomCursor);
    EXPECT_EQ(f.settings.CursorFile, good);
    EXPECT_EQ(QPoint(f.settings.HotSpotX, f.settings.HotSpotY), QPoint(7, 9));
    EXPECT_TRUE(f.host.calls.contains("loadCaptureCursor " + good));
}

TEST(OptionForm, ColourButtonsStartFromTheRecordThenFromTheirLastColour)
{
    Fixture f;
    f.settings.BackgroundColor = 0x112233;
    // Answers for three colour requests: a colour, a cancel, then a colour for the text border
    // button.
    f.choosers->colours = {Colour(0x445566), std::nullopt, Colour(0x0000AA)};
    ASSERT_TRUE(f.run(
        [](TOptionForm &form) {
            QTest::mouseClick(form.BSetColorBack, Qt::LeftButton);
            QTest::mouseClick(form.BSetColorBack, Qt::LeftButton); // cancelled
            QTest::mouseClick(form.SpeedButton7, Qt::LeftButton);
            EXPECT_EQ(form.findChild<OptionPreviewPanel *>("Panel3")->background(), Colour(0x445566));
            EXPECT_EQ(form.findChild<OptionTextSample *>("Shape2")->pen(), Colour(0x0000AA));
        },
        true));
    // The first background request starts at the record's 0x112233 and the second at the colour
    // just chosen. The text border button starts at 0x000000, and the cancelled request changed
    // nothing.
    EXPECT_EQ(f.choosers->colourStarts, (QVector<Colour>{0x112233, 0x445566, 0x000000}));
    EXPECT_EQ(f.settings.BackgroundColor, Colour(0x445566));
    EXPECT_EQ(f.settings.DefaultTextBorderColor, Colour(0x0000AA));
    EXPECT_TRUE(f.host.calls.contains("setBackgroundColour 445566"));
}

TEST(OptionForm, OkAppliesInOrder)
{
    Fixture f;
    ASSERT_TRUE(f.run(
        [](TOptionForm &form) {
            form.CheckUndo->setChecked(false);
            choose(row(form, 3).combo, 6); // "G"
            form.CSpinEdit5->setValue(222);
            QTest::mouseClick(form.findChild<QButtonGroup *>()->button(0), Qt::LeftButton);
        },
        true));
    QStringList calls = f.host.calls;
    // The first call is the folder step. The rest must come in this order: history, the one
    // changed hot-key row, text field width, menus, and the focus request last.
    calls.removeFirst(); // the folder
    EXPECT_EQ(calls, QStringList({"history 0 10 reset", "replaceHotKeys 3", "setTextFieldWidth 222", "applyMenus",
                                  "focusTextField"}));
}

TEST(OptionForm, EnterAndEscInASpinBoxOnlyMoveTheFocus)
{
    Fixture f;
    f.run(
        [](TOptionForm &form) {
            form.CSpinDelay->setFocus();
            // Return moves focus to OK and Escape moves it to Cancel, and the dialog stays open on
            // either key.
            QTest::keyClick(form.CSpinDelay, Qt::Key_Return);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.focusWidget(), form.Button1);
            form.CSpinEdit3->setFocus();
            QTest::keyClick(form.CSpinEdit3, Qt::Key_Escape);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.focusWidget(), form.Button2);
        },
        false);
}

// Not a check: writes a picture of every page where ORVEX_SCREENSHOTS names a
// folder, to look at the layout.
TEST(OptionForm, Screenshots)
{
    const QString dir = qEnvironmentVariable("ORVEX_SCREENSHOTS");
    // Runs only when the variable names a folder; otherwise the test is reported as skipped.
    if (dir.isEmpty())
        GTEST_SKIP() << "ORVEX_SCREENSHOTS not set";
    Fixture f;
    f.settings.WithCursor = true;
    f.host.preview.captureImage = QImage(400, 300, QImage::Format_RGB32);
    // A smooth colour ramp under the preview, so the cursor and the layout stand out in the
    // pictures.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            f.host.preview.captureImage.setPixel(x, y, qRgb(40 + x / 3, 90 + y / 4, 160));
    f.run(
        [&](TOptionForm &form) {
            for (int i = 0; i < form.NavTree->topLevelItemCount(); ++i) {
                form.NavTree->setCurrentItem(form.NavTree->topLevelItem(i));
                // One PNG per navigation node, named by its index.
                form.grab().save(QStringLiteral("%1/options-%2.png").arg(dir).arg(i));
            }
        },
        false);
}

TEST(OptionForm, TheHotKeysPageSaysWhatTheKeysDoOnThisDesktop)
{
    Fixture f;
    // Keys grabbed on the whole desktop: nothing to explain.
    EXPECT_TRUE(f.form.HotKeysNote->isHidden());
    // A Wayland desktop without global keys: bind keys to second starts.
    f.fp.platform.capabilities.grabsKeysGlobally = false;
    f.fp.platform.capabilities.secondStartHandsOver = true;
    // connectTo is called again so the form rereads the changed capabilities and rewrites the
    // note.
    f.form.connectTo(f.fp.platform, f.host);
    EXPECT_FALSE(f.form.HotKeysNote->isHidden());
    EXPECT_TRUE(f.form.HotKeysNote->text().contains(QStringLiteral("\"orvex /c\"")));
    EXPECT_TRUE(f.form.HotKeysNote->text().contains(QStringLiteral("do nothing here")));
    f.fp.platform.capabilities.keysThroughDesktop = true;
    f.form.connectTo(f.fp.platform, f.host);
    EXPECT_TRUE(f.form.HotKeysNote->text().contains(QStringLiteral("asks once")));
}

// The text recognition row lists the installed languages, takes several
// joined by "+", says what is missing beside it, and stores only a name of
// language data: a half-typed one keeps the stored language.
TEST(OptionForm, TheTextRecognitionLanguageIsChosenOrTypedAndChecked)
{
    const struct {
        const char *typed;
        const char *shownHint; // empty: none shown
        const char *stored;
    } cases[] = {
        {"deu", "", "deu"},          {"eng+deu", "", "eng+deu"}, {"fra", "missing fra", "fra"},
        {"eng+", "missing ", "eng"}, {"../eng", "", "eng"}, // the box takes no dot nor leading slash: "eng" is left
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Fixture f;
        QStringList items;
        QString hint;
        bool hintShown = true;
        ASSERT_TRUE(f.run(
            [&](TOptionForm &form) {
                for (int i = 0; i < form.ComboOcr->count(); ++i)
                    items << form.ComboOcr->itemText(i);
                typeInto(form.ComboOcr->lineEdit(), QString::fromLatin1(c.typed));
                hint = form.LabelOcrHint->text();
                hintShown = !form.LabelOcrHint->isHidden();
            },
            true));
        EXPECT_EQ(items, QStringList({"deu", "eng"}));
        EXPECT_EQ(hint, QString::fromLatin1(c.shownHint));
        // The hint label is visible exactly when the expected hint is not empty.
        EXPECT_EQ(hintShown, *c.shownHint != 0);
        EXPECT_EQ(f.settings.OcrLanguage, QString::fromLatin1(c.stored));
    }
}
