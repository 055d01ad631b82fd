/*
 * Tests that build the main window through WindowFixture from a Config.ini text and check what
 * startup makes of it. They cover the caption, company and About entry from the branding keys, and
 * the serial port opened through the port dialog or the network layout that replaces it. They also
 * cover the timer periods, the pages of each work mode, the parameter fields left empty, the
 * settings file written on close, Qt's own texts in each language and the window's size. Most
 * tests call create with the file's text and then read the fixture's state, serial fake, prompter
 * and form; a few call start instead.
 */
#include "CaseName.h"
#include "WindowFixture.h"
#include "app/MainController.h"
#include "protocol/ReceiveAssembler.h"
#include "store/CodePage.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace {

using Startup = WindowFixture;

// The settings text and the caption, company panel and About entry visibility it must give.
struct BrandingCase
{
    const char* what;
    QByteArray config;
    QString caption;
    QString company;
    bool about;
};

class Branding : public WindowFixture, public ::testing::WithParamInterface<BrandingCase>
{};

TEST_P(Branding, SetsCaptionCompanyAndAboutEntry)
{
    const BrandingCase& c = GetParam();
    create(c.config);
    EXPECT_EQ(window->windowTitle(), c.caption);
    EXPECT_EQ(window->status(StatusPanel::Company), c.company);
    EXPECT_EQ(window->aboutEntryVisible(), c.about);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Branding,
    ::testing::Values(
        BrandingCase{"CustomerInEnglish", "[Ver]\r\nCEO=EN\r\nOri=9999\r\n",
                     "DTU Setting Software V2.47", "Zureriv Marlo", true},
        BrandingCase{"CustomerInChinese", "[Ver]\r\nOri=9999\r\n",
                     QStringLiteral("DTU 配置软件 V2.47"), QStringLiteral("上海马洛"), true},
        BrandingCase{"OwnInEnglishKeepsTheFilesCompany",
                     "[Ver]\r\nCEO=EN\r\nOri=1\r\n[info]\r\nCO=Acme Ltd\r\n",
                     "Corvane Setting Software V2.47", "Acme Ltd", false},
        BrandingCase{"OwnInChineseKeepsTheFilesCompany",
                     "[info]\r\nCO=" + CodePage::toAnsi(QStringLiteral("某某公司")) + "\r\n",
                     QStringLiteral("Corvane 配置软件 V2.47"), QStringLiteral("某某公司"), false}),
    CaseName());

TEST_F(Startup, SerialModeOpensThePortThroughThePortDialog)
{
    // COM=2 opens the second port; mode 0x03 is the code the Defaults line case in the port dialog
    // tests also gives for NONE,8,1.
    create("[info]\r\nCOM=2\r\nBaudRate=12\r\n");
    EXPECT_TRUE(state.PortOpened);
    EXPECT_TRUE(serial.port(2).open);
    EXPECT_EQ(serial.port(2).baud, 0x10); // an index outside the list becomes 115200
    EXPECT_EQ(serial.port(2).mode, 0x03);
    EXPECT_TRUE(state.OpenedPortTable[1]);
    EXPECT_EQ(window->status(StatusPanel::Link), "COM2,115200,NONE,8,1");
    EXPECT_TRUE(window->controller().receiver().isActive());
    // IdleGap is set to 133 on every start; a separate test starts it from 100.
    EXPECT_EQ(state.IdleGap, 133);
}

TEST_F(Startup, ABusyPortIsReportedAndTheToolRunsOn)
{
    // The fixture's default settings open COM1, which the fake refuses; the warnings come in
    // Chinese, the default language.
    serial.markBusy(1);
    create();
    EXPECT_FALSE(state.PortOpened);
    EXPECT_EQ(prompter.texts(ScriptedPrompter::Kind::Warning),
              (QStringList{"Open the COM port fail or the COM port be used or not exist!",
                           QStringLiteral("打开COM1失败！")}));
    EXPECT_TRUE(window->controller().receiver().isActive());
}

TEST_F(Startup, TimersHaveTheirPeriodsAndRunAsTheSettingsSay)
{
    create("[Heart]\r\nInterval=2\r\nBLHeart=1\r\n[CheckOnLine]\r\nInterval=40\r\n");
    struct Expected
    {
        const char* name;
        int period;
        bool active;
    };
    // Timer3 runs because BLHeart=1; Timer4 takes 40000 from Interval=40 in [CheckOnLine], yet
    // does not run at start.
    for (const Expected& e : {Expected{"Timer2", 300, false}, Expected{"Timer3", 5000, true},
                              Expected{"Timer4", 40000, false}, Expected{"Timer5", 5000, false}}) {
        SCOPED_TRACE(e.name);
        auto* timer = window->findChild<QTimer*>(e.name);
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), e.period);
        EXPECT_EQ(timer->isActive(), e.active);
    }
}

TEST_F(Startup, AHugePeriodInTheSettingsDoesNotWrapRound)
{
    // Any scaling of 99999999 into milliseconds would pass int's limit of 2147483647, so only a
    // positive, running interval is required.
    create("[Heart]\r\nInterval=99999999\r\nBLHeart=1\r\n");
    auto* heartbeat = window->findChild<QTimer*>("Timer3");
    EXPECT_GT(heartbeat->interval(), 0);
    EXPECT_TRUE(heartbeat->isActive());
}

