/*
 * Turns marked-up CP932 text into a CTextbox of paragraphs and runs, working through one shared
 * ParseState that scan, the command handlers and the length conversion read and change. Parse
 * resets that state, rewrites symbols and the rotated-text shorthand, then either stores the text
 * as a single run or lets scan walk it. Scan splits off each command, finds its handler in a table
 * and applies it to the current run or paragraph; groups save and restore both formats on two
 * stacks. Mistakes go to a shared error list and parsing carries on.
 */
#include "viewer/typeset/CRkTextParser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "platform/dc/DrawDc.h"
#include "platform/dc/MeasureDc.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "platform/util/Text.h"
#include "viewer/report/DeviceHelpers.h"
#include "viewer/report/Helpers.h"

using platform::dc::ColorRef;
using platform::dc::rgb;
using platform::sjis::fromUtf8;

//----- error list

void CErrManager::AddError(int code, int line, int column, const std::string &argument)
{
    std::string format;
    // A code outside the table leaves the format empty, so the entry is still recorded, with its
    // number and no message text.
    if (code >= 0 && size_t(code) < m_formats.size())
        format = m_formats[size_t(code)];
    // The formats hold at most one "%s"; substitute it by hand so that no
    // format text reaches printf.
    std::string message = format;
    // The search runs once, on the format, so an argument that itself contains "%s" is inserted as
    // it stands. Code 3 with argument "Face" yields a message that begins with "@Face" in quotes.
    const size_t at = message.find("%s");
    if (at != std::string::npos)
        message.replace(at, 2, argument);
    char head[48];
    std::snprintf(head, sizeof head, "%d", code);
    static const std::string prefix = fromUtf8(u8"エラー ");
    CErrInfo info;
    info.code = code;
    info.line = line;
    info.column = column;
    info.text = prefix + head + " : " + message;
    m_errors.push_back(std::move(info));
}

// The position in this list is the error code, so its order must stay in step with ErrorCode.
CRkErrManager::CRkErrManager()
{
    m_formats = {
        std::string(),
        fromUtf8(u8"\"@%s\"は存在しないか、使用できないコマンドです。"),
        fromUtf8(u8"'{'と'}'が対応していません。"),
        fromUtf8(u8"\"@%s\"に値がありません。"),
        fromUtf8(u8"\"@%s\"の値が範囲外です。"),
    };
}

//----- class-wide parse state

