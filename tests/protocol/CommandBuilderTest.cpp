// The bytes of every command on both links.
#include "protocol/CommandBuilder.h"

#include "CaseName.h"
#include "CodecTestSupport.h"
#include "core/Conversions.h"
#include "core/GlobleVar.h"

#include <gtest/gtest.h>

namespace {

using namespace CodecTest;

constexpr LinkKind kCom = LinkKind::Com;
constexpr LinkKind kNetwork = LinkKind::Network;

class Frames : public ::testing::Test
{
protected:
    // Builds a frame from the fixture's state and returns it as spaced hex. A command the link
    // does not carry gives no bytes, which shows as an empty string.
    [[nodiscard]] QString frame(LinkKind link, quint8 command, int group = 0,
                                const QByteArray& records = {}) const
    {
        return spacedHex(BuildCommandFrame(state, link, command, group, records));
    }

    // The sum of the bytes mod 256, computed the way the conversions define it.
    static QByteArray checksum(const QByteArray& head)
    {
        // The sum comes back as a one-byte array, so it can be compared directly with a frame's
        // last byte.
        return Conversions::HexToBytes(Conversions::SumChecksumHex(Conversions::BytesToHex(head)));
    }

    // A default state. Tests that need a real DTU ID, a zone or a device kind set those fields
    // before building.
    ProgramState state;
};

struct FrameCase
{
    const char* what;
    LinkKind link;
    quint8 command;
    int group;
    const char* bytes; // spaced hex; "" for no frame
};

class FixedFrame : public Frames, public ::testing::WithParamInterface<FrameCase>
{};

TEST_P(FixedFrame, HasExactlyTheseBytes)
{
    const FrameCase& c = GetParam();
    EXPECT_EQ(frame(c.link, c.command, c.group), c.bytes);
}

// On the serial link a frame is 7B, the command, a two-byte length, the records or tags, then 7C.
// The group reads 0x1E and 0x1F go out as a 0x94 read that carries the group's tag list; 0x11 is
// the 17 bytes from 83 to 5F.
INSTANTIATE_TEST_SUITE_P(
    SerialLink, FixedFrame,
    ::testing::Values(FrameCase{"restart", kCom, 0x9A, 0, "7B 9A 00 00 7C"},
                      FrameCase{"read all", kCom, 0x94, 1, "7B 94 00 00 7C"},
                      FrameCase{"restore", kCom, 0x95, 1, "7B 95 00 00 7C"},
                      FrameCase{
                          "read backup numbers", kCom, 0x1E, 5,
                          "7B 94 00 11 83 50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F 7C"},
                      FrameCase{"read IO alarm group", kCom, 0x1F, 6,
                                "7B 94 00 10 60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 7C"},
                      FrameCase{"mode switch is built elsewhere", kCom, 0x99, 0, ""},
                      FrameCase{"network set is no serial command", kCom, 0x81, 1, ""},
                      FrameCase{"IO set is no serial command", kCom, 0x04, 11, ""}),
    CaseName());

// A network frame is A8 81, the 11-byte ID, the 4-byte zone (30 in every byte from a default
// state), the command, the zone flag and a sum. For the restart the sum is 168 + 129 + 720 + 154 +
// 1 = 1172, and 1172 mod 256 = 148 = 0x94. Group 10 adds the level bytes 01 00 before the sum,
// which brings the total to 1023, and 1023 mod 256 = 0xFF.
INSTANTIATE_TEST_SUITE_P(
    NetworkLink, FixedFrame,
    ::testing::Values(FrameCase{"restart", kNetwork, 0x9A, 0,
                                "A8 81 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 9A 01 94"},
                      FrameCase{"read all", kNetwork, 0x80, 1,
                                "A8 81 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 80 01 7A"},
                      FrameCase{
                          "IO set, high and low", kNetwork, 0x04, 10,
                          "A8 81 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 04 01 01 00 FF"},
                      FrameCase{"IO set without its two levels", kNetwork, 0x04, -10, ""},
                      FrameCase{"IO set of an unknown combination", kNetwork, 0x04, 2, ""},
                      FrameCase{"serial read is no network command", kNetwork, 0x94, 1, ""},
                      FrameCase{"serial set is no network command", kNetwork, 0x91, 1, ""}),
    CaseName());

TEST_F(Frames, NetworkFramesEndWithTheSumOfTheirBytes)
{
    // A real ID and zone are set, so the head is checked against given values and not the default
    // zeros.
    state.TargetGPRSID = "13912345678";
    state.TargetZone = "0571";
    for (const bool zoneValid : {true, false}) {
        state.TargetZonValid = zoneValid;
        for (const quint8 command : {0x80, 0x82, 0x9A, 0x06}) {
            const QByteArray bytes = BuildCommandFrame(state, kNetwork, command, 0);
            // The head is 2 + 11 + 4 + command + zone flag = 19 bytes, then one sum byte.
            ASSERT_EQ(bytes.size(), 20);
            const QByteArray head = bytes.left(19);
            EXPECT_EQ(head, QByteArray("\xA8\x81"
                                       "13912345678"
                                       "0571") +
                                char(command) + char(zoneValid ? 1 : 0));
            EXPECT_EQ(bytes.right(1), checksum(head));
        }
    }
}

TEST_F(Frames, NetworkGroupReadPutsTheTagListAfterTheChecksum)
{
    // On the network a group read changes the command byte at offset 17 to the read 0x80. The sum
    // covers only the 19-byte head, and the 16 tags follow the sum, making 36 bytes.
    const QByteArray bytes = BuildCommandFrame(state, kNetwork, 0x1F, 6);
    ASSERT_EQ(bytes.size(), 20 + 16);
    EXPECT_EQ(quint8(bytes[17]), 0x80);
    EXPECT_EQ(bytes.mid(19, 1), checksum(bytes.left(19)));
    EXPECT_EQ(spacedHex(bytes.mid(20)), "60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F");

    const QByteArray backup = BuildCommandFrame(state, kNetwork, 0x1E, 5);
    EXPECT_EQ(spacedHex(backup.mid(20)), "83 50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F");
}

// A set frames the records it is given; which records a set carries is the encoder's part.
TEST_F(Frames, SetsFrameTheirRecordsWithTheirLength)
{
    // Nine bytes of records: tag 0C with one value byte, then tag 0E with the four zone
    // characters. The builder puts them unchanged behind a 00 09 length.
    const QByteArray records("\x0C\x01\x01\x0E\x04"
                             "0571",
                             9);
    EXPECT_EQ(frame(kCom, 0x91, 1, records), "7B 91 00 09 0C 01 01 0E 04 30 35 37 31 7C");
    const QByteArray timedSwitch("\xC0\x08\x03\x06\x1E\x00\x16\x00\x00\x0A", 10);
    EXPECT_EQ(frame(kCom, 0x91, 7, timedSwitch), "7B 91 00 0A C0 08 03 06 1E 00 16 00 00 0A 7C");
    EXPECT_EQ(frame(kCom, 0x91, 0), "7B 91 00 00 7C"); // no records: still its two length bytes
    // 0x10000 bytes cannot be told in two length bytes, whose largest value is 0xFFFF, so no frame
    // is built.
    EXPECT_EQ(frame(kCom, 0x91, 1, QByteArray(0x10000, 'x')), ""); // longer than its length

    state.TargetGPRSID = "13912345678";
    state.TargetZone = "0571";
    state.TargetZonValid = false;
    // On the network a set writes the zone flag (00 here, because the zone is marked invalid),
    // then the same two length bytes, the records, and a sum over all of it.
    const QByteArray bytes = BuildCommandFrame(state, kNetwork, 0x81, 1, records);
    const QByteArray head = QByteArray("\xA8\x81"
                                       "13912345678"
                                       "0571"
                                       "\x81\x00\x00\x09",
                                       21) +
                            records;
    EXPECT_EQ(bytes, head + checksum(head));
}

// Only DeviceKind 1 on the serial link picks the SMS modem encoder. The default state and the
// network link keep the DTU encoder.
TEST(SetUsesSmsModemEncoder, OnlyOnTheSerialLinkInTheSmsModemMode)
{
    ProgramState state;
    EXPECT_FALSE(SetUsesSmsModemEncoder(state, kCom));
    state.DeviceKind = 1;
    EXPECT_TRUE(SetUsesSmsModemEncoder(state, kCom));
    EXPECT_FALSE(SetUsesSmsModemEncoder(state, kNetwork));
}

} // namespace
