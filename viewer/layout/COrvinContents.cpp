/*
 * Turns heading and section lines into ready-made text blocks, each with a pitch (the vertical
 * space it takes), then adds up the pitches to decide how many list entries fit on a page.
 * Defaults must be set before the style lines arrive, because a block is built once from the
 * defaults of that moment. Paginate is then called once per page; m_next carries the position in
 * the list from one call to the next. Each page's output repeats the heading and level blocks
 * around a range of entry numbers, not the entries themselves.
 */
#include "viewer/layout/COrvinContents.h"

#include "viewer/report/DeviceHelpers.h"
#include "viewer/report/Helpers.h"
#include "viewer/report/WorkFile.h"

#include <algorithm>
#include <climits>

namespace {

// These two values mark a default that was not given. valueOrDefault compares against them as text
// and then leaves the key out of the style.
const char *const kNoFontName = "No FontName";
const char *const kUnsetNumber = "-9999";

std::string number(int n)
{
    return std::to_string(n);
}

}

//----- CFontAndXY

int CFontAndXY::GetX(const std::string &keys, const std::string &text, int cellWidth, int width, int height) const
{
    int margin = 0;
    GetParamInt(keys, "LeftMargin", margin);
    std::string align = "left";
    GetParam(keys, "Align", align);
    // One byte of text counts as half the height, rounded down. With height 20, a 6-byte text is
    // 60 wide; with margin 2, cell width 10 and width 500, x starts at 20, centring gives 20 +
    // (500 - 60 - 20) / 2 = 230, and right alignment gives 440, ignoring the margin.
    const long long half = height / 2;
    const long long textWidth = half * static_cast<long long>(text.size());
    long long x = static_cast<long long>(margin) * cellWidth;
    if (align == "center")
        x = x + (width - textWidth - x) / 2;
    else if (align == "right")
        x = width - textWidth;
    // The sums are done in long long so that large margins or texts cannot overflow before the
    // result is held to the int range. A text wider than the space can still give a negative x.
    return int(std::clamp<long long>(x, INT_MIN, INT_MAX));
}

//----- COrvinContents

COrvinContents::COrvinContents(const ContentsList &list) : m_list(list)
{
    SetDefaults(std::string());
}

// Everything is reset first, so keys of an earlier line do not linger. Blocks already built keep
// their old values, while Paging is read at each Paginate call.
void COrvinContents::SetDefaults(const std::string &line)
{
    m_fontName = kNoFontName;
    m_fontSize = kUnsetNumber;
    m_leftMargin = kUnsetNumber;
    m_underline = kUnsetNumber;
    m_lineStyle = "1";
    m_paging = "0";
    m_pageNum = "1";
    GetParam(line, "FontName", m_fontName);
    GetParam(line, "FontSize", m_fontSize);
    GetParam(line, "LeftMargin", m_leftMargin);
    GetParam(line, "Underline", m_underline);
    GetParam(line, "Line", m_lineStyle);
    GetParam(line, "Paging", m_paging);
    GetParam(line, "PageNum", m_pageNum);
}

// False means that neither the line nor the defaults supply the key, and the caller must then omit
// it.
bool COrvinContents::valueOrDefault(const std::string &line, const std::string &key, const std::string &fallback,
                                    const std::string &unset, std::string &value) const
{
    if (GetParam(line, key, value))
        return true;
    if (fallback == unset)
        return false;
    value = fallback;
    return true;
}

// The font size itself does not enter the style. It goes with the scale into GetScaledFontSize,
// and the resulting height is written as FontHeight and returned for the caller's pitch and x.
int COrvinContents::AppendFaceAndHeight(platform::dc::MeasureDc &dc, const std::string &line, const char *scale,
                                        std::string &style)
{
    std::string value;
    if (valueOrDefault(line, "FontName", m_fontName, kNoFontName, value))
        style += "FontName=" + value + ";";
    if (valueOrDefault(line, "Underline", m_underline, kUnsetNumber, value))
        style += "Underline=" + value + ";";
    std::string keys;
    if (valueOrDefault(line, "FontSize", m_fontSize, kUnsetNumber, value))
        keys += "FontSize=" + value + ";";
    std::string factor = scale;
    GetParam(line, "Scale", factor);
    keys += "Scale=" + factor + ";";
    const int h = GetScaledFontSize(dc, keys).cy;
    style += "FontHeight=" + number(h) + ";";
    return h;
}

