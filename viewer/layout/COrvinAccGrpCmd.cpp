/*
 * Collects the lines of one text group in a queue, measures them as they arrive, and writes them
 * out as one block on the current page or the next. BeginGroup reads the shared keys; AddLine then
 * picks a handler by the line's command, and the handler fills in group keys and queues what it
 * accepts with positions counted from the group's top. EndGroup or PlaceGroup compares the group's
 * size with what is left of the page, and FlushGroup writes the queue. Markers inside queued lines
 * tell FlushGroup which positions still need the page offset. BeginGroup has to come first,
 * because it resets the queue, height and line count that the other methods share.
 */
#include "viewer/layout/COrvinAccGrpCmd.h"

#include "viewer/layout/CommandLine.h"
#include "viewer/layout/ContentsList.h"
#include "viewer/report/DeviceHelpers.h"
#include "viewer/report/Helpers.h"
#include "viewer/layout/PageTables.h"
#include "viewer/report/SourceLanguage.h"
#include "viewer/report/WorkFile.h"
#include "viewer/report/ReportSettings.h"
#include "viewer/typeset/CRKEquations.h"

#include "platform/sjis/Sjis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using commandline::alignedX;
using commandline::headOf;
using commandline::isRelative;
using commandline::paramInt;
using commandline::paramText;
using commandline::withoutLineEnd;

std::string ensureLineEnd(std::string line)
{
    if (line.empty() || line.back() != '\n')
        line += '\n';
    return line;
}

// Replaces the number after "key" (up to the next ";") by value.
void replaceNumberAfter(std::string &line, const std::string &key, long value)
{
    // Only the first occurrence of the key is changed, and a line without the key stays as it is.
    const size_t pos = line.find(key);
    if (pos == std::string::npos)
        return;
    const size_t start = pos + key.size();
    size_t end = line.find(';', start);
    // A number that ends the line has no ";" after it, so the line end is kept out of the replaced
    // range: "Top=12\n" with value 40 becomes "Top=40\n".
    if (end == std::string::npos) {
        end = line.size();
        if (end > start && line[end - 1] == '\n')
            --end;
    }
    line.replace(start, end - start, std::to_string(value));
}

// Returns 0 when the key is missing. FlushGroup can therefore pass the sum straight to
// replaceNumberAfter, which does nothing for the same missing key.
long numberAfter(const std::string &line, const std::string &key)
{
    const size_t pos = line.find(key);
    if (pos == std::string::npos)
        return 0;
    return CAtoi(std::string_view(line).substr(pos + key.size()));
}

}

const std::string &COrvinAccGrpCmd::RecordMarker()
{
    // Converted once, on the first call. The returned reference stays valid for the rest of the
    // run, so FlushGroup can hold it while it edits lines.
    static const std::string marker = platform::sjis::fromUtf8(u8"Text_Beginコマンドの座標計算式。");
    return marker;
}

const std::string &COrvinAccGrpCmd::FigureMarker()
{
    static const std::string marker = platform::sjis::fromUtf8(u8"Grap(位置指定)コマンド行。");
    return marker;
}

const std::string &COrvinAccGrpCmd::EquationMarker()
{
    static const std::string marker = platform::sjis::fromUtf8(u8"Equationコマンド行。");
    return marker;
}

COrvinAccGrpCmd::COrvinAccGrpCmd(platform::dc::MeasureDc &dc, ReportSettings &settings, ContentsList *contents,
                                 ILayoutTitleList *titles, ILayoutTableFit *tableFit)
    : m_dc(dc), m_settings(settings), m_contents(contents), m_titles(titles), m_tableFit(tableFit)
{
}

int COrvinAccGrpCmd::lineLimit() const
{
    return m_settings.page.Line;
}

//----- group start and key inheritance

