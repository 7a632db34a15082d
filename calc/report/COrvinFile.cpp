/*
 * Builds report lines in the viewer's "@" command language and writes them to one open file. The
 * line methods all end in WriteString, which raises an exception when no file is open, so
 * OpenInFolder has to succeed first, and only Close reports errors that appear on the last flush.
 * Fonts from SetFonts are read each time a line is written. A table is collected in m_cells:
 * BeginTable resets it, the rule and cell methods fill it, and WriteTable turns it into text
 * without clearing it.
 */
#include "calc/report/COrvinFile.h"

#include "platform/archive/Archive.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <filesystem>

namespace {

[[noreturn]] void fileError(const std::string &what)
{
    throw platform::ArchiveException(platform::ArchiveException::Cause::FileError, what);
}

char alignLetter(int align)
{
    switch (align) {
    case 1:
        return 'c';
    case 2:
        return 'r';
    default:
        return 'l';
    }
}

std::string number(int value)
{
    return std::to_string(value);
}

}

COrvinFile::COrvinFile() : m_figureFontName(platform::sjis::fromUtf8(u8"ＭＳ 明朝")) {}

COrvinFile::~COrvinFile()
{
    if (m_file)
        std::fclose(m_file);
}

void COrvinFile::SetFonts(const _orvinfont &title, const _orvinfont &text, const _orvinfont &table,
                          const _orvinfont &equation)
{
    m_titleFont = title;
    m_textFont = text;
    m_tableFont = table;
    m_equationFont = equation;
}

//----- folders

std::string COrvinFile::AddBackslash(const std::string &path)
{
    if (!path.empty() && platform::path::isSeparator(path, path.size() - 1))
        return path;
    return path + '\\';
}

std::string COrvinFile::GetProgramFolder()
{
    std::string folder;
    // applicationDirPath needs a living QCoreApplication; a program without one uses the Linux
    // link to its own executable.
    if (QCoreApplication::instance()) {
        folder = QCoreApplication::applicationDirPath().toStdString();
    } else {
        std::error_code ec;
        // With the error_code overload a failed read returns an empty path instead of throwing,
        // and the empty folder becomes "." below.
        folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
    }
    if (folder.empty())
        folder = ".";
    std::string cp932 = platform::path::fromOsName(folder);
    if (cp932.empty() || !platform::path::isSeparator(cp932, cp932.size() - 1))
        cp932 += '/';
    return cp932;
}

std::string COrvinFile::GetFolder() const
{
    return m_folder.empty() ? GetProgramFolder() : AddBackslash(m_folder);
}

//----- file

std::string COrvinFile::OpenInFolder(const std::string &name)
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    const std::string path = GetFolder() + name;
    m_file = platform::path::openFile(path, "wb");
    // On failure m_file stays null and m_path keeps its former value, so IsOpen is false and the
    // next WriteString raises.
    if (!m_file)
        return std::string();
    m_path = path;
    return path;
}

void COrvinFile::Close()
{
    if (!m_file)
        return;
    std::FILE *file = m_file;
    // Cleared before anything can throw, so the writer counts as closed even on failure and the
    // destructor does not close the stream a second time.
    m_file = nullptr;
    // The error flag has to be read while the stream still exists. In the condition below fclose
    // stands first so that it runs even after a failed write.
    const bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || failed)
        fileError("cannot write " + platform::sjis::toUtf8(m_path));
}

