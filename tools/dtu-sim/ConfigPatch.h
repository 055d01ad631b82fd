#pragma once
// ConfigPatch: points one COMn of the tool at a device by the [SerialPorts] key of the Config.ini
// in the tool's working directory, leaving every other line of the file as it was.

#include <QString>

namespace dtusim {

// Returns the path of the file written. Throws OperationError "Unable to write to ..." when the
// file cannot be written.
QString pointComPortAt(const QString& toolDir, int port, const QString& device);

} // namespace dtusim
