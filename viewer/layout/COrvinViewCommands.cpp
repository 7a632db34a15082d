// The layout pass's command handlers: settings commands, text lines in
// their own font, headings, text boxes, figures, equation blocks, the
// pass's side of text groups, title pages and contents blocks.
#include "viewer/layout/OrvinLayoutPass.h"

#include "viewer/layout/CommandLine.h"
#include "viewer/layout/ContentsList.h"
#include "viewer/report/DeviceHelpers.h"
#include "viewer/report/Helpers.h"
#include "viewer/layout/PageTables.h"
#include "viewer/report/ReportSettings.h"
#include "viewer/typeset/CDxfDBase.h"
#include "viewer/typeset/CRKEquations.h"

#include "platform/sjis/Sjis.h"

#include <algorithm>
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

const std::string &contentsHeading()
{
    static const std::string heading = platform::sjis::fromUtf8(u8"目  次");
    return heading;
}

}

PositionRecordText OrvinLayoutPass::record(int x, int y, int h, int external, int interval) const
{
    PositionRecord r;
    r.x = x;
    r.y = y;
    r.height = h;
    r.external = external;
    r.interval = interval;
    return PositionRecordText(r, false);
}

// Also false when there is no title page link, so callers may use the link without a further check
// once this is true.
bool OrvinLayoutPass::onTitlePage() const
{
    return m_links.titlePage && m_links.titlePage->IsActive();
}

//----- settings commands

void OrvinLayoutPass::frameOrLogo(const std::string &line, bool frame)
{
    const bool off = StartsWith(line, frame ? "@Frame=0" : "@Logo=0");
    (frame ? m_frameLine : m_logoLine) = line;
    (frame ? m_frameMode : m_logoMode) = off ? ReportSettings::kDecorationOff : ReportSettings::kDecorationReport;
    // An off line changes the pass's own line and mode but leaves the report's text and mode in
    // the settings as they were.
    if (!off) {
        if (frame) {
            m_settings.reportFrameText = line;
            m_settings.reportFrameMode = ReportSettings::kDecorationReport;
        } else {
            m_settings.reportLogoText = line;
            m_settings.reportLogoMode = ReportSettings::kDecorationReport;
        }
    }
    write(line);
}

void OrvinLayoutPass::defaultFont(const std::string &line)
{
    m_defaultFontLine = AppendDefaultFontHeight(withoutLineEnd(line), m_defaultSize) + "\n";
    write(m_defaultFontLine);
    m_linePitch = m_settings.defaultFont.GetSize() + m_lineSpacing;
}

// The line is only kept here, not written. Without "LineSpace=" the spacing and the pitch stay; a
// spacing of 6 on a default size of 30 makes the pitch 36.
void OrvinLayoutPass::defaultPage(const std::string &line)
{
    m_pageParameterLine = line;
    int spacing = 0;
    if (GetParamInt(line, "LineSpace", spacing)) {
        m_lineSpacing = spacing;
        m_linePitch = m_defaultSize + m_lineSpacing;
    }
}

void OrvinLayoutPass::defaultContents(const std::string &line)
{
    std::string symbol;
    // The symbol is put between the level numbers: "-" gives "&1", "&1-&2" and "&1-&2-&3". An
    // empty symbol leaves the formats as they are.
    if (GetParam(line, "SectionSymbol", symbol) && !symbol.empty()) {
        m_settings.heading[0].Text = "&1";
        m_settings.heading[1].Text = "&1" + symbol + "&2";
        m_settings.heading[2].Text = "&1" + symbol + "&2" + symbol + "&3";
    }
    // -1 stands for "not given", so a line that says StartNum=-1 changes nothing.
    int start = -1;
    if (GetParamInt(line, "StartNum", start) && start != -1)
        m_settings.heading[0].StartNum = start;
    if (line.find("Section=") != std::string::npos) {
        int section = 0;
        GetParamInt(line, "Section", section);
        // Turns the deepest level shown into a number of levels left out: Section=3 leaves out 0,
        // 2 leaves out 1 and 1 leaves out 2. Other values, such as 0 or 4, fall outside 0 to 2 and
        // leave out none.
        int depth = 3 - section;
        if (depth < 0 || depth > 2)
            depth = 0;
        m_settings.contentsLevelsLeftOut = depth;
    }
    GetParamInt(line, "Indent1", m_settings.heading[1].Indent);
    GetParamInt(line, "Indent2", m_settings.heading[2].Indent);
}

