/*
 * Lists the number dialog's four controls with their kind and Chinese and English captions, built
 * once into a static table that controls() returns.
 */
#include "sms/NumberDialogCatalogue.h"

#include <vector>

namespace NumberDialogCatalogue {

namespace {

using K = ControlKind;

std::vector<ControlDef> build()
{
    // clang-format off
    return {
        {.name = Dialog, .kind = K::Window, .caption = {"手机号码", "Edit Number"}},
        {.name = Editor, .kind = K::Memo, .caption = {"目标号码：", "Target Number"}},
        {.name = OkButton, .kind = K::Button, .caption = {"确定", "OK"}},
        {.name = CancelButton, .kind = K::Button, .caption = {"取消", "Cancel"}},
    };
    // clang-format on
}

} // namespace

Catalogue controls()
{
    // Built on the first call only; later calls return the same table.
    static const std::vector<ControlDef> table = build();
    return table;
}

} // namespace NumberDialogCatalogue