namespace {

enum ErrorCode { ErrUnknownCommand = 1, ErrBraces = 2, ErrNoValue = 3, ErrOutOfRange = 4 };

using Handler = void (*)(const std::string &name, const std::string &value);

// What the handlers act on, since their signature carries only a name and a value. The paragraph
// and the run are still unattached: they belong to the parse until they are handed to the box or
// the paragraph, and are then replaced at once. The position is a byte offset into the rewritten
// text, not into the caller's text.
struct ParseState {
    CTextbox *box = nullptr;
    CParagraph *paragraph = nullptr;
    CUniformText *run = nullptr;
    int position = 0;
    int line = 1;
    platform::dc::MeasureDc *dc = nullptr;
};

CRkErrManager &errors()
{
    static CRkErrManager manager;
    return manager;
}

// Pushed and popped together with paraStack, so both have the same depth. That is why scan tests
// and counts only this one.
CStack<CFormatedFont> &fontStack()
{
    static CStack<CFormatedFont> stack;
    return stack;
}

CStack<CParaFormat> &paraStack()
{
    static CStack<CParaFormat> stack;
    return stack;
}

ParseState &state()
{
    static ParseState s;
    return s;
}

// Keyed by the exact, case-sensitive command name.
std::map<std::string, Handler> &commandTable()
{
    static std::map<std::string, Handler> table;
    return table;
}

std::map<std::string, ColorRef> &colorTable()
{
    static std::map<std::string, ColorRef> table;
    return table;
}

// First occurrence of needle at or after from, stepping over double-byte
// characters; from must lie on a character boundary.
int findText(const std::string &text, const std::string &needle, int from)
{
    // CP932 trail bytes can have the values of "@", "{" and "}", so a plain byte search could
    // match in the middle of a character. Comparing the sum with the text size also ends the loop
    // when the needle is longer than what remains.
    for (size_t i = size_t(std::max(from, 0)); i + needle.size() <= text.size();
         i += IsLeadByte(text, i) ? 2 : 1) {
        if (text.compare(i, needle.size(), needle) == 0)
            return int(i);
    }
    return -1;
}

void addError(int code, const std::string &argument)
{
    errors().AddError(code, state().line, state().position, argument);
}

//----- lengths

// The pair (horizontal, vertical) of a length; false after adding an error.
bool convertUnit(const std::string &name, const std::string &rawValue, const char *defaultUnit, int &h, int &v)
{
    const std::string value(platform::util::trim(rawValue, platform::util::kSpaceTabLineEnds));
    // The order matters because the first unit found anywhere in the value wins: "ch" is also the
    // end of "inch" and "LoInch", so it has to come last. With "ch" first, "2inch" would split
    // into "2in" and "ch".
    static const char *const units[] = {"mm", "pt", "inch", "LoInch", "ch"};
    std::string number = value;
    std::string unit = defaultUnit;
    for (const char *u : units) {
        const size_t at = value.find(u);
        if (at != std::string::npos) {
            number = value.substr(0, at);
            // The unit takes everything up to the end of the value, so trailing text makes it
            // unknown: "5mmx" gives the unit "mmx" and is rejected below.
            unit = std::string(platform::util::trimRight(value.substr(at), platform::util::kSpaceTabLineEnds));
            break;
        }
    }
    // Reached for an empty value and for a bare unit such as "mm", which leaves nothing in front
    // of it.
    if (number.empty()) {
        addError(ErrNoValue, name);
        return false;
    }
    const bool knownUnit = unit.empty() || std::find_if(std::begin(units), std::end(units), [&](const char *u) {
                                               return unit == u;
                                           }) != std::end(units);
    if (!IsNumericText(number) || !knownUnit) {
        addError(ErrOutOfRange, name);
        return false;
    }
    const double n = CAtof(number);
    const auto clampInt = [](double x) {
        // The comparisons are negated so that a NaN also takes this branch; converting a NaN or an
        // out-of-range double to int is undefined.
        if (!(x < 2147483647.0))
            return 2147483647;
        if (!(x > -2147483647.0))
            return -2147483647;
        return int(std::trunc(x));
    };
    platform::dc::MeasureDc *dc = state().dc;
    CUniformText *run = state().run;
    // Relative to the current run, so an earlier size or spacing command in the same text changes
    // the result. A size of 240 with no extra spacing makes "2ch" equal 2 * 120 = 240.
    if (unit == "ch") {
        h = v = clampInt(n * (run->GetSize() / 2 + run->GetCharSpacing()));
    } else if (unit.empty()) {
        h = v = clampInt(n);
    } else if (dc) {
        LogSize out;
        if (unit == "mm")
            MmToDevice(out, n, n, *dc);
        else if (unit == "pt")
            PtToDevice(out, n, n, *dc);
        else if (unit == "inch")
            InchToDevice(out, n, n, *dc);
        else
            InchToDevice(out, n * 0.01, n * 0.01, *dc);
        h = out.cx;
        v = out.cy;
    } else {
        // Without a context, lengths become twentieths of a point, 1440 to the inch, and both
        // directions are equal. "12pt" gives 240 and "10mm" gives 566, as the fraction is cut off.
        double factor = 14.4; // LoInch in twentieths of a point
        if (unit == "mm")
            factor = 56.69291338582677;
        else if (unit == "pt")
            factor = 20;
        else if (unit == "inch")
            factor = 1440;
        h = v = clampInt(n * factor);
    }
    return true;
}

//----- colours

bool parseColor(const std::string &value, ColorRef &color)
{
    // Names are tried before hexadecimal, and they match only in the exact lower-case spelling of
    // the table.
    const auto named = colorTable().find(value);
    if (named != colorTable().end()) {
        color = named->second;
        return true;
    }
    if (value.empty() || !IsHexText(value))
        return false;
    unsigned long long n = 0;
    for (char c : value) {
        // Setting bit 0x20 folds "A" to "F" onto lower case, so both spellings give 10 to 15.
        const int digit = (c >= '0' && c <= '9') ? c - '0' : ((c | 0x20) - 'a' + 10);
        n = n * 16 + unsigned(digit);
        // Checked after every digit, so a long value is refused before the number can overflow.
        // Leading zeros are harmless to it, and fewer than six digits fill from the blue end: "FF"
        // is pure blue, "FF8000" is red 255, green 128, blue 0.
        if (n > 0xFFFFFF)
            return false;
    }
    color = rgb(int((n >> 16) & 0xFF), int((n >> 8) & 0xFF), int(n & 0xFF));
    return true;
}

//----- command handlers

bool needValue(const std::string &name, const std::string &value)
{
    if (!value.empty())
        return true;
    addError(ErrNoValue, name);
    return false;
}

// Gives tenths of a degree, cut towards zero: "45" becomes 450 and "12.34" becomes 123. A result
// beyond the int range becomes 0 without an error.
bool readDegrees(const std::string &name, const std::string &value, int &tenths)
{
    if (!needValue(name, value))
        return false;
    if (!IsNumericText(value)) {
        addError(ErrOutOfRange, name);
        return false;
    }
    const double t = CAtof(value) * 10;
    tenths = std::fabs(t) < 2147483647.0 ? int(std::trunc(t)) : 0;
    return true;
}

void onFace(const std::string &name, const std::string &value)
{
    if (needValue(name, value))
        state().run->SetFaceName(value);
}

void onSize(const std::string &name, const std::string &value)
{
    int h = 0, v = 0;
    if (!convertUnit(name, value, "pt", h, v))
        return;
    // The test is on the converted size, so a positive length that truncates to 0 is refused as
    // well: "0.01pt" without a context is 0.2, hence 0.
    if (v <= 0) {
        addError(ErrOutOfRange, name);
        return;
    }
    state().run->SetSize(v);
}

void onScale(const std::string &name, const std::string &value)
{
    if (!needValue(name, value))
        return;
    // Non-numeric text becomes factor 0 and so shares the error path of zero and negative factors.
    const double factor = IsNumericText(value) ? CAtof(value) : 0;
    if (!(factor > 0)) {
        addError(ErrOutOfRange, name);
        return;
    }
    // Multiplies the size in force now, so repeated scale commands accumulate: 200 scaled by 1.5
    // and then by 2 is 600.
    const double size = state().run->GetSize() * factor;
    state().run->SetSize(size < 2147483647.0 ? int(std::trunc(size)) : 2147483647);
}

void onColor(const std::string &name, const std::string &value)
{
    if (!needValue(name, value))
        return;
    ColorRef color = 0;
    if (!parseColor(value, color)) {
        addError(ErrOutOfRange, name);
        return;
    }
    state().run->SetTextColor(color);
}

void onBackColor(const std::string &name, const std::string &value)
{
    if (!needValue(name, value))
        return;
    ColorRef color = 0;
    if (!parseColor(value, color)) {
        addError(ErrOutOfRange, name);
        return;
    }
    state().run->SetBackColor(int(color));
}

void onStyle(const std::string &name, const std::string &value)
{
    if (!needValue(name, value))
        return;
    // -1 marks an unrecognised word. Each accepted word sets both flags, so "bold" also switches
    // italic off.
    int bold = -1, italic = -1;
    if (value == "regular")
        bold = 0, italic = 0;
    else if (value == "italic")
        bold = 0, italic = 1;
    else if (value == "bold")
        bold = 1, italic = 0;
    else if (value == "bolditalic")
        bold = 1, italic = 1;
    if (bold < 0) {
        addError(ErrOutOfRange, name);
        return;
    }
    state().run->SetBold(bold);
    state().run->SetItalic((unsigned char)italic);
}

// "nothing" 0, "single" or empty 1.
bool readLineFlag(const std::string &name, const std::string &value, unsigned char &flag)
{
    if (value == "nothing")
        flag = 0;
    else if (value == "single" || value.empty())
        flag = 1;
    else {
        addError(ErrOutOfRange, name);
        return false;
    }
    return true;
}

void onUnderline(const std::string &name, const std::string &value)
{
    unsigned char flag = 0;
    if (readLineFlag(name, value, flag))
        state().run->SetUnderline(flag);
}

void onStrikeOut(const std::string &name, const std::string &value)
{
    unsigned char flag = 0;
    if (readLineFlag(name, value, flag))
        state().run->SetStrikeOut(flag);
}

void onCharSpace(const std::string &name, const std::string &value)
{
    int h = 0, v = 0;
    if (convertUnit(name, value, "LoInch", h, v))
        state().run->SetCharSpacing(h);
}

void onRotate(const std::string &name, const std::string &value)
{
    int tenths = 0;
    if (readDegrees(name, value, tenths))
        state().run->SetRotation(tenths);
}

void onLineRotate(const std::string &name, const std::string &value)
{
    int tenths = 0;
    if (readDegrees(name, value, tenths))
        state().run->SetLineRotation(tenths);
}

// Opens a group by itself, because the "{" that ends a script command is consumed with the command
// and scan does not see it. The formats must be saved before the script mode is set, or the
// closing "}" would restore the script instead of ending it.
void openScript(ScriptCode mode)
{
    fontStack().Push(state().run->GetFormat());
    paraStack().Push(state().paragraph->GetFormat());
    state().run->SetScript(mode);
}

void onSuperscript(const std::string &, const std::string &) { openScript(kScriptSuper); }
void onSubscript(const std::string &, const std::string &) { openScript(kScriptSub); }
void onCellSuperscript(const std::string &, const std::string &) { openScript(kScriptCellSuper); }
void onCellSubscript(const std::string &, const std::string &) { openScript(kScriptCellSub); }

void onAlign(const std::string &name, const std::string &value)
{
    if (!needValue(name, value))
        return;
    // The index in this list is the value passed to SetAlign, so the order is part of the meaning.
    static const char *const names[] = {"left", "center", "right", "equally"};
    for (int i = 0; i < 4; ++i)
        if (value == names[i]) {
            state().paragraph->SetAlign(i);
            return;
        }
    addError(ErrOutOfRange, name);
}

void onLineSpace(const std::string &name, const std::string &value)
{
    int h = 0, v = 0;
    if (convertUnit(name, value, "LoInch", h, v))
        state().paragraph->SetLineSpacing(v);
}

void onIndent(const std::string &name, const std::string &value)
{
    int h = 0, v = 0;
    // The horizontal component is used here and for character spacing; size and line spacing take
    // the vertical one. The two can differ when a context does the conversion.
    if (convertUnit(name, value, "ch", h, v))
        state().paragraph->SetIndent(h);
}

void onPitch(const std::string &name, const std::string &value)
{
    if (!needValue(name, value))
        return;
    if (value == "fixed")
        state().run->SetFixedPitch(true);
    else if (value == "normal")
        state().run->SetFixedPitch(false);
    else
        addError(ErrOutOfRange, name);
}

// Runs in every parser's constructor, but the tables are shared, so only the first call fills
// them. Until then every command would be reported as unknown.
void fillTables()
{
    auto &commands = commandTable();
    if (commands.empty()) {
        commands = {
            {"Face", onFace},           {"Size", onSize},
            {"Scale", onScale},         {"Color", onColor},
            {"BColor", onBackColor},    {"Style", onStyle},
            {"Underline", onUnderline}, {"StrikeOut", onStrikeOut},
            {"CSpace", onCharSpace},    {"Rotate", onRotate},
            {"LRotate", onLineRotate},  {"^", onSuperscript},
            {"_", onSubscript},         {"^^", onCellSuperscript},
            {"__", onCellSubscript},    {"Align", onAlign},
            {"LSpace", onLineSpace},    {"Indent", onIndent},
            {"Pitch", onPitch},
        };
    }
    auto &colors = colorTable();
    if (colors.empty()) {
        colors = {
            {"red", rgb(255, 0, 0)},       {"green", rgb(0, 255, 0)},   {"blue", rgb(0, 0, 255)},
            {"cyan", rgb(0, 255, 255)},    {"magenta", rgb(255, 0, 255)}, {"yellow", rgb(255, 255, 0)},
            {"white", rgb(255, 255, 255)}, {"black", rgb(0, 0, 0)},     {"gray", rgb(200, 200, 200)},
        };
    }
}

//----- scanning

// An empty current run stays current, so consecutive commands act on the
// same fresh run.
void flushRun()
{
    ParseState &s = state();
    if (s.run->GetText().empty())
        return;
    // The new run copies the format before the old one is handed over, so following text continues
    // in the same style until a command changes it.
    CUniformText *next = new CUniformText(s.run->GetFormat());
    s.paragraph->AddRun(s.run);
    s.run = next;
}

// The remaining fields are meaningful only when found is true. The terminator is the offset of the
// ";" or "{", and next is the offset just past it.
struct SplitResult {
    bool found = false;
    std::string name;
    std::string value;
    int terminator = 0;
    int next = 0;
};

// The first ";" or "{" at or after a character boundary. The answer holds
// for every later start up to it, so a scan asks the text only once per
// terminator however many "@" come before it.
class TerminatorFinder {
public:
    explicit TerminatorFinder(const std::string &text) : m_text(text) {}
    int find(int from)
    {
        // A start between the last start and its hit has the same answer, and after a miss so does
        // every later start. Without this, a text with many "@" and no terminator would be read to
        // its end for each of them.
        if (m_known && from >= m_from && (m_found < 0 || from <= m_found))
            return m_found;
        m_from = from;
        m_found = -1;
        for (size_t i = size_t(from); i < m_text.size(); i += IsLeadByte(m_text, i) ? 2 : 1) {
            if (m_text[i] == ';' || m_text[i] == '{') {
                m_found = int(i);
                break;
            }
        }
        m_known = true;
        return m_found;
    }

private:
    const std::string &m_text;
    bool m_known = false;
    int m_from = 0;
    int m_found = -1;
};

// A command runs from its "@" to the first ";" or "{" after it.
SplitResult splitCommand(const std::string &text, int at, TerminatorFinder &finder)
{
    SplitResult r;
    const int end = finder.find(at);
    if (end < 0)
        return r;
    r.found = true;
    r.terminator = end;
    r.next = end + 1;
    // Before a "{" the whole stretch is the name, with no trimming and no split at "=", so "@^^{"
    // gives "^^" with an empty value.
    if (text[size_t(end)] == '{') {
        r.name = text.substr(size_t(at) + 1, size_t(end - at - 1));
        return r;
    }
    const std::string body = text.substr(size_t(at) + 1, size_t(end - at - 1));
    // A byte search is enough here, since "=" lies below the range of CP932 trail bytes. "@Size =
    // 12pt;" gives "Size" and "12pt"; further "=" signs stay in the value.
    const size_t eq = body.find('=');
    if (eq == std::string::npos) {
        r.name = std::string(platform::util::trimRight(body, platform::util::kSpaceTabLineEnds));
    } else {
        r.name = std::string(platform::util::trimRight(body.substr(0, eq), platform::util::kSpaceTabLineEnds));
        r.value = std::string(platform::util::trim(body.substr(eq + 1), platform::util::kSpaceTabLineEnds));
    }
    return r;
}

void runCommand(const std::string &name, const std::string &value)
{
    const auto handler = commandTable().find(name);
    if (handler == commandTable().end()) {
        addError(ErrUnknownCommand, name);
        return;
    }
    handler->second(name, value);
}

bool isControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// Walks the text once, one character at a time, and appends to the current run until markup
// intervenes. Each branch moves the index past what it has consumed, so text is not looked at
// again as markup.
void scan(const std::string &text)
{
    ParseState &s = state();
    const int length = int(text.size());
    bool lastCloseKept = false;
    TerminatorFinder finder(text);
    int i = 0;
    while (i < length) {
        const char c = text[size_t(i)];
        // Comes before every markup test, because the second byte of a character may equal "@",
        // "{" or "}".
        if (IsLeadByte(text, size_t(i))) {
            s.run->AppendChar(c);
            s.run->AppendChar(text[size_t(i) + 1]);
            i += 2;
            continue;
        }
        // An "@" that is the last byte has nothing to introduce, so it falls through and is kept
        // as text.
        if (c == '@' && i + 1 < length) {
            const char n = text[size_t(i) + 1];
            // An "@" before any of these four characters makes it literal: "@@" puts one "@" in
            // the run.
            if (n == ';' || n == '@' || n == '{' || n == '}') {
                s.run->AppendChar(n);
                i += 2;
            } else if (n == 'n') {
                // Attaches the run even when it is empty, so that a blank line still has a run
                // carrying its font. The flush below then finds a fresh empty run and does
                // nothing.
                if (!s.paragraph->HasRuns()) {
                    CUniformText *next = new CUniformText(s.run->GetFormat());
                    s.paragraph->AddRun(s.run);
                    s.run = next;
                }
                flushRun();
                // The new paragraph inherits alignment, spacing and indent from the one it
                // follows.
                CParagraph *next = new CParagraph(s.paragraph->GetFormat());
                s.box->AddParagraph(s.paragraph);
                s.paragraph = next;
                i += 2;
            } else {
                // Text before the command has to be closed off first, or the handler would restyle
                // it too.
                flushRun();
                const SplitResult command = splitCommand(text, i, finder);
                if (command.found) {
                    // Set before the handler runs, so its errors report the offset of the
                    // terminator.
                    s.position = command.terminator;
                    runCommand(command.name, command.value);
                    i = command.next;
                } else {
                    // With no terminator in the rest of the text, the "@" is literal and the
                    // characters after it are scanned as ordinary text.
                    s.run->AppendChar(c);
                    ++i;
                }
            }
            continue;
        }
        // Only a "{" directly followed by "@" opens a group; any other is text. Just the brace is
        // skipped, so the "@" is handled on the next pass.
        if (c == '{' && i + 1 < length && text[size_t(i) + 1] == '@') {
            fontStack().Push(s.run->GetFormat());
            paraStack().Push(s.paragraph->GetFormat());
            flushRun();
            ++i;
            continue;
        }
        // With no group open, a "}" is ordinary text.
        if (c == '}' && !fontStack().IsEmpty()) {
            flushRun();
            // A "}" ending the text restores nothing (kept for compatibility).
            if (i == length - 1) {
                lastCloseKept = true;
            } else {
                // The flush has left an empty run in the outdated format, so it is replaced rather
                // than kept. The paragraph is changed in place: in "{@Align=center;A}B" the
                // paragraph takes its earlier alignment back and "A" goes with it.
                CUniformText *restored = new CUniformText(fontStack().Top());
                delete s.run;
                s.run = restored;
                s.paragraph->SetFormat(paraStack().Top());
                fontStack().Pop();
                paraStack().Pop();
            }
            ++i;
            continue;
        }
        // Tabs, carriage returns and line feeds are dropped here, so in scanned text only "@n"
        // starts a new paragraph.
        if (!isControl((unsigned char)c))
            s.run->AppendChar(c);
        ++i;
    }
    s.position = length;
    // A final "}" leaves its group on the stack, so one entry is allowed then: "{@Color=red;A}"
    // ends with 1 and passes, while the same text without the "}" also ends with 1 and is an
    // error.
    if (fontStack().GetCount() > (lastCloseKept ? 1 : 0))
        errors().AddError(ErrBraces, s.line, length, std::string());
}

} // namespace

