/*
 * Reads source text in lines or bounded pieces, writes text with CR LF line ends, and tells which
 * layout command a line begins. The reader serves a file and a block of bytes in memory through
 * the same buffer pointer, length and position; only a file can refill the buffer. The writer
 * remembers a failure until the next create, so a caller may write many times and check once at
 * close. RecognizeLayoutCommand walks a fixed command table in order, using a small index by
 * second byte to skip entries that cannot match.
 */
#include "viewer/report/SourceLanguage.h"

#include "viewer/report/Helpers.h"

#include "platform/path/Path.h"

#include <algorithm>
#include <array>

//----- reading

SourceLineReader::SourceLineReader(size_t maxPiece) : m_maxPiece(maxPiece < 1 ? 1 : maxPiece) {}

SourceLineReader::~SourceLineReader()
{
    close();
}

namespace {

// Bytes asked of the file at a time. A line may span several blocks, so this does not limit the
// length of a line.
constexpr size_t kReadBlock = 65536;

}

bool SourceLineReader::open(const std::string &pathCp932)
{
    // Drops the former source first, so after a failed open the reader is closed and not still on
    // the old text.
    close();
    // A folder opens on this system but is no text file.
    if (platform::path::isFolder(pathCp932))
        return false;
    m_file = platform::path::openFile(pathCp932, "rb");
    return m_file != nullptr;
}

bool SourceLineReader::openBytes(std::string bytes)
{
    close();
    m_bytes = std::move(bytes);
    m_inMemory = true;
    // Must follow the move: the pointer refers to the reader's own copy, which has to stay
    // unchanged until close.
    m_data = m_bytes.data();
    m_length = m_bytes.size();
    return true;
}

void SourceLineReader::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_inMemory = false;
    // Assigning a new string, unlike clear(), lets go of the memory of a large text.
    m_bytes = std::string();
    m_data = nullptr;
    m_length = 0;
    m_pos = 0;
    m_dataStart = 0;
    m_noLineEnd = false;
    m_atEnd = false;
}

// Call it only when the buffer is used up, since unread bytes are dropped. For text in memory it
// returns false and leaves the buffer as it is.
bool SourceLineReader::refill()
{
    if (!m_file)
        return false;
    // Moves the start past the old block before m_length is overwritten, so m_dataStart + m_pos
    // remains the offset in the file: after a first full block it is 65536.
    m_dataStart += static_cast<long long>(m_length);
    m_block.resize(kReadBlock);
    m_length = std::fread(m_block.data(), 1, m_block.size(), m_file);
    m_data = m_block.data();
    m_pos = 0;
    return m_length > 0;
}

// Returns the next line with its "\n", or a piece of at most m_maxPiece bytes. With a limit of 4,
// "abcdef\n" comes as "abcd" and then "ef\n"; m_noLineEnd is true after the first and false after
// the second. The constructor keeps the limit at 1 or more, without which the loop would not run.
bool SourceLineReader::readLine(std::string &line)
{
    line.clear();
    if (!isOpen() || m_atEnd)
        return false;
    while (line.size() < m_maxPiece) {
        if (m_pos == m_length && !refill()) {
            m_atEnd = true;
            break;
        }
        // The run of bytes up to the next line end, CR or Ctrl+Z.
        const char *run = m_data + m_pos;
        // Limited by both the bytes left in the buffer and the space left in the piece, so the
        // scan needs just one bound.
        const size_t room = std::min(m_length - m_pos, m_maxPiece - line.size());
        size_t n = 0;
        while (n < room && run[n] != '\n' && run[n] != '\r' && run[n] != 0x1A)
            ++n;
        line.append(run, n);
        m_pos += n;
        // No stop byte was found: either the piece is full and the loop ends, or the buffer is
        // used up and the next round refills it.
        if (n == room)
            continue;
        char c = m_data[m_pos++];
        // Ctrl+Z ends the text even if bytes follow. Text before it on the line is still returned;
        // m_atEnd makes the next call return false until a seek or close.
        if (c == 0x1A) {
            m_atEnd = true;
            break;
        }
        // The LF may be the first byte of the next block, hence the refill. It happens only with
        // the buffer used up, and it resets m_pos, so the byte read next is the right one in both
        // cases.
        if (c == '\r' && (m_pos < m_length || refill())) {
            // CR LF is one line end; a lone CR stays.
            if (m_data[m_pos] == '\n') {
                ++m_pos;
                c = '\n';
            }
        }
        line.push_back(c);
        if (c == '\n')
            break;
    }
    // Nothing was read before the end. A blank line does not come here, because it holds its "\n".
    if (line.empty())
        return false;
    m_noLineEnd = line.back() != '\n';
    return true;
}

