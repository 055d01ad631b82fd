#pragma once
// NumberDialogCatalogue: every control of the number list dialog (TForm_Number), once: designer
// name and captions in both languages. The dialog builds itself from it; the tests seed an
// in-memory form from it.

#include "core/FormCatalogue.h"

#include <QString>

namespace NumberDialogCatalogue {

// Designer names of the controls the logic addresses.
inline const QString Dialog = QStringLiteral("Form_Number");
inline const QString Editor = QStringLiteral("MemoNumbers"); // one number a line
inline const QString OkButton = QStringLiteral("ButtonOk");
inline const QString CancelButton = QStringLiteral("ButtonCancel");

// The main window's editable list that the numbers feed (on the page "SMS信息发送").
inline const QString TargetNumber = QStringLiteral("ComboBoxTargetNumber");

[[nodiscard]] Catalogue controls();

} // namespace NumberDialogCatalogue
