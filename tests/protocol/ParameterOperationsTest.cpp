/*
 * Tests ParameterOperations on a rig with a fake serial library, fake network, in-memory form and
 * scripted prompts. It checks which frame each operation writes on which link, when a password is
 * asked and what a wrong or cancelled one does, and the status texts in both languages. It also
 * checks how a failed check or an over-long value stops a set before anything is sent. Expected
 * frames are assembled here by hand, while the record payloads come from ParameterCodec. Each test
 * starts from a valid form in English, with the link at its default, the serial port 1.
 */
#include "protocol/ParameterOperations.h"

#include "CaseName.h"
#include "CodecTestSupport.h"
#include "FakeClock.h"
#include "FakeNetwork.h"
#include "FakeSerialLibrary.h"
#include "MemoryForm.h"
#include "OperationsRig.h"
#include "RecordingFeedback.h"
#include "StateLink.h"
#include "ValidForm.h"
#include "core/Conversions.h"
#include "core/GlobleVar.h"
#include "params/ParameterCodec.h"
#include "protocol/CommandBuilder.h"
#include "protocol/ReplyWatch.h"
#include "serial/SerialPortSession.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompter::Kind;

struct Operations : OperationsRig, ::testing::Test
{
    Operations()
        : OperationsRig(true)
    {
        state.Language = "EN";
        // Fills the fields the checks read with valid values, so a set passes validation unless a
        // test spoils one field.
        fillValidParameters(form);
    }
    // Everything written to the fake port 1 accumulates across calls until a test clears it, so a
    // test comparing one frame must start from an empty buffer.
    QByteArray serialSent() { return lib.port(1).written; }
    // The frames written out here, not taken from the frame builder: 7B cmd LH LL payload 7C,
    // and A8 81 id zone cmd flag [LH LL payload] sum.
    static QByteArray serialFrame(quint8 command, const QByteArray& payload = {})
    {
        // The length is two bytes, high first: a 300-byte payload gives 0x01 then 0x2C, since 300
        // >> 8 is 1 and 300 & 0xFF is 44.
        return QByteArray("\x7B", 1) + char(command) + char(payload.size() >> 8) +
               char(payload.size() & 0xFF) + payload + QByteArray("\x7C", 1);
    }
    QByteArray networkFrame(quint8 command, const QByteArray& part = {})
    {
        // Identity and zone come from the state as Latin-1 bytes; the flag byte is 1 only when
        // TargetZonValid is set.
        QByteArray frame = QByteArray("\xA8\x81", 2) + state.TargetGPRSID.toLatin1() +
                           state.TargetZone.toLatin1() + char(command) +
                           char(state.TargetZonValid ? 1 : 0) + part;
        // The checksum is the byte sum, modulo 256, of every byte before it, header included: A8 +
        // 81 is 0x129, kept as 0x29.
        quint8 sum = 0;
        for (const char b : frame)
            sum = quint8(sum + quint8(b));
        return frame + char(sum);
    }
    // The records of a DTU group, as the encoder (tested on its own) makes them.
    QByteArray records(int group) const
    {
        // Only the payload of the encoder's result is taken, so the expected frame holds exactly
        // the records the group sends.
        return ParameterCodec::EncodeParameterGroup(form, group).payload;
    }
};

// One row per DTU group: the expected serial and network status texts and the exact password
// title, whose capital letter differs from group to group.
struct SetCase
{
    const char* what;
    int group;
    QString serialStatus;
    QString networkStatus;
    QString passwordTitle;
};

struct SetGroups : Operations, ::testing::WithParamInterface<SetCase>
{};

// On the serial link a set is command 0x91 carrying the group's records, and no prompt of any kind
// is shown.
TEST_P(SetGroups, GoOverTheSerialLineWithoutAPassword)
{
    const QByteArray expected = serialFrame(0x91, records(GetParam().group));
    ops.SetGroup(GetParam().group);
    EXPECT_EQ(state.CurrentOperation, "Set");
    EXPECT_EQ(serialSent(), expected);
    EXPECT_EQ(panel(), GetParam().serialStatus);
    EXPECT_TRUE(feedback.boxes.asked.empty());
}

