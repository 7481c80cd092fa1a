#pragma once

// A PictureOutputs that records what a window sends out instead of saving,
// copying, printing or mailing it.  Header-only, as the other widget-test
// helpers.

#include "base/PictureOutputs.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace orvex::test {

class FakePictureOutputs : public PictureOutputs {
public:
    struct Sent {
        QString way; // "saveWithDialog", "saveQuickly", "copy", "print", "mail", "deposit"
        QImage picture;
        PictureSource from = PictureSource::CaptureView;
        // What the save dialog's format dialogs would show (saveWithDialog).
        QImage preview;
    };

    std::vector<Sent> sent;
    // What the two saves answer.
    bool saveSucceeds = true;
    // saveWithDialog takes the picture only when the dialogs are confirmed
    // (unset: always, as when the user chooses a file).
    std::function<bool()> dialogConfirmed;
    // Called with each way as it is taken (a test may look at the program
    // at that moment, or answer the way's own dialogs).
    std::function<void(const QString &way)> onSend;

    bool saveWithDialog(const OutgoingPicture &picture, PictureSource from) override
    {
        const QImage preview = picture.preview();
        if (dialogConfirmed && !dialogConfirmed()) {
            record("saveWithDialog", QImage(), from, preview);
            return false;
        }
        record("saveWithDialog", picture.take(), from, preview);
        return saveSucceeds;
    }
    bool saveQuickly(const QImage &picture, PictureSource from) override
    {
        record("saveQuickly", picture, from);
        return saveSucceeds;
    }
    void copy(const QImage &picture, PictureSource from) override { record("copy", picture, from); }
    void print(const QImage &picture, PictureSource from) override { record("print", picture, from); }
    void mail(const QImage &picture, PictureSource from) override { record("mail", picture, from); }
    void deposit(const QImage &picture) override { record("deposit", picture, PictureSource::CaptureView); }

    const Sent &last() const { return sent.back(); }
    // The ways taken, in order.
    QStringList ways() const
    {
        QStringList out;
        for (const Sent &s : sent)
            out << s.way;
        return out;
    }

private:
    void record(const char *way, const QImage &picture, PictureSource from, const QImage &preview = QImage())
    {
        sent.push_back({QString::fromLatin1(way), picture, from, preview});
        if (onSend)
            onSend(sent.back().way);
    }
};

} // namespace orvex::test
