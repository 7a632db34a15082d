/*
 * Draws lines, texts and dimensions through a DXF writer and turns its result codes into
 * exceptions. Create must succeed before anything is drawn, and SaveAs gives the writer up, so a
 * further drawing needs another Create. Drawing calls go through Writer and Check, which throw
 * DxfError when there is no writer or a call fails. Dimension is built from Line and Text; Text
 * relies on TextWidth and Place to turn an anchor point and flags into a start position.
 */
#include "calc/report/CDxfOut.h"

#include "calc/model/ModelTexts.h"
#include "calc/report/COrvinFile.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"

#include <algorithm>
#include <utility>

using platform::dxfwriter::DxfError;
using platform::dxfwriter::Result;

CDxfOut::CDxfOut() = default;

CDxfOut::~CDxfOut() = default;

//----- component

bool CDxfOut::Create()
{
    m_pWriter.reset();
    Result result = Result::Ok;
    m_pWriter = platform::dxfwriter::createWriter(result);
    if (m_pWriter && result == Result::Ok)
        return true;
    // A writer that came with a failing result is dropped too, so that later calls throw
    // NotCreated instead of using it.
    m_pWriter.reset();
    const char *text = "error";
    if (result == Result::ClassNotRegistered)
        text = "REGDB_E_CLASSNOTREG";
    else if (result == Result::NoAggregation)
        text = "CLASS_E_NOAGGREGATION";
    platform::messageSink().show(text, modeltexts::caption(), platform::MsgButtons::Ok, platform::MsgIcon::None);
    return false;
}

platform::dxfwriter::IDxfWriter &CDxfOut::Writer()
{
    if (!m_pWriter)
        throw DxfError(Result::NotCreated);
    return *m_pWriter;
}

void CDxfOut::Check(Result result)
{
    if (result != Result::Ok)
        throw DxfError(result);
}

void CDxfOut::SaveAs(const std::string &path)
{
    // Moving the writer into a local releases it on return, also when saving fails and Check
    // throws.
    std::unique_ptr<platform::dxfwriter::IDxfWriter> writer = std::move(m_pWriter);
    if (!writer)
        throw DxfError(Result::NotCreated);
    Check(writer->saveAs(path));
}

//----- settings

void CDxfOut::SetExtents(int x1, int y1, int x2, int y2)
{
    m_extents[0] = x1;
    m_extents[1] = y1;
    m_extents[2] = x2;
    m_extents[3] = y2;
    Check(Writer().addExtents(x1, y1));
    Check(Writer().addExtents(x2, y2));
}

int CDxfOut::SetStyle(int attribute)
{
    unsigned char previous = 0;
    // Read before the new value is set, so that the caller can put the old one back with a second
    // call.
    Check(Writer().attribute(&previous));
    Check(Writer().setAttribute(attribute));
    return previous;
}

//----- entities

void CDxfOut::Line(int x1, int y1, int x2, int y2)
{
    Check(Writer().line(x1, y1, x2, y2));
}

void CDxfOut::Circle(int x, int y, int radius)
{
    Check(Writer().circle(x, y, radius));
}

void CDxfOut::Arc(int x, int y, int radius, int startAngle, int endAngle)
{
    Check(Writer().arc(x, y, radius, startAngle, endAngle));
}

void CDxfOut::Mark(int x, int y, int width, int height)
{
    // A size of 0 in either direction drops both, and the mark is sent without a size.
    if (width != 0 && height != 0)
        Check(Writer().mark(x, y, double(width), double(height)));
    else
        Check(Writer().mark(x, y, std::nullopt, std::nullopt));
}

int CDxfOut::TextWidth(const std::string &text) const
{
    // The fraction is cut off: 5 cells at a height of 2.5 give 12.
    return static_cast<int>(TextCells(text) * m_dTextHeight);
}

