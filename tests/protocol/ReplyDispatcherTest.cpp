/*
 * Tests ReplyDispatcher::DispatchReply on whole received blocks. It checks how a serial 7B…7C or
 * network A8 81 reply is found, which branch runs for the current operation and device kind, and
 * what each reply does to the form, panel, boxes, log, serial port, receive switch and network IO
 * view. The Dispatch fixture builds the dispatcher from the rig's state, form, feedback, serial
 * session and reply watch. It adds a fake receive switch, a device search with its QTimer, an SMS
 * text logger and a recorder of serial session calls. Parameterised suites cover cuts, version
 * texts, the texts of each outcome in both languages, and read replies on each road.
 */
#include "protocol/ReplyDispatcher.h"

#include "CaseName.h"
#include "FakeClock.h"
#include "FakeNetwork.h"
#include "FakeSerialLibrary.h"
#include "MemoryForm.h"
#include "OperationsRig.h"
#include "RecordingFeedback.h"
#include "SessionRecorder.h"
#include "StateLink.h"
#include "core/Conversions.h"
#include "core/GlobleVar.h"
#include "core/Receiving.h"
#include "protocol/DeviceSearch.h"
#include "protocol/ParameterOperations.h"
#include "protocol/ReplyWatch.h"
#include "sms/SmsTextLogger.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The serial receive path's switch, as the dispatcher turns it.
class FakeReceiving final : public IReceiving
{
public:
    // Holds only an on/off flag, so a test can see whether the dispatcher paused or resumed serial
    // receiving.
    void start() override { on = true; }
    void stop() override { on = false; }
    [[nodiscard]] bool isActive() const override { return on; }
    bool on = false;
};

using Kind = ScriptedPrompter::Kind;

QByteArray hex(const char* text)
{
    // Spaces are removed before decoding, so a block can be written as "7B 92 00 00 7C".
    return Conversions::HexToBytes(QString::fromLatin1(text).remove(QLatin1Char(' ')));
}

// The dispatcher with everything around it in memory.
struct Dispatch : OperationsRig, ::testing::Test
{
    Dispatch()
        : OperationsRig(true)
    {
        state.Language = "EN";
        // Receiving starts switched on, so a test can see the dispatcher pause it and turn it back
        // on.
        receiving.start();
        // These controls start disabled, so a test can see which of them a reply enables.
        for (const char* name : {"SpeedButton3", "SpeedButton8", "SpeedButton10", "SpeedButton9",
                                 "N12", "RadioButtonDtu", "RadioButtonSmsModem"})
            form.setEnabled(name, false);
    }
    void run(const QByteArray& block) { dispatcher.DispatchReply(block); }

    FakeReceiving receiving;
    QTimer loop;
    // Records the calls made on the serial session, such as select, Close and Open.
    SessionRecorder events{serial};
    FakeNetworkView networkIo;
    // The search is handed the QTimer loop, which a search reply is expected to stop.
    DeviceSearch search{state, form, feedback, loop, serial};
    ParameterOperations& operations = ops;
    SmsTextLogger sms{state, feedback};
    ReplyDispatcher dispatcher{
        {state, form, feedback, receiving, search, operations, serial, networkIo, sms, watch}};
};

// Blocks of the DTU branch under the operation "Set": how each is cut and read.
struct CutCase
{
    const char* what;
    const char* block;
    // True when the dispatcher finds an accepted-set reply (7B 92) in the block.
    bool readAsSetAccepted;
};

struct DtuCuts : Dispatch, ::testing::WithParamInterface<CutCase>
{};

TEST_P(DtuCuts, FindTheReplyByCharacterPosition)
{
    // Under "Read" an accepted set ends in a plain information box with no restart question, which
    // makes a found reply easy to see.
    state.CurrentOperation = "Read"; // a "92" then ends with a plain information box
    run(hex(GetParam().block));
    if (GetParam().readAsSetAccepted) {
        EXPECT_EQ(panel(), "Set Successfully!");
        EXPECT_EQ(feedback.boxes.texts(), QStringList{"Set Successfully!"});
    } else {
        EXPECT_EQ(panel(), "");
        EXPECT_TRUE(feedback.boxes.asked.empty());
    }
}

