// The layout pass driver: the input it reads, the page loop and the page
// tables, plain lines, page breaks, "@Page", carried-over items and the
// end of the pass.
#include "viewer/layout/OrvinLayoutPass.h"

#include "viewer/layout/ContentsList.h"
#include "viewer/report/Helpers.h"
#include "viewer/layout/PageTables.h"
#include "viewer/report/CEditViewManager.h"
#include "viewer/report/ReportSettings.h"

#include "platform/print/Printer.h"
#include "platform/sjis/Sjis.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool fileReadable(const std::string &path)
{
    if (path.empty())
        return false;
    SourceLineReader reader;
    return reader.open(path);
}

ReportSettings &fallbackSettings()
{
    static ReportSettings settings;
    return settings;
}

PageTables &fallbackPages()
{
    static PageTables pages;
    return pages;
}

}

//----- the view's side

COrvinView::COrvinView() = default;
COrvinView::~COrvinView() = default;

void COrvinView::CalcPageRect(int &printableWidth, int &printableHeight, platform::dc::Rect &pageRect, int paperCode,
                              int orientation)
{
    platform::dc::LayoutDc dc;
    if (m_links.papers) {
        ::CalcPageRect(*m_links.papers, m_margins, dc, printableWidth, printableHeight, pageRect, paperCode,
                       orientation);
        return;
    }
    // No printer measured: the built-in paper sizes.
    const PaperRecords records = DefaultPaperRecords();
    ::CalcPageRect(records, m_margins, dc, printableWidth, printableHeight, pageRect, paperCode, orientation);
}

void COrvinView::LoadViewFont(const IProfile &userStore, CFormatedFont &format)
{
    const FontSettings font = ReportSettings::LoadFont(userStore);
    // The sign of Height is dropped, so -16 gives size 16, and the cap is applied in long long,
    // before the value is narrowed to int.
    format.SetSize(static_cast<int>(std::min<long long>(std::llabs(font.Height), CFormatedFont::kMaxLength)));
    format.SetBold(font.Weight > 400 ? 1 : 0);
    format.SetItalic(font.Italic != 0 ? 1 : 0);
    format.SetFaceName(font.FaceName);
}

void COrvinView::LayoutDocument()
{
    OrvinLayoutPass pass(*this, m_links);
    pass.Run();
}

//----- the pass

OrvinLayoutPass::OrvinLayoutPass(COrvinView &view, const OrvinLayoutLinks &links)
    : m_view(view), m_links(links), m_settings(links.settings ? *links.settings : fallbackSettings()),
      m_pages(links.pages ? *links.pages : fallbackPages())
{
}

OrvinLayoutPass::~OrvinLayoutPass() = default;

std::string OrvinLayoutPass::defaultFace() const
{
    const std::string face = m_settings.defaultFont.GetFaceName();
    return face.empty() ? DefaultFaceName() : face;
}

// The view works out the page from its current paper code and orientation, so those must be set
// before the call. Run calls this once at the start, pageCommand again for a new paper.
void OrvinLayoutPass::computePageRect()
{
    m_view.CalcPageRect(m_view.m_printableWidth, m_view.m_printableHeight, m_view.m_pageRect, m_view.m_paperCode,
                        m_view.m_orientation);
    m_W = m_view.m_pageRect.right - m_view.m_pageRect.left;
    m_H = m_view.m_pageRect.bottom - m_view.m_pageRect.top;
}

void OrvinLayoutPass::setDerivedGeometry()
{
    // The cell width and line pitch follow from the default character height, 15 without a helper
    // host. With Dx = 1 and Dy = 5 a cell is 15 / 2 + 1 = 8 wide and a line takes 15 + 5 = 20.
    m_defaultSize = HelperHost() ? HelperHost()->defaultCharHeight() : 15;
    m_cellWidth = m_defaultSize / 2 + m_settings.page.Dx;
    if (m_cellWidth <= 0)
        m_cellWidth = 1;
    m_lineSpacing = m_settings.page.Dy;
    m_linePitch = m_defaultSize + m_lineSpacing;
}

