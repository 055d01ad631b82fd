#pragma once
// ParameterExport: every parameter the DTU holds, as one parameter file or as JSON. The window's
// three sections and 48 keys come first, as its files have them; the fields the window keeps on
// its other pages (and the few of the first pages its files leave out) follow in sections of our
// own, under their designer names:
//   [MoreParameters] [PositionParameters] [BackupNumbers] [IOAlarmParameters]
//   [TimedSwitchParameters]
// Texts stand as they are, choices as positions (-1 for none), truth values 1 or 0, times
// HH:mm:ss. A parameter file of the window loads as ever; the sections of our own load only the
// keys they hold.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class IFormView;
class PrivateProfile;

namespace ParameterExport {

// The section of our own and its fields, for the DTU's parameter group (1 to 7).
struct ExtraSection
{
    QString name;
    QStringList fields;
};
[[nodiscard]] ExtraSection extraSection(int group);

// Writes everything into the file's copy and commits it in one replacement (OperationError when
// the file cannot be written; it is then as it was).
void Save(const IFormView& form, PrivateProfile& file);
// The window's 48 keys (their defaults where missing), then the keys of our own the file holds.
void Load(IFormView& form, const PrivateProfile& file);
// The fields of these groups the file has no key for (a window's parameter file lacks a few, and
// the pages it does not cover): their values must come from elsewhere before the groups are set.
[[nodiscard]] QStringList Missing(const PrivateProfile& file, const QList<int>& groups);
// The same sections and keys as one JSON object, UTF-8, indented.
[[nodiscard]] QByteArray Json(const IFormView& form);

} // namespace ParameterExport