// Finds the start point of a text from its anchor. The lowest four bits of flags choose the
// position along the text, the next four the position across it, and a value not listed gives
// coordinate 0 in that direction.
CDxfOut::POINT CDxfOut::Place(int x, int y, int width, int flags, bool vertical) const
{
    // A vertical text is placed in exchanged coordinates, where "above" the
    // text lies toward smaller values.
    if (vertical)
        std::swap(x, y);
    const int s = vertical ? -1 : 1;
    const int arrowWidth = static_cast<int>(m_dArrowWidth);
    const int arrowLength = static_cast<int>(m_dArrowLength);
    const int gap = static_cast<int>(m_dTextGap);
    const int height = static_cast<int>(m_dTextHeight);

    POINT p;
    switch (flags & 0xF) {
    case TextCentre:
        // An anchor at 100 with a width of 30 starts the text at 85.
        p.x = x - width / 2;
        break;
    case TextLeft:
        p.x = x - arrowWidth - width;
        break;
    case TextRight:
        p.x = x + arrowWidth;
        break;
    case TextLeftFar:
        p.x = x - arrowLength - width;
        break;
    case TextRightFar:
        p.x = x + arrowLength;
        break;
    default:
        p.x = 0;
        break;
    }
    switch (flags & 0xF0) {
    case TextMiddle:
        p.y = y - s * (height / 2);
        break;
    case TextAbove:
        // With y = 50 and a gap of 2 this is 52 for a level text and 48 for a vertical one, where
        // s is -1.
        p.y = y + s * gap;
        break;
    case TextBelow:
        p.y = y - s * (gap + height);
        break;
    default:
        p.y = 0;
        break;
    }
    if (vertical)
        std::swap(p.x, p.y);
    return p;
}

CDxfOut::POINT CDxfOut::Text(int x, int y, const std::string &text, int flags, int vertical)
{
    const bool upright = vertical != 0;
    const int width = TextWidth(text);
    // The angle stays set in the writer, so it is turned back to 0 after the text or later texts
    // would be rotated too.
    if (upright)
        Check(Writer().setTextAngle(90));
    const POINT p = Place(x, y, width, flags, upright);
    Check(Writer().text(p.x, p.y, text, m_dTextHeight));
    if (upright)
        Check(Writer().setTextAngle(0));
    // Returns the far end of the text on its base line, where a caller can continue.
    return upright ? POINT{p.x, p.y + width} : POINT{p.x + width, p.y};
}

CDxfOut::POINT CDxfOut::Dimension(int flags, int distance, const std::string &text, int x1, int y1, int x2, int y2,
                                  int x3, int y3)
{
    const int orientation = flags & 0xF000;
    const bool vertical = orientation == DimLeft || orientation == DimRight;
    // s is 1 when the dimension line lies toward smaller coordinates (below or left) and -1
    // otherwise, so one set of formulas serves the four sides.
    const int s = (orientation == DimBelow || orientation == DimLeft) ? 1 : -1;
    // From here on x runs along the dimension and y across it.
    if (vertical) {
        std::swap(x1, y1);
        std::swap(x2, y2);
        std::swap(x3, y3);
    }
    // Ordering the ends keeps the length from going negative and makes x1 the smaller end for the
    // arrowheads and text flags below.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }

    int level;
    // A y3 of 0 means no reference was given. The line is then set off from the outermost point:
    // with y1 = 10, y2 = 20 and distance 5 it lies at 5 below or at 25 above.
    if (y3 != 0)
        level = y3 - s * distance;
    else
        level = s == 1 ? std::min(y1, y2) - distance : std::max(y1, y2) + distance;

    const int gap = static_cast<int>(m_dExtensionGap);
    const int overshoot = static_cast<int>(m_dExtensionOvershoot);
    const int arrowLength = static_cast<int>(m_dArrowLength);
    const int arrowWidth = static_cast<int>(m_dArrowWidth);
    const int horizontal = flags & 0xF;

    POINT d[12];
    d[0] = {x1, y1 - s * gap};
    d[1] = {x1, level - s * overshoot};
    d[2] = {x1, level};
    d[3] = {x2, level};
    d[4] = {x2, y2 - s * gap};
    d[5] = {x2, level - s * overshoot};
    m_dimLength = x2 - x1;
    m_textWidth = TextWidth(text);
    // The arrowheads go outside when text or heads don't fit. With heads of 15, a length of 40 has
    // room for both, but 25 is less than 30. The far text positions force it as well.
    m_textOutside = (m_textWidth > m_dimLength || 2 * arrowLength > m_dimLength || horizontal == TextLeftFar ||
                     horizontal == TextRightFar)
                        ? 1
                        : 0;

    const int reach = arrowLength + arrowWidth;
    // The outside line runs past the arrowhead, and on the side of a far text also under the whole
    // text.
    d[6] = {x1 - reach - (horizontal == TextLeftFar ? m_textWidth : 0), level};
    d[7] = {x2 + reach + (horizontal == TextRightFar ? m_textWidth : 0), level};
    // The strokes of an arrowhead start on the inner side of its tip, or on
    // the outer side when the text goes outside.
    d[8] = {m_textOutside ? x1 - arrowLength : x1 + arrowLength, level};
    d[9] = {x1, level};
    d[10] = {m_textOutside ? x2 + arrowLength : x2 - arrowLength, level};
    d[11] = {x2, level};

    auto world = [vertical](POINT p) { return vertical ? POINT{p.y, p.x} : p; };
    // Stored in drawing coordinates, with the exchange for vertical dimensions undone.
    for (int i = 0; i < 12; ++i)
        m_dimPoints[i] = world(d[i]);
    auto stroke = [&](POINT a, POINT b) {
        a = world(a);
        b = world(b);
        Line(a.x, a.y, b.x, b.y);
    };
    stroke(d[0], d[1]);
    stroke(d[4], d[5]);
    stroke(d[2], d[3]);
    if (m_textOutside)
        stroke(d[6], d[7]);
    // Points 8 and 10 are the back ends of the heads, and the point after each is its tip. Two
    // strokes spread by arrowWidth meet there.
    for (int head = 8; head <= 10; head += 2) {
        stroke(POINT{d[head].x, d[head].y - arrowWidth}, d[head + 1]);
        stroke(POINT{d[head].x, d[head].y + arrowWidth}, d[head + 1]);
    }

    int along = (x1 + x2) / 2;
    if ((flags & 0xF00) == DimTextStart)
        along = x1;
    else if ((flags & 0xF00) == DimTextEnd)
        along = x2;
    // Converted back to drawing coordinates first, because Place makes its own exchange for
    // vertical text.
    const POINT textPoint = world(POINT{along, level});
    return Text(textPoint.x, textPoint.y, text, flags, vertical ? 1 : 0);
}

