/*
 * Reads one page of the laid-out work file and turns it into a list of page objects, the page's
 * plain lines, and the text boxes and arrays of its tables. LoadPage clears the old page through
 * BeginPageLoad, then classifies line after line and hands each to ReadPageLine, which picks the
 * reader for its kind. The readers share a LoadState: the open file, from which they take their
 * own follow-up lines, and the running line count k, which ties objects to lines. A page-end
 * record closes the page, writing margins and paper to the caller's variables and the rest to the
 * shared settings.
 */
#include "viewer/layout/COrvinPageDoc.h"

#include "platform/dc/MeasureDc.h"
#include "viewer/report/Helpers.h"
#include "viewer/layout/MarkupText.h"
#include "viewer/layout/SourcePreprocessor.h"
#include "viewer/report/ReportSettings.h"
#include "viewer/typeset/CDxfDBase.h"
#include "viewer/typeset/CRKEquations.h"
#include "viewer/typeset/CRkTextParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

// One byte below the work line buffer size; ExpandTabs stops growing a line at this length.
constexpr size_t kMaxWorkingText = kWorkLineBuffer - 1;
// More blank lines than this for one item only come from a damaged file.
constexpr int kMaxItemRows = 10000;

// The line without its line end, as a text-mode read gives it.
std::string stripLineEnd(const std::string &line)
{
    // A line ending in "\r\n" loses both bytes, so comparisons at the end of a line, such as for
    // the page-end line, see just the text.
    std::string s = StripLineFeed(line);
    if (!s.empty() && s.back() == '\r')
        s.pop_back();
    return s;
}

// Cut to at most max bytes without splitting a double-byte character.
void holdTo(std::string &text, size_t max)
{
    // With max 5 and three double-byte characters (6 bytes), i goes 0, 2, 4; the next step would
    // reach 6, so the text is cut to 4 bytes and no lone lead byte is left at the end.
    if (text.size() <= max)
        return;
    size_t i = 0;
    while (i < max) {
        const size_t step = IsLeadByte(text, i) ? 2 : 1;
        if (i + step > max)
            break;
        i += step;
    }
    text.resize(i);
}

// First occurrence of an ASCII key in any letter case, double-byte aware.
size_t findNoCase(const std::string &text, const std::string &key)
{
    // Stepping by whole characters keeps a trail byte that happens to equal a letter of the key
    // from being taken as the start of a match.
    for (size_t i = 0; i + key.size() <= text.size(); i += IsLeadByte(text, i) ? 2 : 1) {
        bool same = true;
        for (size_t j = 0; j < key.size() && same; ++j)
            same = std::tolower(static_cast<unsigned char>(text[i + j]))
                   == std::tolower(static_cast<unsigned char>(key[j]));
        if (same)
            return i;
    }
    return std::string::npos;
}

// The part of a command line before its text, where its keys stand.
std::string keyPart(const std::string &line, size_t textPos)
{
    // Keys are looked up in this part alone, so that words such as "Name=" inside the user's text
    // don't count as settings. Without a text position the whole line is keys.
    return textPos == std::string::npos ? line : line.substr(0, textPos);
}

// Works byte by byte and may therefore change trail bytes of double-byte characters; use the
// result for comparing, not for storing.
std::string lowered(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int clampRows(long long rows)
{
    // Takes a long long so that callers can pass sums and quotients before they are cut to int.
    // Negative counts become 0, which the readers treat as an item without lines.
    return static_cast<int>(std::clamp<long long>(rows, 0, kMaxItemRows));
}

// Table VAlign (0 bottom, 1 centre, 2 top) as a text box code (0 top,
// 1 centre, 2 bottom).
int mappedVAlign(int tableVAlign)
{
    // The two scales run in opposite directions, so a table code must not go into a text box
    // unmapped. Table code 0 and unknown codes end at the bottom.
    switch (tableVAlign) {
    case 1: return CTextbox::AlignCenter;
    case 2: return CTextbox::AlignTop;
    default: return CTextbox::AlignBottom;
    }
}

}

// Lives for one LoadPage call. The pointers refer to that call's arguments, so the state must not
// outlive it.
struct COrvinPageDoc::LoadState {
    WorkFileReader reader;
    platform::dc::MeasureDc *dc = nullptr;
    int page = 0;
    int pageHeight = 0;
    // 0 means the end isn't known; the page then runs to the end of the file.
    long endOffset = 0;
    // Number of the current counted line, from 1. LoadPage raises it before an item is read; the
    // reader gives that one back if the item takes no line, or adds rows - 1 if it takes several.
    int k = 0;
    int *top = nullptr;
    int *bottom = nullptr;
    int *left = nullptr;
    int *paper = nullptr;
    int *orientation = nullptr;
    bool *endMarker = nullptr;
};

COrvinPageDoc::COrvinPageDoc() = default;

COrvinPageDoc::~COrvinPageDoc()
{
    FreeTextboxLists();
    FreePageObjects();
}

// Null and already registered observers are ignored, so one RemoveObserver call is enough to undo
// any number of adds.
void COrvinPageDoc::AddObserver(IOrvinDocObserver *observer)
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

