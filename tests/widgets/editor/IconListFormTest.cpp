#include "editor/IconListForm.h"

#include "IconTestFiles.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex;
using namespace orvex::testicons;

namespace {

auto none = [](int, int) { return false; };

struct Form {
    explicit Form(const QByteArray &data) : form(IconList(readIconSource(data)))
    {
        form.showError = [this](QWidget *, const QString &text) { shown << text; };
    }
    void show()
    {
        form.show();
        QApplication::processEvents(); // the listing's message comes after the window
    }
    TSelIconForm form;
    QStringList shown;
};

} // namespace

TEST(IconListForm, ListsEveryImageAndSelectsTheFirst)
{
    Form f(threeImageIcon());
    f.show();
    EXPECT_EQ(f.form.windowTitle(), QStringLiteral("Icon's list"));
    EXPECT_EQ(f.form.Label2->text(), QStringLiteral("This file contains 3 icons."));
    EXPECT_EQ(f.form.Label1->text(), QStringLiteral("Select one image."));
    EXPECT_EQ(f.form.Button1->text(), QStringLiteral("OK"));
    EXPECT_TRUE(f.form.Button1->isDefault());
    EXPECT_EQ(f.form.Button2->text(), QStringLiteral("Cancel"));
    const QAbstractItemModel *model = f.form.ListBox1->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("32x32 256 colors"));
    EXPECT_EQ(f.form.ListBox1->visualRect(model->index(1, 0)).height(), TSelIconForm::ItemHeight);
    EXPECT_EQ(f.form.ListBox1->currentIndex().row(), 0);
    EXPECT_TRUE(f.form.ListBox1->selectionModel()->isSelected(model->index(0, 0)));
    EXPECT_TRUE(f.shown.isEmpty());

    // A row painted shows its picture with the text beside it.
    const QImage shot = f.form.ListBox1->viewport()->grab().toImage();
    const QRect row = f.form.ListBox1->visualRect(model->index(0, 0));
    // The 16 x 16 picture (its palette is all black) at 4, 0 on white.
    EXPECT_EQ(shot.pixelColor(row.left() + 4 + 3, row.top() + 3).rgb(), 0xFF000000u);
    EXPECT_EQ(shot.pixelColor(row.left() + 4 + 15, row.top() + 15).rgb(), 0xFF000000u);
    EXPECT_EQ(shot.pixelColor(row.left() + 2, row.top() + 3).rgb(), 0xFFFFFFFFu);
    EXPECT_EQ(shot.pixelColor(row.left() + 4 + 3, row.top() + 30).rgb(), 0xFFFFFFFFu);
    bool blueText = false;
    for (int y = row.top(); y < row.bottom(); ++y)
        for (int x = row.left() + 4 + 16 + 8; x < row.right(); ++x)
            blueText = blueText || shot.pixelColor(x, y).rgb() == 0xFF0000FFu;
    EXPECT_TRUE(blueText);

    // OK takes the chosen image, by its directory entry.
    f.form.ListBox1->setCurrentIndex(model->index(2, 0));
    f.form.Button1Click();
    EXPECT_EQ(f.form.result(), QDialog::Accepted);
    EXPECT_EQ(f.form.chosenIndex(), 2);
    ASSERT_TRUE(f.form.chosenIcon());
    EXPECT_EQ(f.form.chosenPicture().size(), QSize(48, 48));
    EXPECT_EQ(f.form.chosenPicture().format(), QImage::Format_ARGB32);
    EXPECT_EQ(model->rowCount(), 0) << "the list is cleared";
}

