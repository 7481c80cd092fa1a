#include "editor/EditorForm.h"
#include "editor/toolbox/StatusLabel.h"
#include "editor/toolbox/ToolScrollArea.h"
#include "editor/toolbox/StatusPanel.h"
#include "editor/toolbox/ToolButtonPanel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

TEST(ToolboxFit, LowScreensShortenTheWindowAndWidenItForTheScrollBar)
{
    TEditorForm form;
    const QSize collapsed(114, 152), expanded(114, 468);
    // A 1440 x 900 screen at scale 2 leaves 720 x 437 above the taskbar.
    EXPECT_EQ(form.fittedBoundsSize(collapsed, QSize(720, 437)), collapsed);
    EXPECT_EQ(form.fittedBoundsSize(expanded, QSize(1600, 874)), expanded) << "where it fits nothing changes";
    form.SpeedButShowEditorClick();
    ASSERT_TRUE(form.isExpanded());
    const int bar = form.toolsScroll()->verticalScrollBar()->sizeHint().width();
    EXPECT_GT(bar, 0);
    EXPECT_EQ(form.fittedBoundsSize(expanded, QSize(720, 437)), QSize(114 + bar, 437));
    EXPECT_EQ(form.fittedBoundsSize(expanded, QSize(1600, 468)), expanded);
}

TEST(ToolboxFit, FrameIsMovedBackOnTheScreen)
{
    const QRect screen(0, 0, 720, 437);
    const struct {
        QRect frame;
        QPoint want;
    } cases[] = {
        {QRect(20, 20, 114, 300), QPoint(20, 20)},     // inside: the user's place is kept
        {QRect(20, 20, 127, 437), QPoint(20, 0)},      // as high as the screen: to the top
        {QRect(650, 300, 114, 152), QPoint(606, 285)}, // past the right and bottom edges
        {QRect(-30, -5, 114, 152), QPoint(0, 0)},      // past the left and top edges
        {QRect(20, 20, 900, 500), QPoint(0, 0)},       // larger than the screen: its top-left corner shows
    };
    for (const auto &c : cases)
        EXPECT_EQ(TEditorForm::keptOnScreen(c.frame, screen), c.want) << c.frame.x() << "," << c.frame.y();
}

TEST(ToolboxFit, ToolsScrollOnlyWhenTheirHeightDoesNotFit)
{
    TEditorForm form;
    form.SpeedButShowEditorClick();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    TToolScrollArea *area = form.toolsScroll();
    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "at 96 PPI the expanded toolbox needs no scrolling";
    EXPECT_EQ(form.toolsArea()->width(), area->viewport()->width());

    // On a screen 300 high (as the window is fitted there, without the
    // offscreen platform's missing frame) the tools keep their least height
    // and scroll, and the wider window keeps them clear of the scroll bar.
    form.setFixedSize(form.fittedBoundsSize(form.boundsSize(), QSize(720, 300)));
    QApplication::processEvents();
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_GE(form.toolsArea()->height(), form.toolsArea()->minimumSizeHint().height());
    EXPECT_LE(form.toolsArea()->width(), area->viewport()->width()) << "nothing hides under the scroll bar";
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    const QPoint redo = form.historyBar()->ButRedo->mapTo(area->viewport(), QPoint(0, 0));
    EXPECT_TRUE(area->viewport()->rect().contains(QRect(redo, form.historyBar()->ButRedo->size())))
        << "scrolled into reach";
}

TEST(ToolboxFit, StatusTextFitsTheLineAtNinetySixPpi)
{
    TEditorForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.PPI, 96);
    auto *status = qobject_cast<TStatusLabel *>(form.statusPanel()->StatusCaption);
    ASSERT_NE(status, nullptr);
    for (const char *text : {" Line and others", " Shape", " From clipboard", " 1600 x 1200"}) {
        form.setStatusText(QString::fromLatin1(text));
        EXPECT_EQ(status->shownText(), QString::fromLatin1(text)) << "whole: " << text;
        EXPECT_LE(QFontMetricsF(status->shownFont()).horizontalAdvance(status->shownText()),
                  status->contentsRect().width())
            << text;
    }
    form.setStatusText(QStringLiteral(" Shape"));
    EXPECT_EQ(status->shownFont().pointSizeF(), status->font().pointSizeF()) << "short texts keep the font";

    // Past the smallest font the text is shortened, never spilled.
    form.setStatusText(QStringLiteral(" A status text far too long for any toolbox"));
    EXPECT_EQ(status->shownFont().pointSizeF(), TStatusLabel::kMinPointSize);
    EXPECT_TRUE(status->shownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(form.statusText(), QStringLiteral(" A status text far too long for any toolbox"));
}
