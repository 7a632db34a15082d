// Measuring and drawing of formula elements on a device context. All
// geometry is logical units, y up; every element is placed around the
// axis y0 = rect bottom + axis that its group hands it.
#include "viewer/typeset/CRKEquation.h"

#include "platform/dc/DeviceFacts.h"
#include "platform/dc/DrawDc.h"
#include "platform/dc/MeasureDc.h"
#include "platform/sjis/Sjis.h"

#include <algorithm>
#include <array>

using platform::dc::DrawDc;
using platform::dc::LogFont;
using platform::dc::MeasureDc;

namespace {

// Lays out formulas in two passes. Measuring works from the inside out: an element asks its parts
// for their sizes and returns a box, and where needed its axis height above the bottom and its
// extent above the axis. Drawing goes from the outside in: a group hands its elements one shared
// axis, and an element measures its nested groups again to place them around it. Because scripts
// and right delimiters are set back from the right edge of the rect, Draw needs a rect as wide as
// the one measured on the same device context. Text positions are top-left corners, so that text
// alignment must be set first, as CRKEquations::Draw does.
const char kSymbolFace[] = "Symbol";

// A length of n hundredths of a millimetre in logical units, through device
// pixels as the framework's HIMETRIC conversion does.
int DX(const MeasureDc &dc, int n)
{
    // The result is rounded to the device's pixels, so two halves converted separately may not add
    // up to the converted whole.
    return dc.himetricToLp({n, n}).cx;
}

int DY(const MeasureDc &dc, int n)
{
    return dc.himetricToLp({n, n}).cy;
}

// Selects a font for one drawing step and puts the previous one back.
class FontScope {
public:
    // Selects the font at once and keeps the one it replaces. The scope must end before drawing
    // that expects the earlier font, which is why callers wrap it in a block of its own.
    FontScope(DrawDc &dc, int height, int width, unsigned char charSet, const std::string &face, bool italic = false)
        : m_dc(dc)
    {
        LogFont font;
        font.height = height;
        font.width = width;
        font.weight = platform::dc::FW_NORMAL;
        font.italic = italic ? 1 : 0;
        font.charSet = charSet;
        font.setFaceName(face);
        m_previous = dc.selectFont(font);
    }
    ~FontScope() { m_dc.selectFont(m_previous); }
    FontScope(const FontScope &) = delete;
    FontScope &operator=(const FontScope &) = delete;

private:
    DrawDc &m_dc;
    LogFont m_previous;
};

class PenScope {
public:
    PenScope(DrawDc &dc, int width) : m_dc(dc)
    {
        m_previous = dc.selectPen(platform::dc::Pen::create(platform::dc::PenStyle::Solid, width, 0));
    }
    ~PenScope() { m_dc.selectPen(m_previous); }
    // Replaces the pen without touching m_previous, so the destructor still restores the pen that
    // was selected before the scope, however often the width changes.
    void change(int width) { m_dc.selectPen(platform::dc::Pen::create(platform::dc::PenStyle::Solid, width, 0)); }
    PenScope(const PenScope &) = delete;
    PenScope &operator=(const PenScope &) = delete;

private:
    DrawDc &m_dc;
    platform::dc::Pen m_previous;
};

// A list of elements laid side by side as one group.
struct ListLayout {
    int width = 0;
    int height = 0;
    int axis = 0;
    std::vector<int> widths;
};

// Takes two passes, because no height can be known until the highest axis is. Parts with axis 10
// and above 10, and axis 30 and above 12, give axis 30 and height max(30 + 10, 30 + 12) = 42.
// Widths simply add up. An empty list yields zeros.
ListLayout LayoutList(MeasureDc &dc, const CRKElementList &list)
{
    ListLayout l;
    std::vector<CRKEquationMetrics> parts;
    parts.reserve(list.size());
    for (const auto &e : list) {
        parts.push_back(e->Metrics(dc));
        l.axis = std::max(l.axis, parts.back().axis);
    }
    l.widths.reserve(list.size());
    for (const auto &m : parts) {
        l.height = std::max(l.height, l.axis + m.above);
        l.width += m.rect.Width();
        l.widths.push_back(m.rect.Width());
    }
    return l;
}

// Passes the same bottom and axis to the whole row, so elements of different heights line up on
// one axis. The layout must come from this same list, since its widths are read by index.
void DrawList(DrawDc &dc, const CRKElementList &list, const ListLayout &l, int left, const CRKRect &rect, int axis)
{
    int x = left;
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->Draw(dc, CRKRect(x, rect.top, x + l.widths[i], rect.bottom), axis);
        x += l.widths[i];
    }
}