TEST(IconListForm, LargeImagesAreScaledDownSoThatEveryRowShowsItsText)
{
    // 256 x 256, 16 x 16 and a wide 200 x 20 image: each row shows its
    // picture inside a box of the row's height and its blue text beside it,
    // inside the list.
    QImage big(256, 256, QImage::Format_ARGB32);
    big.fill(qRgb(255, 0, 0));
    QImage wide(200, 20, QImage::Format_ARGB32);
    wide.fill(qRgb(0, 160, 0));
    auto black = [](int, int) { return 0u; };
    Form f(iconFile(1, {pngImage(big), dib(16, 16, 4, black, none), pngImage(wide)}));
    f.show();
    const QAbstractItemModel *model = f.form.ListBox1->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("256x256 High colors"));
    const QImage shot = f.form.ListBox1->viewport()->grab().toImage();
    const int box = TSelIconForm::ItemHeight;
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const QRect row = f.form.ListBox1->visualRect(model->index(r, 0));
        ASSERT_EQ(row.height(), box);
        ASSERT_LE(row.right(), shot.width() - 1);
        // The picture stays in its box: nothing of it right of the box (the
        // selected row's dotted frame on the row's edge left out).
        int rightmost = -1, blue = 0;
        for (int y = row.top() + 1; y < row.bottom(); ++y) {
            for (int x = row.left() + 1; x < row.right(); ++x) {
                const QRgb c = shot.pixel(x, y);
                if (c == qRgb(255, 0, 0) || c == qRgb(0, 160, 0) || c == qRgb(0, 0, 0))
                    rightmost = std::max(rightmost, x);
                else if (qBlue(c) == 255 && qRed(c) < 128 && qGreen(c) < 128)
                    ++blue;
            }
        }
        EXPECT_GE(rightmost, row.left() + 4);
        EXPECT_LT(rightmost, row.left() + 4 + box);
        EXPECT_GT(blue, 20) << "the row's text is in sight";
    }
    // The large picture fills its box, scaled as a whole.
    const QRect first = f.form.ListBox1->visualRect(model->index(0, 0));
    EXPECT_EQ(shot.pixel(first.left() + 4 + 2, first.top() + 2), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(first.left() + 4 + box - 3, first.top() + box - 3), qRgb(255, 0, 0));
    // On a screen of two device pixels per pixel the box holds twice the
    // pixels: 256 x 256 is made 96 x 96, 200 x 20 is made 96 x 8.
    const auto *rows = qobject_cast<const IconListModel *>(model);
    ASSERT_NE(rows, nullptr);
    const QImage sharp = rows->rowPicture(0, box, 2.0);
    EXPECT_EQ(sharp.size(), QSize(96, 96));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(48, 48));
    EXPECT_EQ(rows->rowPicture(2, box, 2.0).deviceIndependentSize(), QSizeF(48, 4));
    // Choosing it still takes the image at its own size.
    f.form.Button1Click();
    EXPECT_EQ(f.form.chosenPicture().size(), QSize(256, 256));
}

TEST(IconListForm, EarlyStopShowsTheMessageAndSelectsNothing)
{
    auto v = [](int, int) { return 0u; };
    Form f(iconFile(1, {dib(4, 4, 4, v, none), dib(4, 4, 16, v, none), dib(4, 4, 8, v, none)}));
    f.show();
    EXPECT_EQ(f.shown, QStringList({iconmsg::sixteenBits}));
    EXPECT_EQ(f.form.ListBox1->model()->rowCount(), 1);
    EXPECT_FALSE(f.form.ListBox1->selectionModel()->hasSelection());

    // OK without a selection: the message, and the window still closes as OK
    // with nothing taken.
    f.form.Button1Click();
    EXPECT_EQ(f.shown.last(), iconmsg::noSelection);
    EXPECT_EQ(f.form.result(), QDialog::Accepted);
    EXPECT_FALSE(f.form.chosenIcon());
    EXPECT_EQ(f.form.chosenIndex(), -1);
}

TEST(IconListForm, CancelAndEscapeTakeNothing)
{
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        Form f(threeImageIcon());
        f.show();
        if (escape)
            QTest::keyClick(f.form.ListBox1, Qt::Key_Escape);
        else
            f.form.Button2->click();
        EXPECT_EQ(f.form.result(), QDialog::Rejected);
        EXPECT_FALSE(f.form.chosenIcon());
        EXPECT_EQ(f.form.ListBox1->model()->rowCount(), 0);
    }
}

TEST(IconListForm, UnreadableFileLeavesTheListEmpty)
{
    TSelIconForm form(IconList::fromFile(QStringLiteral("/nonexistent/file.ico")));
    QStringList shown;
    form.showError = [&](QWidget *, const QString &text) { shown << text; };
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(shown, QStringList({iconmsg::cannotOpen}));
    EXPECT_EQ(form.ListBox1->model()->rowCount(), 0);
}

TEST(IconListForm, ThousandsOfEntriesShowOnlyTheirVisibleRows)
{
    // 65535 entries, each a 1024 x 1024 picture: listed from their headers;
    // painting decodes the rows in view.
    QFile file(QStringLiteral(ORVEX_SOURCE_DIR "/tests/data/icons/65535-entries-one-bitmap.cur"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Form f(file.readAll());
    f.show();
    ASSERT_EQ(f.form.ListBox1->model()->rowCount(), 65535);
    EXPECT_TRUE(f.shown.isEmpty());
    f.form.ListBox1->scrollToBottom();
    const QImage shot = f.form.ListBox1->viewport()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    f.form.ListBox1->setCurrentIndex(f.form.ListBox1->model()->index(65534, 0));
    f.form.Button1Click();
    EXPECT_EQ(f.form.chosenIndex(), 65534);
    EXPECT_EQ(f.form.chosenPicture().size(), QSize(1024, 1024));
}