// The search runs over the hex text by character: "07B92C7C" holds "7B92" starting at its second
// character, so it counts as found. "7B 92" alone is accepted without a 7C, while "00 7B 92 00
// 00", the empty block and a lone 7B are not.
INSTANTIATE_TEST_SUITE_P(
    Blocks, DtuCuts,
    ::testing::Values(CutCase{"noise before", "00 FF 7B 92 00 00 7C", true},
                      CutCase{"no 7C is not cut", "7B 92", true},
                      CutCase{"7B inside a byte", "07 B9 2C 7C", true},
                      CutCase{"7B without 7C after noise", "00 7B 92 00 00", false},
                      CutCase{"empty", "", false}, CutCase{"single byte", "7B", false}),
    CaseName());

TEST_F(Dispatch, SetAcceptedAsksAndRestartsOnYesWithReceivingPaused)
{
    state.CurrentOperation = "Set";
    bool receivingDuringTheBox = true;
    // Catches the receive switch at the moment the confirm box is shown: it must be off then and
    // back on afterwards.
    feedback.boxes.onAsked = [&](const ScriptedPrompter::Asked&) {
        receivingDuringTheBox = receiving.isActive();
    };
    // Answering yes writes the restart frame 7B 9A, names the operation "Restar" and enables the
    // listed buttons.
    feedback.boxes.confirmAnswers = {true};
    run(hex("7B 92 00 00 7C"));
    EXPECT_FALSE(receivingDuringTheBox);
    EXPECT_TRUE(receiving.isActive());
    ASSERT_EQ(feedback.boxes.asked.size(), 1u);
    EXPECT_EQ(feedback.boxes.asked[0].kind, Kind::Confirm);
    EXPECT_EQ(feedback.boxes.asked[0].text,
              "Set parameters Successfully,Will you restar DTU(Restar will exit setting status)？");
    EXPECT_TRUE(form.enabled("SpeedButton3"));
    EXPECT_TRUE(form.enabled("SpeedButton8"));
    EXPECT_TRUE(form.enabled("SpeedButton10"));
    EXPECT_TRUE(form.enabled("RadioButtonDtu")); // English only
    EXPECT_EQ(lib.port(1).written, hex("7B 9A 00 00 7C"));
    EXPECT_EQ(state.CurrentOperation, "Restar");
    EXPECT_EQ(panel(), "Setting DTU restar......");

    feedback.boxes.clear();
    // A second 92 under "Restar" is told as the restart succeeding.
    run(hex("7B 92 00 00 7C")); // the restart's own answer
    EXPECT_EQ(feedback.boxes.texts(), QStringList{"Restar successfully!"});
}

// The tool is idle after every answer; the accepted restore is told all the same.
TEST_F(Dispatch, ARestoreAcceptedIsToldAsASetWas)
{
    state.CurrentOperation = "Restore";
    // Under "Restore" the reply gets only the information box, never the restart question.
    run(hex("7B 92 00 00 7C"));
    EXPECT_EQ(feedback.boxes.texts(Kind::Information), QStringList{"Set Successfully!"});
    EXPECT_TRUE(feedback.boxes.texts(Kind::Confirm).isEmpty()) << "no restart question";
}

TEST_F(Dispatch, SetRefused)
{
    state.CurrentOperation = "Set";
    run(hex("7B 93 00 00 7C"));
    EXPECT_EQ(panel(), "Set Failed!");
    EXPECT_EQ(feedback.boxes.texts(Kind::Warning), QStringList{"Set parameters Failed!"});
}

struct SearchCase
{
    const char* what;
    const char* versions;
    qint32 branding;
    const char* expected;
};

struct SearchAnswers : Dispatch, ::testing::WithParamInterface<SearchCase>
{};

