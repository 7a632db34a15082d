/*
 * Reads and edits INI-style settings files whose text is CP932. Each call loads the file afresh
 * and parses it into lines that keep their exact text and line end, so an edit leaves the
 * untouched lines byte for byte as they were. Queries find the first section of a name and then
 * the first key in it. Edits alter the list of lines, join it again and replace the file through a
 * temporary one, all while a lock on the target's folder is held. No parsed state is kept between
 * calls.
 */
#include "platform/profile/Profile.h"

#include "platform/files/Files.h"
#include "platform/sjis/Sjis.h"
#include "platform/util/Text.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::profile {

namespace {

//----- lines of the file

enum class LineKind { Blank, Comment, Section, Key, Other };

// Only text and ending are written back; the other fields are derived from text by classify(), so
// a line whose text changes must be classified again.
struct Line {
    std::string text;   // without its line end
    std::string ending; // "\r\n", "\n" or "" (last line without one)
    LineKind kind = LineKind::Blank;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed (quotes still on)
    bool hasValue = false;
};

// Blanks around section names, keys and values (the line end is off already).
constexpr std::string_view kBlanks = " \t\r\v\f";

// Offset of the last byte c that is not the trail byte of a double-byte
// character, or npos.
size_t lastSingleByte(std::string_view s, char c)
{
    size_t found = std::string_view::npos;
    for (size_t i = 0; i < s.size();) {
        size_t n = sjis::charLength(s, i);
        if (n == 1 && s[i] == c)
            found = i;
        i += n;
    }
    return found;
}

// Decides by the first byte that is not a blank. "[a]b]" is a section named "a]b" because the last
// bracket closes it, and anything after that bracket is ignored. "k = a=b" is a key "k" with the
// value "a=b".
void classify(Line &line)
{
    std::string_view t = util::trim(line.text, kBlanks);
    if (t.empty()) {
        line.kind = LineKind::Blank;
        return;
    }
    if (t.front() == ';') {
        line.kind = LineKind::Comment;
        return;
    }
    if (t.front() == '[') {
        size_t close = lastSingleByte(t, ']');
        if (close != std::string_view::npos && close > 0) {
            line.kind = LineKind::Section;
            line.name = std::string(util::trim(t.substr(1, close - 1), kBlanks));
            return;
        }
        // "[" without "]" is read as an ordinary line, as the system does.
    }
    // A plain search is enough here: the trail bytes of CP932 start at 0x40 and "=" is 0x3D,
    // whereas "]" is 0x5D and needs the character-wise search.
    size_t eq = t.find('=');
    // A line without "=" is still a key, but one with no value; "=x" has no name and becomes
    // Other.
    std::string_view name = util::trim(eq == std::string_view::npos ? t : t.substr(0, eq), kBlanks);
    if (name.empty()) {
        line.kind = LineKind::Other;
        return;
    }
    line.kind = LineKind::Key;
    line.name = std::string(name);
    if (eq != std::string_view::npos) {
        line.hasValue = true;
        line.value = std::string(util::trim(t.substr(eq + 1), kBlanks));
    }
}

bool readFile(const std::string &path, std::string &bytes)
{
    return files::readAll(path, bytes);
}

std::vector<Line> parse(const std::string &bytes)
{
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        Line line;
        if (nl == std::string::npos) {
            line.text = bytes.substr(pos);
            pos = bytes.size();
        } else {
            size_t end = nl;
            // The test against pos keeps an empty line from looking at a byte before its own
            // start.
            if (end > pos && bytes[end - 1] == '\r') {
                --end;
                line.ending = "\r\n";
            } else {
                line.ending = "\n";
            }
            line.text = bytes.substr(pos, end - pos);
            pos = nl + 1;
        }
        classify(line);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<Line> load(const std::string &path)
{
    std::string bytes;
    readFile(path, bytes);
    return parse(bytes);
}

// Half-open range: for the lines "[a]", "x=1", "[b]" the section "a" has header 0 and end 2.
struct SectionSpan {
    size_t header = 0; // index of the "[...]" line
    size_t end = 0;    // one past the section's last line
};

// Only the first section of that name is found; keys under a later repeat of the header are not
// seen through this span.
std::optional<SectionSpan> findSection(const std::vector<Line> &lines, std::string_view section)
{
    std::string_view want = util::trim(section, kBlanks);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Section || !namesEqual(lines[i].name, want))
            continue;
        size_t j = i + 1;
        while (j < lines.size() && lines[j].kind != LineKind::Section)
            ++j;
        return SectionSpan{i, j};
    }
    return std::nullopt;
}

const Line *findKey(const std::vector<Line> &lines, const SectionSpan &span, std::string_view key)
{
    std::string_view want = util::trim(key, kBlanks);
    for (size_t i = span.header + 1; i < span.end; ++i)
        if (lines[i].kind == LineKind::Key && namesEqual(lines[i].name, want))
            return &lines[i];
    return nullptr;
}