void COrvinAccGrpCmd::BeginGroup(const std::string &line, const GroupGeometry &geometry)
{
    m_geometry = geometry;
    // InheritGroupKeys divides the left margin by the cell width, so a width of zero must not get
    // past this point.
    if (m_geometry.cellWidth == 0)
        m_geometry.cellWidth = 1;
    const std::string defaultFace = m_settings.defaultFont.GetFaceName().empty()
                                        ? DefaultFaceName()
                                        : m_settings.defaultFont.GetFaceName();
    m_faceName = paramText(line, "FontName", defaultFace);
    // -99999 stands for "no FontSize given"; InheritGroupKeys then leaves the key out instead of
    // handing on a size.
    m_fontSize = paramInt(line, "FontSize", -99999);
    m_scale = 1;
    m_hasScale = line.find("Scale=", 1) != std::string::npos;
    if (m_hasScale)
        GetParamFloat(line, "Scale", m_scale);
    // Kept in page units, while the key counts cells. With a cell width of 10, LeftMargin=3 is
    // stored as 30, and InheritGroupKeys divides it back to 3 for the lines.
    m_leftMargin = paramInt(line, "LeftMargin", 0) * m_geometry.cellWidth;
    m_underline = paramInt(line, "Underline", 0);
    m_externalLeading = paramInt(line, "ExternalLeading", geometry.lineSpacing);
    m_paging = paramInt(line, "Paging", 0);
    m_align = paramText(line, "Align", "left");
    m_charHeight = GetScaledFontSize(m_dc, line).cy;
    m_external = 0;

    // The group's y starts at 0, not at startY, because it is not yet known on which page the
    // group will land. FlushGroup adds startY if the group stays.
    m_y = 0;
    m_lines = 0;
    m_queue.clear();
    m_contentsQueued.clear();
    m_tablePositionMode = kPositionNone;
    m_tablesQueued = 0;
    m_inGroup = true;
    m_active = true;
    m_continuation = GroupContinuation{};
}

void COrvinAccGrpCmd::InheritGroupKeys(std::string &line) const
{
    // Drops the last character without looking at it, so the caller must pass the line with its
    // line end. A new one is appended at the bottom.
    if (!line.empty())
        line.pop_back();
    const bool command = !line.empty() && line[0] == '@';
    // Existing keys are looked for only in front of "Text=", so a word such as "Align" inside the
    // visible text is not taken for a key.
    const std::string head = line.find("Text=") == std::string::npos ? std::string() : headOf(line);
    const auto lacks = [&](const char *key) { return !command || head.find(key) == std::string::npos; };

    std::string add;
    const auto put = [&](const char *key, const std::string &value) {
        if (lacks(key))
            add += std::string(key) + "=" + value + ";";
    };
    put("FontName", m_faceName);
    if (m_fontSize != -99999)
        put("FontSize", std::to_string(m_fontSize));
    if (m_hasScale) {
        char buf[64];
        // Writes the size of the scale with two decimals and without its sign, whatever the
        // locale. The leading zero is then dropped, so 0.8 becomes "0.80" and finally ".80".
        const auto done = std::to_chars(buf, buf + sizeof buf, std::fabs(double(m_scale)), std::chars_format::fixed, 2);
        std::string scale(buf, done.ec == std::errc() ? done.ptr : buf);
        if (scale.size() > 1 && scale[0] == '0' && scale[1] == '.')
            scale.erase(0, 1);
        put("Scale", scale);
    }
    put("LeftMargin", std::to_string(m_leftMargin / m_geometry.cellWidth));
    put("Underline", std::to_string(m_underline));
    put("ExternalLeading", std::to_string(m_externalLeading));
    // Text boxes and figures do not take the group's alignment. A placed figure without its own
    // "Align" falls back to kDefaultAlign in AddPlacedFigure.
    if (!StartsWith(line, "@Textbox;") && !StartsWith(line, "@Grap="))
        put("Align", m_align);
    put("Paging", std::to_string(m_paging));

    if (!command) {
        // Plain text turns into a font command. "Text=" has to come last, since what follows it is
        // read as the text itself.
        line = "@Font;" + add + "Text=" + line;
    } else {
        // For the three listed commands the keys go right behind the keyword, because at the end
        // of the line they would become part of the text. Other commands, such as "@Grap=", get
        // them at the end.
        size_t at = line.size();
        for (const char *keyword : {"@Font;", "@Textbox;", "@Title;"}) {
            if (StartsWith(line, keyword)) {
                at = std::strlen(keyword);
                break;
            }
        }
        line.insert(at, add);
    }
    line += '\n';
}