bool OrvinLayoutPass::openInput()
{
    // An edited copy that can already be read wins over the preprocessed file, and that one over
    // the plain source.
    const std::string &edited = m_links.editedCopyPath;
    if (fileReadable(edited)) {
        m_inputPath = edited;
    } else {
        m_inputPath = fileReadable(m_links.preprocessedPath) ? m_links.preprocessedPath : m_links.sourcePath;
        // A copy is made only when a path is given for it and a mark stands inside a block. If it
        // cannot be read back, the unedited input stays in use.
        if (!edited.empty() && HasBreakInsideBlock(m_inputPath)) {
            WriteEditedCopy(m_inputPath, edited);
            if (fileReadable(edited))
                m_inputPath = edited;
        }
    }
    ILayoutTitleList *titles = m_links.titles;
    if (titles && titles->HasHiddenTitles()) {
        const std::string filtered = titles->WriteFilteredSource(m_inputPath);
        if (!filtered.empty())
            m_inputPath = filtered;
    }
    // The map is built after the last change of m_inputPath, so its lines are those of the file
    // the pass reads.
    if (m_links.lineMap) {
        m_links.lineMap->BuildLineMap(m_inputPath);
        if (titles && titles->IsCollecting())
            m_links.lineMap->SnapshotLineMap();
    }
    return m_input.open(m_inputPath);
}

// Sets up the pass and drives it page by page. The two early returns end the wait cursor
// themselves, because finish, which does it otherwise, is not reached.
void OrvinLayoutPass::Run()
{
    // 1. Start.
    if (m_links.progress)
        m_links.progress->BeginWaitCursor();
    m_view.m_paperCode = 0;
    m_view.m_orientation = 0;
    m_view.m_cutAtPage = 0;
    m_view.m_linesLeftOut = 0;
    computePageRect();
    m_group = std::make_unique<COrvinAccGrpCmd>(m_dc, m_settings, m_links.contents, m_links.titles,
                                                m_links.tableFit);
    setDerivedGeometry();

    // 2. Heading list.
    if (m_links.titles) {
        if (m_links.titles->IsCollecting())
            m_links.titles->RemoveAll();
        else
            m_links.titles->BeginPass();
    }

    // 3. and 4. Input.
    if (!openInput()) {
        if (m_links.progress)
            m_links.progress->EndWaitCursor();
        return;
    }

    // 5. Output and tables.
    m_pages.BeginPass(m_settings.page.StartPage);
    if (!m_writer.Open(m_links.workFilePath)) {
        m_input.close();
        if (m_links.progress)
            m_links.progress->EndWaitCursor();
        return;
    }
    m_settings.hasContentsBlock = false;
    m_lineTotal = 1;
    m_firstPage = true;

    // A page is closed only when startPage opens the next one; the last page is left to finish.
    // Both loops test m_finished, as startPage itself can end the pass at the page limit.
    while (!m_finished) {
        startPage();
        while (!m_finished && !m_pageEnded)
            step();
    }
}

GroupPageEnd OrvinLayoutPass::pageEndValues() const
{
    GroupPageEnd values;
    values.frameMode = m_frameMode;
    values.frameLine = m_frameLine;
    values.logoMode = m_logoMode;
    values.logoLine = m_logoLine;
    values.defaultFontLine = m_defaultFontLine;
    values.pageParameterLine = m_pageParameterLine;
    values.paperCode = m_paperCode;
    values.orientation = m_orientation;
    return values;
}

int OrvinLayoutPass::printedNumber() const
{
    return m_pages.PrintedNumber(m_pages.PageCount());
}

void OrvinLayoutPass::endPage()
{
    // Cleared before the second page end is written, so only page one is marked as the first.
    if (m_pages.PageCount() > 1)
        m_firstPage = false;
    WritePageEnd(m_writer, m_frameMode, m_frameLine, m_logoMode, m_logoLine, m_defaultFontLine, m_firstPage,
                 m_pageParameterLine, m_paperCode, m_orientation, m_explicitBreak);
}

