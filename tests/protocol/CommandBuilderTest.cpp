// The bytes of every command on both links.
#include "protocol/CommandBuilder.h"

#include "CaseName.h"
#include "CodecTestSupport.h"
#include "app/GlobleVar.h"
#include "app/OperationError.h"
#include "params/ParameterCodec.h"

#include <gtest/gtest.h>

namespace {

using namespace CodecTest;

const QString kCom = QStringLiteral("Com");
const QString kNetwork = QStringLiteral("Network");

class Frames : public ::testing::Test
{
protected:
    Frames() { fillEveryGroup(form); }

    [[nodiscard]] QString frame(const QString& link, quint8 command, int group = 0) const
    {
        return spacedHex(BuildCommandFrame(state, form, link, command, group));
    }

    // The sum of the bytes mod 256, computed the way the conversions define it.
    static QByteArray checksum(const QByteArray& head)
    {
        return TCommFun::HexToBytes(TCommFun::SumChecksumHex(TCommFun::BytesToHex(head)));
    }

    ProgramState state;
    MemoryForm form;
};

struct FrameCase
{
    const char* what;
    const char* link;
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

INSTANTIATE_TEST_SUITE_P(
    SerialLink, FixedFrame,
    ::testing::Values(FrameCase{"restart", "Com", 0x9A, 0, "7B 9A 00 00 7C"},
                      FrameCase{"read all", "Com", 0x94, 1, "7B 94 00 00 7C"},
                      FrameCase{"restore", "Com", 0x95, 1, "7B 95 00 00 7C"},
                      FrameCase{
                          "read backup numbers", "Com", 0x1E, 5,
                          "7B 94 00 11 83 50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F 7C"},
                      FrameCase{"read IO alarm group", "Com", 0x1F, 6,
                                "7B 94 00 10 60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 7C"},
                      FrameCase{"mode switch is built elsewhere", "Com", 0x99, 0, ""},
                      FrameCase{"network set is no serial command", "Com", 0x81, 1, ""},
                      FrameCase{"IO set is no serial command", "Com", 0x04, 11, ""},
                      FrameCase{"unknown link kind", "Serial", 0x9A, 0, ""}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    NetworkLink, FixedFrame,
    ::testing::Values(FrameCase{"restart", "Network", 0x9A, 0,
                                "A8 81 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 9A 01 94"},
                      FrameCase{"read all", "Network", 0x80, 1,
                                "A8 81 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 80 01 7A"},
                      FrameCase{
                          "IO set, high and low", "Network", 0x04, 10,
                          "A8 81 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 04 01 01 00 FF"},
                      FrameCase{"IO set without its two levels", "Network", 0x04, -10, ""},
                      FrameCase{"IO set of an unknown combination", "Network", 0x04, 2, ""},
                      FrameCase{"serial read is no network command", "Network", 0x94, 1, ""},
                      FrameCase{"serial set is no network command", "Network", 0x91, 1, ""}),
    CaseName());

TEST_F(Frames, NetworkFramesEndWithTheSumOfTheirBytes)
{
    state.TargetGPRSID = "13912345678";
    state.TargetZone = "0571";
    for (const bool zoneValid : {true, false}) {
        state.TargetZonValid = zoneValid;
        for (const quint8 command : {0x80, 0x82, 0x9A, 0x06}) {
            const QByteArray bytes = BuildCommandFrame(state, form, kNetwork, command, 0);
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
    const QByteArray bytes = BuildCommandFrame(state, form, kNetwork, 0x1F, 6);
    ASSERT_EQ(bytes.size(), 20 + 16);
    EXPECT_EQ(quint8(bytes[17]), 0x80);
    EXPECT_EQ(bytes.mid(19, 1), checksum(bytes.left(19)));
    EXPECT_EQ(spacedHex(bytes.mid(20)), "60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F");

    const QByteArray backup = BuildCommandFrame(state, form, kNetwork, 0x1E, 5);
    EXPECT_EQ(spacedHex(backup.mid(20)), "83 50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F");
}

TEST_F(Frames, SerialSetFramesTheRecordsOfTheWorkMode)
{
    for (int group = 1; group <= 7; ++group) {
        const QByteArray records = ParameterCodec::EncodeParameterGroup(form, group).payload;
        EXPECT_EQ(
            BuildCommandFrame(state, form, kCom, 0x91, group),
            "\x7B\x91" +
                TCommFun::HexToBytes(ParameterCodec::EncodeParameterGroup(form, group).lengthHex) +
                records + "\x7C")
            << "DTU group " << group;
    }

    state.DeviceKind = 1;
    for (int group = 1; group <= 3; ++group) {
        const auto sms = ParameterCodec::EncodeSmsModemGroup(form, group);
        EXPECT_EQ(BuildCommandFrame(state, form, kCom, 0x91, group),
                  "\x7B\x91" + TCommFun::HexToBytes(sms.lengthHex) + sms.payload + "\x7C")
            << "SMS modem group " << group;
    }
}

TEST_F(Frames, TimedSwitchSetIsTheDtuRecordInBothWorkModes)
{
    form.choose("ComboBox27", "禁用");
    form.choose("ComboBox28", "禁用");
    form.setTime("DateTimePicker1", QTime(6, 30, 0));
    form.setTime("DateTimePicker2", QTime(22, 0, 0));
    form.choose("ComboBox29", "10");
    for (const int kind : {0, 1}) {
        state.DeviceKind = kind;
        EXPECT_EQ(frame(kCom, 0x91, 7), "7B 91 00 0A C0 08 03 06 1E 00 16 00 00 0A 7C")
            << "DeviceKind " << kind;
    }
}

TEST_F(Frames, SetOfAGroupWithoutRecordsStillCarriesItsLength)
{
    EXPECT_EQ(frame(kCom, 0x91, 0), "7B 91 00 00 7C");
    state.DeviceKind = 1;
    EXPECT_EQ(frame(kCom, 0x91, 4), "7B 91 00 00 7C");
    EXPECT_EQ(frame(kCom, 0x91, 0), "7B 91 00 00 7C");
}

TEST_F(Frames, NetworkSetAlwaysTakesTheDtuRecords)
{
    state.DeviceKind = 1;
    const auto encoded = ParameterCodec::EncodeParameterGroup(form, 1);
    const QByteArray bytes = BuildCommandFrame(state, form, kNetwork, 0x81, 1);
    const QByteArray head = QByteArray("\xA8\x81"
                                       "00000000000"
                                       "0000"
                                       "\x81\x01") +
                            TCommFun::HexToBytes(encoded.lengthHex) + encoded.payload;
    EXPECT_EQ(bytes, head + checksum(head));
}

TEST_F(Frames, SetWithAValueThatDoesNotFitIsNeverBuilt)
{
    form.setText("Edit16", QString(256, 'a'));
    state.Language = "EN";
    try {
        (void)BuildCommandFrame(state, form, kCom, 0x91, 2);
        ADD_FAILURE() << "a frame was built";
    } catch (const OperationError& e) {
        EXPECT_EQ(e.message(), "APN is too long: at most 255 bytes!");
    }
    state.Language = "CN";
    EXPECT_THROW((void)BuildCommandFrame(state, form, kNetwork, 0x81, 2), OperationError);

    // The SMS modem's own group does not carry the APN.
    state.DeviceKind = 1;
    EXPECT_NO_THROW((void)BuildCommandFrame(state, form, kCom, 0x91, 2));
}

TEST(SetUsesSmsModemEncoder, OnlyOnTheSerialLinkInTheSmsModemMode)
{
    ProgramState state;
    EXPECT_FALSE(SetUsesSmsModemEncoder(state, kCom));
    state.DeviceKind = 1;
    EXPECT_TRUE(SetUsesSmsModemEncoder(state, kCom));
    EXPECT_FALSE(SetUsesSmsModemEncoder(state, kNetwork));
}

} // namespace