//----- measuring the elements

bool COrvinAccGrpCmd::fits(int height, int leading, int lineCount) const
{
    // Uses the group's own y without startY, so this asks whether the group still fits on an empty
    // page. Whether it fits below the current content is decided later in PlaceGroup. The leading
    // after the line counts as used height, and lineCount must already include the new line.
    return m_geometry.usableHeight >= m_y + height + leading && lineLimit() >= lineCount;
}

std::string COrvinAccGrpCmd::PositionRecord(int x, int y, int height, int external, int interval,
                                            bool withMarker) const
{
    ::PositionRecord record;
    record.x = x;
    record.y = y + m_geometry.yOffset;
    record.height = height;
    record.external = external;
    record.interval = interval;
    std::string text = FormatPositionRecord(record, true);
    // Leaving the line end off also lets AddTextbox append its "viewsize3" key to the same record.
    text.pop_back(); // the caller adds the line end
    return withMarker ? RecordMarker() + text : text;
}

void COrvinAccGrpCmd::AlignToGroup(const std::string &line, int &x, int width, int height) const
{
    const size_t pos = line.find("Text=");
    const std::string text = pos == std::string::npos ? std::string() : line.substr(pos + 5);
    // Estimates the text width instead of measuring it: each byte counts as half the character
    // height, so a two-byte character is as wide as it is high. Ten bytes at height 20 give 100.
    const int c = int(text.size()) * (height / 2);
    x = alignedX(paramText(headOf(line), "Align", ""), x, c, width);
}

// The result is in cells, and indents add up with depth: with 2 for heading[1] and 3 for
// heading[2], level 2 gives 2 and level 3 gives 5. Other levels are not indented.
int COrvinAccGrpCmd::headingIndent(int level) const
{
    if (level == 2)
        return m_settings.heading[1].Indent;
    if (level == 3)
        return m_settings.heading[1].Indent + m_settings.heading[2].Indent;
    return 0;
}

int COrvinAccGrpCmd::AddLine(std::string line, SourceLineReader &input, GroupPassValues &pass)
{
    // Nothing is queued for these lines, but they count as taken so that the caller goes on
    // reading.
    if (StartsWith(line, "@Text_End") || StartsWith(line, "@f;"))
        return 1;
    if (StartsWith(line, "@Textbox"))
        return AddTextbox(line);
    if (StartsWith(line, "@equation_Begin"))
        return AddEquation(line, input);
    // Must be tested before the general "@Grap=" case below, which would otherwise also catch
    // figures that carry position keys.
    if (StartsWith(line, "@Grap=") && HasFigurePositionKey(line))
        return AddPlacedFigure(line);
    if (StartsWith(line, "@Chart_Begin"))
        return AddChart(line, input);
    if (StartsWith(line, "@Hyou_Begin"))
        return AddHyou(line, input);
    if (StartsWith(line, "@Grap="))
        return AddFigure(line);
    if (StartsWith(line, "@Font"))
        return AddFontLine(line);
    if (StartsWith(line, "@Title"))
        return AddTitle(line, pass);
    return AddText(line);
}

int COrvinAccGrpCmd::AddFontLine(std::string &line)
{
    InheritGroupKeys(line);
    // A font command without text produces no output, so it is accepted without taking up height
    // or a line.
    if (line.find("Text=") == std::string::npos)
        return 1;
    const std::string head = headOf(line);
    const int e = paramInt(head, "ExternalLeading", m_geometry.lineSpacing);
    const int margin = paramInt(head, "LeftMargin", 0);
    // A margin of 0 is treated like a missing one and gives way to the group's margin.
    int x = margin == 0 ? m_leftMargin : margin * m_geometry.cellWidth;
    const int h = GetScaledFontSize(m_dc, line).cy;
    AlignToGroup(line, x, m_geometry.usableWidth, h);
    if (!fits(h, e, m_lines + 1)) {
        // Once inactive, the group is not placed again by EndGroup; what is already queued stays
        // there for a direct call of PlaceGroup.
        m_active = false;
        return 0;
    }
    m_queue.push_back(line);
    m_queue.push_back(PositionRecord(x, m_y, h, 0, e, true) + "\n");
    advance(h + e);
    ++m_lines;
    return 1;
}

