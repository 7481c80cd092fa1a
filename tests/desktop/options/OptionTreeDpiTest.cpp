#include "options/OptionForm.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace orvex;

namespace {

// This executable's private desktop runs at 144 DPI, as a user's scaled
// desktop does, and the scale is rounded to a whole one as the program
// rounds it; both before the application starts.
const bool kDpi144 = [] {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    return std::system("echo 'Xft.dpi: 144' | xrdb -merge") == 0;
}();

} // namespace

TEST(OptionTreeAt144Dpi, EveryPageNameFitsItsNode)
{
    ASSERT_TRUE(kDpi144);
    TOptionForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.devicePixelRatio(), 2.0) << "the desktop is not scaled";
    const int room = form.NavTree->viewport()->width();
    for (int i = 0; i < form.NavTree->topLevelItemCount(); ++i) {
        const QModelIndex index = form.NavTree->model()->index(i, 0);
        EXPECT_LE(form.NavTree->sizeHintForIndex(index).width(), room)
            << form.NavTree->topLevelItem(i)->text(0).toStdString();
    }
    for (int i = 0; i < form.Pages->count(); ++i)
        EXPECT_LE(form.Pages->widget(i)->minimumSizeHint().width(), form.Pages->width()) << i;
}