TEST_F(Startup, SerialModeShowsSearchAndPortControlsAndWaitsWithReading)
{
    create();
    EXPECT_TRUE(form().visible("SpeedButtonSearch"));
    EXPECT_TRUE(form().visible("MenuSearch"));
    EXPECT_FALSE(form().visible("MenuNetwork"));
    EXPECT_TRUE(form().enabled("MenuComSetting"));
    EXPECT_FALSE(form().enabled("N12"));
    EXPECT_FALSE(form().enabled("SpeedButton9"));
    for (const char* button : {"SpeedButton18", "SpeedButton19", "SpeedButton20", "SpeedButton21"})
        EXPECT_FALSE(form().enabled(button)) << button;
}

TEST_F(Startup, NetworkModeArrangesTheWindowForTheRelay)
{
    create("[Network]\r\nCommunicationType=Network\r\nProtocol=TCP\r\n");
    EXPECT_FALSE(serial.port(1).open);
    EXPECT_FALSE(window->controller().receiver().isActive());
    EXPECT_FALSE(window->findChild<QTimer*>("Timer2")->isActive());
    EXPECT_FALSE(form().visible("SpeedButtonSearch"));
    EXPECT_FALSE(form().visible("MenuSearch"));
    EXPECT_TRUE(form().visible("MenuNetwork"));
    EXPECT_FALSE(form().enabled("MenuComSetting"));
    EXPECT_TRUE(form().enabled("N12"));
    EXPECT_TRUE(form().enabled("SpeedButton9"));
    for (const char* button : {"SpeedButton18", "SpeedButton19", "SpeedButton20", "SpeedButton21"})
        EXPECT_TRUE(form().enabled(button)) << button;
    EXPECT_EQ(window->status(StatusPanel::Link), QStringLiteral("网络协议：TCP"));
}