int COrvinAccGrpCmd::AddTitle(std::string &line, GroupPassValues &pass)
{
    InheritGroupKeys(line);
    if (line.find("Text=") == std::string::npos)
        return 1;
    const std::string head = headOf(line);
    const int e = paramInt(head, "ExternalLeading", m_geometry.lineSpacing);
    const int level = paramInt(line, "Section", kDefaultTitleSection);
    std::string text = paramText(line, "Text", "");
    const int h = GetScaledFontSize(m_dc, line).cy;
    int margin = 0;
    // The heading's indent and margin are both in cells and are added before scaling: indent 2 and
    // margin 3 at a cell width of 10 give x = 50.
    int x = GetParamInt(head, "LeftMargin", margin) ? (headingIndent(level) + margin) * m_geometry.cellWidth
                                                     : headingIndent(level) * m_geometry.cellWidth + m_leftMargin;
    // Counters and contents entries change only once the heading is taken.
    int c[3] = {pass.counters[0], pass.counters[1], pass.counters[2]};
    std::string numbered = text;
    std::string listed = text;
    if (m_titles)
        listed = m_titles->FormatTitleNumber(text, level, c[0], c[1], c[2], &numbered);
    // The line is rebuilt so that the numbered text is what gets aligned and written, while the
    // contents entry receives the separately formatted "listed" text.
    std::string written = head + "Text=" + numbered + "\n";
    AlignToGroup(written, x, m_geometry.usableWidth, h);
    if (!fits(h, e, m_lines + 1)) {
        m_active = false;
        return 0;
    }
    // From here on the heading is accepted. A rejected one has returned above with the pass
    // counters untouched, so it can be numbered again without skipping a number.
    for (int i = 0; i < 3; ++i)
        pass.counters[i] = c[i];
    if (m_titles)
        m_titles->AddTitle(c, text, pass.pageCount, pass.lineTotal + m_lines, false);
    // With one level left out, the limit is 3 and levels 1 and 2 are listed. The index is checked
    // against both the used count and the actual vector size before the entry is written.
    if (m_contents && level < 4 - m_settings.contentsLevelsLeftOut && pass.contentsIndex >= 0
        && pass.contentsIndex < m_contents->used && pass.contentsIndex < int(m_contents->items.size())) {
        m_contents->items[pass.contentsIndex].text = listed;
        m_contents->items[pass.contentsIndex].page = pass.printedNumber;
        // The entry now holds the number of the current page. Its index is remembered so that
        // PlaceGroup can correct the page if the whole group moves.
        m_contentsQueued.push_back(pass.contentsIndex);
        ++pass.contentsIndex;
    }
    m_queue.push_back(written);
    m_queue.push_back(PositionRecord(x, m_y, h, 0, e, true) + "\n");
    advance(h + e);
    ++m_lines;
    return 1;
}

int COrvinAccGrpCmd::AddText(std::string &line)
{
    InheritGroupKeys(line);
    int x = m_leftMargin;
    AlignToGroup(line, x, m_geometry.usableWidth, m_charHeight);
    // Room and advance are based on the group's character height, while the position record gets
    // the height measured from the completed line.
    if (!fits(m_charHeight + m_external, m_externalLeading, m_lines + 1)) {
        m_active = false;
        return 0;
    }
    const int h = GetScaledFontSize(m_dc, line).cy;
    m_queue.push_back(line);
    m_queue.push_back(PositionRecord(x, m_y, h, m_external, m_externalLeading, true) + "\n");
    advance(m_charHeight + m_externalLeading);
    ++m_lines;
    return 1;
}

