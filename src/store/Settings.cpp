/*
 * Moves ProgramState to and from Config.ini in the working folder through PrivateProfile.
 * LoadSettings reads each field with a default, then derives DeviceKind and, for fixed servers on
 * the network link, the server addresses. SaveSettings writes back part of the state and commits.
 * SaveLanguage and SaveVerifyAfterSet each write one key and commit. SerialPortKey reads one
 * port's entry from [SerialPorts], reusing a parsed copy of the file across calls.
 */
#include "store/Settings.h"

#include "core/GlobleVar.h"
#include "store/PrivateProfile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace Settings {

QString configPath(const QString& workDir)
{
    return QDir(workDir).filePath(QStringLiteral("Config.ini"));
}

// Port 3 reads key COM3 of section SerialPorts, matched without regard to case. A missing file,
// section or key gives an empty string, and surrounding spaces are trimmed. The cache is a single
// static copy, keyed on path, modification time and size.
QString SerialPortKey(const QString& workDir, int port)
{
    // The file is parsed again only when it changed: a port is looked up at every open and
    // whenever the port dialog names its device.
    struct Parsed
    {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        std::optional<PrivateProfile> file;
    };
    static Parsed parsed;
    const QString path = configPath(workDir);
    const QFileInfo info(path);
    // A missing file records a null time and size -1 and is parsed as Missing, so every key reads
    // empty. A file that appears later differs in both values and is read afresh.
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (!parsed.file || parsed.path != path || parsed.modified != modified || parsed.size != size) {
        parsed.path = path;
        parsed.modified = modified;
        parsed.size = size;
        parsed.file.emplace(path);
    }
    return parsed.file
        ->readString(QStringLiteral("SerialPorts"), QStringLiteral("COM%1").arg(port), {})
        .trimmed();
}

// A key that is absent gives its default. For num and flag, a value that parseInteger rejects also
// gives the default, so UDPPort=77a reads as 7777.
void LoadSettings(const PrivateProfile& f, ProgramState& s)
{
    const auto str = [&f](const char* section, const char* key, const QString& def) {
        return f.readString(QLatin1String(section), QLatin1String(key), def);
    };
    const auto num = [&f](const char* section, const char* key, qint32 def) {
        return f.readInteger(QLatin1String(section), QLatin1String(key), def);
    };
    const auto flag = [&f](const char* section, const char* key, bool def) {
        return f.readBool(QLatin1String(section), QLatin1String(key), def);
    };

    s.PortNumber = num("info", "COM", 1);
    s.BaudIndex = num("info", "BaudRate", 9);
    s.Language = str("Ver", "CEO", QStringLiteral("CN"));
    s.BrandingCode = num("Ver", "Ori", 1);
    s.CompanyText = str("info", "CO", kDefaultCompany);
    // Any number but 0 is true; text that is no number keeps the default, so Fixed=yes reads as
    // true.
    s.FixedServers = flag("Network", "Fixed", true);
    s.ServerIP = str("Network", "ServerIP", kDefaultServer1);
    s.ServerIP2 = str("Network", "ServerIP2", kDefaultServer2);
    s.CurrentServer = num("Network", "FirstIP", 1);
    s.UdpPort = num("Network", "UDPPort", 7777);
    s.TcpPort = num("Network", "TCPPort", 8888);
    s.Protocol = str("Network", "Protocol", QStringLiteral("UDP"));
    s.AutoChange = flag("Network", "AutoChange", true);
    s.NoBackTimes = num("Network", "Nobacktimes", 3);
    s.LocalUdpPort = num("Local", "LocalUDPPort", 7777);
    s.LocalTcpPort = num("Local", "LocalTCPPort", 8888);
    // The road is chosen here, once: any text but "Network" is the serial link.
    s.Link = str("Network", "CommunicationType", QStringLiteral("Com")) == QLatin1String("Network")
                 ? LinkKind::Network
                 : LinkKind::Com;
    s.TargetGPRSID = str("Network", "TargetGPRSID", QStringLiteral("00000000000"));
    s.TargetZone = str("Network", "TargetZone", QStringLiteral("0000"));
    s.LocalZone = str("Local", "LocalZone", QStringLiteral("0000"));
    s.LocalID = str("Local", "LocalID", QStringLiteral("00000000000"));
    s.TargetZonValid = flag("Network", "TargetZonValid", true);
    // Interval=abc gives 30 before the clamp, and any value below kMinPeriodSeconds is raised to
    // it.
    s.HeartInterval = std::max(num("Heart", "Interval", 30), kMinPeriodSeconds);
    s.HeartEnabled = flag("Heart", "BLHeart", false);
    s.CheckOnlineInterval = std::max(num("CheckOnLine", "Interval", 30), kMinPeriodSeconds);
    s.CheckOnlineEnabled = flag("CheckOnLine", "CheckOnLine", false);
    s.FontCharset = num("Program", "FontCharset", 0);
    s.FontName = str("Program", "FontName", QStringLiteral("Arial"));
    s.Protect = num("Program", "Protect", 0);
    s.FirstCom = num("Program", "FirstCom", 0);
    s.ShowJinWei = flag("Program", "ShowJinWei", false);
    s.ISendProtocol = num("Program", "ISendProtocol", 0);
    s.ShowCommands = flag("Program", "ShowCMD", false);
    s.VerifyAfterSet = flag("Program", "VerifyAfterSet", false);

    // Any nonzero FirstCom gives 1. SaveSettings writes FirstCom back from this, so FirstCom=5 is
    // saved as 1.
    s.DeviceKind = s.FirstCom != 0 ? 1 : 0;
    // This must run after Link and FixedServers are read. When isNetwork() is true and
    // FixedServers is set, the ServerIP and ServerIP2 values read above are replaced by the
    // built-in defaults.
    if (s.isNetwork() && s.FixedServers) {
        s.ServerIP = kDefaultServer1;
        s.ServerIP2 = kDefaultServer2;
    }
}

