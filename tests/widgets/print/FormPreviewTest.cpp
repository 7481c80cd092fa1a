/*
 * Shows a real TFormPreview for a picture on an A4 page and drives it with mouse and key events.
 * It checks widget geometry, labels and target(), the picture's rectangle in printable-area pixels
 * at 600 dpi. The printable area is 4760 printer pixels wide and shown 340 preview pixels wide, so
 * one preview pixel stands for 14 printer pixels. A drag of d preview pixels therefore moves the
 * target by 14·d. The slider's percentage sets the printed size and carries over to the next job,
 * while the position returns to the printable corner.
 */
#include "print/FormPreview.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// A printer with an A4 sheet at 600 dpi and 100-pixel margins all round.
PrintLayout a4Layout(QSize picture)
{
    // A 4960×7016 sheet with the printable rectangle 100 pixels in from each edge, giving
    // 4760×6816.
    const PageMetrics page{QSize(4960, 7016), QRect(100, 100, 4760, 6816), 600, 600};
    // The picture is taken at 96 dpi, so 320 pixels print as 320 × 600 / 96 = 2000.
    return makePrintLayout(page, picture, 96, 96, TFormPreview::scrollBoxSize());
}

QImage picture(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(200, 40, 90));
    return img;
}

struct ShownPreview {
    TFormPreview form;
    QWindow *window = nullptr;

    // The slider is set before the job, because its value persists across jobs.
    explicit ShownPreview(QSize pictureSize = QSize(320, 240))
    {
        form.TrackBar1->setValue(100);
        form.setPrintJob(a4Layout(pictureSize), picture(pictureSize));
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        window = form.windowHandle();
    }
    // A point of the picture in the window's coordinates.
    QPoint onPicture(QPoint inPicture) const { return form.PaintBox1->mapTo(&form, inPicture); }
    // Same mapping for any child widget; used for clicks away from the picture.
    QPoint inWindow(QWidget *w, QPoint at) const { return w->mapTo(&form, at); }
};

} // namespace

