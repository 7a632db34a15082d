/*
 * Escapes literal text for the inline markup and cuts marked-up text into lines by character count
 * times a fixed advance. The cutting reads one indivisible piece at a time, weighs the bytes it
 * shows against the width, and keeps a stack of the commands and groups in force, which is put in
 * front of each new line.
 */
#include "viewer/layout/MarkupText.h"

#include "viewer/report/Helpers.h"

#include <algorithm>

std::string EscapeMarkup(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both bytes are copied untouched, since a second byte can have the value of "@" or "{"
        // and must not be escaped.
        if (IsLeadByte(text, i)) {
            out += text.substr(i, 2);
            ++i;
            continue;
        }
        const char c = text[i];
        if (c == ';' || c == '@' || c == '{' || c == '}')
            out += '@';
        out += c;
    }
    return out;
}

namespace {

// The defaults describe one plain byte that is shown; nextPiece changes only what differs.
struct MarkupPiece {
    size_t length = 1;
    size_t shown = 1;          // bytes of text it shows
    bool command = false;      // a command that stays in force
    bool opensGroup = false;
    bool closesGroup = false;
};

bool isScriptCommand(const std::string &name)
{
    return name == "^" || name == "_" || name == "^^" || name == "__";
}

// The piece of marked-up text at pos, read as the inline markup parser reads
// it; openGroups is the number of groups open before it.
MarkupPiece nextPiece(const std::string &text, size_t pos, bool markup, size_t openGroups)
{
    MarkupPiece piece;
    if (IsLeadByte(text, pos)) {
        piece.length = piece.shown = std::min<size_t>(2, text.size() - pos);
        return piece;
    }
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (!markup)
        return piece;
    if (c == '@' && pos + 1 < text.size()) {
        const char n = text[pos + 1];
        // The escape is two bytes long but shows one, so "@;" takes a single advance.
        if (n == ';' || n == '@' || n == '{' || n == '}') {
            piece.length = 2;
            return piece;
        }
        // This one needs no terminator, and as command stays false it is not repeated on later
        // lines.
        if (n == 'n') {
            piece.length = 2;
            piece.shown = 0;
            return piece;
        }
        // Steps over double-byte characters whole, so that a second byte equal to "{" does not end
        // the command.
        for (size_t i = pos + 1; i < text.size(); i += IsLeadByte(text, i) ? 2 : 1) {
            if (text[i] != ';' && text[i] != '{')
                continue;
            piece.length = i + 1 - pos;
            piece.shown = 0;
            // For example, "@^{" is a three-byte piece that opens a group, while a command ended
            // by ";" just stays in force.
            if (text[i] == '{' && isScriptCommand(text.substr(pos + 1, i - pos - 1)))
                piece.opensGroup = true;
            else
                piece.command = true;
            return piece;
        }
        return piece; // no terminator: the "@" is text
    }
    if (c == '{' && pos + 1 < text.size() && text[pos + 1] == '@') {
        piece.shown = 0;
        piece.opensGroup = true;
    } else if (c == '}' && openGroups > 0) {
        // Reached only with a group open, so the caller's pop never removes the bottom level; a
        // stray "}" is shown as text.
        piece.shown = 0;
        piece.closesGroup = true;
    } else if (c < 0x20 || c == 0x7F) {
        piece.shown = 0;
    }
    return piece;
}

}

std::vector<std::string> FillTextboxLines(const std::string &text, long long advance, long long width)
{
    // Without any "@" every piece is text, and braces and control characters take room too.
    const bool markup = text.find('@') != std::string::npos;
    // The markup in force: the commands outside any group, then per open
    // group its opening and the commands inside it.
    std::vector<std::string> levels(1);
    auto inForce = [&levels] {
        std::string prefix;
        for (const std::string &level : levels)
            prefix += level;
        return prefix;
    };

    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        std::string line = inForce();
        long long run = 0;
        size_t shown = 0;
        while (pos < text.size()) {
            // Tested only at the start of a piece, so a second byte equal to the backslash cannot
            // match. Two breaks in a row give a line holding just the markup in force; one at the
            // very end adds no further line.
            if (text[pos] == '\\' && pos + 1 < text.size() && text[pos + 1] == 'n') {
                pos += 2;
                break;
            }
            const MarkupPiece piece = nextPiece(text, pos, markup, levels.size() - 1);
            const long long room = advance * static_cast<long long>(piece.shown);
            // A character wider than the whole box still takes a line of its own.
            if (piece.shown > 0 && shown > 0 && run + room > width)
                break;
            const std::string bytes = text.substr(pos, piece.length);
            line += bytes;
            run += room;
            shown += piece.shown;
            pos += piece.length;
            // A group's level starts with its opening and collects the commands inside it, so
            // closing it drops them all at once.
            if (piece.opensGroup)
                levels.push_back(bytes);
            else if (piece.closesGroup)
                levels.pop_back();
            else if (piece.command)
                levels.back() += bytes;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}
