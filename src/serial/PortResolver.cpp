#include "serial/PortResolver.h"

#include "store/PrivateProfile.h"
#include "store/Settings.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

PortResolver::PortResolver(ConfigLookup config, SystemPorts system)
    : m_config(std::move(config))
    , m_system(std::move(system))
{
}

PortResolver PortResolver::forWorkDir(const QString& workDir)
{
    const QString path = Settings::configPath(workDir);
    return PortResolver(
        [path](int port) {
            // Read afresh each time: the user may edit the section while the tool runs.
            return PrivateProfile(path)
                .readString(QStringLiteral("SerialPorts"), QStringLiteral("COM%1").arg(port), {})
                .trimmed();
        },
        &PortResolver::listSystemPorts);
}

QString PortResolver::device(int port) const
{
    if (port < 1)
        return {};
    if (m_config) {
        const QString configured = m_config(port);
        if (!configured.isEmpty())
            return configured;
    }
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(port);
#else
    const QStringList ports = m_system ? orderSystemPorts(m_system()) : QStringList{};
    return port <= ports.size() ? ports.at(port - 1) : QString();
#endif
}

QStringList PortResolver::orderSystemPorts(QStringList devices)
{
    const auto isUsb = [](const QString& path) {
        const QString name = QFileInfo(path).fileName();
        return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
    };
    // By name, with the trailing number read as a number: ttyS2 before ttyS10.
    const auto split = [](const QString& path) {
        qsizetype digitsAt = path.size();
        while (digitsAt > 0 && path.at(digitsAt - 1).isDigit())
            --digitsAt;
        const QString digits = path.mid(digitsAt);
        return std::pair{path.left(digitsAt), digits.isEmpty() ? -1LL : digits.toLongLong()};
    };
    std::stable_sort(devices.begin(), devices.end(), [&](const QString& a, const QString& b) {
        const bool ua = isUsb(a);
        const bool ub = isUsb(b);
        if (ua != ub)
            return ua;
        return split(a) < split(b);
    });
    return devices;
}

QStringList PortResolver::listSystemPorts()
{
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    return devices;
}
