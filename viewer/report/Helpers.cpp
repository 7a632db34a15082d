/*
 * Supplies shared groundwork for the report viewer: reading key=value parameters from command
 * lines, CP932 text handling, path building, rectangle and unit arithmetic, alignment codes and
 * status bar output. Parameter reads rest on findKeyed, which locates a key, and paramValueEnd,
 * which decides where its value stops; KeyedLine does the finding once for a whole set of keys.
 * Text walks step over double-byte characters so that a second byte is not taken for markup or a
 * separator. The application host is shared state and has to be set before source folders or
 * status panes can be used.
 */
#include "viewer/report/Helpers.h"
#include "viewer/report/IParaFormat.h"
#include "viewer/report/LayoutBounds.h"

#include "platform/path/Path.h"
#include "platform/version/Version.h"
#include "platform/util/Numbers.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

IHelperHost *g_host = nullptr;

const char kHexDigits[] = "0123456789abcdefABCDEF";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Offset of the last byte c that is not the second byte of a double-byte
// character, or -1.
int findLastSingle(const std::string &text, char c)
{
    // The walk starts at the front because a byte alone does not show its role: "@" is 0x40, which
    // is also the second byte of characters such as 0x83 0x40.
    int last = -1;
    for (size_t i = 0; i < text.size();) {
        if (IsLeadByte(text, i)) {
            i += 2;
            continue;
        }
        if (text[i] == c)
            last = static_cast<int>(i);
        ++i;
    }
    return last;
}

// True when the last byte of text is a byte of its own (not a trail byte).
bool lastByteIsSingle(const std::string &text)
{
    size_t i = 0;
    size_t lastStart = 0;
    while (i < text.size()) {
        lastStart = i;
        i += IsLeadByte(text, i) ? 2 : 1;
    }
    return !text.empty() && lastStart == text.size() - 1;
}

}

//----- application seam

void SetHelperHost(IHelperHost *host)
{
    g_host = host;
}

IHelperHost *HelperHost()
{
    return g_host;
}

//----- C conversions

int CAtoi(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        v = v * 10 + (text[i] - '0');
        // Holding v at 2147483648 stops a long run of digits from overflowing, yet lets
        // "-2147483648" come out exactly. The clamp below brings the positive case down to
        // INT_MAX.
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        v = -v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

double CAtof(std::string_view text)
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // strtod_l needs a terminating zero, which a view into a longer line does not have at its end.
    const std::string copy(text);
    return strtod_l(copy.c_str(), nullptr, c);
}

//----- parameter lookup

