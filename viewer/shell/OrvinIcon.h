// The viewer's icon: a report page with its lines and a folded corner,
// drawn at every size the desktop asks for (the largest 128 pixels).
#pragma once

#include <QIcon>

QIcon OrvinIcon();