TEST_P(SearchAnswers, ShowTheVersionsOfTheBranding)
{
    state.CurrentOperation = "Search";
    state.BrandingCode = GetParam().branding;
    // The search timer runs at 300 ms, so the test can see the reply stop it.
    loop.start(300);
    const QByteArray text(GetParam().versions);
    // The version text follows 7B 90 with its length as two bytes, high first, then the closing
    // 7C.
    QByteArray block = hex("7B 90");
    block += char(text.size() >> 8);
    block += char(text.size() & 0xFF);
    block += text + hex("7C");
    run(block);
    EXPECT_FALSE(loop.isActive());
    EXPECT_EQ(panel(), QString::fromLatin1(GetParam().expected));
    EXPECT_EQ(feedback.boxes.texts(Kind::Information),
              QStringList{QString::fromLatin1(GetParam().expected)});
    EXPECT_TRUE(form.enabled("SpeedButton9"));
    EXPECT_TRUE(form.enabled("N12"));
    EXPECT_TRUE(form.enabled("RadioButtonSmsModem"));
    // The search button and menu texts are expected back at their idle wording.
    EXPECT_EQ(form.text("SpeedButtonSearch"), "Search");
    EXPECT_EQ(form.text("MenuSearch"), "Star Search");
}

// With branding 1 the text inside each pair of parentheses is shown, while 9999 shows the two
// comma-separated parts as they are. Without parentheses, or with them reversed, both values are
// empty, and "(X)" with no comma fills only the software.
INSTANTIATE_TEST_SUITE_P(
    Versions, SearchAnswers,
    ::testing::Values(
        SearchCase{"normal branding", "HW(V1.0),SW(V2.3)", 1,
                   "Searched DTU Successfully!\r\nHardware:V1.0,Software:V2.3"},
        SearchCase{"customer branding", "HW(V1.0),SW(V2.3)", 9999,
                   "Searched DTU Successfully!\r\nHardware:HW(V1.0),Software:SW(V2.3)"},
        SearchCase{"no parentheses", "V1.0,V2.3", 1,
                   "Searched DTU Successfully!\r\nHardware:,Software:"},
        SearchCase{"no comma", "(X)", 1, "Searched DTU Successfully!\r\nHardware:,Software:X"},
        SearchCase{"reversed parentheses", ")a(,b", 1,
                   "Searched DTU Successfully!\r\nHardware:,Software:"}),
    CaseName());

TEST_F(Dispatch, ALengthBeyondTheBlockReadsWhatIsThere)
{
    state.CurrentOperation = "Search";
    // The length field says 65535 while the block is far shorter, so the dispatcher reads the
    // bytes that are there.
    run(hex("7B 90 FF FF 28 41 29 2C 28 42 29")); // length 65535, "(A),(B)", no 7C
    EXPECT_EQ(panel(), "Searched DTU Successfully!\r\nHardware:A,Software:B");
}

TEST_F(Dispatch, NetworkRepliesTakeTheIdentityEvenWithAnUnknownCode)
{
    state.CurrentOperation = "Set";
    // After A8 81 the next 11 bytes become the target ID and the following 4 the zone, here
    // "13912345678" and "1234"; code EE changes nothing else.
    run(hex("A8 81 31 33 39 31 32 33 34 35 36 37 38 31 32 33 34 EE 00 00"));
    EXPECT_EQ(state.TargetGPRSID, "13912345678");
    EXPECT_EQ(state.TargetZone, "1234");
    EXPECT_EQ(panel(), "");
}

TEST_F(Dispatch, NetworkSetAcceptedInNetworkModeKeepsThePollStopped)
{
    state.Link = LinkKind::Network;
    receiving.stop();
    state.CurrentOperation = "Restar";
    // Code A0 under "Restar" reports success; in network mode the serial receiving it found off is
    // left off.
    run(hex("A8 81 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 A0 00 00"));
    EXPECT_EQ(panel(), "Set  Successfully!");
    EXPECT_EQ(feedback.boxes.texts(), QStringList{"Restar DTU successfully!"});
    EXPECT_FALSE(receiving.isActive());
}