TEST_F(Startup, NetworkModeInEnglishShowsTheProtocolAndNoSearchHint)
{
    start("[Ver]\r\nCEO=EN\r\n[Network]\r\nCommunicationType=Network\r\n");
    QCoreApplication::processEvents();
    EXPECT_EQ(window->status(StatusPanel::Link), QStringLiteral("Protocol：UDP"));
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(Startup, ReadButtonMovesIntoTheSearchButtonsPlaceInNetworkMode)
{
    // Each call starts a window, reads the read button's x, then drops the window so the next call
    // starts fresh.
    const auto readButtonX = [this](const QByteArray& config) {
        start(config);
        const int x = widget<QWidget>("SpeedButton9")->x();
        window.reset();
        return x;
    };
    const int serialX = readButtonX({});
    const int networkX = readButtonX("[Network]\r\nCommunicationType=Network\r\n");
    // 130 in network mode against 240 in serial mode, a shift of 110.
    EXPECT_EQ(networkX, 130);
    EXPECT_EQ(serialX - networkX, 110);
}

struct WorkModeCase
{
    const char* what;
    QByteArray config;
    int deviceKind;
    QString active;
    bool local;
    bool position;
    bool smsModem;
};

class WorkMode : public WindowFixture, public ::testing::WithParamInterface<WorkModeCase>
{};

TEST_P(WorkMode, ShowsThePagesOfTheModeFromTheSettings)
{
    const WorkModeCase& c = GetParam();
    create(c.config);
    EXPECT_EQ(state.DeviceKind, c.deviceKind);
    EXPECT_EQ(window->currentPage(), c.active);
    EXPECT_EQ(form().visible("TabSheetLocal"), c.local);
    EXPECT_EQ(form().visible("TabSheetDtuSms"), c.local);
    EXPECT_EQ(form().visible("TabSheetPosition"), c.position);
    EXPECT_EQ(form().visible("TabSheetSmsModem"), c.smsModem);
    EXPECT_EQ(form().visible("TabSheetSmsSend"), c.smsModem);
    EXPECT_TRUE(form().visible("TabSheetTimer"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkMode,
    ::testing::Values(WorkModeCase{"DtuByDefault", {}, 0, "TabSheetLocal", true, false, false},
                      WorkModeCase{"DtuWithPosition", "[Program]\r\nShowJinWei=1\r\n", 0,
                                   "TabSheetLocal", true, true, false},
                      WorkModeCase{"SmsModem", "[Program]\r\nFirstCom=1\r\n", 1, "TabSheetSmsModem",
                                   false, false, true},
                      WorkModeCase{"SmsModemNeverShowsPosition",
                                   "[Program]\r\nFirstCom=7\r\nShowJinWei=1\r\n", 1,
                                   "TabSheetSmsModem", false, false, true}),
    CaseName());

TEST_F(Startup, EveryParameterFieldStartsEmptyWhateverTheDesignSays)
{
    create();
    EXPECT_EQ(form().itemIndex("ComboBox8"), -1); // designed with "9600"
    EXPECT_EQ(form().itemIndex("ComboBox7"), -1); // designed with "常规(Single)"
    EXPECT_EQ(form().text("Edit53"), "");
    // Left alone: the reboot interval, the COM delay, the device name and the SMS modem pages.
    EXPECT_EQ(form().text("Edit85"), "0");
    EXPECT_EQ(form().text("Edit86"), "0");
    EXPECT_EQ(form().text("Edit9"), "85966790");
    EXPECT_EQ(form().itemIndex("ComboBox_8"), 9);
    // Device Type has no choice, and URL and Memo(NT) show at start.
    EXPECT_TRUE(form().visible("Edit48"));
    EXPECT_TRUE(form().visible("Edit49Label"));
}

TEST_F(Startup, ClosingWithoutASettingsFileCreatesIt)
{
    create();
    window->close();
    const QByteArray saved = readFileBytes(dir.filePath("Config.ini"));
    // The file written on close starts with the [info] port settings, COM=1 and BaudRate=9 from
    // the defaults, and holds no CEO key.
    EXPECT_TRUE(saved.startsWith("[info]\r\nCOM=1\r\nBaudRate=9\r\n"));
    EXPECT_FALSE(saved.contains("CEO"));
}

TEST_F(Startup, TheWorkModeChosenIsSavedAsFirstCom)
{
    create();
    // Checking the SMS modem radio button sets DeviceKind at once, and closing saves it as
    // FirstCom=1.
    form().setChecked("RadioButtonSmsModem", true);
    EXPECT_EQ(state.DeviceKind, 1);
    window->close();
    EXPECT_TRUE(readFileBytes(dir.filePath("Config.ini")).contains("FirstCom=1\r\n"));
}

TEST_F(Startup, IdleGapStartsAt133WhateverWasUsedBefore)
{
    state.IdleGap = 100;
    create();
    EXPECT_EQ(state.IdleGap, 133);
}

TEST_F(Startup, JunkSettingsStartWithDefaults)
{
    // 65536 bytes in a fixed pattern, (i*31+7) mod 256: 7, 38, 69 and so on, repeating every 256
    // bytes.
    QByteArray junk(65536, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 31 + 7) % 256);
    create(junk);
    // Nothing in it is read as a setting, so the port number and link keep their defaults, COM1
    // and serial.
    EXPECT_EQ(state.PortNumber, 1);
    EXPECT_EQ(state.Link, LinkKind::Com);
}

} // namespace

namespace {

// Qt writes the buttons of the boxes and the right-click menu of a field itself: in Chinese with
// the Chinese interface.
TEST_F(Startup, QtsOwnTextsFollowTheLanguage)
{
    inEachLanguage([&](bool english) {
        create(languageConfig(english));
        QMessageBox box(QMessageBox::Question, "Confirm", "?", QMessageBox::Yes | QMessageBox::No);
        // The & that marks a keyboard shortcut is removed before comparing.
        const QString yes = box.button(QMessageBox::Yes)->text().remove('&');
        QMessageBox ok(QMessageBox::Warning, "Warning", "!", QMessageBox::Ok);
        const QString okText = ok.button(QMessageBox::Ok)->text();
        // The menu from createStandardContextMenu belongs to the caller, so unique_ptr deletes it
        // after the check.
        std::unique_ptr<QMenu> menu(widget<QLineEdit>("Edit16")->createStandardContextMenu());
        QStringList entries;
        for (const QAction* action : menu->actions())
            entries << action->text();
        if (english) {
            EXPECT_EQ(yes, "Yes");
            EXPECT_EQ(okText, "OK");
            EXPECT_TRUE(entries.join(' ').contains("Copy")) << entries.join(' ').toStdString();
        } else {
            // Only the start of the Chinese Yes text is compared, leaving any suffix free.
            EXPECT_TRUE(yes.startsWith(QStringLiteral("是"))) << yes.toStdString();
            EXPECT_EQ(okText, QStringLiteral("确定"));
            EXPECT_TRUE(entries.join(' ').contains(QStringLiteral("复制")))
                << entries.join(' ').toStdString();
        }
    });
}

} // namespace

namespace {

// The window fits a 1366 x 768 screen at scale 1 and a 1920 x 1080 screen at scale 1.5 (1280 x 720
// in the window's own pixels), a task bar and a title bar taken off: its pages scroll rather than
// hold it large. Shown on a smaller screen, it takes no more than the screen offers.
TEST_F(Startup, TheWindowFitsSmallAndScaledScreens)
{
    inEachLanguage([&](bool english) {
        start(languageConfig(english));
        // The larger of the layout's minimum size hint and the set minimum size, the least the
        // window can shrink to.
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        // 1280 x 720 less 20 pixels of width and 80 of height must hold it: at most 1260 x 640.
        EXPECT_LE(least.width(), 1280 - 20);
        EXPECT_LE(least.height(), 720 - 80);
        // The window must also fit the available area of the screen it is on, its top-left corner
        // included.
        const QRect room = window->screen()->availableGeometry();
        EXPECT_LE(window->width(), room.width());
        EXPECT_LE(window->height(), room.height());
        EXPECT_TRUE(room.contains(window->geometry().topLeft()));
    });
}

} // namespace