//----- CRkTextParser

const char *const CRkTextParser::kSymbolFileName = "Orvin.syb";

CRkTextParser::CRkTextParser()
{
    fillTables();
}

CRkTextParser::~CRkTextParser() = default;

const CErrManager &CRkTextParser::GetErrorManager()
{
    return errors();
}

CTextbox *CRkTextParser::Parse(platform::dc::MeasureDc *dc, const std::string &text)
{
    // 1. The box; an empty text has no paragraphs.
    CTextbox *box = new CTextbox;
    if (text.empty())
        return box;

    // 2. First paragraph and run; the class-wide state reset.
    ParseState &s = state();
    s.box = box;
    s.paragraph = new CParagraph(defaultPara);
    s.run = new CUniformText(defaultFont);
    s.position = 0;
    s.line = 1;
    s.dc = dc;
    errors().Clear();
    fontStack().RemoveAll();
    paraStack().RemoveAll();

    // 3. Rewrites before scanning.
    std::string work = m_symbols.empty() ? text : ReplaceSymbols(text);
    if (work.find("@RFont{") != std::string::npos)
        work = ExpandRFont(work);

    // 4.-5. Plain text is one run as it is; marked-up text is scanned.
    if (FindFrom(work, "@", 0) < 0)
        s.run->SetText(work);
    else
        scan(work);

    // 6. The last run and paragraph.
    if (!s.paragraph->HasRuns() || !s.run->GetText().empty())
        s.paragraph->AddRun(s.run);
    else
        delete s.run;
    box->AddParagraph(s.paragraph);
    // The box now belongs to the caller, so no pointer to its parts or to the context may stay
    // behind. The error list is left for GetErrorManager.
    s = ParseState{};
    fontStack().RemoveAll();
    paraStack().RemoveAll();
    return box;
}