void COrvinFile::WriteString(std::string_view text)
{
    if (!m_file)
        fileError("no report file is open");
    std::string bytes;
    bytes.reserve(text.size() + 8);
    // A byte-wise scan is enough, since no CP932 trail byte equals 0x0A. The file is opened in
    // binary mode, so this is the only line end conversion; text that already holds CR LF would
    // come out as CR CR LF.
    for (char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        fileError("cannot write " + platform::sjis::toUtf8(m_path));
}

void COrvinFile::WriteLine(std::string_view line)
{
    std::string text(line);
    text += '\n';
    WriteString(text);
}

//----- lines

std::string COrvinFile::AttributeList(const _orvinfont &font, int leftMargin) const
{
    std::string list;
    if (!font.Name.empty())
        list += "Name=" + font.Name + ";";
    // The size is tested in whole tenths: 0.05 gives 0.5, cut to 0, and the key is left out, while
    // 10.0 gives 100 and is written as "FontSize=10.0;".
    if (static_cast<long long>(font.FontSize * 10) != 0)
        list += PrintDoubles("FontSize=%.1lf;", &font.FontSize, 1);
    list += PrintDoubles("Scale=%.1lf;", &font.Scale, 1);
    if (font.ExternalLeading > 0)
        list += "ExternalLeading=" + number(font.ExternalLeading) + ";";
    list += "LeftMargin=" + number(leftMargin) + ";";
    return list;
}

void COrvinFile::WriteTitle(int level, const std::string &text)
{
    WriteLine("@Title;" + AttributeList(m_titleFont, 0) + "UnderLine=" + number(m_titleFont.UnderLine) +
              ";Section=" + number(level) + ";Text=" + text + ";");
}

void COrvinFile::WriteText(int leftMargin, const std::string &text)
{
    WriteLine("@Font;" + AttributeList(m_textFont, leftMargin) + "UnderLine=" + number(m_textFont.UnderLine) +
              ";Text=" + text);
}

void COrvinFile::WriteBlankLines(int n)
{
    // Each blank line is a full @Font command with empty text, so it carries the text font's
    // attributes.
    for (int i = 0; i < n; ++i)
        WriteText(0, std::string());
}

void COrvinFile::WriteEquation(int leftMargin, const std::string &equation)
{
    WriteLine("@equation_Begin;" + AttributeList(m_equationFont, leftMargin));
    WriteLine(equation);
    WriteLine("@equation_End");
}

void COrvinFile::WritePageBreak(int n)
{
    for (int i = 0; i < n; ++i)
        WriteString("@f;\n");
}

void COrvinFile::WriteRaw(const std::string &line)
{
    WriteLine(line);
}

void COrvinFile::WriteFigure(const std::string &fileName, int width, int leftMargin, int externalLeading)
{
    if (width == 0)
        return;
    std::string line = "@Grap=" + fileName + ";Width=" + number(width) + ";";
    if (leftMargin != 0)
        line += "LeftMargin=" + number(leftMargin) + ";";
    line += "FontName=" + m_figureFontName + ";ExternalLeading=" + number(externalLeading) + ";Align=center";
    WriteLine(line);
}

void COrvinFile::WriteImage(const std::string &fileName, int width, int height, int left, int top,
                            int externalLeading)
{
    std::string line = "@Grap=" + fileName + ";";
    if (width != 0)
        line += "Width=" + number(width) + ";";
    if (height != 0)
        line += "Height=" + number(height) + ";";
    if (left != 0)
        line += "Left=" + number(left) + ";";
    if (top != 0)
        line += "Top=" + number(top) + ";";
    line += "FontName=" + m_figureFontName + ";ExternalLeading=" + number(externalLeading) + ";Align=center";
    WriteLine(line);
}

//----- table

void COrvinFile::BeginTable(const int *widths, int columns, int rows)
{
    m_columns = std::max(columns, 0);
    m_rows = std::max(rows, 0);
    m_cells.assign(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), _celldata());
    if (m_cells.empty())
        return;
    for (int c = 0; c < m_columns; ++c)
        CellAt(c, 0)->width = widths ? widths[c] : 0;
    // The bottom and left edges are set here, so callers draw inner rules only and start their
    // loops at 1.
    for (int c = 0; c < m_columns; ++c)
        CellAt(c, m_rows - 1)->bottomRule = 1;
    for (int r = 0; r < m_rows; ++r)
        CellAt(0, r)->leftRule = 1;
}

void COrvinFile::BeginTable(const std::vector<int> &widths, int rows)
{
    BeginTable(widths.data(), static_cast<int>(widths.size()), rows);
}

