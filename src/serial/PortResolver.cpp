/*
 * Turns the tool's port number into a device path. A configured name wins; on Windows the COMn
 * name follows. Elsewhere the system list is first searched for the adapter with the given USB
 * identity, and otherwise numbered in the order orderSystemPorts gives. Both sources are passed in
 * as functions, and an empty function counts as an empty source. listSystemPorts builds the system
 * source from Qt's serial port listing.
 */
#include "serial/PortResolver.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

PortResolver::PortResolver(ConfigLookup config, SystemPorts system)
    : m_config(std::move(config))
    , m_system(std::move(system))
{}

QString PortResolver::device(int port, const QString& identity) const
{
    if (port < 1)
        return {};
    if (m_config) {
        const QString configured = m_config(port);
        if (!configured.isEmpty())
            return configured;
    }
#ifdef Q_OS_WIN
    Q_UNUSED(identity);
    return QStringLiteral("COM%1").arg(port);
#else
    // One listing serves both the identity search and the numbering.
    const QList<SystemPort> listed = m_system ? m_system() : QList<SystemPort>{};
    if (!identity.isEmpty()) {
        for (const SystemPort& p : listed) {
            if (p.identity == identity)
                return p.device;
        }
    }
    QStringList devices;
    for (const SystemPort& p : listed)
        devices << p.device;
    devices = orderSystemPorts(devices);
    // Example: listed /dev/ttyS10, /dev/ttyUSB0, /dev/ttyS2 order as ttyUSB0, ttyS2, ttyS10, so
    // port 3 gives /dev/ttyS10 and port 4 gives "".
    return port <= devices.size() ? devices.at(port - 1) : QString();
#endif
}

QString PortResolver::identityOf(const QString& device) const
{
    if (!m_system || device.isEmpty())
        return {};
    for (const SystemPort& p : m_system()) {
        if (p.device == device)
            return p.identity;
    }
    return {};
}

QStringList PortResolver::orderSystemPorts(QStringList devices)
{
    const auto isUsb = [](const QString& path) {
        const QString name = QFileInfo(path).fileName();
        return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
    };
    // By name, with the trailing number read as a number: ttyS2 before ttyS10.
    const auto split = [](const QString& path) {
        // Example: "/dev/ttyS10" splits into ("/dev/ttyS", 10). A name with no trailing digits
        // gets -1, so it sorts before the numbered names of the same prefix.
        qsizetype digitsAt = path.size();
        while (digitsAt > 0 && path.at(digitsAt - 1).isDigit())
            --digitsAt;
        const QString digits = path.mid(digitsAt);
        return std::pair{path.left(digitsAt), digits.isEmpty() ? -1LL : digits.toLongLong()};
    };
    std::stable_sort(devices.begin(), devices.end(), [&](const QString& a, const QString& b) {
        const bool ua = isUsb(a);
        const bool ub = isUsb(b);
        // Returning ua puts a USB device before any other; two of the same kind compare by prefix,
        // then by number.
        if (ua != ub)
            return ua;
        return split(a) < split(b);
    });
    return devices;
}

QList<PortResolver::SystemPort> PortResolver::listSystemPorts()
{
    QList<SystemPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QString identity;
        // Vendor and product are written as four lowercase hex digits. Example: vendor 0x0abc and
        // product 0x0012 with no serial number give "0abc:0012:". A port lacking either number
        // gets "", which device never matches.
        if (info.hasVendorIdentifier() && info.hasProductIdentifier()) {
            // Vendor, product and, where the adapter has one, its serial number.
            identity = QStringLiteral("%1:%2:%3")
                           .arg(info.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                           .arg(info.productIdentifier(), 4, 16, QLatin1Char('0'))
                           .arg(info.serialNumber());
        }
        ports.append({info.systemLocation(), identity});
    }
    return ports;
}
