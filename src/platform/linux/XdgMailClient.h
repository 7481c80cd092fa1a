#pragma once

#include "base/MailClient.h"
#include "platform/linux/DesktopCommand.h"

namespace orvex {

// Hands the message to the desktop's mail program through xdg-email.
//
// No xdg-email, or xdg-email ending with 3 (no program for mailto:), means
// there is no mail system; any other failure is Failed.  xdg-email returns
// before the user sends the message, or keeps running while the mail
// program it started runs; both count as Sent.
class XdgMailClient : public MailClient {
public:
    explicit XdgMailClient(QString program = QStringLiteral("xdg-email"), int waitMs = 1000);

    Result send(const QString &subject, const QString &body, const QString &attachment) override;
    // While xdg-email runs, the program it started may not have read the
    // attachment yet.
    bool mayStillRead(const QString &attachment) override;

private:
    DesktopCommand m_command;
};

} // namespace orvex
