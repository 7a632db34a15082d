// The laid-out work file: every page's lines in order, placed objects as
// command lines with position records, and a ten-line page-end record after
// each page. Text in CP932, lines ending in a line feed, numbers decimal.
// Readers read through an 8192-byte buffer, so a line comes back as at most
// 8191 bytes including its line feed, a longer one in pieces.
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

//----- limits of the format

constexpr int kMaxPages = 7999;          // pages 1 to 7999
constexpr int kPageTableSize = 8001;     // entries 0 to 8000
constexpr int kMaxTablesPerPage = 100;
constexpr int kMaxTableColumns = 99;
constexpr int kRuleFlagCount = 200;
constexpr int kNoPageNumber = -999999;   // title and contents pages
constexpr int kWorkLineBuffer = 8192;

//----- line kinds, recognised by their beginning in this order

enum class WorkLineKind {
    Placeholder,  // "@dmyline_nodisplineCount": the next line takes its place
    TitlePage,    // "@TitlePage_Begin;"
    FrameOrLogo,  // "@Frame", "@Logo": ignored when reading
    Contents,     // "@Contents_Begin;"
    Figure,       // "@Grap"
    Table,        // "@Chart_Begin"
    FontText,     // "@Font", "@Title"
    Textbox,      // "@Textbox"
    Shape,        // "@Line", "@Box", "@Circle"
    RuledBlock,   // "@Hyou_Begin"
    Equation,     // "@equation_Begin"
    PageEnd,      // "Page End!!! Page Parameter"
    DefaultFont,  // "@DefaultFont"
    Text,         // anything else: a text line in the default font
};

WorkLineKind ClassifyWorkLine(std::string_view line);

extern const char kPageEndLine[]; // "Page End!!! Page Parameter"

//----- reading and writing the file (paths are CP932)

class WorkFileWriter {
public:
    WorkFileWriter() = default;
    ~WorkFileWriter();
    WorkFileWriter(const WorkFileWriter &) = delete;
    WorkFileWriter &operator=(const WorkFileWriter &) = delete;

    // Creates or truncates the file.
    bool Open(const std::string &path);
    bool IsOpen() const { return m_file != nullptr; }
    void Write(std::string_view text);
    // Writes the text and a line feed unless it ends with one already.
    void WriteLine(std::string_view text);
    // Byte offset of the next write.
    long Tell() const;
    // False when any write failed.
    bool Close();

private:
    std::FILE *m_file = nullptr;
    bool m_failed = false;
};

class WorkFileReader {
public:
    WorkFileReader() = default;
    ~WorkFileReader();
    WorkFileReader(const WorkFileReader &) = delete;
    WorkFileReader &operator=(const WorkFileReader &) = delete;

    bool Open(const std::string &path);
    bool IsOpen() const { return m_file != nullptr; }
    bool Seek(long offset);
    long Tell() const;
    // The next line with its line feed, at most 8191 bytes; false at the end.
    bool ReadLine(std::string &line);
    void Close();

private:
    std::FILE *m_file = nullptr;
};

// The line without its line feed.
std::string StripLineFeed(std::string_view line);

//----- position record

struct PositionRecord {
    int x = 0;
    int y = 0;
    int height = 0;
    int external = 0;
    int interval = 0;
    std::optional<int> viewsize3; // text boxes only
    bool operator==(const PositionRecord &) const = default;
};

// "x=..;y=..;height=..;external=..;interval=.." and a line feed; text-group
// elements put y first. A text box's record appends ";viewsize3=..".
std::string FormatPositionRecord(const PositionRecord &record, bool groupElement);
// The same text in a buffer of its own, for writing without a string.
class PositionRecordText {
public:
    PositionRecordText(const PositionRecord &record, bool groupElement);
    std::string_view view() const { return {m_text, m_size}; }

private:
    char m_text[128]; // six fields of at most 11 digits and their keys
    size_t m_size = 0;
};
// The fields found by key in any order; absent fields stay 0. False when
// the line holds none of the five.
bool ParsePositionRecord(const std::string &line, PositionRecord &record);

//----- page-end record

struct PageEndRecord {
    int frameMode = 0;              // 1 the report's @Frame, -1 switched off, 0 the settings
    std::string frameLine;          // as read, line feed included
    int logoMode = 0;
    std::string logoLine;
    std::string defaultFontLine;    // "NULL" on the first page
    std::string pageParameterLine;  // the @DefaultPage line in force
    int paperCode = 0;
    int orientation = 0;
    bool explicitBreak = false;     // the page ended at "@f;"
};

