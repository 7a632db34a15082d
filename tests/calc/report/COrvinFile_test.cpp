/*
 * Runs the report writer COrvinFile through real files in temporary folders and checks the bytes
 * it leaves, and calls its static formatters directly. The helper written() sets the fonts, opens
 * a file, lets a test body write to it, closes it and returns the contents, which are compared
 * with a golden file or a literal. Table tests follow the order the writer needs: BeginTable, then
 * rules and cells, then WriteTable. The formatter tests cover rounding, conversions that do not
 * fit the argument, independence from the process locale, and how long a returned reference keeps
 * its value.
 */
#include "calc/report/COrvinFile.h"

#include "platform/archive/Archive.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

using platform::sjis::sj;

// The fonts every report uses.
void setReportFonts(COrvinFile &file)
{
    _orvinfont title;
    title.Name = sj(u8"ＭＳ ゴシック");
    title.FontSize = 10.0;
    title.ExternalLeading = 5;
    // The copy carries size 10.0 and leading 5 over to the text font, so the two differ only in
    // their face.
    _orvinfont text = title;
    text.Name = sj(u8"ＭＳ 明朝");
    file.SetFonts(title, text, text, text);
}

// Opens a report file in a fresh folder with the report's fonts.
std::string openReport(COrvinFile &file, const std::string &name = "r.out")
{
    setReportFonts(file);
    // The folder has to be set before the file is opened, because OpenInFolder joins the name to
    // it. An empty result means that the open failed.
    file.SetFolder(TestPaths::freshFolder("orvinfile"));
    return file.OpenInFolder(name);
}

// Runs body on an open report file and returns the bytes written.
template <typename Body> std::string written(Body body)
{
    COrvinFile file;
    const std::string path = openReport(file);
    // EXPECT, not ASSERT: a gtest ASSERT returns without a value, which does not compile in a
    // function that returns a string.
    EXPECT_FALSE(path.empty());
    body(file);
    // Output is buffered, so the file must be closed before its bytes are read back.
    file.Close();
    // The returned path is in the report's own form, Shift-JIS with backslashes, and is converted
    // before the system opens it.
    return TestPaths::readBytes(platform::path::toOsName(path));
}

TEST(COrvinFile, LinesMatchTheGoldenFile)
{
    const std::string bytes = written([](COrvinFile &f) {
        f.WriteTitle(1, sj(u8"設計条件"));
        f.WriteTitle(2, sj(u8"単位体積重量"));
        f.WriteText(6, sj(u8"鉄筋コンクリートの単位体積重量     γ@_{c} = ") + COrvinFile::FormatReal("%5.2f", 24.5) +
                           " " + sj(u8"kN/m@^{3}"));
        f.WriteBlankLines(2);
        f.WriteEquation(10, sj(u8"|e|≦@frac{B}{") + COrvinFile::IntText(6) + "}");
        f.WritePageBreak(2);
        f.WriteRaw(COrvinFile::FormatInt("@f;RemainLine=%d;", 12));
        f.WriteFigure("ZuChap1_5.dxf", 27, 10, 6);
        f.WriteFigure("none.dxf", 0, 10, 6);
        f.WriteFigure("ZuChap2_1.dxf", 17, 0, 6);
        f.WriteImage("Graph.bmp", 160, 200, 0, 0, 6);
        f.WriteImage("a.bmp", 0, 50, 3, 4, 0);
        f.WriteText(3, sj(u8"表示ソ能"));
        f.WriteString(sj(u8"@Contents_Begin;FontName=ＭＳ ゴシック;FontSize=12.0;\n@Head=目　次;\n@Contents_End;\n"));
    });
    TestPaths::regenerateGolden("report/lines.OUT", bytes);
    EXPECT_EQ(bytes, TestPaths::readBytes(TestPaths::fixture("report/lines.OUT")));
}