void OrvinLayoutPass::startPage()
{
    m_pageEnded = false;
    if (m_pages.PageCount() > 0) {
        endPage();
        char text[32];
        std::snprintf(text, sizeof text, "%9d...", m_pages.PageCount());
        std::string status = text;
        status.erase(0, status.find_first_not_of(' '));
        SetStatusText(5, status);
    }
    // No page beyond the tables: what is carried over is cut off with the rest.
    if (m_pages.PageCount() >= kMaxPages || !m_pages.StartPage(m_writer.Tell(), m_lineTotal)) {
        m_stopped = true;
        m_carry = Carry::None;
        m_finished = true;
        finish(End::PageStart);
        return;
    }
    // Every page of a title block that runs on is a title page: no number,
    // no count, no decoration.
    if (onTitlePage()) {
        m_pages.SetUnnumbered(m_pages.PageCount());
        write("@TitlePage_Begin;\n");
    }
    m_passValues.pageCount = m_pages.PageCount();
    m_passValues.printedNumber = printedNumber();
    m_y = 0;
    // Counts from 1 and names the next line to lay, so 1 means that no counted line is on the page
    // yet. Objects that take no line are known by m_placed instead.
    m_pageLine = 1;
    m_pageTables = 0;
    m_explicitBreak = false;
    m_placed = false;
}

// Hands out one line, ending in a line end. It leaves ending the pass to readLine, so that a table
// reader can meet the end of the input with rows still in hand. m_lineStart keeps where the line
// began, for pageCommand to go back to and for finish to count from.
bool OrvinLayoutPass::readRaw(std::string &line)
{
    // Set once the last line came without a line end. Code that seeks back must clear it, or the
    // line is not read again.
    if (m_lastLine)
        return false;
    m_lineStart = m_input.tell();
    if (!m_input.readLine(line))
        return false;
    if (StartsWith(line, kHiddenTitlePlaceholder)) {
        m_lineStart = m_input.tell();
        if (!m_input.readLine(line))
            return false;
    }
    if (line.empty() || line.back() != '\n') {
        // A line longer than the buffer goes on as the next line; only a
        // piece cut short by the end of the input is the last one.
        if (line.size() >= kSourceBufferSize - 1 && !m_input.atEnd())
            keepWholeCharacters(line);
        else
            m_lastLine = true;
        line += '\n';
    }
    return true;
}

void OrvinLayoutPass::keepWholeCharacters(std::string &piece)
{
    // A double-byte character cut in two is read again with the next piece.
    size_t i = 0;
    // Steps over whole characters, two bytes after a lead byte. For a single byte, a pair and a
    // lone lead byte, 4 bytes in all, i goes 1, 3, 5 and ends past the size. That byte is dropped
    // only if the seek back worked, so it is neither lost nor doubled.
    while (i < piece.size())
        i += platform::sjis::isLeadByte(static_cast<unsigned char>(piece[i])) ? 2 : 1;
    if (i > piece.size() && m_input.seek(m_input.tell() - 1))
        piece.pop_back();
}

bool OrvinLayoutPass::readLine(std::string &line)
{
    if (!readRaw(line)) {
        m_finished = true;
        finish(End::Input);
        return false;
    }
    // At the page limit the line just read is not laid. m_lineStart still points at it, so finish
    // counts it among the lines left out.
    if (m_pages.PageCount() >= kMaxPages) {
        m_stopped = true;
        m_finished = true;
        finish(End::Limit);
        return false;
    }
    return true;
}

void OrvinLayoutPass::step()
{
    // What was carried over stands before the next input line, so it is laid first and nothing is
    // read in this step.
    if (m_carry != Carry::None) {
        layCarried();
        return;
    }
    std::string line;
    if (!readLine(line))
        return;
    if (m_group->InGroup()) {
        m_group->InheritGroupKeys(line);
        // Inside a text group a form feed or a "1" line becomes an empty line: it takes room as
        // text and does not end the page.
        if (line.find('\f') != std::string::npos || line == "1\n")
            line = "\n";
    }
    dispatch(line);
}

