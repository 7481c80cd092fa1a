#pragma once

#include <QImage>

namespace orvex {

// Which window a picture comes from.  The save paths differ by it (the
// Hunter's save has its own sound and folder rules), and so does what comes
// back after a save from the capture view.
enum class PictureSource { CaptureView, Hunter, Depository, RotateWindow };

// Every way a picture leaves the program.  A window that sends pictures
// somewhere holds this and nothing else of the shell, so that a new way out
// is one more implementation behind it, not an edit of every window.
class PictureOutputs {
public:
    virtual ~PictureOutputs() = default;

    // The save dialog, then the format's option dialog; false when nothing
    // was written (Cancel, or a failure that was shown).
    virtual bool saveWithDialog(const QImage &picture, PictureSource from) = 0;
    // Under the next quick-save name; false when nothing was written.
    virtual bool saveQuickly(const QImage &picture, PictureSource from) = 0;
    // On the clipboard, and into the depository when it is active.
    virtual void copy(const QImage &picture, PictureSource from) = 0;
    // The print dialog, the position and size preview, the job.
    virtual void print(const QImage &picture, PictureSource from) = 0;
    // A quick save handed to the desktop's mail composer as an attachment.
    virtual void mail(const QImage &picture, PictureSource from) = 0;
    // Into the depository when it is active; nothing otherwise.
    virtual void deposit(const QImage &picture) = 0;
};

} // namespace orvex
