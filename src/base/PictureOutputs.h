#pragma once

#include <QImage>

#include <functional>
#include <utility>

namespace orvex {

// Which window a picture comes from.  The save paths differ by it (the
// Hunter's option dialogs have a marker of their own), and so does what
// comes back after a save from the capture view.
enum class PictureSource { CaptureView, Hunter, Depository, RotateWindow };

// A picture on its way to a save dialog.  Most windows hand over a finished
// picture, which the format dialogs also preview.  The capture view hands
// over how to cut its selection, done only once the dialogs are confirmed
// (a cancelled save copies nothing), and what the dialogs preview meanwhile:
// the capture over the selection's rectangle, not yet cut to its shape.
class OutgoingPicture {
public:
    OutgoingPicture(QImage picture) : m_picture(std::move(picture)) {}
    OutgoingPicture(std::function<QImage()> cut, std::function<QImage()> preview)
        : m_cut(std::move(cut)), m_preview(std::move(preview))
    {}

    QImage take() const { return m_cut ? m_cut() : m_picture; }
    QImage preview() const { return m_preview ? m_preview() : m_picture; }

private:
    QImage m_picture;
    std::function<QImage()> m_cut;
    std::function<QImage()> m_preview;
};

// Every way a picture leaves the program.  A window that sends pictures
// somewhere holds this and nothing else of the shell, so that a new way out
// is one more implementation behind it, not an edit of every window.
class PictureOutputs {
public:
    virtual ~PictureOutputs() = default;

    // The save dialog, then the format's option dialog; false when nothing
    // was written (Cancel, or a failure that was shown).
    virtual bool saveWithDialog(const OutgoingPicture &picture, PictureSource from) = 0;
    // Under the next quick-save name, with the capture sound when it is on;
    // false when nothing was written.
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
