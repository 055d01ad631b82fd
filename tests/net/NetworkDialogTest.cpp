// The network settings and test dialog on the in-memory form: filling, the enabling rules, OK with
// its number conversions and period floor, Connect with its warnings, the IO test and the checks.
#include "net/NetworkDialog.h"

#include "CaseName.h"
#include "FakeNetworkControl.h"
#include "MemoryForm.h"
#include "RecordingFeedback.h"
#include "core/GlobleVar.h"
#include "net/LocalTimeText.h"
#include "net/NetworkDialogCatalogue.h"

#include <gtest/gtest.h>

namespace {

namespace C = NetworkDialogCatalogue;
using Kind = ScriptedPrompter::Kind;

// Wires the dialog to an in-memory form built from the dialog's own catalogue, with recording
// feedback, a scripted prompter for message boxes, and fakes for the connection control and the IO
// test, so every test starts from a fresh set.
struct NetworkDialogTest : ::testing::Test
{
    ProgramState state;
    MemoryForm form{C::controls()};
    RecordingFeedback feedback;
    ScriptedPrompter prompter;
    FakeNetworkControl control;
    FakeNetworkIo io;
    // Declared last because the dialog is built from references to every member above it, and
    // members are initialised in declaration order.
    NetworkDialog dialog{{form, state, feedback, prompter, control, io}};

    void setLanguage(const char* language) { state.Language = QString::fromLatin1(language); }
    [[nodiscard]] QString message() const
    {
        // The dialog's status text is read back from the operation panel of the recorded feedback.
        return feedback.panels[size_t(StatusPanel::Operation)];
    }
    // Shown with the settings, then the user's entries.
    void showWith(const QString& tcp, const QString& udp, const QString& noAnswer)
    {
        // Show runs first because it fills the fields from the settings; the entries set after it
        // overwrite those values, as a user typing into the open dialog would.
        dialog.Show();
        form.setText(C::TcpPort, tcp);
        form.setText(C::UdpPort, udp);
        form.setText(C::NoAnswer, noAnswer);
    }
};

// Checks that the catalogue yields every control name the dialog uses, and the designed starting
// state: default texts, disabled buttons, level lists with nothing chosen, spin ranges and key
// filters.
TEST_F(NetworkDialogTest, CatalogueHoldsEveryControlAsDesigned)
{
    for (const QString& name : {C::Server,
                                C::Protocol,
                                C::TcpPort,
                                C::UdpPort,
                                C::AutoSwitch,
                                C::NoAnswer,
                                C::NoAnswerTimes,
                                C::ConnectButton,
                                C::DisConButton,
                                C::Heartbeat,
                                C::HeartbeatEnabled,
                                C::Lamp,
                                C::LastReceive,
                                C::CheckButton,
                                C::Online,
                                C::OnlineEnabled,
                                C::CheckOnlineButton,
                                C::Out5,
                                C::Out8,
                                C::In6,
                                C::In10,
                                C::IoSetButton,
                                C::IoReadButton,
                                C::Log,
                                C::ClearButton,
                                C::OkButton,
                                C::CancelButton})
        EXPECT_TRUE(form.has(name)) << name.toStdString();
    // The first catalogue entry is the window itself, whose text is the dialog title checked
    // through C::Dialog below.
    EXPECT_EQ(C::controls().front().kind, ControlKind::Window);
    EXPECT_EQ(form.text(C::Heartbeat), "30");
    EXPECT_EQ(form.text(C::Online), "30");
    EXPECT_EQ(form.text(C::NoAnswer), "3");
    EXPECT_FALSE(form.enabled(C::ConnectButton));
    EXPECT_FALSE(form.enabled(C::DisConButton));
    EXPECT_FALSE(form.enabled(C::NoAnswer));
    // The level lists start with no choice (-1), which lets IoSet tell an unchosen output from a
    // low one.
    for (const QString& list : {C::Out5, C::Out8, C::In6, C::In10}) {
        EXPECT_EQ(form.itemIndex(list), -1) << list.toStdString();
        EXPECT_EQ(form.items(list), (QStringList{"低电平", "高电平"}));
    }
    EXPECT_EQ(form.items(C::Server), (QStringList{"服务器一", "服务器二"}));
    EXPECT_EQ(form.items(C::Protocol), (QStringList{"UDP", "TCP"}));
    for (const QString& spin : {C::Heartbeat, C::Online}) {
        const ControlDef* def = FormCatalogue::find(C::controls(), spin);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->minimum, 5);
        EXPECT_EQ(def->maximum, 3000);
    }
    const auto filter = [](const QString& name) {
        return FormCatalogue::find(C::controls(), name)->filter;
    };
    EXPECT_EQ(filter(C::TcpPort), KeyFilter::Digits);
    EXPECT_EQ(filter(C::UdpPort), KeyFilter::Digits);
    EXPECT_EQ(filter(C::NoAnswer), KeyFilter::None);