namespace {

// Whether a character begins at pos, as a walk from the start finds it,
// told from the bytes before pos: the lead bytes before it pair from the
// first of them, the last one with the byte at pos when that can trail.
bool beginsChar(std::string_view text, size_t pos)
{
    // Only the unbroken run of lead bytes before pos matters, since neighbours in it pair up. In
    // 0x83 0x41 the run is 1 and 0x41 can trail, so no character begins there; after 0x83 0x83 the
    // run is 2 and one does.
    size_t leads = 0;
    while (leads < pos && platform::sjis::isLeadByte(static_cast<unsigned char>(text[pos - 1 - leads])))
        ++leads;
    return leads % 2 == 0 || !IsTrailByte(static_cast<unsigned char>(text[pos]));
}

// FindFrom(line, key + "=", 0) without making the search text: the first
// plain match that begins a character.
int findKeyed(const std::string &line, const std::string &key)
{
    const std::string_view text(line);
    const size_t n = key.size();
    // No separator is required before the key, so "Size" is also found inside "FontSize=12". Code
    // that looks for both has to ask for the longer key first.
    const auto nextMatch = [&](size_t from) {
        size_t at = text.find(key, from);
        while (at != std::string_view::npos && (at + n >= text.size() || text[at + n] != '='))
            at = text.find(key, at + 1);
        return at;
    };
    size_t i = 0;
    for (size_t at = nextMatch(0); at != std::string_view::npos; at = nextMatch(at + 1)) {
        // i keeps its place between matches, so the line is walked once in all. When i steps past
        // at, the match began on a second byte and the next one is tried.
        while (i < at)
            i += IsLeadByte(text, i) ? 2 : 1;
        if (i == at)
            return static_cast<int>(at);
    }
    return -1;
}

// Where the value starting at start ends (see ExtractParamValue).
size_t paramValueEnd(const std::string &text, size_t start)
{
    const size_t n = text.size();
    if (start >= n || text[start] == ';' || text[start] == '\n')
        return start;
    // Bytes that need a closer look: markup, the ends of a value and the
    // bytes that may begin a double-byte character.
    static const std::array<bool, 256> special = [] {
        std::array<bool, 256> t{};
        for (int c = 0x81; c <= 0xFC; ++c)
            t[c] = c <= 0x9F || c >= 0xE0;
        for (unsigned char c : {'@', '{', '}', ';', '\n'})
            t[c] = true;
        return t;
    }();
    // Counts open markup groups, inside which ";" and a line end belong to the value. "@^{a;b}c;x"
    // yields "@^{a;b}c", while "a@;b;c" yields "a@;b" because "@;" is skipped as a pair. A group
    // left open takes the value to the end of the text.
    int depth = 0;
    size_t i = start;
    while (i < n) {
        if (!special[static_cast<unsigned char>(text[i])]) {
            ++i;
            continue;
        }
        if (IsLeadByte(text, i)) {
            i += 2;
            continue;
        }
        const char c = text[i];
        if (c == '@' && i + 1 < n) {
            const char next = text[i + 1];
            if (next == ';' || next == '{' || next == '}' || next == '\n') {
                i += 2; // an escaped character, kept as written
                continue;
            }
            if (text.compare(i + 1, 2, "^{") == 0 || text.compare(i + 1, 2, "_{") == 0 ||
                text.compare(i + 1, 6, "RFont{") == 0) {
                ++depth;
                ++i;
                continue;
            }
        } else if (c == '{' && i + 1 < n && text[i + 1] == '@') {
            ++depth;
            ++i;
            continue;
        } else if (c == '}' && depth > 0) {
            --depth;
        } else if ((c == ';' || c == '\n') && depth == 0) {
            return i;
        }
        ++i;
    }
    return n;
}

// The value of a key found at pos, as a view into line.
std::string_view valueAt(const std::string &line, int pos, size_t keySize)
{
    // Skips the key and its "="; a key at the very end of the line gives an empty value. The view
    // points into line, so it is valid only until line changes or goes away.
    const size_t start = static_cast<size_t>(pos) + keySize + 1;
    return start >= line.size() ? std::string_view()
                                : std::string_view(line).substr(start, paramValueEnd(line, start) - start);
}

// The value of key= as a view into line, without copying it.
bool paramView(const std::string &line, const std::string &key, std::string_view &value)
{
    const int pos = findKeyed(line, key);
    if (pos < 0)
        return false;
    value = valueAt(line, pos, key.size());
    return true;
}

}

LineKeys::LineKeys(std::initializer_list<std::string_view> keys)
{
    std::fill(std::begin(m_first), std::end(m_first), kNone);
    for (std::string_view key : keys) {
        // A key left out here, for being empty or beyond the capacity, still goes through
        // KeyedLine::view, which then searches the line for it.
        if (m_count == kMaxKeys || key.empty())
            continue;
        // Chains the keys by the low six bits of their last character, so the byte before an "="
        // narrows the candidates at once. A new key goes to the head of its chain.
        const size_t slot = static_cast<unsigned char>(key.back()) & 63;
        m_names[m_count] = key;
        m_next[m_count] = m_first[slot];
        m_first[slot] = static_cast<unsigned char>(m_count);
        ++m_count;
    }
}

