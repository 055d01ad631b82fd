#pragma once
// SimKnobs: what a test or the person at the simulator's console can change about the simulated
// device: its kind, its versions, and the faults a real serial line shows.

#include <QByteArray>
#include <QString>

namespace dtusim {

enum class DeviceKind
{
    Dtu,      // answers ten 0xAA
    SmsModem, // answers ten 0xBB
};

struct SimKnobs
{
    DeviceKind kind = DeviceKind::Dtu;
    // The search answer carries hardware + "," + software.
    QString hardwareVersion = QStringLiteral("HW(V1.0)");
    QString softwareVersion = QStringLiteral("SW(V2.3)");

    // A burst is answered only this long after power-on; 0 keeps the window open for good.
    int searchWindowMs = 3000;

    // Every answer goes out in this many pieces (at least 1), pieceGapMs apart.
    int pieces = 1;
    int pieceGapMs = 0;
    // Bytes put in front of every answer, as a line picks up when a device powers on.
    QByteArray leadingNoise;

    // Sets are answered 7B 93 00 00 7C and change nothing.
    bool refuseSets = false;
    // An accepted set keeps the value of this tag altered (ParameterStore::alter), as a device
    // that stores something other than it was sent; -1: every value as sent.
    int storeDifferently = -1;
    // Reads are answered with four bytes lost before the end byte, as a noisy line loses them:
    // the length field and the end byte stay, the last record comes cut.
    bool cutReadReplies = false;
    // Nothing is sent at all; the device still acts on what it receives, as if its answers were
    // lost on the line.
    bool silent = false;

    // An SMS modem told to restart answers 7B 9B 00 00 7C this long afterwards.
    int smsRestartDelayMs = 1000;
    // The result byte an SMS modem reports for each message: 0x01 sent, 0x02 failed.
    quint8 smsResult = 0x01;
};

} // namespace dtusim