// Counts bytes of the source, with CR and Ctrl+Z included, so the result can be handed back to
// seek although the lines returned may be shorter.
long long SourceLineReader::tell() const
{
    return isOpen() ? m_dataStart + static_cast<long long>(m_pos) : -1;
}

bool SourceLineReader::seek(long long offset)
{
    if (!isOpen() || offset < 0)
        return false;
    // An offset inside the buffer needs no file access. The end of the buffer counts as inside:
    // the next read finds it used up and refills, which continues at the same offset.
    if (offset >= m_dataStart && offset <= m_dataStart + static_cast<long long>(m_length)) {
        m_pos = static_cast<size_t>(offset - m_dataStart);
    } else {
        if (!m_file || std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0)
            return false;
        m_dataStart = offset;
        // Must be 0, because refill adds the old length to m_dataStart and would otherwise shift
        // every later offset.
        m_length = 0;
        m_pos = 0;
    }
    // Lets reading go on after the end or a Ctrl+Z was met.
    m_atEnd = false;
    m_noLineEnd = false;
    return true;
}

//----- writing

TextLineWriter::~TextLineWriter()
{
    close();
}

bool TextLineWriter::create(const std::string &pathCp932)
{
    close();
    // Comes after close(), which may itself record a failure of the former file; that must not
    // count against the new one.
    m_failed = false;
    // Binary mode keeps the C library from changing line ends; write() puts in the CR itself.
    m_file = std::fopen(platform::path::resolveOsName(pathCp932).c_str(), "wb");
    return m_file != nullptr;
}

// Writes each "\n" as CR LF: "a\nb" goes out as "a", CR LF, "b". A CR already in the text is
// passed on as it is, so callers should give plain "\n". After a failure it still tries the rest
// but returns false, then and on later calls.
bool TextLineWriter::write(std::string_view text)
{
    // Recorded as a failure too, so that a later close() also reports the lost text.
    if (!m_file) {
        m_failed = true;
        return false;
    }
    size_t from = 0;
    while (from < text.size()) {
        const size_t nl = text.find('\n', from);
        const size_t end = nl == std::string_view::npos ? text.size() : nl;
        if (end > from && std::fwrite(text.data() + from, 1, end - from, m_file) != end - from)
            m_failed = true;
        if (nl == std::string_view::npos)
            break;
        if (std::fwrite("\r\n", 1, 2, m_file) != 2)
            m_failed = true;
        from = nl + 1;
    }
    return !m_failed;
}

long long TextLineWriter::tell() const
{
    return m_file ? std::ftell(m_file) : -1;
}

// Gives the result of all writes since create, not just of closing. A second call is harmless and
// returns the same result.
bool TextLineWriter::close()
{
    if (!m_file)
        return !m_failed;
    // Buffered bytes may reach the disk only now, so a full disk can first show here.
    if (std::fclose(m_file) != 0)
        m_failed = true;
    m_file = nullptr;
    return !m_failed;
}

//----- commands