    // A form built with true takes the English captions; the fixture's form, built without it,
    // keeps the captions checked at the end.
    MemoryForm english(C::controls(), true);
    EXPECT_EQ(english.text(C::Dialog), "Communication Setting");
    EXPECT_EQ(english.items(C::Server), (QStringList{"Server No.1", "Server No.2"}));
    EXPECT_EQ(english.items(C::Out8), (QStringList{"Low", "High"}));
    EXPECT_EQ(english.text(FormCatalogue::labelName(C::Out8)), "Output(8pin)");
    EXPECT_EQ(english.text(C::CheckOnlineButton), "Check GPRS Online");
    EXPECT_EQ(form.text(C::Dialog), "通讯设置");
    EXPECT_EQ(form.text(C::AutoSwitch), "自动切换服务器：");
    EXPECT_EQ(form.text(FormCatalogue::labelName(C::NoAnswer)), "无响应");
    EXPECT_EQ(form.text(C::NoAnswerTimes), "次时");
}

// Show copies the settings into the controls without writing any back: numbers become text, the
// lower-case protocol still selects the TCP entry, and auto-switch decides whether the no-answer
// fields are enabled.
TEST_F(NetworkDialogTest, ShowFillsTheControlsFromTheSettings)
{
    state.HeartInterval = 45;
    state.Protocol = "tcp"; // shown as TCP, not stored as such
    state.TcpPort = 9000;
    state.UdpPort = 9001;
    state.HeartEnabled = true;
    state.AutoChange = false;
    state.NoBackTimes = 7;
    state.CheckOnlineEnabled = true;
    state.CheckOnlineInterval = 60;
    // CurrentServer 0 selects Server No.2 in the list and 1 selects No.1, as the two Show calls
    // check.
    state.CurrentServer = 0;
    // The connection state decides the two buttons: connected disables Connect and enables
    // Disconnect.
    control.connected = true;
    // Enabled beforehand so the check below shows Show itself disabling it when auto-switch is
    // off, not merely the catalogue default.
    form.setEnabled(C::NoAnswer, true);
    dialog.Show();
    EXPECT_EQ(form.text(C::Heartbeat), "45");
    EXPECT_EQ(form.itemIndex(C::Protocol), C::kProtocolTcp);
    EXPECT_EQ(state.Protocol, "tcp");
    EXPECT_EQ(form.text(C::TcpPort), "9000");
    EXPECT_EQ(form.text(C::UdpPort), "9001");
    EXPECT_TRUE(form.checked(C::HeartbeatEnabled));
    EXPECT_FALSE(form.checked(C::AutoSwitch));
    EXPECT_FALSE(form.enabled(C::NoAnswer));
    EXPECT_FALSE(form.enabled(C::NoAnswerTimes));
    EXPECT_EQ(form.text(C::NoAnswer), "7");
    EXPECT_TRUE(form.checked(C::OnlineEnabled));
    EXPECT_EQ(form.text(C::Online), "60");
    EXPECT_EQ(form.itemIndex(C::Server), C::kServerNo2);
    EXPECT_FALSE(form.enabled(C::ConnectButton));
    EXPECT_TRUE(form.enabled(C::DisConButton));

    state.Protocol = "UDP";
    state.CurrentServer = 1;
    state.AutoChange = true;
    control.connected = false;
    dialog.Show();
    EXPECT_EQ(form.itemIndex(C::Protocol), C::kProtocolUdp);
    EXPECT_EQ(form.itemIndex(C::Server), C::kServerNo1);
    EXPECT_TRUE(form.enabled(C::NoAnswer));
    EXPECT_TRUE(form.enabled(FormCatalogue::labelName(C::NoAnswer)));
    EXPECT_TRUE(form.enabled(C::NoAnswerTimes));
    // Not connected: Connect is offered, whatever the protocol.
    EXPECT_TRUE(form.enabled(C::ConnectButton));
    EXPECT_FALSE(form.enabled(C::DisConButton));
    // Show only reads the connection state; it neither opens nor closes the link.
    EXPECT_EQ(control.disconnects + int(control.attempts.size()), 0);
}

