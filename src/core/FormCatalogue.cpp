/*
 * Builds one static table of every control of the main window (toolbar, menus, pages and their
 * fields) and answers lookups on it. Each row gives a name, a kind, a parent named by string, a
 * bilingual caption and limits. build() fills the table once, page by page, and draws the groups
 * that appear twice from FieldGroups through addBackupNumbers and addIoAlarm. mainWindow() keeps
 * the table in a function-local static. find() indexes it by name on first use, and messageName()
 * turns a field name into the text that messages show in either language.
 */
#include "core/FormCatalogue.h"

#include "core/FieldGroups.h"

#include <QHash>
#include <vector>

namespace {

using K = ControlKind;
using F = KeyFilter;

// The sixteen backup numbers and the eight IO alarm pairs of the DTU's SMS Parameters page and of
// the SMS extend Parameters page follow one pattern; the two pages differ in names and limits.
void addBackupNumbers(std::vector<ControlDef>& t, const QString& group,
                      const FieldGroups::BackupNumbers& names)
{
    // One Edit row per name in the group, captioned from 1. With the sixteen names of either group
    // the captions run Number 1 to Number 16. The row count follows the list length, so a longer
    // list adds rows without a change here.
    for (int i = 0; i < names.numbers.size(); ++i)
        t.push_back({.name = names.numbers[i],
                     .kind = K::Edit,
                     .parent = group,
                     .caption = {QStringLiteral("备用号码%1").arg(i + 1),
                                 QStringLiteral("Number %1").arg(i + 1)}});
}

// Appends eight type and message pairs, interleaved as type 1, message 1, type 2 and so on.
// Indexes 0..7 are read from both lists without a check, so each IoAlarm handed in must hold at
// least eight types and eight messages.
void addIoAlarm(std::vector<ControlDef>& t, const QString& group, const FieldGroups::IoAlarm& names)
{
    // clang-format off
    static const Bilingual typeCaptions[8] = {
        {"Input1低类型", "I1 Low Data Type"},   {"Input1高类型", "I1 High Data Type"},
        {"Input2低类型", "I2 Low Data Type"},   {"Input2高类型", "I2 High Data Type"},
        {"Output1低类型", "O1 Low Data Type"},  {"Output1高类型", "O1 High Data Type"},
        {"Output2低类型", "O2 Low Data Type"},  {"Output2高类型", "O2 High Data Type"}};
    // Message captions pair with typeCaptions by index. Both arrays are static, so they are built
    // once and serve both the DTU and the SMS modem calls.
    static const Bilingual messageCaptions[8] = {
        {"Input1低时信息", "I1 Low Message"},   {"Input1高时信息", "I1 High Message"},
        {"Input2低时信息", "I2 Low Message"},   {"Input2高时信息", "I2 High Message"},
        {"Output1低时信息", "O1 Low Message"},  {"Output1高时信息", "O1 High Message"},
        {"Output2低时信息", "O2 Low Message"},  {"Output2高时信息", "O2 High Message"}};
    // clang-format on
    for (int i = 0; i < 8; ++i) {
        // Every type combo shares the one AlarmDataType choice list. Caption i follows the order
        // FieldGroups gives for types, input 1 low first.
        t.push_back({.name = names.types[i],
                     .kind = K::Combo,
                     .parent = group,
                     .caption = typeCaptions[i],
                     .choice = &Choices::AlarmDataType});
        // The message limit comes from the group, so the DTU box takes 140 characters and the SMS
        // modem box 100, under the same captions.
        t.push_back({.name = names.messages[i],
                     .kind = K::Edit,
                     .parent = group,
                     .caption = messageCaptions[i],
                     .maxLength = names.maxLength});
    }
}

// Rows use C++20 designated initializers, which must name the fields of ControlDef in declaration
// order: a row that names them out of order does not compile, and any field left out takes the
// struct's default. Parents refer to other rows, or to the toolbar, only by name string, so
// renaming a group or page means renaming the .parent of each of its children too. Rows are
// appended in order, one page block after another.
std::vector<ControlDef> build()
{
    // The rows read best one control to a line, as a table: the formatter leaves them so.
    // clang-format off
    std::vector<ControlDef> t;
    // Both timer pickers, DateTimePicker1 and DateTimePicker2, start at this same time of day.
    const QTime designTime(17, 27, 24);

    // Toolbar
    t.insert(t.end(), {
        {.name = "GroupBoxWorkMode", .kind = K::Group, .parent = "Toolbar", .caption = {"工作模式类型", "Work Mode"}},
        {.name = "RadioButtonDtu", .kind = K::Radio, .parent = "GroupBoxWorkMode", .caption = {"DTU", {}}, .checked = true},
        {.name = "RadioButtonSmsModem", .kind = K::Radio, .parent = "GroupBoxWorkMode", .caption = {"SMS Modem", {}}},
        {.name = "SpeedButtonSearch", .kind = K::Button, .parent = "Toolbar", .caption = {"搜索", "Search"}, .tooltip = {"启动搜索", "Search"}},
        {.name = "SpeedButton9", .kind = K::Button, .parent = "Toolbar", .caption = {"读取参数", "Read Parameters"}, .enabled = false, .tooltip = {"读取DTU所有参数的值", "Read Parameters"}},
        {.name = "SpeedButtonOptions", .kind = K::Button, .parent = "Toolbar", .caption = {"设置选项", "Options"}, .tooltip = {"选项", "Options"}},
        {.name = "SpeedButtonClear", .kind = K::Button, .parent = "Toolbar", .caption = {"清除", "Clear"}, .tooltip = {"清除", "Clear"}},
        {.name = "SpeedButtonExit", .kind = K::Button, .parent = "Toolbar", .caption = {"退出", "Exit"}, .tooltip = {"退出", "Exit"}},
    });

    // Menus
    t.insert(t.end(), {
        {.name = "MenuFile", .kind = K::Menu, .caption = {"文件", "File"}},
        {.name = "MenuComSetting", .kind = K::MenuItem, .parent = "MenuFile", .caption = {"串口设置", "COM Setting"}},
        {.name = "MenuFileSeparator1", .kind = K::Separator, .parent = "MenuFile"},
        {.name = "MenuExit", .kind = K::MenuItem, .parent = "MenuFile", .caption = {"退出", "Exit"}},
        {.name = "MenuDo", .kind = K::Menu, .caption = {"操作", "Do"}},
        // The idle caption of the search entry (the window was designed with "停止搜索", which
        // reads "stop searching" while no search runs).
        {.name = "MenuSearch", .kind = K::MenuItem, .parent = "MenuDo", .caption = {"启动搜索", "Star Search"}},
        {.name = "MenuDoSeparator1", .kind = K::Separator, .parent = "MenuDo"},
        {.name = "N12", .kind = K::MenuItem, .parent = "MenuDo", .caption = {"读参数", "Read Parameters"}},
        {.name = "N11", .kind = K::MenuItem, .parent = "MenuDo", .caption = {"恢复出厂参数", "Restore factory Parameters"}},
        {.name = "MenuDoSeparator2", .kind = K::Separator, .parent = "MenuDo"},
        {.name = "MenuSaveParams", .kind = K::MenuItem, .parent = "MenuDo", .caption = {"保存参数值", "Save parameters"}},
        {.name = "MenuGetParams", .kind = K::MenuItem, .parent = "MenuDo", .caption = {"调用所有参数", "Get parameters"}},
        {.name = "MenuDoSeparator3", .kind = K::Separator, .parent = "MenuDo"},
        {.name = "MenuSaveAs", .kind = K::MenuItem, .parent = "MenuDo", .caption = {"参数另存为...", {}}},
        {.name = "MenuLoadFile", .kind = K::MenuItem, .parent = "MenuDo", .caption = {"加载参数文件...", {}}},
        {.name = "MenuSettings", .kind = K::Menu, .caption = {"设置", "Settings"}},
        {.name = "MenuNetwork", .kind = K::MenuItem, .parent = "MenuSettings", .caption = {"网络设置", "Network settings"}},
        {.name = "MenuOptions", .kind = K::MenuItem, .parent = "MenuSettings", .caption = {"选项", "Options"}},
        // The language menu names each language in its own words, in both interfaces.
        {.name = "MenuLanguage", .kind = K::Menu, .parent = "MenuSettings", .caption = {"语言", "Language"}},
        {.name = "MenuLanguageCn", .kind = K::MenuItem, .parent = "MenuLanguage", .caption = {"中文", "中文"}, .checkable = true},
        {.name = "MenuLanguageEn", .kind = K::MenuItem, .parent = "MenuLanguage", .caption = {"English", "English"}, .checkable = true},
        {.name = "MenuVerifyAfterSet", .kind = K::MenuItem, .parent = "MenuSettings", .caption = {"设置后回读校验", "Verify after set"}, .checkable = true},
        {.name = "MenuChangeModeSeparator", .kind = K::Separator, .parent = "MenuSettings", .visible = false},
        {.name = "MenuChangeMode", .kind = K::MenuItem, .parent = "MenuSettings", .caption = {"配置/工作模式切换", "Setting mode/work mode Convert"}, .visible = false},
        {.name = "MenuHelp", .kind = K::Menu, .caption = {"帮助", "help"}},
        {.name = "MenuAbout", .kind = K::MenuItem, .parent = "MenuHelp", .caption = {"关于", "About"}},
        {.name = "MenuHelpHelp", .kind = K::MenuItem, .parent = "MenuHelp", .caption = {"帮助", "Help"}},
        // After the menus of the design: panels of our own that the user shows when needed.
        {.name = "MenuView", .kind = K::Menu, .caption = {"查看", "View"}},
        {.name = "MenuFrameMonitor", .kind = K::MenuItem, .parent = "MenuView", .caption = {"帧监视器", "Frame Monitor"}},
    });

    // Pages, in tab order
    t.insert(t.end(), {
        {.name = "TabSheetLocal", .kind = K::Page, .caption = {"本地参数", "Local Parameters"}, .columns = 2},
        {.name = "TabSheetApn", .kind = K::Page, .caption = {"APN与服务器参数", "APN Server Parameters"}, .columns = 2},
        {.name = "TabSheetCom", .kind = K::Page, .caption = {"串口参数", "COM Parameters"}},
        {.name = "TabSheetTimer", .kind = K::Page, .caption = {"DTU定时开关参数", {}}, .columns = 2},
        {.name = "TabSheetPosition", .kind = K::Page, .caption = {"经纬度与时间参数", "Longitude and Latitude"}, .columns = 2},
        {.name = "TabSheetSmsModem", .kind = K::Page, .caption = {"SMS参数设置", "SMS Parameters"}, .columns = 2},
        {.name = "TabSheetSmsExtend", .kind = K::Page, .caption = {"扩展参数", "SMS extend Parameters"}, .columns = 2},
        {.name = "TabSheetSmsSend", .kind = K::Page, .caption = {"SMS信息发送", "SMS Message Sending"}, .columns = 2},
        {.name = "TabSheetDtuSms", .kind = K::Page, .caption = {"短信有关参数", "SMS Parameters"}, .columns = 2},
    });

    // Local Parameters
    const QString local = "TabSheetLocal";
    // Rows without .kind take the struct's default kind, as this page's edits do. Edit2 and the
    // four control number edits carry both .maxLength 11 and .maxLengthEn 20. Rows whose English
    // caption is empty, like Edit86, give their English message name through .messageNameEn
    // instead.
    t.insert(t.end(), {
        {.name = "Edit1", .parent = local, .caption = {"GPRS ID", "GPRS ID"}, .maxLength = 11, .filter = F::Digits},
        {.name = "Edit2", .parent = local, .caption = {"SIM卡号码", "SIM Code"}, .maxLength = 11, .maxLengthEn = 20, .filter = F::Digits},
        {.name = "Edit3", .parent = local, .caption = {"重连间隔(S)", "Dis_Recon Interval(S)"}, .filter = F::Digits},
        {.name = "Edit4", .parent = local, .caption = {"本地端口", "Local Port"}, .maxLength = 5, .filter = F::Digits},
        {.name = "Edit5", .parent = local, .caption = {"心跳周期(S)", "Heartbeat Interval(S)"}, .maxLength = 5, .filter = F::Digits},
        {.name = "Edit6", .parent = local, .caption = {"最大包长(Bytes)", "Max Package(Bytes)"}, .filter = F::Digits},
        {.name = "Edit7", .parent = local, .caption = {"最小包间隔(100ms)", "Data MinInterval(100ms)"}, .filter = F::Digits},
        {.name = "Edit8", .parent = local, .caption = {"无响应重连周期(S)", "Recon. Interval(S)"}, .filter = F::Digits},
        {.name = "ComboBox13", .kind = K::Combo, .parent = local, .caption = {"调试输出信息", "Debug Information"}, .choice = &Choices::DebugInformation},
        {.name = "ComboBox1", .kind = K::Combo, .parent = local, .caption = {"设备类型", "Device Type"}, .choice = &Choices::DeviceType},
        {.name = "Edit48", .parent = local, .caption = {"URL", {}}},
        {.name = "Edit49", .parent = local, .caption = {"Memo(NT)", {}}},
        {.name = "Edit82", .parent = local, .caption = {"短信唤醒内容", "SMS Wake content"}, .maxLength = 30},
        {.name = "Edit86", .parent = local, .caption = {"串口启用延时(秒)", {}}, .messageNameEn = "COM delay time", .text = "0", .filter = F::Digits},
        {.name = "Edit10", .parent = local, .caption = {"区号", "Zone"}, .maxLength = 4, .filter = F::Digits},
        {.name = "ComboBox2", .kind = K::Combo, .parent = local, .caption = {"区号有效", "Zone Enabled"}, .choice = &Choices::FalseTrue},
        {.name = "Edit11", .parent = local, .caption = {"中心控制号码", "Control Number"}, .maxLength = 11, .maxLengthEn = 20, .filter = F::Phone},
        {.name = "Edit12", .parent = local, .caption = {"短信控制号码1", "SMS Control Number1"}, .maxLength = 11, .maxLengthEn = 20, .filter = F::Phone},
        {.name = "Edit13", .parent = local, .caption = {"短信控制号码2", "SMS Control Number2"}, .maxLength = 11, .maxLengthEn = 20, .filter = F::Phone},
        {.name = "Edit14", .parent = local, .caption = {"短信控制号码3", "SMS Control Number3"}, .maxLength = 11, .maxLengthEn = 20, .filter = F::Phone},
        {.name = "ComboBox3", .kind = K::Combo, .parent = local, .caption = {"IO自动报警", "IO Auto alarm"}, .choice = &Choices::DisableEnable},
        {.name = "ComboBox26", .kind = K::Combo, .parent = local, .caption = {"IO报警模式", "IO alarm type"}, .choice = &Choices::IoAlarmType},
        {.name = "ComboBox4", .kind = K::Combo, .parent = local, .caption = {"IOA阀值(6脚)", "IOA threshold(6pin)"}, .choice = &Choices::IoThreshold},
        {.name = "ComboBox5", .kind = K::Combo, .parent = local, .caption = {"IOB阀值(10脚)", "IOB threshold(10pin)"}, .choice = &Choices::IoThreshold},
        {.name = "Edit15", .parent = local, .caption = {"最多重连次数", "Max Reconnect times"}, .filter = F::Digits},
        {.name = "Edit83", .parent = local, .caption = {"SIM卡系列号", "SIM Serial No."}, .maxLength = 16},
        {.name = "Edit84", .parent = local, .caption = {"RF信号强度", "RF sign power"}, .readOnly = true},
        {.name = "Edit85", .parent = local, .caption = {"复位周期(秒)", "Reboot Interval(S)"}, .text = "0", .filter = F::Digits},
        {.name = "SpeedButton4", .kind = K::Button, .parent = local, .caption = {"设置", "Set"}, .enabled = false},
        {.name = "SpeedButton3", .kind = K::Button, .parent = local, .caption = {"重启生效", "Save && Restar"}, .enabled = false},
    });

    // APN Server Parameters
    const QString apn = "TabSheetApn";
    // ComboBox7 starts on choice index 2 and disabled. The multi-server group's combo and the
    // backup server 2 and 3 fields all start disabled too. Edit78 is marked .newRow in the
    // two-column group, so it starts a new row after the combo. PanelDeviceName starts hidden, and
    // Edit23 inside it is hidden as well.
    t.insert(t.end(), {
        {.name = "Edit16", .parent = apn, .caption = {"APN", {}}, .maxLength = 255, .span = 2},
        {.name = "Edit17", .parent = apn, .caption = {"用户名", "User Name"}, .maxLength = 255},
        {.name = "Edit18", .parent = apn, .caption = {"密码", "Password"}, .maxLength = 255},
        {.name = "Edit19", .parent = apn, .caption = {"主服务器IP/域名", "Main Server IP/DNS"}},
        {.name = "Edit20", .parent = apn, .caption = {"主服务器端口", "Main Server Port"}, .filter = F::Digits},
        {.name = "ComboBox6", .kind = K::Combo, .parent = apn, .caption = {"网络协议", "Network Protocol"}, .choice = &Choices::NetworkProtocol},
        {.name = "ComboBox7", .kind = K::Combo, .parent = apn, .caption = {"用户协议", "User Protocol"}, .choice = &Choices::UserProtocol, .index = 2, .enabled = false},
        {.name = "Edit21", .parent = apn, .caption = {"备用服务器IP1/域名", "Backup Server1 IP/DNS"}},
        {.name = "Edit22", .parent = apn, .caption = {"备用服务器端口1", "Backup Server1 Port"}, .filter = F::Digits},
        {.name = "GroupBoxMultiServer", .kind = K::Group, .parent = apn, .columns = 2, .span = 2},
        {.name = "ComboBox25", .kind = K::Combo, .parent = "GroupBoxMultiServer", .caption = {"启用多服务器", "MultiServer"}, .choice = &Choices::MultiServer, .enabled = false},
        {.name = "Edit78", .parent = "GroupBoxMultiServer", .caption = {"备用服务器IP2/域名", "Backup Server2 IP/DNS"}, .enabled = false, .newRow = true},
        {.name = "Edit79", .parent = "GroupBoxMultiServer", .caption = {"备用服务器端口2", "Backup Server2 Port"}, .enabled = false},
        {.name = "Edit80", .parent = "GroupBoxMultiServer", .caption = {"备用服务器IP3/域名", "Backup Server3 IP/DNS"}, .enabled = false},
        {.name = "Edit81", .parent = "GroupBoxMultiServer", .caption = {"备用服务器端口3", "Backup Server3 Port"}, .enabled = false},
        // "Above": the box ticks for the fields over it.
        {.name = "CheckBox4", .kind = K::Check, .parent = "GroupBoxMultiServer", .caption = {"设置时上述参数有效", "Above Enable when setting"}, .span = 2},
        {.name = "PanelDeviceName", .kind = K::Panel, .parent = apn, .visible = false, .columns = 2, .span = 2},
        {.name = "Edit9", .parent = "PanelDeviceName", .caption = {"设备名称", {}}, .messageNameEn = "Device name", .text = "85966790", .maxLength = 30},
        {.name = "Edit23", .parent = "PanelDeviceName", .caption = {"登录密码", {}}, .messageNameEn = "Login password", .text = "582914", .maxLength = 6, .visible = false, .filter = F::Digits},
        {.name = "SpeedButton6", .kind = K::Button, .parent = apn, .caption = {"设置", "Set"}, .enabled = false},
        {.name = "SpeedButton8", .kind = K::Button, .parent = apn, .caption = {"重启生效", "Save && Restar"}, .enabled = false},
    });

    // COM Parameters (the DTU's own serial port)
    const QString com = "TabSheetCom";
    // ComboBox8 starts on choice index 5 of the DTU baud list. Among the fields, only the data
    // mode combo starts disabled, and both buttons start disabled.
    t.insert(t.end(), {
        {.name = "ComboBox8", .kind = K::Combo, .parent = com, .caption = {"波特率", "Baud Rate"}, .choice = &Choices::DtuBaudRate, .index = 5},
        {.name = "ComboBox9", .kind = K::Combo, .parent = com, .caption = {"数据位", "Data Bits"}, .choice = &Choices::DataBits},
        {.name = "ComboBox10", .kind = K::Combo, .parent = com, .caption = {"停止位", "Stop Bits"}, .choice = &Choices::DtuStopBits},
        {.name = "ComboBox11", .kind = K::Combo, .parent = com, .caption = {"校验", "Verify"}, .choice = &Choices::DtuVerify},
        {.name = "ComboBox12", .kind = K::Combo, .parent = com, .caption = {"流控", "Flow Control"}, .choice = &Choices::FlowControl},
        {.name = "ComboBox15", .kind = K::Combo, .parent = com, .caption = {"数据模式", "Data Mode"}, .choice = &Choices::DataMode, .enabled = false},
        {.name = "CheckBox5", .kind = K::Check, .parent = com, .caption = {"启用", "Enable"}, .beside = true},
        {.name = "SpeedButton7", .kind = K::Button, .parent = com, .caption = {"设置", "Set"}, .enabled = false},
        {.name = "SpeedButton10", .kind = K::Button, .parent = com, .caption = {"重启生效", "Save && Restar"}, .enabled = false},
    });

    // Timed power-on/off (the customer variant; Chinese in both languages)
    const QString timer = "TabSheetTimer";
    // Every caption here has an empty English side, so each field carries .messageNameEn for
    // English messages. The two switch combos start on choice 1 and the address combo on choice 0.
    t.insert(t.end(), {
        {.name = "ComboBox27", .kind = K::Combo, .parent = timer, .caption = {"开启开关", {}}, .messageNameEn = "Power-on switch", .choice = &Choices::TimedSwitch, .index = 1},
        {.name = "DateTimePicker1", .kind = K::Time, .parent = timer, .caption = {"开启时间", {}}, .messageNameEn = "Power-on time", .time = designTime},
        {.name = "ComboBox28", .kind = K::Combo, .parent = timer, .caption = {"关闭开关", {}}, .messageNameEn = "Power-off switch", .choice = &Choices::TimedSwitch, .index = 1},
        {.name = "DateTimePicker2", .kind = K::Time, .parent = timer, .caption = {"关闭时间", {}}, .messageNameEn = "Power-off time", .time = designTime},
        {.name = "ComboBox29", .kind = K::Combo, .parent = timer, .caption = {"控制模块地址", {}}, .messageNameEn = "Control module address", .choice = &Choices::ModuleAddress, .index = 0},
        {.name = "SpeedButton22", .kind = K::Button, .parent = timer, .caption = {"设置", {}}, .enabled = false},
        {.name = "SpeedButton23", .kind = K::Button, .parent = timer, .caption = {"重启生效", {}}},
    });

    // Longitude and Latitude
    const QString position = "TabSheetPosition";
    // The three edits of the read group are read-only. LabelOutputSeconds is marked .beside, after
    // Edit53, to show its unit, seconds.
    t.insert(t.end(), {
        {.name = "GroupBoxPositionRead", .kind = K::Group, .parent = position, .caption = {"读取", "Read only"}},
        {.name = "Edit50", .parent = "GroupBoxPositionRead", .caption = {"经度", "Longitude"}, .readOnly = true},
        {.name = "Edit51", .parent = "GroupBoxPositionRead", .caption = {"纬度", "Latitude"}, .readOnly = true},
        {.name = "Edit52", .parent = "GroupBoxPositionRead", .caption = {"时间", "Time"}, .readOnly = true},
        {.name = "GroupBoxPositionConfig", .kind = K::Group, .parent = position, .caption = {"配置参数", "Config parameters"}},
        {.name = "Edit53", .parent = "GroupBoxPositionConfig", .caption = {"输出时间间隔", "Output interval"}, .text = "0", .filter = F::Digits},
        {.name = "LabelOutputSeconds", .kind = K::Label, .parent = "GroupBoxPositionConfig", .caption = {"秒", "S"}, .beside = true},
        {.name = "ComboBox14", .kind = K::Combo, .parent = "GroupBoxPositionConfig", .caption = {"保存经纬度", "Save Value"}, .choice = &Choices::FalseTrue},
        {.name = "SpeedButton16", .kind = K::Button, .parent = position, .caption = {"设置", "Set"}, .enabled = false},
        {.name = "SpeedButton17", .kind = K::Button, .parent = position, .caption = {"重启生效", "Save && Restar"}},
    });

    // SMS modem: SMS Parameters
    const QString smsModem = "TabSheetSmsModem";
    // Each combo of this page sets an explicit starting index, among them 9 for the port baud rate
    // and 3 for data bits. The four control numbers take up to 20 characters through the Phone
    // filter.
    t.insert(t.end(), {
        {.name = "GroupBoxSmsType", .kind = K::Group, .parent = smsModem, .caption = {"类型与协议", "Type and procotol"}},
        {.name = "ComboBox_1", .kind = K::Combo, .parent = "GroupBoxSmsType", .caption = {"设备类型", "Device type"}, .choice = &Choices::SmsDeviceType, .index = 1},
        {.name = "ComboBox_2", .kind = K::Combo, .parent = "GroupBoxSmsType", .caption = {"数据类型", "Data type"}, .choice = &Choices::SmsDataType, .index = 0},
        {.name = "ComboBox_3", .kind = K::Combo, .parent = "GroupBoxSmsType", .caption = {"用户协议", "User Protocol"}, .choice = &Choices::SmsUserProtocol, .index = 0},
        {.name = "GroupBoxSmsCom", .kind = K::Group, .parent = smsModem, .caption = {"串口参数", "COM parameters"}},
        {.name = "ComboBox_8", .kind = K::Combo, .parent = "GroupBoxSmsCom", .caption = {"波特率", "Baud Rate"}, .choice = &Choices::PortBaudRate, .index = 9},
        {.name = "ComboBox_9", .kind = K::Combo, .parent = "GroupBoxSmsCom", .caption = {"数据位", "Data bits"}, .choice = &Choices::DataBits, .index = 3},
        {.name = "ComboBox_10", .kind = K::Combo, .parent = "GroupBoxSmsCom", .caption = {"停止位", "Stop bits"}, .choice = &Choices::PortStopBits, .index = 0},
        {.name = "ComboBox_11", .kind = K::Combo, .parent = "GroupBoxSmsCom", .caption = {"校验", "Verify"}, .choice = &Choices::PortParity, .index = 0},
        {.name = "ComboBox_12", .kind = K::Combo, .parent = "GroupBoxSmsCom", .caption = {"流控", "Flow Control"}, .choice = &Choices::SmsFlowControl, .index = 0},
        {.name = "GroupBoxSmsCenter", .kind = K::Group, .parent = smsModem, .caption = {"短信中心与终端记录", "Service Center and terminal"}},
        {.name = "Edit_1", .parent = "GroupBoxSmsCenter", .caption = {"国家区号", "Country Code"}, .maxLength = 20},
        {.name = "Edit_2", .parent = "GroupBoxSmsCenter", .caption = {"SIM卡号码", "SIM Number"}, .maxLength = 20, .filter = F::Digits},
        {.name = "Edit_3", .parent = "GroupBoxSmsCenter", .caption = {"SMS修改参数密码", "SMS Manage Password"}, .text = "582914", .maxLength = 64},
        {.name = "GroupBoxSmsControl", .kind = K::Group, .parent = smsModem, .caption = {"短信控制号码", "Control Number"}},
        {.name = "Edit_11", .parent = "GroupBoxSmsControl", .caption = {"中心控制号码", "Control Center Number"}, .maxLength = 20, .filter = F::Phone},
        {.name = "Edit_12", .parent = "GroupBoxSmsControl", .caption = {"短信控制号码1", "SMS Control Number1"}, .maxLength = 20, .filter = F::Phone},
        {.name = "Edit_13", .parent = "GroupBoxSmsControl", .caption = {"短信控制号码2", "SMS Control Number2"}, .maxLength = 20, .filter = F::Phone},
        {.name = "Edit_14", .parent = "GroupBoxSmsControl", .caption = {"短信控制号码3", "SMS Control Number3"}, .maxLength = 20, .filter = F::Phone},
        {.name = "SpeedButton11", .kind = K::Button, .parent = smsModem, .caption = {"设置", "Set"}, .enabled = false},
        {.name = "SpeedButton12", .kind = K::Button, .parent = smsModem, .caption = {"重启生效", "Restar"}, .enabled = false},
    });

    // SMS modem: SMS extend Parameters
    const QString smsExtend = "TabSheetSmsExtend";
    // The source-number combo takes its name from FieldGroups, so this row and every other use of
    // smsModemBackupNumbers() name the same control, ComboBox_14.
    t.insert(t.end(), {
        {.name = "PanelExtLeft", .kind = K::Panel, .parent = smsExtend},
        {.name = "PanelExtRight", .kind = K::Panel, .parent = smsExtend},
        {.name = "GroupBoxExtSourceOutput", .kind = K::Group, .parent = "PanelExtLeft", .caption = {"串口输出来源号码", "Output Source Number"}},
        {.name = FieldGroups::smsModemBackupNumbers().output, .kind = K::Combo, .parent = "GroupBoxExtSourceOutput", .caption = {"是否输出", "Output"}, .choice = &Choices::SourceNumberOutput},
        {.name = "GroupBoxExtBackupNumbers", .kind = K::Group, .parent = "PanelExtLeft", .caption = {"备用短信控制号码", "Backup SMS Control Number"}, .columns = 2},
    });
    // Inserted here so the sixteen numbers, Edit24 to Edit39, follow their group box in table
    // order and come before the Set button pushed next.
    addBackupNumbers(t, "GroupBoxExtBackupNumbers", FieldGroups::smsModemBackupNumbers());
    // SpeedButton14 sets no .enabled, so it starts in the struct's default state.
    t.push_back({.name = "SpeedButton14", .kind = K::Button, .parent = "PanelExtLeft", .caption = {"设置", "Set"}});
    t.push_back({.name = "GroupBoxExtIoAlarm", .kind = K::Group, .parent = "PanelExtRight", .caption = {"IO报警数据类型与信息", "IO Alarm Data Type and message"}});
    // The eight pairs, ComboBox_15 to ComboBox_22 interleaved with Edit40 to Edit47, land between
    // the IO alarm group and SpeedButton15.
    addIoAlarm(t, "GroupBoxExtIoAlarm", FieldGroups::smsModemIoAlarm());
    // Like SpeedButton14, this button keeps the default enabled state.
    t.push_back({.name = "SpeedButton15", .kind = K::Button, .parent = "PanelExtRight", .caption = {"设置", "Set"}});

    // SMS Message Sending
    const QString send = "TabSheetSmsSend";
    // ComboBoxTargetNumber is an editable combo that starts a new row, with ButtonNumberEdit
    // marked .beside. EditSmsInterval is a spin whose starting text is 5. The progress bar starts
    // hidden and spans both columns.
    t.insert(t.end(), {
        {.name = "ComboBoxSmsProtocol", .kind = K::Combo, .parent = send, .caption = {"SMS协议类型", "User Protocol"}, .choice = &Choices::SmsUserProtocol, .index = 1},
        {.name = "ComboBoxSmsDataType", .kind = K::Combo, .parent = send, .caption = {"数据类型", "Data Type"}, .choice = &Choices::SendDataType, .index = 1},
        {.name = "ComboBoxTargetNumber", .kind = K::EditCombo, .parent = send, .caption = {"目标手机号码", "Targe Number"}, .newRow = true},
        {.name = "ButtonNumberEdit", .kind = K::Button, .parent = send, .caption = {"手机号编辑", "Number Edit"}, .beside = true},
        {.name = "MemoSmsMessage", .kind = K::Memo, .parent = send, .caption = {"信息内容", "Message Detail"}, .span = 2},
        {.name = "CheckBoxGroupSend", .kind = K::Check, .parent = send, .caption = {"群发", "FSend"}},
        {.name = "EditSmsInterval", .kind = K::Spin, .parent = send, .caption = {"间隔(S)", "Interval(S)"}, .text = "5"},
        {.name = "CheckBoxNewVersion", .kind = K::Check, .parent = send, .caption = {"新版本", "New Version"}, .checked = true},
        {.name = "CheckBoxShowCode", .kind = K::Check, .parent = send, .caption = {"显示收发码", "Show Code"}},
        {.name = "ButtonSmsSend", .kind = K::Button, .parent = send, .caption = {"发送", "Send"}},
        {.name = "ButtonSmsStop", .kind = K::Button, .parent = send, .caption = {"停止", "Stop"}},
        {.name = "ProgressBarSms", .kind = K::Progress, .parent = send, .visible = false, .span = 2},
    });

    // DTU's SMS Parameters
    const QString dtuSms = "TabSheetDtuSms";
    // Same arrangement as the SMS extend page, but with the DTU's names from FieldGroups and a
    // Read button after each Set button. Every button on this page starts disabled.
    t.insert(t.end(), {
        {.name = "PanelDtuSmsLeft", .kind = K::Panel, .parent = dtuSms},
        {.name = "PanelDtuSmsRight", .kind = K::Panel, .parent = dtuSms},
        {.name = "GroupBoxSourceOutput", .kind = K::Group, .parent = "PanelDtuSmsLeft", .caption = {"串口输出来源号码", "Output Source Number"}},
        {.name = FieldGroups::dtuBackupNumbers().output, .kind = K::Combo, .parent = "GroupBoxSourceOutput", .caption = {"是否输出", "Output"}, .choice = &Choices::SourceNumberOutput},
        {.name = "GroupBoxBackupNumbers", .kind = K::Group, .parent = "PanelDtuSmsLeft", .caption = {"备用短信控制号码", "Backup SMS Control Number"}, .columns = 2},
    });
    // Sixteen Edit rows, Edit54 to Edit69, under GroupBoxBackupNumbers.
    addBackupNumbers(t, "GroupBoxBackupNumbers", FieldGroups::dtuBackupNumbers());
    // Set and then Read are pushed after the numbers, so in the table they follow them inside the
    // left panel.
    t.push_back({.name = "SpeedButton18", .kind = K::Button, .parent = "PanelDtuSmsLeft", .caption = {"设置", "Set"}, .enabled = false});
    t.push_back({.name = "SpeedButton20", .kind = K::Button, .parent = "PanelDtuSmsLeft", .caption = {"读取", "Read"}, .enabled = false});
    t.push_back({.name = "GroupBoxIoAlarm", .kind = K::Group, .parent = "PanelDtuSmsRight", .caption = {"IO报警数据类型与信息", "IO Alarm Data Type and message"}});
    // Types ComboBox17 to ComboBox24 interleaved with messages Edit70 to Edit77, each message
    // limited to 140 characters.
    addIoAlarm(t, "GroupBoxIoAlarm", FieldGroups::dtuIoAlarm());
    t.push_back({.name = "SpeedButton19", .kind = K::Button, .parent = "PanelDtuSmsRight", .caption = {"设置", "Set"}, .enabled = false});
    t.push_back({.name = "SpeedButton21", .kind = K::Button, .parent = "PanelDtuSmsRight", .caption = {"读取", "Read"}, .enabled = false});

    // The help and log pane
    t.push_back({.name = "Memo1", .kind = K::Memo, .readOnly = true});
    // clang-format on
    return t;
}

} // namespace

