// The port dialog over the serial port session, with the search that a failed open or a close
// ends.
#include "app/Portset.h"

#include "CaseName.h"
#include "FakeSerialLibrary.h"
#include "MemoryForm.h"
#include "RecordingFeedback.h"
#include "core/GlobleVar.h"
#include "protocol/DeviceSearch.h"
#include "serial/SerialPortSession.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture shared by the port dialog tests: create() rebuilds the session, search and dialog over
// the fields below, so a test sets state or serial first and calls create() after; a test that
// loops resets those fields itself on each pass.
class PortSet : public ::testing::Test
{
protected:
    // Creates the session, the search and the dialog; the session's start opens the port in
    // serial mode.
    TfrmPortSet& create()
    {
        // The dialog and the search were built over the previous session, so they are destroyed
        // first; only then does the assignment below replace the session, which lets loops call
        // create() again.
        dialog.reset();
        search.reset();
        session = std::make_unique<SerialPortSession>(state, serial, feedback);
        search = std::make_unique<DeviceSearch>(state, mainForm, feedback, loop, *session);
        // Each openFailed or closed signal adds one to searchStops; the count is not reset by a
        // later create(), so a loop sees the sum over all its passes.
        for (const auto signal : {&SerialPortSession::openFailed, &SerialPortSession::closed})
            QObject::connect(session.get(), signal, [this] { ++searchStops; });
        dialog = std::make_unique<TfrmPortSet>(state, *session);
        // Started only after the connections above, so an open that fails at start is already
        // counted in searchStops.
        session->start();
        return *dialog;
    }
    QComboBox* list(const char* name) { return dialog->findChild<QComboBox*>(name); }
    QPushButton* button(const char* name) { return dialog->findChild<QPushButton*>(name); }
    // Picks an entry by its text; an entry missing from the list makes findText return -1, leaves
    // the index at -1 and fails the assertion, which in this void helper returns from the helper
    // only, so the test goes on with the failure recorded.
    void choose(const char* listName, const QString& entry)
    {
        QComboBox* l = list(listName);
        l->setCurrentIndex(l->findText(entry));
        ASSERT_GE(l->currentIndex(), 0) << entry.toStdString();
    }
    // Texts of the warning boxes the feedback recorded, which tests compare as whole lists.
    QStringList warnings() const { return feedback.boxes.texts(ScriptedPrompter::Kind::Warning); }

    ProgramState state;
    FakeSerialLibrary serial;
    RecordingFeedback feedback;
    MemoryForm mainForm;
    int searchStops = 0;
    QTimer loop;
    // Declared in this order so destruction runs dialog, search, then session, the reverse of the
    // order create() builds them in.
    std::unique_ptr<SerialPortSession> session;
    std::unique_ptr<DeviceSearch> search;
    std::unique_ptr<TfrmPortSet> dialog;
};

// One row of the line-settings table: the texts to pick in the five lists, and the baud and mode
// codes the fake library must then record for the port.
struct LineCase
{
    const char* what;
    const char* port;
    const char* baud;
    const char* parity;
    const char* dataBits;
    const char* stopBits;
    int baudCode;
    int mode;
};

class LineSettings : public PortSet, public ::testing::WithParamInterface<LineCase>
{};

TEST_P(LineSettings, BecomeLibraryCodesAndTheStatusText)
{
    const LineCase& c = GetParam();
    state.Link = LinkKind::Network; // no open at creation
    create();
    // A prior stop code, so the 1.5 stop-bit case can show it is kept: that case expects 0x04
    // among its mode bits.
    state.StopBitsCode = 0x04; // what the port had before
    choose("ComboBoxPort", c.port);
    choose("ComboBoxBaud", c.baud);
    choose("ComboBoxParity", c.parity);
    choose("ComboBoxDataBits", c.dataBits);
    choose("ComboBoxStopBits", c.stopBits);
    button("ButtonOpen")->click();
    // The port number is the text after "COM": "COM36" gives 36.
    const int port = QString(c.port).mid(3).toInt();
    EXPECT_EQ(serial.port(port).baud, c.baudCode);
    EXPECT_EQ(serial.port(port).mode, c.mode);
    // The second status panel lists the five choices joined by commas, e.g. "COM3,19200,EVEN,7,2".
    EXPECT_EQ(
        feedback.panels[1],
        QStringLiteral("%1,%2,%3,%4,%5").arg(c.port, c.baud, c.parity, c.dataBits, c.stopBits));
    EXPECT_EQ(state.PortNumber, port);
    EXPECT_TRUE(state.PortOpened);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineSettings,
    ::testing::Values(LineCase{"Com3Even7Two", "COM3", "19200", "EVEN", "7", "2", 0x0D, 0x1E},
                      LineCase{"Defaults", "COM1", "9600", "NONE", "8", "1", 0x0C, 0x03},
                      LineCase{"OneAndAHalfKeepsTheStopCode", "COM2", "115200", "ODD", "8", "1.5",
                               0x10, 0x08 | 0x03 | 0x04},
                      LineCase{"NineDataBitsConfigureEight", "COM36", "300", "Mark", "9", "1", 0x05,
                               0x28 | 0x03},
                      LineCase{"SpaceFive", "COM4", "57600", "Space", "5", "2", 0x0F, 0x38 | 0x04}),
    CaseName());