// Connect is enabled only while TCP is chosen; the row with index -1 shows that no choice counts
// as not TCP, and the connected flag never changes the outcome.
TEST_F(NetworkDialogTest, ChoosingAProtocolEnablesConnectForTcpOnlyWhateverTheConnection)
{
    struct Case
    {
        int protocol;
        bool connected;
        bool connectEnabled;
    };
    for (const Case& c : {Case{C::kProtocolTcp, false, true}, Case{C::kProtocolTcp, true, true},
                          Case{C::kProtocolUdp, false, false}, Case{C::kProtocolUdp, true, false},
                          Case{-1, false, false}}) {
        control.connected = c.connected;
        dialog.Show();
        form.setItemIndex(C::Protocol, c.protocol);
        dialog.ProtocolChosen();
        EXPECT_EQ(form.enabled(C::ConnectButton), c.connectEnabled)
            << c.protocol << " connected " << c.connected;
    }
}

TEST_F(NetworkDialogTest, AutoSwitchEnablesTheNoAnswerFieldAndItsLabels)
{
    // The sequence on, off, on checks both directions and that switching on again after off
    // restores all three controls.
    for (const bool on : {true, false, true}) {
        form.setChecked(C::AutoSwitch, on);
        dialog.AutoSwitchChanged();
        for (const QString& name :
             {FormCatalogue::labelName(C::NoAnswer), C::NoAnswer, C::NoAnswerTimes})
            EXPECT_EQ(form.enabled(name), on) << name.toStdString();
    }
}

// Each port is taken as soon as its field is left; an empty field keeps the setting without a
// message, while text that is not a whole number keeps the old port and shows an error quoting the
// text.
TEST_F(NetworkDialogTest, LeavingAPortFieldTakesItsNumberAtOnce)
{
    form.setText(C::TcpPort, "1234");
    dialog.TcpPortLeft();
    form.setText(C::UdpPort, "4321");
    dialog.UdpPortLeft();
    EXPECT_EQ(state.TcpPort, 1234);
    EXPECT_EQ(state.UdpPort, 4321);

    form.setText(C::TcpPort, "");
    dialog.TcpPortLeft();
    EXPECT_EQ(state.TcpPort, 1234);
    EXPECT_TRUE(prompter.asked.empty());

    form.setText(C::UdpPort, "12a"); // pasted: filters act on typed keys only
    dialog.UdpPortLeft();
    EXPECT_EQ(state.UdpPort, 4321);
    EXPECT_EQ(prompter.texts(Kind::Error), QStringList{"'12a'不是有效的整数值"});
}

