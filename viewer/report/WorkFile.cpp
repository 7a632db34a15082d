/*
 * Converts between the lines of the laid-out work file and typed values, and does the file access
 * underneath. Writer and reader both open in binary mode, so an offset from Tell counts bytes and
 * can later be given to Seek. Page-end records are read by line position: WritePageEnd and
 * ReadPageEndRecord must keep the same order, and the reader must stand just after the "Page
 * End!!!" line. Position records and page parameters are found by key instead, while column lines
 * mix keys with fields counted by position. The parsers and formatters for single lines share no
 * state.
 */
#include "viewer/report/WorkFile.h"

#include "platform/path/Path.h"
#include "viewer/report/Helpers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

// The header's extern declaration gives this constant external linkage; without it a
// namespace-scope const would be private to this translation unit.
const char kPageEndLine[] = "Page End!!! Page Parameter";

// The first matching prefix decides, so a longer keyword has to be tested before a shorter one
// that begins it.
WorkLineKind ClassifyWorkLine(std::string_view line)
{
    // Every kind but the page end begins with "@": most lines are text.
    if (line.empty() || line[0] != '@')
        return StartsWith(line, kPageEndLine) ? WorkLineKind::PageEnd : WorkLineKind::Text;
    if (StartsWith(line, "@dmyline_nodisplineCount"))
        return WorkLineKind::Placeholder;
    // Must come before the "@Title" test below, which this line would match as well and so turn
    // into FontText.
    if (StartsWith(line, "@TitlePage_Begin;"))
        return WorkLineKind::TitlePage;
    if (StartsWith(line, "@Frame") || StartsWith(line, "@Logo"))
        return WorkLineKind::FrameOrLogo;
    if (StartsWith(line, "@Contents_Begin;"))
        return WorkLineKind::Contents;
    if (StartsWith(line, "@Grap"))
        return WorkLineKind::Figure;
    if (StartsWith(line, "@Chart_Begin"))
        return WorkLineKind::Table;
    if (StartsWith(line, "@Font") || StartsWith(line, "@Title"))
        return WorkLineKind::FontText;
    if (StartsWith(line, "@Textbox"))
        return WorkLineKind::Textbox;
    if (StartsWith(line, "@Line") || StartsWith(line, "@Box") || StartsWith(line, "@Circle"))
        return WorkLineKind::Shape;
    if (StartsWith(line, "@Hyou_Begin"))
        return WorkLineKind::RuledBlock;
    if (StartsWith(line, "@equation_Begin"))
        return WorkLineKind::Equation;
    if (StartsWith(line, kPageEndLine))
        return WorkLineKind::PageEnd;
    if (StartsWith(line, "@DefaultFont"))
        return WorkLineKind::DefaultFont;
    return WorkLineKind::Text;
}

//----- writer

WorkFileWriter::~WorkFileWriter()
{
    // The result is dropped here; a caller that must know whether the data reached the file has to
    // call Close itself.
    Close();
}

bool WorkFileWriter::Open(const std::string &path)
{
    // Close may set m_failed for the previous file, so the flag is reset after it, not before.
    Close();
    m_failed = false;
    m_file = platform::path::openFile(path, "wb");
    return m_file != nullptr;
}

void WorkFileWriter::Write(std::string_view text)
{
    // A write without an open file counts as a failure, which the next Close reports although it
    // has nothing to close.
    if (!m_file) {
        m_failed = true;
        return;
    }
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
        m_failed = true;
}

void WorkFileWriter::WriteLine(std::string_view text)
{
    // Empty text still produces a line feed, so a record with an empty field keeps its number of
    // lines.
    Write(text);
    if (text.empty() || text.back() != '\n')
        Write("\n");
}

long WorkFileWriter::Tell() const
{
    return m_file ? std::ftell(m_file) : -1;
}

bool WorkFileWriter::Close()
{
    if (m_file) {
        // fclose flushes what is still buffered, so a full disk may show up only here. m_failed
        // stays set until the next Open, and a repeated Close gives the same answer.
        if (std::fclose(m_file) != 0)
            m_failed = true;
        m_file = nullptr;
    }
    return !m_failed;
}

//----- reader

WorkFileReader::~WorkFileReader()
{
    Close();
}

bool WorkFileReader::Open(const std::string &path)
{
    Close();
    m_file = platform::path::openFile(path, "rb");
    return m_file != nullptr;
}

bool WorkFileReader::Seek(long offset)
{
    return m_file && offset >= 0 && std::fseek(m_file, offset, SEEK_SET) == 0;
}

