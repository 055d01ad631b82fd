#pragma once
// The messages of the network dialogue between the tool, the relay and the DTU behind it, written
// out byte by byte for the relay's tests.

#include "SimBytes.h"

#include <QByteArray>

namespace relaytest {

using simtest::hx;

// The tool is 13912345678 in zone 0571; the DTU behind the relay holds its factory identity,
// 13800000000 in zone 0000.
inline const QByteArray kHeartbeat = hx("A8 80") + "13912345678" + "0571" + hx("02 00 38");
inline const QByteArray kHeartbeatAnswer = hx("A8 80") + "13912345678" + "0571" + hx("03 00 39");
// Every character of the ID moved on by one.
inline const QByteArray kWrongHeartbeatAnswer =
    hx("A8 80") + "24023456789" + "0571" + hx("03 00 3A");

inline const QByteArray kEnvelope =
    hx("A8 83") + "13912345678" + hx("00 00 00 01") + "13800000000" + hx("89");
inline const QByteArray kEnvelopeToAnother =
    hx("A8 83") + "13912345678" + hx("00 00 00 01") + "13800000001" + hx("8A");
inline const QByteArray kOnlineCheck = "CheckOnLine?";
inline const QByteArray kOnline = hx("A8 80") + "13800000000" + "FFFF" + hx("05 01 62");
inline const QByteArray kOffline = hx("A8 80") + "13800000000" + "FFFF" + hx("05 00 61");
inline const QByteArray kAnotherOffline = hx("A8 80") + "13800000001" + "FFFF" + hx("05 00 62");

// A command frame for the DTU (zone 0000, zone flag 01), or its answer: A8 81, the ID, the zone,
// then the rest as written.
inline QByteArray dtuFrame(const char* rest)
{
    return hx("A8 81") + "13800000000" + "0000" + hx(rest);
}

inline const QByteArray kReadAll = dtuFrame("80 01 86");
inline const QByteArray kReadBackupNumbers =
    dtuFrame("80 01 86 83 50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F");
inline const QByteArray kReadIoAlarms =
    dtuFrame("80 01 86 60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F");
inline const QByteArray kReadHeartbeat = dtuFrame("80 01 86 08");
inline const QByteArray kSetHeartbeat30 = dtuFrame("81 01 00 04 08 02 00 1E B3");
inline const QByteArray kSetPastItsPayload = dtuFrame("81 01 00 04 05 05 31 32 F8");
inline const QByteArray kRestore = dtuFrame("82 01 88");
inline const QByteArray kRestart = dtuFrame("9A 01 A0");
inline const QByteArray kIoSet5High = dtuFrame("04 01 01 00 0B");
inline const QByteArray kIoSet8High = dtuFrame("04 01 00 01 0B");
inline const QByteArray kIoRead = dtuFrame("06 01 0C");

inline const QByteArray kAccepted = dtuFrame("A0 00 A5");
inline const QByteArray kRefused = dtuFrame("A1 00 A6");
inline const QByteArray kHeartbeatIs60 = dtuFrame("81 00 00 04 08 02 00 3C D0");
inline const QByteArray kHeartbeatIs30 = dtuFrame("81 00 00 04 08 02 00 1E B2");
inline const QByteArray kBackupNumbers =
    dtuFrame("81 00 00 23 83 01 00 50 00 51 00 52 00 53 00 54 00 55 00 "
             "56 00 57 00 58 00 59 00 5A 00 5B 00 5C 00 5D 00 5E 00 "
             "5F 00 A5");
inline const QByteArray kIoAlarms =
    dtuFrame("81 00 00 28 60 01 02 61 01 02 62 01 02 63 01 02 64 00 65 00 "
             "66 00 67 00 68 01 02 69 01 02 6A 01 02 6B 01 02 6C 00 6D 00 "
             "6E 00 6F 00 3E");

} // namespace relaytest