// Ok copies every field into the settings and applies the timers exactly once, in both languages;
// the panel names the stored protocol in the interface's language.
TEST_F(NetworkDialogTest, OkTakesEverySettingOverAndAppliesTheTimers)
{
    for (const auto& [language, panel] : {std::pair{"CN", QStringLiteral("网络协议：TCP")},
                                          std::pair{"EN", QStringLiteral("Protocol：TCP")}}) {
        setLanguage(language);
        control.timerApplications = 0;
        showWith("6000", "6001", "9");
        form.setItemIndex(C::Protocol, C::kProtocolTcp);
        form.setChecked(C::AutoSwitch, false);
        form.setChecked(C::HeartbeatEnabled, true);
        form.setChecked(C::OnlineEnabled, true);
        form.setText(C::Heartbeat, "40");
        form.setText(C::Online, "50");
        state.CurrentServer = 1;
        form.setItemIndex(C::Server, C::kServerNo2);
        EXPECT_TRUE(dialog.Ok());
        EXPECT_EQ(state.Protocol, "TCP");
        EXPECT_EQ(state.TcpPort, 6000);
        EXPECT_EQ(state.UdpPort, 6001);
        EXPECT_EQ(message(), panel);
        EXPECT_FALSE(state.AutoChange);
        EXPECT_TRUE(state.HeartEnabled);
        EXPECT_TRUE(state.CheckOnlineEnabled);
        EXPECT_EQ(state.NoBackTimes, 9);
        EXPECT_EQ(state.HeartInterval, 40);
        EXPECT_EQ(state.CheckOnlineInterval, 50);
        EXPECT_EQ(control.timerApplications, 1);
        // OK changes neither the server in use nor the connection.
        EXPECT_EQ(state.CurrentServer, 1);
        EXPECT_EQ(control.disconnects + int(control.attempts.size()), 0);
        EXPECT_TRUE(prompter.asked.empty());
        // Any other choice than TCP stores UDP.
        form.setItemIndex(C::Protocol, -1);
        EXPECT_TRUE(dialog.Ok());
        EXPECT_EQ(state.Protocol, "UDP");
    }
}

// One row per typed period: the text entered and the value Ok must store and write back.
struct PeriodCase
{
    const char* what;
    const char* entered;
    int taken;
};

class PeriodFloor : public NetworkDialogTest, public ::testing::WithParamInterface<PeriodCase>
{};

