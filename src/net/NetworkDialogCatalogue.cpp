/*
 * Builds the control table of the network dialog: one ControlDef per control, giving its kind,
 * parent group, Chinese and English captions, list choices, initial text or index, ranges, key
 * filters and enabled state. Each group or panel row comes before the controls that name it as
 * parent. The controls the logic addresses take their designer names from the header constants, so
 * the dialog code and the table use the same strings. The table is built on the first call to
 * controls(), and later calls return from that stored table.
 */
#include "net/NetworkDialogCatalogue.h"

#include "store/Settings.h"

#include <vector>

namespace NetworkDialogCatalogue {

namespace {

using K = ControlKind;
using F = KeyFilter;

std::vector<ControlDef> build()
{
    // Group and panel names are only parent links inside this table, so they have no header
    // constants.
    const QString protocol = QStringLiteral("GroupBoxProtocol");
    const QString test = QStringLiteral("GroupBoxTest");
    const QString io = QStringLiteral("GroupBoxIo");
    const QString log = QStringLiteral("PanelLog");
    // Both period spin fields start at 30 seconds.
    const QString period = QString::number(30);
    // The rows read best one control to a line, as a table: the formatter leaves them so.
    // clang-format off
    return {
        {.name = Dialog, .kind = K::Window, .caption = {"通讯设置", "Communication Setting"}, .columns = 2},

        {.name = protocol, .kind = K::Group, .caption = {"网络协议与端口(服务器)", "Protocol and Port(Server)"}},
        {.name = Server, .kind = K::Combo, .parent = protocol, .caption = {"服务器", "Server"}, .choice = &Servers, .index = kServerNo1},
        {.name = Protocol, .kind = K::Combo, .parent = protocol, .caption = {"网络协议", "Protocol"}, .choice = &Choices::NetworkProtocol, .index = kProtocolUdp},
        {.name = TcpPort, .parent = protocol, .caption = {"TCP端口", "TCP Port"}, .filter = F::Digits},
        {.name = UdpPort, .parent = protocol, .caption = {"UDP端口", "UDP Port"}, .filter = F::Digits},
        {.name = AutoSwitch, .kind = K::Check, .parent = protocol, .caption = {"自动切换服务器：", "Auto switch"}},
        // Free text: read as a number only on OK. Enabled, with its two labels, while the auto
        // switch box is ticked.
        {.name = NoAnswer, .parent = protocol, .caption = {"无响应", "No answer"}, .text = "3", .enabled = false},
        {.name = NoAnswerTimes, .kind = K::Label, .parent = protocol, .caption = {"次时", "Times"}, .enabled = false, .beside = true},
        {.name = ConnectButton, .kind = K::Button, .parent = protocol, .caption = {"连接", "Connect"}, .enabled = false},
        {.name = DisConButton, .kind = K::Button, .parent = protocol, .caption = {"断开", "DisCon"}, .enabled = false},

        {.name = test, .kind = K::Group, .caption = {"通讯测试", "Communication"}},
        {.name = Heartbeat, .kind = K::Spin, .parent = test, .caption = {"心跳周期", "Heartbeat"}, .text = period, .minimum = Settings::kMinPeriodSeconds, .maximum = kPeriodMaximum},
        {.name = "LabelHeartbeatUnit", .kind = K::Label, .parent = test, .caption = {"S", {}}, .beside = true},
        {.name = HeartbeatEnabled, .kind = K::Check, .parent = test, .caption = {"启动", "Enable"}},
        {.name = Online, .kind = K::Spin, .parent = test, .caption = {"在线检测", "CheckOnline"}, .text = period, .minimum = Settings::kMinPeriodSeconds, .maximum = kPeriodMaximum},
        {.name = "LabelOnlineUnit", .kind = K::Label, .parent = test, .caption = {"S", {}}, .beside = true},
        {.name = OnlineEnabled, .kind = K::Check, .parent = test, .caption = {"启动", "Enable"}},
        {.name = LastReceive, .parent = test, .readOnly = true},
        {.name = Lamp, .kind = K::Lamp, .parent = test, .beside = true},
        {.name = CheckButton, .kind = K::Button, .parent = test, .caption = {"通讯测试", "Check Communication"}},
        {.name = CheckOnlineButton, .kind = K::Button, .parent = test, .caption = {"GPRS在线检测", "Check GPRS Online"}},

        {.name = io, .kind = K::Group, .caption = {"IO读写", "IO read and write"}},
        {.name = Out5, .kind = K::Combo, .parent = io, .caption = {"输出(5脚)", "Output(5pin)"}, .choice = &PinLevels},
        {.name = Out8, .kind = K::Combo, .parent = io, .caption = {"输出(8脚)", "Output(8pin)"}, .choice = &PinLevels},
        {.name = In6, .kind = K::Combo, .parent = io, .caption = {"输入(6脚)", "Input(6pin)"}, .choice = &PinLevels},
        {.name = In10, .kind = K::Combo, .parent = io, .caption = {"输入(10脚)", "Input(10pin)"}, .choice = &PinLevels},
        {.name = IoSetButton, .kind = K::Button, .parent = io, .caption = {"设置", "Set"}},
        {.name = IoReadButton, .kind = K::Button, .parent = io, .caption = {"读取", "Read"}},

        {.name = log, .kind = K::Panel},
        {.name = Log, .kind = K::Memo, .parent = log, .readOnly = true},
        {.name = ClearButton, .kind = K::Button, .parent = log, .caption = {"清除", "Clear"}},

        {.name = OkButton, .kind = K::Button, .caption = {"确定", "OK"}},
        {.name = CancelButton, .kind = K::Button, .caption = {"取消", "Cancel"}},
    };
    // clang-format on
}

} // namespace

Catalogue controls()
{
    // Built once, on the first call; every later call reuses the stored vector.
    static const std::vector<ControlDef> table = build();
    return table;
}

} // namespace NetworkDialogCatalogue
