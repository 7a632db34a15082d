/*
 * Paints a report page in fixed coordinates, back to front (tile, page, fold, text lines), and
 * gives the painting function to drawnIcon, which makes the QIcon from it.
 */
#include "viewer/shell/OrvinIcon.h"

#include "platform/dc/DrawnIcon.h"

#include <QPainterPath>

namespace {

void draw(QPainter &p)
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(4, 4, 120, 120), 18, 18);
    p.fillPath(tile, QColor(38, 96, 168));
    // The page with a folded top-right corner.
    QPainterPath page;
    page.moveTo(30, 16);
    page.lineTo(80, 16);
    page.lineTo(100, 36);
    page.lineTo(100, 112);
    page.lineTo(30, 112);
    page.closeSubpath();
    p.setPen(QPen(QColor(30, 30, 30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(page);
    // Left open on purpose of the outline: filling closes the triangle by itself, while the stroke
    // adds just two edges. The slanted third edge is the page's own, from (80, 16) to (100, 36).
    QPainterPath fold;
    fold.moveTo(80, 16);
    fold.lineTo(80, 36);
    fold.lineTo(100, 36);
    p.setBrush(QColor(210, 210, 210));
    p.drawPath(fold);
    // A heading and the report's lines.
    p.setPen(QPen(QColor(38, 96, 168), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(40, 34), QPointF(68, 34));
    p.setPen(QPen(QColor(90, 90, 90), 4, Qt::SolidLine, Qt::RoundCap));
    for (int y = 52; y <= 98; y += 12)
        p.drawLine(QPointF(40, y), QPointF(y == 98 ? 72 : 90, y));
}

}

QIcon OrvinIcon()
{
    return platform::dc::drawnIcon(draw);
}
