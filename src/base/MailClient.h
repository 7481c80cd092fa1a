#pragma once

#include <QString>

namespace orvex {

// Hands a new message with one attachment to the desktop's mail program.
class MailClient {
public:
    enum class Result { Sent, NoMailSystem, Failed };
    virtual ~MailClient() = default;
    virtual Result send(const QString &subject, const QString &body, const QString &attachment) = 0;
    // Whether the mail program an earlier send handed this attachment to may
    // still be reading it: the helper that took the message has not ended.
    // Composers return before the user sends, so the file outlives the send.
    virtual bool mayStillRead(const QString &attachment)
    {
        (void)attachment;
        return false;
    }
};

} // namespace orvex