KeyedLine::KeyedLine(const std::string &line, const LineKeys &keys) : m_line(line), m_keys(keys)
{
    std::fill(m_at, m_at + keys.m_count, -1);
    // Every "=" of the line in turn, with the keys that end there.
    const std::string_view text(line);
    size_t missing = keys.m_count;
    // "=" is 0x3D, below the range of CP932 second bytes, so a plain byte search finds only real
    // ones. The loop stops early once each listed key has its place.
    for (size_t eq = text.find('='); eq != std::string_view::npos && missing > 0; eq = text.find('=', eq + 1)) {
        if (eq == 0)
            continue;
        for (unsigned char k = keys.m_first[static_cast<unsigned char>(text[eq - 1]) & 63]; k != LineKeys::kNone;
             k = keys.m_next[k]) {
            const std::string_view key = keys.m_names[k];
            if (m_at[k] >= 0 || key.size() > eq)
                continue;
            const size_t start = eq - key.size();
            if (text.compare(start, key.size(), key) == 0 && beginsChar(text, start)) {
                m_at[k] = static_cast<int>(start);
                --missing;
            }
        }
    }
}

bool KeyedLine::view(std::string_view key, std::string_view &value) const
{
    if (!key.empty()) {
        for (unsigned char k = m_keys.m_first[static_cast<unsigned char>(key.back()) & 63]; k != LineKeys::kNone;
             k = m_keys.m_next[k]) {
            const std::string_view name = m_keys.m_names[k];
            // The same literal usually comes back.
            if (name.size() != key.size() || (name.data() != key.data() && name != key))
                continue;
            if (m_at[k] < 0)
                return false;
            value = valueAt(m_line, m_at[k], key.size());
            return true;
        }
    }
    return paramView(m_line, std::string(key), value);
}

bool KeyedLine::Get(std::string_view key, std::string &value) const
{
    std::string_view text;
    if (!view(key, text))
        return false;
    value.assign(text);
    return true;
}

bool KeyedLine::GetInt(std::string_view key, int &value) const
{
    std::string_view text;
    if (!view(key, text))
        return false;
    value = layoutbounds::BoundKeyValue(key, CAtoi(text));
    return true;
}

bool KeyedLine::GetDouble(std::string_view key, double &value) const
{
    std::string_view text;
    if (!view(key, text))
        return false;
    value = layoutbounds::BoundKeyValue(key, CAtof(text));
    return true;
}

bool GetParam(const std::string &line, const std::string &key, std::string &value)
{
    std::string_view text;
    if (!paramView(line, key, text))
        return false;
    value.assign(text);
    return true;
}

bool GetParamInt(const std::string &line, const std::string &key, int &value)
{
    std::string_view text;
    if (!paramView(line, key, text))
        return false;
    value = layoutbounds::BoundKeyValue(key, CAtoi(text));
    return true;
}

bool GetParamUInt(const std::string &line, const std::string &key, unsigned int &value)
{
    std::string_view text;
    if (!paramView(line, key, text))
        return false;
    // Read as int first: "3000000000" becomes 2147483647 and "-1" becomes 4294967295 before the
    // bound for the key applies.
    value = layoutbounds::BoundKeyValue(key, static_cast<unsigned int>(CAtoi(text)));
    return true;
}

bool GetParamLong(const std::string &line, const std::string &key, long &value)
{
    std::string_view text;
    if (!paramView(line, key, text))
        return false;
    value = CAtoi(text);
    return true;
}

bool GetParamFloat(const std::string &line, const std::string &key, float &value)
{
    std::string text;
    if (!GetParam(line, key, text))
        return false;
    const double read = layoutbounds::BoundKeyValue(key, CAtof(text));
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    // Converting a double beyond the float range is undefined, so it is clamped first. NaN has no
    // place in an ordering and is passed through.
    value = static_cast<float>(std::isnan(read) ? read : std::clamp(read, -kFloatMax, kFloatMax));
    return true;
}

bool GetParamDouble(const std::string &line, const std::string &key, double &value)
{
    std::string text;
    if (!GetParam(line, key, text))
        return false;
    value = layoutbounds::BoundKeyValue(key, CAtof(text));
    return true;
}

std::string ExtractParamValue(const std::string &text, size_t start)
{
    return start >= text.size() ? std::string() : text.substr(start, paramValueEnd(text, start) - start);
}

