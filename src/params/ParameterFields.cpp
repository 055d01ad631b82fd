/*
 * Lists the parameter fields of the window as FieldSets, each built once on first use and then
 * shared, and empties, saves or restores them through an IFormView. Clear and Snapshot both take a
 * FieldSet, so a Snapshot taken before a Clear brings back the same names with the texts and
 * selections they held.
 */
#include "params/ParameterFields.h"

#include "core/FieldGroups.h"
#include "core/FormView.h"

namespace ParameterFields {

// The static set is built on the first call, reading the FieldGroups lists once; later calls
// return the same object.
const FieldSet& AllParameterFields()
{
    // Local, APN and server, position and the multi-server fields, in the order of the window,
    // then the DTU's SMS Parameters page.
    static const FieldSet fields{
        QStringList{"Edit1",  "Edit2",  "Edit3",  "Edit4",  "Edit5",  "Edit6",  "Edit7",
                    "Edit8",  "Edit10", "Edit11", "Edit12", "Edit13", "Edit14", "Edit15",
                    "Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21", "Edit22",
                    "Edit48", "Edit49", "Edit50", "Edit51", "Edit52", "Edit53", "Edit82",
                    "Edit83", "Edit84", "Edit78", "Edit79", "Edit80", "Edit81"} +
            FieldGroups::dtuBackupNumbers().numbers + FieldGroups::dtuIoAlarm().messages,
        QStringList{"ComboBox13", "ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5",
                    "ComboBox6", "ComboBox7", "ComboBox8", "ComboBox9", "ComboBox10", "ComboBox11",
                    "ComboBox12", "ComboBox14", "ComboBox26", "ComboBox25", "ComboBox15",
                    FieldGroups::dtuBackupNumbers().output} +
            FieldGroups::dtuIoAlarm().types};
    return fields;
}

const FieldSet& BackupNumberFields()
{
    static const FieldSet fields{FieldGroups::dtuBackupNumbers().numbers,
                                 {FieldGroups::dtuBackupNumbers().output}};
    return fields;
}

const FieldSet& IoAlarmMessageFields()
{
    static const FieldSet fields{FieldGroups::dtuIoAlarm().messages,
                                 FieldGroups::dtuIoAlarm().types};
    return fields;
}

// Texts are emptied first, then choices; an index of -1 leaves a choice with no entry selected.
void Clear(IFormView& form, const FieldSet& fields)
{
    for (const QString& name : fields.texts)
        form.setText(name, QString());
    for (const QString& name : fields.choices)
        form.setItemIndex(name, -1);
}

void ClearAllParameterFields(IFormView& form)
{
    Clear(form, AllParameterFields());
}

void ClearBackupNumberFields(IFormView& form)
{
    Clear(form, BackupNumberFields());
}

void ClearIoAlarmMessageFields(IFormView& form)
{
    Clear(form, IoAlarmMessageFields());
}

// Stores name and value pairs in the set's order. restore writes them back in that same order,
// texts before choices, so a restored choice ends at the index it had.
Snapshot::Snapshot(const IFormView& form, const FieldSet& fields)
{
    m_texts.reserve(fields.texts.size());
    for (const QString& name : fields.texts)
        m_texts.append({name, form.text(name)});
    m_choices.reserve(fields.choices.size());
    for (const QString& name : fields.choices)
        m_choices.append({name, form.itemIndex(name)});
}

void Snapshot::restore(IFormView& form) const
{
    for (const auto& [name, text] : m_texts)
        form.setText(name, text);
    for (const auto& [name, index] : m_choices)
        form.setItemIndex(name, index);
}

} // namespace ParameterFields
