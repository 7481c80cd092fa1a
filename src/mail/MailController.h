#pragma once

#include "base/MailClient.h"
#include "base/PictureOutputs.h"
#include "base/Settings.h"
#include "base/Sound.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace orvex {

// Writes a picture for mailing: a quick save in the default format under
// the next quick-save name, whatever the quick-saving setting says.
class AttachmentWriter {
public:
    virtual ~AttachmentWriter() = default;
    // The full path written; empty when nothing was written (the failure
    // has been shown to the user already).
    virtual QString writeAttachment(const QImage &picture, PictureSource from) = 0;
};

// "Send e-mail": the picture goes to the desktop's mail composer as the one
// attachment of a new message ("Picture", "Hello!").
//
// The composers take the message and return before the user sends it, so
// an attachment cannot be removed when the send returns.  Each one is
// removed at the next send or at Exit, unless the mail program may still be
// reading it then; a send that handed nothing over removes its file at once.
// Quick-save numbers used for attachments are not given back.
class MailController {
public:
    MailController(MailClient &client, Sound &sound, const Settings &settings, AttachmentWriter &writer);
    MailController(const MailController &) = delete;
    MailController &operator=(const MailController &) = delete;

    // The capture view's selection or the Hunter's picture.  The Hunter's
    // save plays the confirmation sound (when it is on), the view's does not.
    void SendmailClick(const QImage &picture, PictureSource from);
    // At Exit.
    void removeAttachments();

    // The parent of "Unable to send the message"; unset, the modal window
    // open at the time (the Hunter when it sends).
    void setMessageParent(QWidget *parent) { m_messageParent = parent; }

    // The last attachment written.
    QString MailAttachment;
    // Attachments written and still on disk.
    const QStringList &keptAttachments() const { return m_kept; }

private:
    void SendMailWithAttachment();

    MailClient &m_client;
    Sound &m_sound;
    const Settings &m_settings;
    AttachmentWriter &m_writer;
    QPointer<QWidget> m_messageParent;
    QStringList m_kept;
};

} // namespace orvex