bool RemoveParam(std::string &line, const std::string &key)
{
    const int pos = findKeyed(line, key);
    if (pos < 0)
        return false;
    const size_t valueStart = static_cast<size_t>(pos) + key.size() + 1;
    // The closing ";" or line end goes too: removing "A" from "A=1;B=2;" leaves "B=2;". A second
    // "A" later in the line stays.
    size_t end = valueStart + ExtractParamValue(line, valueStart).size();
    if (end < line.size())
        ++end;
    line.erase(static_cast<size_t>(pos), end - static_cast<size_t>(pos));
    return true;
}

//----- Shift-JIS and text

bool IsLeadByte(const char *p)
{
    // p[1] is read once p[0] qualifies, so a lead byte must have a readable byte after it, if only
    // the terminating zero. Without a valid second byte it counts as a single character.
    return platform::sjis::isLeadByte(static_cast<unsigned char>(p[0]))
        && IsTrailByte(static_cast<unsigned char>(p[1]));
}

int CountChars(const std::string &text)
{
    int count = 0;
    for (size_t i = 0; i < text.size(); i += IsLeadByte(text, i) ? 2 : 1)
        ++count;
    return count;
}

int FindFrom(const std::string &text, const std::string &search, int start)
{
    if (search.empty() || start < 0 || static_cast<size_t>(start) > text.size())
        return -1;
    // Walks from the front even for a later start, since start itself may point into the middle of
    // a double-byte character. Offsets are in bytes.
    for (size_t i = 0; i + search.size() <= text.size(); i += IsLeadByte(text, i) ? 2 : 1) {
        if (i >= static_cast<size_t>(start) && text[i] == search[0] && text.compare(i, search.size(), search) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool IsNumericText(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return isDigit(c) || c == '+' || c == ',' || c == '-' || c == '.';
    });
}

bool IsHexText(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c != '\0' && std::char_traits<char>::find(kHexDigits, sizeof kHexDigits - 1, c) != nullptr;
    });
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

int TrimTrailingChar(std::string &text, char c)
{
    // The second byte of a double-byte character is not the character.
    if (text.empty() || text.back() != c || !lastByteIsSingle(text))
        return 0;
    text.pop_back();
    return 1;
}

int TrimLeadingChar(std::string &text, char c)
{
    if (text.empty() || text.front() != c)
        return 0;
    text.erase(0, 1);
    return 1;
}

int TrimChar(std::string &text, char c)
{
    int removed = TrimTrailingChar(text, c);
    return removed + TrimLeadingChar(text, c);
}

bool FindInlineMarkup(const std::string &text, int &start, int &end, int &kind, int &markerLength)
{
    static const char *const markers[] = {"@^", "@_", "@RFont", "@ForeColor", "@b;"};
    int best = -1;
    for (int k = 0; k < 5; ++k) {
        const int at = FindFrom(text, markers[k], 0);
        // The earliest marker in the text wins, not the first in the list; its kind is its place
        // in the list counted from 1.
        if (at >= 0 && (best < 0 || at < start)) {
            best = k;
            start = at;
            kind = k + 1;
            markerLength = static_cast<int>(std::char_traits<char>::length(markers[k]));
        }
    }
    if (best < 0) {
        // A plain "@" counts only when none of the five markers occurs, even if it stands before
        // one of them: "@x@^{2}" gives kind 1 at offset 2.
        const int at = FindFrom(text, "@", 0);
        if (at < 0)
            return false;
        start = at;
        kind = 9;
        markerLength = static_cast<int>(text.size()) - start - 2;
    }
    const int brace = FindFrom(text, "}", 0);
    end = brace >= 0 ? brace : static_cast<int>(text.size());
    // "@b;" has no braces, so its end is its own ";".
    if (kind == 5)
        end = start + 2;
    return true;
}

int ReplaceAll(std::string &text, const std::string &search, const std::string &replacement)
{
    // Without the bytes anywhere there is no match at a character's start.
    if (search.empty() || text.find(search) == std::string::npos)
        return 0;
    int count = 0;
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, search.size(), search) == 0) {
            // The replacement goes straight to out and is not searched again, so it may contain
            // the search text: "a" to "aa" in "ba" gives "baa".
            out += replacement;
            i += search.size();
            ++count;
            continue;
        }
        const size_t step = IsLeadByte(text, i) ? 2 : 1;
        out.append(text, i, step);
        i += step;
    }
    if (count > 0)
        text = std::move(out);
    return count;
}