std::string CRkTextParser::ReplaceSymbols(const std::string &text) const
{
    std::string result = text;
    // Symbols apply in file order, each to the result of the one before, so a later pattern can
    // also match text that an earlier replacement inserted.
    for (const CSymbol &symbol : m_symbols)
        ReplaceAll(result, symbol.find, symbol.replacement);
    return result;
}

// For "@RFont{45,AB}" the angle starts at 7, the comma is at 9 and the brace at 12, giving
// "{@Rotate=45;AB}". The added outer braces make a group, so the rotation ends with the text.
std::string CRkTextParser::ExpandRFont(const std::string &text)
{
    static const std::string marker = "@RFont{";
    std::string result;
    int pos = 0;
    for (;;) {
        const int at = findText(text, marker, pos);
        if (at < 0) {
            result.append(text, size_t(pos), std::string::npos);
            return result;
        }
        result.append(text, size_t(pos), size_t(at - pos));
        const int angle = at + int(marker.size());
        const int comma = findText(text, ",", angle);
        // Returns the input and not the partial result, so shorthands already expanded earlier in
        // the text are undone too.
        if (comma < 0)
            return text;
        const int close = findText(text, "}", comma + 1);
        if (close < 0)
            return text;
        result += "{@Rotate=";
        result.append(text, size_t(angle), size_t(comma - angle));
        result += ";";
        result.append(text, size_t(comma) + 1, size_t(close - comma - 1));
        result += "}";
        pos = close + 1;
    }
}

