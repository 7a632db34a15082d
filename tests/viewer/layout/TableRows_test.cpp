/*
 * Checks how a table in a report source becomes finished rows: fields are split, data lines are
 * poured into template rows, borders are added and an end row closes the list. Tests that look up
 * files use the TableRowsTest fixture, which installs a host whose folders point at the test data;
 * tests on plain strings need no host. Data tests share kTemplates and expectedRowsOfFixture(), so
 * a change to either, or to the data file behind them, affects several tests at once.
 */
#include "viewer/report/Helpers.h"
#include "viewer/layout/LayoutTableFit.h"
#include "viewer/layout/TableRows.h"

#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::sjis::fromUtf8;

// Reports live in the fixture folder, so data file names resolve there.
class FixtureHost : public IHelperHost {
public:
    std::string sourceFolder() const override { return TestPaths::fixture("tables"); }
    std::string settingsFolder() const override { return TestPaths::fixture("none") + "/"; }
    int defaultCharHeight() const override { return 15; }
    bool hasMainWindow() const override { return false; }
    void setStatusPaneText(int, const std::string &) override {}
    std::string loadResourceString(unsigned) const override { return {}; }
};

class TableRowsTest : public ::testing::Test {
protected:
    void SetUp() override { SetHelperHost(&m_host); }
    // The helpers were handed a pointer to m_host, so it has to be withdrawn before the fixture
    // object is destroyed.
    void TearDown() override { SetHelperHost(nullptr); }
    FixtureHost m_host;
};

std::vector<std::string> fields(const std::string &line, int count)
{
    std::vector<std::string> out;
    // Field numbers start at 1. Asking for more fields than the line has gives empty strings,
    // which the short cases below rely on.
    for (int i = 1; i <= count; ++i)
        out.push_back(GetCommaField(line, i));
    return out;
}

std::vector<std::string> strings(const std::vector<CMyString> &rows)
{
    return {rows.begin(), rows.end()};
}

TEST(CommaFieldTest, QuotedAndPlainFields)
{
    using V = std::vector<std::string>;
    // Blanks around a plain field go, those inside quotes stay, and a doubled quote inside quotes
    // stands for one. Quotes count only when the closing one is followed by the field's end;
    // otherwise the field is read as plain text, quotes included.
    const struct {
        std::string line;
        V expected;
    } cases[] = {
        {"12,\"a,b\",\"say \"\"hi\"\"\"\n", {"12", "a,b", "say \"hi\""}},
        {" x , y\n", {"x", "y", ""}},
        {"x,\n", {"x", "", ""}},
        {"\n", {"", "", ""}},
        {"\" a \" , b", {" a ", "b", ""}},          // a quoted field keeps its blanks
        {"\"\",z", {"", "z", ""}},
        {"\"x\"y,z", {"\"x\"y", "z", ""}},           // a quote inside is literal
        {"\"open,end\n", {"\"open", "end", ""}},     // unterminated: read unquoted
        {"\"", {"\"", "", ""}},                      // a lone quote is a plain field
    };
    for (const auto &c : cases)
        EXPECT_EQ(fields(c.line, 3), c.expected) << c.line;

    std::string line = "\"a,b\"  ,rest,more";
    EXPECT_EQ(TakeCommaField(line), "a,b");
    // Taking a field also removes the blanks after its closing quote and the comma, so the next
    // call starts at the next field.
    EXPECT_EQ(line, "rest,more");
    line = "  \"last\"  \n";
    EXPECT_EQ(TakeCommaField(line), "last");
    // After the last field the line end is consumed too, so an empty string tells a loop that
    // nothing is left.
    EXPECT_EQ(line, "");
}

TEST(CommaFieldTest, DoubleByteTextWithBackslashTrailBytes)
{
    // "表" and "ソ" end in 0x5C; neither byte may end or escape the field.
    const std::string line = fromUtf8(u8"\"表,ソ\",ソ表,\"\"\"表\"\"\"\n");
    EXPECT_EQ(GetCommaField(line, 1), fromUtf8(u8"表,ソ"));
    EXPECT_EQ(GetCommaField(line, 2), fromUtf8(u8"ソ表"));
    // The outer quotes delimit the field and each doubled pair inside gives one, so the quotes
    // around the character are part of the value.
    EXPECT_EQ(GetCommaField(line, 3), fromUtf8(u8"\"表\""));
}

