#pragma once
// SessionRecorder: what the serial port session was asked to do, in order: "select" (line
// settings chosen), "Close" (a port closed), "Open" (an open, successful or not).

#include "serial/SerialPortSession.h"

#include <QStringList>

struct SessionRecorder
{
    explicit SessionRecorder(SerialPortSession& session)
    {
        QObject::connect(&session, &SerialPortSession::choiceChanged,
                         [this](bool) { calls << QStringLiteral("select"); });
        QObject::connect(&session, &SerialPortSession::closed,
                         [this] { calls << QStringLiteral("Close"); });
        QObject::connect(&session, &SerialPortSession::opened,
                         [this] { calls << QStringLiteral("Open"); });
        QObject::connect(&session, &SerialPortSession::openFailed,
                         [this] { calls << QStringLiteral("Open"); });
    }
    QStringList calls;
};