void OrvinLayoutPass::defaultDxf(const std::string &line)
{
    for (int i = 0; i < 7; ++i) {
        // The keys count from 1 and the array from 0, so "Color1" fills Color[0]. A missing key or
        // a value outside 0 to 6 keeps the earlier colour.
        int value = -1;
        if (GetParamInt(line, "Color" + std::to_string(i + 1), value) && value >= 0 && value <= 6)
            m_settings.dxf.Color[i] = value;
    }
    int mode = -1;
    if (GetParamInt(line, "DrawMode", mode)
        && (mode == CDxfDBase::kDrawBlackAndWhite || mode == CDxfDBase::kDrawColours))
        m_settings.dxf.DrawMode = mode;
}

//----- text lines in their own font

void OrvinLayoutPass::timeLine(const std::string &line)
{
    const std::string bare = withoutLineEnd(line);
    const std::string format = paramText(bare, "Format", kDefaultTimeFormat);
    const int timeSwitch = paramInt(bare, "Switch", 0);
    std::string text;
    std::string saved;
    // With Switch 0 a text saved in the line wins over the clock. With neither a saved text nor a
    // clock the text stays empty.
    if (timeSwitch == 0 && GetParam(bare, "IniSaveData", saved))
        text = saved;
    else if (m_links.clock)
        text = m_links.clock->FormatTimeText(format, timeSwitch);
    // The line is turned into a "@Font;" line and laid out as one. "Text=" goes last because
    // fontLine takes everything after it as the text. The line has to begin with "@Time;", whose
    // length is cut off.
    fontLine("@Font;" + bare.substr(std::strlen("@Time;")) + "Text=" + text + "\n", false);
}

void OrvinLayoutPass::fontLine(std::string line, bool carried)
{
    // The first call measures the line and may put it off to the next page. The call with carried
    // set skips the measuring and writes with the position, height and leading kept in the
    // m_carried members, so the defaults are not inserted twice.
    const bool title = onTitlePage();
    if (!carried) {
        if (title)
            m_links.titlePage->ApplyDefaults(line);
        // Leading, margin and alignment only before "Text="; the character
        // height, like any size key, wherever the line gives it. A line
        // without "Text=" takes the default keys, its text counted from
        // the fifth byte. The text keeps its line end.
        const size_t textPos = line.find("Text=");
        const std::string head = textPos == std::string::npos ? std::string() : headOf(line);
        const int e = paramInt(head, "ExternalLeading", m_lineSpacing);
        const int m = paramInt(head, "LeftMargin", 0);
        const std::string align = paramText(head, "Align", title ? "center" : kDefaultAlign);
        const int h = GetScaledFontSize(m_dc, textPos == std::string::npos ? head : line).cy;
        int x = m * m_cellWidth;
        const std::string text = textPos == std::string::npos
                                     ? (line.size() > 5 ? line.substr(5) : std::string())
                                     : line.substr(textPos + 5);
        // An estimate from the byte count, not a measured width: half the height per byte, so 4
        // bytes at height 20 give 40. An odd height is rounded down first.
        const int width = int(text.size()) * (h / 2);
        x = alignedX(align, x, width, m_W);
        // Kept before the fit test because both ways out need them: the writing below reads these
        // members whether the line was carried or not.
        m_carriedX = x;
        m_carriedH = h;
        m_carriedE = e;
        // m_pageLine is the number of the line about to be placed, counted from 1, so it may equal
        // the page's line limit.
        const bool fits = m_y + h + e <= m_H && m_pageLine <= m_settings.page.Line;
        // A line too high for an empty page is written anyway. Carrying it from the top would only
        // meet the same lack of room on the next page.
        if (!fits && m_y > 0) {
            m_carriedLine = line;
            carry(Carry::FontLine);
            return;
        }
    }
    write(line);
    write(record(m_carriedX, m_y, m_carriedH, 0, m_carriedE));
    // Title page lines are left out of the counts; closing the title page adds to the total for
    // the block as a whole.
    if (!title) {
        ++m_lineTotal;
        ++m_pageLine;
    }
    advance(m_carriedH + m_carriedE);
    m_placed = true;
}

