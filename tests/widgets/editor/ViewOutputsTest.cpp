// The capture view's Save, Copy, Print and Send e-mail hand its selection to
// the PictureOutputs, with what comes before and after each, in order.

#include "widgets/FakePictureOutputs.h"
#include "widgets/ViewHarness.h"

#include "editor/TextBox.h"
#include "editor/ViewOutputs.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

struct RecordingOutputsShell : ViewOutputsShell {
    QStringList *log = nullptr;
    void bringToForeground() override { *log << QStringLiteral("foreground"); }
    void activateEditor() override { *log << QStringLiteral("editor"); }
    void afterViewSave() override { *log << QStringLiteral("after save"); }
};

struct OutputsFixture : test::ViewHarness<> {
    test::FakePictureOutputs outputs;
    QStringList log;
    RecordingOutputsShell outputsShell;
    std::unique_ptr<CaptureViewOutputs> viewOutputs;

    OutputsFixture()
    {
        createView(QSize(320, 220));
        outputsShell.log = &log;
        outputs.onSend = [this](const QString &way) { log << way; };
        viewOutputs = std::make_unique<CaptureViewOutputs>(settings, *view, outputs, outputsShell);
    }
    ~OutputsFixture() { view->endView(); }
    // An ellipse over part of the picture: the copy differs from the
    // rectangle the option dialogs preview.
    void selectEllipse()
    {
        editor.pressShapeButton(SelectionShape::Ellipse);
        drag(QPoint(40, 30), QPoint(140, 110));
        ASSERT_TRUE(session.View.selection.PartSelected);
    }
    // A text typed into the Text tool's box, the box still open.
    void typeText()
    {
        settings.TextWidth = 120;
        editor.pressToolButton(ToolButton::Text);
        click(QPoint(60, 80));
        TTextEdit *edit = view->textBox().Edit1();
        ASSERT_TRUE(edit->isVisible());
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("typed"));
    }
};

} // namespace

TEST(ViewOutputs, EachCommandSendsTheSelectionAsTheCaptureViewsWithWhatComesAroundIt)
{
    OutputsFixture f;
    f.showDesktop(QSize(320, 220));
    f.selectEllipse();
    const QImage selection = f.view->CopySelection();
    ASSERT_FALSE(selection.isNull());

    const struct {
        void (CaptureViewOutputs::*command)();
        bool quickSaving;
        QStringList log;
    } cases[] = {
        {&CaptureViewOutputs::SaveItem2Click, true, {"foreground", "saveQuickly", "after save"}},
        {&CaptureViewOutputs::SaveItem2Click, false, {"foreground", "saveWithDialog", "after save"}},
        {&CaptureViewOutputs::CopyItem2Click, false, {"copy", "editor"}},
        {&CaptureViewOutputs::PrintItem2Click, false, {"print"}},
        // Mail always saves quickly, whatever the setting says: the mail
        // controller's business, not the view's.
        {&CaptureViewOutputs::SendmailClick, false, {"foreground", "mail", "after save"}},
    };
    for (const auto &c : cases) {
        f.settings.QuickSaving = c.quickSaving;
        f.log.clear();
        f.outputs.sent.clear();
        ((*f.viewOutputs).*c.command)();
        SCOPED_TRACE(c.log.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(f.log, c.log);
        ASSERT_EQ(f.outputs.sent.size(), 1u);
        EXPECT_EQ(f.outputs.last().from, PictureSource::CaptureView);
        EXPECT_EQ(f.outputs.last().picture, selection);
    }
}

// The save dialog's option dialogs show the capture over the selection's
// rectangle; the picture is cut to the ellipse only once they are confirmed.
TEST(ViewOutputs, SaveWithTheDialogsCutsTheSelectionOnlyWhenConfirmed)
{
    OutputsFixture f;
    f.showDesktop(QSize(320, 220));
    f.selectEllipse();
    f.settings.QuickSaving = false;
    int cuts = 0;
    f.outputs.dialogConfirmed = [&] { return false; };
    f.viewOutputs->SaveItem2Click();
    ASSERT_EQ(f.outputs.sent.size(), 1u);
    EXPECT_TRUE(f.outputs.last().picture.isNull()) << "cut although the dialogs were cancelled";
    EXPECT_EQ(f.outputs.last().preview, f.session.selectionPreview());
    EXPECT_NE(f.outputs.last().preview, f.view->CopySelection());

    f.outputs.dialogConfirmed = [&] {
        ++cuts;
        return true;
    };
    f.viewOutputs->SaveItem2Click();
    EXPECT_EQ(cuts, 1);
    EXPECT_EQ(f.outputs.last().picture, f.view->CopySelection());
}

// A text still open in its box goes out with the picture, whichever way
// it leaves, and the option dialogs preview it too.
TEST(ViewOutputs, AnOpenTextIsDrawnBeforeThePictureLeaves)
{
    const struct {
        const char *name;
        void (CaptureViewOutputs::*command)();
        bool quickSaving;
    } cases[] = {
        {"quick save", &CaptureViewOutputs::SaveItem2Click, true},
        {"save with the dialogs", &CaptureViewOutputs::SaveItem2Click, false},
        {"copy", &CaptureViewOutputs::CopyItem2Click, false},
        {"print", &CaptureViewOutputs::PrintItem2Click, false},
        {"mail", &CaptureViewOutputs::SendmailClick, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OutputsFixture f;
        f.showDesktop(QSize(320, 220));
        const QImage original = f.session.CaptureImage.copy();
        f.typeText();
        const int stepsBefore = f.session.History.undoCount();
        f.settings.QuickSaving = c.quickSaving;
        ((*f.viewOutputs).*c.command)();
        EXPECT_FALSE(f.view->textBox().Edit1()->isVisible()) << "the box was closed";
        EXPECT_NE(f.session.CaptureImage, original) << "the text was drawn";
        EXPECT_EQ(f.session.History.undoCount(), stepsBefore + 1) << "as one step";
        ASSERT_EQ(f.outputs.sent.size(), 1u);
        EXPECT_EQ(f.outputs.last().picture, f.session.CaptureImage);
        if (!c.quickSaving && c.command == &CaptureViewOutputs::SaveItem2Click)
            EXPECT_EQ(f.outputs.last().preview, f.session.CaptureImage);
    }
}

// Copy with nothing to copy (no capture) puts nothing anywhere and leaves
// the toolbox alone.
TEST(ViewOutputs, CopyWithoutAPictureDoesNothing)
{
    OutputsFixture f;
    f.viewOutputs->CopyItem2Click();
    EXPECT_TRUE(f.outputs.sent.empty());
    EXPECT_TRUE(f.log.isEmpty());
}