// Draws a list as one group with its left at `left` and its bottom at `bottom`.
void DrawListAt(DrawDc &dc, const CRKElementList &list, int left, int bottom)
{
    MeasureDc &m = dc;
    const ListLayout l = LayoutList(m, list);
    DrawList(dc, list, l, left, CRKRect(left, bottom + l.height, left + l.width, bottom), l.axis);
}

// Draws a group with its own axis height, its box's left and bottom given.
void DrawGroupAt(DrawDc &dc, const CRKEquation &group, int left, int bottom)
{
    const CRKEquationMetrics m = group.Metrics(dc);
    group.Draw(dc, CRKRect(left, bottom + m.rect.Height(), left + m.rect.Width(), bottom), m.axis);
}

// Puts the axis at half height, for elements that are symmetric about it.
CRKEquationMetrics Plain(const CRKRect &r)
{
    return {r, r.Height() / 2, r.Height() / 2};
}

// Built on first use and shared from then on, so whoever selects a font here has to put the
// previous one back.
MeasureDc &ScreenDc()
{
    // Never destroyed: its fonts must not outlive the application object.
    static MeasureDc *dc = new MeasureDc(platform::dc::DeviceFacts::screen());
    return *dc;
}

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The Symbol font pieces of tall delimiters: top, middle, extension, bottom.
struct Pieces {
    unsigned char top, middle, extension, bottom;
};
constexpr std::array<Pieces, 5> kLeftPieces = {{
    {0, 0, 0, 0},
    {0xE9, 0xEA, 0xEA, 0xEB},
    {0xEC, 0xED, 0xEF, 0xEE},
    {0xE6, 0xE7, 0xE7, 0xE8},
    {0xEA, 0xEA, 0xEA, 0xEA},
}};
constexpr std::array<Pieces, 5> kRightPieces = {{
    {0, 0, 0, 0},
    {0xF9, 0xFA, 0xFA, 0xFB},
    {0xFC, 0xFD, 0xEF, 0xFE},
    {0xF6, 0xF7, 0xF7, 0xF8},
    {0xFA, 0xFA, 0xFA, 0xFA},
}};
constexpr std::array<char, 5> kLeftGlyphs = {0, '[', '{', '(', '|'};
constexpr std::array<char, 5> kRightGlyphs = {0, ']', '}', ')', '|'};

} // namespace

// Rounds height / size to the nearest count and shares the height out among the pieces. A brace of
// height 48 at size 12 gives 4, raised to 5 so that one piece is the exact middle, and a piece
// height of 48 / 5 = 9.6, rounded to 10.
int EquationDelimiterPieces(int height, int size, int code, int *pieceHeight)
{
    // A size of 0 (scripts of a tiny font) counts as one piece.
    int n = size > 0 ? static_cast<int>(static_cast<double>(height) / size + 0.5) : 1;
    if (code == EQ_DELIM_BRACE && n % 2 == 0)
        n += 1;
    // A delimiter less than half a size high rounds to 0, which would divide by zero below.
    if (n < 1)
        n = 1;
    if (pieceHeight)
        *pieceHeight = static_cast<int>(static_cast<double>(height) / n + 0.5);
    return n;
}

//----- element base

CRKEquationMetrics CRKEquationCore::Metrics(MeasureDc &dc) const
{
    return Plain(Measure(dc));
}

//----- scripts

int CRKEquationAlign::GetWidth(MeasureDc &dc) const
{
    if (IsEmpty())
        return 0;
    return std::max(LayoutList(dc, m_superscripts).width, LayoutList(dc, m_subscripts).width);
}