void OrvinLayoutPass::titleLine(std::string line, bool carried)
{
    // Numbering and measuring happen on the first call only. A carried heading reuses the line,
    // numbers and texts kept then, so it is not formatted a second time.
    if (!carried) {
        // A heading line is read for all its keys at once.
        static const LineKeys titleKeys = {"Section", "Text",     "ExternalLeading", "LeftMargin",
                                           "Align",   "FontSize", "Size",            "Scale"};
        const KeyedLine keys(line, titleKeys);
        int level = kDefaultTitleSection;
        keys.GetInt("Section", level);
        std::string text;
        keys.Get("Text", text);
        std::string &numbered = m_titleNumbered;
        // Two forms come back: the numbered text goes into the written line, the listed one into
        // the contents list. Without a title list both are the plain text.
        std::string listed;
        int *c = m_passValues.counters;
        if (m_links.titles) {
            listed = m_links.titles->FormatTitleNumber(text, level, c[0], c[1], c[2], &numbered);
        } else {
            numbered = text;
            listed = text;
        }
        int e = m_lineSpacing;
        keys.GetInt("ExternalLeading", e);
        int m = 0;
        keys.GetInt("LeftMargin", m);
        std::string align = kDefaultAlign;
        keys.Get("Align", align);
        const int h = GetScaledFontSize(m_dc, keys).cy;
        // Indents add up by level: with Indent1 of 2 and Indent2 of 3, level 2 moves in 2 cells
        // and level 3 moves in 5. Other levels get none.
        int indent = 0;
        if (level == 2)
            indent = m_settings.heading[1].Indent;
        else if (level == 3)
            indent = m_settings.heading[1].Indent + m_settings.heading[2].Indent;
        int x = (m + indent) * m_cellWidth;
        // The part before "Text=", then the numbered text.
        const size_t textPos = line.find("Text=");
        // Whatever followed "Text=" is dropped here and replaced by the numbered text, so keys
        // have to stand before it.
        line.resize(textPos == std::string::npos ? line.size() : textPos);
        line.append("Text=").append(numbered).append(1, '\n');
        // The text as shown: the line end is not part of it.
        const int width = int(numbered.size()) * (h / 2);
        x = alignedX(align, x, width, m_W);
        m_carriedX = x;
        m_carriedH = h;
        m_carriedE = e;
        m_titleLevel = level;
        // Copies the counters as they stand after formatting, because AddTitle may run only after
        // a page change and needs this heading's own numbers.
        std::copy(c, c + 3, m_titleNumbers);
        m_titleText = std::move(text);
        m_titleListed = std::move(listed);
        const bool fits = m_y + h + e <= m_H && m_pageLine <= m_settings.page.Line;
        if (!fits && m_y > 0) {
            m_carriedLine = line;
            carry(Carry::TitleLine);
            return;
        }
    }
    // The heading is registered where it lands.
    if (m_links.titles)
        m_links.titles->AddTitle(m_titleNumbers, m_titleText, m_pages.PageCount(), m_lineTotal, true);
    ContentsList *contents = m_links.contents;
    // With one level left out the test is level < 3, so levels 1 and 2 are listed and level 3 is
    // not.
    if (contents && m_titleLevel < 4 - m_settings.contentsLevelsLeftOut) {
        int &index = m_passValues.contentsIndex;
        // Only entries already present in the list are filled, in the order the headings land. The
        // index moves on only after a fill, and headings beyond the used entries are skipped.
        if (index >= 0 && index < contents->used && index < int(contents->items.size())) {
            contents->items[index].text = m_titleListed;
            contents->items[index].page = printedNumber();
            ++index;
        }
    }
    write(line);
    write(record(m_carriedX, m_y, m_carriedH, 0, m_carriedE));
    ++m_lineTotal;
    ++m_pageLine;
    advance(m_carriedH + m_carriedE);
    m_placed = true;
}

//----- text boxes

