#include "print/FormPreview.h"
#include "print/PrintController.h"
#include "widgets/FakeShellPort.h"

#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Every widget of this executable runs at twice the size (set before the
// application starts).
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");
// No print system answers: this test prints to a PDF file only.
const bool kNoPrintSystem = qputenv("CUPS_SERVER", (QDir::tempPath() + "/orvex-no-print-system.sock").toLocal8Bit());

} // namespace

TEST(PrintScale, APicturesPixelsAreTheScreensDevicePixels)
{
    ASSERT_TRUE(kScaled);
    // 192 device pixels to the inch: a capture of 384 x 192 pixels covers
    // two inches by one on the screen, and on paper.
    EXPECT_EQ(screenPixelsPerInch(nullptr), 192);

    QTemporaryDir dir;
    TFormPreview preview;
    test::FakeMarkers<> markers;
    PrintController print(preview, nullptr, markers);
    print.PrintDialog = [&](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath(QStringLiteral("scaled.pdf")));
        p.setResolution(600);
        return true;
    };
    QImage shown;
    print.RunPreview = [&](TFormPreview &f) {
        f.show();
        // The preview draws the picture sharp at the screen's own pixels.
        shown = f.PaintBox1->grab().toImage();
        f.Button1->click();
        return f.result();
    };
    QImage picture(384, 192, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    print.print(picture);
    EXPECT_EQ(print.LastTarget.size(), QSize(1200, 600));
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), preview.PaintBox1->size() * 2);
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(10, 20, 30));
}
