/*
 * Builds the control table of the options dialog in the same ControlDef form: a target group with
 * ID, zone and a zone-valid box, a local group with ID and zone, then OK and Cancel. controls()
 * builds it on first use and returns from the stored table afterwards.
 */
#include "net/OptionsCatalogue.h"

#include <vector>

namespace OptionsCatalogue {

namespace {

using K = ControlKind;
using F = KeyFilter;

std::vector<ControlDef> build()
{
    const QString target = QStringLiteral("GroupBoxTarget");
    const QString local = QStringLiteral("GroupBoxLocal");
    // clang-format off
    return {
        {.name = Dialog, .kind = K::Window, .caption = {"选项", "Options"}},

        {.name = target, .kind = K::Group, .caption = {"目标GPRS", "Target GPRS"}},
        {.name = TargetId, .parent = target, .caption = {"GPRS ID", {}}, .maxLength = kIdLength, .filter = F::Digits},
        {.name = TargetZone, .parent = target, .caption = {"区号", "Zone"}, .maxLength = kZoneLength, .filter = F::Digits},
        {.name = ZoneValid, .kind = K::Check, .parent = target, .caption = {"区号有效", "Zone Enabed"}, .checked = true},

        {.name = local, .kind = K::Group, .caption = {"本地ID", "Local ID"}},
        {.name = LocalId, .parent = local, .caption = {"本地ID", "Local ID"}, .maxLength = kIdLength, .filter = F::Digits},
        {.name = LocalZone, .parent = local, .caption = {"本地区号", "Local Zone"}, .maxLength = kZoneLength, .filter = F::Digits},

        {.name = OkButton, .kind = K::Button, .caption = {"确定", "OK"}},
        {.name = CancelButton, .kind = K::Button, .caption = {"取消", "Cancel"}},
    };
    // clang-format on
}

} // namespace

Catalogue controls()
{
    // Built on the first call only.
    static const std::vector<ControlDef> table = build();
    return table;
}

} // namespace OptionsCatalogue
