/*
 * Builds each of the four name groups once, on the first call, from a prefix and a running number,
 * and hands out references to the same static objects for the rest of the run.
 */
#include "core/FieldGroups.h"

namespace FieldGroups {

namespace {

// Names prefix plus first up to prefix plus first+count-1: ("Edit", 54, 16) gives Edit54 to
// Edit69.
QStringList numbered(const char* prefix, int first, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(first + i);
    return names;
}

} // namespace

const BackupNumbers& dtuBackupNumbers()
{
    static const BackupNumbers group{QStringLiteral("ComboBox16"), numbered("Edit", 54, 16)};
    return group;
}

const BackupNumbers& smsModemBackupNumbers()
{
    static const BackupNumbers group{QStringLiteral("ComboBox_14"), numbered("Edit", 24, 16)};
    return group;
}

const IoAlarm& dtuIoAlarm()
{
    static const IoAlarm group{numbered("ComboBox", 17, 8), numbered("Edit", 70, 8), 140};
    return group;
}

const IoAlarm& smsModemIoAlarm()
{
    static const IoAlarm group{numbered("ComboBox_", 15, 8), numbered("Edit", 40, 8), 100};
    return group;
}

} // namespace FieldGroups
