/*
 * Runs the callback once per size on a transparent pixmap, with the painter scaled so that 128
 * units span it, and gathers the results.
 */
#include "platform/dc/DrawnIcon.h"

#include <QPixmap>

namespace platform::dc {

QIcon drawnIcon(const std::function<void(QPainter &)> &draw)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 128.0, size / 128.0);
        draw(p);
        // The painter has to finish before its pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}
