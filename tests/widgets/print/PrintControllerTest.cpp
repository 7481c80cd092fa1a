#include "PatternImage.h"
#include "widgets/FakeShellPort.h"

#include "print/FormPreview.h"
#include "print/PrintController.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// No print system answers: the tests print to PDF files only, and never
// ask the machine's own print system for its queues.
const bool kNoPrintSystem = qputenv("CUPS_SERVER", (QDir::tempPath() + "/orvex-no-print-system.sock").toLocal8Bit());

// Print to File on an A4 sheet at 600 dpi whose margins all differ.
struct PdfPrint {
    QTemporaryDir dir;
    TFormPreview preview;
    test::FakeMarkers<> marker;
    QVector<DialogMarker> &markers = marker.markers;
    QStringList errors;
    QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    PrintController print{preview, nullptr, marker};
    // What the preview does while it is open; OK by default.
    std::function<void(TFormPreview &)> inPreview;
    int previews = 0;

    PdfPrint()
    {
        print.ShowError = [this](const QString &text, bool) { errors << text; };
        print.PrintDialog = [this](QPrinter &p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            p.setResolution(600);
            p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 7, 11, 13),
                                        QPageLayout::Millimeter));
            return true;
        };
        print.RunPreview = [this](TFormPreview &f) {
            ++previews;
            EXPECT_EQ(markers.value(markers.size() - 1), DialogMarker::PrintPreview);
            f.show();
            if (inPreview)
                inPreview(f);
            if (f.isVisible())
                f.Button1->click();
            return f.result();
        };
    }

    // Drags the preview's picture by (dx, dy) preview pixels (the preview's
    // own tests drag with the mouse).
    static void drag(TFormPreview &f, QPoint by)
    {
        f.PaintBox1MouseDown(QPoint(3, 3));
        f.PaintBox1MouseMove(QPoint(3, 3) + by);
        f.PaintBox1MouseUp();
    }

    // The part `region` of the printed page, rendered at 600 dpi.
    QImage render(const QRect &region)
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (tool.isEmpty())
            return {};
        QProcess p;
        const auto n = [](int v) { return QString::number(v); };
        p.start(tool,
                {QStringLiteral("-r"), n(600), QStringLiteral("-x"), n(region.x()), QStringLiteral("-y"), n(region.y()),
                 QStringLiteral("-W"), n(region.width()), QStringLiteral("-H"), n(region.height()),
                 QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
        p.waitForFinished(60000);
        return QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
    }
};

