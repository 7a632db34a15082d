/*
 * Keeps the default keys of one title page block, hands them to the commands inside it and writes
 * the block's text lines. Begin clears the old defaults, reads new ones and opens the block; End
 * only closes it, so the values stay readable until the next Begin. A sentinel marks each default
 * that is not set, and the inserting methods skip those as well as keys the line already has.
 * WriteLine measures its height from the kept begin line, so Begin has to run first.
 */
#include "viewer/layout/COrvinTitlePageCmd.h"

#include "viewer/report/DeviceHelpers.h"
#include "viewer/report/Helpers.h"
#include "viewer/report/SourceLanguage.h"
#include "viewer/report/WorkFile.h"

#include <algorithm>
#include <charconv>

namespace {

const char *const kNoFontName = "No FontName";
const char *const kNoAlign = "No Align";

std::string number(int n)
{
    return std::to_string(n);
}

// Shortest text that reads back as the same float, C locale.
std::string floatText(float value)
{
    // The shortest form of a float needs far fewer than 32 characters, so the conversion cannot
    // run out of room and its error code is not looked at.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A plain substring search: "Size=" is also found inside "FontSize=", which the callers rely on to
// respect either spelling.
bool has(const std::string &line, const char *keyAndEquals)
{
    return line.find(keyAndEquals) != std::string::npos;
}

std::string withoutLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}

std::string PositionRecordXY(int x, int y, int height, int external, int interval, int yOffset)
{
    return "x=" + number(x) + ";y=" + number(y + yOffset) + ";height=" + number(height) +
           ";external=" + number(external) + ";interval=" + number(interval);
}

COrvinTitlePageCmd::COrvinTitlePageCmd(const std::string &defaultFace, int defaultLeading)
    : m_appFace(defaultFace), m_appLeading(defaultLeading)
{
    reset();
}

void COrvinTitlePageCmd::reset()
{
    m_face = kNoFontName;
    m_fontSize = kUnset;
    // scaleSet() takes a scale at or below 1.1e-6 as unset, so zero and negative scales count as
    // not given.
    m_scale = kUnsetScale;
    m_leftMargin = kUnset;
    m_underline = kUnset;
    m_externalLeading = kUnset;
    m_align = kNoAlign;
}

bool COrvinTitlePageCmd::faceSet() const
{
    return m_face != kNoFontName;
}

void COrvinTitlePageCmd::Begin(const std::string &line)
{
    m_active = true;
    // Without this a key missing from the new line could keep the value of an earlier block.
    reset();
    GetParam(line, "FontName", m_face);
    GetParamInt(line, "FontSize", m_fontSize);
    GetParamFloat(line, "Scale", m_scale);
    GetParamInt(line, "LeftMargin", m_leftMargin);
    GetParamInt(line, "Underline", m_underline);
    GetParamInt(line, "ExternalLeading", m_externalLeading);
    GetParam(line, "Align", m_align);
    m_beginLine = line;
}

void COrvinTitlePageCmd::End(int &lineTotal)
{
    m_active = false;
    // The whole title page counts as one line; WriteLine leaves the total alone.
    ++lineTotal;
}

void COrvinTitlePageCmd::ApplyDefaults(std::string &face, int &size, float &scale, int &leftMargin, int &underline,
                                       int &externalLeading, std::string &align) const
{
    // A default that is not set leaves the caller's value as it came in.
    if (faceSet())
        face = m_face;
    if (m_fontSize != kUnset)
        size = m_fontSize;
    if (scaleSet())
        scale = m_scale;
    if (m_leftMargin != kUnset)
        leftMargin = m_leftMargin;
    if (m_underline != kUnset)
        underline = m_underline;
    if (m_externalLeading != kUnset)
        externalLeading = m_externalLeading;
    if (m_align != kNoAlign)
        align = m_align;
}

void COrvinTitlePageCmd::InsertKeys(std::string &line, size_t position) const
{
    // std::string::insert throws when the position is past the end, so it is held to the line's
    // size.
    position = std::min(position, line.size());
    std::string keys;
    if (faceSet() && !has(line, "FontName="))
        keys += "FontName=" + m_face + ";";
    if (m_underline != kUnset && !has(line, "Underline="))
        keys += m_underline != 0 ? "Underline=1;" : "Underline=0;";
    line.insert(position, keys);
}

void COrvinTitlePageCmd::InsertPresets(std::string &line, size_t position) const
{
    position = std::min(position, line.size());
    std::string keys;
    if (m_fontSize != kUnset && !has(line, "Size="))
        keys += "FontSize=" + number(m_fontSize) + ";";
    if (scaleSet() && !has(line, "Scale="))
        keys += "Scale=" + floatText(m_scale) + ";";
    if (m_leftMargin != kUnset && !has(line, "LeftMargin="))
        keys += "LeftMargin=" + number(m_leftMargin) + ";";
    if (m_externalLeading != kUnset && !has(line, "ExternalLeading="))
        keys += "ExternalLeading=" + number(m_externalLeading) + ";";
    line.insert(position, keys);
}

void COrvinTitlePageCmd::ApplyDefaults(std::string &line)
{
    // After the command's keyword (its first ";"), so that "@Font" lines
    // get them before "Text=".
    const int semicolon = FindFrom(line, ";", 0);
    // Without a ";" the keys go before the line end, so that they stay on the command's own line.
    size_t position = semicolon >= 0 ? size_t(semicolon) + 1 : withoutLineEnd(line).size();
    std::string keys;
    // "Name=" also finds "FontName=": a "@Font" line names its face so.
    if (faceSet() && !has(line, "Name="))
        keys += "FontName=" + m_face + ";";
    if (m_fontSize != kUnset && !has(line, "Size="))
        keys += "FontSize=" + number(m_fontSize) + ";";
    if (scaleSet() && !has(line, "Scale="))
        keys += "Scale=" + floatText(m_scale) + ";";
    if (m_leftMargin != kUnset && !has(line, "LeftMargin="))
        keys += "LeftMargin=" + number(m_leftMargin) + ";";
    if (m_underline != kUnset && !has(line, "Underline="))
        keys += m_underline != 0 ? "Underline=1;" : "Underline=0;";
    if (m_externalLeading != kUnset && !has(line, "ExternalLeading="))
        keys += "ExternalLeading=" + number(m_externalLeading) + ";";
    if (m_align != kNoAlign && !has(line, "Align="))
        keys += "Align=" + m_align + ";";
    // The bare keyword still needs its ";": with a font size of 12, "@X" becomes
    // "@X;FontSize=12;".
    if (semicolon < 0 && !keys.empty())
        keys.insert(0, ";");
    line.insert(position, keys);
}

bool COrvinTitlePageCmd::SkipToEnd(SourceLineReader &input)
{
    std::string line;
    while (input.readLine(line)) {
        if (line.compare(0, 15, "@TitlePage_End;") == 0)
            return true;
    }
    return false;
}

bool COrvinTitlePageCmd::WriteLine(platform::dc::MeasureDc &dc, int &y, WorkFileWriter &writer,
                                   const std::string &line, int cellWidth, int limit, int width, int yOffset)
{
    std::string face = m_appFace;
    int underline = 0;
    int leading = m_appLeading;
    int margin = 0;
    if (faceSet())
        face = m_face;
    if (m_underline != kUnset)
        underline = m_underline;
    if (m_externalLeading != kUnset)
        leading = m_externalLeading;
    if (m_leftMargin != kUnset)
        margin = m_leftMargin;
    margin *= cellWidth;

    // The height comes from the begin line, not from the text, so the block's lines share one
    // height.
    const int h = GetScaledFontSize(dc, m_beginLine).cy;
    // Refused before y or the writer is touched, so the caller can offer the same line again. A
    // line that ends exactly at the limit still fits.
    if (limit < y + h + leading)
        return false;

    const std::string text = withoutLineEnd(line);
    // Estimates half the height per byte: 10 bytes at height 20 are 100 wide. The wide type keeps
    // a long text from overflowing the product.
    const long long textWidth = static_cast<long long>(h) * static_cast<long long>(text.size()) / 2;
    const std::string align = m_align != kNoAlign ? m_align : "center";
    long long x = margin;
    // Centres in the room right of the margin: width 600, text 100 and margin 40 give 40 + 460 / 2
    // = 270. Right alignment ignores the margin, and other values start at it.
    if (align == "center")
        x = margin + (width - textWidth - margin) / 2;
    else if (align == "right")
        x = width - textWidth;

    std::string out = "@Font;Name=" + face + ";";
    out += underline != 0 ? "Underline=1;Text=" : "Underline=0;Text=";
    out += text + "\n";
    out += PositionRecordXY(int(x), y, h, 0, leading, yOffset) + "\n";
    writer.Write(out);
    // A negative leading holds the next line at the page top.
    y = std::max(0, y + h + leading);
    return true;
}
