#pragma once
// SmsReplyHandler: what the tool does with a block that arrives outside the device operations:
// the SMS modem's report on a sent message, or text it passes on (a received message).

#include <QByteArray>

class ISmsReplyHandler
{
public:
    virtual ~ISmsReplyHandler() = default;
    virtual void handleSmsReply(const QByteArray& block) = 0;
};