void CRKEquationAlign::Draw(DrawDc &dc, const CRKRect &rect) const
{
    // Superscripts hang from the top of the rect while subscripts stand on its bottom. Neither row
    // changes the height of the element that carries it.
    if (!m_superscripts.empty()) {
        MeasureDc &m = dc;
        const ListLayout l = LayoutList(m, m_superscripts);
        DrawList(dc, m_superscripts, l, rect.left, CRKRect(rect.left, rect.top, rect.left + l.width, rect.top - l.height),
                 l.axis);
    }
    if (!m_subscripts.empty())
        DrawListAt(dc, m_subscripts, rect.left, rect.bottom);
}

//----- group

CRKEquationMetrics CRKEquation::Metrics(MeasureDc &dc) const
{
    const ListLayout l = LayoutList(dc, m_elements);
    int width = l.width;
    if (m_leftDelimiter != EQ_DELIM_NONE)
        width += l.height / 4;
    if (m_rightDelimiter != EQ_DELIM_NONE)
        width += l.height / 4;
    width += m_scripts.GetWidth(dc);
    return {CRKRect(0, l.height, width, 0), l.axis, l.height - l.axis};
}

CRKRect CRKEquation::Measure(MeasureDc &dc) const
{
    return Metrics(dc).rect;
}

// Gives the same axis as Metrics, without working out widths and heights.
int CRKEquation::GetAxisHeight(MeasureDc &dc) const
{
    int axis = 0;
    for (const auto &e : m_elements)
        axis = std::max(axis, e->Metrics(dc).axis);
    return axis;
}

void CRKEquation::Draw(DrawDc &dc, const CRKRect &rect, int axis) const
{
    MeasureDc &m = dc;
    const ListLayout l = LayoutList(m, m_elements);
    const int sw = m_scripts.GetWidth(dc);
    const int h = l.height;
    // The rect may belong to a taller row, so the group's own bottom is found from the axis. With
    // rect.bottom 0, axis 30, own axis 10 and height 20, the delimiters and scripts span 20 to 40
    // instead of starting at 0.
    const int yb = rect.bottom + axis - l.axis;
    const int yt = yb + h;
    int x = rect.left;
    if (m_leftDelimiter != EQ_DELIM_NONE) {
        DrawLeftDelimiter(dc, CRKRect(x, yt, x + h / 4, yb));
        x += h / 4;
    }
    DrawList(dc, m_elements, l, x, rect, axis);
    // Set back from the right edge, with the scripts outside the delimiter. A rect wider than
    // measured would leave a gap before it.
    if (m_rightDelimiter != EQ_DELIM_NONE)
        DrawRightDelimiter(dc, CRKRect(rect.right - sw - h / 4, yt, rect.right - sw, yb));
    m_scripts.Draw(dc, CRKRect(rect.right - sw, yt, rect.right, yb));
}

void CRKEquation::DrawLeftDelimiter(DrawDc &dc, const CRKRect &cell) const
{
    DrawDelimiter(dc, cell, m_leftDelimiter, true);
}

void CRKEquation::DrawRightDelimiter(DrawDc &dc, const CRKRect &cell) const
{
    DrawDelimiter(dc, cell, m_rightDelimiter, false);
}

void CRKEquation::DrawDelimiter(DrawDc &dc, const CRKRect &cell, int code, bool left) const
{
    // The code indexes the glyph tables below, so values outside them must stop here.
    if (code <= EQ_DELIM_NONE || code > EQ_DELIM_BAR)
        return;
    int g = 0;
    const int n = EquationDelimiterPieces(cell.Height(), m_size, code, &g);

    // A left piece is aligned to the right of its cell and a right piece to the left, so both
    // stand against the content. Clipping is off so that a glyph larger than the cell is not cut.
    auto put = [&](int top, unsigned char byte) {
        const std::string text(1, static_cast<char>(byte));
        if (left)
            dc.drawText({cell.left, top, cell.right, cell.bottom}, text,
                        platform::dc::DT_RIGHT | platform::dc::DT_NOCLIP);
        else
            dc.textOut(cell.left, top, text);
    };

    // One piece is an ordinary character in the equation face; taller delimiters are stacked from
    // Symbol font pieces.
    if (n == 1) {
        FontScope font(dc, -g, 0, platform::dc::SHIFTJIS_CHARSET, DefaultEquationFace());
        put(cell.top, static_cast<unsigned char>(left ? kLeftGlyphs[code] : kRightGlyphs[code]));
        return;
    }
    const Pieces &p = left ? kLeftPieces[code] : kRightPieces[code];
    FontScope font(dc, -g, 0, platform::dc::SYMBOL_CHARSET, kSymbolFace);
    for (int i = 0; i < n; ++i) {
        unsigned char byte = p.extension;
        if (i == 0)
            byte = p.top;
        else if (i == n - 1)
            byte = p.bottom;
        else if (n % 2 == 1 && i == n / 2)
            byte = p.middle;
        // The last piece is placed from the bottom, so rounding of g cannot move the foot. For
        // height 50 in 4 pieces g is 13: the first three start 0, 13 and 26 below the top, the
        // last at 37 rather than 39, overlapping its neighbour a little.
        put(i == n - 1 ? cell.bottom + g : cell.top - g * i, byte);
    }
}