int COrvinAccGrpCmd::AddFigure(std::string &line)
{
    InheritGroupKeys(line);
    // For this kind of figure "Width" is a number of text lines, not a length; it multiplies the
    // line height and is added to the line count.
    const int width = paramInt(line, "Width", kDefaultFigureLines);
    const int e = paramInt(line, "ExternalLeading", m_geometry.lineSpacing);
    const int margin = paramInt(line, "LeftMargin", 0);
    const int x = margin == 0 ? m_leftMargin : margin * m_geometry.cellWidth;
    int height = m_geometry.lineHeight;
    int spacing = m_geometry.lineSpacing;
    const bool lineRoom = lineLimit() >= m_lines + width - 1;
    const bool heightRoom = m_geometry.usableHeight >= m_y + width * (height + e);
    if (!(lineRoom && heightRoom)) {
        bool reduced = false;
        // Shrinking is tried only when height is the problem, because a smaller figure would still
        // take the same number of lines. Any result other than 1 ends the group here.
        if (lineRoom && m_tableFit) {
            const PageLayoutOption option = m_settings.pagelayout.size() > 1 ? m_settings.pagelayout[1]
                                                                             : PageLayoutOption{};
            reduced = m_tableFit->ReduceToFit(option.reduce, option.scale, 99, width, e, spacing, height, m_y,
                                              m_geometry.usableHeight, m_dc)
                      == 1;
        }
        if (!reduced) {
            m_active = false;
            return 0;
        }
    }
    m_queue.push_back(ensureLineEnd(line));
    m_queue.push_back(PositionRecord(x, m_y, GetScaledFontSize(m_dc, line).cy, spacing, e, true) + "\n");
    advance(width * (height + spacing + e));
    m_lines += width;
    return 1;
}

int COrvinAccGrpCmd::AddPlacedFigure(std::string &line)
{
    InheritGroupKeys(line);
    const std::string defaultFace = m_settings.defaultFont.GetFaceName().empty()
                                        ? DefaultFaceName()
                                        : m_settings.defaultFont.GetFaceName();
    std::string name;
    GetParam(line, "@Grap", name);
    std::string leftText, topText;
    const bool hasLeft = GetParam(line, "Left", leftText);
    const bool hasTop = GetParam(line, "Top", topText);
    const int left = MmToLoEnglish(CAtof(leftText));
    // A relative "Top" is measured from the group's current y, an absolute one is used as given.
    // Both are converted from millimetres first.
    int top = isRelative(topText) ? m_y + MmToLoEnglish(CAtof(topText)) : MmToLoEnglish(CAtof(topText));
    std::string value;
    double widthMm = kDefaultObjectHeightMm, heightMm = kDefaultObjectHeightMm;
    GetParamDouble(line, "Width", widthMm);
    GetParamDouble(line, "Height", heightMm);
    int width = std::max(0, MmToLoEnglish(widthMm));
    int height = std::max(0, MmToLoEnglish(heightMm));
    const int usable = m_geometry.usableHeight;
    const bool reduceFigure = m_settings.pagelayout.size() > 1 && m_settings.pagelayout[1].reduce;
    const int figurePercent = m_settings.pagelayout.size() > 1 ? m_settings.pagelayout[1].scale : 0;
    // The percentage only decides whether shrinking is allowed; the new height is the room that is
    // left. With usable 1000, top 900, height 120 and 80 percent, 96 + 900 + 1 = 997 fits, so the
    // height becomes 100.
    if (top + height > usable && reduceFigure
        && int(std::trunc(figurePercent * height * 0.01 + top)) + 1 <= usable)
        height = usable - top;
    const int nextPos = paramInt(line, "NextPos", 0) != 0 ? 1 : 0;

    char buf[160];
    std::snprintf(buf, sizeof buf, "Top=%d;Left=%d;Width=%d;Height=%d;NextPos=%d;", top, left, width, height,
                  nextPos);
    std::string record = "@Grap_NEW=" + name + ";" + buf;
    record += "FontName=" + paramText(line, "FontName", defaultFace) + ";";
    record += "Align=" + paramText(line, "Align", kDefaultAlign) + ";";
    record += "Valign=" + paramText(line, "Valign", kDefaultValign) + ";";
    record += "DrawMode=" + paramText(line, "DrawMode", "-1") + ";";
    for (int i = 1; i <= 7; ++i) {
        const std::string key = "Color" + std::to_string(i);
        if (GetParam(line, key, value))
            record += key + "=" + value + ";";
    }
    record += "\n";
    const bool leftRelative = !hasLeft || isRelative(leftText);
    const bool topRelative = !hasTop || isRelative(topText);
    // Only a figure that is relative in both directions gets the marker, and only marked figures
    // are shifted by startY in FlushGroup. A missing "Left" or "Top" counts as relative.
    if (leftRelative && topRelative)
        record = FigureMarker() + record;
    if (top + height > usable) {
        m_active = false;
        return 0;
    }
    // Without "NextPos" the figure takes no height from the group, and the following line starts
    // at the same y as the figure's surroundings.
    if (nextPos)
        m_y = top + height;
    m_queue.push_back(record);
    return 1;
}