TEST_F(Dispatch, IoReportsGoToTheNetworkDialog)
{
    state.CurrentOperation = "Read";
    state.TargetGPRSID = "x";
    // Each reported pin goes into the IO view's level map and gets its own log line, and the panel
    // shows the last line. The pins a report covers follow its code.
    run(hex("A8 81 31 33 38 30 30 30 30 30 30 30 30 30 30 30 30 07 00 00 01"));
    EXPECT_EQ(networkIo.levels, (std::map<int, int>{{6, 0}, {10, 1}}));
    EXPECT_EQ(networkIo.log, (QStringList{"DTU:13800000000 IO intput status(6 pin):Low",
                                          "DTU:13800000000 IO input status(10 pin):High"}));
    EXPECT_EQ(panel(), "DTU:13800000000 IO input status(10 pin):High");

    networkIo.log.clear();
    state.Language = "CN";
    run(hex("A8 81 31 33 38 30 30 30 30 30 30 30 30 30 30 30 30 05 00 01 07"));
    EXPECT_EQ(networkIo.levels[5], 1);
    EXPECT_EQ(networkIo.log,
              QStringList{QStringLiteral("DTU:13800000000的IO输入状态(5脚)：高电平")});
    EXPECT_EQ(panel(), QStringLiteral(
                           "DTU:13800000000的IO输入状态(5脚)：高电平")); // pin 8 value 7: no report
}

TEST_F(Dispatch, ModeSwitchReplies)
{
    state.CurrentOperation = "Set";
    // The mode reply's payload byte picks the text: 01 is work mode, 00 setting mode, and 02 shows
    // nothing.
    run(hex("7B 99 00 01 7C"));
    EXPECT_EQ(panel(), "Change into Work mode successfully!");
    EXPECT_EQ(feedback.boxes.texts(), QStringList{"Change into work mode successfully!"});
    feedback.boxes.clear();
    run(hex("7B 99 00 00 7C"));
    EXPECT_EQ(feedback.boxes.texts(), QStringList{"Change into Setting mode successfully!"});
    feedback.boxes.clear();
    run(hex("7B 99 00 02 7C"));
    EXPECT_TRUE(feedback.boxes.asked.empty());
}

TEST_F(Dispatch, UnmatchedBlocksLeaveNoTraceUnlessCommandsAreShown)
{
    state.CurrentOperation = "Set";
    // An unmatched block is logged only when ShowCommands is set, as "Receive:" with each byte in
    // hex followed by a space.
    run(hex("55 66"));
    EXPECT_TRUE(feedback.log.isEmpty());
    EXPECT_EQ(panel(), "");
    state.ShowCommands = true;
    run(hex("55 66"));
    EXPECT_EQ(feedback.log, QStringList{"Receive:55 66 "});
}

TEST_F(Dispatch, OutsideTheDeviceOperationsTextGoesToTheLog)
{
    state.CurrentOperation = "";
    // With no operation the block is logged three ways: a heading, its ASCII text and its hex
    // bytes.
    run("hello");
    EXPECT_EQ(feedback.log, (QStringList{"Recieved:", "(ASCII:)hello", "(HEX:)68 65 6C 6C 6F "}));
}

