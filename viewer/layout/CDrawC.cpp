/*
 * Reads a contents block into a start position, an entry range and three level formats, then draws
 * the listed entries down the page. Parse has to run before DrawEntries, because it fills the
 * range, the levels and m_y, the drawing position both share. The heading is drawn while parsing,
 * since the jumps after it count from its lower edge. With y pointing up, moving down the page
 * means subtracting from m_y.
 */
#include "viewer/layout/CDrawC.h"

#include "platform/dc/DrawDc.h"
#include "viewer/report/Helpers.h"
#include "viewer/typeset/CRkTextParser.h"

#include <algorithm>
#include <memory>

namespace {

int cursorJump(const std::string &line)
{
    int v = 0;
    GetParamInt(line, "V", v);
    return v;
}

std::string withoutLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}

CDrawC::CDrawC(platform::dc::DrawDc &dc, const ContentsList &list, const CFormatedFont &defaultFormat,
               platform::dc::MeasureDc *measureDc)
    : m_dc(dc), m_measure(measureDc), m_list(list), m_default(defaultFormat)
{
    for (Level &level : m_levels)
        level.underline = m_default.GetUnderline();
}

bool CDrawC::Parse(const std::vector<std::string> &lines, size_t &index, int xOffset, int &paperSize,
                   int &orientation)
{
    if (index >= lines.size())
        return false;
    GetParamInt(lines[index], "beginLine", m_beginLine);
    GetParamInt(lines[index], "endLine", m_endLine);
    ++index;

    // Heading: its jump from the page top, its style line, its leading.
    int step = 0;
    int jumpLevel = 0; // the level whose spacing after comes next
    int lastJump = 0;
    while (index < lines.size() && !StartsWith(lines[index], "@Contents_End")) {
        const std::string &line = lines[index++];
        if (StartsWith(line, "@CursorJump")) {
            const int v = cursorJump(line);
            // A jump's meaning depends on what came before it. The first sets the distance from
            // the page top, the one after the heading moves below it, the one after a section line
            // is that level's spacing after, and any other waits in lastJump as the next section's
            // spacing before. Jump 100, a heading of height 20 and jump 30 take m_y to -100, -120
            // and -150.
            if (step == 0) {
                m_y = -v;
                step = 1;
            } else if (step == 2) {
                m_y -= v;
                step = 3;
            } else if (jumpLevel > 0) {
                m_levels[jumpLevel - 1].after = v;
                jumpLevel = 0;
            } else {
                lastJump = v;
            }
        } else if (StartsWith(line, "@Head")) {
            // A heading without text draws nothing and leaves m_y alone, yet step still advances
            // so that the next jump counts as the one below the heading.
            if (line.find("Text=") != std::string::npos)
                DrawHead(line, xOffset);
            step = 2;
        } else if (StartsWith(line, "@Section") && line.size() > 8 && line[8] >= '1' && line[8] <= '3') {
            const int level = line[8] - '0';
            m_levels[level - 1].before = lastJump;
            // Cleared so that a following section without a jump of its own does not inherit this
            // one as its spacing before.
            lastJump = 0;
            SetLevel(level, line);
            jumpLevel = level;
            step = 3;
        }
    }
    // The end marker is missing. The heading may be drawn and the levels filled by now, but the
    // paper values are still the caller's.
    if (index >= lines.size())
        return false;
    ++index; // "@Contents_End"
    if (index >= lines.size())
        return false;
    GetParamInt(lines[index], "nPageSize", paperSize);
    GetParamInt(lines[index], "nOrientation", orientation);
    ++index;
    return true;
}

void CDrawC::SetLevel(int level, const std::string &line)
{
    // level must be 1 to 3, which Parse checks on the digit after "@Section" before calling.
    Level &l = m_levels[level - 1];
    GetParam(line, "FontName", l.face);
    GetParamInt(line, "FontHeight", l.height);
    GetParamInt(line, "Underline", l.underline);
    GetParamInt(line, "xZahyou", l.x);
    GetParamInt(line, "Line", l.line);
    GetParamInt(line, "PageNum", l.pageNum);
}