int COrvinAccGrpCmd::AddEquation(std::string &line, SourceLineReader &input)
{
    InheritGroupKeys(line);
    const int e = paramInt(line, "ExternalLeading", 0);
    const std::string defaultFace = m_settings.defaultFont.GetFaceName().empty()
                                        ? DefaultFaceName()
                                        : m_settings.defaultFont.GetFaceName();
    const std::string face = paramText(line, "FontName", defaultFace);
    int margin = 0;
    const int x = GetParamInt(line, "LeftMargin", margin) ? margin * m_geometry.cellWidth : m_leftMargin;
    const int h = GetScaledFontSize(m_dc, line).cy;
    // The character width is two thirds of the height, rounded to the nearest unit: a height of 20
    // gives 13.
    const int w = int(std::trunc(h * 2.0 / 3.0 + 0.5));
    // "Top" holds the group's y with a minus sign and stands last in the line. FlushGroup depends
    // on both: it subtracts startY and cuts off everything from "Top=" on.
    const std::string first = EquationMarker() + withoutLineEnd(line) + ";fontheight=" + std::to_string(h)
                              + ";fonthaba=" + std::to_string(w) + ";leftmargin=" + std::to_string(x)
                              + ";ExternalLeading=" + std::to_string(e) + ";Top=" + std::to_string(-m_y) + ";\n";
    std::vector<std::string> body;
    std::string bodyLine;
    int used = 0;
    while (true) {
        // The position before each read is kept so that a first line that does not fit can be
        // given back to the input.
        const long long before = input.tell();
        if (!input.readLine(bodyLine)) {
            // Input that ends without "@equation_End" closes the block as if the end line had been
            // read. An empty block leaves no trace in the queue.
            if (body.empty())
                return 1;
            m_queue.push_back(first);
            for (const std::string &b : body)
                m_queue.push_back(b);
            m_queue.push_back("@equation_End\n");
            m_y += used;
            return 1;
        }
        bodyLine = ensureLineEnd(bodyLine);
        if (StartsWith(bodyLine, "@equation_End")) {
            if (body.empty())
                return 1;
            m_queue.push_back(first);
            for (const std::string &b : body)
                m_queue.push_back(b);
            m_queue.push_back(bodyLine);
            m_y += used;
            return 1;
        }
        const int n = CountEquationLines(m_dc, bodyLine, h, face, e);
        // The leading is added once per source line, not per typeset row: two rows of height 20
        // with leading 5 need 45.
        const int need = n * h + e;
        if (m_geometry.usableHeight < m_y + used + need) {
            if (body.empty()) {
                // Not a single line fits, so nothing is split. The line just read goes back to the
                // input and the block counts as not fitting.
                input.seek(before);
                if (!m_queue.empty() && !StartsWith(m_queue.back(), "@equation_End"))
                    m_queue.push_back("@equation_End;\n");
                m_active = false;
                return 0;
            }
            m_queue.push_back(first);
            for (const std::string &b : body)
                m_queue.push_back(b);
            m_queue.push_back("@equation_End\n");
            m_y += used;
            // The start line for the rest of the block loses its marker and gets "Top=0", because
            // it resumes at the top of a page and needs no further shift.
            std::string resume = first.substr(EquationMarker().size());
            const size_t top = resume.find("Top=");
            if (top != std::string::npos)
                resume = resume.substr(0, top) + "Top=0;\n";
            m_continuation = GroupContinuation{};
            m_continuation.pending = true;
            m_continuation.kind = kSplitEquation;
            m_continuation.commandLine = resume;
            // This line has already been read but not queued. It is carried in the continuation
            // instead of rewinding the input, so whoever resumes has to handle it before reading
            // on.
            m_continuation.pendingLine = bodyLine;
            m_continuation.leftX = x;
            m_continuation.height = h;
            m_continuation.lines = n;
            m_continuation.leading = e;
            m_continuation.charWidth = w;
            m_active = false;
            return -1;
        }
        body.push_back(bodyLine);
        used += need;
    }
}

