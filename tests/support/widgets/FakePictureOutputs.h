#pragma once

// A PictureOutputs that records what a window sends out instead of saving,
// copying, printing or mailing it.  Header-only, as the other widget-test
// helpers.

#include "base/PictureOutputs.h"

#include <QImage>
#include <QString>

#include <vector>

namespace orvex::test {

class FakePictureOutputs : public PictureOutputs {
public:
    struct Sent {
        QString way; // "saveWithDialog", "saveQuickly", "copy", "print", "mail", "deposit"
        QImage picture;
        PictureSource from = PictureSource::CaptureView;
    };

    std::vector<Sent> sent;
    // What the two saves answer.
    bool saveSucceeds = true;

    bool saveWithDialog(const QImage &picture, PictureSource from) override
    {
        record("saveWithDialog", picture, from);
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

private:
    void record(const char *way, const QImage &picture, PictureSource from)
    {
        sent.push_back({QString::fromLatin1(way), picture, from});
    }
};

} // namespace orvex::test
