// Writer of the report source file in the viewer's "@" command language:
// headings, text lines, equations, figures, page breaks and tables, one line
// at a time, in CP932 with CR LF line ends; and the small number and text
// formatters whose results the chapters splice into their lines.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Font of one kind of report line.
struct _orvinfont {
    _orvinfont() = default;
    _orvinfont(const _orvinfont &) = default;
    _orvinfont &operator=(const _orvinfont &) = default;
    virtual ~_orvinfont() = default;

    std::string Name;        // face; empty: no "Name" key
    double FontSize = 0;     // points; not written while trunc(10 * size) is 0
    double Scale = 1.0;      // always written
    int ExternalLeading = 0; // written only when greater than 0
    int UnderLine = 0;       // 0 or 1
};

// One cell of the table being assembled.
struct _celldata {
    _celldata() = default;
    _celldata(const _celldata &) = default;
    _celldata &operator=(const _celldata &) = default;
    virtual ~_celldata() = default;

    std::string text;   // may hold inline text markup
    int bottomRule = 0; // 1: the rule under the cell is drawn
    int leftRule = 0;   // 1: the rule on the left of the cell is drawn
    int columnSpan = 0; // 0 or 1: no span
    int rowSpan = 0;    // 0: no span
    int width = 0;      // column width; carried by the cells of the first row
    int align = 0;      // 0 left, 1 centre, 2 right
};

class COrvinFile
{
public:
    COrvinFile();
    COrvinFile(const COrvinFile &) = delete;
    COrvinFile &operator=(const COrvinFile &) = delete;
    // Closes a file still open (errors are not reported from here).
    virtual ~COrvinFile();

    //----- fonts and folder

    void SetFonts(const _orvinfont &title, const _orvinfont &text, const _orvinfont &table,
                  const _orvinfont &equation);
    // The output folder (CP932); empty means the program's own folder.
    void SetFolder(const std::string &folder) { m_folder = folder; }
    const std::string &Folder() const { return m_folder; }

    // The path with a backslash appended unless it already ends in a separator
    // ("\" that is not the trail byte of a double-byte character, or "/").
    static std::string AddBackslash(const std::string &path);
    // Folder of the running program file, ending in a separator.
    static std::string GetProgramFolder();
    // The output folder with its separator, or the program folder.
    std::string GetFolder() const;

    //----- file

    // Creates (truncating) GetFolder() + name; returns that path, or an empty
    // text when the file cannot be created.
    std::string OpenInFolder(const std::string &name);
    bool IsOpen() const { return m_file != nullptr; }
    // Closes the file; a failure to complete the file raises
    // platform::ArchiveException (FileError).
    void Close();
    // Text-mode string writer: every line feed goes out as CR LF. Raises
    // platform::ArchiveException (FileError) when the file is not open or the
    // bytes cannot be written.
    void WriteString(std::string_view text);

    //----- lines

    void WriteTitle(int level, const std::string &text);
    void WriteText(int leftMargin, const std::string &text);
    void WriteBlankLines(int n);
    void WriteEquation(int leftMargin, const std::string &equation);
    void WritePageBreak(int n);
    void WriteRaw(const std::string &line);
    // Nothing when the width is 0.
    void WriteFigure(const std::string &fileName, int width, int leftMargin, int externalLeading);
    void WriteImage(const std::string &fileName, int width, int height, int left, int top, int externalLeading);

    //----- the table being assembled

    // widths holds one width per column (nullptr: all 0).
    void BeginTable(const int *widths, int columns, int rows);
    void BeginTable(const std::vector<int> &widths, int rows);
    // Rule on the left of the column in rows first <= r < end (-1: 0, and -1: the row count).
    void DrawVerticalRule(int column, int firstRow, int endRow);
    // Rule above the row in columns first <= c < end (-1: 0, and -1: the column count).
    void DrawHorizontalRule(int row, int firstColumn, int endColumn);
    // A span is set when the end column (row) lies beyond the cell's own.
    void SetCell(int column, int row, const std::string &text, int align, int endColumn, int endRow);
    void WriteTable(int leftMargin);

    int ColumnCount() const { return m_columns; }
    int RowCount() const { return m_rows; }
    // The cell of a column and row, nullptr outside the table.
    const _celldata *Cell(int column, int row) const;

    //----- formatters (rings of ten results per formatter, C locale)

    static const std::string &FormatStr(std::string_view format, const std::string &value);
    static const std::string &FormatReal(std::string_view format, double a);
    static const std::string &FormatReal2(std::string_view format, double a, double b);
    static const std::string &FormatReal3(std::string_view format, double a, double b, double c);
    static const std::string &FormatReal4(std::string_view format, double a, double b, double c, double d);
    static const std::string &Fixed2(double value);
    static const std::string &Fixed3(double value);
    static const std::string &IntText(int value);
    static const std::string &FormatInt(std::string_view format, int a);
    static const std::string &FormatInt2(std::string_view format, int a, int b);

    // The value moved 1e-10 away from zero (0 and -0 upward), so that printed
    // half-way values round away from zero.
    static double Bias(double value);

    // printf of doubles, ints or one string in the C locale, without the
    // bias. A conversion that does not fit the kind of the arguments, or has
    // no argument left, is copied as written.
    static std::string PrintDoubles(std::string_view format, const double *values, int count);
    static std::string PrintInts(std::string_view format, const int *values, int count);
    static std::string PrintString(std::string_view format, const std::string &value);
    // Copies a printf format's text from pos up to the next conversion onto
    // out, "%%" as "%"; true with pos at the conversion's "%", false at the end.
    static bool CopyToConversion(std::string_view format, size_t &pos, std::string &out);

    //----- the report's fonts (read by the chapters)

    _orvinfont m_titleFont;
    _orvinfont m_textFont;
    _orvinfont m_tableFont;
    _orvinfont m_equationFont;
    const std::string m_figureFontName; // "ＭＳ 明朝"

private:
    std::string AttributeList(const _orvinfont &font, int leftMargin) const;
    void WriteLine(std::string_view line);
    _celldata *CellAt(int column, int row);

    std::string m_folder;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<_celldata> m_cells; // row by row
    std::FILE *m_file = nullptr;
    std::string m_path;
};