TEST_F(PortSet, CreationOpensThePortOfTheSettingsInSerialMode)
{
    state.PortNumber = 2;
    state.BaudIndex = 12;
    create();
    // BaudIndex 12 lies outside the baud list and is replaced by 9, the position of 115200, which
    // the list then shows.
    EXPECT_EQ(state.BaudIndex, 9);
    EXPECT_EQ(list("ComboBoxBaud")->currentText(), "115200");
    EXPECT_TRUE(serial.port(2).open);
    // OpenedPortTable is indexed from zero, so COM2 is entry 1.
    EXPECT_TRUE(state.OpenedPortTable[1]);
    EXPECT_EQ(feedback.panels[1], "COM2,115200,NONE,8,1");
    EXPECT_FALSE(button("ButtonOpen")->isEnabled());
    EXPECT_TRUE(button("ButtonClose")->isEnabled());
    EXPECT_FALSE(list("ComboBoxStartBits")->isEnabled());
}

TEST_F(PortSet, APortNumberOutsideTheListBecomesCom1)
{
    // Each of 0, 37 and -3 falls back to COM1, which is then opened.
    for (const int number : {0, 37, -3}) {
        // State and the fake library are reset on each pass because create() reuses them; without
        // it the port opened on the previous pass would still count as open.
        state = ProgramState{};
        state.PortNumber = number;
        serial = FakeSerialLibrary{};
        create();
        EXPECT_EQ(state.PortNumber, 1) << number;
        EXPECT_EQ(list("ComboBoxPort")->currentText(), "COM1");
        EXPECT_TRUE(serial.port(1).open);
    }
}

TEST_F(PortSet, OpeningASecondPortClosesTheFirst)
{
    create(); // COM1 open and marked
    ASSERT_TRUE(state.OpenedPortTable[0]);
    // selectPort then Open, as a user picks another entry and presses Open.
    dialog->selectPort(2);
    dialog->Open();
    EXPECT_FALSE(serial.port(1).open);
    EXPECT_FALSE(state.OpenedPortTable[0]);
    EXPECT_TRUE(serial.port(2).open);
    EXPECT_TRUE(state.OpenedPortTable[1]);
    EXPECT_TRUE(warnings().isEmpty());
}

// Expected texts for one language: the warnings of the failed open, whose last one also lands in
// the status panel, and the captions and operation text the search controls end with.
struct FailureCase
{
    const char* what;
    const char* language;
    QStringList openWarnings;
    QString search;
    QString searchMenu;
    QString operation;
};

class FailedOpen : public PortSet, public ::testing::WithParamInterface<FailureCase>
{};

