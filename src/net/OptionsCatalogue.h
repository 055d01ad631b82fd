#pragma once
// OptionsCatalogue: every control of the target options dialog (TForm_options), once: designer
// name, captions in both languages, length limits and key filters.

#include "core/FormCatalogue.h"

#include <QString>

namespace OptionsCatalogue {

inline constexpr int kIdLength = 11;
inline constexpr int kZoneLength = 4;

// Designer names of the controls the logic addresses.
inline const QString Dialog = QStringLiteral("Form_options");
inline const QString TargetId = QStringLiteral("EditTargetId");
inline const QString TargetZone = QStringLiteral("EditTargetZone");
inline const QString ZoneValid = QStringLiteral("CheckBoxZoneValid");
inline const QString LocalId = QStringLiteral("EditLocalId");
inline const QString LocalZone = QStringLiteral("EditLocalZone");
inline const QString OkButton = QStringLiteral("ButtonOk");
inline const QString CancelButton = QStringLiteral("ButtonCancel");

[[nodiscard]] Catalogue controls();

} // namespace OptionsCatalogue