TEST(COrvinFile, TablesMatchTheGoldenFile)
{
    const std::string bytes = written([](COrvinFile &f) {
        // The worked table: rules left of columns 1 and 2, under row 0.
        const int widths[] = {6, 15, 15};
        // The arguments are widths, column count and row count. In the calls that follow, a cell
        // is addressed by column first, then row.
        f.BeginTable(widths, 3, 3);
        f.DrawVerticalRule(1, -1, -1);
        f.DrawVerticalRule(2, -1, -1);
        // Horizontal rule n lies on the edge above row n, so 1 is the line between rows 0 and 1.
        // The two -1 arguments set no limit on its extent.
        f.DrawHorizontalRule(1, -1, -1);
        f.SetCell(0, 0, "No", 1, -1, -1);
        f.SetCell(1, 0, sj(u8"名称"), 1, -1, -1);
        f.SetCell(2, 0, sj(u8"値"), 1, -1, -1);
        f.SetCell(0, 1, "1", 1, -1, -1);
        f.SetCell(1, 1, "A", 0, -1, -1);
        f.SetCell(2, 1, "1.00", 2, -1, -1);
        f.SetCell(0, 2, "2", 1, -1, -1);
        f.WriteTable(6);

        // Spans and partial rules.
        f.BeginTable(std::vector<int>{5, 5, 5, 5}, 3);
        // The last two arguments of a rule limit its extent, with -1 leaving that end open: rule 2
        // starts at row 1, rule 3 has an explicit end of 2.
        f.DrawVerticalRule(1, -1, -1);
        f.DrawVerticalRule(2, 1, -1);
        f.DrawVerticalRule(3, -1, 2);
        f.DrawHorizontalRule(0, -1, -1); // the top edge: nothing to turn on
        f.DrawHorizontalRule(1, 2, -1);
        f.DrawHorizontalRule(2, -1, -1);
        // The last two arguments are the last column and last row covered, not counts. From cell
        // (0, 0), 1 and 1 reach column 1 and row 1, a block of two by two; -1 asks for no span in
        // that direction.
        f.SetCell(0, 0, "A", 1, 1, 1);   // two columns, two rows, centred
        f.SetCell(2, 0, "B", 2, -1, 1);  // two rows, right
        f.SetCell(3, 0, "", 1, 3, 2);    // empty: only ";"
        f.SetCell(3, 1, "D", 2, 3, 1);   // own indexes: no span
        f.SetCell(0, 2, "C", 0, 3, -1);  // four columns
        f.WriteTable(0);

        // One column without any rule turned on.
        f.BeginTable(std::vector<int>{8}, 3);
        f.SetCell(0, 0, "a", 0, -1, -1);
        f.SetCell(0, 1, "b", 0, -1, -1);
        f.SetCell(0, 2, "c", 0, -1, -1);
        f.WriteTable(2);
    });
    TestPaths::regenerateGolden("report/tables.OUT", bytes);
    EXPECT_EQ(bytes, TestPaths::readBytes(TestPaths::fixture("report/tables.OUT")));
}

