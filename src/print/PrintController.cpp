#include "print/PrintController.h"

#include "base/ScreenPpi.h"
#include "print/FormPreview.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

namespace orvex {

PageMetrics pageMetrics(const QPrinter &printer)
{
    // The painter on a printer starts at the printable area's corner and
    // counts device pixels at the printer's resolution; the page layout
    // gives the sheet and that area in the same pixels.
    const int resolution = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    PageMetrics m;
    m.paper = layout.fullRectPixels(resolution).size();
    m.printable = layout.paintRectPixels(resolution);
    m.dpiX = printer.logicalDpiX();
    m.dpiY = printer.logicalDpiY();
    return m;
}

int screenPixelsPerInch(const QWidget *on)
{
    const QScreen *screen = on && on->screen() ? on->screen() : QGuiApplication::primaryScreen();
    // A picture's pixels are the screen's device pixels, so at a desktop
    // scale of 2 an inch holds twice the logical pixels per inch.
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    return std::max(1, qRound(screenPpi(screen) * ratio));
}

JobResult printPicture(QPrinter &printer, const QImage &picture, const QRect &target)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return JobResult::NotStarted;
    // Lossless keeps the PDF engine from storing the picture as JPEG; no
    // smoothing, so each pixel lands on paper as a sharp block.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, picture);
    const bool ended = painter.end();
    return ended && printer.printerState() != QPrinter::Error ? JobResult::Printed : JobResult::Failed;
}

PrintController::PrintController(TFormPreview &preview, QWidget *dialogParent, DialogMarkerPort &markers)
    : m_preview(preview), m_parent(dialogParent), m_markers(markers)
{}

PrintController::~PrintController() = default;

QPrinter &PrintController::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setDocName(QStringLiteral("Screenshot"));
    }
    return *m_printer;
}

void PrintController::showError(const QString &text, bool yesButton)
{
    if (ShowError) {
        ShowError(text, yesButton);
        return;
    }
    QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), text, yesButton ? QMessageBox::Yes : QMessageBox::Ok);
}

bool PrintController::runPrintDialog(QWidget *parent)
{
    QPrinter &p = printer();
    p.setCopyCount(1);
    p.setPrintRange(QPrinter::AllPages);
    if (PrintDialog)
        return PrintDialog(p);
    QPrintDialog dialog(&p, parent);
    // One page, one picture: no ranges or selections to offer.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    return dialog.exec() == QDialog::Accepted;
}

int PrintController::runPreview(QWidget *parent)
{
    if (RunPreview)
        return RunPreview(m_preview);
    // Above the window printed from, which may cover the whole screen.
    if (parent && parent->window()->isVisible() && parent->window()->windowHandle()) {
        m_preview.winId();
        if (QWindow *w = m_preview.windowHandle())
            w->setTransientParent(parent->window()->windowHandle());
    }
    return m_preview.exec();
}

void PrintController::print(const QImage &source, PictureSource)
{
    // Opaque, as the screen shows it: a picture that carries an alpha
    // channel would otherwise reach paper with a mask.
    const QImage picture = source.convertToFormat(QImage::Format_RGB32);
    // Ctrl+P again while the print dialog is up would start a second run
    // inside the first.
    if (m_busy || picture.isNull())
        return;
    struct Busy {
        bool &flag;
        explicit Busy(bool &f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(m_busy);

    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = m_parent;
    if (!printer().isValid()) {
        showError(QStringLiteral("There is no default printer currently selected."), true);
        return;
    }
    if (!runPrintDialog(parent))
        return;

    QPrinter &p = printer();
    LastPage = pageMetrics(p);
    const int ppi = screenPixelsPerInch(parent ? parent : m_preview.parentWidget());
    const PrintLayout layout = makePrintLayout(LastPage, picture.size(), ppi, ppi, m_preview.ScrollBox1->size());
    m_preview.setPrintJob(layout, picture);

    int result = QDialog::Rejected;
    {
        // The job counts as open while the preview shows: Esc aborts it.
        struct Open {
            bool &jobOpen;
            explicit Open(bool &open) : jobOpen(open) { jobOpen = true; }
            ~Open() { jobOpen = false; }
        } open(m_jobOpen);
        DialogMarkerScope marker(m_markers, DialogMarker::PrintPreview);
        result = runPreview(parent);
    }
    if (result != QDialog::Accepted || m_preview.aborted())
        return;

    LastTarget = m_preview.target();
    switch (printPicture(p, picture, LastTarget)) {
    case JobResult::Printed: break;
    case JobResult::NotStarted:
        if (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty())
            showError(QStringLiteral("Cannot create file ") + QFileInfo(p.outputFileName()).absoluteFilePath() +
                          QLatin1Char('.'),
                      false);
        else
            showError(QStringLiteral("The printer ") + p.printerName() + QStringLiteral(" cannot print now."), false);
        break;
    case JobResult::Failed: showError(QStringLiteral("Error!"), false); break;
    }
}

bool PrintController::abortPrinting()
{
    if (!m_jobOpen)
        return false;
    m_preview.abortPrinting();
    return true;
}

} // namespace orvex