TEST(FormPreview, OpensWithThePageTheAreaAndThePictureAtItsCorner)
{
    ShownPreview p;
    TFormPreview &f = p.form;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Configuration of a screenshot's position and a size for printing"));
    EXPECT_EQ(f.size(), QSize(494, 439));
    EXPECT_EQ(f.ScrollBox1->size(), QSize(393, 385));
    EXPECT_EQ(f.Panel1->size(), QSize(354, 501));
    EXPECT_EQ(f.Shape1->geometry(), QRect(7, 7, 340, 486));
    // 2000×1500 printer pixels divided by 14 and truncated: 142×107.
    EXPECT_EQ(f.PaintBox1->geometry(), QRect(7, 7, 142, 107));
    EXPECT_EQ(f.Panel3->text(), QStringLiteral("100%"));
    EXPECT_EQ(f.Panel2->text(), QStringLiteral("X=0  Y=0"));
    EXPECT_EQ(f.Panel3->toolTip(), QStringLiteral("Size"));
    EXPECT_EQ(f.Panel2->toolTip(), QStringLiteral("Position"));
    EXPECT_EQ(f.Button1->text(), QStringLiteral("OK"));
    EXPECT_EQ(f.Button2->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(f.Button1->hasFocus());
    EXPECT_EQ(f.TrackBar1->minimum(), 10);
    EXPECT_EQ(f.TrackBar1->maximum(), 1000);
    EXPECT_EQ(f.TrackBar1->tickInterval(), 30);
    EXPECT_EQ(f.ScrollBox1->verticalScrollBar()->value(), 0);
}

TEST(FormPreview, DraggingWithTheMouseStopsFlushAtTheRightEdge)
{
    ShownPreview p;
    TFormPreview &f = p.form;
    QPoint at = p.onPicture(QPoint(70, 50));
    QTest::mousePress(p.window, Qt::LeftButton, {}, at);
    // In steps, as a hand moves, and well past the page's edge.
    for (int i = 0; i < 30; ++i) {
        at += QPoint(13, 0);
        QTest::mouseMove(p.window, at);
    }
    QTest::mouseRelease(p.window, Qt::LeftButton, {}, at);
    const QRect area = f.Shape1->geometry();
    // Dragged far past the edge, the box stops with its right edge flush with the area's.
    EXPECT_EQ(f.PaintBox1->geometry().left() + f.PaintBox1->width(), area.left() + area.width());
    EXPECT_EQ(f.PaintBox1->y(), area.top());
    // The x offset is clamped to 4760 − 2000 = 2760.
    EXPECT_EQ(f.target(), QRect(4760 - 2000, 0, 2000, 1500));
    EXPECT_EQ(f.Panel2->text(), QStringLiteral("X=2760  Y=0"));

    // A press elsewhere on the page moves nothing; the next drag starts
    // from where this one ended.
    QTest::mouseClick(p.window, Qt::LeftButton, {}, p.inWindow(f.Panel1, QPoint(20, 300)));
    EXPECT_EQ(f.target().topLeft(), QPoint(2760, 0));
    at = p.onPicture(QPoint(10, 10));
    QTest::mousePress(p.window, Qt::LeftButton, {}, at);
    QTest::mouseMove(p.window, at + QPoint(-20, 10));
    QTest::mouseRelease(p.window, Qt::LeftButton, {}, at + QPoint(-20, 10));
    // The new position is taken from the box in the preview. Flush right, it sat 340 − 142 = 198
    // pixels from the area's left. Moved 20 left and 10 down, that gives (198 − 20) × 14 = 2492
    // and 10 × 14 = 140.
    EXPECT_EQ(f.target().topLeft(), QPoint((198 - 20) * 14, 140));
}

TEST(FormPreview, TheLabelsSetTheSize)
{
    ShownPreview p;
    TFormPreview &f = p.form;
    struct Case {
        QLabel *label;
        int percent;
        QSize onPaper;
    } cases[] = {
        {f.Label3, 10, QSize(200, 150)},
        {f.Label2, 1000, QSize(4760, 3570)}, // 20000 x 15000 kept in shape on the page
        {f.Label1, 100, QSize(2000, 1500)},
    };
    for (const Case &c : cases) {
        // Moved first: a new size starts again at the printable corner.
        QPoint at = p.onPicture(QPoint(2, 2));
        QTest::mousePress(p.window, Qt::LeftButton, {}, at);
        QTest::mouseMove(p.window, at + QPoint(3, 4));
        QTest::mouseRelease(p.window, Qt::LeftButton, {}, at + QPoint(3, 4));
        // Each label sets the slider to its own percentage.
        QTest::mouseClick(c.label, Qt::LeftButton);
        EXPECT_EQ(f.TrackBar1->value(), c.percent);
        EXPECT_EQ(f.Panel3->text(), QString::number(c.percent) + QLatin1Char('%'));
        EXPECT_EQ(f.target(), QRect(QPoint(0, 0), c.onPaper)) << c.percent;
        // The preview box is the paper size divided by 14 and truncated, e.g. 200×150 gives 14×10.
        EXPECT_EQ(f.PaintBox1->size(), QSize(c.onPaper.width() / 14, c.onPaper.height() / 14)) << c.percent;
        EXPECT_EQ(f.PaintBox1->pos(), QPoint(7, 7));
        EXPECT_EQ(f.Panel2->text(), QStringLiteral("X=0  Y=0"));
    }
}

TEST(FormPreview, OkGivesWhereTheJobDrawsAndTheSizeStaysForTheNextPrint)
{
    int result = -1;
    {
        ShownPreview p;
        TFormPreview &f = p.form;
        QObject::connect(&f, &QDialog::finished, [&](int r) { result = r; });
        f.TrackBar1->setValue(50);
        const QPoint at = p.onPicture(QPoint(5, 5));
        QTest::mousePress(p.window, Qt::LeftButton, {}, at);
        QTest::mouseMove(p.window, at + QPoint(10, 20));
        QTest::mouseRelease(p.window, Qt::LeftButton, {}, at + QPoint(10, 20));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_FALSE(f.isVisible());
        // At 50% the picture prints as 1000×750; the drag of (10, 20) moves it to 140, 280.
        EXPECT_EQ(f.target(), QRect(140, 280, 1000, 750));

        // Shown again for another picture: the slider is where it was left,
        // the picture back at the corner.
        f.setPrintJob(a4Layout(QSize(64, 48)), picture(QSize(64, 48)));
        f.show();
        EXPECT_EQ(f.TrackBar1->value(), 50);
        EXPECT_EQ(f.Panel3->text(), QStringLiteral("50%"));
        EXPECT_EQ(f.target(), QRect(0, 0, 200, 150));
        // Esc belongs to the program's abort; the window itself stays.
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        // abortPrinting rejects the open preview and returns true; once it is aborted, a second
        // call returns false.
        EXPECT_TRUE(f.abortPrinting());
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_TRUE(f.aborted());
        EXPECT_FALSE(f.abortPrinting());
    }
}
