/*
 * Moves one DTU parameter set between the form's fields and an ini file through a single table of
 * 48 entries. Each entry names a section, a key, a field, a value kind and a default.
 * SaveParameterSet and LoadParameterSet walk that table in the same order and convert by kind:
 * field text as a string, a combo position as an integer, a check box as a boolean. Saving
 * collects every key in the file object before one commit, and loading ends by applying the Device
 * Type rules to the loaded form.
 */
#include "store/ParameterFile.h"

#include "core/FormView.h"
#include "core/WindowRules.h"
#include "store/PrivateProfile.h"

#include <array>

namespace ParameterFile {

namespace {

// Defaults are namespace-scope QStrings so that each Key can point at one, and one string can
// serve several keys, for example kTwo for both Dis_ReconInterval and MinInterval.
const QString kEmpty;
const QString kZeros11 = QStringLiteral("00000000000");
const QString kTwo = QStringLiteral("2");
const QString k5000 = QStringLiteral("5000");
const QString k120 = QStringLiteral("120");
const QString k1024 = QStringLiteral("1024");
const QString k250 = QStringLiteral("250");
const QString kWakeup = QStringLiteral("Wakeup");
const QString kZeros4 = QStringLiteral("0000");
const QString kTen = QStringLiteral("10");
const QString kCmnet = QStringLiteral("cmnet");
const QString k9000 = QStringLiteral("9000");

using K = Kind;

// clang-format off
const std::array<Key, 48> kKeys{{
    {"LocalParameters", "GPRSID", "Edit1", K::Text, &kZeros11},
    {"LocalParameters", "SIM", "Edit2", K::Text, &kZeros11},
    {"LocalParameters", "Dis_ReconInterval", "Edit3", K::Text, &kTwo},
    {"LocalParameters", "LocalPort", "Edit4", K::Text, &k5000},
    {"LocalParameters", "Heartbeat", "Edit5", K::Text, &k120},
    {"LocalParameters", "MaxPackage", "Edit6", K::Text, &k1024},
    {"LocalParameters", "MinInterval", "Edit7", K::Text, &kTwo},
    {"LocalParameters", "ReconInterval", "Edit8", K::Text, &k250},
    {"LocalParameters", "DebugInformation", "ComboBox13", K::Choice, nullptr, 0},
    {"LocalParameters", "DeviceType", "ComboBox1", K::Choice, nullptr, 0},
    {"LocalParameters", "URL", "Edit48", K::Text, &kEmpty},
    {"LocalParameters", "Memo", "Edit49", K::Text, &kDefaultWebAddress},
    {"LocalParameters", "SMSWakecontent", "Edit82", K::Text, &kWakeup},
    {"LocalParameters", "Zone", "Edit10", K::Text, &kZeros4},
    {"LocalParameters", "ZoneEnabled", "ComboBox2", K::Choice, nullptr, 0},
    {"LocalParameters", "ControlNumber", "Edit11", K::Text, &kEmpty},
    {"LocalParameters", "SMSControlNumber1", "Edit12", K::Text, &kEmpty},
    {"LocalParameters", "SMSControlNumber2", "Edit13", K::Text, &k120},
    {"LocalParameters", "SMSControlNumber3", "Edit14", K::Text, &k120},
    {"LocalParameters", "IOAutoalarm", "ComboBox3", K::Choice, nullptr, 0},
    {"LocalParameters", "IOalarmtype", "ComboBox26", K::Choice, nullptr, 0},
    {"LocalParameters", "IOAthreshold", "ComboBox4", K::Choice, nullptr, 0},
    {"LocalParameters", "IOBthreshold", "ComboBox5", K::Choice, nullptr, 0},
    {"LocalParameters", "MaxReconnecttimes", "Edit15", K::Text, &kTen},
    {"LocalParameters", "SIMSerialNo", "Edit83", K::Text, &kEmpty},
    {"LocalParameters", "RFsignpower", "Edit84", K::Text, &kEmpty},
    {"APNParameters", "APN", "Edit16", K::Text, &kCmnet},
    {"APNParameters", "UserName", "Edit17", K::Text, &kEmpty},
    {"APNParameters", "Password", "Edit18", K::Text, &kEmpty},
    {"APNParameters", "MainServerIP", "Edit19", K::Text, &kDefaultServer},
    {"APNParameters", "MainServerPort", "Edit20", K::Text, &k9000},
    {"APNParameters", "NetworkProtocol", "ComboBox6", K::Choice, nullptr, 1},
    {"APNParameters", "UserProtocol", "ComboBox7", K::Choice, nullptr, 2},
    {"APNParameters", "BackupServer1IP", "Edit21", K::Text, &kDefaultServer},
    {"APNParameters", "BackupServer1Port", "Edit22", K::Text, &k9000},
    {"APNParameters", "MultiServer", "CheckBox4", K::Truth, nullptr, 0},
    {"APNParameters", "MultiServerEnabled", "ComboBox25", K::Choice, nullptr, 0},
    {"APNParameters", "BackupServer2IP", "Edit78", K::Text, &kEmpty},
    {"APNParameters", "BackupServer2Port", "Edit79", K::Text, &kEmpty},
    {"APNParameters", "BackupServer3IP", "Edit80", K::Text, &kEmpty},
    {"APNParameters", "BackupServer3Port", "Edit81", K::Text, &kEmpty},
    {"COMParameters", "BaudRate", "ComboBox8", K::Choice, nullptr, 5},
    {"COMParameters", "DataBits", "ComboBox9", K::Choice, nullptr, 3},
    {"COMParameters", "StopBits", "ComboBox10", K::Choice, nullptr, 0},
    {"COMParameters", "Verify", "ComboBox11", K::Choice, nullptr, 0},
    {"COMParameters", "FlowControl", "ComboBox12", K::Choice, nullptr, 0},
    {"COMParameters", "DataMode", "ComboBox15", K::Choice, nullptr, 0},
    {"COMParameters", "DataModeEnabled", "CheckBox5", K::Truth, nullptr, 0},
}};
// clang-format on

} // namespace

// A view over the static array, valid for the whole program run; no copy is made.
std::span<const Key> keys()
{
    return kKeys;
}

void SaveParameterSet(const IFormView& form, PrivateProfile& file)
{
    for (const Key& k : kKeys) {
        // QLatin1String needs ASCII names, and every entry's literals are ASCII.
        const QString section = QLatin1String(k.section);
        const QString key = QLatin1String(k.key);
        const QString field = QLatin1String(k.field);
        // Each Kind has its own case, so an entry of a new Kind would be skipped here and in
        // LoadParameterSet until a case is added for it.
        switch (k.kind) {
        case Kind::Text:
            file.writeString(section, key, form.text(field));
            break;
        case Kind::Choice:
            file.writeInteger(section, key, form.itemIndex(field));
            break;
        case Kind::Truth:
            file.writeBool(section, key, form.checked(field));
            break;
        }
    }
    // Disk is touched only here, after all 48 keys are collected, so the loop above never leaves a
    // partly written file.
    file.commit();
}

void LoadParameterSet(IFormView& form, const PrivateProfile& file)
{
    // Walks the same table as saving, so a key saved from a field is read back into that same
    // field.
    for (const Key& k : kKeys) {
        const QString section = QLatin1String(k.section);
        const QString key = QLatin1String(k.key);
        const QString field = QLatin1String(k.field);
        switch (k.kind) {
        case Kind::Text:
            // Text entries need a non-null default pointer, because it is dereferenced even when
            // the key exists; Choice and Truth entries leave it null and use number instead.
            form.setText(field, file.readString(section, key, *k.text));
            break;
        case Kind::Choice:
            // A position outside the list leaves it with no entry selected.
            form.setItemIndex(field, file.readInteger(section, key, k.number));
            break;
        case Kind::Truth:
            // Both check-box entries have number 0, so a missing key loads them unchecked.
            form.setChecked(field, file.readBool(section, key, k.number != 0));
            break;
        }
    }
    // Runs once after the loop, so the Device Type rules see the loaded value rather than whatever
    // the box held before; calling it inside the loop would act on a half-loaded form.
    WindowRules::ApplyDeviceType(form);
}

} // namespace ParameterFile