// A pointer that was never added leaves the list as it is.
void COrvinPageDoc::RemoveObserver(IOrvinDocObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// Linked settings win at every call; the object's own are created on first need and serve while
// nothing is linked. Values are not copied between the two, so a link set later brings its own
// values.
ReportSettings &COrvinPageDoc::Settings()
{
    if (m_links.settings)
        return *m_links.settings;
    if (!m_ownSettings)
        m_ownSettings = std::make_unique<ReportSettings>();
    return *m_ownSettings;
}

const ReportSettings &COrvinPageDoc::Settings() const
{
    // Goes through the non-const overload because even a read may have to create the fallback
    // settings.
    return const_cast<COrvinPageDoc *>(this)->Settings();
}

std::string COrvinPageDoc::DefaultFace() const
{
    return Settings().defaultFont.GetFaceName();
}

// Uses the linked parser or else the application's, the same choice ReadTable makes when it sets
// the default font. The two must stay alike, or table cells would be parsed with another font.
CTextbox *COrvinPageDoc::ParseBox(platform::dc::MeasureDc *dc, const std::string &text)
{
    CRkTextParser &parser = m_links.parser ? *m_links.parser : AppTextParser();
    return parser.Parse(dc, text);
}

//----- loading a page

bool COrvinPageDoc::LoadPage(platform::dc::MeasureDc &dc, int page, int pageHeight, int &topMargin,
                             int &bottomMargin, int &leftMargin, int &paperCode, int &orientation, bool &endMarker)
{
    // Ends the wait cursor in its destructor, so each return below does so, including the early
    // one for a page that can't be opened.
    struct WaitCursor {
        ILayoutProgress *progress;
        explicit WaitCursor(ILayoutProgress *p) : progress(p) { if (progress) progress->BeginWaitCursor(); }
        ~WaitCursor() { if (progress) progress->EndWaitCursor(); }
    } wait(m_links.progress);

    // The previous page goes; the new one's head record starts the list.
    LoadState state;
    // On failure the caller's margin, paper and marker variables are untouched and currentPage
    // keeps its old value.
    if (!BeginPageLoad(state, page))
        return false;
    state.dc = &dc;
    state.pageHeight = pageHeight;
    state.top = &topMargin;
    state.bottom = &bottomMargin;
    state.left = &leftMargin;
    state.paper = &paperCode;
    state.orientation = &orientation;
    state.endMarker = &endMarker;

    // Each line of the page, up to its end offset.
    const int tab = Settings().page.Tab;
    // The tab width was fetched before the loop, so a Tab value in this page's own end record has
    // no effect on the lines read here.
    std::string line;
    for (;;) {
        if (state.endOffset > 0 && state.reader.Tell() >= state.endOffset)
            break;
        if (!state.reader.ReadLine(line))
            break;
        // The marker is dropped and the line after it is handled in its place, so the marker is
        // not counted.
        if (StartsWith(line, "@dmyline_nodisplineCount") && !state.reader.ReadLine(line))
            break;
        const WorkLineKind kind = ClassifyWorkLine(line);
        // A title mark takes no line of its own. Its place is the number of lines on earlier pages
        // plus those counted so far on this one.
        if (kind == WorkLineKind::TitlePage) {
            m_pages.pageKind = kPageTitle;
            m_pages.titlePageLine = m_pages.LinesBefore(page) + state.k;
            continue;
        }
        // Counted before dispatch, so that readers can use k directly as the number of their first
        // line.
        ++state.k;
        std::string working = stripLineEnd(line);
        const size_t cut = working.find('\n');
        if (cut != std::string::npos)
            working.resize(cut);
        // Readers get the cleaned, tab-expanded copy; the line as read is passed along too,
        // because ReadTextbox takes its text from there with the tabs intact.
        working = ExpandTabs(working, tab);

        switch (ReadPageLine(state, kind, line, working)) {
        case LineRead::AsText:
            m_pageLines.push_back(working);
            break;
        case LineRead::Taken:
            break;
        // A contents page reads its own end record, so the loop must not go on to look for
        // another.
        case LineRead::PageDone:
            m_pages.currentPage = page;
            return true;
        }
    }
    m_pages.currentPage = page;
    return true;
}

bool COrvinPageDoc::BeginPageLoad(LoadState &state, int page)
{
    FreePageObjects();
    // The entry after the last page is 0 as well; it is no page to read.
    if (!m_pages.IsLoadable(page) || page > m_pages.PageCount())
        return false;

    m_pageLines.clear();
    m_objectTexts.clear();
    FreeTextboxLists();
    m_tables.clear();

    // The old page's contents are already gone here; if the file can't be opened or positioned,
    // the document is left without them.
    if (!state.reader.Open(m_links.workFilePath) || !state.reader.Seek(m_pages.PageOffset(page)))
        return false;
    state.page = page;
    state.endOffset = m_pages.EndOffset(page);

    // Must be the first record appended: ReadPageEnd later puts the page's default font line into
    // the first object of the list.
    auto head = std::make_unique<PageObject>();
    head->kind = kObjectPageHead;
    head->lineId = -1;
    m_objects.Append(std::move(head));
    m_pages.pageKind = kPageNormal;
    return true;
}

COrvinPageDoc::LineRead COrvinPageDoc::ReadPageLine(LoadState &state, WorkLineKind kind, const std::string &line,
                                                    const std::string &working)
{
    switch (kind) {
    case WorkLineKind::FrameOrLogo:
        // Frame and logo lines are not part of the text, so the count taken by LoadPage is given
        // back.
        --state.k;
        return LineRead::Taken;
    case WorkLineKind::Contents:
        ReadContentsPage(state, working);
        return LineRead::PageDone;
    case WorkLineKind::Figure:
        // Only the two records the layout writes are figures; any other
        // "@Grap" line was laid out as text.
        if (StartsWith(working, "@Grap_NEW=") || StartsWith(working, "@Grap=")) {
            ReadFigure(state, working);
            return LineRead::Taken;
        }
        return LineRead::AsText;
    // The line after the command is the item's position record. ReadTable returns false before it
    // touches k, so the count is given back here, once, whether the position line or the table
    // itself failed.
    case WorkLineKind::Table: {
        std::string position;
        if (!state.reader.ReadLine(position) || !ReadTable(state, working, position))
            --state.k;
        return LineRead::Taken;
    }
    case WorkLineKind::FontText:
        ReadFontLine(state, working);
        return LineRead::Taken;
    case WorkLineKind::Textbox:
        ReadTextbox(state, line, working);
        return LineRead::Taken;
    case WorkLineKind::Shape:
        ReadShape(state, working);
        return LineRead::Taken;
    // Follows the same agreement as a table: on false, ReadRuledBlock has not changed k, and it is
    // lowered here.
    case WorkLineKind::RuledBlock: {
        std::string position;
        if (!state.reader.ReadLine(position) || !ReadRuledBlock(state, working, position))
            --state.k;
        return LineRead::Taken;
    }
    case WorkLineKind::Equation:
        ReadEquationBlock(state, working);
        return LineRead::Taken;
    case WorkLineKind::PageEnd:
        // The comparison comes first, so TryPageEnd reads ahead in the file only for an exact
        // match. If it declines, the line is ordinary text.
        if (working == kPageEndLine && TryPageEnd(state)) {
            --state.k;
            return LineRead::Taken;
        }
        return LineRead::AsText;
    case WorkLineKind::DefaultFont: {
        auto record = std::make_unique<PageObject>();
        record->kind = kObjectPageHead;
        // Taken before the count is given back, so the record carries the number of the next
        // counted line: at k = 3 it stores 3, k returns to 2, and the next line becomes 3 again.
        record->lineId = state.k;
        record->SetText(working);
        m_objects.Append(std::move(record));
        --state.k;
        m_pageLines.push_back(working);
        return LineRead::Taken;
    }
    default:
        return LineRead::AsText;
    }
}

void COrvinPageDoc::ReadContentsPage(LoadState &state, const std::string &working)
{
    // A contents page is its block, then its page-end record.
    m_pages.pageKind = kPageContents;
    // Only this first line is the cleaned copy; the lines that follow are stored as read, the end
    // mark among them.
    m_pageLines.push_back(working);
    std::string next;
    while (state.reader.ReadLine(next)) {
        m_pageLines.push_back(next);
        if (StartsWith(next, "@Contents_End"))
            break;
    }
    // If no complete end record follows, the caller's values stay, and the paper line below is
    // formatted from the paper code and orientation the caller passed in.
    PageEndRecord record;
    if (state.reader.ReadLine(next) && StartsWith(next, kPageEndLine) && ReadPageEndRecord(state.reader, record))
        ReadPageEnd(record, *state.top, *state.bottom, *state.left, *state.paper, *state.orientation,
                    *state.endMarker);
    m_pageLines.push_back(FormatContentsPaperLine(*state.paper, *state.orientation));
}

bool COrvinPageDoc::TryPageEnd(LoadState &state)
{
    // A text line may read "Page End!!! Page Parameter" as well: the page's
    // own record is the one whose nine lines end the page.
    const long after = state.reader.Tell();
    PageEndRecord record;
    bool own = ReadPageEndRecord(state.reader, record);
    if (own) {
        // With a known end offset the record must finish exactly there; otherwise it must be the
        // last thing in the file, which is tested by trying to read one more line.
        if (state.endOffset > 0) {
            own = state.reader.Tell() == state.endOffset;
        } else {
            std::string probe;
            own = !state.reader.ReadLine(probe);
        }
    }
    // Going back to just after the line lets the lines read on trial be handled as normal page
    // content.
    if (!own) {
        state.reader.Seek(after);
        return false;
    }
    ReadPageEnd(record, *state.top, *state.bottom, *state.left, *state.paper, *state.orientation, *state.endMarker);
    return true;
}

// Frame, logo and page parameters go into the shared settings and stay in force after this page;
// margins, paper, orientation and the break marker go back to the caller.
void COrvinPageDoc::ReadPageEnd(const PageEndRecord &record, int &topMargin, int &bottomMargin, int &leftMargin,
                            int &paperCode, int &orientation, bool &endMarker)
{
    ReportSettings &settings = Settings();
    settings.reportFrameMode = record.frameMode;
    settings.reportFrameText = record.frameLine;
    settings.reportLogoMode = record.logoMode;
    settings.reportLogoText = record.logoLine;
    if (PageObject *head = m_objects.Head().next.get())
        head->SetText(record.defaultFontLine);
    ApplyPageParameters(record.pageParameterLine, topMargin, bottomMargin, leftMargin);
    paperCode = record.paperCode;
    orientation = record.orientation;
    endMarker = record.explicitBreak;
}

// Only parameters present in the line are applied. A missing one keeps its earlier value, in the
// settings as well as in the caller's margins.
void COrvinPageDoc::ApplyPageParameters(const std::string &line, int &topMargin, int &bottomMargin, int &leftMargin)
{
    const PageParameters p = ParsePageParameters(line);
    ReportSettings &settings = Settings();
    // Caps instead of wrapping: 3000000000 becomes 2147483647, not a negative number.
    auto asInt = [](unsigned v) { return static_cast<int>(std::min<unsigned>(v, std::numeric_limits<int>::max())); };
    if (p.Line)
        settings.page.Line = asInt(*p.Line);
    if (p.Width)
        settings.page.Width = asInt(*p.Width);
    if (p.Tab)
        settings.page.Tab = asInt(*p.Tab);
    if (p.LineSpace)
        settings.page.Dy = *p.LineSpace;
    if (p.CharSpace)
        settings.page.Dx = asInt(*p.CharSpace);
    if (p.Header)
        settings.header.Text = *p.Header;
    if (p.Footer)
        settings.footer.Text = *p.Footer;
    if (p.HeaderAlign)
        settings.header.Mode = *p.HeaderAlign;
    if (p.FooterAlign)
        settings.footer.Mode = *p.FooterAlign;
    if (p.TopMargin)
        topMargin = *p.TopMargin;
    if (p.BottomMargin)
        bottomMargin = *p.BottomMargin;
    if (p.LeftMargin)
        leftMargin = *p.LeftMargin;
}

// Replaces each tab by a fixed number of blanks, not up to the next tab stop: with width 4, "a\tb"
// becomes "a", four blanks, "b". A width of 0 or less drops the tabs.
std::string COrvinPageDoc::ExpandTabs(const std::string &line, int tabWidth)
{
    if (line.find('\t') == std::string::npos)
        return line;
    const size_t width = tabWidth > 0 ? static_cast<size_t>(tabWidth) : 0;
    std::string out;
    for (size_t i = 0; i < line.size() && out.size() < kMaxWorkingText; ++i) {
        if (IsLeadByte(line, i)) {
            // Both bytes are copied together so that a trail byte is never examined as a
            // character; at the end of the line substr gives just the one byte left.
            out += line.substr(i, 2);
            ++i;
        } else if (line[i] == '\t') {
            // The loop condition keeps out shorter than the limit, so the subtraction can't wrap
            // around.
            out.append(std::min(width, kMaxWorkingText - out.size()), ' ');
        } else {
            out += line[i];
        }
    }
    // A double-byte character added at the last free byte puts the text one over the limit; this
    // takes that character off whole.
    holdTo(out, kMaxWorkingText);
    return out;
}

//----- the items of a page

void COrvinPageDoc::ReadFontLine(LoadState &state, const std::string &working)
{
    // A line without "Text=" was laid out with its text from the fifth byte.
    const int textPos = FindFrom(working, "Text=", 0);
    const std::string text = textPos >= 0 ? working.substr(static_cast<size_t>(textPos) + 5)
                                          : working.substr(std::min<size_t>(5, working.size()));
    // Cut before the text, so that a "Name=" or "Underline=" within it is not read as a key.
    const std::string keys = keyPart(working, textPos >= 0 ? static_cast<size_t>(textPos) : std::string::npos);
    // The text goes into both lists: as a line of the page and as the text of an object.
    m_pageLines.push_back(text);
    m_objectTexts.push_back(text);

    std::string positionLine;
    // If the position line is missing, the record takes the default values of PositionRecord.
    PositionRecord pos;
    if (state.reader.ReadLine(positionLine))
        ParsePositionRecord(stripLineEnd(positionLine), pos);

    auto record = std::make_unique<PageObject>();
    record->kind = kObjectFontText;
    record->lineId = state.k;
    record->rows = 1;
    record->x = pos.x;
    record->y = pos.y;
    record->height = pos.height;
    record->external = pos.external;
    record->interval = pos.interval;
    GetParamInt(keys, "Underline", record->underline);
    // Set first, so that it stands when the keys name no face; the other readers use the same
    // order.
    record->faceName = DefaultFace();
    GetParam(keys, "Name", record->faceName);
    m_objects.Append(std::move(record));
}

void COrvinPageDoc::ReadFigure(LoadState &state, const std::string &working)
{
    const ReportSettings &settings = Settings();
    auto record = std::make_unique<PageObject>();
    record->faceName = DefaultFace();
    GetParam(working, "FontName", record->faceName);
    for (int i = 0; i < 7; ++i)
        record->penWidths[i] = DxfPenWidth(settings.dxf.Color[i]);
    record->drawMode = settings.dxf.DrawMode;
    // Keys Color1 to Color7 override the widths from the settings. The value is scaled by 100 and
    // rounded, so 0.25 gives 25.5 and is stored as 25; the clamp keeps the conversion to int in
    // range.
    for (int i = 0; i < 7; ++i) {
        double mm = 0;
        if (GetParamDouble(working, "Color" + std::to_string(i + 1), mm))
            record->penWidths[i] = static_cast<int>(std::clamp(mm * 100 + 0.5, -1e9, 1e9));
    }
    // A mode outside the known range is ignored and the one from the settings stays.
    int drawMode = -1;
    if (GetParamInt(working, "DrawMode", drawMode) && drawMode >= CDxfDBase::kDrawBlackAndWhite
        && drawMode <= CDxfDBase::kDrawWidths)
        record->drawMode = drawMode;
    std::string value;
    // The word is compared in lower case; an unknown one leaves the record's alignment as it was.
    if (GetParam(working, "Align", value)) {
        value = lowered(value);
        if (value == "left")
            record->align = 0;
        else if (value == "center")
            record->align = 1;
        else if (value == "right")
            record->align = 2;
    }
    value.clear();
    if (GetParam(working, "Valign", value)) {
        value = lowered(value);
        if (value == "top")
            record->verticalAlign = 0;
        else if (value == "center")
            record->verticalAlign = 1;
        else if (value == "bottom")
            record->verticalAlign = 2;
    }

    std::string name;
    if (!StartsWith(working, "@Grap_NEW=")) {
        // A flowing figure, left-aligned, taking its rows in the text flow.
        record->align = 0;
        std::string positionLine;
        PositionRecord pos;
        if (state.reader.ReadLine(positionLine))
            ParsePositionRecord(stripLineEnd(positionLine), pos);
        record->x = pos.x;
        record->y = pos.y;
        record->height = pos.height;
        record->external = pos.external;
        record->interval = pos.interval;
        // For a flowing figure "Width" is a number of text rows, not a measure; without it the
        // figure takes 5.
        long long rows = 5;
        int width = 0;
        if (GetParamInt(working, "Width", width))
            rows = width;
        // The layout marks an oversize figure by "flow;" or "LineOver;" in
        // place of the line end; the figure's own name never counts.
        GetParam(working, "Grap", name);
        // Skips the key, the name and one separator: for the name "a.bmp" that is 6 + 5 + 1, so
        // the tail starts at byte 12. The min keeps substr in range when nothing follows the name.
        std::string tail = working.substr(std::min(working.size(), std::string("@Grap=").size() + name.size() + 1));
        bool flow = false, lineOver = false;
        // Strips marks from the end until none is left, so both are found in whatever order they
        // stand.
        for (bool more = true; more;) {
            more = false;
            if (tail.size() >= 5 && tail.compare(tail.size() - 5, 5, "flow;") == 0) {
                flow = more = true;
                tail.resize(tail.size() - 5);
            } else if (tail.size() >= 9 && tail.compare(tail.size() - 9, 9, "LineOver;") == 0) {
                lineOver = more = true;
                tail.resize(tail.size() - 9);
            }
        }
        // A page height of 1000 with height 30 and interval 10 gives 1000 / 40 = 25 rows. A pitch
        // of 0 or less skips the division.
        const long long pitch = static_cast<long long>(pos.interval) + pos.height;
        if (flow && pitch > 0)
            rows = state.pageHeight / pitch;
        // Comes after the flow case and so wins when both marks are present.
        if (lineOver)
            rows = Settings().page.Line;
        // At k = 4 a figure of 5 rows gets lineId 4, k moves to 8 and five blank lines hold its
        // place. With 0 rows it is tied to no line and the count is given back.
        record->rows = clampRows(rows);
        if (record->rows == 0) {
            record->lineId = -1;
            --state.k;
        } else {
            record->lineId = state.k;
            state.k += record->rows - 1;
            m_pageLines.insert(m_pageLines.end(), static_cast<size_t>(record->rows), " ");
        }
    } else {
        // A placed figure has its position in its own keys; no position line follows it, so none
        // may be read here.
        GetParam(working, "Grap_NEW", name);
        record->rows = -1;
        record->lineId = -1;
        GetParamInt(working, "Width", record->width);
        GetParamInt(working, "Height", record->boxHeight);
        GetParamInt(working, "Left", record->x);
        GetParamInt(working, "Top", record->y);
        int nextPos = 0;
        // NextPos=1 ties the figure to the current number, which the next counted line will take,
        // since k is lowered just below.
        if (GetParamInt(working, "NextPos", nextPos) && nextPos == 1)
            record->lineId = state.k;
        record->SetText(working);
        --state.k;
    }
    if (m_links.preprocessor)
        m_links.preprocessor->ResolveIncludePath(name);
    record->fileName = name;
    // A copy, lowered and without trailing blanks, decides the kind, so "PLAN.DXF " counts as a
    // DXF figure while fileName keeps its spelling.
    std::string test = lowered(name);
    while (!test.empty() && test.back() == ' ')
        test.pop_back();
    record->kind = test.size() >= 4 && test.compare(test.size() - 4, 4, ".dxf") == 0 ? kObjectDxfFigure
                                                                                     : kObjectImageFigure;
    m_objects.Append(std::move(record));
}

void COrvinPageDoc::ReadTextbox(LoadState &state, const std::string &asRead, const std::string &working)
{
    --state.k;
    auto record = std::make_unique<PageObject>();
    record->kind = kObjectTextbox;
    record->lineId = -1;
    const std::string raw = stripLineEnd(asRead);
    // Searched separately in each copy, because expanded tabs can move "Text=" to another offset.
    // The text comes from the unexpanded line, the keys from the working copy.
    const size_t textPos = findNoCase(raw, "Text=");
    const std::string keys = keyPart(working, findNoCase(working, "Text="));
    record->width = 50;
    record->boxHeight = 50;
    GetParamInt(keys, "Width", record->width);
    GetParamInt(keys, "Height", record->boxHeight);
    GetParamInt(keys, "Underline", record->underline);
    record->faceName = DefaultFace();
    GetParam(keys, "Name", record->faceName);
    // Read after "Name", so "FontName" wins when both are given.
    GetParam(keys, "FontName", record->faceName);
    record->SetText(textPos == std::string::npos ? std::string() : raw.substr(textPos + 5));

    std::string positionLine;
    PositionRecord pos;
    if (state.reader.ReadLine(positionLine))
        ParsePositionRecord(stripLineEnd(positionLine), pos);
    record->height = pos.height;
    record->external = pos.external;
    record->interval = pos.interval;
    record->advance = pos.viewsize3.value_or(0);
    // The position record is in hundredths of an inch, the box in millimetres; the fraction is
    // dropped, so 100 gives 25.
    const int x = static_cast<int>(LoEnglishToMm(pos.x));
    const int y = static_cast<int>(LoEnglishToMm(pos.y));
    // A signed value is an offset from the converted position, a plain one replaces it. With 25
    // converted, "+5" gives 30, "-5" gives 20 and "5" gives 5. The sum is made in long long and
    // clamped to int.
    auto place = [&keys](const char *key, int converted) {
        std::string value;
        if (!GetParam(keys, key, value) || value.empty())
            return converted;
        if (value[0] == '+' || value[0] == '-')
            return static_cast<int>(std::clamp<long long>(static_cast<long long>(converted) + CAtoi(value),
                                                          std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
        return CAtoi(value);
    };
    record->y = place("Top", y);
    record->x = place("Left", x);
    m_objects.Append(std::move(record));
}

// Takes the line by value because it is edited below.
void COrvinPageDoc::ReadShape(LoadState &state, std::string working)
{
    --state.k;
    auto record = std::make_unique<PageObject>();
    record->kind = StartsWith(working, "@Line") ? kObjectLine : StartsWith(working, "@Box") ? kObjectBox : kObjectCircle;
    record->lineId = -1;
    record->borderStyle = 1;
    record->borderWidth = 0.75;
    record->width = 50;
    record->boxHeight = 50;
    GetParamInt(working, "Left", record->x);
    GetParamInt(working, "Top", record->y);
    GetParamInt(working, "Height", record->boxHeight);
    GetParamInt(working, "BorderStyle", record->borderStyle);
    GetParamDouble(working, "BorderWidth", record->borderWidth);
    // "BorderWidth" holds "Width": every one is defused before Width is read.
    for (int pos = FindFrom(working, "BorderWidth", 0); pos >= 0; pos = FindFrom(working, "BorderWidth", pos + 1))
        working[static_cast<size_t>(pos) + 6] = ' ';
    GetParamInt(working, "Width", record->width);
    m_objects.Append(std::move(record));
}

// Every line up to the end mark, or the end of the file, becomes its own equation object and adds
// one blank page line. k doesn't move between them, so all objects of a block carry the same
// lineId; the count is given back once at the end.
void COrvinPageDoc::ReadEquationBlock(LoadState &state, const std::string &working)
{
    int rows = 0;
    int index = 0;
    std::string line;
    while (state.reader.ReadLine(line)) {
        if (StartsWith(line, "@equation_End"))
            break;
        AddEquationLine(state, stripLineEnd(line), index, working, rows);
        m_pageLines.push_back(" ");
        ++index;
    }
    --state.k;
}

void COrvinPageDoc::AddEquationLine(LoadState &state, const std::string &line, int index, const std::string &blockLine,
                                int &rows)
{
    int fontHeight = 0, fontHaba = 0, leftMargin = 0, leading = 0, top = 0;
    GetParamInt(blockLine, "fontheight", fontHeight);
    GetParamInt(blockLine, "fonthaba", fontHaba);
    GetParamInt(blockLine, "leftmargin", leftMargin);
    GetParamInt(blockLine, "ExternalLeading", leading);
    GetParamInt(blockLine, "Top", top);

    // A "@@@@@" line is plain text in the equation's place; it keeps a
    // record of its own so that the lines after it stay tied right.
    auto record = std::make_unique<PageObject>();
    record->kind = kObjectEquation;
    record->lineId = state.k;
    record->interval = leading;
    record->x = leftMargin;
    // Moves down from the block's top by the rows of the earlier lines and one leading per earlier
    // line. With top -100, height 20, leading 5, index 2 and 3 rows before: -100 - 60 - 10 = -170.
    const long long y = static_cast<long long>(top) - static_cast<long long>(rows) * fontHeight
                        - static_cast<long long>(leading) * index;
    record->y = static_cast<int>(std::clamp<long long>(y, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // The text holds the block's command line, and fileName holds the equation itself.
    record->SetText(blockLine);
    record->fileName = line;
    record->height = fontHeight;
    record->advance = fontHaba;
    record->faceName = DefaultFace();
    GetParam(blockLine, "FontName", record->faceName);
    // One source line may need several rows, so they are measured and added to the total, from
    // which the next line's position is worked out.
    record->rows = clampRows(CountEquationLines(*state.dc, line, fontHeight, record->faceName, leading));
    rows = clampRows(static_cast<long long>(rows) + record->rows);
    m_objects.Append(std::move(record));
}

bool COrvinPageDoc::ReadRuledBlock(LoadState &state, const std::string &commandLine, const std::string &positionLine)
{
    auto record = std::make_unique<PageObject>();
    record->kind = kObjectRuledBlock;
    record->faceName = DefaultFace();
    GetParam(commandLine, "FontName", record->faceName);
    // Read last, so "Font" wins over "FontName".
    GetParam(commandLine, "Font", record->faceName);
    PositionRecord pos;
    ParsePositionRecord(stripLineEnd(positionLine), pos);
    record->x = pos.x;
    record->y = pos.y;
    record->height = pos.height;
    record->external = pos.external;
    record->interval = pos.interval;
    std::string line;
    bool any = false;
    int rows = 0;
    while (state.reader.ReadLine(line)) {
        any = true;
        if (StartsWith(line, "@Chart_End"))
            break;
        const std::string text = stripLineEnd(line);
        m_pageLines.push_back(text);
        m_objectTexts.push_back(text);
        ++rows;
    }
    // Nothing at all after the position line: no object is made. A block closed at once by its end
    // mark is still kept, with 0 rows and tied to no line.
    if (!any)
        return false;
    record->rows = rows;
    if (rows > 0) {
        record->lineId = state.k;
        state.k += rows - 1;
    } else {
        record->lineId = -1;
        --state.k;
    }
    m_objects.Append(std::move(record));
    return true;
}

// Reads caption, column line and rows in the order they stand in the file. Returns false only when
// the column line is missing or unreadable, and then leaves k, the text boxes, the tables and the
// object list as they were.
bool COrvinPageDoc::ReadTable(LoadState &state, const std::string &commandLine, const std::string &positionLine)
{
    platform::dc::MeasureDc &dc = *state.dc;
    auto record = std::make_unique<PageObject>();
    record->kind = kObjectTable;
    record->faceName = DefaultFace();
    GetParam(commandLine, "Name", record->faceName);
    GetParam(commandLine, "CaptionPos", record->captionPosition);
    GetParam(commandLine, "VBorder", record->verticalRuleWidths);
    std::string vAlign;
    record->verticalAlign = 0;
    if (GetParam(commandLine, "VAlign", vAlign)) {
        if (vAlign == "center")
            record->verticalAlign = 1;
        else if (vAlign == "top")
            record->verticalAlign = 2;
    }
    PositionRecord pos;
    ParsePositionRecord(stripLineEnd(positionLine), pos);
    record->x = pos.x;
    record->y = pos.y;
    record->height = pos.height;
    record->external = pos.external;
    record->interval = pos.interval;
    // Only the presence of the keys matters; the position itself comes from the position line.
    std::string probe;
    const bool placed = GetParam(commandLine, "Top", probe) || GetParam(commandLine, "Left", probe);
    record->flowMode = placed ? PageObject::kFlowPlaced : PageObject::kFlowBelow;
    // An explicit NextPos replaces the mode chosen above; a negative mode puts the table into the
    // text flow further down.
    GetParamInt(commandLine, "NextPos", record->flowMode);

    CRkTextParser &parser = m_links.parser ? *m_links.parser : AppTextParser();
    CFormatedFont format = Settings().defaultFont;
    format.SetFaceName(record->faceName);
    format.SetSize(pos.height);
    // Must be set before the caption and cells are parsed, as they take their font from it.
    parser.defaultFont = format;

    // Remembered so that a caption box added below can be taken off again if the column line
    // fails.
    const size_t boxesBefore = m_textboxes.size();
    std::string caption;
    if (GetParam(commandLine, "Caption", caption) && !caption.empty()) {
        record->caption = caption;
        // -1 means that the caption gave no alignment of its own.
        int span = 1, h = -1, rowSpan = 1, v = -1;
        ParseCellSuffix(caption, span, h, rowSpan, v);
        CTextbox *box = ParseBox(&dc, AlignCommand(h) + caption);
        // A value from the suffix is used directly as a text box code; the table's own code runs
        // the other way and has to be mapped.
        box->m_verticalAlign = v >= 0 ? v : mappedVAlign(record->verticalAlign);
        TextboxRow row;
        row.emplace_back(box);
        m_textboxes.push_back(std::move(row));
    }

    double outer = 0.25, inner = 0.25;
    GetParamDouble(commandLine, "TableBorder", outer);
    GetParamDouble(commandLine, "CellBorder", inner);
    record->outerRuleWidth = PtTenthsToLoEnglish(outer * 10);
    record->innerRuleWidth = PtTenthsToLoEnglish(inner * 10);

    std::string columnText;
    ColumnLine columns;
    if (!state.reader.ReadLine(columnText) || !ParseColumnLine(stripLineEnd(columnText), columns)) {
        m_textboxes.resize(boxesBefore);
        return false;
    }
    TableArrays table;
    table.columns = columns.columns;
    table.ruleMode = columns.ruleMode;
    table.widths = columns.widths;

    const bool ruled = RuleModeHasRowKinds(table.ruleMode);
    if (ruled) {
        RowRuleRecord first;
        first.rowLine = 0;
        if (table.ruleMode == kRuleKindCellsGaps)
            first.flags = TopRuleFlags(columns);
        record->ruleRecords.push_back(first);
    }
    const int pitch = static_cast<int>(std::clamp<long long>(static_cast<long long>(pos.height) + pos.interval + pos.external,
                                                             -(1 << 24), 1 << 24));
    // Column widths count half text heights: a width of 10 at height 24 is 10 * 12 = 120.
    const int half = pos.height / 2;
    int rows = 0;
    std::string line;
    while (state.reader.ReadLine(line)) {
        if (StartsWith(line, "@Chart_End"))
            break;
        // Raised before the rule record is made, so the first row's rule gets rowLine 1.
        ++rows;
        std::string row = stripLineEnd(line);
        // Both keys are cut out of the row before it is split, or they would end up in a cell.
        // "@T" goes first so that the top rule becomes the first width.
        AddRowRule(*record, row, "@T");
        AddRowRule(*record, row, "@B");
        std::string cells = row;
        if (ruled) {
            // The first character gives the row's kind if it is a digit; otherwise the kind is -1.
            const int kind = !row.empty() && row[0] >= '0' && row[0] <= '9' ? row[0] - '0' : -1;
            RuleFlags flags{};
            if (!RowRuleFlags(kind, row, table.columns, flags)) {
                // The empty entry keeps the text box rows in step with the table's rows, which are
                // counted here too.
                m_textboxes.emplace_back(); // a row without cells
                continue;
            }
            if (kind != kRowAllRules) {
                RowRuleRecord rule;
                rule.flags = flags;
                rule.rowLine = rows;
                record->ruleRecords.push_back(rule);
            }
            // This kind lists columns first, so its cells start after the first semicolon. For the
            // others two bytes are skipped: the digit and the one after it.
            if (kind == kRowListedLeftOut) {
                const size_t semi = row.find(';');
                cells = semi == std::string::npos ? std::string() : row.substr(semi + 1);
            } else {
                cells = row.size() > 2 ? row.substr(2) : std::string();
            }
        }
        BuildRowCells(dc, table, cells, pitch, half, record->verticalAlign);
    }
    record->rows = rows;
    record->lineId = state.k;
    if (record->flowMode < 0) {
        // A table in the text flow takes its rows as lines of the page.
        if (rows > 0) {
            state.k += rows - 1;
            m_pageLines.insert(m_pageLines.end(), static_cast<size_t>(rows), " ");
        } else {
            record->lineId = -1;
            --state.k;
        }
    } else {
        // A placed table takes no page line, yet keeps the lineId set above, which is the number
        // of the next counted line.
        --state.k;
    }
    // Taken before the push, so it is the index of this table's arrays.
    record->tableIndex = static_cast<int>(m_tables.size());
    m_tables.push_back(std::move(table));
    m_objects.Append(std::move(record));
    return true;
}

// Collects the rule widths so that n rows give n + 1 entries: the top of the first row, then the
// bottom of each. For 3 rows, entry 0 is the top and entry 3 the last bottom. A row without a
// width adds an empty string to hold its place.
void COrvinPageDoc::AddRowRule(PageObject &record, std::string &rowText, const std::string &key)
{
    const bool top = key == "@T";
    std::string value;
    const bool has = !rowText.empty() && GetParam(rowText, key, value);
    // Once the list has an entry, a top rule is merely removed from the text, because the bottom
    // rule of the row above already fills that place.
    if (top && !record.rowRuleWidths.empty()) {
        if (has)
            RemoveParam(rowText, key);
        return;
    }
    if (has) {
        record.rowRuleWidths.push_back(value);
        RemoveParam(rowText, key);
    } else {
        record.rowRuleWidths.emplace_back();
    }
}

void COrvinPageDoc::BuildRowCells(platform::dc::MeasureDc &dc, const TableArrays &table, const std::string &rowText,
                              int pitch, int halfHeight, int vAlign)
{
    TextboxRow row;
    if (RuleModeHasCells(table.ruleMode)) {
        size_t pos = 0;
        int c = 0;
        while (pos < rowText.size()) {
            std::string cell = ExtractParamValue(rowText, pos);
            // Must use the cell's length before ParseCellSuffix gets it for changing; the extra
            // byte is the separator.
            pos += cell.size() + 1;
            if (cell.empty()) {
                // An empty cell gets an entry without a box, so the later cells keep their column
                // index and readers of the row must expect null.
                row.emplace_back();
            } else if (FindFrom(cell, "{@Grap=", 0) >= 0) {
                // Cells with a figure are parsed with their markup escaped and get no rectangle,
                // margins or alignment here.
                row.emplace_back(ParseBox(&dc, EscapeMarkup(cell)));
            } else {
                int span = 1, h = -1, rowSpan = 1, v = -1;
                ParseCellSuffix(cell, span, h, rowSpan, v);
                long long width = 0;
                // Adds up the spanned columns, stopping at the last one: widths 10 and 6 with a
                // half height of 12 give 16 * 12 = 192. The widths list must hold at least
                // table.columns entries.
                for (int i = c; i < c + std::max(span, 1) && i < table.columns; ++i)
                    width += table.widths[static_cast<size_t>(i)];
                width *= halfHeight;
                CTextbox *box = ParseBox(&dc, AlignCommand(h) + cell);
                const int w = static_cast<int>(std::clamp<long long>(width, 0, 1 << 24));
                const int hgt = static_cast<int>(std::clamp<long long>(static_cast<long long>(std::max(rowSpan, 1)) * pitch,
                                                                       -(1 << 24), 1 << 24));
                // The bottom is negative because y grows upwards in these units; a row span
                // multiplies the row pitch.
                box->SetRect(LogRect{0, 0, w, -hgt});
                if (v == 3)
                    box->SetMargins(3, 2, 3, 2);
                else
                    box->SetMargins(3, 0, 3, 0);
                box->m_verticalAlign = v >= 0 ? v : mappedVAlign(vAlign);
                row.emplace_back(box);
            }
            // Advances by one whatever the span, so a cell's column is its position in the row
            // text.
            ++c;
        }
    } else {
        // Without cells the whole row is a single box of width 0, one pitch high.
        CTextbox *box = ParseBox(&dc, rowText);
        box->SetRect(LogRect{0, 0, 0, -pitch});
        box->m_verticalAlign = mappedVAlign(vAlign);
        row.emplace_back(box);
    }
    m_textboxes.push_back(std::move(row));
}
