#pragma once
// ParameterFields: the routines that empty the parameter fields of the main window, at start and
// before a read, so that a field the device's reply does not mention stays empty; and the
// snapshot that puts them back when the read gets no answer.

#include <QList>
#include <QString>
#include <QStringList>

class IFormView;

namespace ParameterFields {

// The texts and choices one emptying routine touches.
struct FieldSet
{
    QStringList texts;
    QStringList choices;
};

// Every parameter text and choice of the DTU pages, except the reboot interval, the serial-port
// enable delay, the device-name panel, the check boxes, the timed-switch page and the SMS modem
// pages.
[[nodiscard]] const FieldSet& AllParameterFields();
// The sixteen backup numbers of the DTU's SMS Parameters page and its source-number output.
[[nodiscard]] const FieldSet& BackupNumberFields();
// The eight IO alarm data types and the eight messages of the same page.
[[nodiscard]] const FieldSet& IoAlarmMessageFields();

// Empties the texts and leaves the choices with no entry selected.
void Clear(IFormView& form, const FieldSet& fields);

void ClearAllParameterFields(IFormView& form);
void ClearBackupNumberFields(IFormView& form);
void ClearIoAlarmMessageFields(IFormView& form);

// What a set of fields held, to be put back as it was.
class Snapshot
{
public:
    Snapshot() = default;
    Snapshot(const IFormView& form, const FieldSet& fields);
    void restore(IFormView& form) const;

private:
    QList<std::pair<QString, QString>> m_texts;
    QList<std::pair<QString, int>> m_choices;
};

} // namespace ParameterFields