void OrvinLayoutPass::textbox(std::string line, bool carried)
{
    if (!carried && onTitlePage())
        m_links.titlePage->ApplyDefaults(line);
    // Measured after the title page's defaults went in, so a font size or scale inserted from them
    // counts.
    const int h = GetScaledFontSize(m_dc, line).cy;
    const int e = paramInt(line, "ExternalLeading", m_lineSpacing);
    if (!carried) {
        std::string top;
        double heightMm = kDefaultObjectHeightMm;
        GetParam(line, "Top", top);
        GetParamDouble(line, "Height", heightMm);
        // Only a box placed relative to the current position can move to the next page. One with
        // an absolute Top stays, and so does one met at the top of a page, where moving gains no
        // room.
        if (!top.empty() && (top[0] == '+' || top[0] == '-') && m_y > 0
            && m_y + MmToLoEnglish(CAtof(top) + heightMm) > m_H) {
            m_carriedLine = line;
            carry(Carry::Textbox);
            return;
        }
    }
    PositionRecord r;
    r.x = 0;
    r.y = m_y;
    r.height = h;
    r.external = 0;
    r.interval = e;
    // Half the height, rounded to the nearest with halves going up: 20 gives 10 and 21 gives 11. A
    // carried box takes the default size instead.
    r.viewsize3 = carried ? m_defaultSize : int(std::trunc((h + 1) * 0.5));
    write(line);
    write(PositionRecordText(r, false));
    // The box marks the page as used but does not advance the position or the line counts, so the
    // following text starts at the same height.
    m_placed = true;
}

//----- figures

void OrvinLayoutPass::figure(std::string line, bool carried)
{
    const bool title = onTitlePage();
    if (!carried && title)
        m_links.titlePage->ApplyDefaults(line);
    // The closing newline is needed below: writeAtTop removes the last character to add its marks
    // and then puts a newline back.
    if (line.empty() || line.back() != '\n')
        line += '\n';
    // For this kind of figure "Width" is the number of text lines it takes up, and it drives both
    // the height and the line counts.
    const int n = paramInt(line, "Width", kDefaultFigureLines);
    const int e = paramInt(line, "ExternalLeading", m_lineSpacing);
    const int x = paramInt(line, "LeftMargin", 0) * m_cellWidth;
    const int h = GetScaledFontSize(m_dc, line).cy;

    // Places the figure at the top of a page, where it is written even if it does not fit. Each
    // limit it breaks adds a mark to the line, and either mark ends the page after it.
    const auto writeAtTop = [&] {
        bool ends = false;
        // Example: 50 lines at a pitch of 30 need 1500, so on a page 1400 high the figure gets the
        // "flow;" mark.
        if (n * m_linePitch > m_H) {
            line.pop_back();
            line += "flow;\n";
            ends = true;
        }
        if (n > m_settings.page.Line) {
            line.pop_back();
            line += "LineOver;\n";
            ends = true;
        }
        write(line);
        write(record(x, m_y, h, 0, e));
        if (!title) {
            m_lineTotal += n;
            m_pageLine += n;
        }
        advance(n * m_linePitch);
        m_placed = true;
        if (ends)
            m_pageEnded = true;
    };
    if (carried) {
        writeAtTop();
        return;
    }
    const bool lineRoom = m_pageLine + n - 1 <= m_settings.page.Line;
    int size = m_defaultSize;
    bool fits = lineRoom && m_y + (m_defaultSize + e) * n <= m_H;
    // Shrinking lowers the line height but not the number of lines, so it is tried only when the
    // lines themselves have room.
    if (!fits && lineRoom && m_links.tableFit && m_settings.pagelayout.size() > 1) {
        const PageLayoutOption &option = m_settings.pagelayout[1];
        int extra = 0;
        // A result of 1 means the figure fits; size may then hold a smaller line height, which the
        // record and the advance below use.
        fits = m_links.tableFit->ReduceToFit(option.reduce, option.scale, 99, n, e, extra, size, m_y, m_H, m_dc)
               == 1;
    }
    if (!fits) {
        // A new page would offer no more room than this one, so the figure is written here with
        // its marks.
        if (m_y == 0) {
            writeAtTop();
            return;
        }
        m_carriedLine = line;
        carry(Carry::Figure);
        return;
    }
    // A shrunk figure's record carries its reduced line height.
    write(line);
    write(record(x, m_y, size == m_defaultSize ? h : size, 0, e));
    // The same product the fit test used when nothing was shrunk; a reduced size moves the
    // following text up accordingly.
    advance((e + size) * n);
    if (!title) {
        m_lineTotal += n;
        m_pageLine += n;
    }
    m_placed = true;
}