TEST(SemicolonFieldTest, FieldsTrimmedAndLastRepeated)
{
    // The closing semicolon opens a fourth, empty field. Since the last field is repeated for
    // higher numbers, field 9 is empty here, while "x;y" gives "y" for field 5.
    const std::string row = "0; a ;@c\t;\n";
    EXPECT_EQ(GetSemicolonField(row, 1), "0");
    EXPECT_EQ(GetSemicolonField(row, 2), "a");
    EXPECT_EQ(GetSemicolonField(row, 3), "@c");
    EXPECT_EQ(GetSemicolonField(row, 4), "");
    EXPECT_EQ(GetSemicolonField(row, 9), ""); // fewer fields: the last one
    EXPECT_EQ(GetSemicolonField("x;y", 5), "y");
    EXPECT_EQ(GetSemicolonField("only\n", 3), "only");
}

TEST(WidthListTest, IndexesAndWidths)
{
    // The items "x", the empty one and ":2" have no usable index and are skipped. Widths stay
    // text, so "2.0" is not reduced to "2".
    const auto widths = ParseWidthList("0:0.5,3:1.0,x,:2,3:2.0,12:0.25");
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_EQ(widths.at(0), "0.5");
    EXPECT_EQ(widths.at(3), "2.0"); // the later item wins
    EXPECT_EQ(widths.at(12), "0.25");
    EXPECT_TRUE(ParseWidthList("").empty());
}

TEST(ChartKeysTest, KeysDefaultsAndPositionMode)
{
    // Keys that begin alike must be kept apart: Left from LeftMargin, Top from the rest, Caption
    // from CaptionPos. The second argument is the external leading used when the line gives none:
    // 6 here from the key, 3 for the bare command below.
    const ChartKeys k = ReadChartKeys(
        "@Chart_Begin;FontName=F;Scale=1.5;Size=9;FontSize=12;Paging=2;Header=1;CSV=a.csv;Caption=C@c;"
        "CaptionPos=bottom;SplitLine=1;HBorder=0:1;Left=10.5;Top=+3;LeftMargin=4;NextPos=1;ExternalLeading=6;\n",
        3);
    EXPECT_EQ(k.faceName, "F");
    EXPECT_FLOAT_EQ(k.scale, 1.5f);
    EXPECT_EQ(k.fontSize, 12);
    EXPECT_EQ(k.paging, 2);
    EXPECT_EQ(k.header, 1);
    EXPECT_EQ(k.csv, "a.csv");
    EXPECT_EQ(k.caption, "C@c");
    EXPECT_EQ(k.captionPos, "bottom");
    EXPECT_EQ(k.splitLine, 1);
    EXPECT_EQ(k.hBorder, "0:1");
    EXPECT_TRUE(k.hasLeft);
    EXPECT_DOUBLE_EQ(k.left, 10.5);
    EXPECT_TRUE(k.hasTop);
    // The sign makes the difference: "+3" is an offset, while a plain number is a position.
    EXPECT_TRUE(k.topIsRelative());
    EXPECT_EQ(k.leftMargin, 4);
    EXPECT_EQ(k.nextPos, 1);
    EXPECT_EQ(k.externalLeading, 6);

    const ChartKeys d = ReadChartKeys("@Chart_Begin;\n", 3);
    EXPECT_EQ(d.externalLeading, 3);
    EXPECT_EQ(d.fontSize, 0);
    EXPECT_FLOAT_EQ(d.scale, 1);
    EXPECT_FALSE(d.hasCaption());
    EXPECT_TRUE(d.topIsRelative()); // absent counts as relative 0

    // A signed Top, or a signed Left beside a plain Top, gives 3; a single unsigned Top or Left
    // gives 2. LeftMargin does not count as a position, so it alone gives 1.
    EXPECT_EQ(ChartPositionMode("@Chart_Begin;Top=-2;"), 3);
    EXPECT_EQ(ChartPositionMode("@Chart_Begin;Left=+2;Top=5;"), 3);
    EXPECT_EQ(ChartPositionMode("@Chart_Begin;Top=5;"), 2);
    EXPECT_EQ(ChartPositionMode("@Chart_Begin;Left=5;"), 2);
    EXPECT_EQ(ChartPositionMode("@Chart_Begin;LeftMargin=5;"), 1);
}