// The smallest rectangle holding every pixel that is not white.
QRect inked(const QImage &page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

bool near(const QRect &a, const QRect &b)
{
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 &&
           std::abs(a.right() - b.right()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1;
}

// The picture read back from the middle of each printed block.
QImage sampled(const QImage &page, const QRectF &at, QSize pixels)
{
    QImage out(pixels, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            out.setPixel(x, y,
                         page.pixel(int(at.x() + (x + 0.5) * at.width() / pixels.width()),
                                    int(at.y() + (y + 0.5) * at.height() / pixels.height())));
    return out;
}

} // namespace

TEST(PrintController, PrintToFileLaysThePicturesOwnPixelsWhereThePreviewPutIt)
{
    PdfPrint p;
    const QImage picture = test::pattern(40, 30);
    p.inPreview = [](TFormPreview &f) {
        f.TrackBar1->setValue(100);
        PdfPrint::drag(f, QPoint(5000, 5000)); // into the far corner
    };
    p.print.print(picture);
    EXPECT_EQ(p.previews, 1);
    EXPECT_EQ(p.markers, (QVector<DialogMarker>{DialogMarker::PrintPreview, DialogMarker::None}));
    EXPECT_TRUE(p.errors.isEmpty()) << p.errors.join(QLatin1Char('\n')).toStdString();

    // The page layout's sheet and printable area at 600 dpi.
    const PageMetrics &page = p.print.LastPage;
    EXPECT_EQ(page.dpiX, 600);
    EXPECT_NEAR(page.paper.width(), 4960, 2);
    EXPECT_NEAR(page.printable.left(), 118, 1);                           // 5 mm
    EXPECT_NEAR(page.paper.width() - page.printable.right() - 1, 260, 3); // 11 mm
    // 40 x 30 at 96 dpi is 250 x 187 at 600, flush in the far corner of the
    // printable area (not the sheet less twice the left and top margins).
    const QRect target = p.print.LastTarget;
    EXPECT_EQ(target, QRect(page.printable.width() - 250, page.printable.height() - 187, 250, 187));

    // Rendered at the printer's resolution, around where it should be.
    const QRect expected = target.translated(page.printable.topLeft());
    const QRect region = expected.adjusted(-40, -40, 40, 40);
    const QImage rendered = p.render(region);
    if (rendered.isNull())
        GTEST_SKIP() << "pdftoppm is not installed; the PDF is not rendered";
    const QRect found = inked(rendered).translated(region.topLeft());
    EXPECT_TRUE(near(found, expected)) << found.x() << "," << found.y() << " " << found.width() << "x"
                                       << found.height();
    EXPECT_EQ(sampled(rendered, expected.translated(-region.topLeft()), picture.size()), picture);
}

TEST(PrintController, CancelAndEscPrintNothingAndTheSizeStaysForTheNextPrint)
{
    PdfPrint p;
    bool abortedWhileOpen = false;
    p.inPreview = [&](TFormPreview &f) {
        f.TrackBar1->setValue(250);
        abortedWhileOpen = p.print.abortPrinting();
    };
    p.print.print(test::pattern(40, 30));
    EXPECT_TRUE(abortedWhileOpen);
    EXPECT_FALSE(p.print.abortPrinting()); // nothing open any more
    EXPECT_FALSE(QFile::exists(p.pdf));

    p.inPreview = [](TFormPreview &f) { f.Button2->click(); };
    p.print.print(test::pattern(40, 30));
    EXPECT_FALSE(QFile::exists(p.pdf));
    EXPECT_EQ(p.markers.size(), 4);
    EXPECT_EQ(p.markers.last(), DialogMarker::None);

    // The next print opens at the size left last time.
    p.inPreview = [](TFormPreview &f) { EXPECT_EQ(f.TrackBar1->value(), 250); };
    p.print.print(test::pattern(40, 30));
    EXPECT_EQ(p.print.LastTarget, QRect(0, 0, 625, 467));
    EXPECT_TRUE(QFile::exists(p.pdf));
}

TEST(PrintController, ASecondPrintWhileOneRunsIsIgnored)
{
    PdfPrint p;
    int dialogs = 0;
    auto dialog = p.print.PrintDialog;
    p.print.PrintDialog = [&](QPrinter &printer) {
        ++dialogs;
        p.print.print(test::pattern(8, 8)); // Ctrl+P again
        return dialog(printer);
    };
    p.print.print(test::pattern(40, 30));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(p.previews, 1);
    EXPECT_FALSE(p.print.busy());
}

TEST(PrintController, ACancelledPrintDialogOrAnEmptyPictureOpensNoPreview)
{
    PdfPrint p;
    p.print.PrintDialog = [](QPrinter &) { return false; };
    p.print.print(test::pattern(40, 30));
    p.print.print(QImage());
    EXPECT_EQ(p.previews, 0);
    EXPECT_TRUE(p.markers.isEmpty());
}

TEST(PrintController, AFileThatCannotBeWrittenIsReported)
{
    PdfPrint p;
    p.pdf = p.dir.filePath(QStringLiteral("no-such-folder/page.pdf"));
    p.print.print(test::pattern(40, 30));
    ASSERT_EQ(p.errors.size(), 1);
    EXPECT_TRUE(p.errors[0].startsWith(QStringLiteral("Cannot create file "))) << p.errors[0].toStdString();
    EXPECT_FALSE(p.print.busy());
}