namespace FormCatalogue {

// build() runs on the first call only, under the language's once-only static initialization, which
// is thread-safe. Every later call hands out the same stored table.
Catalogue mainWindow()
{
    static const std::vector<ControlDef> table = build();
    return table;
}

// Looks a name up in the main window's table through a hash built on the first call; an unknown
// name gives nullptr. QHash::insert keeps the last row for a repeated name, while the linear find
// below returns the first, so the two agree only while names stay unique.
const ControlDef* find(const QString& name)
{
    // The lambda runs once, when the first lookup reaches this line; later lookups only read the
    // finished hash.
    static const QHash<QString, const ControlDef*> index = [] {
        QHash<QString, const ControlDef*> h;
        for (const ControlDef& def : mainWindow())
            h.insert(def.name, &def);
        return h;
    }();
    return index.value(name, nullptr);
}

// Walks any catalogue in order and returns the first row whose name matches, or nullptr when none
// does. As a linear scan, it costs one comparison per row up to the match.
const ControlDef* find(Catalogue catalogue, const QString& name)
{
    for (const ControlDef& def : catalogue) {
        if (def.name == name)
            return &def;
    }
    return nullptr;
}

// True only for the seven listed kinds. Every other kind, Check, Radio, Button, Label, Group and
// Panel included, reaches default and gives false, so a new kind counts as a field only once it is
// added here.
bool isField(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit:
    case ControlKind::Combo:
    case ControlKind::EditCombo:
    case ControlKind::Time:
    case ControlKind::Spin:
    case ControlKind::Memo:
    case ControlKind::Progress:
        // Memo and Progress count as fields, so any walk over fields also meets the log memo Memo1
        // and the SMS progress bar.
        return true;
    default:
        return false;
    }
}

// Names a field's label by appending Label: Edit1 gives Edit1Label. No check is made that the
// field exists.
QString labelName(const QString& fieldName)
{
    return fieldName + QStringLiteral("Label");
}

// The name a field goes by in messages. A name outside the main window table comes back unchanged.
// Chinese gives caption.cn, even when it is empty. English prefers .messageNameEn over the
// caption, so Edit86 gives COM delay time in English and 串口启用延时(秒) in Chinese.
QString messageName(const QString& fieldName, bool english)
{
    const ControlDef* def = find(fieldName);
    if (!def)
        return fieldName;
    // Chinese never looks at .messageNameEn, which serves only the English side.
    if (!english)
        return def->caption.cn;
    // Rows such as Edit1, which have no .messageNameEn, fall back to caption.text(true).
    return def->messageNameEn.isEmpty() ? def->caption.text(true) : def->messageNameEn;
}

} // namespace FormCatalogue