std::string unquote(const std::string &value)
{
    // Takes off one matching pair only, and the size test keeps a lone quote character from
    // counting as both ends.
    if (value.size() > 1 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Cuts to at most limit bytes without splitting a double-byte character.
std::string cutBytes(std::string_view s, size_t limit)
{
    if (s.size() <= limit)
        return std::string(s);
    size_t i = 0;
    while (i < s.size()) {
        // With limit 4, a single byte followed by two double-byte characters stops after 3 bytes,
        // since the next character would reach 5.
        size_t n = sjis::charLength(s, i);
        if (i + n > limit)
            break;
        i += n;
    }
    return std::string(s.substr(0, i));
}

std::string serialise(const std::vector<Line> &lines)
{
    std::string out;
    for (const Line &line : lines) {
        out += line.text;
        out += line.ending;
    }
    return out;
}

// Writes through a temporary file in the same folder and renames it over
// the target, so that readers never see a half-written file.
bool writeFile(const std::string &path, const std::string &bytes)
{
    std::string target = path;
    struct stat st{};
    bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists) {
        // Renaming needs write permission on the folder only, so without this test a read-only
        // file would be replaced.
        if (!S_ISREG(st.st_mode) || ::access(path.c_str(), W_OK) != 0)
            return false;
        // For a link, the file it leads to is replaced; renaming over the link itself would turn
        // it into a separate file.
        if (char *real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    // The new file takes over the permission bits of the one it replaces.
    const mode_t mode = exists ? (st.st_mode & 07777) : files::creationMode();
    return files::replaceFile(target, target + ".XXXXXX", bytes.data(), bytes.size(), mode, false);
}

// The part of a value that one line can hold.
std::string_view oneLine(std::string_view value)
{
    // Text after a line break would be parsed next time as a line of its own, perhaps as another
    // key or section.
    size_t cut = value.find_first_of("\r\n");
    return cut == std::string_view::npos ? value : value.substr(0, cut);
}

// Gives an unfinished line its line end before something is added after it; otherwise "a=1" and
// "b=2" would run together as "a=1b=2".
void endLastLine(std::vector<Line> &lines, size_t index)
{
    if (index < lines.size() && lines[index].ending.empty())
        lines[index].ending = "\r\n";
}

} // namespace

bool namesEqual(std::string_view a, std::string_view b)
{
    return sjis::equalsIgnoringAsciiCase(a, b);
}

// The size counts a terminating zero, as for a C buffer: 5 gives at most 4 bytes. "key=" yields an
// empty string, while "key" without "=" yields the default. The default loses its trailing blanks
// but keeps its quotes.
std::string getString(const std::string &path, std::string_view section, std::string_view key,
                      std::string_view defaultValue, size_t bufferSize)
{
    if (bufferSize == 0)
        return {};
    std::vector<Line> lines = load(path);
    std::optional<SectionSpan> span = findSection(lines, section);
    const Line *line = span ? findKey(lines, *span, key) : nullptr;
    if (line && line->hasValue)
        return cutBytes(unquote(line->value), bufferSize - 1);
    return cutBytes(util::trimRight(defaultValue, kBlanks), bufferSize - 1);
}

int getInt(const std::string &path, std::string_view section, std::string_view key, int defaultValue)
{
    // With an empty default, a missing key and an empty value look the same, and both give
    // defaultValue. Text that holds no digits, such as "abc", gives 0 instead.
    std::string text = getString(path, section, key, {}, 1024);
    if (text.empty())
        return defaultValue;
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    // Only a letter after the zero changes the base, so "010" is decimal ten.
    if (i + 1 < text.size() && text[i] == '0') {
        char p = text[i + 1];
        if (p == 'x' || p == 'X')
            base = 16;
        else if (p == 'o' || p == 'O')
            base = 8;
        else if (p == 'b' || p == 'B')
            base = 2;
        if (base != 10)
            i += 2;
    }
    uint32_t result = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        // Reading stops at the first digit outside the base: "12ab" gives 12. "0x1F" gives 1, then
        // 1 * 16 + 15 = 31.
        if (digit >= base)
            break;
        result = result * base + digit;
    }
    // Unsigned arithmetic wraps at 32 bits without undefined behaviour: for "-5", 0 - 5 is
    // 4294967295 - 4, which becomes -5 in the cast. Numbers too large wrap in the same way.
    if (negative)
        result = 0u - result;
    return static_cast<int>(result);
}

std::vector<std::string> sectionNames(const std::string &path)
{
    std::vector<std::string> names;
    for (const Line &line : load(path)) {
        if (line.kind != LineKind::Section)
            continue;
        // Names that differ only in letter case are listed once, in file order and in the spelling
        // met first.
        bool seen = false;
        for (const std::string &n : names)
            seen = seen || namesEqual(n, line.name);
        if (!seen)
            names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> keyNames(const std::string &path, std::string_view section)
{
    std::vector<Line> lines = load(path);
    std::vector<std::string> names;
    std::optional<SectionSpan> span = findSection(lines, section);
    if (!span)
        return names;
    // Keys without a value are listed too, although getString() answers with its default for them.
    for (size_t i = span->header + 1; i < span->end; ++i) {
        if (lines[i].kind != LineKind::Key)
            continue;
        bool seen = false;
        for (const std::string &n : names)
            seen = seen || namesEqual(n, lines[i].name);
        if (!seen)
            names.push_back(lines[i].name);
    }
    return names;
}

std::vector<std::string> sectionLines(const std::string &path, std::string_view section)
{
    std::vector<Line> lines = load(path);
    std::vector<std::string> out;
    std::optional<SectionSpan> span = findSection(lines, section);
    if (!span)
        return out;
    for (size_t i = span->header + 1; i < span->end; ++i) {
        // Repeated keys all stay in the list, as do lines like "=x"; blank lines and comments are
        // left out.
        if (lines[i].kind == LineKind::Key || lines[i].kind == LineKind::Other)
            out.emplace_back(util::trim(lines[i].text, kBlanks));
    }
    return out;
}

namespace {

// The two optionals choose the edit: no key removes the section, a key without a value removes the
// key, and both together set it. Removing what is not there succeeds without writing the file. The
// caller must hold the lock, because the file is read here and replaced later.
bool change(const std::string &path, std::string_view section, std::optional<std::string_view> key,
            std::optional<std::string_view> value)
{
    std::string bytes;
    readFile(path, bytes);
    std::vector<Line> lines = parse(bytes);
    std::optional<SectionSpan> span = findSection(lines, section);

    if (!key) {
        if (!span)
            return true;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(span->header),
                    lines.begin() + static_cast<std::ptrdiff_t>(span->end));
        return writeFile(path, serialise(lines));
    }

    std::string_view keyName = util::trim(*key, kBlanks);
    if (!value) {
        if (!span)
            return true;
        bool removed = false;
        // Runs backwards so that an erase does not shift lines still to be visited. The comparison
        // comes before the decrement, so the lowest index reached is header + 1 and the header
        // stays. Every repeat of the key goes, since a remaining one would become the value that
        // is read.
        for (size_t i = span->end; i-- > span->header + 1;) {
            if (lines[i].kind == LineKind::Key && namesEqual(lines[i].name, keyName)) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
        return removed ? writeFile(path, serialise(lines)) : true;
    }

    Line entry;
    entry.ending = "\r\n";
    entry.text = std::string(keyName) + "=" + std::string(oneLine(*value));
    classify(entry);

    if (!span) {
        // The new section goes to the end of the file, so the line that was last must be closed
        // first.
        if (!lines.empty())
            endLastLine(lines, lines.size() - 1);
        Line header;
        header.text = "[" + std::string(util::trim(section, kBlanks)) + "]";
        header.ending = "\r\n";
        classify(header);
        lines.push_back(std::move(header));
        lines.push_back(std::move(entry));
        return writeFile(path, serialise(lines));
    }

    for (size_t i = span->header + 1; i < span->end; ++i) {
        if (lines[i].kind == LineKind::Key && namesEqual(lines[i].name, keyName)) {
            // The key keeps the spelling it has in the file.
            entry.text = lines[i].name + "=" + std::string(oneLine(*value));
            classify(entry);
            // Only the first match is replaced, the same one findKey() returns. The new line ends
            // in CR LF whatever the old one had.
            lines[i] = std::move(entry);
            return writeFile(path, serialise(lines));
        }
    }
    // The new key goes after the last line that is not blank, so blank lines before the next
    // section stay there. For "[a]", "x=1", "", "[b]" last is 1 and the key is inserted at 2. In a
    // section with no such lines it follows the header.
    size_t last = span->header;
    for (size_t i = span->header + 1; i < span->end; ++i)
        if (lines[i].kind != LineKind::Blank)
            last = i;
    endLastLine(lines, last);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), std::move(entry));
    return writeFile(path, serialise(lines));
}

// The folder that holds the file a write replaces (the target of a link).
std::string folderOfTarget(const std::string &path)
{
    std::string target = path;
    // For a file that does not exist yet realpath gives null, and the folder comes from the path
    // as given.
    if (char *real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    return files::folderOf(target);
}

}

bool writeString(const std::string &path, std::string_view section, std::optional<std::string_view> key,
                 std::optional<std::string_view> value)
{
    // Read, change and rename under one lock on the file's folder, so that
    // programs writing the same file at once lose none of each other's keys.
    const files::ExclusiveLock lock(folderOfTarget(path), false);
    return change(path, section, key, value);
}

}
