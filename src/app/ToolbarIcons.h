#pragma once
// ToolbarIcons: the pictures of the toolbar buttons, drawn by the tool itself.

#include <QIcon>

enum class ToolbarIcon
{
    Search,
    Stop,
    Read,
    Options,
    Clear,
    Exit
};

namespace ToolbarIcons {

[[nodiscard]] QIcon icon(ToolbarIcon which);

} // namespace ToolbarIcons