void OrvinLayoutPass::dispatch(std::string &line)
{
    switch (RecognizeLayoutCommand(line)) {
    case SourceCommand::TitlePageBegin:
        titlePageBegin(line);
        break;
    case SourceCommand::TitlePageEnd:
        if (onTitlePage())
            titlePageEnd(line);
        else
            plainLine(line);
        break;
    case SourceCommand::TextBegin:
        textBegin(line);
        break;
    case SourceCommand::TextEnd:
        textEnd();
        break;
    case SourceCommand::PageBreak:
        pageBreak(line);
        break;
    case SourceCommand::Textbox:
        textbox(line, false);
        break;
    case SourceCommand::Line:
    case SourceCommand::Box:
    case SourceCommand::Circle:
        // The position stays where it is; m_placed alone keeps finish from dropping a page that
        // holds just such a shape.
        write(line);
        m_placed = true;
        break;
    case SourceCommand::ContentsBegin:
        contentsBegin(line, true);
        break;
    case SourceCommand::Equation:
        titlePageKeys(line, "@equation_Begin");
        equation(line);
        break;
    case SourceCommand::Frame:
        frameOrLogo(line, true);
        break;
    case SourceCommand::Logo:
        frameOrLogo(line, false);
        break;
    case SourceCommand::DefaultFont:
        defaultFont(line);
        break;
    case SourceCommand::DefaultPage:
        defaultPage(line);
        break;
    case SourceCommand::DefaultContents:
        defaultContents(line);
        break;
    case SourceCommand::DefaultDxf:
        defaultDxf(line);
        break;
    case SourceCommand::Page:
        pageCommand(line);
        break;
    case SourceCommand::Contents:
        contentsBegin(line, false);
        break;
    case SourceCommand::PositionedFigure:
        placedFigure(line, false);
        break;
    case SourceCommand::ChartBegin:
        titlePageKeys(line, "@Chart_Begin;");
        chartBegin(line);
        break;
    case SourceCommand::EmptyLine:
        break;
    case SourceCommand::HyouBegin:
        titlePageKeys(line, "@Hyou_Begin;");
        hyouBegin(line);
        break;
    case SourceCommand::Figure:
        figure(line, false);
        break;
    case SourceCommand::Time:
        timeLine(line);
        break;
    case SourceCommand::Font:
        fontLine(line, false);
        break;
    case SourceCommand::Title:
        titleLine(std::move(line), false);
        break;
    default:
        plainLine(line);
        break;
    }
}

void OrvinLayoutPass::titlePageKeys(std::string &line, const char *keyword) const
{
    if (!onTitlePage() || !StartsWith(line, keyword))
        return;
    // Keys go in straight after the keyword. The equation keyword is passed without its semicolon,
    // so that one is stepped over: for "@equation_Begin;" the position goes from 15 to 16.
    size_t at = std::strlen(keyword);
    if (at < line.size() && line[at] == ';')
        ++at;
    m_links.titlePage->InsertPresets(line, at);
    m_links.titlePage->InsertKeys(line, at);
}

//----- plain text lines

void OrvinLayoutPass::plainLine(const std::string &line)
{
    if (onTitlePage()) {
        // WriteLine works on a copy of m_y, so a refused line leaves the position untouched and
        // can be carried over.
        int y = m_y;
        if (m_links.titlePage->WriteLine(m_dc, y, m_writer, line, m_cellWidth, m_H, m_W, 0)) {
            m_y = y;
            m_placed = true;
            return;
        }
        // The title page's page is full: the line goes on at the next top,
        // and a line too tall for an empty page is written as it is.
        if (m_y > 0) {
            m_carriedLine = line;
            carry(Carry::PlainLine);
            return;
        }
        write(line);
        advance(m_linePitch);
        m_placed = true;
        m_pageEnded = true;
        return;
    }
    // Height and line count both limit the page. With a pitch of 20 and m_H = 100 the line at y =
    // 80 still fits, the one at 100 does not. As m_pageLine starts at 1, at most page.Line lines
    // are taken.
    if (m_y + m_linePitch <= m_H && m_pageLine <= m_settings.page.Line) {
        write(line);
        ++m_lineTotal;
        ++m_pageLine;
        advance(m_linePitch);
        m_placed = true;
        return;
    }
    m_carriedLine = line;
    carry(Carry::PlainLine);
}

