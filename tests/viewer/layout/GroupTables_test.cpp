/*
 * Checks how a chart or a plain table ("Hyou") is placed within a group on one page, and the two
 * helpers that rewrite rule switches at a split. The fixture gives each call the same reader,
 * frame, state and continuation, and the text a call accepts arrives in queue through
 * frame.enqueue. A return of 1 means the table was taken, -1 that some or all of it goes to the
 * next page as described by continuation, and 0 that a chart was refused at the table limit.
 * Because state and queue outlive a call, tests that place several tables reset what they compare
 * in between.
 */
#include "viewer/layout/GroupTables.h"
#include "viewer/report/Helpers.h"

#include "platform/dc/LayoutDc.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using V = std::vector<std::string>;

// Offers the table fixtures as the source folder, where the charts with a CSV key look for their
// data. With no main window there is nothing to show status text in, so that call is empty.
class FixtureHost : public IHelperHost {
public:
    std::string sourceFolder() const override { return TestPaths::fixture("tables"); }
    std::string settingsFolder() const override { return TestPaths::fixture("none") + "/"; }
    int defaultCharHeight() const override { return 15; }
    bool hasMainWindow() const override { return false; }
    void setStatusPaneText(int, const std::string &) override {}
    std::string loadResourceString(unsigned) const override { return {}; }
};

class GroupTablesTest : public ::testing::Test {
protected:
    // Sets the numbers that the expected records are built from. usableHeight is a y position, not
    // an amount of room: with y at 10, a limit of 55 leaves 45 units. The default of 1000 is high
    // enough that a table splits only where a test lowers it.
    void SetUp() override
    {
        SetHelperHost(&m_host);
        frame.dc = &dc;
        frame.charWidth = 7;
        frame.margin = 20;
        frame.usableHeight = 1000;
        // Counts text rows already on the page as well: with 58 queued, two more reach the limit.
        frame.lineLimit = 60;
        frame.defaultLineHeight = 15;
        frame.defaultExternalLeading = 0;
        // The first value switches size reduction on, the second is the smallest percentage
        // allowed. At 50, a 13 high row may shrink to 6. Reduction is off unless a test sets {1,
        // 50}.
        frame.chart = {0, 50};
        // Writes the position as readable text so that a test can compare whole queue entries. The
        // "M|" prefix shows that the marker was asked for.
        frame.positionRecord = [](int x, int y, int h, int external, int interval, bool marker) {
            return std::string(marker ? "M|" : "") + "y=" + std::to_string(y) + ";x=" + std::to_string(x) +
                   ";height=" + std::to_string(h) + ";external=" + std::to_string(external) +
                   ";interval=" + std::to_string(interval);
        };
        frame.enqueue = [this](const std::string &text) { queue.push_back(text); };
        state.y = 10;
    }
    // The registered host is a member of this fixture, so the pointer has to be cleared before the
    // fixture is destroyed.
    void TearDown() override { SetHelperHost(nullptr); }

    // The command line is passed apart from the body because the reader starts at the line after
    // it. Opening the body replaces earlier input. The check is EXPECT_TRUE because gtest's ASSERT
    // macros need a function that returns void.
    int chart(const std::string &command, const std::string &body)
    {
        EXPECT_TRUE(input.openBytes(body));
        return AddChartToGroup(command, input, rows, frame, state, continuation);
    }
    // Takes no row list, unlike chart(): rows that were read but not placed come back as text in
    // continuation.keptRows, and later ones stay in the reader.
    int hyou(const std::string &command, const std::string &body)
    {
        EXPECT_TRUE(input.openBytes(body));
        return AddHyouToGroup(command, input, frame, state, continuation);
    }
    // Shows where a call left the reader, which tells whether it took too many or too few lines.
    std::string next()
    {
        std::string line;
        return input.readLine(line) ? line : "<end>";
    }

    FixtureHost m_host;
    platform::dc::LayoutDc dc;
    TableGroupFrame frame;
    TableGroupState state;
    TableContinuation continuation;
    SourceLineReader input;
    std::vector<CMyString> rows;
    V queue;
};

// 10 pt rows are 13 high; with ExternalLeading 2 the pitch is 15.
const std::string kChart = "@Chart_Begin;FontSize=10;Header=1;ExternalLeading=2;\n";
const std::string kColumns = "Column=1;4;Switch=0;\n";
// Command line, position record and column line form a single queue entry. x is 20, the frame's
// margin, because the command gives no position of its own.
const std::string kFirst = kChart + "M|y=10;x=20;height=13;external=0;interval=2\n" + kColumns;