void CDrawC::DrawHead(const std::string &line, int xOffset)
{
    CFormatedFont format;
    std::string face;
    if (GetParam(line, "FontName", face))
        format.SetFaceName(face);
    int height = 0;
    GetParamInt(line, "FontHeight", height);
    format.SetSize(height);
    int underline = 0;
    if (GetParamInt(line, "Underline", underline))
        format.SetUnderline(underline != 0);
    int x = 0;
    GetParamInt(line, "xZahyou", x);
    // The caller has made sure that "Text=" is present; 5 is its length. The text runs to the end
    // of the line, so a key placed after it would be printed as part of the heading.
    const std::string text = withoutLineEnd(line.substr(line.find("Text=") + 5));
    // The heading moves by half of xOffset, while the entries in DrawEntries move by all of it.
    DrawMarkupText(m_dc, x + xOffset / 2, m_y, text, format, m_measure);
    m_y -= height;
}

int CDrawC::textWidth(const std::string &text, const CFormatedFont &format)
{
    CRkTextParser &parser = AppTextParser();
    // The font stays set on the parser after this call, so a later use that needs another default
    // must set its own.
    parser.defaultFont = format;
    platform::dc::MeasureDc *measure = m_measure ? m_measure : &m_dc;
    std::unique_ptr<CTextbox> box(parser.Parse(measure, text));
    int width = 0;
    // The widest paragraph counts; a text without paragraphs measures 0.
    for (CParagraph *p : box->GetParagraphs())
        width = std::max(width, p->GetExtent(measure).right);
    return width;
}

void CDrawC::DrawEntries(int xOffset, int pageWidth)
{
    // The smaller of the two counts keeps the index inside items even when used is larger. Entries
    // are numbered from 1: with beginLine 0, endLine 10 and 4 entries, numbers 1 to 4 are drawn.
    const int count = std::min(m_list.used, int(m_list.items.size()));
    const int last = std::min(m_endLine, count);
    for (int entry = std::max(m_beginLine, 1); entry <= last; ++entry) {
        const contentsStru &item = m_list.items[size_t(entry - 1)];
        const int level = std::clamp(item.level, 1, 3);
        const Level &l = m_levels[level - 1];
        const int y = m_y - l.before;
        CFormatedFont format = m_default;
        if (!l.face.empty())
            format.SetFaceName(l.face);
        format.SetSize(l.height);
        format.SetUnderline(l.underline != 0);
        DrawMarkupText(m_dc, xOffset + l.x, y, item.text, format, m_measure);

        const std::string page = std::to_string(item.page);
        const int bytes = int(page.size());
        if (l.pageNum > 0) {
            CFormatedFont plain = format;
            // The number's width is estimated as half the font height per digit, not measured: 3
            // digits at height 12 start 18 units left of the page's right edge.
            DrawMarkupText(m_dc, xOffset + pageWidth - (bytes * l.height) / 2, y, page, plain, m_measure);
        }
        if (l.line > 0) {
            const int from = xOffset + l.x + textWidth(item.text + " ", format);
            // Counts one digit more than the number has, which leaves a gap before it: at height
            // 12 with 3 digits the leader stops 24 units from the edge, 6 short of the number. At
            // the other end, the space added to the text makes the gap.
            const int to = xOffset + pageWidth - l.height * (bytes + 1) / 2;
            DrawLeader(level, from, to, y - l.height + 1);
        }
        // From m_y -100 with before 5, height 12 and after 3, the entry is drawn at -105 and the
        // next one counts from -120.
        m_y = y - l.height - l.after;
    }
}

void CDrawC::DrawLeader(int level, int x1, int x2, int y)
{
    using platform::dc::PenStyle;
    // Styles 1 to 3 name a pattern outright; any other value above 0 lets the level choose, dashes
    // for 1, dots for 2, dash and dot for 3.
    const int style = m_levels[level - 1].line;
    PenStyle pen = PenStyle::Solid;
    if (style == 2)
        pen = PenStyle::Dash;
    else if (style == 3)
        pen = PenStyle::Dot;
    else if (style != 1)
        pen = level == 1 ? PenStyle::Dash : (level == 2 ? PenStyle::Dot : PenStyle::DashDot);
    const platform::dc::Pen previous = m_dc.selectPen(platform::dc::Pen::create(pen, 0, platform::dc::rgb(0, 0, 0)));
    m_dc.moveTo(x1, y);
    m_dc.lineTo(x2, y);
    m_dc.selectPen(previous);
}