//----- text

CRKRect CRKEquationString::Measure(MeasureDc &dc) const
{
    int width = 0;
    for (size_t i = 0; i < m_text.size(); ++i) {
        if (platform::sjis::isLeadByte(static_cast<unsigned char>(m_text[i]))) {
            width += m_size;
            ++i;
        } else {
            width += m_size / 2;
        }
    }
    return CRKRect(0, m_size, width + m_scripts.GetWidth(dc), 0);
}

void CRKEquationString::Draw(DrawDc &dc, const CRKRect &rect, int axis) const
{
    const int y0 = rect.bottom + axis;
    const int s = m_size;
    {
        // Every character on its own, so equation text is evenly spaced.
        FontScope font(dc, s, s / 2, platform::dc::SHIFTJIS_CHARSET, m_faceName);
        int x = rect.left;
        for (size_t i = 0; i < m_text.size(); ++i) {
            const bool wide = platform::sjis::isLeadByte(static_cast<unsigned char>(m_text[i]));
            // A lead byte at the very end has no trail byte, so one byte is passed, though it
            // still advances by a full width as in Measure.
            const size_t length = wide && i + 1 < m_text.size() ? 2 : 1;
            dc.textOut(x, y0 + s / 2, std::string_view(m_text).substr(i, length));
            x += wide ? s : s / 2;
            i += wide ? 1 : 0;
        }
    }
    const int sw = m_scripts.GetWidth(dc);
    m_scripts.Draw(dc, CRKRect(rect.right - sw, y0 + s / 2, rect.right, y0 - s / 2));
}

//----- sign

void CRKEquationSign::SetSymbol(unsigned char code)
{
    m_symbol = code;
    MeasureDc &dc = ScreenDc();
    LogFont font;
    font.height = m_size;
    font.width = 3 * m_size / 4;
    font.weight = platform::dc::FW_NORMAL;
    // Letters are italic here and in Draw alike; the two must agree, as the slant can change the
    // glyph's width.
    font.italic = IsAsciiLetter(code) ? 1 : 0;
    font.charSet = platform::dc::SHIFTJIS_CHARSET;
    font.setFaceName(kSymbolFace);
    const LogFont previous = dc.selectFont(font);
    m_glyphWidth = dc.charAbcWidths(code).sum();
    dc.selectFont(previous);
}

CRKRect CRKEquationSign::Measure(MeasureDc &dc) const
{
    return CRKRect(0, m_size, m_glyphWidth + m_scripts.GetWidth(dc), 0);
}

void CRKEquationSign::Draw(DrawDc &dc, const CRKRect &rect, int axis) const
{
    const int y0 = rect.bottom + axis;
    const int s = m_size;
    {
        FontScope font(dc, s, s / 2, platform::dc::SHIFTJIS_CHARSET, kSymbolFace, IsAsciiLetter(m_symbol));
        dc.textOut(rect.left, y0 + s / 2, std::string(1, static_cast<char>(m_symbol)));
    }
    const int sw = m_scripts.GetWidth(dc);
    m_scripts.Draw(dc, CRKRect(rect.right - sw, y0 + s / 2, rect.right, y0 - s / 2));
}

//----- fraction