TEST_F(Dispatch, SmsModemSetRestartsAtOnceThenReopensThePort)
{
    state.DeviceKind = 1;
    state.CurrentOperation = "Set";
    state.SmsModemReady = true;
    // These indices choose the line settings applied when the port is reopened after the 9B reply:
    // baud 5, data 2, stop 1, parity 2.
    form.setItemIndex("ComboBox_8", 5);
    form.setItemIndex("ComboBox_9", 2);
    form.setItemIndex("ComboBox_10", 1);
    form.setItemIndex("ComboBox_11", 2);
    // An accepted SMS modem set clears SmsModemReady, logs the success and writes the restart
    // frame at once, with no question.
    run(hex("7B 92 00 00 7C"));
    EXPECT_FALSE(state.SmsModemReady);
    EXPECT_EQ(feedback.log, QStringList{"Set Successfully!"});
    EXPECT_EQ(lib.port(1).written, hex("7B 9A 00 00 7C"));
    EXPECT_EQ(panel(), "Setting SMS Modem restar......");
    EXPECT_TRUE(feedback.boxes.asked.empty());

    receiving.stop();
    // The 9B reply marks the modem ready, turns receiving back on, and selects, closes and reopens
    // the port with the chosen settings.
    run(hex("7B 9B 00 00 7C"));
    EXPECT_TRUE(state.SmsModemReady);
    EXPECT_TRUE(receiving.isActive());
    const SerialPortSession::LineChoice chosen = serial.choice();
    EXPECT_EQ((std::array{chosen.baud, chosen.dataBits, chosen.stopBits, chosen.parity}),
              (std::array{5, 2, 1, 2}));
    EXPECT_EQ(events.calls, (QStringList{"select", "Close", "Open"}));
    EXPECT_EQ(feedback.boxes.texts(), QStringList{"Set parameters and Restar successfully!"});
}

// What each reply tells the user, in both languages: the status panel, the boxes and the log.
struct OutcomeCase
{
    const char* what;
    int deviceKind;
    const char* operation;
    const char* block;
    const char* language;
    const char* panel;
    std::vector<const char*> boxes;
    std::vector<const char*> log;
};

struct Outcomes : Dispatch, ::testing::WithParamInterface<OutcomeCase>
{};

TEST_P(Outcomes, AreToldInTheLanguageOfTheInterface)
{
    const OutcomeCase& c = GetParam();
    state.DeviceKind = c.deviceKind;
    state.CurrentOperation = c.operation;
    state.Language = c.language;
    run(hex(c.block));
    const auto texts = [](const std::vector<const char*>& list) {
        QStringList out;
        for (const char* text : list)
            out << QString::fromUtf8(text);
        return out;
    };
    EXPECT_EQ(panel(), QString::fromUtf8(c.panel));
    EXPECT_EQ(feedback.boxes.texts(), texts(c.boxes));
    EXPECT_EQ(feedback.log, texts(c.log));
}

// A serial read reply whose length field gives a three-byte payload.
const char kDtuRead[] = "7B 91 00 03 71 01 00 7C"; // one record of a tag without a field
// The same three-byte record over the network, after code 81, the zone flag 00 and the two length
// bytes.
const char kNetworkRead[] =
    "A8 81 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 81 00 00 03 71 01 00 5A";
// A search reply whose length field gives 0x11, 17 bytes of version text, used for both device
// kinds.
const char kSmsModemFound[] = "7B 90 00 11 48 57 28 56 31 2E 30 29 2C 53 57 28 56 32 2E 33 29 7C";