TEST(ChartColumnsTest, ColumnCountBoundedByTheWorkFile)
{
    EXPECT_EQ(ChartColumnCount("Column=3;10;10;10;Switch=0;\n"), 3);
    EXPECT_EQ(ChartColumnCount("Column=99;"), 99);
    // The count is held between 0 and kMaxTableColumns: 150 is cut to the limit, -4 and a missing
    // key give 0.
    EXPECT_EQ(ChartColumnCount("Column=150;"), kMaxTableColumns);
    EXPECT_EQ(ChartColumnCount("Column=-4;"), 0);
    EXPECT_EQ(ChartColumnCount("Switch=0;"), 0);
}

// The first row serves as the header template, the other two take turns for the data. What follows
// "@" in a cell is completed with defaults: "@c" becomes "@1c/1b", "@2" becomes "@2c/1b" and "@/t"
// becomes "@1c/1t".
const std::vector<CMyString> kTemplates = {"H;@c;;@c\n", "A;;@r;@2\n", "B;@/t;;\n"};

std::vector<std::string> expectedRowsOfFixture()
{
    // A cell whose template is empty gets "@1r/1b" when its value is a number, as 12 and -1,200
    // do, and no suffix when it is text, as y does. Empty values keep the template's suffix.
    return {
        fromUtf8(u8"H;番号@1c/1b;表,ソ;3.5@1c/1b;\n"),
        "A;12@1r/1b;a,b@1r/1b;say \"hi\"@2c/1b;\n",
        "B;x@1c/1t;y;;\n",
        "A;-1,200@1r/1b;abc@1r/1b;@2c/1b;\n",
    };
}

TEST_F(TableRowsTest, DataFileRowsThroughTemplateSuffixes)
{
    // CR LF and LF line ends give the same rows; the header template serves
    // the first line, then the data templates in turn (A, B, A).
    for (const char *name : {"rows.csv", "rows_lf.csv"}) {
        // A new list for each file keeps the rows of the first from counting for the second.
        std::vector<CMyString> rows;
        ASSERT_TRUE(FillRowsFromData(TestPaths::fixture(std::string("tables/") + name), kTemplates, 1, 3, rows))
            << name;
        EXPECT_EQ(strings(rows), expectedRowsOfFixture()) << name;
    }
}

TEST_F(TableRowsTest, ColumnsBeyondTheFieldsAndTheLimit)
{
    std::vector<CMyString> rows;
    ASSERT_TRUE(FillRowsFromData(TestPaths::fixture("tables/wide.csv"), {"0;@c\n"}, 0, 5, rows));
    ASSERT_EQ(rows.size(), 1u);
    // Missing fields give empty cells; the template's last cell repeats.
    EXPECT_EQ(rows[0], "0;1@1c/1b;2@1c/1b;3@1c/1b;@1c/1b;@1c/1b;\n");

    rows.clear();
    ASSERT_TRUE(FillRowsFromData(TestPaths::fixture("tables/wide.csv"), {"0;\n"}, 0, 1000, rows));
    ASSERT_EQ(rows.size(), 1u);
    // One semicolon closes the leading "0" and one closes each column, so the total shows that
    // 1000 requested columns were cut to the limit.
    EXPECT_EQ(std::count(rows[0].begin(), rows[0].end(), ';'), 1 + kMaxTableColumns);
    EXPECT_EQ(rows[0].substr(0, 19), "0;1@1r/1b;2@1r/1b;3");
}

