// The pictures of the main frame's tool bar: one per button, from the
// desktop's icon theme where it has one, else drawn here.
#pragma once

#include <QIcon>

// The picture of a tool-bar command (OrvinCommand ids); a null icon for a
// command without a button.
QIcon ToolBarIcon(unsigned command);
// The picture drawn here, whatever the theme has.
QIcon BuiltInToolBarIcon(unsigned command);
