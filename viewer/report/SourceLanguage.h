// The report source language as every reader sees it: lines read through
// an 8192-byte buffer, commands recognised by their first bytes, and the
// table of commands with their keys.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

// Every reader reads through a buffer of this size: a piece holds at most
// 8191 bytes including its line end; a longer line comes back in pieces.
constexpr size_t kSourceBufferSize = 8192;

// Reads a text file line by line as the C library's text mode does on the
// report's home system: CR LF becomes LF, a lone CR stays, Ctrl+Z ends the
// text, and a line longer than the piece size is returned in pieces.
class SourceLineReader {
public:
    // maxPiece: the most bytes one read returns, line end included.
    explicit SourceLineReader(size_t maxPiece = kSourceBufferSize - 1);
    ~SourceLineReader();
    SourceLineReader(const SourceLineReader &) = delete;
    SourceLineReader &operator=(const SourceLineReader &) = delete;

    // Opens a file named in CP932 (see platform/path).
    bool open(const std::string &pathCp932);
    // Reads from bytes held in memory (an editor's text).
    bool openBytes(std::string bytes);
    void close();
    bool isOpen() const { return m_file != nullptr || m_inMemory; }

    // The next piece, its "\n" kept when it has one; false at the end.
    bool readLine(std::string &line);
    // True when the piece read last had no line end.
    bool lastHadNoLineEnd() const { return m_noLineEnd; }
    // True once a read met the end of the input.
    bool atEnd() const { return m_atEnd; }
    // Byte offset in the file of the next piece, for going back to a line.
    long long tell() const;
    bool seek(long long offset);

private:
    // The buffer is empty: reads the next block; false at the end of the input.
    bool refill();

    std::FILE *m_file = nullptr;
    bool m_inMemory = false;
    std::string m_bytes;       // the input held in memory
    std::string m_block;       // the block of the file read last
    const char *m_data = nullptr;
    size_t m_length = 0;       // bytes at m_data
    size_t m_pos = 0;          // the next byte at m_data
    long long m_dataStart = 0; // offset of m_data[0] in the input
    size_t m_maxPiece;
    bool m_noLineEnd = false;
    bool m_atEnd = false;
};

// Writes a text file as text mode does: each "\n" goes out as CR LF.
class TextLineWriter {
public:
    TextLineWriter() = default;
    ~TextLineWriter();
    TextLineWriter(const TextLineWriter &) = delete;
    TextLineWriter &operator=(const TextLineWriter &) = delete;

    // Creates or empties the file named in CP932.
    bool create(const std::string &pathCp932);
    bool isOpen() const { return m_file != nullptr; }
    // Writes text; false once a write failed.
    bool write(std::string_view text);
    // Byte offset in the file of the next byte written.
    long long tell() const;
    // Closes the file; false when a write or the close failed.
    bool close();

private:
    std::FILE *m_file = nullptr;
    bool m_failed = false;
};

//----- commands

enum class SourceCommand {
    Add,             // "@ADD" + separator + file name
    Insert,          // "@Insert=" + file name
    TitleContents,   // "@Title;" (collected into the contents list)
    TitlePageBegin,  // "@TitlePage_Begin;"
    TitlePageEnd,    // "@TitlePage_End;"
    TextBegin,       // "@Text_Begin"
    TextEnd,         // "@Text_End"
    PageBreak,       // "@f;"
    Textbox,         // "@Textbox"
    Line,            // "@Line"
    Box,             // "@Box"
    Circle,          // "@Circle"
    ContentsBegin,   // "@Contents_Begin;"
    Equation,        // "@equation_Begin"
    Frame,           // "@Frame"
    Logo,            // "@Logo"
    DefaultFont,     // "@DefaultFont"
    DefaultPage,     // "@DefaultPage"
    DefaultContents, // "@DefaultContents"
    DefaultDxf,      // "@DefaultDxf"
    Page,            // "@Page"
    Contents,        // "@Contents"
    PositionedFigure, // "@Grap=" with "Left=", "Top" or "Height"
    ChartBegin,      // "@Chart_Begin"
    EmptyLine,       // a line end alone (dropped by the layout)
    HyouBegin,       // "@Hyou_Begin"
    Figure,          // "@Grap=" in the flow
    Time,            // "@Time;"
    Font,            // "@Font"
    Title,           // "@Title"
    TextLine,        // any other line
};

struct SourceCommandInfo {
    SourceCommand command;
    const char *keyword;    // first bytes of the line, case counts
    const char *closing;    // the line that ends its block, or nullptr
    std::span<const char *const> keys;
};

// The commands in the order the readers test them (the preprocessor's
// three first, then the layout pass's order).
std::span<const SourceCommandInfo> SourceCommandTable();
const SourceCommandInfo &SourceCommandInfoOf(SourceCommand command);

// A "@Grap=" line placed by coordinates: it holds "Left=", "Top" or "Height".
bool HasFigurePositionKey(const std::string &line);
// The command the layout pass dispatches a line to (first match in table
// order; the preprocessor's include and contents commands are not tested).
SourceCommand RecognizeLayoutCommand(const std::string &line);

// The keys every font-bearing command reads, and the defaults of the
// language's keys where the language itself fixes them.
std::span<const char *const> SourceFontKeys();
constexpr double kDefaultObjectHeightMm = 50;   // "Height" of text boxes, shapes, positioned figures
// "BorderStyle" of "@Line", "@Box", "@Circle" and "@Frame" (the settings'
// frame style is one less).
enum BorderStyle : int {
    kBorderNone = 0,
    kBorderSolid = 1,
    kBorderRoundDots = 2,
    kBorderSquareDots = 3,
    kBorderDashes = 4,
    kBorderDashDot = 5,
};
constexpr int kDefaultBorderStyle = kBorderSolid;
constexpr double kDefaultBorderWidth = 0.75;    // "BorderWidth"
constexpr int kDefaultFigureLines = 5;          // "Width" of a figure in the flow
constexpr int kDefaultTitleSection = 1;         // "Section" of "@Title"
constexpr const char *kDefaultTimeFormat = "%y/%m/%d"; // "Format" of "@Time;"
constexpr int kDefaultDrawMode = -1;            // "DrawMode" of a figure: the report's
constexpr const char *kDefaultAlign = "left";   // "Align"
constexpr const char *kDefaultValign = "top";   // "Valign" of a positioned figure

// Lines that only the system writes.
constexpr const char *kHiddenTitlePlaceholder = "@dmyline_nodisplineCount";