//----- page breaks

void OrvinLayoutPass::pageBreak(const std::string &line)
{
    // -1 stands for a key that is not given, and a negative value counts the same. With no key at
    // all the break is unconditional; only then is the line counted and m_explicitBreak set for
    // the page end.
    double current = -1, remain = -1;
    int currentLine = -1, remainLine = -1;
    GetParamDouble(line, "Current", current);
    GetParamDouble(line, "Remain", remain);
    GetParamInt(line, "CurrentLine", currentLine);
    GetParamInt(line, "RemainLine", remainLine);
    if (current < 0 && remain < 0 && currentLine < 0 && remainLine < 0) {
        ++m_lineTotal;
        m_explicitBreak = true;
        m_pageEnded = true;
        return;
    }
    // One condition that holds is enough. Current and Remain are in millimetres, the other two in
    // lines: with 50 units left and a pitch of 20, RemainLine=3 needs 60 and breaks, RemainLine=2
    // needs 40 and does not.
    const bool breaks = (current >= 0 && LoEnglishToMm(m_y) >= current)
                        || (remain >= 0 && LoEnglishToMm(m_H - m_y) < remain)
                        || (currentLine >= 0 && currentLine <= m_pageLine)
                        || (remainLine >= 0 && remainLine * m_linePitch > m_H - m_y);
    if (breaks)
        m_pageEnded = true;
}

void OrvinLayoutPass::pageCommand(const std::string &line)
{
    // The paper changes only before the first counted line. Otherwise the input goes back to this
    // same line and the page ends, so the command is met again on the next page. Without clearing
    // m_lastLine, readRaw would refuse to read it again.
    if (m_pageLine != 1) {
        m_input.seek(m_lineStart);
        m_lastLine = false;
        m_pageEnded = true;
        return;
    }
    m_paperCode = 0;
    m_orientation = 0;
    std::string paper;
    if (GetParam(line, "Paper", paper)) {
        if (paper == "A4")
            m_paperCode = platform::print::kPaperA4;
        else if (paper == "A3")
            m_paperCode = platform::print::kPaperA3;
    }
    int orientation = 0;
    using platform::print::kLandscape;
    if (GetParamInt(line, "Orientation", orientation)
        && (orientation == platform::print::kPortrait || orientation == kLandscape))
        m_orientation = orientation;
    m_view.m_paperCode = m_paperCode;
    m_view.m_orientation = m_orientation;
    computePageRect();
    if (m_orientation == kLandscape && m_links.userStore && ReportSettings::LoadRotates(*m_links.userStore).Margin == 1) {
        // The difference between the two margin sums moves from the height to the width. With sums
        // of 60 and 40 mm, d stands for 20 mm: m_W grows and m_H shrinks by it.
        const int *mg = m_view.m_margins;
        const int d = MmToLoEnglish((mg[0] + mg[2]) - (mg[1] + mg[3]));
        m_W += d;
        m_H -= d;
    }
    // An "@f;" line right after "@Page" is swallowed, since it would act on the page just set up;
    // another line is given back by the seek.
    const long long at = m_input.tell();
    std::string next;
    if (m_input.readLine(next)) {
        if (!StartsWith(next, "@f;"))
            m_input.seek(at);
    }
}

//----- carried-over items