// With device kind 1 some outcomes also go to the log. The network refusal shows only the panel,
// and an SMS modem set only logs, because its restart follows at once.
INSTANTIATE_TEST_SUITE_P(
    Replies, Outcomes,
    ::testing::Values(OutcomeCase{"DTU read, English",
                                  0,
                                  "Read",
                                  kDtuRead,
                                  "EN",
                                  "Read parameters Successfully!",
                                  {"Read parameters Successfully!"},
                                  {}},
                      OutcomeCase{"DTU read, Chinese",
                                  0,
                                  "Read",
                                  kDtuRead,
                                  "CN",
                                  "参数读取成功！",
                                  {"参数读取成功！"},
                                  {}},
                      OutcomeCase{"network read, Chinese",
                                  0,
                                  "Read",
                                  kNetworkRead,
                                  "CN",
                                  "参数读取成功！",
                                  {"参数读取成功！"},
                                  {}},
                      OutcomeCase{"set under a read, Chinese",
                                  0,
                                  "Read",
                                  "7B 92 00 00 7C",
                                  "CN",
                                  "设置成功！",
                                  {"设置成功！"},
                                  {}},
                      OutcomeCase{"set refused, Chinese",
                                  0,
                                  "Set",
                                  "7B 93 00 00 7C",
                                  "CN",
                                  "设置失败！",
                                  {"参数设置失败！"},
                                  {}},
                      OutcomeCase{"setting mode, Chinese",
                                  0,
                                  "Set",
                                  "7B 99 00 00 7C",
                                  "CN",
                                  "转换至配置模式成功！",
                                  {"转换至配置模式成功！"},
                                  {}},
                      OutcomeCase{"setting mode, English",
                                  0,
                                  "Set",
                                  "7B 99 00 00 7C",
                                  "EN",
                                  "Change into Setting mode successfully!",
                                  {"Change into Setting mode successfully!"},
                                  {}},
                      OutcomeCase{"work mode, Chinese",
                                  0,
                                  "Set",
                                  "7B 99 00 01 7C",
                                  "CN",
                                  "转换至工作模式成功！",
                                  {"转换至工作模式成功！"},
                                  {}},
                      OutcomeCase{"network set refused, Chinese",
                                  0,
                                  "Set",
                                  "A8 81 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 A1 00 00",
                                  "CN",
                                  "设置失败！",
                                  {},
                                  {}},
                      OutcomeCase{"SMS modem read, Chinese (also logged)",
                                  1,
                                  "Read",
                                  kDtuRead,
                                  "CN",
                                  "参数读取成功！",
                                  {"参数读取成功！"},
                                  {"参数读取成功！"}},
                      OutcomeCase{"SMS modem read, English",
                                  1,
                                  "Read",
                                  kDtuRead,
                                  "EN",
                                  "Read parameters Successfully!",
                                  {"Read parameters Successfully!"},
                                  {}},
                      OutcomeCase{"SMS modem set refused, Chinese",
                                  1,
                                  "Set",
                                  "7B 93 00 00 7C",
                                  "CN",
                                  "设置失败！",
                                  {"参数设置失败！"},
                                  {"参数设置失败！"}},
                      OutcomeCase{"SMS modem set refused, English",
                                  1,
                                  "Set",
                                  "7B 93 00 00 7C",
                                  "EN",
                                  "Set Failed!",
                                  {"Set parameters Failed!"},
                                  {"Set Failed!"}},
                      OutcomeCase{"SMS modem set and restart, Chinese",
                                  1,
                                  "Restar",
                                  "7B 9B 00 00 7C",
                                  "CN",
                                  "参数设置以及重启成功！",
                                  {"参数设置及重启成功！"},
                                  {"参数设置及重启成功！"}},
                      OutcomeCase{"SMS modem set and restart, English",
                                  1,
                                  "Restar",
                                  "7B 9B 00 00 7C",
                                  "EN",
                                  "Set parameters and Restar successfully!",
                                  {"Set parameters and Restar successfully!"},
                                  {"Set parameters and Restar successfully!"}},
                      OutcomeCase{"SMS modem set, Chinese: the restart follows",
                                  1,
                                  "Set",
                                  "7B 92 00 00 7C",
                                  "CN",
                                  "正在设置SMS Modem重启......",
                                  {},
                                  {"参数设置成功！"}},
                      OutcomeCase{"SMS modem found, Chinese",
                                  1,
                                  "Search",
                                  kSmsModemFound,
                                  "CN",
                                  "成功搜索到SMS Modem！ 硬件：V1.0,软件：V2.3",
                                  {"成功搜索到SMS Modem！\r\n硬件：V1.0,软件：V2.3"},
                                  {}},
                      OutcomeCase{"DTU found, Chinese",
                                  0,
                                  "Search",
                                  kSmsModemFound,
                                  "CN",
                                  "成功搜索到DTU！\r\n硬件：V1.0,软件：V2.3",
                                  {"成功搜索到DTU！\r\n硬件：V1.0,软件：V2.3"},
                                  {}}),
    CaseName());