void OrvinLayoutPass::placedFigure(std::string line, bool carried)
{
    if (carried) {
        // The kept record moves to the top of the page.
        const std::string &kept = m_carriedLine;
        // The kept line is already in the written form, with Top before Left.
        // "@Grap_NEW=a;Top=900;Left=10;" becomes "@Grap_NEW=a;Top=0;Left=10;", and the rest is
        // unchanged.
        const size_t semicolon = kept.find(';');
        const size_t left = kept.find("Left=");
        std::string moved = kept;
        if (semicolon != std::string::npos && left != std::string::npos)
            moved = kept.substr(0, semicolon) + ";Top=0;" + kept.substr(left);
        write(moved);
        // Height in the kept line was converted before it was carried, so it is added without
        // another conversion.
        if (paramInt(moved, "NextPos", 0) != 0)
            m_y += paramInt(moved, "Height", 0);
        m_placed = true;
        return;
    }
    std::string name;
    GetParam(line, "@Grap", name);
    std::string topText, leftText;
    GetParam(line, "Left", leftText);
    const bool hasTop = GetParam(line, "Top", topText);
    const int x = MmToLoEnglish(CAtof(leftText));
    // A relative or missing Top counts from the current position, any other from the top of the
    // page.
    const int top = (!hasTop || isRelative(topText)) ? m_y + MmToLoEnglish(CAtof(topText))
                                                     : MmToLoEnglish(CAtof(topText));
    double widthMm = kDefaultObjectHeightMm, heightMm = kDefaultObjectHeightMm;
    GetParamDouble(line, "Width", widthMm);
    GetParamDouble(line, "Height", heightMm);
    const int w = std::max(0, MmToLoEnglish(widthMm));
    int h = std::max(0, MmToLoEnglish(heightMm));
    // Scale is a percentage used only to decide whether shrinking is allowed. With scale 80, h
    // 500, top 1000 and a page of 1420, the reduced figure would end at 1400, so it is accepted; h
    // then becomes 420, filling the page to its end.
    if (top + h > m_H && m_settings.pagelayout.size() > 1 && m_settings.pagelayout[1].reduce
        && int(std::trunc(m_settings.pagelayout[1].scale * h * 0.01 + top)) + 1 <= m_H)
        h = m_H - top;
    const int nextPos = paramInt(line, "NextPos", 0) != 0 ? 1 : 0;

    char buf[160];
    // Only numbers go through the fixed buffer, which is large enough for them; the name and other
    // texts are appended as strings of any length.
    std::snprintf(buf, sizeof buf, "Top=%d;Left=%d;Width=%d;Height=%d;NextPos=%d;", top, x, w, h, nextPos);
    std::string out = "@Grap_NEW=" + name + ";" + buf;
    // Missing keys are filled in with their defaults now, so the written line is complete. The
    // colours below are the exception and appear only when given.
    out += "FontName=" + paramText(line, "FontName", defaultFace()) + ";";
    out += "Align=" + paramText(line, "Align", kDefaultAlign) + ";";
    out += "Valign=" + paramText(line, "Valign", kDefaultValign) + ";";
    out += "DrawMode=" + paramText(line, "DrawMode", "-1") + ";";
    std::string value;
    for (int i = 1; i <= 7; ++i) {
        const std::string key = "Color" + std::to_string(i);
        if (GetParam(line, key, value))
            out += key + "=" + value + ";";
    }
    out += "\n";
    // Kept in its finished form, so that the next page has only to change Top. At the top of a
    // page a figure that is too high is written as it is.
    if (top + h > m_H && m_y > 0) {
        m_carriedLine = out;
        carry(Carry::PlacedFigure);
        return;
    }
    write(out);
    // Without NextPos the figure leaves the flow alone and text may run beside or over it. With it
    // the text goes on at the figure's lower edge, which for an absolute Top need not be below the
    // old position.
    if (nextPos)
        m_y = top + h;
    m_placed = true;
}

