// Shared helpers of the viewer: command parameter lookup, Shift-JIS text
// tests, text and path helpers, unit conversions, alignment codes and the
// status-bar texts. Texts are CP932 bytes.
#pragma once

#include "platform/dc/DcTypes.h"
#include "platform/registry/Registry.h"
#include "platform/sjis/Sjis.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

//----- geometry in logical units (y up on report pages)

using LogPoint = platform::dc::Point;
using LogSize = platform::dc::Size;
using LogRect = platform::dc::Rect;

//----- application seam

// What the helpers read of the application object and its main window.
// The shell installs its own; without one the folders are empty, the
// default character height is 15 and there is no main window.
class IHelperHost {
public:
    virtual ~IHelperHost() = default;
    // Folder of the report source, without a trailing separator.
    virtual std::string sourceFolder() const = 0;
    // Settings folder, with its trailing separator.
    virtual std::string settingsFolder() const = 0;
    // The report's default character height (hundredths of an inch).
    virtual int defaultCharHeight() const = 0;
    // True when the application has a main window with a status bar.
    virtual bool hasMainWindow() const = 0;
    // Sets and redraws one pane of the main window's status bar.
    virtual void setStatusPaneText(int pane, const std::string &textCp932) = 0;
    // A text of the string table (CP932); empty when there is none.
    virtual std::string loadResourceString(unsigned id) const = 0;
};

void SetHelperHost(IHelperHost *host);
IHelperHost *HelperHost();

//----- parameter lookup

// The key followed by "=" anywhere in the line, first occurrence; the
// output is left unchanged when the key is absent. Numbers of layout
// geometry keys are held by their bounds (see LayoutBounds.h).
bool GetParam(const std::string &line, const std::string &key, std::string &value);
bool GetParamInt(const std::string &line, const std::string &key, int &value);
bool GetParamUInt(const std::string &line, const std::string &key, unsigned int &value);
bool GetParamLong(const std::string &line, const std::string &key, long &value);
bool GetParamFloat(const std::string &line, const std::string &key, float &value);
bool GetParamDouble(const std::string &line, const std::string &key, double &value);
// The keys a kind of line is read for (at most eight), arranged once by
// their last byte: kept in a static beside the code that reads the lines.
class LineKeys {
public:
    LineKeys(std::initializer_list<std::string_view> keys);

private:
    friend class KeyedLine;
    static constexpr size_t kMaxKeys = 8;
    static constexpr unsigned char kNone = 0xFF;
    std::string_view m_names[kMaxKeys];
    size_t m_count = 0;
    // The first key ending in a byte (by its low six bits), and the next
    // key ending in a byte with the same six bits.
    unsigned char m_first[64];
    unsigned char m_next[kMaxKeys];
};

// Several keys of one line found in one walk over it, each where GetParam
// finds it; the values read as the GetParam functions read them. A key not
// among the line keys is looked up on its own. The line and the keys must
// outlive it.
class KeyedLine {
public:
    KeyedLine(const std::string &line, const LineKeys &keys);
    KeyedLine(const std::string &line, LineKeys &&keys) = delete;
    bool Get(std::string_view key, std::string &value) const;
    bool GetInt(std::string_view key, int &value) const;
    bool GetDouble(std::string_view key, double &value) const;

private:
    bool view(std::string_view key, std::string_view &value) const;

    const std::string &m_line;
    const LineKeys &m_keys;
    int m_at[LineKeys::kMaxKeys]; // where "key=" begins, -1 when absent
};
// The value beginning at start: up to ";" or a newline outside nested markup.
std::string ExtractParamValue(const std::string &text, size_t start);
// Removes the key, its "=", its value and the character ending the value.
bool RemoveParam(std::string &line, const std::string &key);

// C library conversions in the C locale: atoi (saturating instead of
// overflowing) and atof.
int CAtoi(std::string_view text);
double CAtof(std::string_view text);

//----- Shift-JIS and text

