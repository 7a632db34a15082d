/*
 * Supplies toolbar icons by command number, from the desktop's icon theme where it has a usable
 * one and otherwise from pictures painted in code. ToolBarIcon looks up a theme name and falls
 * back to BuiltInToolBarIcon, which wraps the pixmap made by draw. That function composes each
 * picture from the shapes of Canvas, whose helpers leave their pen and brush set, so the order of
 * calls decides both what covers what and which colours apply. A command has to be in both
 * switches to have a name and a fallback.
 */
#include "viewer/shell/ToolBarIcons.h"

#include "viewer/shell/CMainFrame.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace {

constexpr int kSize = 32;
const QColor kInk(40, 40, 48);
const QColor kBlue(38, 98, 178);
const QColor kGreen(40, 140, 70);

// Pictures are drawn on a 32 x 32 grid.
class Canvas {
public:
    Canvas() : m_pixmap(kSize, kSize)
    {
        // A new pixmap has undefined content, and it must be filled before the painter starts on
        // it.
        m_pixmap.fill(Qt::transparent);
        m_painter.begin(&m_pixmap);
        m_painter.setRenderHint(QPainter::Antialiasing);
        pen(kInk, 2);
    }
    QPixmap done()
    {
        // The painter has to let go of the pixmap before it is handed out; nothing can be drawn on
        // this canvas afterwards.
        m_painter.end();
        return m_pixmap;
    }
    QPainter &p() { return m_painter; }

    void pen(const QColor &color, qreal width) { m_painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); }

    // A sheet of paper with its top right corner folded.
    void page(const QRectF &r, bool lines = false)
    {
        // The outline cuts the corner by 6 units, and the two short lines drawn after it complete
        // the flap.
        QPainterPath path;
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right() - 6, r.top());
        path.lineTo(r.right(), r.top() + 6);
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
        m_painter.setBrush(Qt::white);
        pen(kInk, 1.6);
        m_painter.drawPath(path);
        m_painter.drawLine(QPointF(r.right() - 6, r.top()), QPointF(r.right() - 6, r.top() + 6));
        m_painter.drawLine(QPointF(r.right() - 6, r.top() + 6), QPointF(r.right(), r.top() + 6));
        if (lines) {
            pen(QColor(120, 120, 130), 1.4);
            // Text lines start 10 below the top, clear of the fold, and stop 3 above the bottom: a
            // sheet from y = 3 to 27 gets them at 13, 17 and 21.
            for (qreal y = r.top() + 10; y < r.bottom() - 3; y += 4)
                m_painter.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
        }
    }

    // A magnifying glass whose lens is centred there.
    void magnifier(QPointF centre, qreal radius)
    {
        m_painter.setBrush(QColor(220, 236, 250));
        pen(kInk, 2.4);
        m_painter.drawEllipse(centre, radius, radius);
        // 0.72 is just over the cosine of 45 degrees, so the handle starts at the rim. A lens of
        // radius 6 at (19, 18) has its handle from about (23.3, 22.3) to (30.3, 29.3), still
        // inside the grid.
        const qreal d = radius * 0.72;
        pen(kInk, 4);
        m_painter.drawLine(centre + QPointF(d, d), centre + QPointF(d + 7, d + 7));
    }

    // A filled triangle pointing left (-1) or right (+1) with its tip at x.
    void triangle(qreal tipX, int direction, const QColor &color)
    {
        // The base lies 11 units behind the tip: a tip at 9 pointing left has its base at x = 20.
        const qreal back = tipX - direction * 11;
        const QPointF points[] = {{tipX, 16}, {back, 6}, {back, 26}};
        m_painter.setBrush(color);
        pen(color.darker(140), 1.2);
        m_painter.drawPolygon(points, 3);
    }

    void bar(qreal x, const QColor &color)
    {
        m_painter.setBrush(color);
        pen(color.darker(140), 1.2);
        m_painter.drawRect(QRectF(x - 2, 6, 4, 20));
    }

    // An arrow head at the tip, pointing at the given angle (degrees, y down).
    void head(QPointF tip, qreal degrees, const QColor &color)
    {
        const qreal a = degrees * M_PI / 180.0;
        // Both vectors are the pointing direction turned: back runs 7 against it, side 4.5 across
        // it. At 0 degrees the tip points right, with back (-7, 0) and side (0, 4.5); at 90 it
        // points down.
        const QPointF back(-std::cos(a) * 7, -std::sin(a) * 7);
        const QPointF side(-std::sin(a) * 4.5, std::cos(a) * 4.5);
        const QPointF points[] = {tip, tip + back + side, tip + back - side};
        m_painter.setBrush(color);
        pen(color, 1);
        m_painter.drawPolygon(points, 3);
    }

    // A vertical arrow, up (-1) or down (+1).
    void verticalArrow(qreal x, qreal from, qreal to, const QColor &color)
    {
        pen(color, 3);
        // The shaft ends 5 short of the tip, under the head that is 7 long, so its round cap does
        // not blunt the point. From 28 to 4 it stops at 9.
        m_painter.drawLine(QPointF(x, from), QPointF(x, to - (to > from ? 5 : -5)));
        head(QPointF(x, to), to > from ? 90 : -90, color);
    }

    // A circular arrow round the centre, from start over span degrees
    // (counter-clockwise as Qt counts), with its head at the end.
    void circularArrow(QPointF centre, qreal radius, qreal start, qreal span, const QColor &color)
    {
        pen(color, 3);
        m_painter.setBrush(Qt::NoBrush);
        const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        // Qt takes arc angles in sixteenths of a degree.
        m_painter.drawArc(box, static_cast<int>(start * 16), static_cast<int>(span * 16));
        const qreal end = (start + span) * M_PI / 180.0;
        // Arc angles count with y up but the canvas has y down, hence the minus on the sine.
        const QPointF tip(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
        // The tangent of a counter-clockwise arc, in y-down degrees.
        const qreal tangent = -(start + span + (span > 0 ? 90 : -90));
        head(tip, tangent, color);
    }

    void text(const QRectF &r, const QString &text, int pixelSize, const QColor &color)
    {
        QFont font;
        // A size in pixels keeps the text fitted to the grid whatever the screen's resolution;
        // points would scale with it.
        font.setPixelSize(pixelSize);
        font.setBold(true);
        m_painter.setFont(font);
        m_painter.setPen(color);
        m_painter.drawText(r, Qt::AlignCenter, text);
    }

private:
    // Declared before the painter so that it is destroyed after it; a paint device must outlive
    // its active painter.
    QPixmap m_pixmap;
    QPainter m_painter;
};