// A read reply's records land in the fields, from the first record on, on each road and in each
// work mode: the payload is cut where the reply's own length field says.
struct ReadCase
{
    const char* what;
    int deviceKind;
    const char* block;
    // Pairs of a field name and the text it must hold after the read.
    std::vector<std::pair<const char*, const char*>> texts;
    // Pairs of a combo box name and the item index it must hold after the read.
    std::vector<std::pair<const char*, int>> choices;
};

struct ReadReplies : Dispatch, ::testing::WithParamInterface<ReadCase>
{};

TEST_P(ReadReplies, FillTheFieldsOfTheirRecords)
{
    // Each named field is checked after the reply, and the panel must report a successful read.
    const ReadCase& c = GetParam();
    state.DeviceKind = c.deviceKind;
    state.CurrentOperation = "Read";
    run(hex(c.block));
    for (const auto& [field, text] : c.texts)
        EXPECT_EQ(form.text(field), QString::fromUtf8(text)) << field;
    for (const auto& [field, index] : c.choices)
        EXPECT_EQ(form.itemIndex(field), index) << field;
    EXPECT_EQ(panel(), "Read parameters Successfully!");
}

// GPRS ID 13912345678, main server port 8080, debug information "Detail".
#define DTU_RECORDS "04 0B 31 33 39 31 32 33 34 35 36 37 38 21 02 1F 90 0C 01 02"

// The serial length 00 14 is 20, exactly the bytes of DTU_RECORDS. The network reply carries the
// same records after code 81, flag 00 and that length, with one trailing byte outside it. In the
// SMS modem row the length 0x10 covers 16 bytes.
INSTANTIATE_TEST_SUITE_P(
    Roads, ReadReplies,
    ::testing::Values(
        ReadCase{"DTU over the serial line",
                 0,
                 "7B 91 00 14 " DTU_RECORDS " 7C",
                 {{"Edit1", "13912345678"}, {"Edit20", "8080"}},
                 {{"ComboBox13", 2}}},
        ReadCase{"DTU over the network",
                 0,
                 "A8 81 31 33 39 31 32 33 34 35 36 37 38 30 35 37 31 81 00 00 14 " DTU_RECORDS
                 " 00",
                 {{"Edit1", "13912345678"}, {"Edit20", "8080"}},
                 {{"ComboBox13", 2}}},
        // A network reply is never cut at a "7B": braces and bars in its records stay values.
        ReadCase{"DTU over the network, 7B and 7C in a value",
                 0,
                 "A8 81 31 33 39 31 32 33 34 35 36 37 38 30 35 37 31 81 00 00 14 "
                 "04 0B 31 33 7B 7C 32 33 34 35 36 37 38 21 02 1F 90 0C 01 02 00",
                 {{"Edit1", "13{|2345678"}, {"Edit20", "8080"}},
                 {{"ComboBox13", 2}}},
        // Device type "SMS Modem", SIM number 13800, baud 9600.
        ReadCase{"SMS modem",
                 1,
                 "7B 91 00 10 01 01 01 20 05 31 33 38 30 30 04 04 00 00 25 80 7C",
                 {{"Edit_2", "13800"}},
                 {{"ComboBox_1", 1}, {"ComboBox_8", 5}}}),
    CaseName());

#undef DTU_RECORDS

TEST_F(Dispatch, SmsModemBranchIgnoresWhatDoesNotStartWith7B)
{
    state.DeviceKind = 1;
    state.CurrentOperation = "Set";
    // The SMS modem branch ignores a block that does not start with 7B and has no rule for the
    // mode reply 99, so neither changes the panel or asks anything.
    run(hex("A8 81 99 7C"));
    run(hex("7B 99 00 01 7C")); // no mode-switch rule for the SMS modem
    EXPECT_EQ(panel(), "");
    EXPECT_TRUE(feedback.boxes.asked.empty());
}

} // namespace
