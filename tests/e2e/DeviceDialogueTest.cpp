// The real main window, the real serial layer and the device simulator on a pseudo-terminal:
// the first complete dialogue with a device, from the search to a set and its restart.
#include "PtySimulator.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "app/Clock.h"
#include "app/GlobleVar.h"
#include "app/MainController.h"
#include "app/MainForm.h"
#include "app/WidgetForm.h"
#include "params/ParameterCodec.h"
#include "protocol/CommandBuilder.h"
#include "protocol/DeviceSearch.h"
#include "serial/QtSerialLibrary.h"
#include "serial/commfunction.h"

#include <QAbstractButton>
#include <QAction>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

using Kind = ScriptedPrompter::Kind;
constexpr int kCeilingMs = 10000;

std::map<quint8, QByteArray> records(const QByteArray& payload)
{
    std::map<quint8, QByteArray> out;
    for (qsizetype i = 0; i + 1 < payload.size();) {
        const auto tag = quint8(payload[i]);
        const auto length = quint8(payload[i + 1]);
        out[tag] = payload.mid(i + 2, length);
        i += 2 + length;
    }
    return out;
}

class Dialogue : public ::testing::Test
{
protected:
    void start(const QByteArray& extraConfig = {})
    {
        ASSERT_TRUE(sim.isOpen()) << sim.errorString().toStdString();
        writeFileBytes(
            dir.filePath("Config.ini"),
            "[Ver]\r\nCEO=EN\r\n[info]\r\nCOM=1\r\nBaudRate=9\r\n[SerialPorts]\r\nCOM1=" +
                sim.slavePath().toLocal8Bit() + "\r\n" + extraConfig);
        serial = std::make_unique<QtSerialLibrary>(PortResolver::forWorkDir(dir.path()));
        window = std::make_unique<TForm1>(state, *serial, prompter, clock);
        window->show();
        ASSERT_TRUE(state.PortOpened);
    }

    void click(const char* name)
    {
        QObject* control = window->widgetForm().object(QLatin1String(name));
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->click();
        else if (auto* action = qobject_cast<QAction*>(control))
            action->trigger();
        else
            FAIL() << "no control " << name;
    }

    // Waits until a box with this text was shown.
    bool boxShown(const QString& text)
    {
        return QTest::qWaitFor([&] { return prompter.texts().contains(text); }, kCeilingMs);
    }

    // The user starts the search, then switches the device on while the bursts go out.
    void searchAndPowerOn(const QString& found)
    {
        click("SpeedButtonSearch");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window->controller().search().running(); }, kCeilingMs));
        ASSERT_FALSE(sim.device().isPoweredOn());
        sim.device().powerOn();
        ASSERT_TRUE(boxShown(found)) << prompter.texts().join(" | ").toStdString();
    }

    QString status() const { return window->status(StatusPanel::Operation); }
    QTimer* timer(const char* name) const
    {
        return window->findChild<QTimer*>(QLatin1String(name));
    }

    QTemporaryDir dir;
    CurrentDirScope cwd{dir.path()};
    dtusim::PtySimulator sim;
    ProgramState state;
    ScriptedPrompter prompter;
    SystemClock clock;
    std::unique_ptr<QtSerialLibrary> serial;
    std::unique_ptr<TForm1> window;
};

const QString kFoundDtu =
    QStringLiteral("Searched DTU Successfully!\r\nHardware:V1.0,Software:V2.3");

TEST_F(Dialogue, SearchFindsADtuSwitchedOnDuringTheSearch)
{
    start();
    searchAndPowerOn(kFoundDtu);
    EXPECT_EQ(status(), kFoundDtu);
    EXPECT_FALSE(timer("Timer2")->isActive());
    EXPECT_EQ(window->form().text("SpeedButtonSearch"), "Search");
    EXPECT_TRUE(window->form().enabled("SpeedButton9"));
    EXPECT_TRUE(sim.device().isInSettingMode());
    for (const QByteArray& frame : sim.device().receivedFrames())
        EXPECT_EQ(frame, QByteArray(10, char(0xAA)));
}

TEST_F(Dialogue, ReadAllFillsEveryFieldTheDeviceHolds)
{
    start();
    searchAndPowerOn(kFoundDtu);
    click("SpeedButton9");
    ASSERT_TRUE(boxShown("Read parameters Successfully!"));

    // Every record the device holds comes back from the fields when the groups are encoded
    // again: the fields hold exactly what the device sent.
    IFormView& form = window->form();
    form.setChecked("CheckBox4", true); // the multi-server records go only with their box
    form.setChecked("CheckBox5", true);
    std::map<quint8, QByteArray> fromFields;
    for (int group = 1; group <= 7; ++group)
        fromFields.merge(records(ParameterCodec::EncodeParameterGroup(form, group).payload));
    const dtusim::ParameterStore& store = sim.device().parameters();
    int compared = 0;
    for (const quint8 tag : store.tags()) {
        if (!fromFields.count(tag))
            continue; // values the device measures (RF power, position, time) are shown only
        EXPECT_EQ(fromFields[tag].toHex(' '), store.value(tag)->toHex(' ')) << "tag " << int(tag);
        ++compared;
    }
    EXPECT_GT(compared, 60);
    EXPECT_EQ(form.text("Edit84"), QString::number(quint8(store.value(0x80)->at(0))));
    EXPECT_FALSE(form.text("Edit50").isEmpty());
    EXPECT_FALSE(form.text("Edit52").isEmpty());
}