QPixmap draw(unsigned command)
{
    using namespace OrvinCommand;
    Canvas c;
    QPainter &p = c.p();
    switch (command) {
    case FileOpen: {
        p.setBrush(QColor(236, 190, 80));
        c.pen(QColor(150, 110, 30), 1.6);
        const QPointF back[] = {{3, 8}, {12, 8}, {15, 11}, {27, 11}, {27, 26}, {3, 26}};
        p.drawPolygon(back, 6);
        p.setBrush(QColor(250, 214, 110));
        // The front is painted second and covers the lower part of the back.
        const QPointF front[] = {{3, 26}, {8, 15}, {31, 15}, {27, 26}};
        p.drawPolygon(front, 4);
        break;
    }
    case FileReload:
        c.page(QRectF(5, 3, 18, 24), true);
        c.circularArrow(QPointF(22, 22), 6.5, 200, -270, kGreen);
        break;
    case FileSave:
        p.setBrush(kBlue);
        c.pen(kBlue.darker(150), 1.6);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.setBrush(QColor(200, 210, 225));
        p.drawRect(QRectF(8, 18, 16, 10));
        break;
    case FilePrint:
        c.page(QRectF(9, 2, 14, 12));
        p.setBrush(QColor(150, 150, 160));
        c.pen(kInk, 1.6);
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        // The lower sheet comes after the printer's body so that it lies over its edge, while the
        // body hides the bottom of the upper one. The lamp's outline uses the pen this call leaves
        // behind.
        c.page(QRectF(8, 20, 16, 10));
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
        break;
    case FilePrintPreview:
        c.page(QRectF(3, 2, 20, 27), true);
        c.magnifier(QPointF(19, 18), 6);
        break;
    case ZoomIn:
    case ZoomOut:
    case Zoom100:
        c.magnifier(QPointF(13, 13), 9.5);
        // The three zoom pictures share the lens. This one leaves before the strokes; the other
        // two get a horizontal stroke through the lens centre (13, 13), and the upright that makes
        // it a plus is added for ZoomIn only.
        if (command == Zoom100) {
            c.text(QRectF(4, 5, 18, 16), QStringLiteral("1:1"), 9, kInk);
            break;
        }
        c.pen(kInk, 2.6);
        p.drawLine(QPointF(8, 13), QPointF(18, 13));
        if (command == ZoomIn)
            p.drawLine(QPointF(13, 8), QPointF(13, 18));
        break;
    case EditFind:
        c.page(QRectF(2, 2, 18, 24), true);
        c.magnifier(QPointF(18, 17), 7);
        break;
    case FindUp:
    case FindDown:
        c.magnifier(QPointF(12, 13), 8);
        if (command == FindUp)
            c.verticalArrow(26, 28, 4, kBlue);
        else
            c.verticalArrow(26, 4, 28, kBlue);
        break;
    case FirstPage:
        // The bar covers x = 4 to 8, just left of the first tip at 9. LastPage is the mirror image
        // about x = 16: tips 9 and 19 become 23 and 13, the bar moves from 6 to 26.
        c.bar(6, kBlue);
        c.triangle(9, -1, kBlue);
        c.triangle(19, -1, kBlue);
        break;
    case LastPage:
        c.triangle(13, 1, kBlue);
        c.triangle(23, 1, kBlue);
        c.bar(26, kBlue);
        break;
    case TenPagesBack:
        c.triangle(4, -1, kGreen);
        c.triangle(14, -1, kGreen);
        // This base would lie at x = 35, so the pixmap's edge cuts the triangle off; TenPagesOn
        // has the same at the left.
        c.triangle(24, -1, kGreen);
        break;
    case PreviousPage:
        c.triangle(9, -1, kBlue);
        break;
    case NextPage:
        c.triangle(23, 1, kBlue);
        break;
    case TenPagesOn:
        c.triangle(8, 1, kGreen);
        c.triangle(18, 1, kGreen);
        c.triangle(28, 1, kGreen);
        break;
    case AddStickyNote: {
        p.setBrush(QColor(255, 228, 90));
        c.pen(QColor(170, 140, 20), 1.6);
        const QPointF note[] = {{4, 4}, {28, 4}, {28, 20}, {20, 28}, {4, 28}};
        p.drawPolygon(note, 5);
        p.setBrush(QColor(230, 196, 60));
        // The fold fills the inner side of the cut corner, between (28, 20) and (20, 28).
        const QPointF fold[] = {{28, 20}, {20, 20}, {20, 28}};
        p.drawPolygon(fold, 3);
        c.pen(QColor(200, 60, 40), 2.6);
        p.drawLine(QPointF(9, 12), QPointF(19, 12));
        p.drawLine(QPointF(14, 7), QPointF(14, 17));
        break;
    }
    case ViewLink:
        p.setBrush(Qt::NoBrush);
        c.pen(kInk, 3);
        p.save();
        // With the origin in the middle, the rotation turns both links about the picture's centre.
        // They overlap from -2 to 2, and without a brush both outlines stay visible there.
        p.translate(16, 16);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-14, -5, 16, 10), 5, 5);
        p.drawRoundedRect(QRectF(-2, -5, 16, 10), 5, 5);
        p.restore();
        break;
    case HeadingWindow:
        p.setBrush(Qt::white);
        c.pen(kInk, 1.6);
        p.drawRect(QRectF(3, 4, 26, 24));
        p.setBrush(QColor(200, 216, 240));
        p.drawRect(QRectF(3, 4, 10, 24));
        c.pen(kBlue, 2);
        for (qreal y : {9.0, 14.0, 19.0, 24.0})
            p.drawLine(QPointF(6, y), QPointF(y == 9.0 ? 11 : 12, y));
        c.pen(QColor(120, 120, 130), 1.4);
        for (qreal y : {9.0, 14.0, 19.0, 24.0})
            p.drawLine(QPointF(16, y), QPointF(26, y));
        break;
    case Refresh:
        c.circularArrow(QPointF(16, 16), 10, 100, 150, kGreen);
        // The same arc turned by half a circle: 100 to 250 and 280 to 430 degrees leave two gaps
        // of 30.
        c.circularArrow(QPointF(16, 16), 10, 280, 150, kGreen);
        break;
    case AppAbout:
        p.setBrush(kBlue);
        c.pen(kBlue.darker(140), 1.4);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        // The text box is the square around the circle of radius 13, which centres the letter in
        // it.
        c.text(QRectF(3, 3, 26, 26), QStringLiteral("i"), 20, Qt::white);
        break;
    default:
        // An unknown command gives a null pixmap, which BuiltInToolBarIcon turns into a null icon.
        c.done();
        return {};
    }
    return c.done();
}

