// print_bench PICTURE [--printer NAME] [--runs N]
//
// What OK in the print preview costs: the picture drawn at 100% on an A4
// sheet at 600 dpi, from the start of the page to the job handed over (the
// PDF file closed for Print to File; the spooled job given to CUPS for a
// queue).  Prints the median time, the PDF's size, and beside it the size
// of a level-9 PNG of the same pixels.
#include "output/PngWriter.h"
#include "print/PrintController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace orvex;

namespace {

void prepare(QPrinter &printer)
{
    printer.setResolution(600);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Point));
}

QRect okTarget(QPrinter &printer, const QImage &picture)
{
    const PrintLayout layout = makePrintLayout(pageMetrics(printer), picture.size(), 96, 96, QSize(393, 385));
    return QRect(QPoint(0, 0), printedSize(layout, 100));
}

// CPU time of the whole process, all threads, in milliseconds: steadier than
// the wall clock on a busy machine.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: print_bench PICTURE [--printer NAME] [--runs N]\n");
        return 2;
    }
    QString queue;
    int runs = 5;
    for (int i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--printer"))
            queue = args[i + 1];
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
    }
    const QImage picture = QImage(args[1]).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));

    std::vector<double> toFile, toFileCpu;
    for (int i = 0; i < runs; ++i) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        prepare(printer);
        const QRect target = okTarget(printer, picture);
        QElapsedTimer t;
        const double cpu = cpuMs();
        t.start();
        if (printPicture(printer, picture, target) != JobResult::Printed) {
            std::fprintf(stderr, "the PDF could not be written\n");
            return 1;
        }
        toFile.push_back(t.nsecsElapsed() / 1e6);
        toFileCpu.push_back(cpuMs() - cpu);
    }
    const qint64 pdfSize = QFileInfo(pdf).size();
    QElapsedTimer pngTime;
    pngTime.start();
    const QByteArray png = encodePng(picture, PngOptions{});
    const double pngMs = pngTime.nsecsElapsed() / 1e6;

    std::printf("%dx%d  print to file: %.0f ms, CPU %.0f ms (medians of %d)  PDF %.2f MB  level-9 PNG %.2f MB "
                "(%.0f ms)\n",
                picture.width(), picture.height(), median(toFile), median(toFileCpu), runs, pdfSize / 1048576.0,
                png.size() / 1048576.0, pngMs);

    if (!queue.isEmpty()) {
        std::vector<double> toCups, toCupsCpu;
        for (int i = 0; i < runs; ++i) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPrinterName(queue);
            if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != queue) {
                std::fprintf(stderr, "no print queue %s\n", qPrintable(queue));
                return 1;
            }
            prepare(printer);
            const QRect target = okTarget(printer, picture);
            QElapsedTimer t;
            const double cpu = cpuMs();
            t.start();
            if (printPicture(printer, picture, target) != JobResult::Printed) {
                std::fprintf(stderr, "the job could not be handed to %s\n", qPrintable(queue));
                return 1;
            }
            toCups.push_back(t.nsecsElapsed() / 1e6);
            toCupsCpu.push_back(cpuMs() - cpu);
        }
        std::printf("%dx%d  to the queue %s: %.0f ms, CPU %.0f ms (medians of %d), job handed to CUPS\n",
                    picture.width(), picture.height(), qPrintable(queue), median(toCups), median(toCupsCpu), runs);
    }
    return 0;
}