// Writing the value a key already has changes nothing, so commit() rewrites the file only when
// some value differs; it throws OperationError when the file was unreadable. Language, ServerIP,
// Link and several other fields are not written here.
void SaveSettings(PrivateProfile& f, const ProgramState& s)
{
    f.writeInteger(QStringLiteral("info"), QStringLiteral("COM"), s.PortNumber);
    f.writeInteger(QStringLiteral("info"), QStringLiteral("BaudRate"), s.BaudIndex);
    f.writeString(QStringLiteral("Network"), QStringLiteral("TargetGPRSID"), s.TargetGPRSID);
    f.writeString(QStringLiteral("Network"), QStringLiteral("TargetZone"), s.TargetZone);
    f.writeString(QStringLiteral("Local"), QStringLiteral("LocalZone"), s.LocalZone);
    f.writeString(QStringLiteral("Local"), QStringLiteral("LocalID"), s.LocalID);
    f.writeBool(QStringLiteral("Network"), QStringLiteral("TargetZonValid"), s.TargetZonValid);
    f.writeInteger(QStringLiteral("Network"), QStringLiteral("FirstIP"), s.CurrentServer);
    f.writeInteger(QStringLiteral("Network"), QStringLiteral("UDPPort"), s.UdpPort);
    f.writeInteger(QStringLiteral("Network"), QStringLiteral("TCPPort"), s.TcpPort);
    f.writeString(QStringLiteral("Network"), QStringLiteral("Protocol"), s.Protocol);
    f.writeBool(QStringLiteral("Network"), QStringLiteral("AutoChange"), s.AutoChange);
    f.writeInteger(QStringLiteral("Network"), QStringLiteral("Nobacktimes"), s.NoBackTimes);
    f.writeInteger(QStringLiteral("Heart"), QStringLiteral("Interval"), s.HeartInterval);
    f.writeBool(QStringLiteral("Heart"), QStringLiteral("BLHeart"), s.HeartEnabled);
    f.writeInteger(QStringLiteral("CheckOnLine"), QStringLiteral("Interval"),
                   s.CheckOnlineInterval);
    f.writeBool(QStringLiteral("CheckOnLine"), QStringLiteral("CheckOnLine"), s.CheckOnlineEnabled);
    f.writeInteger(QStringLiteral("Program"), QStringLiteral("FontCharset"), s.FontCharset);
    f.writeString(QStringLiteral("Program"), QStringLiteral("FontName"), s.FontName);
    f.writeInteger(QStringLiteral("Program"), QStringLiteral("FirstCom"),
                   s.DeviceKind == 0 ? 0 : 1);
    f.commit();
}

// commit() writes every change pending in f, not only this key.
void SaveLanguage(PrivateProfile& f, const ProgramState& s)
{
    f.writeString(QStringLiteral("Ver"), QStringLiteral("CEO"), s.Language);
    f.commit();
}

void SaveVerifyAfterSet(PrivateProfile& f, const ProgramState& s)
{
    f.writeBool(QStringLiteral("Program"), QStringLiteral("VerifyAfterSet"), s.VerifyAfterSet);
    f.commit();
}

} // namespace Settings
