#include "ParameterStore.h"

#include "SimBytes.h"
#include "TagTable.h"

#include <gtest/gtest.h>

using namespace dtusim;
using simtest::hx;

namespace {

struct Record
{
    quint8 tag;
    QByteArray value;
};

// Walks a read-all payload; fails the test on a record that runs past it.
QList<Record> walk(const QByteArray& payload)
{
    QList<Record> out;
    qsizetype at = 0;
    while (at < payload.size()) {
        EXPECT_LE(at + 2, payload.size()) << "record head cut off";
        if (at + 2 > payload.size())
            break;
        const qsizetype length = quint8(payload[at + 1]);
        EXPECT_LE(at + 2 + length, payload.size()) << "record value cut off";
        out.append({quint8(payload[at]), payload.mid(at + 2, length)});
        at += 2 + length;
    }
    return out;
}

struct FactoryCase
{
    DeviceKind kind;
    quint8 tag;
    QByteArray value;
};

// Values as the device holds them, in the encodings the tool reads.
const FactoryCase kFactoryValues[] = {
    {DeviceKind::Dtu, 0x04, "13800000000"},
    {DeviceKind::Dtu, 0x0E, "0000"},
    {DeviceKind::Dtu, 0x07, hx("13 89")}, // local port 5001
    {DeviceKind::Dtu, 0x11, ",,"},
    {DeviceKind::Dtu, 0x01, "cmnet"},
    {DeviceKind::Dtu, 0x26, "00380035003900360036003700390030"}, // "85966790" as UCS-2 hex
    {DeviceKind::Dtu, 0x27, hx("58 29 14")},
    {DeviceKind::Dtu, 0x30, hx("00 00 25 80")}, // 9600
    {DeviceKind::Dtu, 0x32, hx("01")},          // one stop bit, stored as choice + 1
    {DeviceKind::Dtu, 0x80, hx("19")},
    {DeviceKind::Dtu, 0x90, hx("07 3A 9A D2")}, // 121 deg 28.1234 min
    {DeviceKind::Dtu, 0x92, hx("11 0C 06 09 05 07")},
    {DeviceKind::Dtu, 0xC0, hx("00 08 00 00 14 00 00 01")},
    {DeviceKind::Dtu, 0x5F, ""},
    {DeviceKind::SmsModem, 0x01, hx("01")},
    {DeviceKind::SmsModem, 0x04, hx("00 01 C2 00")}, // 115200
    {DeviceKind::SmsModem, 0x05, hx("03")},          // eight data bits, stored as the choice
    {DeviceKind::SmsModem, 0x24, "582914"},
    {DeviceKind::SmsModem, 0x83, hx("00")},
};

TEST(ParameterStore, FactoryValuesAreHeldInTheDevicesEncodings)
{
    for (const FactoryCase& c : kFactoryValues) {
        SCOPED_TRACE(testing::Message() << "tag " << std::hex << int(c.tag));
        EXPECT_EQ(ParameterStore(c.kind).value(c.tag), c.value);
    }
}

TEST(ParameterStore, ReadAllIsWellFormedInTableOrderAndKeepsEveryWidth)
{
    for (const DeviceKind kind : {DeviceKind::Dtu, DeviceKind::SmsModem}) {
        const QList<Record> records = walk(ParameterStore(kind).readAll());
        QList<quint8> expectedOrder;
        for (const TagInfo& info : tagTable(kind)) {
            if (info.factory)
                expectedOrder.append(info.tag);
        }
        QList<quint8> order;
        for (const Record& r : records) {
            order.append(r.tag);
            const TagInfo* info = findTag(kind, r.tag);
            ASSERT_NE(info, nullptr);
            if (info->width != TagInfo::kAnyWidth) {
                EXPECT_EQ(r.value.size(), info->width) << "tag " << int(r.tag);
            }
        }
        EXPECT_EQ(order, expectedOrder);
    }
    // The three optional texts appear only once they are set.
    const QList<Record> dtu = walk(ParameterStore(DeviceKind::Dtu).readAll());
    EXPECT_TRUE(std::none_of(dtu.begin(), dtu.end(), [](const Record& r) {
        return r.tag == 0x40 || r.tag == 0x41 || r.tag == 0x82;
    }));
}

TEST(ParameterStore, SetTextAppearsInItsPlaceAndUnknownTagsFollowTheTable)
{
    ParameterStore store(DeviceKind::Dtu);
    ASSERT_TRUE(store.apply(hx("40 04") + "http").accepted);
    ASSERT_TRUE(store.setValue(0x71, hx("01")));
    const QList<quint8> tags = store.tags();
    EXPECT_EQ(tags.indexOf(0x40), tags.indexOf(0x15) + 1); // after the most reconnects
    EXPECT_EQ(tags.last(), 0x71);
    EXPECT_FALSE(store.setValue(0x01, QByteArray(256, 'a')));
}

TEST(ParameterStore, SmsModemTagsKeepTheirOwnMeaning)
{
    // 0x04 is the GPRS ID of a DTU and the baud rate of an SMS modem.
    ParameterStore modem(DeviceKind::SmsModem);
    EXPECT_FALSE(modem.apply(hx("04 0B") + "13800000000").accepted);
    EXPECT_TRUE(modem.apply(hx("04 04 00 00 25 80")).accepted);
    EXPECT_EQ(modem.read(hx("04 0E")), hx("04 04 00 00 25 80")); // no zone on a modem
}

} // namespace
