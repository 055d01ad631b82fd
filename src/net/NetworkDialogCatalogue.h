#pragma once
// NetworkDialogCatalogue: every control of the network settings and test dialog (TForm5), once:
// designer name, captions in both languages, items, initial values and key filters. The dialog
// builds itself from it; the tests seed an in-memory form from it.

#include "core/Choices.h"
#include "core/FormCatalogue.h"

#include <QString>

namespace NetworkDialogCatalogue {

// The dialog's own lists.
inline const Choice Servers{{"服务器一", "服务器二"}, {"Server No.1", "Server No.2"}};
inline const Choice PinLevels{{"低电平", "高电平"}, {"Low", "High"}};
inline constexpr int kServerNo1 = 0;
inline constexpr int kServerNo2 = 1;
inline constexpr int kProtocolUdp = 0; // positions in Choices::NetworkProtocol
inline constexpr int kProtocolTcp = 1;
inline constexpr int kPeriodMaximum = 3000; // seconds, the spin fields' upper end

// Designer names of the controls the logic addresses.
inline const QString Dialog = QStringLiteral("Form5");
inline const QString Server = QStringLiteral("ComboBoxServer");
inline const QString Protocol = QStringLiteral("ComboBoxProtocol");
inline const QString TcpPort = QStringLiteral("EditTcpPort");
inline const QString UdpPort = QStringLiteral("EditUdpPort");
inline const QString AutoSwitch = QStringLiteral("CheckBoxAutoSwitch");
inline const QString NoAnswer = QStringLiteral("EditNoAnswer");
inline const QString NoAnswerTimes = QStringLiteral("LabelTimes");
inline const QString ConnectButton = QStringLiteral("ButtonConnect");
inline const QString DisConButton = QStringLiteral("ButtonDisCon");
inline const QString Heartbeat = QStringLiteral("SpinHeartbeat");
inline const QString HeartbeatEnabled = QStringLiteral("CheckBoxHeartbeat");
inline const QString Lamp = QStringLiteral("ShapeLamp");
inline const QString LastReceive = QStringLiteral("EditLastReceive");
inline const QString CheckButton = QStringLiteral("ButtonCheck");
inline const QString Online = QStringLiteral("SpinOnline");
inline const QString OnlineEnabled = QStringLiteral("CheckBoxOnline");
inline const QString CheckOnlineButton = QStringLiteral("ButtonCheckOnline");
inline const QString Out5 = QStringLiteral("ComboBoxOut5");
inline const QString Out8 = QStringLiteral("ComboBoxOut8");
inline const QString In6 = QStringLiteral("ComboBoxIn6");
inline const QString In10 = QStringLiteral("ComboBoxIn10");
inline const QString IoSetButton = QStringLiteral("ButtonIoSet");
inline const QString IoReadButton = QStringLiteral("ButtonIoRead");
inline const QString Log = QStringLiteral("MemoLog");
inline const QString ClearButton = QStringLiteral("ButtonClear");
inline const QString OkButton = QStringLiteral("ButtonOk");
inline const QString CancelButton = QStringLiteral("ButtonCancel");

[[nodiscard]] Catalogue controls();

} // namespace NetworkDialogCatalogue
