#include "mail/MailController.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

namespace orvex {

namespace {

// The arrow with the hourglass while the picture is written and the
// composer starts; restored however the send ends.
class StartingCursor {
public:
    StartingCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~StartingCursor() { restore(); }
    void restore()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

} // namespace

MailController::MailController(MailClient &client, Sound &sound, const Settings &settings, AttachmentWriter &writer)
    : m_client(client), m_sound(sound), m_settings(settings), m_writer(writer)
{}

void MailController::removeAttachments()
{
    QStringList kept;
    for (const QString &file : std::as_const(m_kept)) {
        if (m_client.mayStillRead(file))
            kept << file;
        else
            QFile::remove(file); // a file already gone is no failure
    }
    m_kept = kept;
}

void MailController::SendmailClick(const QImage &picture, PictureSource from)
{
    removeAttachments();
    // The menu that started this is gone from the screen before the write.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    StartingCursor cursor;
    const QString name = m_writer.writeAttachment(picture, from);
    if (name.isEmpty())
        return;
    MailAttachment = name;
    m_kept << name;
    if (from == PictureSource::Hunter && m_settings.SoundOn)
        m_sound.playCapture();
    cursor.restore();
    SendMailWithAttachment();
}

void MailController::SendMailWithAttachment()
{
    const MailClient::Result result = m_client.send(QStringLiteral("Picture"), QStringLiteral("Hello!"),
                                                    MailAttachment);
    if (result == MailClient::Result::Sent)
        return;
    // Nothing was handed over: nobody will read the file.
    m_kept.removeAll(MailAttachment);
    QFile::remove(MailAttachment);
    if (result == MailClient::Result::Failed) {
        // Over the window that sent (the Hunter stays on top of others).
        QWidget *parent = m_messageParent ? m_messageParent.data() : QApplication::activeModalWidget();
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tessaly"), QStringLiteral("Unable to send the message"),
                        QMessageBox::Ok, parent);
        box.exec();
    }
}

} // namespace orvex
