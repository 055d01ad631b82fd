/*
 * Empties the main window's parameter fields by their designer names through IFormView. Text
 * fields get an empty string, and choice lists get index -1 so that no entry is selected. The
 * single fields are kept in two fixed lists, while the numbered runs (backup numbers, alarm
 * messages, alarm types) are built from a prefix and a range the first time they are needed. The
 * three public routines clear different mixes of these groups.
 */
#include "app/ParameterFields.h"

#include "app/FormView.h"

#include <QStringList>

namespace {

// Both ends are included, so ("Edit", 54, 69) gives the sixteen names Edit54 through Edit69.
QStringList numbered(const char* prefix, int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
    return names;
}

const QStringList& backupNumbers()
{
    // A function-local static, so the list is built on the first call and reused after that.
    static const QStringList names = numbered("Edit", 54, 69);
    return names;
}
const QStringList& alarmMessages()
{
    static const QStringList names = numbered("Edit", 70, 77);
    return names;
}
const QStringList& alarmTypes()
{
    static const QStringList names = numbered("ComboBox", 17, 24);
    return names;
}

// Local, APN and server, position and the multi-server fields, in the order of the window.
const QStringList kTexts{"Edit1",  "Edit2",  "Edit3",  "Edit4",  "Edit5",  "Edit6",  "Edit7",
                         "Edit8",  "Edit10", "Edit11", "Edit12", "Edit13", "Edit14", "Edit15",
                         "Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21", "Edit22",
                         "Edit48", "Edit49", "Edit50", "Edit51", "Edit52", "Edit53", "Edit82",
                         "Edit83", "Edit84", "Edit78", "Edit79", "Edit80", "Edit81"};
// ComboBox16 is in this list and is also cleared on its own by ClearBackupNumberFields.
const QStringList kChoices{"ComboBox13", "ComboBox1",  "ComboBox2",  "ComboBox3",  "ComboBox4",
                           "ComboBox5",  "ComboBox6",  "ComboBox7",  "ComboBox8",  "ComboBox9",
                           "ComboBox10", "ComboBox11", "ComboBox12", "ComboBox14", "ComboBox26",
                           "ComboBox25", "ComboBox15", "ComboBox16"};

void emptyTexts(IFormView& form, const QStringList& names)
{
    for (const QString& name : names)
        form.setText(name, QString());
}

void unselect(IFormView& form, const QStringList& names)
{
    for (const QString& name : names)
        form.setItemIndex(name, -1);
}

} // namespace

namespace ParameterFields {

void ClearAllParameterFields(IFormView& form)
{
    emptyTexts(form, kTexts);
    emptyTexts(form, backupNumbers());
    emptyTexts(form, alarmMessages());
    // Index -1 leaves a list with no entry selected, which is different from choosing its first
    // item.
    unselect(form, kChoices);
    unselect(form, alarmTypes());
}

void ClearBackupNumberFields(IFormView& form)
{
    emptyTexts(form, backupNumbers());
    form.setItemIndex(QStringLiteral("ComboBox16"), -1);
}

void ClearIoAlarmMessageFields(IFormView& form)
{
    unselect(form, alarmTypes());
    emptyTexts(form, alarmMessages());
}

} // namespace ParameterFields