TEST_P(SetGroups, GoOverTheNetworkBehindThePassword)
{
    state.Link = LinkKind::Network;
    const QByteArray payload = records(GetParam().group);
    // Over the network the command is 0x81 and the two length bytes lead the part, before the
    // records and the checksum. The parentheses make each char be prepended to a QByteArray rather
    // than two chars being added as integers.
    const QByteArray expected =
        networkFrame(0x81, char(payload.size() >> 8) + (char(payload.size() & 0xFF) + payload));
    // One scripted answer, taken as the accepted password; the prompt's title must match the row.
    feedback.boxes.passwordAnswers = {QStringLiteral("Harrowen")};
    ops.SetGroup(GetParam().group);
    ASSERT_EQ(feedback.boxes.asked.size(), 1u);
    EXPECT_EQ(feedback.boxes.asked[0].kind, Kind::Password);
    EXPECT_EQ(feedback.boxes.asked[0].title, GetParam().passwordTitle);
    EXPECT_EQ(feedback.boxes.asked[0].text, "Please input password:");
    // Exactly one network frame goes out, and the serial buffer stays empty.
    ASSERT_EQ(network.sent.size(), 1);
    EXPECT_EQ(network.sent[0], expected);
    EXPECT_EQ(panel(), GetParam().networkStatus);
    EXPECT_TRUE(serialSent().isEmpty());
}

// Group 4 shows the COM texts, and groups 5 and 6 use the same status text on both links.
INSTANTIATE_TEST_SUITE_P(
    Groups, SetGroups,
    ::testing::Values(SetCase{"local", 1, "Setting local parameters......",
                              "Setting local parameters by network......", "Password"},
                      SetCase{"apn", 2, "Setting APN and server parameters......",
                              "Setting APN and server parameters by network......", "password"},
                      SetCase{"com", 3, "Setting COM parameters......",
                              "Setting COM parameters by network......", "Password"},
                      SetCase{"position shows the COM texts", 4, "Setting COM parameters......",
                              "Setting COM parameters by network......", "Password"},
                      SetCase{"backup numbers", 5,
                              "Setting Back up SMS control number and number output mode......",
                              "Setting Back up SMS control number and number output mode......",
                              "password"},
                      SetCase{"io alarm", 6, "Setting IO Alarm data and type......",
                              "Setting IO Alarm data and type......", "password"},
                      SetCase{"timed switch", 7, "Setting Marlo DTU parameters......",
                              "Setting Marlo DTU parameters by network......", "Password"}),
    CaseName());

TEST_F(Operations, AWrongOrCancelledPasswordSendsNothingAndSaysNothing)
{
    state.Link = LinkKind::Network;
    // The first answer is refused as wrong and std::nullopt stands for a cancelled prompt: each
    // operation asks once, sends nothing and leaves the panel empty.
    feedback.boxes.passwordAnswers = {QStringLiteral("harrowen"), std::nullopt};
    ops.SetGroup(1);
    ops.Restart();
    EXPECT_TRUE(network.sent.empty());
    EXPECT_EQ(feedback.boxes.texts(Kind::Password).size(), 2);
    EXPECT_EQ(feedback.boxes.asked.size(), 2u);
    EXPECT_EQ(panel(), "");
}

TEST_F(Operations, TheCheckRunsBeforeThePasswordAndStopsTheSet)
{
    state.Link = LinkKind::Network;
    // Index -1 means no item is chosen, which the check reports as empty.
    form.setItemIndex("ComboBox11", -1); // the COM page's parity
    ops.SetGroup(4);                     // the position group runs the COM page's check
    // The check's box is the only one shown, so no password is asked, yet the operation is already
    // named "Set".
    EXPECT_EQ(feedback.boxes.texts(), QStringList{"Verify can not be null!"});
    EXPECT_TRUE(network.sent.empty());
    EXPECT_EQ(state.CurrentOperation, "Set");
}