//----- equation blocks

void OrvinLayoutPass::equation(std::string line)
{
    // The block's height, leading, face and begin line are kept in members because equationBody
    // may stop at a page end and be resumed with them.
    m_eqE = paramInt(line, "ExternalLeading", m_lineSpacing);
    const int x = paramInt(line, "LeftMargin", 0) * m_cellWidth;
    m_eqH = GetScaledFontSize(m_dc, line).cy;
    m_eqFace = paramText(line, "FontName", defaultFace());
    // Two thirds of the height, rounded to the nearest: 20 gives 13.
    const int w = int(std::trunc(m_eqH * 2.0 / 3.0 + 0.5));
    // The position goes in with its sign turned: at 300 the line says "Top=-300".
    m_eqBegin = withoutLineEnd(line) + ";fontheight=" + std::to_string(m_eqH) + ";fonthaba=" + std::to_string(w)
                + ";leftmargin=" + std::to_string(x) + ";Top=" + std::to_string(-m_y)
                + ";ExternalLeading=" + std::to_string(m_eqE) + "\n";
    std::string next;
    if (!readRaw(next)) {
        m_finished = true;
        finish(End::Input);
        return;
    }
    // A block with no lines leaves nothing in the work file, since its begin line is written only
    // together with a first equation.
    if (next.compare(0, 13, "@equation_End") == 0)
        return;
    m_eqKept = next;
    equationBody(false);
}

void OrvinLayoutPass::equationBody(bool resumed)
{
    // Tracks this page's part of the block: the begin line goes out just before the first
    // equation, so a page where none fits gets no empty block.
    bool wrote = false;
    std::string line = m_eqKept;
    while (true) {
        if (line.compare(0, 13, "@equation_End") == 0) {
            write(line);
            return;
        }
        const int n = CountEquationLines(m_dc, line, m_eqH, m_eqFace, m_eqE);
        // The leading counts once per source line, not per row: 2 rows of height 20 with a leading
        // of 6 need 46.
        const int need = m_eqE + n * m_eqH;
        const bool fits = m_y + need <= m_H && m_pageLine <= m_settings.page.Line;
        // At the top of a page the line is written whatever its height.
        if (fits || (resumed && !wrote) || (m_y == 0 && !wrote)) {
            if (!wrote)
                write(m_eqBegin);
            write(line);
            wrote = true;
            advance(need);
            m_placed = true;
        } else {
            // Closes the part on this page, so that a block split over pages has its own begin and
            // end on each of them.
            if (wrote)
                write("@equation_End\n");
            // Searched from the end to find the "Top=" that equation() appended, not one the
            // source line may hold. The next part starts at the top of a page, so "Top=-300"
            // becomes "Top=0".
            const size_t top = m_eqBegin.rfind(";Top=");
            if (top != std::string::npos) {
                const size_t end = m_eqBegin.find(';', top + 5);
                m_eqBegin.replace(top + 5, (end == std::string::npos ? m_eqBegin.size() : end) - (top + 5), "0");
            }
            // The line that did not fit is not lost: the resumed call starts with it before
            // reading on.
            m_eqKept = line;
            carry(Carry::Equation);
            return;
        }
        if (!readRaw(line)) {
            // The input ended without the closing line, so one is added to complete the block
            // before the pass finishes.
            write("@equation_End\n");
            m_finished = true;
            finish(End::Input);
            return;
        }
    }
}

//----- text groups

void OrvinLayoutPass::groupPlaced(COrvinAccGrpCmd::Placed placed)
{
    // Moved means the group went on to a new page. The status then shows the pages before the
    // current one: with 4 pages it reads "3...". The number is padded first and its leading blanks
    // are cut off.
    if (placed == COrvinAccGrpCmd::Placed::Moved) {
        m_explicitBreak = false;
        m_placed = true;
        if (m_pages.PageCount() > 1)
            m_firstPage = false;
        char text[32];
        std::snprintf(text, sizeof text, "%9d...", m_pages.PageCount() - 1);
        std::string status = text;
        status.erase(0, status.find_first_not_of(' '));
        SetStatusText(5, status);
    } else if (placed == COrvinAccGrpCmd::Placed::NoPage) {
        m_finished = true;
        finish(End::Input);
    } else if (m_y > 0) {
        m_placed = true;
    }
}