// Writes the ten lines; "NULL" as the default-font line while firstPage.
void WritePageEnd(WorkFileWriter &writer, int frameMode, const std::string &frameLine, int logoMode,
                  const std::string &logoLine, const std::string &defaultFontLine, bool firstPage,
                  const std::string &pageParameterLine, int paperCode, int orientation, bool explicitBreak);
// Reads the nine lines after "Page End!!! Page Parameter". False when the
// file ends first; the fields read so far are set.
bool ReadPageEndRecord(WorkFileReader &reader, PageEndRecord &record);

//----- page-parameter line (@DefaultPage)

struct PageParameters {
    std::optional<unsigned> Line, Width, Tab, CharSpace;
    // The line spacing keeps its sign: the layout takes a negative one as
    // written.
    std::optional<int> LineSpace;
    std::optional<std::string> Header, Footer;
    std::optional<int> HeaderAlign, FooterAlign;           // "left" 0, "center" 1, "right" 2
    std::optional<int> TopMargin, BottomMargin, LeftMargin; // only values above 0
};

PageParameters ParsePageParameters(const std::string &line);

//----- tables

// The rule mode ("Switch=" of a table's column line): whether each row
// begins with a row kind (rules drawn row by row) and whether its text is a
// list of cells. Any other number reads as kRuleLines.
enum RuleMode : int {
    kRuleLines = 0,          // one text line per row, every rule
    kRuleKindLines = 1,      // row kind, then one text line
    kRuleCells = 2,          // cells, every rule
    kRuleKindCells = 3,      // row kind, then cells
    kRuleKindCellsGaps = 4,  // as 3, with segments of the top rule left out
};
inline bool RuleModeHasRowKinds(int mode)
{
    return mode == kRuleKindLines || mode == kRuleKindCells || mode == kRuleKindCellsGaps;
}
inline bool RuleModeHasCells(int mode)
{
    return mode == kRuleCells || mode == kRuleKindCells || mode == kRuleKindCellsGaps;
}

// "Column=n;w1;...;wn;Switch=m;" and, for rule mode 4, the columns whose
// segment of the top rule is left out, each followed by ";".
struct ColumnLine {
    int columns = 0;
    std::vector<int> widths;  // half-width characters
    int ruleMode = kRuleLines;  // RuleMode
    std::vector<int> topRuleGaps;
    bool operator==(const ColumnLine &) const = default;
};

std::string FormatColumnLine(const ColumnLine &line);
// False without "Column=" or "Switch=", or with a column count outside 0 to
// 99; the table is then dropped. Missing widths read as 0. Rule mode 4
// with an empty list becomes rule mode 3.
bool ParseColumnLine(const std::string &line, ColumnLine &out);

using RuleFlags = std::array<int, kRuleFlagCount>;

// Row kinds (the row line's first digit in the rule modes with row kinds).
enum RowKind : int {
    kRowAllRules = 0,
    kRowOuterEdges = 1,        // vertical rules at the outer edges only
    kRowNoBottom = 2,          // no rule below the row
    kRowOuterNoBottom = 3,     // both
    kRowListedLeftOut = 4,     // every rule except those listed
};

// The rules a row of the given kind draws (entry 2k the vertical rule at
// column boundary k, entry 2k+1 the rule below column k). kind4List is
// the row's text up to its first ";" (kind, separator, comma-separated rule
// indexes). False for kinds other than 0 to 4: the row gets no cells.
bool RowRuleFlags(int kind, std::string_view kind4List, int columns, RuleFlags &flags);
// The top-rule flags of rule mode 4: entries 0 to columns-1, set except
// the gaps.
RuleFlags TopRuleFlags(const ColumnLine &line);

//----- contents and default-font lines

// "@Contents_Begin;beginLine=b;endLine=e;"
std::string FormatContentsBegin(int beginLine, int endLine);
// "nPageSize=p;nOrientation=o;" and a line feed, appended by the loader.
std::string FormatContentsPaperLine(int paperCode, int orientation);
// Appends ";FontHeight=" and the height in a field of two characters and ";".
std::string AppendDefaultFontHeight(const std::string &defaultFontLine, int height);