void CDxfOut::LineWithArrow(int x1, int y1, int x2, int y2)
{
    Line(x1, y1, x2, y2);
    // Only level and upright lines get a head; a slanting one stays plain. A line of zero length
    // counts as level and gets ArrowRight.
    if (y1 == y2)
        Arrowhead(x2, y2, x1 > x2 ? ArrowLeft : ArrowRight);
    else if (x1 == x2)
        Arrowhead(x2, y2, y1 > y2 ? ArrowDown : ArrowUp);
}

void CDxfOut::Arrowhead(int x, int y, int direction)
{
    // The tip is at (x, y), with two strokes 15 long and 4 to either side. An unknown direction
    // draws nothing.
    switch (direction) {
    case ArrowDown:
        Line(x - 4, y + 15, x, y);
        Line(x + 4, y + 15, x, y);
        break;
    case ArrowUp:
        Line(x - 4, y - 15, x, y);
        Line(x + 4, y - 15, x, y);
        break;
    case ArrowLeft:
        Line(x + 15, y - 4, x, y);
        Line(x + 15, y + 4, x, y);
        break;
    case ArrowRight:
        Line(x - 15, y - 4, x, y);
        Line(x - 15, y + 4, x, y);
        break;
    default:
        break;
    }
}

//----- measuring and labels

int CDxfOut::TextCells(const std::string &text)
{
    // Counted in half cells.
    int halves = 0;
    // A double-byte character or a printable ASCII byte counts 2 halves, other single bytes
    // outside the kana set 1. One double-byte character, "A" and the byte 0xD7 make 5 halves,
    // which returns 2 cells.
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The length check keeps a lead byte at the very end from being paired with a byte past
        // the text; it is then counted as a single byte.
        if (platform::sjis::isLeadByte(c) && i + 1 < text.size()) {
            halves += 2;
            i += 2;
            continue;
        }
        const bool ascii = c >= 0x20 && c <= 0x7E;
        // Half-width katakana and signs; "ﾗ" to "ﾛ" have no full-width counterpart here.
        const bool kana = c >= 0xA1 && c <= 0xDF && !(c >= 0xD7 && c <= 0xDB);
        halves += (ascii || kana) ? 2 : 1;
        ++i;
    }
    return halves / 2;
}

const std::string &CDxfOut::NumberText(double value)
{
    // The returned reference points to this one buffer, and the next call overwrites it. Copy the
    // text before formatting a second number.
    static std::string buffer;
    const double biased = COrvinFile::Bias(value);
    buffer = COrvinFile::PrintDoubles("%.3lf", &biased, 1);
    return buffer;
}

const std::string &CDxfOut::IntegerText(int value)
{
    // Separate from the buffer of NumberText, so one result of each can be used together, but not
    // two of the same.
    static std::string buffer;
    buffer = COrvinFile::PrintInts("%d", &value, 1);
    return buffer;
}
