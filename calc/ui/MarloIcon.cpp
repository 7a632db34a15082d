#include "calc/ui/MarloIcon.h"

#include "platform/dc/DrawnIcon.h"

#include <QPainterPath>

namespace {

void draw(QPainter &p)
{
    // Ground: a rounded tile, sky above, earth below.
    QPainterPath tile;
    tile.addRoundedRect(QRectF(4, 4, 120, 120), 18, 18);
    p.setClipPath(tile);
    p.fillRect(QRectF(4, 4, 120, 120), QColor(214, 234, 248));
    // Backfill behind the wall and water in front of it.
    p.fillRect(QRectF(58, 40, 66, 84), QColor(176, 137, 94));
    p.fillRect(QRectF(4, 70, 42, 54), QColor(64, 132, 214));
    // The wall: a vertical stem on its base slab.
    QPainterPath wall;
    wall.moveTo(40, 24);
    wall.lineTo(58, 24);
    wall.lineTo(62, 96);
    wall.lineTo(104, 96);
    wall.lineTo(104, 112);
    wall.lineTo(18, 112);
    wall.lineTo(18, 96);
    wall.lineTo(36, 96);
    wall.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(190, 190, 190));
    p.drawPath(wall);
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 70, 130), 5));
    p.drawPath(tile);
}

}

QIcon MarloIcon()
{
    return platform::dc::drawnIcon(draw);
}
