// The pictures of the launcher's tool bar and its window icon, drawn in code.
#pragma once

#include <QIcon>

// Tool-bar image n: 0 start, 1 edit, 2 help, 3 exit, 4 divider; 16 x 16, with a brighter
// picture for the highlighted button.
QIcon ToolBarIcon(int n);

// The window's icon: a stone block on a patch of grass.
QIcon LauncherIcon();