long WorkFileReader::Tell() const
{
    return m_file ? std::ftell(m_file) : -1;
}

bool WorkFileReader::ReadLine(std::string &line)
{
    line.clear();
    if (!m_file)
        return false;
    char buf[kWorkLineBuffer];
    // fgets semantics: up to 8191 bytes, stopping after a line feed; a NUL
    // byte inside the line is kept, unlike strlen on the buffer.
    size_t n = 0;
    int c;
    // One lock for the line instead of one per byte.
    ::flockfile(m_file);
    // The size is tested before the byte is fetched, so a full buffer loses nothing and the next
    // call goes on from there. A line of 10000 bytes comes back as 8191 and then 1809.
    while (n < sizeof buf - 1 && (c = ::getc_unlocked(m_file)) != EOF) {
        buf[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    ::funlockfile(m_file);
    // Nothing read means the end of the file or a read error; an empty line still has its line
    // feed and gives n = 1. A last line without a line feed is returned as it is.
    if (n == 0)
        return false;
    line.assign(buf, n);
    return true;
}

void WorkFileReader::Close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

std::string StripLineFeed(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    return std::string(line);
}

//----- position record

std::string FormatPositionRecord(const PositionRecord &r, bool groupElement)
{
    // The temporary lives until the end of the full expression, so its text is copied before the
    // buffer goes away.
    return std::string(PositionRecordText(r, groupElement).view());
}

// The keys take 44 characters, six numbers at most 66 and the line feed one: 111 of the 128 bytes,
// which is why the to_chars result is not checked. A new field needs this sum done again. No NUL
// is written, so m_size alone marks the end. With x 10, y 20 and height 5 the text is
// "x=10;y=20;height=5;external=0;interval=0".
PositionRecordText::PositionRecordText(const PositionRecord &r, bool groupElement)
{
    // Written once per placed line: no allocation.
    char *out = m_text;
    char *const end = m_text + sizeof m_text;
    const auto field = [&out, end](std::string_view key, int value) {
        out = std::copy(key.begin(), key.end(), out);
        out = std::to_chars(out, end, value).ptr;
    };
    if (groupElement) {
        field("y=", r.y);
        field(";x=", r.x);
    } else {
        field("x=", r.x);
        field(";y=", r.y);
    }
    field(";height=", r.height);
    field(";external=", r.external);
    field(";interval=", r.interval);
    if (r.viewsize3)
        field(";viewsize3=", *r.viewsize3);
    *out++ = '\n';
    m_size = static_cast<size_t>(out - m_text);
}

bool ParsePositionRecord(const std::string &line, PositionRecord &r)
{
    r = PositionRecord{};
    bool any = false;
    // "|=" does not short-circuit, so every key is looked up even after one was found.
    any |= GetParamInt(line, "x", r.x);
    any |= GetParamInt(line, "y", r.y);
    any |= GetParamInt(line, "height", r.height);
    any |= GetParamInt(line, "external", r.external);
    any |= GetParamInt(line, "interval", r.interval);
    // A viewsize3 on its own does not make the line a position record, so it leaves the result
    // alone.
    int v = 0;
    if (GetParamInt(line, "viewsize3", v))
        r.viewsize3 = v;
    return any;
}

//----- page-end record

namespace {

std::string modeText(int mode)
{
    char buf[16];
    // Pads to two characters: 1 becomes " 1", while -1 fills the field already.
    std::snprintf(buf, sizeof buf, "%2d", mode);
    return buf;
}

}

// Each text argument must be a single line of at most 8191 bytes, line feed included. An embedded
// line feed or a longer line would shift all the lines after it for ReadPageEndRecord. Lines that
// were read with their line feed can be passed on unchanged, as WriteLine adds no second one.
void WritePageEnd(WorkFileWriter &w, int frameMode, const std::string &frameLine, int logoMode,
                  const std::string &logoLine, const std::string &defaultFontLine, bool firstPage,
                  const std::string &pageParameterLine, int paperCode, int orientation, bool explicitBreak)
{
    w.WriteLine(kPageEndLine);
    w.WriteLine(modeText(frameMode));
    w.WriteLine(frameLine);
    w.WriteLine(modeText(logoMode));
    w.WriteLine(logoLine);
    w.WriteLine(firstPage ? std::string("NULL") : defaultFontLine);
    w.WriteLine(pageParameterLine);
    w.WriteLine(std::to_string(paperCode));
    w.WriteLine(std::to_string(orientation));
    w.WriteLine(explicitBreak ? "true" : "false");
}

bool ReadPageEndRecord(WorkFileReader &reader, PageEndRecord &r)
{
    std::string line;
    if (!reader.ReadLine(line))
        return false;
    r.frameMode = CAtoi(line);
    if (!reader.ReadLine(r.frameLine))
        return false;
    if (!reader.ReadLine(line))
        return false;
    r.logoMode = CAtoi(line);
    if (!reader.ReadLine(r.logoLine))
        return false;
    if (!reader.ReadLine(r.defaultFontLine))
        return false;
    if (!reader.ReadLine(r.pageParameterLine))
        return false;
    if (!reader.ReadLine(line))
        return false;
    r.paperCode = CAtoi(line);
    if (!reader.ReadLine(line))
        return false;
    r.orientation = CAtoi(line);
    if (!reader.ReadLine(line))
        return false;
    // The comparison includes the line feed, so a final "true" without one reads as false.
    r.explicitBreak = line == "true\n";
    return true;
}

//----- page-parameter line

PageParameters ParsePageParameters(const std::string &line)
{
    // A key that is absent leaves its optional empty, which keeps "not given" apart from a given
    // 0.
    PageParameters p;
    auto unsignedKey = [&](const char *key, std::optional<unsigned> &out) {
        unsigned v = 0;
        if (GetParamUInt(line, key, v))
            out = v;
    };
    unsignedKey("Line", p.Line);
    unsignedKey("Width", p.Width);
    unsignedKey("Tab", p.Tab);
    int spacing = 0;
    if (GetParamInt(line, "LineSpace", spacing))
        p.LineSpace = spacing;
    unsignedKey("CharSpace", p.CharSpace);
    std::string text;
    if (GetParam(line, "Header", text))
        p.Header = text;
    if (GetParam(line, "Footer", text))
        p.Footer = text;
    // Any other word, or one in different case, leaves the alignment unset.
    auto align = [&](const char *key, std::optional<int> &out) {
        std::string v;
        if (!GetParam(line, key, v))
            return;
        if (v == "left")
            out = 0;
        else if (v == "center")
            out = 1;
        else if (v == "right")
            out = 2;
    };
    align("HeaderAlign", p.HeaderAlign);
    align("FooterAlign", p.FooterAlign);
    auto margin = [&](const char *key, std::optional<int> &out) {
        int v = 0;
        if (GetParamInt(line, key, v) && v > 0)
            out = v;
    };
    margin("TopMargin", p.TopMargin);
    margin("BottomMargin", p.BottomMargin);
    margin("LeftMargin", p.LeftMargin);
    return p;
}

//----- tables

std::string FormatColumnLine(const ColumnLine &line)
{
    // For 2 columns, widths 10 and 20, rule mode 4 and gap 1 this gives
    // "Column=2;10;20;Switch=4;1;", without a line feed. There must be as many widths as columns,
    // because ParseColumnLine finds the gap list by counting fields.
    std::string s = "Column=" + std::to_string(line.columns) + ";";
    for (int w : line.widths)
        s += std::to_string(w) + ";";
    s += "Switch=" + std::to_string(line.ruleMode) + ";";
    if (line.ruleMode == kRuleKindCellsGaps)
        for (int c : line.topRuleGaps)
            s += std::to_string(c) + ";";
    return s;
}

namespace {

// The ";"-separated fields of text from pos on (the last one may lack ";").
std::vector<std::string> fieldsFrom(const std::string &text, size_t pos)
{
    // Empty fields between two ";" are kept so that later ones hold their index; a final ";" adds
    // none. "10;;20;" gives "10", "" and "20".
    std::vector<std::string> fields;
    while (pos < text.size()) {
        size_t semi = text.find(';', pos);
        if (semi == std::string::npos) {
            fields.push_back(text.substr(pos));
            break;
        }
        fields.push_back(text.substr(pos, semi - pos));
        pos = semi + 1;
    }
    return fields;
}

}

bool ParseColumnLine(const std::string &text, ColumnLine &out)
{
    out = ColumnLine{};
    // A line feed left after the last ";" would form one more non-empty field and be taken for a
    // gap.
    std::string line = StripLineFeed(text);
    int columns = 0, mode = 0;
    if (!GetParamInt(line, "Column", columns) || !GetParamInt(line, "Switch", mode))
        return false;
    // Checked before the count sizes the widths, so a damaged line cannot ask for a huge vector.
    if (columns < 0 || columns > kMaxTableColumns)
        return false;
    out.columns = columns;
    out.ruleMode = mode;
    // The first ";" ends "Column=n", so field 0 is the first width. In
    // "Column=2;10;20;Switch=4;1;" the fields are 10, 20, "Switch=4" and 1: index 2 is the Switch
    // field and the gaps start at index 3.
    size_t first = line.find(';');
    std::vector<std::string> fields = first == std::string::npos ? std::vector<std::string>{} : fieldsFrom(line, first + 1);
    out.widths.assign(static_cast<size_t>(columns), 0);
    for (size_t i = 0; i < static_cast<size_t>(columns) && i < fields.size(); ++i)
        out.widths[i] = CAtoi(fields[i]);
    if (mode == kRuleKindCellsGaps) {
        // The list follows the field after the widths (the Switch field).
        for (size_t i = static_cast<size_t>(columns) + 1; i < fields.size(); ++i)
            if (!fields[i].empty())
                out.topRuleGaps.push_back(CAtoi(fields[i]));
        if (out.topRuleGaps.empty())
            out.ruleMode = kRuleKindCells;
    }
    return true;
}

bool RowRuleFlags(int kind, std::string_view kind4List, int columns, RuleFlags &flags)
{
    // Cleared before the kind is checked, so a false result leaves no rule set.
    flags.fill(0);
    if (kind < kRowAllRules || kind > kRowListedLeftOut)
        return false;
    if (columns < 0)
        columns = 0;
    // With 99 columns the highest index used is 2 * 99 = 198, which fits the 200 flags.
    if (columns > kMaxTableColumns)
        columns = kMaxTableColumns;
    bool allVertical = kind == kRowAllRules || kind == kRowNoBottom || kind == kRowListedLeftOut;
    bool below = kind == kRowAllRules || kind == kRowOuterEdges || kind == kRowListedLeftOut;
    // There is one more vertical rule than columns. With 3 columns and kRowOuterEdges, entries 0
    // and 6 are set and 2 and 4 stay 0; the loop below then sets 1, 3 and 5.
    for (int k = 0; k <= columns; ++k)
        flags[static_cast<size_t>(2 * k)] = allVertical || k == 0 || k == columns ? 1 : 0;
    for (int k = 0; k < columns; ++k)
        flags[static_cast<size_t>(2 * k + 1)] = below ? 1 : 0;
    if (kind == kRowListedLeftOut) {
        // Takes the text before the first ";" and drops the kind digit and its separator.
        // "4,1,4;text" leaves "1,4", which clears the rule below column 0 and the vertical rule at
        // boundary 2.
        std::string_view list = kind4List.substr(0, kind4List.find(';'));
        list = list.size() > 2 ? list.substr(2) : std::string_view{};
        while (!list.empty()) {
            size_t comma = list.find(',');
            std::string item(list.substr(0, comma));
            list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
            if (item.empty())
                continue;
            int index = CAtoi(item);
            // Indexes beyond the last boundary are ignored, and repeated ones do no harm.
            if (index >= 0 && index <= 2 * columns)
                flags[static_cast<size_t>(index)] = 0;
        }
    }
    return true;
}

// Entries are indexed by column here, not by 2k and 2k+1 as in RowRuleFlags. With 3 columns and
// gap 1 the flags begin 1, 0, 1. The rule mode is not looked at, so a line without gaps gets the
// whole top rule.
RuleFlags TopRuleFlags(const ColumnLine &line)
{
    RuleFlags flags{};
    int columns = line.columns < 0 ? 0 : line.columns > kMaxTableColumns ? kMaxTableColumns : line.columns;
    for (int c = 0; c < columns; ++c)
        flags[static_cast<size_t>(c)] = 1;
    for (int gap : line.topRuleGaps)
        if (gap >= 0 && gap < columns)
            flags[static_cast<size_t>(gap)] = 0;
    return flags;
}

//----- contents and default-font lines

std::string FormatContentsBegin(int beginLine, int endLine)
{
    // Ends without a line feed, unlike FormatContentsPaperLine, which brings its own.
    return "@Contents_Begin;beginLine=" + std::to_string(beginLine) + ";endLine=" + std::to_string(endLine) + ";";
}

std::string FormatContentsPaperLine(int paperCode, int orientation)
{
    return "nPageSize=" + std::to_string(paperCode) + ";nOrientation=" + std::to_string(orientation) + ";\n";
}

std::string AppendDefaultFontHeight(const std::string &defaultFontLine, int height)
{
    char buf[32];
    // Height 9 gives ";FontHeight= 9;" and 12 gives ";FontHeight=12;"; larger numbers widen the
    // field. The text goes after the last character of defaultFontLine, so that line should come
    // without its line feed.
    std::snprintf(buf, sizeof buf, ";FontHeight=%2d;", height);
    return defaultFontLine + buf;
}
