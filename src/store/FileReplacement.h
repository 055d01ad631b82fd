#pragma once
// FileReplacement: a file's whole contents replaced in one step: a temporary file beside it, then
// a rename (in a folder that takes no temporary file, the file is written in place). The new file
// keeps the old one's owner, group and mode. A read-only file is not written.

#include <QByteArray>
#include <QString>

namespace FileReplacement {

// Throws OperationError "Unable to write to <file>" with the reason when the file cannot be
// written; the old file is then whole.
void Replace(const QString& path, const QByteArray& bytes);

} // namespace FileReplacement
