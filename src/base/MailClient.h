#pragma once

#include <QString>

namespace orvex {

// Hands a new message with one attachment to the desktop's mail program.
class MailClient {
public:
    enum class Result { Sent, NoMailSystem, Failed };
    virtual ~MailClient() = default;
    virtual Result send(const QString &subject, const QString &body, const QString &attachment) = 0;
};

} // namespace orvex