// For both the heartbeat and the online-check period, anything below five is raised to five in the
// setting and in the field, while five and above pass unchanged; "-3" gives 5, "6" gives 6, "3000"
// gives 3000.
TEST_P(PeriodFloor, RaisesTheFieldAndTheSettingToFiveSeconds)
{
    const PeriodCase& c = GetParam();
    // Pairs each field with a pointer to its setting member, so one loop checks both through
    // state.*setting.
    for (const auto& [field, setting] :
         {std::pair{C::Heartbeat, &ProgramState::HeartInterval},
          std::pair{C::Online, &ProgramState::CheckOnlineInterval}}) {
        control.timerApplications = 0;
        dialog.Show();
        form.setText(field, QString::fromLatin1(c.entered));
        ASSERT_TRUE(dialog.Ok());
        EXPECT_EQ(state.*setting, c.taken) << field.toStdString();
        EXPECT_EQ(form.text(field), QString::number(c.taken)) << field.toStdString();
        EXPECT_EQ(control.timerApplications, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PeriodFloor,
                         ::testing::Values(PeriodCase{"Two", "2", 5}, PeriodCase{"Zero", "0", 5},
                                           PeriodCase{"Negative", "-3", 5},
                                           PeriodCase{"Four", "4", 5}, PeriodCase{"Five", "5", 5},
                                           PeriodCase{"Six", "6", 6},
                                           PeriodCase{"Top", "3000", 3000}),
                         CaseName());

// One row per malformed entry: the three texts typed, the error expected in each language, the
// control that must get focus, and which earlier steps still took effect.
struct BadNumberCase
{
    const char* what;
    const char* tcp;
    const char* udp;
    const char* noAnswer;
    const char* errorCn;
    const char* errorEn;
    const char* focused;
    bool tcpTaken; // the steps before the failing one stay taken
    bool timersApplied;
};

class OkWithABadNumber : public NetworkDialogTest,
                         public ::testing::WithParamInterface<BadNumberCase>
{};

// Ok works through protocol, TCP port, UDP port, the timer switches, then the no-answer count, and
// stops at the first bad number: it returns false, shows one error quoting the text exactly,
// focuses that field, and leaves every later setting untouched.
TEST_P(OkWithABadNumber, StaysOpenNamesTheValueAndKeepsTheEarlierSteps)
{
    const BadNumberCase& c = GetParam();
    for (const char* language : {"CN", "EN"}) {
        SCOPED_TRACE(language);
        // Reset on each pass so the values checked below (TCP port 8888, no-answer 3, heartbeat
        // 30) are those of a fresh ProgramState, not what the other language's pass left.
        state = ProgramState{};
        setLanguage(language);
        prompter.clear();
        control.timerApplications = 0;
        feedback.panels = {};
        showWith(QString::fromUtf8(c.tcp), QString::fromUtf8(c.udp), QString::fromUtf8(c.noAnswer));
        form.setItemIndex(C::Protocol, C::kProtocolTcp);
        form.setChecked(C::HeartbeatEnabled, true);
        // A complete Ok would raise this to 5; the field still reading 2 afterwards shows the
        // floor step was never reached.
        form.setText(C::Heartbeat, "2");
        // Cleared so the check sees only the focus that Ok itself sets.
        form.focused.clear();

        EXPECT_FALSE(dialog.Ok());
        EXPECT_EQ(prompter.texts(Kind::Error),
                  QStringList{QString::fromUtf8(state.isChinese() ? c.errorCn : c.errorEn)});
        EXPECT_EQ(form.focused, QString::fromLatin1(c.focused));
        EXPECT_EQ(state.Protocol, "TCP");
        EXPECT_EQ(state.TcpPort, c.tcpTaken ? 6000 : 8888);
        EXPECT_EQ(state.HeartEnabled, c.timersApplied);
        EXPECT_EQ(control.timerApplications, c.timersApplied ? 1 : 0);
        // The steps after the failing one are skipped.
        EXPECT_EQ(state.NoBackTimes, 3);
        EXPECT_EQ(state.HeartInterval, 30);
        EXPECT_EQ(form.text(C::Heartbeat), "2");
    }
}

// The last row shows that a number with a leading blank is rejected as written, not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Table, OkWithABadNumber,
    ::testing::Values(
        BadNumberCase{"EmptyTcpPort", "", "6001", "3", "''不是有效的整数值",
                      "'' is not a valid integer value", "EditTcpPort", false, false},
        BadNumberCase{"LetterInUdpPort", "6000", "60x1", "3", "'60x1'不是有效的整数值",
                      "'60x1' is not a valid integer value", "EditUdpPort", true, false},
        BadNumberCase{"WordForNoAnswer", "6000", "6001", "abc", "'abc'不是有效的整数值",
                      "'abc' is not a valid integer value", "EditNoAnswer", true, true},
        BadNumberCase{"EmptyNoAnswer", "6000", "6001", "", "''不是有效的整数值",
                      "'' is not a valid integer value", "EditNoAnswer", true, true},
        BadNumberCase{"BlankAroundNoAnswer", "6000", "6001", " 4", "' 4'不是有效的整数值",
                      "' 4' is not a valid integer value", "EditNoAnswer", true, true}),
    CaseName());

// Connect makes the chosen list entry the current server (No.2 gives 2, No.1 gives 1), closes the
// link once, then makes one attempt to that server's host on the TCP port.
TEST_F(NetworkDialogTest, ConnectUsesTheChosenServerAndMakesItTheCurrentOne)
{
    state.ServerIP = "relay-one.test";
    state.ServerIP2 = "relay-two.test";
    for (const auto& [server, host, current] : {std::tuple{C::kServerNo2, "relay-two.test", 2},
                                                std::tuple{C::kServerNo1, "relay-one.test", 1}}) {
        control.attempts.clear();
        control.disconnects = 0;
        form.setItemIndex(C::Server, server);
        form.setText(C::TcpPort, "7001");
        state.TcpPort = 7001;
        dialog.Connect();
        EXPECT_EQ(state.CurrentServer, current);
        ASSERT_EQ(control.attempts.size(), 1u);
        EXPECT_EQ(control.attempts[0].host, host);
        EXPECT_EQ(control.attempts[0].port, 7001);
        EXPECT_EQ(control.disconnects, 1); // closed first
        EXPECT_TRUE(prompter.asked.empty());
    }
}

// One row per refused or failing Connect: the server chosen, both host settings, the port setting
// and field text, the warning in each language, whether an attempt was made, whether the warning
// also reaches the panel, and which control gets focus.
struct ConnectCase
{
    const char* what;
    int server;
    const char* server1;
    const char* server2;
    int portSetting;
    const char* portField;
    bool opens; // what the connection answers
    const char* warningCn;
    const char* warningEn;
    bool attempted;
    bool onPanel;
    const char* focused;
};

class ConnectRefused : public NetworkDialogTest, public ::testing::WithParamInterface<ConnectCase>
{};

// Each row raises exactly one warning in the interface's language. A blank host or a zero port is
// refused before any attempt, and only the zero port moves focus; a connect that cannot start is
// attempted and also reported on the panel; an empty port field makes no attempt yet is reported
// like a failed connect.
TEST_P(ConnectRefused, WarnsInTheInterfacesLanguage)
{
    const ConnectCase& c = GetParam();
    for (const char* language : {"CN", "EN"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        prompter.clear();
        control.attempts.clear();
        feedback.panels = {};
        form.focused.clear();
        state.ServerIP = QString::fromLatin1(c.server1);
        state.ServerIP2 = QString::fromLatin1(c.server2);
        state.TcpPort = c.portSetting;
        form.setText(C::TcpPort, QString::fromLatin1(c.portField));
        form.setItemIndex(C::Server, c.server);
        // The fake's answer to an attempt; the blank-host and zero-port rows never reach it.
        control.connectResult = c.opens;

        dialog.Connect();
        const QString warning = QString::fromUtf8(state.isChinese() ? c.warningCn : c.warningEn);
        EXPECT_EQ(prompter.texts(Kind::Warning), QStringList{warning});
        EXPECT_EQ(control.attempts.size(), c.attempted ? 1u : 0u);
        EXPECT_EQ(message(), c.onPanel ? warning : QString());
        EXPECT_EQ(form.focused, QString::fromLatin1(c.focused));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConnectRefused,
    ::testing::Values(ConnectCase{"BlankServer1", C::kServerNo1, "", "b.test", 8888, "8888", true,
                                  "服务器一IP不能为空！", "Server1 IP can not be blank!", false,
                                  false, ""},
                      ConnectCase{"BlankServer2", C::kServerNo2, "a.test", "", 8888, "8888", true,
                                  "服务器二IP不能为空！", "Server2 IP can not be blank!", false,
                                  false, ""},
                      ConnectCase{"PortZero", C::kServerNo1, "a.test", "b.test", 0, "0", true,
                                  "服务器端口不能为空！", "Server Port can not be blank!", false,
                                  false, "EditTcpPort"},
                      ConnectCase{"ConnectionCannotStart", C::kServerNo1, "a.test", "b.test", 8888,
                                  "8888", false, "连接出错！", "Connect error!", true, true, ""},
                      ConnectCase{"PortFieldEmpty", C::kServerNo2, "a.test", "b.test", 8888, "",
                                  true, "连接出错！", "Connect error!", false, true, ""}),
    CaseName());

// One row per pair of output choices and the value IoSet must send, where -1 in a list means no
// choice.
struct IoCase
{
    const char* what;
    int out5;
    int out8;
    int value; // -1: nothing is sent
};

class IoSetValue : public NetworkDialogTest, public ::testing::WithParamInterface<IoCase>
{};

// IoSet sends one value, ten times the pin 5 level plus the pin 8 level (1 and 0 give 10, 1 and 1
// give 11); if either list has no choice it sends nothing and warns instead. No row causes a read.
TEST_P(IoSetValue, IsThePin5LevelThenThePin8Level)
{
    const IoCase& c = GetParam();
    for (const char* language : {"CN", "EN"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        prompter.clear();
        io.setValues.clear();
        form.setItemIndex(C::Out5, c.out5);
        form.setItemIndex(C::Out8, c.out8);
        dialog.IoSet();
        if (c.value >= 0) {
            EXPECT_EQ(io.setValues, std::vector<int>{c.value});
            EXPECT_TRUE(prompter.asked.empty());
        } else {
            EXPECT_TRUE(io.setValues.empty());
            EXPECT_EQ(prompter.texts(Kind::Warning),
                      QStringList{
                          state.isChinese()
                              ? QStringLiteral("请先选择两个输出的电平！")
                              : QStringLiteral("Please choose the levels of both outputs first!")});
        }
        EXPECT_EQ(io.reads, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, IoSetValue,
                         ::testing::Values(IoCase{"LowLow", 0, 0, 0}, IoCase{"LowHigh", 0, 1, 1},
                                           IoCase{"HighLow", 1, 0, 10},
                                           IoCase{"HighHigh", 1, 1, 11},
                                           IoCase{"Pin5NotChosen", -1, 1, -1},
                                           IoCase{"Pin8NotChosen", 0, -1, -1},
                                           IoCase{"NoneChosen", -1, -1, -1}),
                         CaseName());

// Each test button does one thing: the communication check runs one heartbeat tick without
// sending, the online check sends one data payload, IO read asks once, and disconnecting closes
// the link without a new attempt or another tick.
TEST_F(NetworkDialogTest, TheTestButtonsEachAskTheirOneThing)
{
    dialog.CheckCommunication();
    EXPECT_EQ(control.heartbeatTicks, 1);
    EXPECT_TRUE(control.sent.empty());

    dialog.CheckOnline();
    ASSERT_EQ(control.sent.size(), 1u);
    EXPECT_EQ(control.sent[0].kind, PayloadKind::SendData);
    EXPECT_EQ(control.sent[0].payload, QByteArray("CheckOnLine?"));

    dialog.IoRead();
    EXPECT_EQ(io.reads, 1);
    EXPECT_TRUE(io.setValues.empty());

    dialog.DisCon();
    EXPECT_EQ(control.disconnects, 1);
    EXPECT_TRUE(control.attempts.empty());
    EXPECT_EQ(control.heartbeatTicks, 1);
    EXPECT_TRUE(prompter.asked.empty());
}

// Covers what the connection calls back on the dialog: pin levels select the matching list entry,
// log lines are joined by newlines and counted, the connection state flips the two buttons, and
// the last-receive field shows the time through LocalTimeText.
TEST_F(NetworkDialogTest, TheViewWritesTheLevelsTheLogAndTheConnectionState)
{
    for (const auto& [pin, list] : {std::pair{5, C::Out5}, std::pair{8, C::Out8},
                                    std::pair{6, C::In6}, std::pair{10, C::In10}}) {
        dialog.setPinLevel(pin, 1);
        EXPECT_EQ(form.itemIndex(list), 1) << pin;
        dialog.setPinLevel(pin, 0);
        EXPECT_EQ(form.itemIndex(list), 0) << pin;
    }
    // Pin 7 has no list, so every list still holds the 0 set last.
    dialog.setPinLevel(7, 1); // no such pin: nothing changes
    for (const QString& list : {C::Out5, C::Out8, C::In6, C::In10})
        EXPECT_EQ(form.itemIndex(list), 0);

    EXPECT_EQ(dialog.logLineCount(), 0);
    dialog.appendLog("TCP连接成功！");
    dialog.appendLog("TCP连接被断开！");
    EXPECT_EQ(dialog.logLineCount(), 2);
    EXPECT_EQ(form.text(C::Log), "TCP连接成功！\nTCP连接被断开！");
    dialog.Clear();
    EXPECT_EQ(dialog.logLineCount(), 0);
    dialog.appendLog("one");
    // clearLog empties the field's text as well as the line count.
    dialog.clearLog();
    EXPECT_EQ(form.text(C::Log), "");

    dialog.showConnected(true);
    EXPECT_FALSE(form.enabled(C::ConnectButton));
    EXPECT_TRUE(form.enabled(C::DisConButton));
    dialog.showConnected(false);
    EXPECT_TRUE(form.enabled(C::ConnectButton));
    EXPECT_FALSE(form.enabled(C::DisConButton));

    // A fixed moment keeps the check off the clock; the minutes and seconds 05:07 must appear
    // whatever local format LocalTimeText uses.
    const QDateTime when(QDate(2024, 3, 9), QTime(14, 5, 7));
    dialog.showReceived(when);
    EXPECT_EQ(form.text(C::LastReceive), LocalTimeText(when));
    EXPECT_TRUE(form.text(C::LastReceive).contains(QStringLiteral("05:07")));
}

} // namespace