namespace {

using Keys = std::span<const char *const>;

// An array cannot have zero elements, so this holds a dummy that none() leaves out by making a
// span of length 0.
constexpr const char *kNone[] = {""};
constexpr const char *kTitleKeys[] = {"Section", "Text"};
constexpr const char *kTextGroupKeys[] = {"FontName", "FontSize", "Scale", "LeftMargin", "Underline",
                                          "ExternalLeading", "Align", "Paging"};
constexpr const char *kBreakKeys[] = {"Current", "Remain", "CurrentLine", "RemainLine"};
constexpr const char *kTextboxKeys[] = {"Name", "FontName", "FontSize", "Size", "Scale", "Underline",
                                        "ExternalLeading", "LeftMargin", "Align", "Top", "Left", "Width",
                                        "Height", "Text"};
constexpr const char *kShapeKeys[] = {"Left", "Top", "Width", "Height", "BorderStyle", "BorderWidth"};
constexpr const char *kEquationKeys[] = {"FontName", "FontSize", "Size", "Scale", "ExternalLeading",
                                         "LeftMargin"};
constexpr const char *kDefaultPageKeys[] = {"Line", "Width", "Tab", "LineSpace", "CharSpace", "Header",
                                            "Footer", "HeaderAlign", "FooterAlign", "TopMargin",
                                            "BottomMargin", "LeftMargin"};
constexpr const char *kDefaultContentsKeys[] = {"SectionSymbol", "StartNum", "Section", "Indent1", "Indent2"};
constexpr const char *kDefaultDxfKeys[] = {"Color1", "Color2", "Color3", "Color4", "Color5", "Color6",
                                           "Color7", "DrawMode"};
constexpr const char *kPageKeys[] = {"Paper", "Orientation"};
constexpr const char *kPositionedFigureKeys[] = {"Left", "Top", "Width", "Height", "NextPos", "FontName",
                                                 "Align", "Valign", "DrawMode", "Color1", "Color2",
                                                 "Color3", "Color4", "Color5", "Color6", "Color7"};
constexpr const char *kChartKeys[] = {"VSpace"};
constexpr const char *kFigureKeys[] = {"Width", "LeftMargin", "ExternalLeading", "FontName", "Valign",
                                       "DrawMode", "Color1", "Color2", "Color3", "Color4", "Color5",
                                       "Color6", "Color7"};
// The keys common to font commands, handed out by SourceFontKeys. The "@Font" entry of the table
// uses the longer list with "Text" instead.
constexpr const char *kFontKeys[] = {"Name", "FontName", "FontSize", "Size", "Scale", "Underline",
                                     "ExternalLeading", "LeftMargin", "Align"};
constexpr const char *kTimeKeys[] = {"Name", "FontName", "FontSize", "Size", "Scale", "Underline",
                                     "ExternalLeading", "LeftMargin", "Align", "Format", "Switch",
                                     "IniSaveData"};
constexpr const char *kFontTextKeys[] = {"Name", "FontName", "FontSize", "Size", "Scale", "Underline",
                                         "ExternalLeading", "LeftMargin", "Align", "Text"};
constexpr const char *kTitleLineKeys[] = {"Name", "FontName", "FontSize", "Size", "Scale", "Underline",
                                          "ExternalLeading", "LeftMargin", "Align", "Section", "Text"};

constexpr Keys none()
{
    return Keys(kNone, 0);
}

// The frame, logo and contents commands carry the keys of their own Parts'
// tables; the table here records only the command.
const std::array<SourceCommandInfo, 31> kTable = {{
    {SourceCommand::Add, "@ADD", nullptr, none()},
    {SourceCommand::Insert, "@Insert=", nullptr, none()},
    {SourceCommand::TitleContents, "@Title;", nullptr, kTitleKeys},
    {SourceCommand::TitlePageBegin, "@TitlePage_Begin;", "@TitlePage_End;", none()},
    {SourceCommand::TitlePageEnd, "@TitlePage_End;", nullptr, none()},
    {SourceCommand::TextBegin, "@Text_Begin", "@Text_End", kTextGroupKeys},
    {SourceCommand::TextEnd, "@Text_End", nullptr, none()},
    {SourceCommand::PageBreak, "@f;", nullptr, kBreakKeys},
    {SourceCommand::Textbox, "@Textbox", nullptr, kTextboxKeys},
    {SourceCommand::Line, "@Line", nullptr, kShapeKeys},
    {SourceCommand::Box, "@Box", nullptr, kShapeKeys},
    {SourceCommand::Circle, "@Circle", nullptr, kShapeKeys},
    {SourceCommand::ContentsBegin, "@Contents_Begin;", "@Contents_End;", none()},
    {SourceCommand::Equation, "@equation_Begin", "@equation_End", kEquationKeys},
    {SourceCommand::Frame, "@Frame", nullptr, none()},
    {SourceCommand::Logo, "@Logo", nullptr, none()},
    {SourceCommand::DefaultFont, "@DefaultFont", nullptr, none()},
    {SourceCommand::DefaultPage, "@DefaultPage", nullptr, kDefaultPageKeys},
    {SourceCommand::DefaultContents, "@DefaultContents", nullptr, kDefaultContentsKeys},
    {SourceCommand::DefaultDxf, "@DefaultDxf", nullptr, kDefaultDxfKeys},
    {SourceCommand::Page, "@Page", nullptr, kPageKeys},
    {SourceCommand::Contents, "@Contents", nullptr, none()},
    {SourceCommand::PositionedFigure, "@Grap=", nullptr, kPositionedFigureKeys},
    {SourceCommand::ChartBegin, "@Chart_Begin", "@Chart_End", kChartKeys},
    {SourceCommand::EmptyLine, "\n", nullptr, none()},
    {SourceCommand::HyouBegin, "@Hyou_Begin", "@Chart_End", none()},
    {SourceCommand::Figure, "@Grap=", nullptr, kFigureKeys},
    {SourceCommand::Time, "@Time;", nullptr, kTimeKeys},
    {SourceCommand::Font, "@Font", nullptr, kFontTextKeys},
    {SourceCommand::Title, "@Title", nullptr, kTitleLineKeys},
    {SourceCommand::TextLine, "", nullptr, none()},
}};

}