TEST_P(FailedOpen, StopsTheSearchAndKeepsThePortOpenBefore)
{
    const FailureCase& c = GetParam();
    state.Language = c.language;
    create(); // COM1 open
    // The search button is given its running caption first, so the expectations show the failed
    // open putting it back.
    mainForm.setText("SpeedButtonSearch", "Stop");
    // COM2 refuses to open in the fake library, while COM1, opened by create(), stays open.
    serial.markBusy(2);
    dialog->selectPort(2);
    dialog->Open();
    EXPECT_EQ(warnings(), c.openWarnings);
    EXPECT_EQ(feedback.panels[1], c.openWarnings.last());
    EXPECT_EQ(feedback.panels[2], c.operation);
    EXPECT_EQ(mainForm.text("SpeedButtonSearch"), c.search);
    EXPECT_EQ(mainForm.text("MenuSearch"), c.searchMenu);
    EXPECT_EQ(searchStops, 1);
    EXPECT_FALSE(state.PortOpened);
    // The failed port's number is still recorded, while COM1 stays open and marked.
    EXPECT_EQ(state.PortNumber, 2);
    EXPECT_TRUE(serial.port(1).open);
    EXPECT_TRUE(state.OpenedPortTable[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedOpen,
    ::testing::Values(FailureCase{"English",
                                  "EN",
                                  {"Open the COM port fail or the COM port be used or not exist!",
                                   QStringLiteral("Open COM2 Fail！")},
                                  "Search",
                                  "Star Search",
                                  "Search DTU Fail!"},
                      FailureCase{"Chinese",
                                  "CN",
                                  {"Open the COM port fail or the COM port be used or not exist!",
                                   QStringLiteral("打开COM2失败！")},
                                  QStringLiteral("搜索"),
                                  QStringLiteral("启动搜索"),
                                  QStringLiteral("正在搜索DTU失败！")}),
    CaseName());

TEST_F(PortSet, ClosingAPortNeverOpenedReportsItInBothBoxes)
{
    // Each pass resets state and the recorded boxes; panels are simply overwritten and searchStops
    // keeps counting, so its 0 below covers both languages.
    for (const char* language : {"EN", "CN"}) {
        state = ProgramState{};
        state.Language = language;
        // A network link means create() opens nothing, so Close meets a COM1 that was never
        // opened.
        state.Link = LinkKind::Network;
        feedback.boxes.clear();
        create();
        dialog->Close();
        const bool english = QLatin1String(language) == QLatin1String("EN");
        // In Chinese the second box and the status panel word the failure differently, while in
        // English both read the same.
        EXPECT_EQ(warnings(),
                  (QStringList{"Close the COM port Fail or The COM Port Not exist!",
                               english ? "Close COM1Fail!" : QStringLiteral("关闭串口1失败！")}));
        EXPECT_EQ(feedback.panels[1],
                  english ? "Close COM1Fail!" : QStringLiteral("关闭COM1失败！"));
        EXPECT_EQ(searchStops, 0);
    }
}

TEST_F(PortSet, CloseClearsTheMarkAndStopsTheSearch)
{
    create();
    button("ButtonClose")->click();
    EXPECT_FALSE(serial.port(1).open);
    EXPECT_FALSE(state.OpenedPortTable[0]);
    EXPECT_EQ(feedback.panels[1], "COM1 Closed");
    EXPECT_EQ(searchStops, 1);
    EXPECT_TRUE(button("ButtonOpen")->isEnabled());
    EXPECT_FALSE(button("ButtonClose")->isEnabled());
    EXPECT_TRUE(state.PortOpened); // only Open writes it
}

// The list may show another port than the one open (chosen, then the dialog cancelled): Close
// closes the open port, and the mark and the status go with it.
TEST_F(PortSet, CloseUnmarksThePortItClosedWhateverTheListShows)
{
    create(); // COM1 open
    dialog->selectPort(3);
    dialog->Close();
    EXPECT_FALSE(state.OpenedPortTable[0]);
    EXPECT_EQ(feedback.panels[1], "COM1 Closed");
    // Open now opens COM3, the port the list shows, with no warning about the earlier one.
    dialog->Open();
    EXPECT_TRUE(serial.port(3).open);
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(PortSet, PortListShowsWhetherThePortIsOpen)
{
    create();
    // COM5 is not open, so Open is offered; COM1, opened by create(), offers Close instead.
    dialog->selectPort(5);
    EXPECT_TRUE(button("ButtonOpen")->isEnabled());
    EXPECT_FALSE(button("ButtonClose")->isEnabled());
    dialog->selectPort(1);
    EXPECT_FALSE(button("ButtonOpen")->isEnabled());
    EXPECT_TRUE(button("ButtonClose")->isEnabled());
}

TEST_F(PortSet, ABaudRateOutsideTheListTouchesNoPort)
{
    state.Link = LinkKind::Network;
    create();
    dialog->selectPort(4);
    // Position 10 is past the end of the baud list; the positions other tests show are 6 for 19200
    // and 9 for 115200.
    session->selectLineSettings(10, 3, 0, 0); // no such speed
    dialog->Open();
    // The state's default language gives the Chinese warning, and the port number is stored even
    // though nothing opens.
    EXPECT_EQ(warnings(), QStringList{QStringLiteral("波特率的选项超过可选范围！")});
    EXPECT_FALSE(serial.port(4).open);
    EXPECT_EQ(state.PortNumber, 4);
}

TEST_F(PortSet, SelectLineSetsThePositionsTheSearchAsksFor)
{
    state.Link = LinkKind::Network;
    create();
    // Position 6 gives 19200, and the remaining arguments 3, 0, 0 give the rest of the status
    // text, NONE,8,1.
    session->selectLineSettings(6, 3, 0, 0);
    dialog->Open();
    EXPECT_EQ(feedback.panels[1], "COM1,19200,NONE,8,1");
}

TEST_F(PortSet, EnglishCaptionsAndTheDeviceBesideTheList)
{
    // Chinese first, then English, each pass with a fresh state.
    for (const char* language : {"CN", "EN"}) {
        state = ProgramState{};
        state.Language = language;
        state.Link = LinkKind::Network;
        create();
        dialog->show();
        const bool english = QLatin1String(language) == QLatin1String("EN");
        EXPECT_EQ(dialog->windowTitle(), english ? "COM port setting" : QStringLiteral("串口设置"));
        EXPECT_EQ(button("ButtonExit")->text(), english ? "Exit" : QStringLiteral("取消"));
        EXPECT_EQ(list("ComboBoxBaud")->accessibleName(),
                  english ? "Baud rate" : QStringLiteral("波特率"));
        auto* device = dialog->findChild<QWidget*>("LabelPortDevice");
        // The label names the device behind the selected port: COM1 maps to /dev/ttyUSB0 here,
        // while COM7 has none.
        EXPECT_EQ(device->property("text").toString(), "/dev/ttyUSB0");
        dialog->selectPort(7);
        EXPECT_EQ(device->property("text").toString(),
                  english ? "No such device" : QStringLiteral("无此设备"));
        // Exit hides the dialog without opening the selected COM7.
        button("ButtonExit")->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(serial.port(7).open);
    }
}

// The log names the device behind the port and the system's reason, with the remedy for a
// permission problem.
TEST_F(PortSet, AFailedOpenIsExplainedInTheLog)
{
    // Each case gives the failure the fake library reports and the exact log lines expected; the
    // third field of a failure decides whether the permission remedy line follows, and an empty
    // failure yields the line asking for a COM1 entry in Config.ini.
    struct
    {
        const char* language;
        OpenFailure failure;
        QStringList log;
    } const cases[] = {
        {"EN",
         {"/dev/ttyUSB0", "Permission denied", true},
         {"COM1 = /dev/ttyUSB0: Permission denied",
          "You may not use /dev/ttyUSB0: join the group of serial ports (sudo usermod -aG "
          "dialout $USER), then log out and in again."}},
        {"CN",
         {"/dev/ttyUSB0", "Permission denied", true},
         {"COM1 = /dev/ttyUSB0: Permission denied",
          QStringLiteral("当前用户无权使用/dev/ttyUSB0：请加入串口用户组（sudo usermod -aG dialout "
                         "$USER），然后注销并重新登录。")}},
        {"EN",
         {"/dev/ttyS0", "Device or resource busy", false},
         {"COM1 = /dev/ttyS0: Device or resource busy"}},
        {"EN",
         {},
         {"COM1 names no device on this machine: give its device as COM1=<device> in the "
          "section [SerialPorts] of Config.ini."}},
        {"CN",
         {},
         {QStringLiteral(
             "COM1在本机没有对应的设备：请在Config.ini的[SerialPorts]节中写明COM1=<设备>。")}},
    };
    for (const auto& c : cases) {
        state = ProgramState{};
        state.Language = c.language;
        feedback.log.clear();
        // COM1 refuses to open and reports the case's failure; create() tries it at start, the
        // default link being serial.
        serial.markBusy(1);
        serial.failure = c.failure;
        create();
        EXPECT_FALSE(state.PortOpened);
        EXPECT_EQ(feedback.log, c.log) << c.language;
    }
}

TEST_F(PortSet, ASuccessfulOpenClosesTheShownDialog)
{
    state.Link = LinkKind::Network;
    create();
    dialog->show();
    // With a network link nothing was open, so the click performs the open, and its success
    // accepts and hides the dialog.
    button("ButtonOpen")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

} // namespace