TEST_F(GroupTablesTest, ChartTakenWhole)
{
    // The mark "@&" at the end of the third row is gone from the queued text.
    EXPECT_EQ(chart(kChart, kColumns + "H\n1\n2@&\n3\n@Chart_End\nafter\n"), 1);
    EXPECT_EQ(queue, (V{kFirst, "H\n", "1\n", "2\n", "3\n", "@Chart_End\n"}));
    // The header counts like any other row: four rows at pitch 15 move y from 10 to 70.
    EXPECT_EQ(state.y, 10 + 4 * 15);
    EXPECT_EQ(state.linesQueued, 0); // chart rows are not text lines
    EXPECT_EQ(state.tablesQueued, 1);
    EXPECT_EQ(state.positionMode, 1);
    EXPECT_EQ(rows.size(), 5u);
    EXPECT_EQ(next(), "after\n");
}

TEST_F(GroupTablesTest, ChartPlacedByLeftKeepsTheGroupY)
{
    EXPECT_EQ(chart("@Chart_Begin;FontSize=10;Left=10;\n", kColumns + "1\n@Chart_End\n"), 1);
    // Lengths in mm become hundredths of an inch, rounded: 10 mm is 39.37, so x is 39.
    EXPECT_EQ(queue[0], "@Chart_Begin;FontSize=10;Left=10;\nM|y=10;x=39;height=13;external=0;interval=0\n" + kColumns);
    EXPECT_EQ(state.y, 10);
    queue.clear();
    state.y = 10;
    EXPECT_EQ(chart("@Chart_Begin;FontSize=10;Top=+5;NextPos=1;LeftMargin=2;\n", kColumns + "1\n@Chart_End\n"), 1);
    // "Top=" without "Left" puts the table at x 0; 5 mm is 20 below the group y.
    EXPECT_EQ(queue[0], "@Chart_Begin;FontSize=10;Top=+5;NextPos=1;LeftMargin=2;\n"
                        "M|y=30;x=0;height=13;external=0;interval=0\n" +
                            kColumns);
    // With NextPos=1 the group goes on below the table. One row of 13 without extra leading takes
    // y from 30 to 43.
    EXPECT_EQ(state.y, 30 + 13);
    EXPECT_EQ(state.positionMode, 3);
}

TEST_F(GroupTablesTest, ChartSplitsWithoutReduction)
{
    frame.usableHeight = 55; // room for the header and two rows
    EXPECT_EQ(chart(kChart, kColumns + "H\n1\n2\n3\n@Chart_End\n"), -1);
    // A part that goes on is closed by "@Chart_End__New" in place of "@Chart_End".
    EXPECT_EQ(queue, (V{kFirst, "H\n", "1\n", "2\n", "@Chart_End__New\n"}));
    EXPECT_TRUE(continuation.pending);
    EXPECT_EQ(continuation.kind, 1);
    EXPECT_FALSE(continuation.wholeTable);
    // Indexes rows with the header included: "H" is 0, so the first row not placed, "3", has index
    // 3.
    EXPECT_EQ(continuation.resumeRow, 3u);
    EXPECT_EQ(rows[continuation.resumeRow], "3\n");
    EXPECT_EQ(continuation.headerText, "H\n"); // repeated on the next part
    EXPECT_EQ(continuation.header, 1);
    EXPECT_EQ(continuation.rowHeight, 13);
    EXPECT_EQ(continuation.externalLeading, 2);
    EXPECT_EQ(continuation.columnLine, kColumns);
    // A row may end exactly on the limit: 10 + 3 * 15 is 55. The next would end at 70.
    EXPECT_EQ(state.y, 55);
}

TEST_F(GroupTablesTest, ChartReducedToFit)
{
    frame.usableHeight = 55;
    frame.chart = {1, 50};
    EXPECT_EQ(chart(kChart, kColumns + "H\n1\n2\n3\n@Chart_End\n"), 1);
    // The third row fits at 50 % (6 high); the search then finds 8 (67 %).
    const std::string first = kChart + "M|y=10;x=20;height=8;external=0;interval=2\n" + kColumns;
    EXPECT_EQ(queue, (V{first, "H\n", "1\n", "2\n", "3\n", "@Chart_End\n"}));
    // The header still counts with its full pitch of 15, so the reduced rows start at 25. Three
    // rows of 8 + 2 end exactly at 55, while a height of 9 would end at 58.
    EXPECT_EQ(state.y, 25 + 3 * (8 + 2));
}

