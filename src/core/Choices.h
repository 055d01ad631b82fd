#pragma once
// Choices: the item lists of every choice of the tool, defined once. The window builds its lists
// from them, the decoders match received values against them, the tests read them.

#include "core/LifetimeBound.h"

#include <QString>
#include <QStringList>

struct Choice
{
    QStringList cn;
    QStringList en; // empty: the English interface keeps the Chinese entries

    [[nodiscard]] const QStringList& items(bool english) const DTU_LIFETIMEBOUND
    {
        return english && !en.isEmpty() ? en : cn;
    }
};

namespace Choices {

// Main window, Local Parameters page
inline const Choice DebugInformation{{"None", "Normal", "Detail"}, {}};
inline const Choice DeviceType{{"DTU", "Modem", "SMS Modem", "Http Modem"}, {}};
inline constexpr int kDeviceTypeHttpModem = 3;
inline const Choice FalseTrue{{"False", "True"}, {}};
inline const Choice DisableEnable{{"禁用", "启用"}, {"Disable", "Enable"}};
inline const Choice IoThreshold{{"低电平报警", "高电平报警", "电平跳变报警"},
                                {"Alarm when Low", "Alarm when High", "Alarm when Switch"}};
inline const Choice IoAlarmType{{"GPRS", "SMS"}, {}};

// APN Server Parameters page
inline const Choice NetworkProtocol{{"UDP", "TCP"}, {}};
inline const Choice UserProtocol{
    {"兼容(Normal)", "透明(Transparent)", "常规(Single)", "浙江电力(ZJDL)"},
    {"Normal", "Transparent", "Single", "ZJDL"}};
inline constexpr int kUserProtocolZjdl = 3;
inline const Choice MultiServer{{"关闭", "启用"}, {"Disable", "Enable"}};

// COM Parameters page: the DTU's own serial port (eleven speeds, with 14400)
inline const Choice DtuBaudRate{
    {"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "57600", "115200"},
    {}};
inline const Choice DataBits{{"5", "6", "7", "8", "9"}, {}};
inline const Choice DtuStopBits{{"1", "2", "1.5"}, {}};
inline const Choice DtuVerify{{"无校验", "奇校验", "偶校验", "Mark校验", "Space校验"},
                              {"None", "ODD", "EVEN", "Mark", "Space"}};
inline const Choice FlowControl{{"无流控", "硬件流控", "软件流控"},
                                {"None", "Hardware", "Software"}};
inline const Choice DataMode{{"小数据模式", "大数据模式"}, {"Little", "Large"}};

// DTU's SMS Parameters page and the SMS extend Parameters page
inline const Choice SourceNumberOutput{{"不输出", "输出"}, {"Disable", "Enable"}};
inline const Choice AlarmDataType{{"HEX", "ASCII", "USC2"}, {}};
inline constexpr int kAlarmDataTypeUcs2 = 2;

// Timed power-on/off page (Chinese in both languages)
inline const Choice TimedSwitch{{"禁用", "启用"}, {}};
inline constexpr int kTimedSwitchDisabled = 0;
inline constexpr int kTimedSwitchEnabled = 1;
inline const Choice ModuleAddress{{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, {}};

// SMS modem's SMS Parameters page. Its serial-line lists are those of the port dialog, in the
// same order, so a position chosen here selects the same setting there.
inline const Choice SmsDeviceType{{"Modem", "SMS Modem"}, {}};
inline const Choice SmsDataType{{"HEX", "ASCII", "UCS2", "GB2313"}, {}};
inline const Choice SmsUserProtocol{{"B型", "A型"}, {"Type B", "Type A"}};
inline const Choice PortBaudRate{
    {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}, {}};
inline const Choice PortStopBits{{"1", "1.5", "2"}, {}};
inline const Choice PortParity{{"NONE", "ODD", "EVEN", "Mark", "Space"}, {}};
inline const Choice SmsFlowControl{{"无流控", "硬件流控", "软件流控"},
                                   {"None", "Hardware", "Software"}};

// SMS Message Sending page
inline const Choice SendDataType{{"HEX", "ASCII", "UCS2"}, {}};

// Port settings dialog
[[nodiscard]] inline Choice portNames()
{
    QStringList names;
    for (int n = 1; n <= 36; ++n)
        names << QStringLiteral("COM%1").arg(n);
    return {names, {}};
}
inline const Choice PortStartBits{{"1", "2"}, {}};

// Mode switch dialog
inline const Choice TargetMode{{"配置模式", "工作模式"}, {"Setting mode", "Work mode"}};

} // namespace Choices
