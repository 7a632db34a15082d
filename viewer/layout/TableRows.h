// The rows of the report's tables: the keys of a "@Chart_Begin" line, the
// column line and rows read up to "@Chart_End", rows filled from a
// comma-separated data file through the template rows' cell suffixes, and
// the row borders of "HBorder". Texts are CP932 bytes.
#pragma once

#include "viewer/report/CMyString.h"
#include "viewer/report/SourceLanguage.h"
#include "viewer/report/WorkFile.h" // kMaxTableColumns, kMaxTablesPerPage

#include <map>
#include <string>
#include <vector>

// The end lines of a table part.
constexpr const char *kChartEndLine = "@Chart_End\n";
constexpr const char *kChartEndNewLine = "@Chart_End__New\n";

//----- fields

// The n-th field (from 1) split at ";", trimmed; the last field when the
// text has fewer.
std::string GetSemicolonField(const std::string &text, int n);
// The first comma-separated field, taken off the line; a field in double
// quotes may hold commas and doubled quotes.
std::string TakeCommaField(std::string &line);
// The n-th field (from 1) of a copy of the line, a trailing newline dropped;
// empty when the line has fewer fields.
std::string GetCommaField(const std::string &line, int n);

// "index:width" items separated by ","; items without ":" or with ":" first
// are skipped; a later item for the same index wins.
std::map<int, std::string> ParseWidthList(const std::string &text);

//----- the "@Chart_Begin" command

// "Paging" of a table: what happens to a table that does not fit.
enum TablePaging : int {
    kPagingSplit = 0,        // split at the row that does not fit
    kPagingWhole = 1,        // the whole table moves to the next page
    kPagingRepetitions = 2,  // split after the last whole repetition of the data templates
    kPagingWholeToo = 3,     // a "@Chart_Begin" table in the page flow: as kPagingWhole
};

// The kind of an element a text group split across pages.
enum SplitKind : int {
    kSplitHyou = 0,      // "@Hyou_Begin" table
    kSplitChart = 1,     // "@Chart_Begin" table
    kSplitEquation = 2,  // equation block
};

// Position mode of a "@Chart_Begin" table inside a group.
enum TablePosition : int {
    kPositionNone = 1,
    kPositionAbsolute = 2,
    kPositionRelative = 3,
};

struct ChartKeys {
    std::string faceName;      // "Name", then "FontName"; empty: the default face
    float scale = 1;           // "Scale"
    int fontSize = 0;          // "Size", then "FontSize" (points, 0 when absent)
    int paging = kPagingSplit; // TablePaging
    int header = 0;            // header rows
    std::string csv;           // data file named in the report
    std::string caption;
    std::string captionPos;
    int splitLine = 0;
    std::string hBorder;
    bool hasLeft = false;
    double left = 0;           // mm
    bool hasTop = false;
    std::string top;           // mm; a leading "+" or "-" makes it relative
    bool hasLeftMargin = false;
    int leftMargin = 0;        // characters
    bool hasNextPos = false;
    int nextPos = 0;
    int externalLeading = 0;

    bool topIsRelative() const { return !hasTop || (!top.empty() && (top[0] == '+' || top[0] == '-')); }
    bool hasCaption() const { return !caption.empty(); }
};

ChartKeys ReadChartKeys(const std::string &commandLine, int defaultExternalLeading);

// TablePosition of a table inside a group: relative with "Top=+", "Top=-",
// "Left=+" or "Left=-", absolute with "Top=" or "Left=", else none.
int ChartPositionMode(const std::string &commandLine);

// "Column" of the column line, within 0 and kMaxTableColumns.
int ChartColumnCount(const std::string &columnLine);

//----- reading and preparing the rows

// Reads the column line and the rows up to the line beginning "@Chart_End"
// (consumed, not kept). The end of the input ends the rows too; false when
// not even the column line could be read.
bool ReadChartBody(SourceLineReader &input, std::string &columnLine, std::vector<CMyString> &rows);

// Rows made from the data file's lines through the templates: the first
// `header` templates one each, then the data templates in turn; only the
// templates' suffixes are used. False, rows untouched, when the file cannot
// be opened or there are no templates.
bool FillRowsFromData(const std::string &dataPath, const std::vector<CMyString> &templates, int header,
                      int columns, std::vector<CMyString> &rows);

// Number of data templates: the rows past the header, at least 1.
int DataTemplateCount(int templateRows, int header);

// Adds "@T=" (row 1, entry 0) and "@B=" (entry n) borders to the rows.
// With paging 2 the rows past the header take the entries of their template.
void ApplyRowBorders(std::vector<CMyString> &rows, const std::string &hBorder, int header, int paging,
                     int dataTemplates);

// Inserts text before a final "@&" and newline, else before the last character.
void InsertBeforeRowEnd(std::string &row, const std::string &text);
// Drops a final "@&" before the newline; true when there was one.
bool DropRowJoin(std::string &row);

// The template rows (the lines between the column line and "@Chart_End")
// made ready for laying out: filled from the data file when "CSV" of the
// command line names one that opens (through MakeAbsolutePath), the
// "HBorder" borders added, and "@Chart_End" appended as the last row.
// Returns the number of data templates (at least 1).
int PrepareChartRowList(const std::string &commandLine, const std::string &columnLine, int header,
                        std::vector<CMyString> &rows);

// A "@Chart_Begin" table read and prepared: rows filled from the data file
// when "CSV" names one that opens, the borders applied, and "@Chart_End"
// appended as the last row.
struct ChartTable {
    std::string commandLine;
    std::string columnLine;
    ChartKeys keys;
    std::vector<CMyString> rows;
    int header = 0;            // header rows actually at the front of rows
    int dataTemplates = 1;
    bool empty() const { return rows.size() <= 1; }
};

// Reads the table that commandLine begins; the data file name goes through
// MakeAbsolutePath. A table without rows has only "@Chart_End" (empty()).
ChartTable ReadChartTable(const std::string &commandLine, SourceLineReader &input, int defaultExternalLeading);