void COrvinContents::AddLine(platform::dc::MeasureDc &dc, int topOffset, const std::string &line, int cellWidth,
                             int width)
{
    if (StartsWith(line, "@Head"))
        SetHeading(dc, topOffset, line, cellWidth, width);
    else if (StartsWith(line, "@Section"))
        SetLevelStyle(dc, line, cellWidth, width);
}

bool COrvinContents::HasLevel(int level) const
{
    return level >= 1 && level <= 3 && m_hasLevel[level];
}

int COrvinContents::GetLevelPitch(int level) const
{
    return level >= 0 && level <= 3 ? m_pitch[level] : 0;
}

const std::string &COrvinContents::GetBlock(int level) const
{
    // Static, so the reference returned for an out-of-range level stays valid after the call.
    static const std::string none;
    return level >= 0 && level <= 3 ? m_blocks[level] : none;
}

std::string COrvinContents::CursorJumpLine(int n)
{
    return "@CursorJump;V=" + number(n) + ";\n";
}

void COrvinContents::SetLevelStyle(platform::dc::MeasureDc &dc, const std::string &line, int cellWidth, int width)
{
    // "@Section" is 8 characters long, so index 8 holds the level digit. A line without a digit
    // from 1 to 3 there is ignored, and earlier styles stay as they were.
    if (line.size() < 9 || line[8] < '1' || line[8] > '3')
        return;
    const int level = line[8] - '0';

    // 1. Spacing before.
    static const int kBeginSpace[4] = {0, 10, 5, 2};
    int beginSpace = kBeginSpace[level];
    GetParamInt(line, "BeginSpace", beginSpace);
    int pitch = beginSpace;

    // 2.-3. Face, underline and height.
    std::string style = line.substr(0, 10);
    const int h = AppendFaceAndHeight(dc, line, level == 1 ? "1.2" : "1.0", style);
    pitch += h;
    std::string value;

    // 4. Leader and page number.
    value = m_lineStyle;
    GetParam(line, "Line", value);
    style += "Line=" + value + ";";
    value = m_pageNum;
    GetParam(line, "PageNum", value);
    style += "PageNum=" + value + ";";

    // 5. x.
    std::string xKeys;
    if (valueOrDefault(line, "LeftMargin", m_leftMargin, kUnsetNumber, value))
        xKeys += "LeftMargin=" + value + ";";
    xKeys += "Align=left;";
    // With left alignment x is just the margin times the cell width, so the empty text has no
    // effect.
    const int x = CFontAndXY(dc).GetX(xKeys, std::string(), cellWidth, width, h);
    style += "xZahyou=" + number(x) + ";";

    // 6.-7. Leading after, and the block.
    int leading = 0;
    GetParamInt(line, "ExternalLeading", leading);
    pitch += leading;
    m_pitch[level] = pitch;
    // The two jumps and the height between them add up to the pitch, so the space Paginate
    // reserves matches what the block describes. For level 1 without spacing keys and a height of
    // 24, that is 10 + 24 + 0 = 34.
    m_blocks[level] = CursorJumpLine(beginSpace) + style + "\n" + CursorJumpLine(leading);
    m_hasLevel[level] = true;
}

void COrvinContents::SetHeading(platform::dc::MeasureDc &dc, int topOffset, const std::string &line, int cellWidth,
                                int width)
{
    m_hasHeading = true;
    m_topOffset = m_pageTop = topOffset;
    m_headSpace = 0;
    std::string text;
    GetParam(line, "@Head", text);
    // A heading without text still gets a block, but takes no space, and its other keys are not
    // read.
    if (text.empty()) {
        m_pitch[0] = 0;
        m_blocks[0] = CursorJumpLine(topOffset) + "@Head;\n" + CursorJumpLine(0);
        return;
    }
    int beginSpace = 0;
    GetParamInt(line, "BeginSpace", beginSpace);
    int pitch = beginSpace;
    m_headSpace = beginSpace;
    // The top offset goes into the jump but not into the pitch. With offset 100, BeginSpace 5,
    // height 30 and the default leading 15, the jump is 105 and the pitch 50.
    std::string block = CursorJumpLine(topOffset + beginSpace);

    std::string style = "@Head;";
    const int h = AppendFaceAndHeight(dc, line, "1.5", style);
    pitch += h;
    std::string value;

    std::string xKeys;
    if (valueOrDefault(line, "LeftMargin", m_leftMargin, kUnsetNumber, value))
        xKeys += "LeftMargin=" + value + ";";
    std::string align = "center";
    GetParam(line, "Align", align);
    xKeys += "Align=" + align + ";";
    const int x = CFontAndXY(dc).GetX(xKeys, text, cellWidth, width, h);
    style += "xZahyou=" + number(x) + ";Text=" + text;

    int leading = 15;
    GetParamInt(line, "ExternalLeading", leading);
    pitch += leading;
    m_pitch[0] = pitch;
    m_blocks[0] = block + style + "\n" + CursorJumpLine(leading);
}

