/*
 * Tests the main window built by WindowFixture from Config.ini text. It covers captions, list
 * entries and tooltips in both languages, accessible names, the fit of every page at the design
 * size, the window's enabling and visibility rules, and the about box. Table tests take one row
 * per case and run it in each language through inEachLanguage. Rules tied to a list choice are
 * driven by emitting activated by hand. Protect in [Program] decides which lists are enabled, so
 * tests that change those lists set it first.
 */
#include "CaseName.h"
#include "WindowFixture.h"
#include "app/Unit3.h"
#include "core/FormCatalogue.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

namespace {

// ---- Captions, tooltips and list entries in both languages -------------------------------

struct CaptionCase
{
    // A control name with its expected Chinese and English text. Rows ending in KeepsChinese
    // expect the Chinese text in both languages.
    const char* what;
    const char* name;
    QString cn;
    QString en;
};

class Captions : public WindowFixture, public ::testing::WithParamInterface<CaptionCase>
{};

// A fresh window is started for each language, so each caption is the one set at start, not after
// a switch.
TEST_P(Captions, FollowTheLanguage)
{
    const CaptionCase& c = GetParam();
    inEachLanguage([&](bool english) {
        start(languageConfig(english));
        EXPECT_EQ(form().text(c.name), english ? c.en : c.cn);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Table, Captions,
    ::testing::Values(
        CaptionCase{"WorkModeBox", "GroupBoxWorkMode", QStringLiteral("工作模式类型"), "Work Mode"},
        CaptionCase{"SearchButton", "SpeedButtonSearch", QStringLiteral("搜索"), "Search"},
        CaptionCase{"SearchMenuIdle", "MenuSearch", QStringLiteral("启动搜索"), "Star Search"},
        CaptionCase{"RestoreMenu", "N11", QStringLiteral("恢复出厂参数"),
                    "Restore factory Parameters"},
        CaptionCase{"HelpMenu", "MenuHelp", QStringLiteral("帮助"), "help"},
        CaptionCase{"ModeSwitchEntry", "MenuChangeMode", QStringLiteral("配置/工作模式切换"),
                    "Setting mode/work mode Convert"},
        CaptionCase{"SaveAsKeepsChinese", "MenuSaveAs", QStringLiteral("参数另存为..."),
                    QStringLiteral("参数另存为...")},
        CaptionCase{"TimerPageKeepsChinese", "TabSheetTimer", QStringLiteral("DTU定时开关参数"),
                    QStringLiteral("DTU定时开关参数")},
        CaptionCase{"TimerLabelKeepsChinese", "ComboBox27Label", QStringLiteral("开启开关"),
                    QStringLiteral("开启开关")},
        CaptionCase{"ComDelayKeepsChinese", "Edit86Label", QStringLiteral("串口启用延时(秒)"),
                    QStringLiteral("串口启用延时(秒)")},
        CaptionCase{"ApnLabel", "Edit16Label", "APN", "APN"},
        CaptionCase{"UrlLabel", "Edit48Label", "URL", "URL"},
        CaptionCase{"DtuSmsPage", "TabSheetDtuSms", QStringLiteral("短信有关参数"),
                    "SMS Parameters"},
        CaptionCase{"SimCode", "Edit2Label", QStringLiteral("SIM卡号码"), "SIM Code"},
        CaptionCase{"IobThreshold", "ComboBox5Label", QStringLiteral("IOB阀值(10脚)"),
                    "IOB threshold(10pin)"},
        CaptionCase{"SaveAndRestart", "SpeedButton3", QStringLiteral("重启生效"), "Save && Restar"},
        CaptionCase{"SmsModemRestart", "SpeedButton12", QStringLiteral("重启生效"), "Restar"},
        CaptionCase{"MultiServerBox", "CheckBox4", QStringLiteral("设置时上述参数有效"),
                    "Above Enable when setting"},
        CaptionCase{"Seconds", "LabelOutputSeconds", QStringLiteral("秒"), "S"},
        CaptionCase{"SmsTypeBox", "GroupBoxSmsType", QStringLiteral("类型与协议"),
                    "Type and procotol"},
        CaptionCase{"TargetNumber", "ComboBoxTargetNumberLabel", QStringLiteral("目标手机号码"),
                    "Targe Number"},
        CaptionCase{"Output2Type", "ComboBox24Label", QStringLiteral("Output2高类型"),
                    "O2 High Data Type"},
        CaptionCase{"ReadOnlyBox", "GroupBoxPositionRead", QStringLiteral("读取"), "Read only"}),
    CaseName());

struct ItemsCase
{
    // Expected entries of one list per language, compared as a whole list in order.
    const char* what;
    const char* name;
    QStringList cn;
    QStringList en;
};

class Items : public WindowFixture, public ::testing::WithParamInterface<ItemsCase>
{};

TEST_P(Items, FollowTheLanguage)
{
    const ItemsCase& c = GetParam();
    inEachLanguage([&](bool english) {
        start(languageConfig(english));
        EXPECT_EQ(form().items(c.name), english ? c.en : c.cn);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Table, Items,
    ::testing::Values(
        ItemsCase{"IobInTheOrderOfIoa",
                  "ComboBox5",
                  {QStringLiteral("低电平报警"), QStringLiteral("高电平报警"),
                   QStringLiteral("电平跳变报警")},
                  {"Alarm when Low", "Alarm when High", "Alarm when Switch"}},
        ItemsCase{"Verify",
                  "ComboBox11",
                  {QStringLiteral("无校验"), QStringLiteral("奇校验"), QStringLiteral("偶校验"),
                   QStringLiteral("Mark校验"), QStringLiteral("Space校验")},
                  {"None", "ODD", "EVEN", "Mark", "Space"}},
        ItemsCase{"UserProtocol",
                  "ComboBox7",
                  {QStringLiteral("兼容(Normal)"), QStringLiteral("透明(Transparent)"),
                   QStringLiteral("常规(Single)"), QStringLiteral("浙江电力(ZJDL)")},
                  {"Normal", "Transparent", "Single", "ZJDL"}},
        ItemsCase{
            "SmsFlowControl",
            "ComboBox_12",
            {QStringLiteral("无流控"), QStringLiteral("硬件流控"), QStringLiteral("软件流控")},
            {"None", "Hardware", "Software"}},
        ItemsCase{"TimedSwitchKeepsChinese",
                  "ComboBox27",
                  {QStringLiteral("禁用"), QStringLiteral("启用")},
                  {QStringLiteral("禁用"), QStringLiteral("启用")}},
        ItemsCase{"SendProtocol",
                  "ComboBoxSmsProtocol",
                  {QStringLiteral("B型"), QStringLiteral("A型")},
                  {"Type B", "Type A"}}),
    CaseName());

// Only the tooltips of these three toolbar buttons are checked, each against its text in the
// started language.
TEST_F(WindowFixture, ToolbarTooltipsFollowTheLanguage)
{
    struct Tip
    {
        const char* name;
        QString cn;
        QString en;
    };
    const Tip tips[] = {{"SpeedButton9", QStringLiteral("读取DTU所有参数的值"), "Read Parameters"},
                        {"SpeedButtonOptions", QStringLiteral("选项"), "Options"},
                        {"SpeedButtonExit", QStringLiteral("退出"), "Exit"}};
    inEachLanguage([&](bool english) {
        start(languageConfig(english));
        for (const Tip& t : tips)
            EXPECT_EQ(widget<QWidget>(t.name)->toolTip(), english ? t.en : t.cn) << t.name;
    });
}

// The five SIM and phone fields take 20 characters in English and 11 in Chinese, while Edit1 stays
// at 11. The first font family is Arial in English only.
TEST_F(WindowFixture, EnglishWidensTheFiveNumberFieldsAndSwitchesFonts)
{
    inEachLanguage([&](bool english) {
        start(languageConfig(english));
        for (const char* name : {"Edit2", "Edit11", "Edit12", "Edit13", "Edit14"})
            EXPECT_EQ(widget<QLineEdit>(name)->maxLength(), english ? 20 : 11) << name;
        EXPECT_EQ(widget<QLineEdit>("Edit1")->maxLength(), 11);
        EXPECT_EQ(window->font().families().constFirst() == "Arial", english);
    });
}

// In English the device name panel is hidden, both SMS protocol lists start on their English
// entries, and SmsModemReady is set.
TEST_F(WindowFixture, EnglishHidesTheDeviceNameAndChoosesTheSmsProtocols)
{
    start(languageConfig(true, "[Program]\r\nProtect=1\r\n"));
    EXPECT_FALSE(form().visible("PanelDeviceName"));
    EXPECT_EQ(form().text("ComboBox_3"), "Type B");
    EXPECT_EQ(form().text("ComboBoxSmsProtocol"), "Type A");
    EXPECT_TRUE(state.SmsModemReady);
}

// create builds the window without showing it, so no hint may be asked yet. After show, the
// serial-mode hint must arrive while the window is visible.
TEST_F(WindowFixture, SearchHintAppearsOnceTheWindowStandsInSerialMode)
{
    struct Hint
    {
        bool english;
        QString text;
    };
    const Hint hints[] = {
        {false,
         QStringLiteral("请先关闭DTU电源，在本软件自动进入搜索状态后再打开DTU电源,\r即会搜索到DTU，"
                        "进入参数配置状态！")},
        {true,
         "Please  Power off DTU first,when searching in this software then Power on the DTU."}};
    for (const Hint& h : hints) {
        bool visibleWhenAsked = false;
        // onAsked runs inside the prompt call, so it records the window's visibility at the moment
        // the hint is shown.
        prompter.onAsked = [&](const ScriptedPrompter::Asked& asked) {
            if (asked.kind == ScriptedPrompter::Kind::Information)
                visibleWhenAsked = window && window->isVisible();
        };
        create(languageConfig(h.english, "[Network]\r\nCommunicationType=Com\r\n"));
        EXPECT_TRUE(prompter.texts(ScriptedPrompter::Kind::Information).isEmpty());
        window->show();
        // The hint arrives some time after show, so the test waits up to five seconds.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !prompter.texts(ScriptedPrompter::Kind::Information).isEmpty(); }, 5000));
        EXPECT_EQ(prompter.texts(ScriptedPrompter::Kind::Information), QStringList{h.text});
        EXPECT_TRUE(visibleWhenAsked);
        prompter.clear();
        window.reset();
    }
}

// ---- Accessible names and layout -------------------------------------------------------

TEST_F(WindowFixture, EveryControlHasAnAccessibleNameInTheCurrentLanguage)
{
    inEachLanguage([&](bool english) {
        start(languageConfig(english));
        auto* log = widget<QWidget>("Memo1");
        EXPECT_EQ(log->accessibleName(), english ? "Help and log" : QStringLiteral("帮助与日志"));
        // Panels are skipped. A control with a catalogue caption must use that caption as its
        // accessible name; one without a caption must still have some name.
        for (const ControlDef& def : FormCatalogue::mainWindow()) {
            auto* w = window->findChild<QWidget*>(def.name);
            if (!w || def.kind == ControlKind::Panel)
                continue;
            const QString expected = def.caption.text(english);
            if (!expected.isEmpty())
                EXPECT_EQ(w->accessibleName(), expected) << def.name.toStdString();
            else
                EXPECT_FALSE(w->accessibleName().isEmpty()) << def.name.toStdString();
        }
    });
}

// Every caption of every page fits at the design size: no tab hidden behind scroll buttons, no
// page that needs scrolling, no label or button narrower than its text.
TEST_F(WindowFixture, EveryPageFitsTheDesignSizeInBothLanguages)
{
    // All four combinations of language and work mode are tried, since the SMS modem mode shows
    // other pages.
    for (const bool english : {false, true}) {
        for (const bool smsModem : {false, true}) {
            SCOPED_TRACE(std::string(english ? "EN" : "CN") + (smsModem ? " SMS modem" : " DTU"));
            start(languageConfig(english, "[Program]\r\nShowJinWei=1\r\n"));
            form().setChecked(smsModem ? "RadioButtonSmsModem" : "RadioButtonDtu", true);
            // The design size, on a screen that has room for it (the test screen may be smaller).
            window->resize(880, 678);
            QCoreApplication::processEvents();
            // Holds only if the screen allowed the resize; otherwise the fit checks below would
            // measure a smaller window.
            EXPECT_EQ(window->size(), QSize(880, 678));
            auto* pages = widget<QTabWidget>("PageControl1");
            // The tab bar's preferred width must not exceed its actual width, so no tab needs
            // scroll buttons.
            EXPECT_LE(pages->tabBar()->sizeHint().width(), pages->tabBar()->width());
            for (int i = 0; i < pages->count(); ++i) {
                if (!pages->isTabVisible(i))
                    continue;
                pages->setCurrentIndex(i);
                QCoreApplication::processEvents();
                // Each page is a scroll area; a scroll bar maximum of 0 means the content fits
                // without scrolling.
                auto* page = qobject_cast<QScrollArea*>(pages->widget(i));
                SCOPED_TRACE(page->objectName().toStdString());
                EXPECT_EQ(page->verticalScrollBar()->maximum(), 0);
                EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0);
                // Only visible labels and buttons are measured, each against its minimum size
                // hint, the width below which its text would be cut.
                for (QWidget* w : page->findChildren<QWidget*>()) {
                    if (!w->isVisible() ||
                        !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
                        continue;
                    EXPECT_GE(w->width(), w->minimumSizeHint().width())
                        << w->objectName().toStdString();
                }
            }
            window.reset();
        }
    }
}

// ---- The window's own rules -------------------------------------------------------------

using Rules = WindowFixture;

// setCurrentIndex does not emit activated, which Qt sends only for user choices, so the helper
// emits it to run the window's handlers for that list.
void choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// Protect=9 enables the device type list. Entry 3 shows the URL and memo fields with their labels,
// and the order 3, 0, 2, 3 checks that they hide and then return.
TEST_F(Rules, DeviceTypeShowsUrlAndMemoOnlyForHttpModem)
{
    start("[Program]\r\nProtect=9\r\n");
    auto* deviceType = widget<QComboBox>("ComboBox1");
    for (const auto& [index, shown] :
         {std::pair{3, true}, std::pair{0, false}, std::pair{2, false}, std::pair{3, true}}) {
        choose(deviceType, index);
        for (const char* name : {"Edit48", "Edit48Label", "Edit49", "Edit49Label"})
            EXPECT_EQ(form().visible(name), shown) << name << " after entry " << index;
    }
}

// Entry 3 of the user protocol list shows the device name panel, and entry 1 hides it again.
// Protect=1 enables this list.
TEST_F(Rules, ZjdlShowsTheDeviceNamePanel)
{
    start("[Program]\r\nProtect=1\r\n");
    auto* userProtocol = widget<QComboBox>("ComboBox7");
    choose(userProtocol, 3);
    EXPECT_TRUE(form().visible("PanelDeviceName"));
    choose(userProtocol, 1);
    EXPECT_FALSE(form().visible("PanelDeviceName"));
}

// CheckBox4 enables the multi-server group and CheckBox5 the data mode list. Unticking CheckBox4
// through setChecked, with no click, still disables only its own group.
TEST_F(Rules, CheckBoxesEnableTheirFieldsAndLabels)
{
    start();
    const QStringList multiServer{"ComboBox25", "Edit78",          "Edit79",      "Edit80",
                                  "Edit81",     "ComboBox25Label", "Edit78Label", "Edit81Label"};
    const QStringList dataMode{"ComboBox15", "ComboBox15Label"};
    for (const QString& name : multiServer + dataMode)
        EXPECT_FALSE(form().enabled(name)) << name.toStdString();
    widget<QAbstractButton>("CheckBox4")->click();
    widget<QAbstractButton>("CheckBox5")->click();
    for (const QString& name : multiServer + dataMode)
        EXPECT_TRUE(form().enabled(name)) << name.toStdString();
    form().setChecked("CheckBox4", false);
    for (const QString& name : multiServer)
        EXPECT_FALSE(form().enabled(name)) << name.toStdString();
    EXPECT_TRUE(form().enabled("ComboBox15"));
}

// The SMS modem button sets DeviceKind 1, opens its page and hides the serial page. The DTU button
// sets DeviceKind 0, opens the local page and hides the SMS send page.
TEST_F(Rules, WorkModeButtonsSwitchPagesAndDeviceKind)
{
    start();
    widget<QAbstractButton>("RadioButtonSmsModem")->click();
    EXPECT_EQ(state.DeviceKind, 1);
    EXPECT_EQ(window->currentPage(), "TabSheetSmsModem");
    EXPECT_FALSE(form().visible("TabSheetCom"));
    widget<QAbstractButton>("RadioButtonDtu")->click();
    EXPECT_EQ(state.DeviceKind, 0);
    EXPECT_EQ(window->currentPage(), "TabSheetLocal");
    EXPECT_FALSE(form().visible("TabSheetSmsSend"));
}

struct HintCase
{
    // The caption set on the search button, and the tooltip a mouse move over it must then show.
    const char* what;
    bool english;
    QString caption;
    QString hint;
};

class SearchHint : public WindowFixture, public ::testing::WithParamInterface<HintCase>
{};

TEST_P(SearchHint, FollowsTheCaptionWhenTheMouseMovesOverTheButton)
{
    const HintCase& c = GetParam();
    start(languageConfig(c.english));
    auto* search = widget<QAbstractButton>("SpeedButtonSearch");
    // The tooltip follows the caption at the time of the move, so setting the caption by hand
    // chooses the idle or the running hint.
    form().setText("SpeedButtonSearch", c.caption);
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 12), search->mapToGlobal(QPointF(12, 12)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(search, &move);
    EXPECT_EQ(search->toolTip(), c.hint);
}

INSTANTIATE_TEST_SUITE_P(Table, SearchHint,
                         ::testing::Values(HintCase{"IdleCn", false, QStringLiteral("搜索"),
                                                    QStringLiteral("启动搜索")},
                                           HintCase{"RunningCn", false, QStringLiteral("停止"),
                                                    QStringLiteral("停止搜索")},
                                           HintCase{"IdleEn", true, "Search", "Star Search"},
                                           HintCase{"RunningEn", true, "Stop", "Stop Search"}),
                         CaseName());

TEST_F(Rules, ExitCaptionIsSetAgainWhenTheMouseMovesOverIt)
{
    start(languageConfig(true));
    auto* exit = widget<QAbstractButton>("SpeedButtonExit");
    // Entering the button sets its caption again from the current language, replacing any text it
    // held.
    exit->setText("?");
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(exit, &enter);
    EXPECT_EQ(exit->text(), "Exit");
}

// Clear empties the log. Exit hides the window, and Config.ini exists afterwards.
TEST_F(Rules, ClearEmptiesTheLogAndExitClosesAndSaves)
{
    start();
    window->appendLog("a line");
    widget<QAbstractButton>("SpeedButtonClear")->click();
    EXPECT_TRUE(window->logLines().isEmpty());
    widget<QAbstractButton>("SpeedButtonExit")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QFile::exists(dir.filePath("Config.ini")));
}

// Protect 0 locks both lists, 1 frees only the user protocol list, 9 frees both, and 5 locks both.
// Each level gets a freshly created window.
TEST_F(Rules, ProtectDecidesWhichListsMayChange)
{
    struct Level
    {
        const char* value;
        bool deviceType;
        bool userProtocol;
    };
    for (const Level& l : {Level{"0", false, false}, Level{"1", false, true},
                           Level{"9", true, true}, Level{"5", false, false}}) {
        create(QByteArray("[Program]\r\nProtect=") + l.value + "\r\n");
        EXPECT_EQ(form().enabled("ComboBox1"), l.deviceType) << l.value;
        EXPECT_EQ(form().enabled("ComboBox7"), l.userProtocol) << l.value;
        window.reset();
    }
}

// ---- About box ---------------------------------------------------------------------------

TEST_F(WindowFixture, AboutBoxShowsTitleVersionAndDateAndClosesOnAClick)
{
    // Per language, the title, caption labels and font follow the language, while the version and
    // update labels keep one text. A click inside the box closes it.
    inEachLanguage([&](bool english) {
        create(languageConfig(english, "Ori=9999\r\n"));
        TForm3& about = window->aboutBox();
        about.show();
        EXPECT_EQ(about.windowTitle(), english ? "About" : QStringLiteral("关于"));
        const auto label = [&about](const char* name) {
            return about.findChild<QLabel*>(name)->text();
        };
        EXPECT_EQ(label("LabelTitle"),
                  english ? "DTU Setting Software" : QStringLiteral("DTU 配置软件"));
        EXPECT_EQ(label("LabelVersion"), "V2.47");
        EXPECT_EQ(label("LabelUpdateCaption"),
                  english ? "Updatetime:" : QStringLiteral("更新日期："));
        EXPECT_EQ(label("LabelUpdateDate"), "2017-2-16");
        EXPECT_EQ(about.font().families().constFirst() == "Arial", english);
        QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(about.isVisible());
    });
}

} // namespace
