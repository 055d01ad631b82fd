#pragma once
// GlobleVar: the program-wide state that every window, timer and protocol step reads and writes.

#include "core/Link.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>

inline constexpr int kPortCount = 36; // COM1 .. COM36
inline constexpr qint32 kCustomerBranding = 9999;

struct ProgramState
{
    // Identity and presentation
    QString Language = QStringLiteral("CN");
    qint32 BrandingCode = 1;
    QString TitleText;
    QString VersionText = QStringLiteral("V2.47");
    QString VersionDate = QStringLiteral("2017-2-16");
    QString CompanyText;
    QString WorkDir;

    // Serial link
    qint32 PortNumber = 1;
    qint32 BaudIndex = 9;
    qint32 BaudCode = 0;
    qint32 ParityCode = 0;
    qint32 DataBitsCode = 0;
    qint32 StopBitsCode = 0;
    bool PortOpened = false;
    std::array<bool, kPortCount> OpenedPortTable{};
    QByteArray ReceiveBuffer;
    qint32 LastReceiveTime = 0;
    qint32 CurrentTime = 0;
    qint32 IdleGap = 133;

    // Operations and device
    LinkKind Link = LinkKind::Com; // fixed for the run by the settings
    QString CurrentOperation;
    qint32 DeviceKind = 0;
    qint32 SearchStep = 0;
    bool SmsModemReady = false;
    bool GroupStopRequested = false;
    std::array<qint32, 4> SmsModemComChoice{}; // baud, data bits, stop bits, parity positions
    bool ShowCommands = false;
    bool VerifyAfterSet = false; // read a group back after a set and compare it with what was sent

    // Network identities used in frames
    QString TargetGPRSID = QStringLiteral("00000000000");
    QString TargetZone = QStringLiteral("0000");
    bool TargetZonValid = true;
    QString LocalID = QStringLiteral("00000000000");
    QString LocalZone = QStringLiteral("0000");

    // Relay server and network test settings
    QString ServerIP;
    QString ServerIP2;
    bool FixedServers = true;
    qint32 CurrentServer = 1;
    qint32 UdpPort = 7777;
    qint32 TcpPort = 8888;
    QString Protocol = QStringLiteral("UDP");
    bool AutoChange = true;
    qint32 NoBackTimes = 3;
    qint32 LocalUdpPort = 7777;
    qint32 LocalTcpPort = 8888;
    qint32 HeartInterval = 30;
    bool HeartEnabled = false;
    qint32 CheckOnlineInterval = 30;
    bool CheckOnlineEnabled = false;
    qint32 ISendProtocol = 0;

    // Window switches carried by the settings file
    qint32 FontCharset = 0;
    QString FontName = QStringLiteral("Arial");
    qint32 Protect = 0;
    qint32 FirstCom = 0;
    bool ShowJinWei = false;

    [[nodiscard]] bool isEnglish() const { return Language == QLatin1String("EN"); }
    [[nodiscard]] bool isChinese() const { return Language == QLatin1String("CN"); }
    [[nodiscard]] bool isNetwork() const { return Link == LinkKind::Network; }
    [[nodiscard]] bool isSerial() const { return Link == LinkKind::Com; }

    // Most texts show English when the language is "EN"; a few show Chinese when it is "CN".
    // By value: callers pass literals, and a reference to one of them would outlive it.
    [[nodiscard]] QString pick(const QString& en, const QString& cn) const
    {
        return isEnglish() ? en : cn;
    }
    [[nodiscard]] QString pickCn(const QString& cn, const QString& en) const
    {
        return isChinese() ? cn : en;
    }
};