std::string CRkTextParser::GetKeyValue(const std::string &line, const std::string &key)
{
    const int at = FindFrom(line, key, 0);
    if (at < 0)
        return {};
    // Skips one character after the key, whatever it is. In "CommLine=m2;" the value starts at 8 +
    // 1 = 9 and ends before the ";" at 11, giving "m2".
    const size_t start = size_t(at) + key.size() + 1;
    if (start > line.size())
        return {};
    const int end = FindFrom(line, ";", int(start));
    if (end < 0)
        return {};
    return line.substr(start, size_t(end) - start);
}

bool CRkTextParser::LoadSymbols(const std::string &path)
{
    // Cleared before anything can fail, and filled only after the whole file has been read, so a
    // failed load cannot leave old or partial entries.
    m_symbols.clear();
    if (!platform::path::isPlainFile(path))
        return false;
    std::FILE *file = platform::path::openFile(path, "rb");
    if (!file)
        return false;
    // A symbol file is a short list; anything far larger is not one.
    constexpr size_t kMaxBytes = 16u << 20;
    std::string bytes;
    char buffer[8192];
    bool failed = false;
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        bytes.append(buffer, got);
        if (bytes.size() > kMaxBytes) {
            failed = true;
            break;
        }
        // A short read means either the end of the file or an error, and only ferror tells them
        // apart.
        if (got < sizeof buffer) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (failed)
        return false;

    static const std::string times = fromUtf8(u8"×");
    size_t begin = 0;
    while (begin < bytes.size()) {
        // The last line needs no line feed; begin then moves past the end and the loop stops.
        size_t end = bytes.find('\n', begin);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();

        // Lines without a pattern, such as blank ones, add no symbol.
        const std::string pattern = GetKeyValue(line, "CommLine");
        if (pattern.empty())
            continue;
        const int kind = CAtoi(GetKeyValue(line, "Comm_Num"));
        // The byte count is held to the text, so a large count takes all of it.
        const size_t n = size_t(std::clamp(CAtoi(GetKeyValue(line, "Count")), 0, int(pattern.size())));
        // Count is the number of bytes at the end that become the raised or lowered part: "m2"
        // with kind 1 and count 1 becomes "m@^^{2}".
        const std::string head = pattern.substr(0, pattern.size() - n);
        std::string tail = pattern.substr(pattern.size() - n);
        std::string replacement;
        if (kind == 1) {
            replacement = head + "@^^{" + tail + "}";
        } else if (kind == 2) {
            replacement = head + "@__{" + tail + "}";
        } else if (kind == 3) {
            // Kind 3 drops the head and cleans the exponent: "E+05" with count 3 has the tail
            // "+05", which shrinks to "5" behind the times sign and "10".
            if (!tail.empty() && tail.front() == '+')
                tail.erase(0, 1);
            const size_t digits = tail.find_first_not_of('0');
            tail.erase(0, digits == std::string::npos ? tail.size() : digits);
            replacement = times + "10@^^{" + tail + "}";
        } else {
            replacement = pattern;
        }
        m_symbols.push_back({pattern, replacement});
    }
    return true;
}