TEST_F(Operations, AValueThatFitsNoRecordIsRefusedBeforeSending)
{
    // 256 bytes cannot fit a one-byte length, whose maximum is 255; the refusal focuses the field
    // and leaves the reply watch idle.
    form.setText("Edit16", QString(256, QLatin1Char('a'))); // the APN: one length byte
    ops.SetGroup(2);
    EXPECT_EQ(feedback.boxes.texts(Kind::Warning),
              QStringList{"APN is too long: at most 255 bytes!"});
    EXPECT_EQ(form.focused, "Edit16");
    EXPECT_TRUE(serialSent().isEmpty());
    EXPECT_FALSE(watch.waiting());

    state.Language = "CN";
    state.Link = LinkKind::Network;
    feedback.boxes.clear();
    ops.SetGroup(2);
    EXPECT_EQ(feedback.boxes.texts(), QStringList{QStringLiteral("APN太长：最多255个字节！")});
    // In Chinese and over the network the same refusal comes first, so no password prompt and no
    // frame follow.
    EXPECT_TRUE(network.sent.empty()); // refused before the password is asked

    // The SMS modem's own group 2 does not carry the APN.
    state.Link = LinkKind::Com;
    state.DeviceKind = 1;
    form.setItemIndex("ComboBox_14", 0);
    feedback.boxes.clear();
    // SetSmsModemGroup encodes its own group 2 without Edit16, so the long APN raises nothing and
    // a frame is written.
    ops.SetSmsModemGroup(2);
    EXPECT_TRUE(feedback.boxes.asked.empty());
    EXPECT_FALSE(serialSent().isEmpty());
}

TEST_F(Operations, RestoreAsksForThePasswordOnBothLinksRestartOnlyOnTheNetwork)
{
    // Starting from "Read" shows that Restore replaces the operation with its own name.
    state.CurrentOperation = "Read";
    feedback.boxes.passwordAnswers = {QStringLiteral("Harrowen")};
    ops.Restore();
    EXPECT_EQ(feedback.boxes.asked.at(0).title, "password");
    EXPECT_EQ(serialSent(), QByteArray("\x7B\x95\x00\x00\x7C", 5));
    EXPECT_EQ(panel(), "Restoring factory parameters......");
    // Named, so that its answer is told even when the tool was idle.
    EXPECT_EQ(state.CurrentOperation, "Restore");

    // Cleared so that only the restart's frame is compared.
    lib.port(1).written.clear();
    ops.Restart();
    // On the serial link a restart asks nothing: the count of password prompts stays at the one
    // from Restore.
    EXPECT_EQ(feedback.boxes.texts(Kind::Password).size(), 1);
    EXPECT_EQ(serialSent(), QByteArray("\x7B\x9A\x00\x00\x7C", 5));
    EXPECT_EQ(state.CurrentOperation, "Restar");

    state.Link = LinkKind::Network;
    feedback.boxes.passwordAnswers = {QStringLiteral("Harrowen")};
    // On the network the restart's prompt has the title "Password" and its text has no colon,
    // unlike the set prompt.
    ops.Restart();
    EXPECT_EQ(feedback.boxes.asked.back().title, "Password");
    EXPECT_EQ(feedback.boxes.asked.back().text, "Please input password");
    EXPECT_EQ(network.sent.back(), networkFrame(0x9A));
    EXPECT_EQ(panel(), "Setting DTU restar by network......");
}

TEST_F(Operations, ReadsEmptyOnlyWhatTheirReplyFillsOnBothLinks)
{
    // The same read runs on both links. The fields its reply fills are emptied first (Edit54 to
    // "", ComboBox16 to -1), while fields of other groups keep their text.
    for (const LinkKind road : {LinkKind::Com, LinkKind::Network}) {
        state.Link = road;
        form.setText("Edit54", "13900000000");
        form.setText("Edit1", "13800000000");
        form.setText("Edit70", "alarm");
        ops.ReadBackupNumbers();
        EXPECT_EQ(form.text("Edit54"), "") << int(road);
        EXPECT_EQ(form.itemIndex("ComboBox16"), -1) << int(road);
        EXPECT_EQ(form.text("Edit1"), "13800000000") << int(road);
        EXPECT_EQ(form.text("Edit70"), "alarm") << int(road);
        EXPECT_EQ(state.CurrentOperation, "Read");
    }
    EXPECT_EQ(panel(), "Reading SMS backup control number by network......");
    // 0x80 with the checksum, then the tags of the group.
    EXPECT_EQ(network.sent.back(),
              networkFrame(0x80) + CodecTest::hexBytes("83 50 51 52 53 54 55 56 57 58 59 5A 5B 5C "
                                                       "5D 5E 5F"));
    EXPECT_TRUE(feedback.boxes.asked.empty());
}