CRKEquationMetrics CRKEquationFrac::Metrics(MeasureDc &dc) const
{
    const CRKRect n = m_numerator.Measure(dc);
    const CRKRect d = m_denominator.Measure(dc);
    // The 4.23 mm of extra width is split in Draw into 2.12 mm at the left of the bar and 2.11 mm
    // at its right.
    const int width = std::max(n.Width(), d.Width()) + DX(dc, 423) + m_scripts.GetWidth(dc);
    const int height = n.Height() + d.Height() + DY(dc, 200);
    // The axis is the bar itself: below it lie a 1 mm gap and the denominator, above it a 1 mm gap
    // and the numerator. Unequal parts therefore leave the axis off the middle of the box, and a
    // fraction still lines up with its neighbours by its bar.
    return {CRKRect(0, height, width, 0), d.Height() + DY(dc, 100), n.Height() + DY(dc, 100)};
}

CRKRect CRKEquationFrac::Measure(MeasureDc &dc) const
{
    return Metrics(dc).rect;
}

void CRKEquationFrac::Draw(DrawDc &dc, const CRKRect &rect, int axis) const
{
    const int y0 = rect.bottom + axis;
    const int sw = m_scripts.GetWidth(dc);
    // The scripts' width is taken off first, so the parts and the bar are centred on the fraction
    // alone.
    const CRKRect area(rect.left, rect.top, rect.right - sw, rect.bottom);
    const int cx = area.CenterX();
    const CRKRect n = m_numerator.Measure(dc);
    const CRKRect d = m_denominator.Measure(dc);
    const int gap = DY(dc, 100);
    DrawGroupAt(dc, m_numerator, cx - n.Width() / 2, y0 + gap);
    DrawGroupAt(dc, m_denominator, cx - d.Width() / 2, y0 - gap - d.Height());
    {
        PenScope pen(dc, DY(dc, 10));
        dc.moveTo(area.left + DX(dc, 212), y0);
        dc.lineTo(area.right - DX(dc, 211), y0);
    }
    m_scripts.Draw(dc, CRKRect(rect.right - sw, y0 + gap + n.Height(), rect.right, y0 - gap - d.Height()));
}

//----- integral

CRKRect CRKEquationIntegral::Measure(MeasureDc &dc) const
{
    const CRKRect l0 = m_limit0.Measure(dc);
    const CRKRect l1 = m_limit1.Measure(dc);
    const CRKRect body = m_body.Measure(dc);
    const int height = std::max(body.Height(), 2 * m_size);
    const int width = std::max(l0.Width(), l1.Width()) + body.Width() + height / 2 + m_scripts.GetWidth(dc);
    return CRKRect(0, height, width, 0);
}

void CRKEquationIntegral::Draw(DrawDc &dc, const CRKRect &rect, int axis) const
{
    const int y0 = rect.bottom + axis;
    const int s = m_size;
    {
        static const std::string sign = platform::sjis::fromUtf8(u8"∫");
        FontScope font(dc, 2 * s, s, platform::dc::SHIFTJIS_CHARSET, m_faceName);
        // With font width s a double-byte glyph takes 2 * s, just as s / 2 gives s in strings.
        // Starting s / 2 to the left centres it in a column only s wide.
        dc.textOut(rect.left - s / 2, y0 + s, sign);
    }
    const CRKRect l0 = m_limit0.Measure(dc);
    const CRKRect l1 = m_limit1.Measure(dc);
    const CRKRect body = m_body.Measure(dc);
    // The upper limit ends level with the top of the sign and the lower one stands at its foot.
    // Both share a left edge, so the body starts after the wider one.
    DrawGroupAt(dc, m_limit1, rect.left + s, y0 + s - l1.Height());
    DrawGroupAt(dc, m_limit0, rect.left + s, y0 - s);
    DrawGroupAt(dc, m_body, rect.left + s + std::max(l0.Width(), l1.Width()), y0 - body.Height() / 2);
    const int sw = m_scripts.GetWidth(dc);
    m_scripts.Draw(dc, CRKRect(rect.right - sw, y0 + s, rect.right, y0 - s));
}

//----- sum

