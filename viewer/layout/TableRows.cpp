/*
 * Turns the text of a table into rows ready for laying out. ReadChartTable drives the work: it
 * parses the command line into keys, reads the body, and lets PrepareChartRowList replace template
 * rows by data rows, add borders and append the end line. That order matters, because the data
 * templates must be counted before they are replaced and the borders must be in place before the
 * end line becomes a row. The row editing helpers expect a row to end in a newline, which the
 * reading and filling steps ensure.
 */
#include "viewer/layout/TableRows.h"

#include "viewer/layout/CChartBorderSelecter.h"
#include "viewer/report/Helpers.h"

#include "platform/util/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

// The quoted field at the start of line; false when the line ends inside
// the quotes.
bool takeQuotedField(std::string &line, std::string &field)
{
    // Index 0 is the opening quote, which the caller has checked.
    size_t i = 1;
    while (i < line.size()) {
        // A two-byte character is copied whole to keep the scan on character boundaries.
        if (IsLeadByte(line, i)) {
            field.append(line, i, 2);
            i += 2;
            continue;
        }
        const char c = line[i];
        if (c != '"') {
            field += c;
            ++i;
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
        }
        // A single quote closes the field only when a comma or the end of the line follows, blanks
        // aside. Otherwise it is kept as text, so "a"b",c yields a"b and leaves c on the line.
        size_t j = i + 1;
        while (j < line.size() && platform::util::isBlank(line[j], platform::util::kCSpaces))
            ++j;
        if (j >= line.size()) {
            line.clear();
            return true;
        }
        if (line[j] == ',') {
            line.erase(0, j + 1);
            return true;
        }
        field += '"';
        ++i;
    }
    return false;
}

std::string suffixText(int columnSpan, int hCode, int rowSpan, int vCode)
{
    return "@" + std::to_string(columnSpan) + HAlignLetter(hCode) + "/" + std::to_string(rowSpan) +
           VAlignLetter(vCode);
}

} // namespace

//----- fields

std::string GetSemicolonField(const std::string &text, int n)
{
    // Running out of semicolons leaves start at the last field: for "a;b" and n = 5 the result is
    // "b". Searching bytes is enough, since the second byte of a CP932 character is never a
    // semicolon.
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const size_t semicolon = text.find(';', start);
        if (semicolon == std::string::npos)
            break;
        start = semicolon + 1;
    }
    const size_t end = text.find(';', start);
    std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return std::string(platform::util::trim(field, platform::util::kCSpaces));
}

std::string TakeCommaField(std::string &line)
{
    size_t begin = 0;
    while (begin < line.size() && platform::util::isBlank(line[begin], platform::util::kCSpaces))
        ++begin;
    line.erase(0, begin);
    if (line.empty())
        return {};
    // When the quotes are never closed, takeQuotedField fails without having changed line, and the
    // text is split at the first comma like an unquoted field, its opening quote included. Only
    // this unquoted path trims the end of the field.
    if (line[0] == '"' && line.size() > 1) {
        std::string field;
        if (takeQuotedField(line, field))
            return field;
    }
    const size_t comma = line.find(',');
    std::string field = line.substr(0, comma);
    line = comma == std::string::npos ? std::string() : line.substr(comma + 1);
    return std::string(platform::util::trim(field, platform::util::kCSpaces));
}

std::string GetCommaField(const std::string &line, int n)
{
    std::string rest = line;
    std::string field;
    // Once rest is used up TakeCommaField returns an empty string, so asking past the last field
    // overwrites the earlier value with nothing.
    for (int i = 0; i < n; ++i)
        field = TakeCommaField(rest);
    if (!field.empty() && field.back() == '\n')
        field.pop_back();
    return field;
}

std::map<int, std::string> ParseWidthList(const std::string &text)
{
    std::map<int, std::string> widths;
    CChartBorderSelecter::ParseWidthList(text, widths);
    return widths;
}

//----- the command

