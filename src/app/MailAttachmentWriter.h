#pragma once

#include "base/Settings.h"
#include "mail/MailController.h"
#include "output/SaveController.h"
#include "output/SaveNaming.h"

namespace orvex {

// The mail command's save: always the quick path, with the writer's busy
// indication and error box, under a name the quick-save counter moves past
// for good.  The sound is the mail command's business, not this save's.
class MailAttachmentWriter : public AttachmentWriter {
public:
    MailAttachmentWriter(SaveController &saving, const Settings &settings) : m_saving(saving), m_settings(settings) {}

    QString writeAttachment(const QImage &picture, PictureSource from) override
    {
        (void)from;
        const QString name = m_saving.QuickSaveFileName();
        m_saving.MailAttachment = name;
        QImage written = picture;
        if (!m_saving.writeImageFile(formatFromDefault(m_settings.DefaultFormat), written, name))
            return {};
        return name;
    }

private:
    SaveController &m_saving;
    const Settings &m_settings;
};

} // namespace orvex