TEST_F(TableRowsTest, PreparedRowsFromTheCommandLine)
{
    // The name is resolved against the report's folder in another letter case.
    std::vector<std::string> rows(kTemplates.begin(), kTemplates.end());
    LayoutTableFit fit;
    fit.PrepareChartRows("@Chart_Begin;Header=1;CSV=ROWS.CSV;HBorder=0:0.5,2:1.0;\n", "Column=3;1;1;1;Switch=0;\n", 1,
                         rows);
    std::vector<std::string> expected = expectedRowsOfFixture();
    // Border index 0 is the top of the first row, and index n the bottom of row n. So 0:0.5 marks
    // the header row and 2:1.0 the row below it.
    expected[0] = fromUtf8(u8"H;番号@1c/1b;表,ソ;3.5@1c/1b;@T=0.5;\n");
    expected[1] = "A;12@1r/1b;a,b@1r/1b;say \"hi\"@2c/1b;@B=1.0;\n";
    expected.push_back("@Chart_End\n");
    EXPECT_EQ(rows, expected);
}

TEST_F(TableRowsTest, DataFileInADoubleByteFolderWithBackslashes)
{
    // "表" ends in 0x5C, right before the "\\" that separates the folder.
    std::vector<std::string> rows(kTemplates.begin(), kTemplates.end());
    LayoutTableFit().PrepareChartRows(fromUtf8(u8"@Chart_Begin;Header=1;CSV=表\\ROWS.csv;\n"), "Column=3;\n", 1, rows);
    std::vector<std::string> expected = expectedRowsOfFixture();
    expected.push_back("@Chart_End\n");
    EXPECT_EQ(rows, expected);
}

TEST_F(TableRowsTest, MissingDataFileKeepsTheTemplates)
{
    std::vector<CMyString> rows = kTemplates;
    EXPECT_FALSE(FillRowsFromData(MakeAbsolutePath("nothere.csv"), kTemplates, 1, 3, rows));
    EXPECT_EQ(strings(rows), strings(kTemplates));

    std::vector<CMyString> prepared = kTemplates;
    // The result is the number of data templates: three rows less the one header row. The end row
    // is appended although no data was read.
    EXPECT_EQ(PrepareChartRowList("@Chart_Begin;Header=1;CSV=nothere.csv;\n", "Column=3;\n", 1, prepared), 2);
    std::vector<std::string> expected = strings(kTemplates);
    expected.push_back("@Chart_End\n");
    EXPECT_EQ(strings(prepared), expected);
}

TEST_F(TableRowsTest, NoTemplatesNoDataRows)
{
    std::vector<CMyString> rows;
    // The data file exists, but without a template there is no form for a row, so the call fails
    // and adds nothing.
    EXPECT_FALSE(FillRowsFromData(TestPaths::fixture("tables/rows.csv"), {}, 0, 3, rows));
    EXPECT_TRUE(rows.empty());
}

TEST(RowBordersTest, TopAndBottomBorders)
{
    std::vector<CMyString> rows = {"0;a;\n", "0;b;@&\n", "0;c;\n", "0;d"};
    // The first row takes both index 0 and index 1, top before bottom. Index 3 is not listed, so
    // the third row is unchanged, and in the second row the border goes in front of the "@&" mark.
    ApplyRowBorders(rows, "0:0.5,1:0.3,2:1,4:2", 0, 0, 4);
    EXPECT_EQ(strings(rows), (std::vector<std::string>{"0;a;@T=0.5;@B=0.3;\n", "0;b;@B=1;@&\n", "0;c;\n",
                                                       "0;@B=2;d"}));
    // Only the first row takes the top border.
    rows = {"0;a;\n", "0;b;\n"};
    ApplyRowBorders(rows, "0:0.5", 0, 0, 2);
    EXPECT_EQ(strings(rows), (std::vector<std::string>{"0;a;@T=0.5;\n", "0;b;\n"}));
}