TEST_F(GroupTablesTest, ChartReductionUndoneWhenARowStillDoesNotFit)
{
    // The third row starts the reduction, the fourth needs 25 + 4 * 8 > 55.
    frame.usableHeight = 55;
    frame.chart = {1, 50};
    EXPECT_EQ(chart(kChart, kColumns + "H\n1\n2\n3\n4\n@Chart_End\n"), -1);
    // The same result as with reduction off: the record is back to height 13 and the split falls
    // before row "3". A part must not keep the reduced height once the reduction has failed to
    // save the table.
    EXPECT_EQ(queue, (V{kFirst, "H\n", "1\n", "2\n", "@Chart_End__New\n"}));
    EXPECT_EQ(continuation.resumeRow, 3u);
    EXPECT_EQ(continuation.rowHeight, 13);
}

TEST_F(GroupTablesTest, ChartMovedWholeOrByRepetitions)
{
    frame.usableHeight = 55;
    // Paging=1 allows no split. Nothing is queued, and y and the table count stay as they were, so
    // the table can be placed afresh on the next page.
    EXPECT_EQ(chart("@Chart_Begin;FontSize=10;Header=1;ExternalLeading=2;Paging=1;\n",
                    kColumns + "H\n1\n2\n3\n@Chart_End\n"),
              -1);
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(continuation.wholeTable);
    EXPECT_EQ(state.y, 10);
    EXPECT_EQ(state.tablesQueued, 0);

    // Two templates repeated from the data file (rows A B A B A): three
    // rows fit, the split goes back to the end of the last A B.
    queue.clear();
    // The limit of 55 has room for A B A. Cutting there would part the second A from its B, so the
    // split goes back one row.
    frame.usableHeight = 10 + 3 * 15;
    EXPECT_EQ(chart("@Chart_Begin;FontSize=10;ExternalLeading=2;Paging=2;CSV=pattern.csv;\n",
                    kColumns + "A;@c\nB;@c\n@Chart_End\n"),
              -1);
    EXPECT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue[1], "A;1@1c/1b;\n");
    EXPECT_EQ(queue[2], "B;2@1c/1b;\n");
    EXPECT_EQ(queue[3], "@Chart_End__New\n");
    // Index 2 is the second A, the row that fitted but was given back.
    EXPECT_EQ(continuation.resumeRow, 2u);
    EXPECT_EQ(state.y, 10 + 2 * 15);

    // Not even one repetition fits: the whole table moves.
    queue.clear();
    state.y = 10;
    // Room for one row only, while one repetition of A and B needs two.
    frame.usableHeight = 10 + 15;
    EXPECT_EQ(chart("@Chart_Begin;FontSize=10;ExternalLeading=2;Paging=2;CSV=pattern.csv;\n",
                    kColumns + "A;@c\nB;@c\n@Chart_End\n"),
              -1);
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(continuation.wholeTable);
}

TEST_F(GroupTablesTest, ChartSplitPartCaptionRulesAndBorders)
{
    // The caption takes the height of one row. Without ExternalLeading the pitch is 13, so the
    // limit is 49.
    frame.usableHeight = 10 + 3 * 13; // caption and two rows
    const std::string columns = "Column=2;4;4;Switch=4;\n";
    EXPECT_EQ(chart("@Chart_Begin;FontSize=10;Caption=T;SplitLine=1;\n",
                    columns + "0;a;b\n4,0,1,2,3;c;d@B=0.5;\n0;e;f\n@Chart_End\n"),
              -1);
    ASSERT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue[0].substr(0, queue[0].find('\n')), "@Chart_Begin;FontSize=10;Caption=T;SplitLine=1;");
    EXPECT_EQ(queue[2], "4,0,2;c;d@B=0.5;\n"); // bottom rules of the last row dropped
    // Overwriting the first letter leaves the next part without a "Caption" key, so a caption at
    // the top appears on the first part only.
    EXPECT_EQ(continuation.commandLine, "@Chart_Begin;FontSize=10;_aption=T;SplitLine=1;\n");
    // The bottom border of the last placed row, "@B=0.5;", is handed on as a top border for the
    // next part.
    EXPECT_EQ(continuation.pendingTopBorder, "@T=0.5;");
    // Both columns of this two-column table.
    EXPECT_EQ(continuation.columnList, "0;1;");
    EXPECT_EQ(continuation.resumeRow, 2u);

    queue.clear();
    state.y = 10;
    EXPECT_EQ(chart("@Chart_Begin;FontSize=10;Caption=T;CaptionPos=bottom;\n", columns + "0;a\n0;b\n0;c\n@Chart_End\n"),
              -1);
    // With the caption at the bottom the roles change: this part loses the key and the continuing
    // line keeps it, so the caption stands below the last part.
    EXPECT_EQ(queue[0].substr(0, queue[0].find('\n')), "@Chart_Begin;FontSize=10;_aption=T;CaptionPos=bottom;");
    EXPECT_EQ(continuation.commandLine, "@Chart_Begin;FontSize=10;Caption=T;CaptionPos=bottom;\n");
}

