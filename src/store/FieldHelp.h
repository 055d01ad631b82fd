#pragma once
// FieldHelp: the help text a field shows in the log pane when it takes the focus, and the key
// filters of the numeric and telephone fields.

#include "core/FormCatalogue.h"

#include <QChar>
#include <QStringList>

class IFeedback;
struct ProgramState;

namespace FieldHelp {

// The help of a field: the Chinese text when the language is "CN", the English text otherwise.
// Device Type has several lines (four in English, three in Chinese); fields without help give an
// empty list, and entering them leaves the log pane as it is.
[[nodiscard]] QStringList helpLines(const QString& fieldName, const ProgramState& state);

// Removes every line of the log pane and shows the lines instead.
void ShowFieldHelp(IFeedback& feedback, const QStringList& lines);

// Whether a typed character passes the filter (backspace is character 8).
[[nodiscard]] bool accepts(KeyFilter filter, QChar typed);

} // namespace FieldHelp
