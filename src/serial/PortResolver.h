#pragma once
// PortResolver: which device a COMn of the tool names on this machine.
//   1. [SerialPorts] COMn=<device> in Config.ini, when present;
//   2. on Windows, COMn itself;
//   3. otherwise the n-th serial port the system lists, USB adapters (ttyUSB*, ttyACM*) first,
//      then the others, each group by name. A port that was opened before keeps its adapter:
//      when the adapter of the same USB identity is listed, COMn names it wherever it now
//      stands in the list (plugged in again, it may come back under another name).

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class PortResolver
{
public:
    // A serial port the system lists, and the USB identity of its adapter ("" when it has none).
    struct SystemPort
    {
        QString device;
        QString identity;
    };

    // The [SerialPorts] key of the port ("" when the file names no device):
    // Settings::SerialPortKey.
    using ConfigLookup = std::function<QString(int port)>;
    using SystemPorts = std::function<QList<SystemPort>()>;

    PortResolver(ConfigLookup config, SystemPorts system);

    // The device path, or "" when nothing answers to that number. identity: the USB identity of
    // the adapter the port had before, preferred under rule 3.
    [[nodiscard]] QString device(int port, const QString& identity = {}) const;
    // The USB identity of a listed device, "" for a device without one (or not listed).
    [[nodiscard]] QString identityOf(const QString& device) const;

    // The system's serial ports in the order rule 3 numbers them.
    [[nodiscard]] static QStringList orderSystemPorts(QStringList devices);
    [[nodiscard]] static QList<SystemPort> listSystemPorts();

private:
    ConfigLookup m_config;
    SystemPorts m_system;
};