int COrvinAccGrpCmd::AddTextbox(std::string &line)
{
    InheritGroupKeys(line);
    if (line.find("Text=") == std::string::npos)
        return 1;
    const std::string head = headOf(line);
    const int e = paramInt(head, "ExternalLeading", 0);
    const std::string top = paramText(head, "Top", "+0");
    const int heightMm = paramInt(head, "Height", int(kDefaultObjectHeightMm));
    // Only a box with a relative "Top" is checked for room; offset and height are added in
    // millimetres before conversion. A missing "Top" counts as "+0", which is the group's current
    // y.
    if (isRelative(top) && MmToLoEnglish(CAtof(top) + heightMm) + m_y > m_geometry.usableHeight) {
        m_active = false;
        return 0;
    }
    const int h = GetScaledFontSize(m_dc, line).cy;
    m_queue.push_back(line);
    // The box adds nothing to the group's height or line count, so the next line starts at the
    // same y. The extra key holds half of h + 1, rounded down: 21 gives 11.
    m_queue.push_back(PositionRecord(0, m_y, h, 0, e, true) + ";viewsize3="
                      + std::to_string(int(std::trunc((h + 1) * 0.5))) + "\n");
    return 1;
}

//----- placing the group

COrvinAccGrpCmd::Placed COrvinAccGrpCmd::EndGroup(PageTables &pages, WorkFileWriter &writer, int &y,
                                                  int &linesOnPage, int &lineTotal, const GroupPageEnd &pageEnd,
                                                  GroupPassValues &pass)
{
    Placed placed = Placed::Stayed;
    // Every kept-together group is placed here, whatever its "Paging".
    if (m_active && m_paging != kGroupKeysOnly)
        placed = PlaceGroup(pages, writer, y, linesOnPage, lineTotal, pageEnd, pass);
    m_inGroup = false;
    m_active = false;
    return placed;
}

