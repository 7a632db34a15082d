// The program's icon: a breast-wall section with the water at its face,
// drawn at every size the desktop asks for (the largest 128 pixels).
#pragma once

#include <QIcon>

QIcon MarloIcon();