TEST_F(GroupTablesTest, ChartRefusedAtTheTableLimit)
{
    state.tablesQueued = kMaxTablesPerPage;
    // The limit is checked before anything is read or queued, so a refusal has no side effects to
    // undo.
    EXPECT_EQ(chart(kChart, kColumns + "H\n@Chart_End\n"), 0);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(next(), kColumns); // the input is left for the flow
    // One below the limit is still accepted, and the count then equals kMaxTablesPerPage.
    state.tablesQueued = kMaxTablesPerPage - 1;
    EXPECT_EQ(chart(kChart, kColumns + "H\n1\n@Chart_End\n"), 1);
    EXPECT_EQ(state.tablesQueued, kMaxTablesPerPage);
}

TEST_F(GroupTablesTest, ChartWithoutRowsLeavesNothing)
{
    // A table without rows counts as done, not as refused. The return is 1 and the reader stands
    // behind "@Chart_End", so the group carries on with the following line.
    EXPECT_EQ(chart(kChart, kColumns + "@Chart_End\nafter\n"), 1);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(state.y, 10);
    EXPECT_EQ(next(), "after\n");
}

// Default line height 15, ExternalLeading 2: the pitch is 17.
const std::string kHyou = "@Hyou_Begin;ExternalLeading=2;\n";
// Without a position key a plain table starts at x 0, where a chart starts at the frame's margin.
const std::string kHyouRecord = "M|y=10;x=0;height=15;external=0;interval=2\n";

TEST_F(GroupTablesTest, HyouTakenWhole)
{
    EXPECT_EQ(hyou(kHyou, "a\nb\n@Chart_End\nafter\n"), 1);
    // The command line is one entry; the position record, all rows and the end line together make
    // the second. Charts queue each row separately.
    EXPECT_EQ(queue, (V{kHyou, kHyouRecord + "a\nb\n@Chart_End\n"}));
    // Plain table rows count as text lines, so they also use up lineLimit.
    EXPECT_EQ(state.linesQueued, 2);
    EXPECT_EQ(state.y, 10 + 2 * 17);
    EXPECT_EQ(next(), "after\n");

    queue.clear();
    state.y = 0;
    EXPECT_EQ(hyou("@Hyou_Begin;@Left=10;@Top=20;Reduction=3;\n", "a\n@Chart_End\n"), 1);
    // 10 mm and 20 mm round to 39 and 79. Reduction=3 shows up as external=3.
    EXPECT_EQ(queue[1], "M|y=79;x=39;height=15;external=3;interval=0\na\n@Chart_End\n");
    // That external value is part of the pitch: 15 + 3 = 18.
    EXPECT_EQ(state.y, 79 + 18);
}

TEST_F(GroupTablesTest, HyouSplitsByHeightAndByLines)
{
    frame.usableHeight = 10 + 2 * 17;
    EXPECT_EQ(hyou(kHyou, "a\nb\nc\nd\n@Chart_End\n"), -1);
    EXPECT_EQ(queue, (V{kHyou, kHyouRecord + "a\nb\n@Chart_End__New\n"}));
    EXPECT_EQ(continuation.kind, 0);
    // "c" had to be read to find that it does not fit, so it travels in keptRows. "d" was not
    // taken and is still in the reader. The next page must use both sources, in that order.
    EXPECT_EQ(continuation.keptRows, V{"c\n"});
    EXPECT_EQ(continuation.rowsPlaced, 2);
    EXPECT_EQ(state.linesQueued, 2);
    EXPECT_EQ(next(), "d\n");

    queue.clear();
    state = {};
    state.y = 10;
    state.linesQueued = 58;
    // With the height limit out of the way only lineLimit can cause the split: 58 + 2 = 60.
    frame.usableHeight = 1000;
    EXPECT_EQ(hyou(kHyou, "a\nb\nc\n@Chart_End\n"), -1);
    EXPECT_EQ(queue[1], kHyouRecord + "a\nb\n@Chart_End__New\n");
    EXPECT_EQ(continuation.keptRows, V{"c\n"});

    // Paging 1 keeps everything for the next page.
    queue.clear();
    state = {};
    state.y = 10;
    frame.usableHeight = 10 + 2 * 17;
    EXPECT_EQ(hyou("@Hyou_Begin;ExternalLeading=2;Paging=1;\n", "a\nb\nc\n@Chart_End\n"), -1);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(continuation.keptRows, (V{"a\n", "b\n", "c\n"}));
    EXPECT_EQ(state.y, 10);
}