TEST_F(Dialogue, EachCheckedGroupReachesTheDeviceByteForByteAndTheRestartFollows)
{
    start();
    searchAndPowerOn(kFoundDtu);
    click("SpeedButton9");
    ASSERT_TRUE(boxShown("Read parameters Successfully!"));

    const std::pair<const char*, int> sets[] = {{"SpeedButton4", 1},  {"SpeedButton6", 2},
                                                {"SpeedButton7", 3},  {"SpeedButton16", 4},
                                                {"SpeedButton18", 5}, {"SpeedButton19", 6}};
    const QString question = QStringLiteral(
        "Set parameters Successfully,Will you restar DTU(Restar will exit setting status)？");
    for (const auto& [button, group] : sets) {
        const bool last = group == 6;
        const QByteArray expected =
            BuildCommandFrame(state, window->form(), QStringLiteral("Com"), 0x91, group);
        sim.device().clearLogs();
        prompter.clear();
        prompter.confirmAnswers = {last}; // restart after the last set only
        click(button);
        ASSERT_TRUE(boxShown(question))
            << "group " << group << ": " << prompter.texts().join(" | ").toStdString();
        ASSERT_FALSE(sim.device().receivedFrames().isEmpty());
        EXPECT_EQ(sim.device().receivedFrames().first().toHex(' '), expected.toHex(' '))
            << "group " << group;
    }
    ASSERT_TRUE(boxShown("Restar successfully!"));
    EXPECT_EQ(sim.device().receivedFrames().last(), QByteArray("\x7B\x9A\x00\x00\x7C", 5));
}

TEST_F(Dialogue, ARefusedSetShowsSetFailed)
{
    start();
    searchAndPowerOn(kFoundDtu);
    click("SpeedButton9");
    ASSERT_TRUE(boxShown("Read parameters Successfully!"));
    sim.device().knobs().refuseSets = true;
    click("SpeedButton7");
    ASSERT_TRUE(boxShown("Set parameters Failed!"));
    EXPECT_EQ(status(), "Set Failed!");
}

TEST_F(Dialogue, AnSmsModemSetRestartsAtOnceAndReopensThePort)
{
    sim.device().knobs().kind = dtusim::DeviceKind::SmsModem;
    sim.device().knobs().smsRestartDelayMs = 200;
    start("[Program]\r\nFirstCom=1\r\n");
    searchAndPowerOn(
        QStringLiteral("Searched SMS Modem Successfully!\r\nHardware:V1.0,Software:V2.3"));
    EXPECT_FALSE(state.SmsModemReady);
    EXPECT_FALSE(window->form().enabled("SpeedButton11")); // a read comes first
    click("SpeedButton9");
    ASSERT_TRUE(boxShown("Read parameters Successfully!"));

    window->form().setItemIndex("ComboBox_8", 5); // the modem's new speed: 9600
    const QByteArray expected =
        BuildCommandFrame(state, window->form(), QStringLiteral("Com"), 0x91, 1);
    sim.device().clearLogs();
    click("SpeedButton11");
    ASSERT_TRUE(boxShown("Set parameters and Restar successfully!"));
    ASSERT_GE(sim.device().receivedFrames().size(), 2);
    EXPECT_EQ(sim.device().receivedFrames()[0].toHex(' '), expected.toHex(' '));
    EXPECT_EQ(sim.device().receivedFrames()[1], QByteArray("\x7B\x9A\x00\x00\x7C", 5));
    EXPECT_TRUE(prompter.texts(Kind::Confirm).isEmpty()); // no question before the restart
    EXPECT_TRUE(state.SmsModemReady);
    EXPECT_TRUE(state.PortOpened);
    EXPECT_EQ(window->status(StatusPanel::Link), "COM1,9600,NONE,8,1");
}

TEST_F(Dialogue, AReplyInThreePiecesIsDispatchedOnce)
{
    sim.device().knobs().pieces = 3;
    sim.device().knobs().pieceGapMs = 30;
    start("[Program]\r\nShowCMD=1\r\n");
    searchAndPowerOn(kFoundDtu);
    QStringList received;
    for (const QString& line : window->logLines())
        if (line.startsWith("Receive:"))
            received << line;
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].startsWith("Receive:7B 90 00 11 "));
    EXPECT_TRUE(received[0].endsWith("7C "));
    EXPECT_EQ(prompter.texts(Kind::Information).count(kFoundDtu), 1);
}

} // namespace
