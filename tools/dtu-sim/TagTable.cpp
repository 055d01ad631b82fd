#include "TagTable.h"

#include <QString>
#include <vector>

namespace dtusim {

namespace encode {

QByteArray u8(quint32 value)
{
    return QByteArray(1, char(value & 0xFF));
}

QByteArray u16(quint32 value)
{
    return u8(value >> 8) + u8(value);
}

QByteArray u32(quint32 value)
{
    return u16(value >> 16) + u16(value);
}

QByteArray ucs2Hex(const QString& text)
{
    QByteArray out;
    for (const QChar unit : text)
        out += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
    return out;
}

} // namespace encode

namespace {

using encode::u16;
using encode::u32;
using encode::u8;

TagInfo fixed(quint8 tag, const QByteArray& value)
{
    return {.tag = tag, .width = int(value.size()), .factory = value};
}

TagInfo text(quint8 tag, const QByteArray& value)
{
    return {.tag = tag, .factory = value};
}

TagInfo absentText(quint8 tag)
{
    return {.tag = tag};
}

TagInfo measured(quint8 tag, const QByteArray& value)
{
    return {.tag = tag, .width = int(value.size()), .readOnly = true, .factory = value};
}

// A backup server port: two bytes, or none at all when the user left the field empty.
TagInfo optionalPort(quint8 tag, quint32 value)
{
    return {.tag = tag, .width = 2, .mayBeEmpty = true, .factory = u16(value)};
}

// Minutes with four decimals: degrees x 1,000,000 + minutes x 10,000.
constexpr quint32 kLongitude = 121'000'000 + 281'234; // 121 deg 28.1234 min
constexpr quint32 kLatitude = 31'000'000 + 135'678;   // 31 deg 13.5678 min

void appendNumbersAndAlarms(std::vector<TagInfo>& table)
{
    table.push_back(fixed(0x83, u8(0))); // do not output the sender's number
    for (quint8 tag = 0x50; tag <= 0x5F; ++tag)
        table.push_back(text(tag, ""));
    // Alarm data types are stored as choice + 1: 2 = ASCII.
    for (quint8 tag = 0x60; tag <= 0x63; ++tag)
        table.push_back(fixed(tag, u8(2)));
    for (quint8 tag = 0x64; tag <= 0x67; ++tag)
        table.push_back(text(tag, ""));
    for (quint8 tag = 0x68; tag <= 0x6B; ++tag)
        table.push_back(fixed(tag, u8(2)));
    for (quint8 tag = 0x6C; tag <= 0x6F; ++tag)
        table.push_back(text(tag, ""));
}

std::vector<TagInfo> makeDtuTable()
{
    std::vector<TagInfo> table = {
        // local parameters
        fixed(0x04, "13800000000"),     // GPRS ID
        text(0x05, "13800000000"),      // SIM number
        fixed(0x06, u16(30)),           // reconnect interval after a drop, s
        fixed(0x07, u16(5001)),         // local port
        fixed(0x08, u16(60)),           // heartbeat, s
        fixed(0x09, u16(1024)),         // largest packet, bytes
        fixed(0x0A, u16(2)),            // smallest gap between packets, 100 ms
        fixed(0x0B, u16(60)),           // reconnect interval without answer, s
        fixed(0x0C, u8(1)),             // debug output: normal
        fixed(0x0D, u8(0)),             // device type: DTU
        fixed(0x0E, "0000"),            // zone
        fixed(0x0F, u8(0)),             // zone not enabled
        text(0x10, ""),                 // control centre number
        text(0x11, ",,"),               // three SMS control numbers
        fixed(0x12, u8(0)),             // IO auto alarm off
        fixed(0x13, u8(0)),             // IOA alarms on low level
        fixed(0x14, u8(0)),             // IOB alarms on low level
        fixed(0x15, u16(10)),           // most reconnects
        absentText(0x40),               // URL
        absentText(0x41),               // memo
        absentText(0x82),               // SMS wake-up text
        fixed(0x81, u8(0)),             // IO alarms by GPRS
        text(0x28, "8986000000000000"), // SIM serial number
        fixed(0x70, u32(0)),            // no forced reboot
        fixed(0x72, u8(0)),             // serial port always enabled
        measured(0x80, u8(25)),         // RF signal power
        // APN and servers
        text(0x01, "cmnet"),
        text(0x02, ""),
        text(0x03, ""),
        text(0x20, "127.0.0.1"),
        fixed(0x21, u16(5000)),
        fixed(0x22, u8(1)), // TCP
        fixed(0x23, u8(2)), // user protocol "Single"
        text(0x24, ""),
        fixed(0x25, u16(0)),
        text(0x26, encode::ucs2Hex(QStringLiteral("85966790"))), // device name
        fixed(0x27, QByteArray("\x58\x29\x14", 3)),              // login password 582914
        fixed(0x16, u8(0)),                                      // one server only
        text(0x2B, ""),
        optionalPort(0x2C, 0),
        text(0x2D, ""),
        optionalPort(0x2E, 0),
        // the DTU's own serial port
        fixed(0x30, u32(9600)),
        fixed(0x31, u8(8)),
        fixed(0x32, u8(1)), // stop bits stored as choice + 1: one
        fixed(0x33, u8(0)), // no parity
        fixed(0x34, u8(1)), // flow control stored as choice + 1: none
        fixed(0x2A, u8(0)), // little data mode
        // position output
        measured(0x90, u32(kLongitude)),
        measured(0x91, u32(kLatitude)),
        measured(0x92, QByteArray("\x11\x0C\x06\x09\x05\x07", 6)), // 2017-12-6 09:05:07
        fixed(0x93, u16(0)),
        fixed(0x94, u8(0)),
    };
    appendNumbersAndAlarms(table);
    // Timed switch: both enabled, on at 08:00:00, off at 20:00:00, module address 1.
    table.push_back(fixed(0xC0, QByteArray("\x00\x08\x00\x00\x14\x00\x00\x01", 8)));
    return table;
}

std::vector<TagInfo> makeSmsModemTable()
{
    std::vector<TagInfo> table = {
        fixed(0x01, u8(1)),                           // device type: SMS modem
        fixed(0x02, u8(0)),                           // data type: HEX
        fixed(0x03, u8(1)),                           // protocol type A
        fixed(0x04, u32(115200)), fixed(0x05, u8(3)), // choices from five bits: 3 = eight
        fixed(0x06, u8(0)),                           // one stop bit
        fixed(0x07, u8(0)),                           // no parity
        fixed(0x08, u8(0)),                           // no flow control
        text(0x20, ""),                               // SIM number
        text(0x21, ""),                               // control centre number
        text(0x22, ",,"),                             // three SMS control numbers
        text(0x23, "86"),                             // country code
        text(0x24, "582914"),                         // password for changes by SMS
    };
    appendNumbersAndAlarms(table);
    return table;
}

} // namespace

std::span<const TagInfo> tagTable(DeviceKind kind)
{
    static const std::vector<TagInfo> dtu = makeDtuTable();
    static const std::vector<TagInfo> smsModem = makeSmsModemTable();
    return kind == DeviceKind::Dtu ? std::span<const TagInfo>(dtu)
                                   : std::span<const TagInfo>(smsModem);
}

const TagInfo* findTag(DeviceKind kind, quint8 tag)
{
    for (const TagInfo& info : tagTable(kind)) {
        if (info.tag == tag)
            return &info;
    }
    return nullptr;
}

} // namespace dtusim