void OrvinLayoutPass::layCarried()
{
    const Carry kind = m_carry;
    // Cleared before the item is laid, because the handlers below may carry it, or the rest of it,
    // once more.
    m_carry = Carry::None;
    switch (kind) {
    case Carry::PlainLine:
        if (onTitlePage()) {
            plainLine(m_carriedLine);
            break;
        }
        // Written without the room test of plainLine, so a line taller than the page is not
        // carried from page to page without end.
        write(m_carriedLine);
        ++m_lineTotal;
        ++m_pageLine;
        advance(m_linePitch);
        m_placed = true;
        break;
    case Carry::FontLine:
        fontLine(m_carriedLine, true);
        break;
    case Carry::TitleLine:
        titleLine(m_carriedLine, true);
        break;
    case Carry::Figure:
        figure(m_carriedLine, true);
        break;
    case Carry::PlacedFigure:
        placedFigure(m_carriedLine, true);
        break;
    case Carry::Textbox:
        textbox(m_carriedLine, true);
        break;
    case Carry::Equation:
        equationBody(true);
        break;
    case Carry::Chart:
        chartPlace(false);
        break;
    case Carry::ChartContinued:
        chartPlace(true);
        break;
    case Carry::Hyou:
    case Carry::HyouContinued:
        hyouContinue();
        break;
    case Carry::Contents:
        contentsPlace();
        break;
    case Carry::None:
        break;
    }
}

//----- the end

long long OrvinLayoutPass::linesFrom(long long offset)
{
    if (!m_input.seek(offset))
        return 0;
    long long lines = 0;
    std::string piece;
    // A line longer than the read buffer comes in several pieces and counts once, with its last
    // piece. The final line of the input counts even without a line end.
    while (m_input.readLine(piece))
        if (!m_input.lastHadNoLineEnd() || m_input.atEnd())
            ++lines;
    return lines;
}

// Ends the pass, and the order matters: the last page end goes out before the writer closes, an
// empty page is dropped before the count is used, and the lines left out are counted while the
// input is still open.
void OrvinLayoutPass::finish(End end)
{
    const int count = m_pages.PageCount();
    // The page in hand keeps its record when anything stands on it, even
    // objects that take no line; cut off at the limit it gets none.
    if (end == End::Input && count > 0 && (m_pageLine > 1 || m_placed)) {
        if (count > 1)
            m_firstPage = false;
        WritePageEnd(m_writer, m_frameMode, m_frameLine, m_logoMode, m_logoLine, m_defaultFontLine, m_firstPage,
                     m_pageParameterLine, m_paperCode, m_orientation, m_explicitBreak);
    }
    // A break at the very end of the source opens a page on which nothing is laid; it is taken
    // back here.
    if (end != End::PageStart && count > 0 && m_y == 0 && m_pageLine == 1 && !m_placed)
        m_pages.DropLastPage();
    m_pages.FinishPass();
    m_writer.Close();
    if (m_stopped) {
        m_view.m_cutAtPage = m_pages.PageCount();
        m_view.m_linesLeftOut = linesFrom(m_lineStart);
    }
    m_input.close();

    const int pages = m_pages.PageCount();
    // Page numbers are only ever lowered: with 12 pages an EndPage of 99 becomes 12, while 5 stays
    // 5.
    const auto lower = [pages](int &value) {
        if (value > pages)
            value = pages;
    };
    lower(m_settings.header.StartPage);
    lower(m_settings.header.EndPage);
    lower(m_settings.footer.StartPage);
    lower(m_settings.footer.EndPage);
    lower(m_settings.frame.StartPage);
    lower(m_settings.frame.EndPage);
    lower(m_settings.logo.StartPage);
    lower(m_settings.logo.EndPage);

    char text[32];
    std::snprintf(text, sizeof text, "%9d...", pages);
    std::string status = text;
    status.erase(0, status.find_first_not_of(' '));
    SetStatusText(5, status);

    if (m_links.titles)
        m_links.titles->EndPass();
    if (m_links.progress)
        m_links.progress->EndWaitCursor();
}