//----- paths

std::string GetFolderPart(const std::string &path)
{
    const size_t sep = platform::path::lastSeparator(path);
    return sep == std::string::npos ? std::string() : path.substr(0, sep);
}

std::string GetFolderWithSeparator(const std::string &path)
{
    const size_t sep = platform::path::lastSeparator(path);
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

std::string GetFilePart(const std::string &path)
{
    const size_t sep = platform::path::lastSeparator(path);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string GetBaseName(const std::string &path)
{
    const std::string file = GetFilePart(path);
    // Cuts at the first dot, not the last: "a.b.txt" gives "a".
    const int dot = FindFrom(file, ".", 0);
    return dot < 0 ? file : file.substr(0, static_cast<size_t>(dot));
}

std::string MakeAbsolutePath(const std::string &name)
{
    const std::string source = g_host ? g_host->sourceFolder() : std::string();
    const std::string settings = g_host ? g_host->settingsFolder() : std::string();
    std::string candidate;
    if (name.compare(0, 2, "..") == 0) {
        // Goes up one folder by dropping the last part of the source folder: "C:\a\b" with "..\c"
        // gives "C:\a\c". The walk steps by characters because a CP932 second byte can be 0x5C,
        // the code of "\"; "/" is tried only when no "\" was found.
        size_t sep = std::string::npos;
        for (size_t i = 0; i < source.size(); i += IsLeadByte(source, i) ? 2 : 1)
            if (source[i] == '\\')
                sep = i;
        if (sep == std::string::npos)
            for (size_t i = 0; i < source.size(); i += IsLeadByte(source, i) ? 2 : 1)
                if (source[i] == '/')
                    sep = i;
        if (sep == std::string::npos)
            return {};
        candidate = source.substr(0, sep) + name.substr(2);
    } else if (name.compare(0, 2, "\\\\") == 0 || name.compare(0, 2, "//") == 0 ||
               name.compare(1, 2, ":\\") == 0 || name.compare(1, 2, ":/") == 0 ||
               name.compare(0, 1, "/") == 0) {
        // "/" alone also begins an absolute name on this system.
        candidate = name;
    } else {
        candidate = source + "\\" + name;
    }
    // The settings folder is a fallback for names not found at the first place, and must end in a
    // separator, as none is added here. When neither exists, the first candidate is returned.
    if (!platform::path::exists(candidate) && platform::path::exists(settings + name))
        return settings + name;
    return candidate;
}

std::string MakeUniqueName(const std::string &base, UniqueCreate create, const std::string &extension)
{
    static const char suffixes[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string stem = base;
    // 64 levels of "0" are far beyond any real folder; stop rather than loop.
    for (int level = 0; level < 64; ++level, stem += '0') {
        for (size_t k = 0; k < sizeof suffixes - 1; ++k) {
            const std::string candidate = stem + suffixes[k] + extension;
            // Creating the name is itself the test for whether it is free, which leaves no gap
            // between a check and the creation. Base "x" is tried as x0 to xz, then x00 to x0z.
            // The new file or folder stays in place for the caller.
            const bool made = create == UniqueCreate::Folder ? platform::path::createFolder(candidate)
                                                             : platform::path::createExclusive(candidate);
            if (made)
                return candidate;
            if (!platform::path::exists(candidate))
                return {}; // the folder cannot be written at all
        }
    }
    return {};
}

//----- geometry and units

void RotatePoint(LogPoint &out, const LogPoint &point, double degrees)
{
    const double a = degrees * M_PI * (1.0 / 180.0);
    const double c = std::cos(a);
    const double s = std::sin(a);
    // Copied because out and point may be the same object. 90 degrees turns (10, 0) into (0, 10),
    // counter-clockwise when y grows upwards.
    const LogPoint p = point;
    out.x = TruncToInt(p.x * c - p.y * s);
    out.y = TruncToInt(p.x * s + p.y * c);
}

void RotatedBoundingRect(LogRect &out, const LogRect &rect, double degrees)
{
    const LogPoint corners[4] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.left, rect.bottom}, {rect.right, rect.bottom}};
    LogPoint r[4];
    for (int i = 0; i < 4; ++i)
        RotatePoint(r[i], corners[i], degrees);
    // The turn is about the origin, not the middle of the rectangle. With y growing upwards, top
    // takes the greatest y and bottom the least.
    LogRect result{r[0].x, r[0].y, r[0].x, r[0].y};
    for (int i = 1; i < 4; ++i) {
        result.left = std::min(result.left, r[i].x);
        result.right = std::max(result.right, r[i].x);
        result.top = std::max(result.top, r[i].y);
        result.bottom = std::min(result.bottom, r[i].y);
    }
    out = result;
}

void MergeRect(LogRect &rect, const LogRect &other)
{
    const auto empty = [](const LogRect &r) { return r.left == r.right || r.top == r.bottom; };
    // A rectangle without width or height adds nothing, so an all-zero rect can start a union
    // without pulling it to the origin.
    if (empty(rect)) {
        rect = other;
        return;
    }
    if (empty(other))
        return;
    rect.left = std::min(rect.left, other.left);
    rect.bottom = std::min(rect.bottom, other.bottom);
    rect.right = std::max(rect.right, other.right);
    rect.top = std::max(rect.top, other.top);
}

int TruncToInt(double v)
{
    return platform::util::truncToInt(v, INT_MAX);
}

int SaturateToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

int Round45(double x)
{
    const double a = std::trunc(x);
    const double d = x - a;
    // The negated test also catches NaN, which compares false and returns INT_MAX. Past it, a is
    // at most 2147483646 in size, so the steps by one below stay in range.
    if (!(std::fabs(a) < 2147483647.0))
        return x < 0 ? INT_MIN : INT_MAX;
    const int i = static_cast<int>(a);
    // Rounds away from zero from 0.45 on, not 0.5: 2.46 gives 3, 2.44 gives 2 and -2.46 gives -3.
    if (d >= 0.45)
        return i + 1;
    if (d <= -0.45)
        return i - 1;
    return i;
}

int MmToLoEnglish(double mm)
{
    return Round45(mm * 3.937007874015748);
}

int PtTenthsToLoEnglish(double tenths)
{
    // Tenths of a point to points, to inches, to hundredths of an inch: 105 is 10.5 pt or 14.58
    // hundredths, and rounds to 15.
    return Round45(tenths * 0.1 * (1.0 / 72.0) * 100.0);
}

double LoEnglishToMm(int loEnglish)
{
    return loEnglish * 0.254;
}

void MarginsToLoEnglishRect(LogRect &rect, int printableOffsetX, int printableOffsetY, int paperWidth,
                            int paperHeight)
{
    // Margins come from report settings: the sums are held inside the int range.
    const LogRect mm = rect;
    // The rectangle comes in as four margins in millimetres and leaves as positions from the
    // printable corner, with y negative downwards. Margins of 10 mm (39 units), offsets of 20 and
    // paper of 827 by 1169 give left 19, top -19, right 768 and bottom -1110.
    const long long offX = printableOffsetX, offY = printableOffsetY;
    rect.left = SaturateToInt(MmToLoEnglish(mm.left) - offX);
    rect.top = SaturateToInt(-(MmToLoEnglish(mm.top) - offY));
    rect.right = SaturateToInt(paperWidth - offX - MmToLoEnglish(mm.right));
    rect.bottom = SaturateToInt(MmToLoEnglish(mm.bottom) + offY - paperHeight);
}

int DxfPenWidth(int index)
{
    static const int widths[7] = {10, 20, 30, 40, 60, 80, 120};
    return index >= 0 && index < 7 ? widths[index] : widths[0];
}

int CheckArcSize(int left, int top, int right, int bottom)
{
    const long long h = std::llabs(static_cast<long long>(bottom) - top);
    const long long w = std::llabs(static_cast<long long>(right) - left);
    // Tested before the upper limit, so a box 1 high and 40000 wide counts as flat, not oversize.
    // Sides up to 32767 pass.
    if (h <= 1 || w <= 1)
        return -1;
    if (h > 0x7FFF || w > 0x7FFF)
        return 1;
    return 0;
}

//----- alignment codes

int AlignCode(const std::string &text)
{
    if (text.empty())
        return -1;
    // Looks at the last byte alone, so "2c" gives 1. Whole words do not fit: "right" ends in "t"
    // and gives 0.
    switch (text.back()) {
    case 'l':
    case 't':
        return 0;
    case 'c':
        return 1;
    case 'r':
    case 'b':
        return 2;
    case 'e':
        return 3;
    default:
        return -1;
    }
}

std::string AlignCommand(int code)
{
    switch (code) {
    case kParaLeft:
        return "@Align=left;";
    case kParaRight:
        return "@Align=right;";
    case kParaEqually:
        return "@Align=equally;";
    default:
        return "@Align=center;";
    }
}

std::string HAlignLetter(int code)
{
    return code == 0 ? "l" : code == 2 ? "r" : code == 3 ? "e" : "c";
}

std::string VAlignLetter(int code)
{
    return code == 0 ? "t" : code == 1 ? "c" : code == 3 ? "e" : "b";
}

void ParseCellSuffix(std::string &cell, int &columnSpan, int &hCode, int &rowSpan, int &vCode)
{
    columnSpan = 1;
    rowSpan = 1;
    hCode = -1;
    vCode = -1;
    const int at = findLastSingle(cell, '@');
    if (at < 0)
        return;
    std::string s = cell.substr(static_cast<size_t>(at) + 1);
    // AlignCode looks at the last byte, so white space after the suffix has to go first. Only the
    // copy is trimmed; a cell without a suffix keeps its text.
    while (!s.empty() && (s.back() == ' ' || (s.back() >= '\t' && s.back() <= '\r')))
        s.pop_back();
    // A suffix begins with a number other than 0 or with one of the listed characters; "a@0" stays
    // plain text.
    const bool suffix = CAtoi(s) != 0 || (!s.empty() && std::string_view("lcretb/").find(s[0]) != std::string_view::npos);
    if (!suffix)
        return;
    cell.erase(static_cast<size_t>(at));
    const size_t slash = s.find('/');
    const std::string h = slash == std::string::npos ? s : s.substr(0, slash);
    const std::string v = slash == std::string::npos ? std::string() : s.substr(slash + 1);
    // "x@2c/3b" leaves "x" with hCode 1, vCode 2, columnSpan 2 and rowSpan 3. In "x@/3b" the first
    // half is empty, so hCode is -1 and columnSpan 1.
    hCode = AlignCode(h);
    vCode = AlignCode(v);
    // A span below 1 (0, or a negative one) becomes 1.
    columnSpan = std::max(1, CAtoi(h));
    rowSpan = std::max(1, CAtoi(v));
}

//----- status bar and system

void SetStatusText(int pane, const std::string &textCp932)
{
    // Without a host or a main window the text is dropped silently, not kept for later.
    if (g_host && g_host->hasMainWindow())
        g_host->setStatusPaneText(pane, textCp932);
}

void SetStatusTextId(int pane, unsigned stringId)
{
    if (g_host && g_host->hasMainWindow())
        g_host->setStatusPaneText(pane, g_host->loadResourceString(stringId));
}

bool RegKeyExists(platform::registry::Hive root, const std::string &subKey)
{
    return platform::registry::keyExists(root, subKey);
}

std::string GetFileVersionString(const std::string &path)
{
    if (!QCoreApplication::instance() || path.empty())
        return {};
    const QFileInfo self(QCoreApplication::applicationFilePath());
    const QFileInfo asked(QString::fromStdString(platform::path::resolveOsName(path)));
    // Only the running program's own file gets a version; canonical paths let links and relative
    // names compare equal. Other files give an empty text.
    if (asked.exists() && asked.canonicalFilePath() == self.canonicalFilePath())
        return platform::programVersion().text;
    return {};
}