TEST_F(GroupTablesTest, HyouReducedAndReductionUndone)
{
    frame.usableHeight = 10 + 2 * 17;
    frame.chart = {1, 50};
    // Three rows of 7 + 2 fit at 50 %; the search finds 9 (66 %).
    EXPECT_EQ(hyou(kHyou, "a\nb\nc\n@Chart_End\n"), 1);
    EXPECT_EQ(queue, (V{kHyou, "M|y=10;x=0;height=9;external=0;interval=2\na\nb\nc\n@Chart_End\n"}));
    // Three rows of 9 + 2 take 33 of the 34 units left; at 10 + 2 they would need 36.
    EXPECT_EQ(state.y, 10 + 3 * (9 + 2));
    EXPECT_EQ(state.linesQueued, 3);

    // A fourth row does not fit even so: back to full size, split before c.
    queue.clear();
    state = {};
    state.y = 10;
    // Four rows of 7 + 2 need 36 units and only 34 are left.
    EXPECT_EQ(hyou(kHyou, "a\nb\nc\nd\n@Chart_End\n"), -1);
    EXPECT_EQ(queue, (V{kHyou, kHyouRecord + "a\nb\n@Chart_End__New\n"}));
    EXPECT_EQ(continuation.keptRows, V{"c\n"});
    EXPECT_EQ(continuation.rowHeight, 15);
    // The fourth row forced the undo, yet it is the next line to read, so it is neither lost nor
    // laid out twice.
    EXPECT_EQ(next(), "d\n");
}

TEST_F(GroupTablesTest, HostileLengthsStayBounded)
{
    // The largest int as a percentage, together with the lengths below, would overflow plain int
    // sums.
    frame.chart = {1, 2147483647};
    for (const char *command : {"@Chart_Begin;ExternalLeading=2147483647;Top=1e300;Header=3;\n",
                                "@Chart_Begin;LeftMargin=2147483647;FontSize=2147483647;Header=3;\n"}) {
        state.y = 10;
        // A table that cannot fit must move as a whole and leave y alone. The command is printed
        // on failure to tell the two inputs apart.
        EXPECT_EQ(chart(command, kColumns + "H\nH\nH\n1\n@Chart_End\n"), -1) << command;
        EXPECT_TRUE(continuation.wholeTable);
        EXPECT_EQ(state.y, 10);
    }
    // Rows taller than any page: refused.
    queue.clear();
    EXPECT_EQ(hyou("@Hyou_Begin;Reduction=2147483647;Scale=1e30;LeftMargin=2147483647;\n", "a\n@Chart_End\n"), -1);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(state.y, 10);
    // Placed where an absurd position puts it, which stays bounded.
    queue.clear();
    // The return value is left unchecked: either outcome is allowed as long as y keeps within
    // bounds.
    hyou("@Hyou_Begin;Reduction=2147483647;Scale=1e30;@Top=-1e300;LeftMargin=2147483647;\n", "a\n@Chart_End\n");
    EXPECT_LE(std::abs(state.y), 10000000);
}

TEST(SplitRulesTest, RulingsAndColumnLists)
{
    // As single numbers, 2 is the bottom rule and 3 is 2 together with 1. Taking the bottom rule
    // away therefore leaves 0 and 1.
    EXPECT_EQ(DropBottomRules("2"), "0");
    EXPECT_EQ(DropBottomRules("3"), "1");
    // After a leading 4 comes a list of single rules. The odd entries are bottom rules and go; 0
    // and 2 stay.
    EXPECT_EQ(DropBottomRules("4,0,1,2,3"), "4,0,2");
    // When no entry is left the list form is given up for "0", no rules.
    EXPECT_EQ(DropBottomRules("4,1,3"), "0");
    EXPECT_EQ(DropBottomRules("1"), "1");
    EXPECT_EQ(SwitchColumnList("3", 3), "0;1;2;");
    // Entry 0 gives column 0 and entry 2 gives column 1; the odd entry 5 adds no column.
    EXPECT_EQ(SwitchColumnList("4,0,2,5", 3), "0;1;");
    EXPECT_EQ(SwitchColumnList("0", 3), "");
}

} // namespace