void OrvinLayoutPass::textBegin(const std::string &line)
{
    GroupGeometry geometry;
    geometry.cellWidth = m_cellWidth;
    geometry.usableHeight = m_H;
    geometry.usableWidth = m_W;
    geometry.startY = m_y;
    // m_pageLine is the number of the next line, while the group wants the number of lines already
    // placed, hence one less here and one more after placing.
    geometry.linesOnPage = m_pageLine - 1;
    geometry.yOffset = 0;
    geometry.lineHeight = m_defaultSize;
    geometry.lineSpacing = m_lineSpacing;
    m_group->BeginGroup(line, geometry);
    // In this mode the group only supplies keys, so its lines are left for the normal reading
    // instead of being queued here.
    if (m_group->Paging() == kGroupKeysOnly)
        return;

    // Places what the group has queued. It returns false when no page could be had; groupPlaced
    // has then already finished the pass, and the caller must stop.
    const auto place = [&] {
        int lines = m_pageLine - 1;
        const GroupPageEnd values = pageEndValues();
        const auto placed = m_group->PlaceGroup(m_pages, m_writer, m_y, lines, m_lineTotal, values, m_passValues);
        m_pageLine = lines + 1;
        groupPlaced(placed);
        return placed != COrvinAccGrpCmd::Placed::NoPage;
    };
    std::string next;
    while (true) {
        if (!readRaw(next)) {
            // The end of the input inside a group still places what was queued.
            if (m_group->IsActive())
                place();
            // A failed placement may have finished the pass already, so finish is not called a
            // second time.
            if (!m_finished) {
                m_finished = true;
                finish(End::Input);
            }
            return;
        }
        if (m_pages.PageCount() >= kMaxPages) {
            m_stopped = true;
            m_finished = true;
            finish(End::Limit);
            return;
        }
        // The end line goes through dispatch like other commands, and so does a line read after
        // the group has closed itself.
        if (StartsWith(next, "@Text_End") || !m_group->IsActive()) {
            dispatch(next);
            return;
        }
        // Brought up to date before each line because AddLine receives the running values only
        // through this structure.
        m_passValues.lineTotal = m_lineTotal;
        const int result = m_group->AddLine(next, m_input, m_passValues);
        // A result of 1 means the line was taken and reading goes on. With any other the queued
        // lines are placed first, so that the order of the text is kept.
        if (result == 1)
            continue;
        if (!place())
            return;
        if (result == -1) {
            // -1 means that an equation or a table was split. An equation's state is loaded into
            // the members equation() would have set, so the same carry resumes it on the next
            // page.
            const GroupContinuation &c = m_group->Continuation();
            if (c.kind == kSplitEquation) {
                m_eqBegin = c.commandLine;
                m_eqKept = c.pendingLine;
                m_eqH = c.height;
                m_eqE = c.leading;
                m_eqFace = paramText(c.commandLine, "FontName", defaultFace());
                carry(Carry::Equation);
            } else {
                resumeGroupTable(c);
            }
            return;
        }
        // The refused line and the rest of the block flow as ordinary lines.
        m_group->InheritGroupKeys(next);
        // A page break line inside a group becomes an empty line, so the group is not torn apart
        // by it.
        if (next.find('\f') != std::string::npos || next == "1\n")
            next = "\n";
        dispatch(next);
        return;
    }
}

void OrvinLayoutPass::textEnd()
{
    // Takes the same step from line number to line count and back as placing within textBegin.
    int lines = m_pageLine - 1;
    const GroupPageEnd values = pageEndValues();
    const auto placed = m_group->EndGroup(m_pages, m_writer, m_y, lines, m_lineTotal, values, m_passValues);
    m_pageLine = lines + 1;
    groupPlaced(placed);
}

//----- title pages

