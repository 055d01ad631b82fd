/*
 * Writes the device name as the value of key COMn under [SerialPorts] in the tool's Config.ini,
 * commits it, and returns the file's path.
 */
#include "ConfigPatch.h"

#include "store/PrivateProfile.h"
#include "store/Settings.h"

namespace dtusim {

QString pointComPortAt(const QString& toolDir, int port, const QString& device)
{
    PrivateProfile file(Settings::configPath(toolDir));
    file.writeString(QStringLiteral("SerialPorts"), QStringLiteral("COM%1").arg(port), device);
    file.commit();
    return file.path();
}

} // namespace dtusim
