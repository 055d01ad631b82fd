#pragma once
// FieldGroups: the field groups that stand twice in the window, once on the DTU's SMS Parameters
// page and once on the SMS modem's SMS extend Parameters page, with other names: the sixteen
// backup SMS control numbers with their source-number output, and the IO alarm box of eight data
// types and eight messages. The catalogue builds them, the tag tables encode and decode them, the
// clear routines and the checks walk them: all from these names.

#include <QString>
#include <QStringList>

namespace FieldGroups {

struct BackupNumbers
{
    QString output;      // the "Output" choice of the source number
    QStringList numbers; // Number 1 .. Number 16
};

// Types and messages in the order input 1 low, input 1 high, input 2 low, input 2 high, then
// output 1 and output 2 the same way; message i goes with type i.
struct IoAlarm
{
    QStringList types;
    QStringList messages;
    int maxLength = 0; // of a message
};

[[nodiscard]] const BackupNumbers& dtuBackupNumbers();
[[nodiscard]] const BackupNumbers& smsModemBackupNumbers();
[[nodiscard]] const IoAlarm& dtuIoAlarm();
[[nodiscard]] const IoAlarm& smsModemIoAlarm();

} // namespace FieldGroups