// Pins which font keys are written and which are left out. Name is dropped when empty and
// ExternalLeading when it is zero or negative, while Scale, LeftMargin and UnderLine appear in
// each case.
TEST(COrvinFile, FontAttributeKeys)
{
    struct Case {
        const char *name;
        // Sizes 0.04 and -0.09 give no FontSize key, but 0.1 does. The value itself decides, not
        // its rounded text, since -0.09 to one decimal would read -0.1.
        double size;
        // Scale does not round like FormatReal: 1.25 is an exact half and comes out as 1.2, where
        // FormatReal turns 5.05 into 5.1.
        double scale;
        int leading;
        int underline;
        const char *expected;
    } cases[] = {
        {"", 0.04, 1.0, 0, 0, "@Font;Scale=1.0;LeftMargin=4;UnderLine=0;Text=x\r\n"},
        {"", 0.1, 1.0, 0, 0, "@Font;FontSize=0.1;Scale=1.0;LeftMargin=4;UnderLine=0;Text=x\r\n"},
        {"", -0.09, 1.0, 0, 0, "@Font;Scale=1.0;LeftMargin=4;UnderLine=0;Text=x\r\n"},
        {"A", 10.5, 1.25, -3, 1, "@Font;Name=A;FontSize=10.5;Scale=1.2;LeftMargin=4;UnderLine=1;Text=x\r\n"},
        {"A", 9.0, 1.5, 1, 0, "@Font;Name=A;FontSize=9.0;Scale=1.5;ExternalLeading=1;LeftMargin=4;UnderLine=0;Text=x\r\n"},
    };
    for (const Case &c : cases) {
        const std::string bytes = written([&](COrvinFile &f) {
            _orvinfont font;
            font.Name = c.name;
            font.FontSize = c.size;
            font.Scale = c.scale;
            font.ExternalLeading = c.leading;
            font.UnderLine = c.underline;
            // Replaces the fonts that written() set before opening; the writer uses the fonts in
            // force when a line is written.
            f.SetFonts(font, font, font, font);
            f.WriteText(4, "x");
        });
        EXPECT_EQ(bytes, c.expected) << c.size;
    }
    // A fresh writer: no name, no size, scale 1.0, figure face "ＭＳ 明朝".
    COrvinFile fresh;
    EXPECT_TRUE(fresh.m_textFont.Name.empty());
    EXPECT_EQ(fresh.m_textFont.FontSize, 0);
    EXPECT_EQ(fresh.m_textFont.Scale, 1.0);
    EXPECT_EQ(fresh.m_figureFontName, sj(u8"ＭＳ 明朝"));
    EXPECT_EQ(fresh.ColumnCount(), 0);
    EXPECT_EQ(fresh.RowCount(), 0);
}

TEST(COrvinFile, TitleWithAnUnderlinedFontAndLevel)
{
    const std::string bytes = written([](COrvinFile &f) {
        _orvinfont title;
        title.UnderLine = 1;
        f.SetFonts(title, _orvinfont(), _orvinfont(), _orvinfont());
        f.WriteTitle(3, "T");
        // An empty raw line still writes its line end, which is the second CR LF in the expected
        // bytes. The title supplies the first, after its closing semicolon.
        f.WriteRaw("");
    });
    EXPECT_EQ(bytes, "@Title;Scale=1.0;LeftMargin=0;UnderLine=1;Section=3;Text=T;\r\n\r\n");
}

TEST(COrvinFile, FoldersAndBackslashes)
{
    EXPECT_EQ(COrvinFile::AddBackslash(""), "\\");
    EXPECT_EQ(COrvinFile::AddBackslash("C:\\a"), "C:\\a\\");
    EXPECT_EQ(COrvinFile::AddBackslash("C:\\a\\"), "C:\\a\\");
    // A forward slash at the end counts as a separator too, so nothing is added.
    EXPECT_EQ(COrvinFile::AddBackslash("/tmp/a/"), "/tmp/a/");
    // A folder ending in "表" (0x95 0x5C) still needs its separator.
    const std::string hyou = sj(u8"C:\\表");
    // The second byte of this character equals a backslash, so testing the last byte alone would
    // leave the separator out and join the file name to the folder name.
    EXPECT_EQ(COrvinFile::AddBackslash(hyou), hyou + "\\");

    const std::string program = COrvinFile::GetProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(program.back() == '/' || program.back() == '\\');
    EXPECT_TRUE(platform::path::isFolder(program));

    COrvinFile file;
    // Until SetFolder is called, the writer's folder is the program's own.
    EXPECT_EQ(file.GetFolder(), program);
    file.SetFolder("/tmp/x\\");
    EXPECT_EQ(file.GetFolder(), "/tmp/x\\");
    file.SetFolder("/tmp/x");
    EXPECT_EQ(file.GetFolder(), "/tmp/x\\");
}