TEST(RowBordersTest, PagingTwoRepeatsTheTemplateBorders)
{
    const std::vector<CMyString> made = {"H\n", "A\n", "B\n", "A\n", "B\n"};
    std::vector<CMyString> rows = made;
    // With 2 as the fourth argument, rows past the templates reuse the template's index. Row 4
    // with one header and two templates gives (4 - 1 - 1) % 2 + 2 = 2, so it gets the border of
    // row 2.
    ApplyRowBorders(rows, "1:9,2:1,3:2", 1, 2, 2);
    EXPECT_EQ(strings(rows), (std::vector<std::string>{"H@B=9;\n", "A@B=1;\n", "B@B=2;\n", "A@B=1;\n",
                                                       "B@B=2;\n"}));
    // Borders are inserted into the rows themselves, so the second run has to start from the
    // unmarked list.
    rows = made;
    ApplyRowBorders(rows, "1:9,2:1,3:2", 1, 0, 2);
    EXPECT_EQ(strings(rows), (std::vector<std::string>{"H@B=9;\n", "A@B=1;\n", "B@B=2;\n", "A\n", "B\n"}));
}

TEST(RowEndTest, InsertAndDropTheJoinMark)
{
    std::string row = "0;a;@&\n";
    InsertBeforeRowEnd(row, "@T=1;");
    EXPECT_EQ(row, "0;a;@T=1;@&\n");
    EXPECT_TRUE(DropRowJoin(row));
    EXPECT_EQ(row, "0;a;@T=1;\n");
    // The result tells whether a mark was there, so a second call reports false and leaves the row
    // alone.
    EXPECT_FALSE(DropRowJoin(row));
    std::string empty;
    InsertBeforeRowEnd(empty, "@B=1;");
    EXPECT_EQ(empty, "@B=1;");
}

TEST_F(TableRowsTest, ReadingATableFromTheSource)
{
    SourceLineReader in;
    ASSERT_TRUE(in.openBytes("Column=1;4;Switch=0;\r\nA;@c\r\nB;x\r\n@Chart_End\r\nafter\r\n"));
    // The reader must stand on the Column line, just after the command. Template A is used once as
    // the header and B for the four data rows that follow, while dataTemplates still counts the
    // single template.
    const ChartTable t = ReadChartTable("@Chart_Begin;Header=1;CSV=pattern.csv;HBorder=1:0.5;", in, 2);
    EXPECT_EQ(t.commandLine, "@Chart_Begin;Header=1;CSV=pattern.csv;HBorder=1:0.5;\n");
    EXPECT_EQ(t.columnLine, "Column=1;4;Switch=0;\n");
    EXPECT_EQ(t.header, 1);
    EXPECT_EQ(t.dataTemplates, 1);
    EXPECT_EQ(strings(t.rows), (std::vector<std::string>{"A;1@1c/1b;@B=0.5;\n", "B;2@1r/1b;\n", "B;3@1r/1b;\n",
                                                         "B;4@1r/1b;\n", "B;5@1r/1b;\n", "@Chart_End\n"}));
    std::string next;
    // Reading stops right after the end row, so the reader can go on with the text behind the
    // table.
    ASSERT_TRUE(in.readLine(next));
    EXPECT_EQ(next, "after\n");

    // A table without rows leaves only its end row; the end of the input
    // ends the rows as well.
    SourceLineReader none;
    ASSERT_TRUE(none.openBytes("Column=1;\n@Chart_End\n"));
    // empty() looks past the end row, so a table that holds nothing else counts as empty.
    EXPECT_TRUE(ReadChartTable("@Chart_Begin;\n", none, 0).empty());
    SourceLineReader cut;
    ASSERT_TRUE(cut.openBytes("Column=1;\nA;1"));
    const ChartTable c = ReadChartTable("@Chart_Begin;\n", cut, 0);
    // A row cut off by the end of the input still gets its line end, and the missing end row is
    // added.
    EXPECT_EQ(strings(c.rows), (std::vector<std::string>{"A;1\n", "@Chart_End\n"}));
}

} // namespace