std::span<const char *const> SourceFontKeys()
{
    return kFontKeys;
}

std::span<const SourceCommandInfo> SourceCommandTable()
{
    return kTable;
}

// Falls back to the last entry, so TextLine has to stay at the end of the table.
const SourceCommandInfo &SourceCommandInfoOf(SourceCommand command)
{
    for (const auto &info : kTable)
        if (info.command == command)
            return info;
    return kTable.back();
}

// Tells a figure placed on the page from one in the text flow, as both begin with "@Grap=". "Left"
// is searched with its "=" because "LeftMargin" is a key of the flowing figure and would match
// otherwise.
bool HasFigurePositionKey(const std::string &line)
{
    return FindFrom(line, "Left=", 0) >= 0 || FindFrom(line, "Top", 0) >= 0 || FindFrom(line, "Height", 0) >= 0;
}

namespace {

// For each second byte of a line, the table entries it can begin, in the
// table's order: those whose keyword has that second byte, and those that
// do not begin with "@".
struct CandidateIndex {
    // Row numbers of kTable for each byte value, with counts giving the used part. An unsigned
    // char is enough for 31 entries.
    std::array<std::array<unsigned char, kTable.size()>, 256> entries{};
    std::array<unsigned char, 256> counts{};

    CandidateIndex()
    {
        for (int c = 0; c < 256; ++c)
            for (size_t i = 0; i < kTable.size(); ++i) {
                const char *keyword = kTable[i].keyword;
                // The second character is looked at only after an "@", so the empty keyword of
                // TextLine is not read past its end. For "T" the list holds ten entries: eight
                // keywords and the two that do not begin with "@".
                if (keyword[0] != '@' || static_cast<unsigned char>(keyword[1]) == c)
                    entries[c][counts[c]++] = static_cast<unsigned char>(i);
            }
    }
};

}

SourceCommand RecognizeLayoutCommand(const std::string &line)
{
    // Every command but the empty line begins with "@".
    if (line.empty() || line[0] != '@')
        return line == "\n" ? SourceCommand::EmptyLine : SourceCommand::TextLine;
    static const CandidateIndex index;
    // "@" alone is followed by the string's terminating null.
    const auto second = static_cast<unsigned char>(line[1]);
    // The order matters where one keyword begins another: "@TitlePage_Begin;" stands before
    // "@Title" and "@Contents_Begin;" before "@Contents". A new keyword has to go ahead of any
    // shorter one that it starts with.
    for (size_t n = 0; n < index.counts[second]; ++n) {
        const SourceCommandInfo &info = kTable[index.entries[second][n]];
        // The third byte rules most of the rest out at once (a line whose
        // second byte matches one of a keyword has a third).
        if (info.keyword[0] == '@' && info.keyword[1] != '\0' && info.keyword[2] != '\0' && info.keyword[2] != line[2])
            continue;
        switch (info.command) {
        // These three are passed over, not reported: a line with "@Title;" goes on to the "@Title"
        // entry and comes back as Title.
        case SourceCommand::Add:
        case SourceCommand::Insert:
        case SourceCommand::TitleContents:
            continue;
        case SourceCommand::EmptyLine:
            if (line == "\n")
                return info.command;
            continue;
        // Stands before Figure in the table. "@Grap=a,Left=10" is taken here; without a position
        // key the search goes on and the same keyword matches as Figure.
        case SourceCommand::PositionedFigure:
            if (StartsWith(line, info.keyword) && HasFigurePositionKey(line))
                return info.command;
            continue;
        // Listed last for every second byte, so a line with an unknown "@" word ends up as plain
        // text.
        case SourceCommand::TextLine:
            return info.command;
        default:
            if (StartsWith(line, info.keyword))
                return info.command;
        }
    }
    return SourceCommand::TextLine;
}
