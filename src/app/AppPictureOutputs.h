#pragma once

#include "app/MailAttachmentWriter.h"
#include "base/PictureOutputs.h"
#include "base/Settings.h"

#include <functional>
#include <memory>

namespace orvex {

class ClipboardController;
class DepositoryController;
class MailController;
class PrintController;
class SaveController;

// The program's ways out for pictures, over the controllers that carry
// them out.  Saving and the clipboard are always there; mail, printing and
// the depository are handed in once built (printing and the depository
// with their windows), and kept here; a way whose controller is missing
// does nothing.  A new way out is one more controller handed in here; the
// windows that send pictures do not change.
class AppPictureOutputs final : public PictureOutputs {
public:
    AppPictureOutputs(const Settings &settings, SaveController &saving, ClipboardController &clipboard);
    ~AppPictureOutputs() override;

    // What the mail controller writes its attachments with: quick saves.
    AttachmentWriter &attachmentWriter() { return m_attachments; }
    void setMail(std::unique_ptr<MailController> mail);
    void setPrinting(std::unique_ptr<PrintController> printing);
    void setDepository(std::unique_ptr<DepositoryController> depository);
    // Or built, with their windows, the first time a picture goes there.
    void setPrinting(std::function<std::unique_ptr<PrintController>()> build);
    void setDepository(std::function<std::unique_ptr<DepositoryController>()> build);
    // The controllers over windows go before the windows do.
    void releaseWindows();

    MailController *mail() const { return m_mail.get(); }
    PrintController *printing();
    DepositoryController *depository();

    // Esc: a print job whose preview shows is aborted; false when none is.
    bool abortPrinting();
    // At Exit: the attachments no mail program reads any more are removed.
    void removeAttachments();

    bool saveWithDialog(const OutgoingPicture &picture, PictureSource from) override;
    bool saveQuickly(const QImage &picture, PictureSource from) override;
    void copy(const QImage &picture, PictureSource from) override;
    void print(const QImage &picture, PictureSource from) override;
    void mail(const QImage &picture, PictureSource from) override;
    void deposit(const QImage &picture) override;

private:
    const Settings &m_settings;
    SaveController &m_saving;
    ClipboardController &m_clipboard;
    MailAttachmentWriter m_attachments;
    std::unique_ptr<MailController> m_mail;
    std::unique_ptr<PrintController> m_printing;
    std::unique_ptr<DepositoryController> m_depository;
    std::function<std::unique_ptr<PrintController>()> m_buildPrinting;
    std::function<std::unique_ptr<DepositoryController>()> m_buildDepository;
};

} // namespace orvex
