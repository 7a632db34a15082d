/*
 * Takes apart, compares and converts CP932 names and command texts; each function works on its
 * arguments alone and shares no state. The scans step over a lead byte together with its trail
 * byte, because a trail byte may have the value of "\" or "|" without meaning it. Path work is
 * done on the CP932 bytes first, and the finished text then goes through convert, where the iconv
 * calls are.
 */
#include "Names.h"

#include <cerrno>
#include <iconv.h>

namespace platform::unlha {

namespace {

// Looks at a single byte, so the caller must already know that i is not a trail byte: 0x5C is also
// the second half of some double-byte characters.
bool isSeparatorAt(std::string_view s, size_t i)
{
    return s[i] == '\\' || s[i] == '/';
}

std::string convert(const char *to, const char *from, std::string_view in, bool &ok)
{
    ok = false;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // Four bytes for each input byte leave room for growth, as a one-byte half-width katakana
    // becomes three bytes in UTF-8.
    std::string out(in.size() * 4 + 8, '\0');
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    char *dst = out.data();
    size_t dstLeft = out.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // Input left over counts as failure too, so a name converted only in part is never returned.
    if (r == static_cast<size_t>(-1) || srcLeft != 0)
        return {};
    out.resize(out.size() - dstLeft);
    ok = true;
    return out;
}

}

// For example, the text a "my file.lzh" -n gives the words a and my file.lzh and the switch -n. A
// quote left open runs to the end of the text.
std::vector<CommandWord> splitCommand(std::string_view command)
{
    std::vector<CommandWord> words;
    size_t i = 0;
    const size_t n = command.size();
    while (i < n) {
        while (i < n && (command[i] == ' ' || command[i] == '\t' || command[i] == '\r' || command[i] == '\n'))
            ++i;
        if (i >= n)
            break;
        CommandWord word;
        // Decided on the raw first byte, before quotes are removed, so a quoted "-n" stays a plain
        // word.
        word.isSwitch = command[i] == '-';
        bool quoted = false;
        bool any = false;
        while (i < n) {
            unsigned char c = static_cast<unsigned char>(command[i]);
            if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n'))
                break;
            if (c == '"') {
                quoted = !quoted;
                // Makes a bare pair of quotes count as a word, with empty text.
                any = true;
                ++i;
                continue;
            }
            // The pair is copied without looking at its second byte. A lead byte that ends the
            // text falls to the other branch and is kept alone.
            if (isLead(c) && i + 1 < n) {
                word.text.append(command.substr(i, 2));
                i += 2;
            } else {
                word.text.push_back(static_cast<char>(c));
                ++i;
            }
            any = true;
        }
        if (any)
            words.push_back(std::move(word));
    }
    return words;
}

std::string toSystemPath(std::string_view cp932)
{
    std::string slashed;
    slashed.reserve(cp932.size());
    for (size_t i = 0; i < cp932.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(cp932[i]);
        if (isLead(c) && i + 1 < cp932.size()) {
            slashed.append(cp932.substr(i, 2));
            ++i;
        } else {
            slashed.push_back(c == '\\' ? '/' : static_cast<char>(c));
        }
    }
    bool ok = false;
    std::string utf8 = cp932ToUtf8(slashed, ok);
    return ok ? utf8 : std::string();
}

// "a\b/c.txt" gives "c.txt"; a path that ends with a separator gives an empty text, which
// commandAdd refuses.
std::string filePart(std::string_view cp932)
{
    size_t start = 0;
    for (size_t i = 0; i < cp932.size(); ++i) {
        if (isLead(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size())
            ++i;
        else if (isSeparatorAt(cp932, i))
            start = i + 1;
    }
    return std::string(cp932.substr(start));
}

bool endsWithSeparator(std::string_view cp932)
{
    bool last = false;
    for (size_t i = 0; i < cp932.size(); ++i) {
        // Reset at every character, so only the final one decides.
        last = false;
        if (isLead(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size())
            ++i;
        else if (isSeparatorAt(cp932, i))
            last = true;
    }
    return last;
}

bool sameMemberName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        // Testing a alone is enough: both bytes must be equal in b, so the two texts stay in step,
        // and the equal sizes keep i + 1 inside b.
        if (isLead(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool hasLinkMark(std::string_view name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        if (isLead(static_cast<unsigned char>(name[i])) && i + 1 < name.size())
            ++i;
        else if (name[i] == '|')
            return true;
    }
    return false;
}

std::string flattenMemberName(std::string_view folder, std::string_view name)
{
    // Folder components are separated by 0xFF (and sometimes "\" or "/").
    std::string full(folder);
    if (!full.empty() && !name.empty())
        full.push_back('\xFF');
    full.append(name);

    std::vector<std::string> parts;
    std::string current;
    bool leadingSeparator = false;
    for (size_t i = 0; i < full.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(full[i]);
        if (c < 0x20 || c == 0x7F)
            return {};
        if (isLead(c)) {
            if (i + 1 >= full.size())
                return {};
            current.append(full, i, 2);
            ++i;
            continue;
        }
        if (c == '\\' || c == '/' || c == 0xFF) {
            if (i == 0)
                leadingSeparator = true;
            // Doubled separators leave no empty component: "a//b" gives "a" and "b".
            if (!current.empty())
                parts.push_back(std::move(current));
            // A moved-from string has no promised content, so it is emptied before the next
            // component.
            current.clear();
            continue;
        }
        current.push_back(static_cast<char>(c));
    }
    if (!current.empty())
        parts.push_back(std::move(current));
    if (leadingSeparator || parts.empty())
        return {};
    // Refuses drive letters such as "C:\x". A plain byte search is enough, since ":" is 0x3A and
    // trail bytes start at 0x40.
    if (parts.front().find(':') != std::string::npos)
        return {};
    // Every component is checked although only the last is returned, so "..\x" is refused as a
    // whole and not cut down to "x".
    for (const std::string &p : parts)
        if (p == "." || p == "..")
            return {};
    // The name is the last component; the folders it came with are dropped.
    return parts.back();
}

std::string cp932ToUtf8(std::string_view cp932, bool &ok)
{
    return convert("UTF-8", "CP932", cp932, ok);
}

std::string utf8ToCp932(std::string_view utf8, bool &ok)
{
    return convert("CP932", "UTF-8", utf8, ok);
}

}