int COrvinContents::entryCount() const
{
    // The used count is held to the real list size, so an index below the result is valid.
    return std::clamp(m_list.used, 0, int(m_list.items.size()));
}

int COrvinContents::entryLevel(int index) const
{
    // Levels outside 1 to 3 take the nearest one, which keeps the pitch lookup within its array.
    return std::clamp(m_list.items[size_t(index)].level, 1, 3);
}

int COrvinContents::Paginate(WorkFileWriter &writer, int y, int limit)
{
    // A page that does not begin with the first entry continues the contents.
    m_continued = m_next > 0;
    // The contents begin where their starting space was taken: a later page
    // (or a block moved to the next top) starts its heading there.
    m_pageTop = y - m_pitch[0];
    const int paging = CAtoi(m_paging);
    if (paging == 1 || paging == 2)
        return PaginateGrouped(writer, y, limit, paging);

    const int count = entryCount();
    int k = 0;
    for (int i = m_next; i < count; ++i) {
        // An entry ending exactly at limit still fits. From y 40 with limit 100 and pitches of 30,
        // two entries reach 100, the third would reach 130, so two are written and 1 is returned.
        y += m_pitch[entryLevel(i)];
        if (y > limit) {
            // Not even the first entry fits: it takes the page alone, so the
            // contents always move on.
            if (k == 0)
                k = 1;
            WriteBlock(writer, m_next + 1, m_next + k);
            m_next += k;
            return m_next < count ? 1 : 0;
        }
        ++k;
    }
    // An empty remainder writes no block at all, not even the heading.
    if (k > 0)
        WriteBlock(writer, m_next + 1, m_next + k);
    m_next += k;
    return 0;
}

int COrvinContents::PaginateGrouped(WorkFileWriter &writer, int y, int limit, int groupLevel)
{
    const int count = entryCount();
    int k = 0;
    int inGroup = 0; // entries on this page since the last entry of the group level or above
    for (int i = m_next; i < count; ++i) {
        const int level = entryLevel(i);
        y += m_pitch[level];
        // With groupLevel 1, take levels 1, 2, 2, 1, 2, 2 where the sixth entry does not fit: k is
        // 5 and inGroup is 2, so 3 entries stay and the next page opens with the second level 1
        // entry. With groupLevel 2 the sixth entry starts its own group, so all 5 stay.
        if (y > limit) {
            // The group on the page is unfinished when this entry belongs to it.
            int keep = level > groupLevel ? k - inGroup : k;
            // The unfinished group fills the page from its first entry, so holding it back would
            // leave nothing to write. It is split here instead, and at least one entry is placed
            // so that m_next advances.
            if (keep <= 0)
                keep = k > 0 ? k : 1;
            WriteBlock(writer, m_next + 1, m_next + keep);
            m_next += keep;
            return m_next < count ? 1 : 0;
        }
        inGroup = level <= groupLevel ? 1 : inGroup + 1;
        ++k;
    }
    if (k > 0)
        WriteBlock(writer, m_next + 1, m_next + k);
    m_next += k;
    return 0;
}

std::string COrvinContents::BlockText(int first, int last) const
{
    std::string text = "@Contents_Begin;beginLine=" + number(first) + ";endLine=" + number(last) + ";\n";
    std::string heading = m_blocks[0];
    // The stored first jump was made for the original top offset. When this page starts elsewhere,
    // that first line, up to its newline, is swapped for a jump to the new top plus the heading's
    // spacing.
    if (m_pageTop != m_topOffset && !heading.empty())
        heading.replace(0, heading.find('\n') + 1, CursorJumpLine(m_pageTop + m_headSpace));
    if (m_continued) {
        // Later pages keep the heading's space but lose its text key.
        const size_t key = heading.find("Text=");
        if (key != std::string::npos)
            heading.erase(key, 5);
    }
    text += heading;
    // A level without a style line has an empty block and adds nothing.
    for (int level = 1; level <= 3; ++level)
        text += m_blocks[level];
    text += "@Contents_End;\n";
    return text;
}

void COrvinContents::WriteBlock(WorkFileWriter &writer, int first, int last)
{
    writer.Write(BlockText(first, last));
}
