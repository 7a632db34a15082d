/*
 * Draws GDI-style text, lines, shapes, images and pages through a QPainter. Logical coordinates
 * are first turned into device positions by lpToDp, and the painter then works in the frame
 * m_base, so the mapping mode is not part of the painter's transform. Pens, brushes, colours and
 * the current position live in m_state and take effect when something is drawn, not when they are
 * selected. Between beginPath and endPath the line and shape calls collect into m_path instead of
 * painting, and strokePath accepts the path only after endPath. Text takes its own route: textOut,
 * extTextOut and drawText all end in drawChars.
 */
#include "platform/dc/DrawDc.h"

#include <QGlyphRun>
#include <QRawFont>

#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/dc/RealizedFont.h"

namespace platform::dc {

namespace {

QColor qcolor(ColorRef c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

bool in16Bits(long long v)
{
    return v >= -32768 && v <= 32767;
}

}

// The painter's transform is copied here once. The drawing calls go back to this copy, so a
// transform set on the painter later does not move the output.
DrawDc::DrawDc(QPainter &painter, const DeviceFacts &facts)
    : MeasureDc(facts), m_painter(&painter), m_base(std::make_unique<QTransform>(painter.worldTransform()))
{
}

// The base is the identity, as device units are the image's own pixels. The image is not copied
// and must outlive this object.
DrawDc::DrawDc(QImage &image)
    : MeasureDc(DeviceFacts::forImage(image)), m_ownedPainter(std::make_unique<QPainter>(&image)),
      m_painter(m_ownedPainter.get()), m_image(&image), m_base(std::make_unique<QTransform>())
{
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
}

// Relies on the member order in the class: m_ownedImage is initialised before the painter that
// opens on it, and destroyed after that painter.
DrawDc::DrawDc(std::unique_ptr<QImage> image, const DeviceFacts &facts)
    : MeasureDc(facts), m_ownedImage(std::move(image)), m_ownedPainter(std::make_unique<QPainter>(m_ownedImage.get())),
      m_painter(m_ownedPainter.get()), m_image(m_ownedImage.get()), m_base(std::make_unique<QTransform>())
{
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
}

DrawDc::~DrawDc()
{
    // Only a painter created here is ended; one passed in by the caller stays active.
    if (m_ownedPainter && m_ownedPainter->isActive())
        m_ownedPainter->end();
}

QPointF DrawDc::device(int x, int y) const
{
    Point p = lpToDp(Point{x, y});
    return QPointF(p.x, p.y);
}

// Sets the painter's pen (and brush, or none) from the selected objects.
void DrawDc::usePen(bool withBrush)
{
    const Pen &pen = m_state.pen;
    // Points arrive already in device units, so just the base transform may apply; the logical
    // mapping must not be added again.
    m_painter->setWorldTransform(*m_base);
    if (pen.style == PenStyle::Null) {
        m_painter->setPen(Qt::NoPen);
    } else {
        double widthPx = 0;
        // Only geometric pens scale with the mapping. A width of 10 at scale 0.5 gives 5 pixels; a
        // width of 3 at 0.4 gives 1.2, rounded to 1, and counts as thin. Other pens stay at 0,
        // also thin.
        if (pen.geometric && pen.width > 0)
            widthPx = std::max(1.0, std::round(std::abs(pen.width * scaleX())));
        QPen q(qcolor(pen.color));
        // Qt draws a cosmetic pen of width 0 one pixel wide whatever the transform, so thin lines
        // do not thicken or vanish in a scaled preview.
        q.setWidthF(widthPx <= 1 ? 0 : widthPx);
        q.setCosmetic(widthPx <= 1);
        PenStyle style = pen.style;
        // A simple pen has dashes only while it is thin, as in GDI; wider ones turn solid.
        if (pen.simple && widthPx > 1)
            style = PenStyle::Solid;
        QList<qreal> dashes;
        bool thin = widthPx <= 1;
        // Qt counts dash lengths in pen widths, with a hairline taken as one pixel. A geometric
        // dash {3, 1} at 5 pixels is therefore 15 on and 5 off, while the thin {18, 6} is in
        // pixels.
        switch (style) {
        case PenStyle::Solid:
        case PenStyle::Null:
            break;
        // Cosmetic patterns are GDI's in pixels; geometric ones scale with
        // the width.
        case PenStyle::Dash: dashes = thin ? QList<qreal>{18, 6} : QList<qreal>{3, 1}; break;
        case PenStyle::Dot: dashes = thin ? QList<qreal>{3, 3} : QList<qreal>{1, 1}; break;
        case PenStyle::DashDot: dashes = thin ? QList<qreal>{9, 6, 3, 6} : QList<qreal>{3, 1, 1, 1}; break;
        case PenStyle::DashDotDot:
            dashes = thin ? QList<qreal>{9, 3, 3, 3, 3, 3} : QList<qreal>{3, 1, 1, 1, 1, 1};
            break;
        }
        if (!dashes.isEmpty())
            q.setDashPattern(dashes);
        q.setCapStyle(pen.cap == PenCap::Flat ? Qt::FlatCap : pen.cap == PenCap::Square ? Qt::SquareCap : Qt::RoundCap);
        q.setJoinStyle(pen.join == PenJoin::Mitre ? Qt::MiterJoin
                       : pen.join == PenJoin::Bevel ? Qt::BevelJoin
                                                    : Qt::RoundJoin);
        // Overrides the cap chosen above: on a thin line, square or round caps would lengthen each
        // dash and eat into the gaps.
        if (thin)
            q.setCapStyle(Qt::FlatCap);
        m_painter->setPen(q);
    }
    if (withBrush && !m_state.brush.null)
        m_painter->setBrush(qcolor(m_state.brush.color));
    else
        m_painter->setBrush(Qt::NoBrush);
}

//----- text drawing

namespace {

// The characters drawChars leaves out: blanks and control codes.
bool notDrawn(QChar ch)
{
    static const std::vector<bool> table = [] {
        std::vector<bool> t(0x10000);
        // The counter is wider than 16 bits, since a char16_t would wrap to 0 before reaching the
        // limit and the loop would not end.
        for (char32_t u = 0; u < 0x10000; ++u)
            t[u] = QChar::isSpace(u) || u < 0x20;
        return t;
    }();
    return table[ch.unicode()];
}

}

// Decodes the bytes, works out a pixel position for each character, shifts the whole line by the
// text alignment, then paints background, glyphs, underline and strike-out in that order. advances
// is null for the font's own widths; otherwise it must hold one entry per byte.
bool DrawDc::drawChars(int x, int y, std::string_view bytes, const int *advances)
{
    const RealizedFont &rf = realized();
    // Working space kept from call to call: a page draws thousands of runs.
    thread_local std::vector<int> starts;
    thread_local std::vector<double> pos;
    thread_local QList<quint32> indexes;
    thread_local QList<QPointF> places;
    if (!m_run)
        m_run = std::make_unique<QGlyphRun>();
    QGlyphRun &run = *m_run;
    thread_local std::u16string text;
    // The byte offset of each character is needed only to match per-byte advances to characters.
    rf.decode(bytes, text, advances ? &starts : nullptr);
    const qsizetype n = qsizetype(text.size());
    // One entry more than there are characters: the last holds the width of the whole line, and
    // stays 0 for empty text.
    pos.assign(size_t(n) + 1, 0.0);
    if (advances) {
        // Positions follow the logical advances, each converted from its
        // running sum so that rounding does not accumulate.
        double sx = std::abs(scaleX());
        // Advances 7, 7, 7 at scale 0.5 give sums 7, 14, 21 and positions 4, 7, 11; rounding each
        // step alone would end at 12.
        long long logical = 0;
        for (qsizetype i = 0; i < n; ++i) {
            // A character owns the bytes up to the start of the next one, so a two-byte character
            // takes the sum of both its entries.
            size_t from = size_t(starts[size_t(i)]);
            size_t to = i + 1 < n ? size_t(starts[size_t(i + 1)]) : bytes.size();
            pos[size_t(i)] = std::round(logical * sx);
            for (size_t b = from; b < to; ++b)
                logical += advances[b];
        }
        pos[size_t(n)] = std::round(logical * sx);
    } else {
        // The font's advances are summed without scaleX, as they are taken to be device pixels
        // already.
        long long device = 0;
        for (qsizetype i = 0; i < n; ++i) {
            pos[size_t(i)] = double(device);
            device += rf.advance(QChar(text[size_t(i)]));
        }
        pos[size_t(n)] = double(device);
    }
    double total = pos[size_t(n)];

    unsigned align = m_state.textAlign;
    double x0 = 0;
    // The whole mask is compared, and before TA_RIGHT, because TA_CENTER includes the TA_RIGHT
    // bit; a plain bit test would take centred text for right-aligned. A width of 15 shifts by -7.
    if ((align & TA_CENTER) == TA_CENTER)
        x0 = -std::trunc(total / 2);
    else if (align & TA_RIGHT)
        x0 = -total;
    double base = 0;
    // The same overlap holds for TA_BASELINE and TA_BOTTOM. With neither set, the point is the top
    // of the cell and the baseline lies one ascent below it.
    if ((align & TA_BASELINE) == TA_BASELINE)
        base = 0;
    else if (align & TA_BOTTOM)
        base = -rf.descentPx();
    else
        base = rf.ascentPx();

    QPainter &p = *m_painter;
    // Turned or slanted text is drawn in a turned frame of its own; other
    // text is placed on the device's frame, so that line after line leaves
    // the painter's state as it is.
    const bool ownFrame = m_state.font.escapement != 0 || rf.fakeItalic();
    QPointF at(0, 0); // the text's origin in the painter's frame
    if (ownFrame) {
        p.save();
        p.setWorldTransform(*m_base);
        // The reference point becomes the origin before the rotation, so the text turns about that
        // point and not about the corner of the page.
        p.translate(device(x, y));
        // Escapement is counter-clockwise on the page; device y runs down.
        if (m_state.font.escapement != 0)
            p.rotate(-m_state.font.escapement / 10.0);
    } else {
        if (p.worldTransform() != *m_base)
            p.setWorldTransform(*m_base);
        at = device(x, y);
    }
    x0 += at.x();
    base += at.y();
    // Has to come before the glyphs, which it would otherwise cover. The cell is as wide as the
    // sum of the advances, blanks included.
    if (m_state.bkMode == BkMode::Opaque)
        p.fillRect(QRectF(x0, base - rf.ascentPx(), total, rf.heightPx()), qcolor(m_state.bkColor));
    // The null test is needed as well as the colour test: m_textPenColor starts at 0, which is
    // itself a valid colour, black.
    if (!m_textPen || m_textPenColor != m_state.textColor) {
        m_textPen = std::make_unique<QPen>(qcolor(m_state.textColor));
        m_textPenColor = m_state.textColor;
    }
    p.setPen(*m_textPen);
    bool fontSet = false; // the painter's font serves only characters without a glyph
    // Characters go out in runs of glyphs of one font, each at its own
    // position: one drawing call per run instead of per character.
    indexes.clear();
    places.clear();
    // Read again in flush, after further glyphs have been looked up, so the reference returned by
    // rf.glyph must stay valid through the loop.
    const RealizedFont::Glyph *runGlyph = nullptr; // the run's first
    // Draws the collected run and empties the lists; calling it with nothing collected does no
    // harm, so callers need not check.
    auto flush = [&] {
        if (indexes.empty())
            return;
        run.setRawFont(runGlyph->font);
        run.setGlyphIndexes(indexes);
        run.setPositions(places);
        if (rf.fakeItalic()) {
            p.save();
            p.translate(x0, base);
            // Qt adds -0.2 * y to x, and y is negative above the baseline: a point 10 pixels up
            // moves 2 to the right, while the baseline stays put.
            p.shear(-0.2, 0);
            // The bound is inclusive: 0 draws the run once, 2 draws it three times, each copy one
            // pixel further right to thicken the strokes.
            for (int k = 0; k <= rf.fakeBoldPx(); ++k)
                p.drawGlyphRun(QPointF(k, 0), run);
            p.restore();
        } else {
            for (int k = 0; k <= rf.fakeBoldPx(); ++k)
                p.drawGlyphRun(QPointF(x0 + k, base), run);
        }
        // The run lets go of the lists, so that they keep their room.
        run.setGlyphIndexes({});
        run.setPositions({});
        indexes.clear();
        places.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch(text[size_t(i)]);
        if (notDrawn(ch))
            continue;
        const RealizedFont::Glyph &g = rf.glyph(ch);
        if (g.ok) {
            // The empty test must come first, as runGlyph is null until the first glyph with an
            // index has been met.
            if (indexes.empty() || g.run != runGlyph->run) {
                flush();
                runGlyph = &g;
            }
            indexes.push_back(g.index);
            places.push_back(QPointF(pos[size_t(i)], 0) + g.offset);
            continue;
        }
        // Whatever was collected goes out before the single character, which keeps the painting
        // order of the text and starts a new run after it.
        flush();
        if (!fontSet) {
            p.setFont(rf.font());
            fontSet = true;
        }
        if (rf.fakeItalic()) {
            p.save();
            // The origin moves to this character's place on the baseline, so that the slant leaves
            // its position alone.
            p.translate(x0 + pos[size_t(i)], base);
            p.shear(-0.2, 0);
            for (int k = 0; k <= rf.fakeBoldPx(); ++k)
                p.drawText(QPointF(k, 0), QString(ch));
            p.restore();
            continue;
        }
        for (int k = 0; k <= rf.fakeBoldPx(); ++k)
            p.drawText(QPointF(x0 + pos[size_t(i)] + k, base), QString(ch));
    }
    // The loop draws a run only when the next one begins, so the last is still waiting here.
    flush();
    // One bar over the full width, centred on the underline position, so blanks are underlined too
    // although no glyph is drawn for them.
    if (m_state.font.underline)
        p.fillRect(QRectF(x0, base + rf.underlinePos() - rf.lineWidth() / 2, total, rf.lineWidth()),
                   qcolor(m_state.textColor));
    if (m_state.font.strikeOut)
        p.fillRect(QRectF(x0, base - rf.strikeOutPos() - rf.lineWidth() / 2, total, rf.lineWidth()),
                   qcolor(m_state.textColor));
    if (ownFrame)
        p.restore();
    return true;
}

bool DrawDc::textOut(int x, int y, std::string_view bytes)
{
    return drawChars(x, y, bytes, nullptr);
}

bool DrawDc::extTextOut(int x, int y, std::string_view bytes, std::span<const int> advances)
{
    if (advances.empty())
        return drawChars(x, y, bytes, nullptr);
    // drawChars reads one advance for each byte without a bound of its own, so a shorter list must
    // be refused here. Extra entries are ignored.
    if (advances.size() < bytes.size())
        return false;
    return drawChars(x, y, bytes, advances.data());
}

// Aligns in device pixels and goes back to logical units for drawChars. Between 100 and 300,
// centred text 80 pixels wide starts at (100 + 300 - 80) / 2 = 160. The height returned is
// logical, not in pixels.
int DrawDc::drawText(const Rect &rect, std::string_view bytes, unsigned flags)
{
    Size extent = textExtent(bytes);
    Point a = lpToDp(Point{rect.left, rect.top}), b = lpToDp(Point{rect.right, rect.bottom});
    // The mapping may flip an axis, so the smaller device value is taken as left or top whichever
    // corner it came from.
    int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    Size dev = lpToDpSize(extent);
    int dx = left;
    if (flags & DT_RIGHT)
        dx = right - dev.cx;
    else if (flags & DT_CENTER)
        dx = (left + right - dev.cx) / 2;
    int dy = top;
    if (flags & DT_BOTTOM)
        dy = bottom - dev.cy;
    else if (flags & DT_VCENTER)
        dy = (top + bottom - dev.cy) / 2;
    // Place the text by its device top-left corner, unrotated.
    Point at = dpToLp(Point{dx, dy});
    // The point computed above is the top-left corner, so the caller's alignment is set aside for
    // this one call and put back after it.
    unsigned savedAlign = setTextAlign(TA_LEFT | TA_TOP);
    LogFont font = m_state.font;
    int escapement = font.escapement;
    // Set directly in the state, where drawChars looks for it; both the escapement and the
    // alignment must be restored before returning.
    m_state.font.escapement = 0;
    drawChars(at.x, at.y, bytes, nullptr);
    m_state.font.escapement = escapement;
    setTextAlign(savedAlign);
    return extent.cy;
}

//----- pens and brushes

Pen DrawDc::selectPen(const Pen &pen)
{
    Pen previous = m_state.pen;
    m_state.pen = pen;
    return previous;
}

Brush DrawDc::selectBrush(const Brush &brush)
{
    Brush previous = m_state.brush;
    m_state.brush = brush;
    return previous;
}

//----- lines and shapes

Point DrawDc::moveTo(int x, int y)
{
    Point previous = m_state.position;
    // The position is kept in logical units and converted when a line is drawn, so it follows a
    // change of mapping made in between.
    m_state.position = {x, y};
    if (inOpenPath())
        m_path->moveTo(device(x, y));
    return previous;
}

bool DrawDc::lineTo(int x, int y)
{
    // The start point must be taken before the position is overwritten on the next line.
    QPointF from = device(m_state.position.x, m_state.position.y), to = device(x, y);
    m_state.position = {x, y};
    if (inOpenPath()) {
        // A path begun without moveTo starts at the current position; Qt would otherwise start it
        // at (0, 0).
        if (m_path->elementCount() == 0)
            m_path->moveTo(from);
        m_path->lineTo(to);
        return true;
    }
    usePen(false);
    m_painter->drawLine(from, to);
    return true;
}

bool DrawDc::polyline(std::span<const Point> points)
{
    // No points counts as success with nothing to draw, a single point as failure. The current
    // position is neither used nor changed.
    if (points.size() < 2)
        return points.empty();
    QPolygonF poly;
    for (const Point &pt : points)
        poly << device(pt.x, pt.y);
    if (inOpenPath()) {
        m_path->moveTo(poly.first());
        for (qsizetype i = 1; i < poly.size(); ++i)
            m_path->lineTo(poly.at(i));
        return true;
    }
    usePen(false);
    m_painter->drawPolyline(poly);
    return true;
}

bool DrawDc::polygon(std::span<const Point> points)
{
    if (points.size() < 2)
        return false;
    QPolygonF poly;
    for (const Point &pt : points)
        poly << device(pt.x, pt.y);
    if (inOpenPath()) {
        m_path->addPolygon(poly);
        // addPolygon leaves the outline open, so the closing side is added here, giving a join at
        // the first point instead of two caps.
        m_path->closeSubpath();
        return true;
    }
    usePen(true);
    m_painter->drawPolygon(poly);
    return true;
}

bool DrawDc::rectangle(int left, int top, int right, int bottom)
{
    // A mirrored mapping can swap the edges, hence normalized. Device edges 10 and 20 become a
    // rectangle 9 wide, with the outline running from 10 to 19; an empty box is held at 0 rather
    // than -1.
    Rect d = lpToDp(Rect{left, top, right, bottom}).normalized();
    // GDI leaves out the right and bottom edges.
    QRectF r(d.left, d.top, std::max(0, d.width() - 1), std::max(0, d.height() - 1));
    if (inOpenPath()) {
        m_path->addRect(r);
        return true;
    }
    usePen(true);
    m_painter->drawRect(r);
    return true;
}

bool DrawDc::ellipse(int left, int top, int right, int bottom)
{
    Rect d = lpToDp(Rect{left, top, right, bottom}).normalized();
    QRectF r(d.left, d.top, std::max(0, d.width() - 1), std::max(0, d.height() - 1));
    if (inOpenPath()) {
        m_path->addEllipse(r);
        return true;
    }
    usePen(true);
    m_painter->drawEllipse(r);
    return true;
}

void DrawDc::fillRect(const Rect &rect, const Brush &brush)
{
    if (brush.null)
        return;
    fillSolidRect(rect, brush.color);
}

void DrawDc::fillSolidRect(const Rect &rect, ColorRef color)
{
    // The full width and height are used, without the pixel that rectangle takes off, because
    // there is no outline. Fills go straight to the painter even while a path is open.
    Rect d = lpToDp(rect).normalized();
    m_painter->setWorldTransform(*m_base);
    m_painter->fillRect(QRect(d.left, d.top, d.width(), d.height()), qcolor(color));
}

bool DrawDc::arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    // The range is tested twice, since a logical value that fits may leave the range once scaled
    // to device units.
    for (int v : {left, top, right, bottom, xStart, yStart, xEnd, yEnd})
        if (!in16Bits(v))
            return false;
    Rect d = lpToDp(Rect{left, top, right, bottom});
    Point s = lpToDp(Point{xStart, yStart}), e = lpToDp(Point{xEnd, yEnd});
    for (long long v : {d.left, d.top, d.right, d.bottom, s.x, s.y, e.x, e.y})
        if (!in16Bits(v))
            return false;
    d = d.normalized();
    // Half the distance between the outermost pixel centres: a box 21 pixels wide has a radius of
    // 10. A box one pixel wide or high gives 0 and would divide by zero below, so it returns
    // early, drawing nothing but reporting success.
    double rx = (d.width() - 1) / 2.0, ry = (d.height() - 1) / 2.0;
    if (rx <= 0 || ry <= 0)
        return true;
    double cx = d.left + rx, cy = d.top + ry;
    // Angles of the radials on the page (device y runs down), as
    // parameters of the ellipse.
    auto angleOf = [&](Point p) {
        // Dividing by the radii turns the direction into the ellipse parameter that Qt expects.
        // With rx 10 and ry 5, a point 10 right of and 5 above the centre gives 45 degrees.
        double a = std::atan2(-(p.y - cy) / ry, (p.x - cx) / rx) * 180.0 / M_PI;
        return a;
    };
    double a0 = angleOf(s), a1 = angleOf(e);
    double sweep = a1 - a0;
    // Keeps the direction counter-clockwise: from 90 to 0 degrees is -90, which becomes 270. A
    // sweep of 0 becomes a full turn.
    while (sweep <= 0)
        sweep += 360.0;
    if (s == e)
        sweep = 360.0;
    QRectF box(d.left, d.top, 2 * rx, 2 * ry);
    QPainterPath path;
    // Moves to the start of the arc first; arcTo alone would draw a line to it from the path's
    // current point.
    path.arcMoveTo(box, a0);
    path.arcTo(box, a0, sweep);
    if (inOpenPath()) {
        m_path->addPath(path);
        return true;
    }
    usePen(false);
    m_painter->drawPath(path);
    return true;
}

bool DrawDc::setPixel(int x, int y, ColorRef color)
{
    Point d = lpToDp(Point{x, y});
    m_painter->setWorldTransform(*m_base);
    // One unit of the device frame, so under a scaled base transform it may cover more or less
    // than one real pixel.
    m_painter->fillRect(QRect(d.x, d.y, 1, 1), qcolor(color));
    return true;
}

//----- paths

bool DrawDc::beginPath()
{
    // Replaces any earlier path, whether open or ended, without drawing it.
    m_path = std::make_unique<QPainterPath>();
    m_pathState = PathState::Open;
    return true;
}

bool DrawDc::closeFigure()
{
    if (!inOpenPath())
        return false;
    m_path->closeSubpath();
    return true;
}

bool DrawDc::endPath()
{
    if (!inOpenPath())
        return false;
    // From here on, line and shape calls paint directly again, while the ended path waits for
    // strokePath or abortPath.
    m_pathState = PathState::Closed;
    return true;
}

bool DrawDc::strokePath()
{
    if (m_pathState != PathState::Closed || !m_path)
        return false;
    // The pen is the one selected now, not when the figures were added, whereas the points were
    // fixed in device units at that time. Passing false clears the brush, so drawPath does not
    // fill the figures.
    usePen(false);
    m_painter->drawPath(*m_path);
    abortPath();
    return true;
}

void DrawDc::abortPath()
{
    m_path.reset();
    m_pathState = PathState::None;
}

//----- images

bool DrawDc::stretchImage(const QImage &image, const Rect &dest)
{
    if (image.isNull())
        return false;
    Rect d = lpToDp(dest).normalized();
    if (d.width() == 0 || d.height() == 0)
        return false;
    m_painter->setWorldTransform(*m_base);
    // GDI's default stretch mode keeps whole source pixels.
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter->drawImage(QRectF(d.left, d.top, d.width(), d.height()), image);
    return true;
}

//----- off-screen devices and raster operations

std::unique_ptr<DrawDc> DrawDc::createCompatible(int widthPx, int heightPx) const
{
    if (widthPx <= 0 || heightPx <= 0)
        return nullptr;
    auto image = std::make_unique<QImage>(widthPx, heightPx, QImage::Format_RGB32);
    // QImage reports a failed allocation as a null image, and a painter could not be opened on
    // that.
    if (image->isNull())
        return nullptr;
    // A new QImage holds undefined pixels. White is also the neutral value for blitAnd: where
    // nothing is drawn, the destination stays as it is.
    image->fill(Qt::white);
    // The reverse of the conversion in DeviceFacts::forImage: 96 / 0.0254 is stored as 3780.
    image->setDotsPerMeterX(int(std::lround(m_facts.logPixelsX / 0.0254)));
    image->setDotsPerMeterY(int(std::lround(m_facts.logPixelsY / 0.0254)));
    DeviceFacts facts = m_facts;
    facts.printer = false;
    facts.horzRes = facts.physicalWidth = widthPx;
    facts.vertRes = facts.physicalHeight = heightPx;
    facts.physicalOffsetX = facts.physicalOffsetY = 0;
    // Plain new, because make_unique cannot reach the private constructor. Only the mapping fields
    // below are copied; font, pen, brush and colours have to be selected on the new device.
    std::unique_ptr<DrawDc> dc(new DrawDc(std::move(image), facts));
    // The mapping of this device; the bitmap's own pixel origin.
    dc->m_state.mapMode = m_state.mapMode;
    dc->m_state.windowExt = m_state.windowExt;
    dc->m_state.viewportExt = m_state.viewportExt;
    dc->m_state.windowOrg = m_state.windowOrg;
    return dc;
}

bool DrawDc::blitAnd(int x, int y, int width, int height, const DrawDc &source, int xSrc, int ySrc)
{
    if (!source.m_image)
        return false;
    const auto end = [](int from, int length) {
        // Adds in 64 bits and clamps, as an int sum past INT_MAX would be undefined behaviour.
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(from) + length, INT_MIN, INT_MAX));
    };
    Rect d = lpToDp(Rect{x, y, end(x, width), end(y, height)}).normalized();
    // Converted with the source's own mapping, which may differ from this one.
    Rect s = source.lpToDp(Rect{xSrc, ySrc, end(xSrc, width), end(ySrc, height)}).normalized();
    if (d.width() == 0 || d.height() == 0)
        return true;
    QPainter &p = *m_painter;
    // The save and restore keep the composition mode from leaking into later drawing calls.
    p.save();
    p.setWorldTransform(*m_base);
    QPaintEngine *engine = p.paintEngine();
    // Engines without raster operations multiply instead. That equals AND where the source is pure
    // black or white: 255 keeps the destination and 0 gives 0. In between they differ: 128 with
    // 128 gives 128 by AND but about 64 by multiplying.
    if (engine && engine->hasFeature(QPaintEngine::RasterOpModes))
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    else
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
    // The source rectangle takes its size from the destination, so pixels are copied one to one
    // and never stretched; s supplies only the corner.
    p.drawImage(QRect(d.left, d.top, d.width(), d.height()), *source.m_image,
                QRect(s.left, s.top, d.width(), d.height()));
    p.restore();
    return true;
}

//----- pages

bool DrawDc::newPage(int paperCode, int orientation)
{
    // Images and widgets are not paged devices, so the cast gives null and the call fails before
    // anything changes.
    auto *paged = dynamic_cast<QPagedPaintDevice *>(m_painter->device());
    if (!paged)
        return false;
    // Size and orientation must be set before newPage, which starts the sheet with them. Other
    // codes leave the setting alone.
    if (paperCode == 9 || paperCode == 8)
        paged->setPageSize(QPageSize(paperCode == 9 ? QPageSize::A4 : QPageSize::A3));
    if (orientation == 1 || orientation == 2)
        paged->setPageOrientation(orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
    if (!paged->newPage())
        return false;
    // Read back from the device, since the new sheet may differ in size and printable area;
    // resolution and printer flag carry over.
    m_facts = DeviceFacts::forPaged(*paged, m_facts.logPixelsX, m_facts.printer);
    return true;
}

}