CRKRect CRKEquationSum::Measure(MeasureDc &dc) const
{
    const CRKRect l0 = m_limit0.Measure(dc);
    const CRKRect l1 = m_limit1.Measure(dc);
    const CRKRect body = m_body.Measure(dc);
    // The column holds the sign and both limits, so a limit wider than the sign pushes the body to
    // the right. Draw computes the same k.
    const int k = std::max({3 * m_size / 2, l0.Width(), l1.Width()});
    const int height = std::max(3 * m_size / 2 + l0.Height() + l1.Height(), body.Height());
    return CRKRect(0, height, k + body.Width() + m_scripts.GetWidth(dc), 0);
}

void CRKEquationSum::Draw(DrawDc &dc, const CRKRect &rect, int axis) const
{
    const int y0 = rect.bottom + axis;
    const int s = m_size;
    const CRKRect l0 = m_limit0.Measure(dc);
    const CRKRect l1 = m_limit1.Measure(dc);
    const CRKRect body = m_body.Measure(dc);
    const int k = std::max({3 * s / 2, l0.Width(), l1.Width()});
    const int column = rect.left + k / 2;
    {
        static const std::string sign = platform::sjis::fromUtf8(u8"∑");
        FontScope font(dc, 3 * s / 2, 3 * s / 4, platform::dc::SHIFTJIS_CHARSET, m_faceName);
        dc.textOut(column - 3 * s / 4, y0 + 3 * s / 4, sign);
    }
    // Limits start 5/8 of the size from the axis while the sign's cell reaches 3/4. At size 24
    // that is 15 against 18, which tucks them slightly into the cell.
    DrawGroupAt(dc, m_limit1, column - l1.Width() / 2, y0 + 5 * s / 8);
    DrawGroupAt(dc, m_limit0, column - l0.Width() / 2, y0 - 5 * s / 8 - l0.Height());
    DrawGroupAt(dc, m_body, rect.left + k, y0 - body.Height() / 2);
    const int sw = m_scripts.GetWidth(dc);
    m_scripts.Draw(dc, CRKRect(rect.right - sw, y0 + 3 * body.Height() / 4 + l1.Height(), rect.right,
                               y0 - 3 * body.Height() / 4 - l0.Height()));
}

//----- root

CRKEquationMetrics CRKEquationSqrt::Metrics(MeasureDc &dc) const
{
    const CRKRect i = m_index.Measure(dc);
    const CRKRect r = m_radicand.Measure(dc);
    const int s = m_size;
    int height = r.Height() + DY(dc, 200);
    int width = s + r.Width();
    // Half a size is already reserved to the left of the root's lowest point; only the part of the
    // index beyond that adds width.
    if (i.Width() > s / 2)
        width += i.Width() - s / 2;
    // The index stands on the axis, so a tall one can rise above the bar. With a radicand 40 high,
    // an index 30 high and 2 mm equal to 4 units, 20 + 4 < 30 and the height becomes 20 + 30 = 50
    // instead of 44.
    if (r.Height() / 2 + DY(dc, 200) < i.Height())
        height = r.Height() / 2 + i.Height();
    width += m_scripts.GetWidth(dc);
    return {CRKRect(0, height, width, 0), r.Height() / 2, height - r.Height() / 2};
}

CRKRect CRKEquationSqrt::Measure(MeasureDc &dc) const
{
    return Metrics(dc).rect;
}

void CRKEquationSqrt::Draw(DrawDc &dc, const CRKRect &rect, int axis) const
{
    const int y0 = rect.bottom + axis;
    const int s = m_size;
    const CRKRect i = m_index.Measure(dc);
    const CRKRect r = m_radicand.Measure(dc);
    // The lowest point of the root sign. The index ends here, and the radicand starts half a size
    // further right, after the rising stroke.
    const int x0 = rect.left + std::max(s / 2, i.Width());
    DrawGroupAt(dc, m_index, x0 - i.Width(), y0);
    DrawGroupAt(dc, m_radicand, x0 + s / 2, y0 - r.Height() / 2);
    {
        const int top = y0 + r.Height() / 2 + DY(dc, 100);
        PenScope pen(dc, DY(dc, 10));
        dc.moveTo(x0 - s / 2, y0 - r.Height() / 4);
        dc.lineTo(x0 - s / 4, y0);
        // The falling stroke is thicker, 0.16 mm against 0.10 mm. Changing the pen leaves the
        // current position alone, so the line goes on from where the last one ended.
        pen.change(DY(dc, 16));
        dc.lineTo(x0, y0 - r.Height() / 2);
        pen.change(DY(dc, 10));
        // A polyline does not start from the current position, so the lowest point is given again
        // to join the strokes.
        const platform::dc::Point bar[] = {{x0, y0 - r.Height() / 2}, {x0 + s / 2, top}, {x0 + s / 2 + r.Width(), top}};
        dc.polyline(bar);
    }
    const int sw = m_scripts.GetWidth(dc);
    m_scripts.Draw(dc, CRKRect(rect.right - sw, y0 + r.Height() / 2, rect.right, y0 - r.Height() / 2));
}

