/*
 * Checks the command-line help window: its title, its tool-window flag, a read-only memo in a
 * 13-pixel font holding exactly the list of switches, a fixed size that the memo fills, and that
 * closing only hides the window, so showing it again brings back the same text.
 */
#include "app/FormHelp.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

using namespace orvex;

TEST(FormHelp, ShowsTheSwitchesExactly)
{
    TFormHelp form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Command Line Help"));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
    ASSERT_NE(form.Memo1, nullptr);
    EXPECT_TRUE(form.Memo1->isReadOnly());
    EXPECT_EQ(form.Memo1->font().pixelSize(), 13);

    const QStringList expected{
        "  /?        to call the Command Line help",
        "  /f         to send to file ",
        "  /fa       to send to file an active window",
        "  /c        to capture the Desktop",
        "  /ca      to capture an active window",
        "  /x         to terminate this program",
        "  /s        to save the Screen's image into file",
        "  /tb       to include The Task Bar's area with capturing or sending",
        "  /cur     to include a cursor with capturing",
        "  /moff   to turn off the sound during capturing",
        "  /woff    not to show option window for saving",
        "  /d=      to capture with delay",
        "  /pl=     to capture the Desktop part (define the left point)",
        "  /pr=     to capture the Desktop part (define the right point)",
        "  /pt=     to capture the Desktop part (define the top point)",
        "  /pb=    to capture the Desktop part (define the bottom point)",
        "",
        "For more info look the Help (Overview-Command line)",
    };
    // Splitting on newlines gives 18 lines: 16 switches, an empty line and the pointer to the
    // Help; trailing spaces are part of each expected line.
    EXPECT_EQ(form.Memo1->toPlainText().split(u'\n'), expected);
}

TEST(FormHelp, ShownWithoutModalityAndOnlyHiddenWhenClosed)
{
    QWidget owner;
    // QPointer becomes null if the form is deleted, so the isNull check after close shows the
    // window was only hidden.
    QPointer<TFormHelp> form = new TFormHelp(&owner);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->size(), QSize(382, 312));
    EXPECT_EQ(form->Memo1->geometry(), form->rect());

    form->close();
    ASSERT_FALSE(form.isNull());
    EXPECT_FALSE(form->isVisible());
    form->show();
    EXPECT_TRUE(form->isVisible());
    // 17 newlines separate the same 18 lines after the window is shown again.
    EXPECT_EQ(form->Memo1->toPlainText().count(u'\n'), 17);
}