TEST_F(Operations, ChineseTextsForCnOnly)
{
    state.Language = "CN";
    ops.ReadAll();
    EXPECT_EQ(panel(), QStringLiteral("正在读取所有参数......"));
    // Any code other than "CN" gets English.
    state.Language = "XX";
    ops.ReadAll();
    EXPECT_EQ(panel(), "Reading parameters......");
}

TEST_F(Operations, SmsModemSetsGoOverTheSerialLineEvenInNetworkMode)
{
    state.Link = LinkKind::Network;
    state.DeviceKind = 1;
    // A set clears SmsModemReady and goes out on the serial port even in network mode; a restart
    // leaves the flag as it was.
    state.SmsModemReady = true;
    const QByteArray expected =
        serialFrame(0x91, ParameterCodec::EncodeSmsModemGroup(form, 1).payload);
    ops.SetSmsModemGroup(1);
    EXPECT_EQ(serialSent(), expected);
    EXPECT_FALSE(state.SmsModemReady);
    EXPECT_TRUE(network.sent.empty());
    EXPECT_EQ(panel(), "Setting SMS Modem parameters......");

    state.SmsModemReady = true;
    ops.RestartSmsModem();
    EXPECT_TRUE(state.SmsModemReady); // a restart leaves it
    EXPECT_EQ(panel(), "Setting SMS Modem restar......");
    EXPECT_TRUE(feedback.boxes.asked.empty());
}

} // namespace

TEST_F(Operations, TheIoTestDrivesTheOutputsAndReadsTheInputsOnlyOverTheNetwork)
{
    // On the serial link the IO test sends nothing at all, on either road.
    state.Link = LinkKind::Com;
    ops.SetIo(11);
    ops.ReadIo();
    EXPECT_TRUE(network.sent.empty());
    EXPECT_TRUE(serialSent().isEmpty());

    state.Link = LinkKind::Network;
    state.TargetGPRSID = QStringLiteral("13800000001");
    state.TargetZone = QStringLiteral("0755");
    // A8 81, target, zone, command, zone flag, [pin 5, pin 8], checksum.
    const QByteArray head = QByteArray("\xA8\x81", 2) + "13800000001" + "0755";
    const auto frame = [&head](const QByteArray& rest) {
        QByteArray f = head + rest;
        return f + char(Conversions::SumChecksum(f));
    };
    // The value's two decimal digits are the two pin levels: the tens digit gives pin 5 and the
    // units digit pin 8, so 10 gives 01 00. Each comes after command 04 and zone flag 01.
    const std::pair<int, QByteArray> outputs[] = {
        {0, QByteArray("\x04\x01\x00\x00", 4)},
        {1, QByteArray("\x04\x01\x00\x01", 4)},
        {10, QByteArray("\x04\x01\x01\x00", 4)},
        {11, QByteArray("\x04\x01\x01\x01", 4)},
    };
    for (const auto& [value, rest] : outputs) {
        network.sent.clear();
        ops.SetIo(value);
        ASSERT_EQ(network.sent.size(), 1) << value;
        EXPECT_EQ(network.sent[0], frame(rest)) << value;
        EXPECT_EQ(state.CurrentOperation, QStringLiteral("Set"));
        EXPECT_EQ(panel(), QStringLiteral("正在通过网络设置IO输出......"));
    }
    network.sent.clear();
    // A units digit of 2 is not a level, so nothing is sent.
    ops.SetIo(2); // not two pin levels
    EXPECT_TRUE(network.sent.empty());

    ops.ReadIo();
    ASSERT_EQ(network.sent.size(), 1);
    // The input read is command 06 with the zone flag and no pin bytes, and no password is asked.
    EXPECT_EQ(network.sent[0], frame(QByteArray("\x06\x01", 2)));
    EXPECT_EQ(state.CurrentOperation, QStringLiteral("Read"));
    EXPECT_EQ(panel(), QStringLiteral("正在通过网络读取IO状态......"));
    EXPECT_TRUE(feedback.boxes.asked.empty()) << "no password";

    // Through the relay the answer has longer to come.
    clock.advance(ReplyWatch::kTimeoutMs + 1);
    watch.check();
    EXPECT_TRUE(watch.waiting());
    clock.advance(ReplyWatch::kNetworkTimeoutMs);
    watch.check();
    EXPECT_FALSE(watch.waiting());
}
