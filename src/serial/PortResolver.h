#pragma once
// PortResolver: which device a COMn of the tool names on this machine.
//   1. [SerialPorts] COMn=<device> in Config.ini, when present;
//   2. on Windows, COMn itself;
//   3. otherwise the n-th serial port the system lists, USB adapters (ttyUSB*, ttyACM*) first,
//      then the others, each group by name.

#include <QString>
#include <QStringList>

#include <functional>

class PortResolver
{
public:
    using ConfigLookup = std::function<QString(int port)>; // "" when the file names no device
    using SystemPorts = std::function<QStringList()>;       // device paths the system lists

    PortResolver(ConfigLookup config, SystemPorts system);

    // Reads [SerialPorts] from the Config.ini of workDir and lists the system's ports.
    [[nodiscard]] static PortResolver forWorkDir(const QString& workDir);

    // The device path, or "" when nothing answers to that number.
    [[nodiscard]] QString device(int port) const;

    // The system's serial ports in the order rule 3 numbers them.
    [[nodiscard]] static QStringList orderSystemPorts(QStringList devices);
    [[nodiscard]] static QStringList listSystemPorts();

private:
    ConfigLookup m_config;
    SystemPorts m_system;
};