// Names of the desktop's icon theme (freedesktop naming).
const char *themeName(unsigned command)
{
    using namespace OrvinCommand;
    switch (command) {
    case FileOpen: return "document-open";
    case FileReload: return "document-revert";
    case FileSave: return "document-save";
    case FilePrint: return "document-print";
    case FilePrintPreview: return "document-print-preview";
    case ZoomIn: return "zoom-in";
    case Zoom100: return "zoom-original";
    case ZoomOut: return "zoom-out";
    case EditFind: return "edit-find";
    case FindUp: return "go-up";
    case FindDown: return "go-down";
    case FirstPage: return "go-first";
    case LastPage: return "go-last";
    case TenPagesBack: return "media-seek-backward";
    case PreviousPage: return "go-previous";
    case NextPage: return "go-next";
    case TenPagesOn: return "media-seek-forward";
    case AddStickyNote: return "bookmark-new";
    case ViewLink: return "insert-link";
    case HeadingWindow: return "view-list-tree";
    case Refresh: return "view-refresh";
    case AppAbout: return "help-about";
    default: return nullptr;
    }
}

}

QIcon BuiltInToolBarIcon(unsigned command)
{
    const QPixmap picture = draw(command);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

QIcon ToolBarIcon(unsigned command)
{
    const char *name = themeName(command);
    // Without a theme name the built-in picture is not tried either, so a new command needs its
    // entry in themeName even if draw knows it.
    if (!name)
        return {};
    // A theme icon that draws nothing (an SVG without Qt's SVG support)
    // counts as missing.
    const QIcon themed = QIcon::fromTheme(QLatin1String(name));
    // An icon can be non-null and still fail to render, so a trial pixmap is asked for as well.
    if (!themed.isNull() && !themed.pixmap(16, 16).isNull())
        return themed;
    return BuiltInToolBarIcon(command);
}