COrvinAccGrpCmd::Placed COrvinAccGrpCmd::PlaceGroup(PageTables &pages, WorkFileWriter &writer, int &y,
                                                    int &linesOnPage, int &lineTotal, const GroupPageEnd &pageEnd,
                                                    GroupPassValues &pass)
{
    m_active = false;
    const int startY = m_geometry.startY;
    // Here the space already used counts. With usable 1000 and startY 700, a group of height 250
    // ends at 950 and stays, while one of 350 would end at 1050 and moves. The line limit must
    // hold as well.
    if (startY + m_y <= m_geometry.usableHeight && linesOnPage + m_lines <= lineLimit()) {
        y += m_y;
        linesOnPage += m_lines;
        lineTotal += m_lines;
        if (m_titles)
            m_titles->FlushPending(true);
        m_contentsQueued.clear();
        FlushGroup(writer, true);
        return Placed::Stayed;
    }
    if (pages.PageCount() >= kMaxPages) {
        // At the page limit the group is dropped: nothing is written, and the caller's y and line
        // counts keep their values.
        m_queue.clear();
        m_contentsQueued.clear();
        return Placed::NoPage;
    }
    // The page end has to be written before StartPage, because the writer's position after it is
    // recorded as the start of the new page.
    WritePageEnd(writer, pageEnd.frameMode, pageEnd.frameLine, pageEnd.logoMode, pageEnd.logoLine,
                 pageEnd.defaultFontLine, pages.PageCount() <= 1, pageEnd.pageParameterLine, pageEnd.paperCode,
                 pageEnd.orientation, false);
    pages.StartPage(writer.Tell(), lineTotal);
    ++pass.pageCount;
    // Has to follow StartPage, so that the page count already includes the new page.
    pass.printedNumber = pages.PrintedNumber(pages.PageCount());
    // On a new page these are set instead of added to, since the group is the first content there.
    // Only lineTotal keeps running across pages.
    y = m_y;
    linesOnPage = m_lines;
    lineTotal += m_lines;
    if (m_titles)
        m_titles->FlushPending(false);
    if (m_contents) {
        for (int index : m_contentsQueued) {
            // The entries were filled in with the page the group has now left, so each moves on by
            // one.
            if (index >= 0 && index < int(m_contents->items.size()))
                ++m_contents->items[index].page;
        }
    }
    m_contentsQueued.clear();
    FlushGroup(writer, false);
    return Placed::Moved;
}

void COrvinAccGrpCmd::FlushGroup(WorkFileWriter &writer, bool stays)
{
    const std::string &recordMarker = RecordMarker();
    const std::string &figureMarker = FigureMarker();
    const std::string &equationMarker = EquationMarker();
    const int startY = m_geometry.startY;
    // Works on a copy of each line, so the edits below do not touch the queue, which is cleared as
    // a whole at the end.
    for (std::string line : m_queue) {
        // Only a group that stays is shifted. On a new page the group's top is the page's top, so
        // its positions are already right.
        if (stays) {
            if (StartsWith(line, recordMarker.c_str())) {
                line.erase(0, recordMarker.size());
                replaceNumberAfter(line, "y=", startY + numberAfter(line, "y="));
            } else if (const size_t at = line.find(recordMarker); at != std::string::npos) {
                // The marker stands inside the line here. The record is shifted only if the table
                // has no position or a relative one; in the other modes its y is kept and just the
                // marker goes, further down.
                if (m_tablePositionMode == kPositionNone || m_tablePositionMode == kPositionRelative) {
                    std::string record = line.substr(at + recordMarker.size());
                    replaceNumberAfter(record, "y=", startY + numberAfter(record, "y="));
                    line = line.substr(0, at) + record;
                }
            } else if (StartsWith(line, figureMarker.c_str())) {
                const long top = numberAfter(line, "Top=");
                const size_t from = line.find("Top=");
                // Relies on AddPlacedFigure writing "Left" directly after "Top". With startY 300,
                // "Top=40;Left=" becomes "Top=340;Left=".
                const size_t to = line.find("Left", from);
                if (from != std::string::npos && to != std::string::npos)
                    line.replace(from, to - from, "Top=" + std::to_string(startY + top) + ";");
            } else if (StartsWith(line, equationMarker.c_str())) {
                const size_t from = line.find("Top=");
                if (from != std::string::npos) {
                    const long top = numberAfter(line, "Top=");
                    // Equation tops are negative, so moving down means subtracting: -120 with
                    // startY 300 becomes -420.
                    line = line.substr(0, from) + "Top=" + std::to_string(top - startY) + ";\n";
                }
            }
        }
        // Runs for moved groups too, whose lines still carry their markers because the block above
        // was skipped.
        for (const std::string *marker : {&recordMarker, &figureMarker, &equationMarker}) {
            if (StartsWith(line, marker->c_str()))
                line.erase(0, marker->size());
        }
        // Removes record markers from the middle of a line as well, so that none of them reaches
        // the work file.
        for (size_t at = line.find(recordMarker); at != std::string::npos; at = line.find(recordMarker))
            line.erase(at, recordMarker.size());
        writer.Write(line);
    }
    m_queue.clear();
}
