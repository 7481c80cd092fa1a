#pragma once

#include "base/DialogMarker.h"
#include "base/PictureOutputs.h"
#include "print/PrintLayout.h"

#include <QImage>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace orvex {

class TFormPreview;

// The printer's page, read from its page layout at its own resolution.
PageMetrics pageMetrics(const QPrinter &printer);

// The screen's pixels per inch as a picture's pixels see it: 96 at a
// desktop scale of 1, 192 at 2.
int screenPixelsPerInch(const QWidget *on);

// How a job ended.
enum class JobResult { Printed, NotStarted, Failed };

// One page with `picture` stretched, unsmoothed, onto `target` (printer
// pixels, relative to the printable area), handed to the print system when
// it returns.  Pictures go into PDF output lossless.
JobResult printPicture(QPrinter &printer, const QImage &picture, const QRect &target);

// Printing: the print dialog, the position and size preview, the job.  The
// capture view, the Hunter and the depository all print through print();
// the printer chosen last is offered again for the program run.
class PrintController {
public:
    // `dialogParent` owns the print dialog when no modal window is up;
    // `markers` names the preview as the open modal window while it shows.
    PrintController(TFormPreview &preview, QWidget *dialogParent, DialogMarkerPort &markers);
    ~PrintController();

    void print(const QImage &picture, PictureSource from = PictureSource::CaptureView);
    // Esc: the open job is aborted; false when none was open.
    bool abortPrinting();
    bool busy() const { return m_busy; }

    QPrinter &printer();

    // Replace the modal parts (tests): the print dialog (false for Cancel;
    // it may change the printer), the preview's modal run (the dialog's
    // result) and the message boxes.
    std::function<bool(QPrinter &)> PrintDialog;
    std::function<int(TFormPreview &)> RunPreview;
    std::function<void(const QString &text, bool yesButton)> ShowError;

    // The last job's page and where it drew the picture.
    PageMetrics LastPage;
    QRect LastTarget;

private:
    bool runPrintDialog(QWidget *parent);
    int runPreview(QWidget *parent);
    void showError(const QString &text, bool yesButton);

    TFormPreview &m_preview;
    QPointer<QWidget> m_parent;
    DialogMarkerPort &m_markers;
    std::unique_ptr<QPrinter> m_printer;
    bool m_busy = false;
    bool m_jobOpen = false;
};

} // namespace orvex