ChartKeys ReadChartKeys(const std::string &line, int defaultExternalLeading)
{
    ChartKeys keys;
    // Set before the parameters are read, so that the caller's default holds unless
    // "ExternalLeading" replaces it.
    keys.externalLeading = defaultExternalLeading;
    GetParam(line, "Name", keys.faceName);
    GetParam(line, "FontName", keys.faceName);
    GetParamFloat(line, "Scale", keys.scale);
    GetParamInt(line, "Size", keys.fontSize);
    GetParamInt(line, "FontSize", keys.fontSize);
    GetParamInt(line, "Paging", keys.paging);
    GetParamInt(line, "Header", keys.header);
    GetParam(line, "CSV", keys.csv);
    GetParam(line, "Caption", keys.caption);
    GetParam(line, "CaptionPos", keys.captionPos);
    GetParamInt(line, "SplitLine", keys.splitLine);
    GetParam(line, "HBorder", keys.hBorder);
    std::string left;
    if (GetParam(line, "Left", left)) {
        keys.hasLeft = true;
        keys.left = CAtof(left);
    }
    keys.hasTop = GetParam(line, "Top", keys.top);
    keys.hasLeftMargin = GetParamInt(line, "LeftMargin", keys.leftMargin);
    keys.hasNextPos = GetParamInt(line, "NextPos", keys.nextPos);
    GetParamInt(line, "ExternalLeading", keys.externalLeading);
    return keys;
}

int ChartPositionMode(const std::string &line)
{
    // The signed forms must be looked for first, because "Top=" also matches "Top=+5". One signed
    // key is enough: "Top=5" together with "Left=+3" counts as relative.
    for (const char *relative : {"Top=+", "Top=-", "Left=+", "Left=-"})
        if (FindFrom(line, relative, 0) >= 0)
            return kPositionRelative;
    if (FindFrom(line, "Top=", 0) >= 0 || FindFrom(line, "Left=", 0) >= 0)
        return kPositionAbsolute;
    return kPositionNone;
}

int ChartColumnCount(const std::string &columnLine)
{
    int columns = 0;
    GetParamInt(columnLine, "Column", columns);
    return std::clamp(columns, 0, kMaxTableColumns);
}

//----- rows

bool ReadChartBody(SourceLineReader &input, std::string &columnLine, std::vector<CMyString> &rows)
{
    if (!input.readLine(columnLine))
        return false;
    // The last line of a source may lack its newline. It is added here and to the rows below
    // because InsertBeforeRowEnd puts text in front of the final character.
    if (columnLine.empty() || columnLine.back() != '\n')
        columnLine += '\n';
    // A table may end where its column line should be. columnLine then holds the end line and no
    // row is added.
    if (StartsWith(columnLine, "@Chart_End"))
        return true;
    std::string line;
    while (input.readLine(line)) {
        if (StartsWith(line, "@Chart_End"))
            break;
        if (line.empty() || line.back() != '\n')
            line += '\n';
        rows.emplace_back(line);
    }
    return true;
}

int DataTemplateCount(int templateRows, int header)
{
    // For 4 template rows and header 1 the result is 3. A header covering all the rows would give
    // 0, which is raised to 1 so that the count can serve as a divisor.
    return std::max(1, templateRows - std::clamp(header, 0, std::max(0, templateRows)));
}

bool FillRowsFromData(const std::string &dataPath, const std::vector<CMyString> &templates, int header,
                      int columns, std::vector<CMyString> &rows)
{
    if (templates.empty())
        return false;
    SourceLineReader data;
    if (!data.open(dataPath))
        return false;
    columns = std::clamp(columns, 0, kMaxTableColumns);
    const size_t headerTemplates = static_cast<size_t>(std::clamp(header, 0, static_cast<int>(templates.size())));
    const size_t dataTemplates = templates.size() - headerTemplates;
    size_t headersUsed = 0;
    size_t dataUsed = 0;
    // The new rows are collected apart because PrepareChartRowList passes the same vector as
    // templates and rows; replacing rows earlier would destroy the templates still in use. A data
    // file that opens but has no lines leaves rows empty.
    std::vector<CMyString> made;
    std::string dataLine;
    while (data.readLine(dataLine)) {
        const CMyString *tmpl;
        // With 1 header and 2 data templates, the data lines use templates 1, 2, 3, 2, 3 and so
        // on.
        if (headersUsed < headerTemplates)
            tmpl = &templates[headersUsed++];
        else if (dataTemplates > 0)
            tmpl = &templates[headerTemplates + dataUsed++ % dataTemplates];
        else
            // Only header templates: the last one goes on serving.
            tmpl = &templates[headerTemplates - 1];
        // Field 1 of the template is kept as it is, so data column i takes its suffix from
        // template field i + 1.
        std::string row = GetSemicolonField(*tmpl, 1) + ";";
        for (int i = 1; i <= columns; ++i) {
            CMyString value(GetCommaField(dataLine, i));
            const std::string cell = GetSemicolonField(*tmpl, i + 1);
            std::string cut = cell;
            int columnSpan, hCode, rowSpan, vCode;
            ParseCellSuffix(cut, columnSpan, hCode, rowSpan, vCode);
            // The parsed text itself is not used; a change in its length shows that the cell
            // carried a suffix.
            const bool hadSuffix = cut.size() != cell.size();
            // A number gets horizontal code 2 only where the template sets no horizontal
            // alignment. This also makes a suffix necessary for a cell whose template had none.
            if (value.IsNumber() && hCode == -1)
                hCode = 2;
            row += value;
            if (hadSuffix || hCode != -1)
                row += suffixText(columnSpan, hCode, rowSpan, vCode);
            row += ';';
        }
        row += '\n';
        made.emplace_back(std::move(row));
    }
    rows = std::move(made);
    return true;
}