TEST(COrvinFile, OpenInFolderCreatesTruncatesAndFails)
{
    const std::string folder = TestPaths::freshFolder("o");
    const std::string osName = folder + "/" + platform::sjis::toUtf8(sj(u8"表.out"));
    // The old contents are longer than the new line, so if the open did not truncate, a tail would
    // remain and the comparison with "x" and its line end would fail.
    TestPaths::writeBytes(osName, "old contents that must go");
    {
        COrvinFile file;
        file.SetFolder(platform::path::fromOsName(folder));
        const std::string path = file.OpenInFolder(sj(u8"表.out"));
        EXPECT_EQ(path, platform::path::fromOsName(folder) + "\\" + sj(u8"表.out"));
        ASSERT_TRUE(file.IsOpen());
        file.WriteRaw("x");
        file.Close();
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(TestPaths::readBytes(osName), "x\r\n");

    COrvinFile missing;
    missing.SetFolder(platform::path::fromOsName(folder + "/no/such/folder"));
    // A folder that does not exist is not created; the open reports failure by an empty path,
    // without throwing.
    EXPECT_EQ(missing.OpenInFolder("a.out"), "");
    EXPECT_FALSE(missing.IsOpen());
    // Writing without a file is a file error, not a silent loss.
    EXPECT_THROW(missing.WriteText(0, "lost"), platform::ArchiveException);
}

TEST(COrvinFile, AWriteThatFailsRaisesAFileError)
{
    // This Linux device accepts an open but fails writes as if the disk were full. Elsewhere the
    // test is skipped.
    if (!platform::path::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    COrvinFile file;
    file.SetFolder("/dev");
    ASSERT_FALSE(file.OpenInFolder("full").empty());
    // The stream buffers; the failure shows at the latest when the file is closed.
    bool thrown = false;
    try {
        // About two million characters. Wherever the buffer is first flushed, in this loop or in
        // Close, the exception lands in the same try block.
        for (int i = 0; i < 20000; ++i)
            file.WriteText(0, std::string(100, 'x'));
        file.Close();
    } catch (const platform::ArchiveException &e) {
        thrown = e.cause() == platform::ArchiveException::Cause::FileError;
    }
    EXPECT_TRUE(thrown);
}

TEST(COrvinFile, TableIndexesOutsideTheTableAreIgnored)
{
    COrvinFile f;
    // Two columns and two rows, so valid indexes are 0 and 1 both ways. No file is opened: a table
    // is built in memory.
    f.BeginTable(std::vector<int>{3, 4}, 2);
    f.SetCell(2, 0, "out", 0, -1, -1);
    f.SetCell(-1, 0, "out", 0, -1, -1);
    f.SetCell(0, 5, "out", 0, -1, -1);
    f.DrawVerticalRule(7, -1, -1);
    f.DrawHorizontalRule(9, -1, -1);
    // The range is cut to the table, rows 0 to 1, so both cells of column 1 get a left rule.
    f.DrawVerticalRule(1, -5, 99);
    // From column 1, row 0, the ends 9 and 9 are cut to 1 and 1. That leaves two rows and a single
    // column.
    f.SetCell(1, 0, "span", 1, 9, 9); // a span ends at the table's edge
    EXPECT_EQ(f.Cell(2, 0), nullptr);
    EXPECT_EQ(f.Cell(0, 2), nullptr);
    // ASSERT stops the test here, before the lines below would dereference a null cell.
    ASSERT_NE(f.Cell(1, 0), nullptr);
    EXPECT_EQ(f.Cell(1, 0)->leftRule, 1);
    EXPECT_EQ(f.Cell(1, 1)->leftRule, 1);
    EXPECT_EQ(f.Cell(1, 0)->rowSpan, 2);
    EXPECT_EQ(f.Cell(1, 0)->columnSpan, 1); // 1: no span
    EXPECT_EQ(f.Cell(0, 0)->width, 3);
    EXPECT_EQ(f.Cell(1, 0)->width, 4);
    // The last row has its bottom rule without any call having drawn it; row 0 has none.
    EXPECT_EQ(f.Cell(0, 1)->bottomRule, 1);
    EXPECT_EQ(f.Cell(0, 0)->bottomRule, 0);

    // BeginTable empties the previous table; a null width array gives 0 widths.
    f.BeginTable(nullptr, 2, 1);
    EXPECT_EQ(f.Cell(1, 0)->width, 0);
    EXPECT_TRUE(f.Cell(1, 0)->text.empty());
    // A negative column count is taken as zero, which leaves no cell to return.
    f.BeginTable(nullptr, -2, 3);
    EXPECT_EQ(f.ColumnCount(), 0);
    EXPECT_EQ(f.Cell(0, 0), nullptr);
}

struct FormatCase {
    const char *format;
    double value;
    // Null means that only the length of the result is checked.
    const char *expected;
};

void expectFormats()
{
    // Halves round away from zero, as if Bias had moved each value by 1e-10 first. The double
    // nearest 2.675 lies just below it and would print 2.67; after the shift it prints 2.68.
    // Negative zero is shifted upwards and loses its sign, while -0.0049 keeps its own and prints
    // -0.00.
    const FormatCase cases[] = {
        {"%.2lf", 0.0, "0.00"},
        {"%.2lf", -0.0, "0.00"},
        {"%.2lf", -0.0049, "-0.00"},
        {"%.2lf", 2.675, "2.68"},
        {"%.2lf", -2.675, "-2.68"},
        {"%.2lf", 1.005, "1.01"},
        {"%.3f", 0.0005, "0.001"},
        {"%.3f", -0.0005, "-0.001"},
        {"%.0f", 2.5, "3"},
        {"%.0f", -0.4, "-0"},
        {"%5.2f", 3.14159, " 3.14"},
        {"%6.3f", 12.3456, "12.346"},
        {"%4.0f", 240.0, " 240"},
        {"%5.1f", 24.0, " 24.0"},
        {"%3.0f", 999.0, "999"},
        {"%.2f", 1e20, "100000000000000000000.00"},
        {"%.1f", 1.23456789e300, nullptr},
        {"%e", 12345.678, "1.234568e+04"},
        {"%g", 0.5, "0.5"},
        {"x=%7.2f kN", -12.345, "x= -12.35 kN"},
        {"100%% %.1f", 5.05, "100% 5.1"},
        {"%d", 1.5, "%d"},     // not a real's conversion: shown as written
        {"%.2f %.2f", 1.0, "1.00 %.2f"}, // no second argument
        {"%", 1.0, "%"},
        {"%*d", 1.0, "%*d"},
    };
    for (const FormatCase &c : cases) {
        const std::string got = COrvinFile::FormatReal(c.format, c.value);
        // The null case, 1.23456789e300, has 301 digits before the point; the point and one
        // decimal make 303 characters.
        if (c.expected)
            EXPECT_EQ(got, c.expected) << c.format << " " << c.value;
        else
            EXPECT_EQ(got.size(), 301u + 2u) << c.format;
        // A comma would mean that the process locale's decimal separator had leaked into the text.
        EXPECT_EQ(got.find(','), std::string::npos) << got;
    }
    EXPECT_EQ(COrvinFile::Fixed2(0.0), "0.00");
    EXPECT_EQ(COrvinFile::Fixed2(-0.0049), "-0.00");
    EXPECT_EQ(COrvinFile::Fixed2(2.675), "2.68");
    EXPECT_EQ(COrvinFile::Fixed3(2.0005), "2.001");
    EXPECT_EQ(COrvinFile::Fixed3(-1234567.25), "-1234567.250");
    // Each argument is shifted on its own, so the negative zero prints without a sign.
    EXPECT_EQ(COrvinFile::FormatReal2("%5.3f + %5.3f", 1.5, -0.0), "1.500 + 0.000");
    EXPECT_EQ(COrvinFile::FormatReal3("%.1f/%.1f/%.1f", 0.05, 0.15, 0.25), "0.1/0.2/0.3");
    EXPECT_EQ(COrvinFile::FormatReal4("(%.0f,%.0f,%.0f,%.0f)", 0.5, 1.5, -0.5, -1.5), "(1,2,-1,-2)");
    EXPECT_EQ(COrvinFile::IntText(-42), "-42");
    EXPECT_EQ(COrvinFile::IntText(2147483647), "2147483647");
    EXPECT_EQ(COrvinFile::FormatInt("(%d) %s", 3), "(3) %s");
    EXPECT_EQ(COrvinFile::FormatInt("%ld", 7), "7");
    // The one argument goes to the first conversion; the later ones stay in the text as written.
    EXPECT_EQ(COrvinFile::FormatInt("%3d|%-3d|%03d", 5), "  5|%-3d|%03d");
    // The %s does not fit an integer, so it is copied and uses up no argument: 2 goes on to the
    // second %d.
    EXPECT_EQ(COrvinFile::FormatInt2("(%d) %s%d", 1, 2), "(1) %s2");
    EXPECT_EQ(COrvinFile::FormatInt2("%d-%x", 10, 255), "10-ff");
    EXPECT_EQ(COrvinFile::FormatStr("%-6s|", "ab"), "ab    |");
    EXPECT_EQ(COrvinFile::FormatStr("%s %s", "a"), "a %s");
    EXPECT_EQ(COrvinFile::FormatStr("[%s]", sj(u8"表")), "[" + sj(u8"表") + "]");
    EXPECT_EQ(COrvinFile::FormatStr("%.1f", "a"), "%.1f");
}

TEST(COrvinFileFormat, NumbersInTheCurrentLocale)
{
    expectFormats();
}

// The formatters print a decimal point whatever locale the process is in.
TEST(COrvinFileFormat, NumbersUnderGermanAndJapaneseLocales)
{
    // Copied into a string because later setlocale calls may overwrite the buffer this pointer
    // refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char *name : {"de_DE.UTF-8", "ja_JP.UTF-8"}) {
        // A locale that is not installed is passed over, so on some machines fewer locales are
        // tried.
        if (!std::setlocale(LC_ALL, name))
            continue;
        SCOPED_TRACE(name);
        expectFormats();
        const std::string bytes = written([](COrvinFile &f) {
            _orvinfont font;
            font.FontSize = 10.5;
            font.Scale = 1.5;
            f.SetFonts(font, font, font, font);
            f.WriteText(0, "");
        });
        EXPECT_EQ(bytes, "@Font;FontSize=10.5;Scale=1.5;LeftMargin=0;UnderLine=0;Text=\r\n");
    }
    // The checks above are all EXPECT, so a failed one does not leave the test before the locale
    // is restored.
    std::setlocale(LC_ALL, saved.c_str());
    std::setlocale(LC_NUMERIC, "C");
}

// The formatters return references into a ring of ten strings. A caller that needs a result for
// longer than that must copy it.
TEST(COrvinFileFormat, RingsKeepTenResults)
{
    const std::string *results[11];
    // Pointers are kept, not copies, so that reuse shows: the call with i = 10 writes into the
    // string that i = 0 returned.
    for (int i = 0; i < 11; ++i)
        results[i] = &COrvinFile::FormatReal("%.0f", i);
    // Ten results of one formatter can be used together ...
    for (int i = 1; i < 11; ++i)
        EXPECT_EQ(*results[i], std::to_string(i));
    // ... and the eleventh call reuses the string of the first.
    EXPECT_EQ(results[0], results[10]);
    EXPECT_EQ(*results[0], "10");

    // Each formatter has its own ring.
    const std::string &fixed = COrvinFile::Fixed2(1.0);
    // Twenty calls go round a ring of ten twice, so a ring shared with Fixed2 would have
    // overwritten the held result.
    for (int i = 0; i < 20; ++i)
        COrvinFile::Fixed3(i);
    EXPECT_EQ(fixed, "1.00");

    // A result may be formatted into the next call of the same formatter.
    const std::string &inner = COrvinFile::FormatStr("<%s>", "x");
    // The argument lives in the same ring, but the new result goes into another string, so the
    // input stays intact while it is read.
    EXPECT_EQ(COrvinFile::FormatStr("[%s]", inner), "[<x>]");
}

// Bias moves a value 1e-10 away from zero, and both zeros count as positive. At 1e20 neighbouring
// doubles are 16384 apart, so the shift is lost and the value comes back unchanged.
TEST(COrvinFileFormat, Bias)
{
    EXPECT_EQ(COrvinFile::Bias(0.0), 1e-10);
    EXPECT_EQ(COrvinFile::Bias(-0.0), 1e-10);
    EXPECT_EQ(COrvinFile::Bias(-1.0), -1.0 - 1e-10);
    EXPECT_EQ(COrvinFile::Bias(1e20), 1e20);
}

}
