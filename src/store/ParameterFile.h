#pragma once
// ParameterFile: one set of DTU parameters as the fields of the Local, APN and server, and COM
// pages hold it, kept in an .ini file (Config.ini, or any file the user names) under the sections
// LocalParameters, APNParameters and COMParameters: 48 keys, in the pages' order. Texts are the
// fields' texts, choices the position of the selected entry (-1 for none), truth values 1 or 0.

#include <QString>
#include <span>

class IFormView;
class PrivateProfile;

namespace ParameterFile {

// The default of MainServerIP and BackupServer1IP, and of Memo.
inline const QString kDefaultServer = QStringLiteral("dtu.example.com");
inline const QString kDefaultWebAddress = QStringLiteral("http://www.example.org");

enum class Kind
{
    Text,   // the field's text
    Choice, // the selected position, -1 for none
    Truth,  // a check box, 1 or 0
};

struct Key
{
    const char* section;
    const char* key;
    const char* field; // designer name
    Kind kind;
    const QString* text; // Text: the default when the key is missing
    int number = 0;      // Choice, Truth: the default
};

[[nodiscard]] std::span<const Key> keys();

// Writes the 48 keys into the file's copy in memory and commits it in one replacement: all or
// nothing. Other sections and keys of the file stay as they were. Throws OperationError
// "Unable to write to ..." when the file cannot be written.
void SaveParameterSet(const IFormView& form, PrivateProfile& file);

// Puts the 48 keys (their defaults where the file has none) into the fields. A truth value is set
// like a click, so the enabling rules follow; a Device Type shows or hides URL and Memo(NT) as a
// choice of the user does. Fields the file does not cover keep their contents.
void LoadParameterSet(IFormView& form, const PrivateProfile& file);

} // namespace ParameterFile