void OrvinLayoutPass::titlePageBegin(const std::string &line)
{
    // The page is marked first and the number asked for afterwards, so that the running values
    // reflect the change. This happens even without a title page handler.
    m_pages.SetUnnumbered(m_pages.PageCount());
    m_passValues.printedNumber = printedNumber();
    if (!m_links.titlePage)
        return;
    m_links.titlePage->Begin(line);
    if (m_links.titlePage->IsActive()) {
        write("@TitlePage_Begin;\n");
        m_placed = true;
    }
}

void OrvinLayoutPass::titlePageEnd(const std::string &)
{
    // The link is used without a test, so this may be called only when a title page handler is
    // present.
    m_links.titlePage->End(m_lineTotal);
    m_pageEnded = true;
}

//----- contents blocks

void OrvinLayoutPass::contentsBegin(const std::string &line, bool block)
{
    m_settings.hasContentsBlock = true;
    const bool hidden = (m_links.titles && m_links.titles->IsContentsHidden()) || !m_links.contentsHandler;
    std::string next;
    if (hidden) {
        // Hidden contents still have to consume their source lines, or these would be laid out as
        // text. The block form reads to its end line, the short form just one line.
        if (block) {
            while (readRaw(next) && !StartsWith(next, "@Contents_End")) {
            }
        } else {
            readRaw(next);
        }
        return;
    }
    ILayoutContents &contents = *m_links.contentsHandler;
    // The short form passes over the line after the command, as it does when hidden.
    if (!block)
        readRaw(next);
    contents.SetDefaults(line);
    if (block) {
        std::string heading = contentsHeading();
        while (true) {
            if (!readRaw(next)) {
                m_finished = true;
                finish(End::Input);
                return;
            }
            if (StartsWith(next, "@Contents_End;"))
                break;
            // The last "@Head=" in the block names the entry in the title list; without one the
            // standard heading is used.
            if (next.find("@Head=") != std::string::npos)
                GetParam(next, "@Head", heading);
            contents.AddLine(m_dc, m_y, next, m_cellWidth, m_W);
        }
        // A contents heading carries no section numbers, hence the null pointer.
        if (m_links.titles)
            m_links.titles->AddTitle(nullptr, heading, m_pages.PageCount(), m_lineTotal, true);
    } else {
        if (m_links.titles)
            m_links.titles->AddTitle(nullptr, contentsHeading(), m_pages.PageCount(), m_lineTotal, true);
        contents.AddLine(m_dc, m_y, "@Head=" + contentsHeading() + ";\n", m_cellWidth, m_W);
    }
    // A heading or level the source did not describe gets a bare command, so that the handler has
    // an entry for the heading and all three levels before paging starts.
    if (!contents.HasHeading())
        contents.AddLine(m_dc, m_y, "@Head;\n", m_cellWidth, m_W);
    for (int level = 1; level <= 3; ++level) {
        if (!contents.HasLevel(level))
            contents.AddLine(m_dc, m_y, "@Section" + std::to_string(level) + ";\n", m_cellWidth, m_W);
    }
    m_contentsOpen = false;
    contentsPlace();
}

void OrvinLayoutPass::contentsPlace()
{
    ILayoutContents &contents = *m_links.contentsHandler;
    const int space = contents.StartSpace();
    // Example: at 1200 with a start space of 100 on a page of 1250 the contents would begin at
    // 1300, so they wait for the next page. Setting m_contentsOpen first keeps this test from
    // putting them off again.
    if (!m_contentsOpen && m_y > 0 && m_y + space > m_H) {
        // The page keeps its text and its number; the contents start on the next.
        m_contentsOpen = true;
        carry(Carry::Contents);
        return;
    }
    // A page holding contents has no printed number.
    m_pages.SetUnnumbered(m_pages.PageCount());
    m_passValues.printedNumber = printedNumber();
    // Fills the rest of this page. A result of 1 means entries are left over, so the carry is set
    // again and a further call continues them on the next page.
    const int more = contents.Paginate(m_writer, m_y + space, m_H);
    m_placed = true;
    // Ordinary text does not share the page below the contents, even when they end early.
    m_pageEnded = true;
    m_contentsOpen = more == 1;
    if (m_contentsOpen)
        m_carry = Carry::Contents;
}
