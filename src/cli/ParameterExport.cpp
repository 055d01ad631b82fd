/*
 * Saves the DTU's parameters to one parameter file, loads them back, and renders them as JSON, by
 * putting sections of its own beside the window's parameter set. extraSection picks, for each of
 * the seven groups, the fields that none of ParameterFile's keys carry. Save writes those fields
 * into the file before SaveParameterSet, and Load reads them after LoadParameterSet. forEachKey
 * walks the window's keys and then these extra fields, and both Missing and Json use that walk.
 */
#include "cli/ParameterExport.h"

#include "core/FormCatalogue.h"
#include "core/FormView.h"
#include "params/ParameterTables.h"
#include "params/TimedSwitchRecord.h"
#include "store/ParameterFile.h"
#include "store/PrivateProfile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>

namespace ParameterExport {

namespace {

// Indexed by group - 1. Groups 1 to 3 share MoreParameters, so their extra fields end up in one
// section.
constexpr const char* kSectionOfGroup[] = {
    "MoreParameters", "MoreParameters",    "MoreParameters",        "PositionParameters",
    "BackupNumbers",  "IOAlarmParameters", "TimedSwitchParameters",
};
// Must match the entry count of kSectionOfGroup, because extraSection indexes that table after
// checking 1..kGroups.
constexpr int kGroups = 7;

enum class Kind
{
    Text,
    Choice,
    Truth,
    Time,
};

// A field with no catalogue control, or a control other than combo, check or time, is read and
// written as text.
Kind kindOf(const QString& field)
{
    const ControlDef* def = FormCatalogue::find(field);
    if (!def)
        return Kind::Text;
    switch (def->kind) {
    case ControlKind::Combo:
        return Kind::Choice;
    case ControlKind::Check:
        return Kind::Truth;
    case ControlKind::Time:
        return Kind::Time;
    default:
        return Kind::Text;
    }
}

// The fields the group's records carry (the timed-switch record carries the whole page).
QStringList fieldsOfGroup(int group)
{
    QStringList fields;
    // Rows can name the same field more than once. extraSection drops the repeats, but Missing
    // keeps them.
    for (const ParameterTables::EncodeRow& row : ParameterTables::dtuGroup(group)) {
        fields << (row.encoding == ParameterTables::Encoding::TimedSwitch
                       ? TimedSwitchRecord::FieldNames()
                       : row.fields);
    }
    return fields;
}

// Scans the whole key table on each call, and extraSection calls it once per field of the group.
bool inTheWindowsFiles(const QString& field)
{
    for (const ParameterFile::Key& k : ParameterFile::keys()) {
        if (field == QLatin1String(k.field))
            return true;
    }
    return false;
}

// Calls visit(section, key, field, kind) for every key, the window's first.
template <typename Visit> void forEachKey(Visit visit)
{
    for (const ParameterFile::Key& k : ParameterFile::keys()) {
        // Only Choice and Truth carry over; every other ParameterFile kind becomes Text, so the
        // window's keys never take the Time path.
        const Kind kind = k.kind == ParameterFile::Kind::Choice  ? Kind::Choice
                          : k.kind == ParameterFile::Kind::Truth ? Kind::Truth
                                                                 : Kind::Text;
        visit(QString::fromLatin1(k.section), QString::fromLatin1(k.key),
              QString::fromLatin1(k.field), kind);
    }
    // Extra fields use the field name as their key, and groups 1 to 3 all report the section
    // MoreParameters.
    for (int group = 1; group <= kGroups; ++group) {
        const ExtraSection extra = extraSection(group);
        for (const QString& field : extra.fields)
            visit(extra.name, field, field, kindOf(field));
    }
}

} // namespace

ExtraSection extraSection(int group)
{
    ExtraSection out;
    // An out-of-range group gives an empty name and no fields, so the loops of Save, Load and
    // forEachKey skip it.
    if (group < 1 || group > kGroups)
        return out;
    out.name = QString::fromLatin1(kSectionOfGroup[group - 1]);
    for (const QString& field : fieldsOfGroup(group)) {
        // Leaving out fields that the window's files already hold keeps each field under exactly
        // one key.
        if (!inTheWindowsFiles(field) && !out.fields.contains(field))
            out.fields << field;
    }
    return out;
}

void Save(const IFormView& form, PrivateProfile& file)
{
    // Our sections go into the copy first: the window's set commits everything in one go.
    for (int group = 1; group <= kGroups; ++group) {
        const ExtraSection extra = extraSection(group);
        for (const QString& field : extra.fields) {
            switch (kindOf(field)) {
            case Kind::Choice:
                file.writeInteger(extra.name, field, form.itemIndex(field));
                break;
            case Kind::Truth:
                file.writeBool(extra.name, field, form.checked(field));
                break;
            case Kind::Time:
                // Uses the same HH:mm:ss format that Load parses back.
                file.writeString(extra.name, field,
                                 form.time(field).toString(QStringLiteral("HH:mm:ss")));
                break;
            case Kind::Text:
                file.writeString(extra.name, field, form.text(field));
                break;
            }
        }
    }
    ParameterFile::SaveParameterSet(form, file);
}

void Load(IFormView& form, const PrivateProfile& file)
{
    // Extra fields are never among the window's keys, so neither pass overwrites what the other
    // set.
    ParameterFile::LoadParameterSet(form, file);
    // A key of our own that the file does not hold leaves its field alone.
    for (int group = 1; group <= kGroups; ++group) {
        const ExtraSection extra = extraSection(group);
        for (const QString& field : extra.fields) {
            if (!file.contains(extra.name, field))
                continue;
            // Read for every kind but used only by Time and Text.
            const QString text = file.readString(extra.name, field, {});
            switch (kindOf(field)) {
            case Kind::Choice:
                form.setItemIndex(field, file.readInteger(extra.name, field, -1));
                break;
            case Kind::Truth:
                form.setChecked(field, file.readBool(extra.name, field, false));
                break;
            case Kind::Time:
                form.setTime(field, QTime::fromString(text, QStringLiteral("HH:mm:ss")));
                break;
            case Kind::Text:
                form.setText(field, text);
                break;
            }
        }
    }
}

QStringList Missing(const PrivateProfile& file, const QList<int>& groups)
{
    QStringList fields;
    // Takes every field of the requested groups, including the window's own, so absent window keys
    // are reported too.
    for (const int group : groups)
        fields << fieldsOfGroup(group);
    QStringList missing;
    forEachKey([&](const QString& section, const QString& key, const QString& field, Kind) {
        if (fields.contains(field) && !file.contains(section, key))
            missing << field;
    });
    return missing;
}

QByteArray Json(const IFormView& form)
{
    QJsonObject sections;
    forEachKey([&](const QString& section, const QString& key, const QString& field, Kind kind) {
        // value() returns a copy, so the section is updated and then inserted again to keep the
        // keys added earlier.
        QJsonObject keys = sections.value(section).toObject();
        switch (kind) {
        case Kind::Choice:
            keys.insert(key, form.itemIndex(field));
            break;
        case Kind::Truth:
            keys.insert(key, form.checked(field));
            break;
        case Kind::Time:
            keys.insert(key, form.time(field).toString(QStringLiteral("HH:mm:ss")));
            break;
        case Kind::Text:
            keys.insert(key, form.text(field));
            break;
        }
        sections.insert(section, keys);
    });
    // QJsonObject orders keys by name, so the JSON shows sections and keys alphabetically, not in
    // walk order.
    return QJsonDocument(sections).toJson(QJsonDocument::Indented);
}

} // namespace ParameterExport