void InsertBeforeRowEnd(std::string &row, const std::string &text)
{
    // The row join mark has to stay directly before the newline for DropRowJoin to find it: adding
    // "@T=1;" to "a;@&\n" gives "a;@T=1;@&\n".
    if (row.size() >= 3 && row.compare(row.size() - 3, 3, "@&\n") == 0)
        row.insert(row.size() - 3, text);
    else if (!row.empty())
        row.insert(row.size() - 1, text);
    else
        row = text;
}

bool DropRowJoin(std::string &row)
{
    if (row.size() >= 3 && row.compare(row.size() - 3, 3, "@&\n") == 0) {
        // Only the two mark characters go; the newline stays as the row's end.
        row.erase(row.size() - 3, 2);
        return true;
    }
    return false;
}

void ApplyRowBorders(std::vector<CMyString> &rows, const std::string &hBorder, int header, int paging,
                     int dataTemplates)
{
    const std::map<int, std::string> widths = ParseWidthList(hBorder);
    if (widths.empty())
        return;
    dataTemplates = std::max(1, dataTemplates);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        std::string addition;
        if (n == 1) {
            const auto top = widths.find(0);
            if (top != widths.end())
                addition += "@T=" + top->second + ";";
        }
        int key = n;
        // Rows past the header are folded back onto their template's number. With header 1 and 2
        // data templates, rows 2, 3, 4 and 5 use entries 2, 3, 2 and 3; a remainder of 0 stands
        // for the last template.
        if (paging == kPagingRepetitions && n > header) {
            int remainder = (n - header) % dataTemplates;
            if (remainder == 0)
                remainder = dataTemplates;
            key = header + remainder;
        }
        const auto bottom = widths.find(key);
        if (bottom != widths.end())
            addition += "@B=" + bottom->second + ";";
        if (!addition.empty())
            InsertBeforeRowEnd(rows[i], addition);
    }
}

int PrepareChartRowList(const std::string &commandLine, const std::string &columnLine, int header,
                        std::vector<CMyString> &rows)
{
    const ChartKeys keys = ReadChartKeys(commandLine, 0);
    const int templates = static_cast<int>(rows.size());
    // Counted before the data file is applied, since afterwards rows holds data rows and its size
    // no longer tells the number of templates.
    const int dataTemplates = DataTemplateCount(templates, header);
    // The result is not needed: if the file does not open, the template rows stay and become the
    // table's own rows.
    if (!keys.csv.empty() && templates > 0)
        FillRowsFromData(MakeAbsolutePath(keys.csv), rows, header, ChartColumnCount(columnLine), rows);
    // The header is clamped again because the data file may have given fewer rows than the header
    // asks for.
    ApplyRowBorders(rows, keys.hBorder, std::clamp(header, 0, static_cast<int>(rows.size())), keys.paging,
                    dataTemplates);
    rows.emplace_back(kChartEndLine);
    return dataTemplates;
}

ChartTable ReadChartTable(const std::string &commandLine, SourceLineReader &input, int defaultExternalLeading)
{
    ChartTable table;
    table.commandLine = commandLine;
    if (table.commandLine.empty() || table.commandLine.back() != '\n')
        table.commandLine += '\n';
    table.keys = ReadChartKeys(commandLine, defaultExternalLeading);
    ReadChartBody(input, table.columnLine, table.rows);
    table.dataTemplates = PrepareChartRowList(table.commandLine, table.columnLine, table.keys.header, table.rows);
    // The end line is part of rows but can't be a header row, hence the 1 taken off. It has always
    // been appended by now, so the upper bound is never below 0.
    table.header = std::clamp(table.keys.header, 0, static_cast<int>(table.rows.size()) - 1);
    return table;
}
