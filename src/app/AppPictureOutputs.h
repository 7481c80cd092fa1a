#pragma once

#include "base/PictureOutputs.h"
#include "base/Settings.h"

namespace orvex {

class ClipboardController;
class DepositoryController;
class MailController;
class PrintController;
class SaveController;

// The program's ways out for pictures, over the controllers that carry
// them out.  Saving and the clipboard are always there; printing, mail and
// the depository come with windows of their own and are handed in once
// those exist (a way whose controller is missing does nothing).  A new way
// out is one more controller handed in here; the windows that send
// pictures do not change.
class AppPictureOutputs final : public PictureOutputs {
public:
    AppPictureOutputs(const Settings &settings, SaveController &saving, ClipboardController &clipboard);

    void setPrinting(PrintController *printing) { m_printing = printing; }
    void setMail(MailController *mail) { m_mail = mail; }
    void setDepository(DepositoryController *depository) { m_depository = depository; }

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
    PrintController *m_printing = nullptr;
    MailController *m_mail = nullptr;
    DepositoryController *m_depository = nullptr;
};

} // namespace orvex