bool CRkTextParser::LoadSymbolsFromFolder(const std::string &settingsFolder)
{
    std::string folder = settingsFolder;
    // The host is asked only when no folder was given. If neither supplies one, the table is
    // emptied, as after a failed load.
    if (folder.empty() && HelperHost())
        folder = HelperHost()->settingsFolder();
    if (folder.empty()) {
        m_symbols.clear();
        return false;
    }
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '/';
    return LoadSymbols(folder + kSymbolFileName);
}

//----- the application's parser

namespace {
// Not owned: whoever installs a parser must keep it alive until another one or null is set.
CRkTextParser *g_appParser = nullptr;
}

void SetAppTextParser(CRkTextParser *parser)
{
    g_appParser = parser;
}

CRkTextParser &AppTextParser()
{
    if (g_appParser)
        return *g_appParser;
    // Built on the first call that finds none installed, then reused, so a default font set on it
    // persists.
    static CRkTextParser processParser;
    return processParser;
}

void DrawMarkupText(platform::dc::DrawDc &dc, int x, int y, const std::string &text, const CFormatedFont &format,
                    platform::dc::MeasureDc *measureDc)
{
    CRkTextParser &parser = AppTextParser();
    parser.defaultFont = format;
    platform::dc::MeasureDc *measure = measureDc ? measureDc : &dc;
    std::unique_ptr<CTextbox> box(parser.Parse(measure, text));
    // The extents are discarded, so the call matters only for what it leaves in the paragraphs. It
    // comes before Draw because CTextbox::OnDraw asks for extents with the drawing context
    // instead.
    for (CParagraph *p : box->GetParagraphs())
        p->GetExtent(measure);
    box->Draw(dc, x, y);
}