_celldata *COrvinFile::CellAt(int column, int row)
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return nullptr;
    // Cells lie row by row: in a table of 5 columns, column 2 of row 1 is element 1 * 5 + 2 = 7.
    return &m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)];
}

const _celldata *COrvinFile::Cell(int column, int row) const
{
    return const_cast<COrvinFile *>(this)->CellAt(column, row);
}

void COrvinFile::DrawVerticalRule(int column, int firstRow, int endRow)
{
    if (firstRow == -1)
        firstRow = 0;
    if (endRow == -1)
        endRow = m_rows;
    // The range is clipped after -1 has been resolved, and a column outside the table finds no
    // cell, so an oversized request draws what fits.
    for (int r = std::max(firstRow, 0); r < std::min(endRow, m_rows); ++r)
        if (_celldata *cell = CellAt(column, r))
            cell->leftRule = 1;
}

void COrvinFile::DrawHorizontalRule(int row, int firstColumn, int endColumn)
{
    // Row 0 is the table's top edge, which the viewer always draws.
    if (row <= 0)
        return;
    if (firstColumn == -1)
        firstColumn = 0;
    if (endColumn == -1)
        endColumn = m_columns;
    // The rule above a row is stored as the bottom rule of the row before it; row == m_rows
    // therefore addresses the lower edge.
    for (int c = std::max(firstColumn, 0); c < std::min(endColumn, m_columns); ++c)
        if (_celldata *cell = CellAt(c, row - 1))
            cell->bottomRule = 1;
}

void COrvinFile::SetCell(int column, int row, const std::string &text, int align, int endColumn, int endRow)
{
    _celldata *cell = CellAt(column, row);
    if (!cell)
        return;
    cell->text = text;
    cell->align = align;
    // A span ends at the table's edge.
    if (endColumn > column)
        cell->columnSpan = std::min(endColumn, m_columns - 1) - column + 1;
    if (endRow > row)
        cell->rowSpan = std::min(endRow, m_rows - 1) - row + 1;
}

void COrvinFile::WriteTable(int leftMargin)
{
    WriteLine("@Chart_Begin;" + AttributeList(m_tableFont, leftMargin) +
              "VAlign=center;TableBorder=0.4;CellBorder=0.4;");

    std::string columns = "Column=" + number(m_columns) + ";";
    for (int c = 0; c < m_columns; ++c)
        columns += number(CellAt(c, 0)->width) + ";";
    columns += "Switch=4;";
    WriteLine(columns);

    for (int r = 0; r < m_rows; ++r) {
        // Edges are numbered within the row, 2c for the left rule and 2c + 1 for the bottom rule
        // of column c, and only those not drawn are listed: no left rule in column 1 and no bottom
        // rule in column 2 give "4,2,5;".
        std::string line = "4";
        for (int c = 0; c < m_columns; ++c) {
            const _celldata *cell = CellAt(c, r);
            if (!cell->leftRule)
                line += "," + number(2 * c);
            if (!cell->bottomRule)
                line += "," + number(2 * c + 1);
        }
        line += ";";
        for (int c = 0; c < m_columns; ++c) {
            const _celldata *cell = CellAt(c, r);
            // A cell without text still adds its ";", so the cells after it keep their column.
            // Centred text "A" is written as "A@c", over two columns as "A@2c", over two rows as
            // "A@c/2" and over both as "A@2c/2".
            if (!cell->text.empty()) {
                const char a = alignLetter(cell->align);
                line += cell->text;
                if (cell->columnSpan > 1 && cell->rowSpan != 0)
                    line += "@" + number(cell->columnSpan) + a + "/" + number(cell->rowSpan);
                else if (cell->columnSpan > 1)
                    line += "@" + number(cell->columnSpan) + a;
                else if (cell->rowSpan > 1)
                    line += std::string("@") + a + "/" + number(cell->rowSpan);
                else
                    line += std::string("@") + a;
            }
            line += ";";
        }
        WriteLine(line);
    }
    WriteLine("@Chart_End;");
}