// A lead byte (0x81-0x9F, 0xE0-0xFC) followed by a trail byte (0x40-0x7E,
// 0x80-0xFC). p[1] must be readable (a NUL ends a C string).
bool IsLeadByte(const char *p);
// A byte that can follow a lead byte (0x40-0x7E, 0x80-0xFC).
constexpr bool IsTrailByte(unsigned char t)
{
    return (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC);
}
inline bool IsLeadByte(std::string_view text, size_t pos)
{
    return pos + 1 < text.size() && platform::sjis::isLeadByte(static_cast<unsigned char>(text[pos]))
        && IsTrailByte(static_cast<unsigned char>(text[pos + 1]));
}
// Characters of the text, a double-byte character counting once.
int CountChars(const std::string &text);
// Offset of the first occurrence at or after start (double-byte aware), or -1.
int FindFrom(const std::string &text, const std::string &search, int start);
// The text begins with the prefix (plain byte comparison).
bool StartsWith(std::string_view text, std::string_view prefix);
bool IsNumericText(const std::string &text);
bool IsHexText(const std::string &text);
int TrimTrailingChar(std::string &text, char c);
int TrimLeadingChar(std::string &text, char c);
int TrimChar(std::string &text, char c);
// Earliest inline markup marker: kinds 1 "@^", 2 "@_", 3 "@RFont",
// 4 "@ForeColor", 5 "@b;", 9 any other "@".
bool FindInlineMarkup(const std::string &text, int &start, int &end, int &kind, int &markerLength);
int ReplaceAll(std::string &text, const std::string &search, const std::string &replacement);

//----- paths ("\" and "/" both separate, a 0x5C trail byte does not)

std::string GetFolderPart(const std::string &path);
// The folder part with its ending separator; empty when there is none.
std::string GetFolderWithSeparator(const std::string &path);
std::string GetFilePart(const std::string &path);
std::string GetBaseName(const std::string &path);
// Full path of a file named in a report (figures, table data, logos).
std::string MakeAbsolutePath(const std::string &name);

// How MakeUniqueName claims the name it returns.
enum class UniqueCreate {
    File,   // creates the file empty, exclusively
    Folder, // creates the folder
};
// base followed by the first free suffix of 0-9, a-z, then 00-0z, 000...;
// the candidate (with extension appended) is created exclusively, so the
// name is claimed atomically. Empty when no name could be created.
std::string MakeUniqueName(const std::string &base, UniqueCreate create = UniqueCreate::File,
                           const std::string &extension = {});

//----- geometry and units

void RotatePoint(LogPoint &out, const LogPoint &point, double degrees);
void RotatedBoundingRect(LogRect &out, const LogRect &rect, double degrees);
void MergeRect(LogRect &rect, const LogRect &other);

// Rounds at 0.45 away from zero: 2.45 -> 3, -2.45 -> -3, 2.44 -> 2.
int Round45(double x);
// Truncates toward zero inside the int range: beyond it INT_MAX, or
// INT_MIN + 1 below it; NaN gives 0.
int TruncToInt(double v);
// A wide sum held inside the int range.
int SaturateToInt(long long v);
int MmToLoEnglish(double mm);
int PtTenthsToLoEnglish(double tenths);
double LoEnglishToMm(int loEnglish);
// Margins in millimetres in, the page rectangle in hundredths of an inch
// relative to the printable area's top-left corner (y up) out.
void MarginsToLoEnglishRect(LogRect &rect, int printableOffsetX, int printableOffsetY, int paperWidth,
                            int paperHeight);
// Pen width (hundredths of a millimetre) for the width index 0-6; else 10.
int DxfPenWidth(int index);

// -1 degenerate (a line), 1 beyond 32767, 0 usable.
int CheckArcSize(int left, int top, int right, int bottom);

//----- alignment codes (0 left/top, 1 centre, 2 right/bottom, 3 distributed, -1 none)

int AlignCode(const std::string &text);
std::string AlignCommand(int code);
std::string HAlignLetter(int code);
std::string VAlignLetter(int code);
void ParseCellSuffix(std::string &cell, int &columnSpan, int &hCode, int &rowSpan, int &vCode);

//----- status bar and system

// The framework's idle text in the string table.
constexpr unsigned kIdleStatusTextId = 57345;
void SetStatusText(int pane, const std::string &textCp932);
void SetStatusTextId(int pane, unsigned stringId);
// True when the registry key can be opened for reading.
bool RegKeyExists(platform::registry::Hive root, const std::string &subKey);
// "FileVersion" of a file's version resource; our own program answers with
// its compiled-in version, any other file has none (empty).
std::string GetFileVersionString(const std::string &path);