//----- matrix

// Every cell measured once: column widths, row heights and row axes.
struct CRKEquationMatrix::Layout {
    std::vector<int> cellWidths; // row-major
    std::vector<int> columnWidths;
    std::vector<int> rowHeights;
    std::vector<int> rowAxes;
    int height = 0;
};

// Handles a row like a list of elements: the highest cell axis comes first, then the height from
// it. Column widths grow over the rows, so they are final only after the last row. GetCell's
// result is used without a check, so the whole grid must be filled.
CRKEquationMatrix::Layout CRKEquationMatrix::MeasureCells(MeasureDc &dc) const
{
    Layout l;
    l.columnWidths.assign(static_cast<size_t>(m_columns), 0);
    l.cellWidths.reserve(static_cast<size_t>(m_rows) * static_cast<size_t>(m_columns));
    for (int r = 0; r < m_rows; ++r) {
        // The row as one group of its cells.
        std::vector<CRKEquationMetrics> cells;
        int axis = 0;
        for (int c = 0; c < m_columns; ++c) {
            cells.push_back(GetCell(r, c)->Metrics(dc));
            axis = std::max(axis, cells.back().axis);
        }
        int height = 0;
        for (int c = 0; c < m_columns; ++c) {
            const int w = cells[static_cast<size_t>(c)].rect.Width();
            height = std::max(height, axis + cells[static_cast<size_t>(c)].above);
            l.cellWidths.push_back(w);
            l.columnWidths[static_cast<size_t>(c)] = std::max(l.columnWidths[static_cast<size_t>(c)], w);
        }
        l.rowHeights.push_back(height);
        l.rowAxes.push_back(axis);
        l.height += height;
    }
    return l;
}

CRKRect CRKEquationMatrix::Measure(MeasureDc &dc) const
{
    const Layout l = MeasureCells(dc);
    int width = 0;
    for (int w : l.columnWidths)
        width += w;
    // The gaps between columns; a matrix without columns has none.
    if (m_columns > 0)
        width += m_size * (m_columns - 1) / 2;
    return CRKRect(0, l.height, width + m_scripts.GetWidth(dc), 0);
}

void CRKEquationMatrix::Draw(DrawDc &dc, const CRKRect &rect, int axis) const
{
    const int y0 = rect.bottom + axis;
    const Layout l = MeasureCells(dc);
    // The block is centred on the axis and its rows are laid downwards from the top edge.
    int y = y0 + l.height / 2;
    for (int r = 0; r < m_rows; ++r) {
        const int rh = l.rowHeights[static_cast<size_t>(r)];
        int x = rect.left;
        for (int c = 0; c < m_columns; ++c) {
            const int cw = l.columnWidths[static_cast<size_t>(c)];
            const int w = l.cellWidths[static_cast<size_t>(r) * static_cast<size_t>(m_columns) + static_cast<size_t>(c)];
            const int left = x + (cw - w) / 2;
            // A cell gets its row's full height and axis but only its own width, centred in the
            // column. Cells in a row thus share an axis, and their scripts stay next to them.
            GetCell(r, c)->Draw(dc, CRKRect(left, y, left + w, y - rh), l.rowAxes[static_cast<size_t>(r)]);
            x += cw + m_size / 2;
        }
        y -= rh;
    }
    const int sw = m_scripts.GetWidth(dc);
    m_scripts.Draw(dc, CRKRect(rect.right - sw, y0 + l.height / 2, rect.right, y0 - l.height / 2));
}
