/*
 * Checks the map from displayed lines to source lines that CEditViewManager builds from a laid-out
 * file. mapOf() writes the text, builds the map and reads back its entries, with the number of
 * source lines as the last one. The later tests start from such a map and check failed reads,
 * bounds, growth, and shifting after edits together with the snapshot, which has to be taken
 * before it is read.
 */
#include "viewer/report/CEditViewManager.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> mapOf(const std::string &source, CEditViewManager &m)
{
    const std::string path = TestPaths::freshFolder("map") + "/rke.tmp";
    TestPaths::writeBytes(path, source);
    m.BuildLineMap(path);
    std::vector<int> out;
    // Displayed lines count from 1 and source lines from 0. The extra step reads the end entry at
    // count() + 1.
    for (int n = 1; n <= m.count() + 1; ++n)
        out.push_back(m.GetSourceLine(n));
    return out;
}

TEST(CEditViewManagerTest, BuildsFromTheLaidOutFile)
{
    // In "breaks" the line with Current= has no entry, so the map goes from 1 to 3. In "figures" a
    // Width of 3 gives three entries, a missing Width five, and a Width of 0 or a Top none. In
    // "hidden" the directive counts as three source lines, so b is at 1 + 3 = 4.
    const struct {
        const char *name;
        std::string source;
        std::vector<int> map; // entries, then the number of source lines
    } cases[] = {
        {"plain", "a\r\nb\r\n", {0, 1, 2}},
        {"breaks", "a\n@f;\n@f;Current=100;\n1\nb\n", {0, 1, 3, 4, 5}},
        {"shapes", "@Textbox;Text=x\n@Line;\n@Box;\n@Circle;\n@Frame=0\n@Logo=0\n@Text_Begin;\nx\n@Text_End\n",
         {7, 9}},
        {"headings", "@Title;Text=a\n@Font;Text=b\n", {0, 1, 2}},
        {"hyou", "@Hyou_Begin;\nr1\nr2\n@Chart_End\nz\n", {1, 2, 4, 5}},
        {"chart", "@Chart_Begin;\nr1\n@Chart_End\nz\n", {3, 4}},
        {"equation", "@equation_Begin;\nx\n@equation_End\nz\n", {3, 4}},
        {"contents", "@Contents_Begin;\n@Head;\n@Contents_End;\n@Contents;\nnext\nz\n", {5, 6}},
        {"titlepage", "@TitlePage_Begin;\nt\n@TitlePage_End;\nz\n", {0, 3, 4}},
        {"page", "@Page;Paper=A3\n@f;\nz\n@Page;\nw\n", {2, 4, 5}},
        {"figures", "@Grap=a.dxf;Width=3;\n@Grap=b.dxf\n@Grap=c.dxf;Width=0\n@Grap=d.dxf;Top=1\nz\n",
         {0, 0, 0, 1, 1, 1, 1, 1, 4, 5}},
        {"hidden", "a\n@dmyline_nodisplineCount=3\nb\n", {0, 4, 5}},
        {"open block", "@Chart_Begin;\nr1\n", {2}},
        {"last line without end", "a\nb", {0, 1, 2}},
    };
    for (const auto &c : cases) {
        CEditViewManager m;
        EXPECT_EQ(mapOf(c.source, m), c.map) << c.name;
        // Valid numbers run from 1 to count() + 1; either side of that gives -1.
        EXPECT_EQ(m.GetSourceLine(0), -1) << c.name;
        EXPECT_EQ(m.GetSourceLine(m.count() + 2), -1) << c.name;
    }
}

TEST(CEditViewManagerTest, UnreadableFileKeepsTheMapAndHugeCountsAreBounded)
{
    CEditViewManager m;
    mapOf("a\nb\n", m);
    m.BuildLineMap("/no/such/file");
    EXPECT_EQ(m.count(), 2);
    EXPECT_EQ(m.GetSourceLine(3), 2);

    // A figure's width in lines is held at the layout's bound of a count.
    mapOf("@Grap=a.dxf;Width=2000000000;\n@dmyline_nodisplineCount=-5\nz\n", m);
    EXPECT_EQ(m.count(), 1001);
    EXPECT_EQ(m.GetSourceLine(1001), 1); // a negative count consumes nothing
    EXPECT_EQ(m.GetSourceLine(1002), 2);
}

TEST(CEditViewManagerTest, GrowsBeyondTheFirstBlock)
{
    std::string source;
    for (int i = 0; i < 13000; ++i)
        source += "x\n";
    CEditViewManager m;
    mapOf(source, m);
    EXPECT_EQ(m.count(), 13000);
    EXPECT_EQ(m.GetSourceLine(12345), 12344);
    m.SnapshotLineMap();
    EXPECT_EQ(m.GetSnapshotSourceLine(13000), 12999);
    // The snapshot has no end entry: 13001 is out of range here, although the live map answers
    // count() + 1.
    EXPECT_EQ(m.GetSnapshotSourceLine(13001), -1);
}

TEST(CEditViewManagerTest, FollowsInsertedAndRemovedLines)
{
    // The unshifted map is 0, 1, 2, 3 with end entry 4. With the caret at a line start, an
    // insertion moves entries from caret - delta + 1 on: two pasted lines with caret 3 move
    // entries from 2 on, so 1, 2, 3 become 3, 4, 5. A removal moves those after the caret. With
    // the caret inside a line, one entry more stays put.
    const std::string source = "a\nb\nc\nd\n";
    const struct {
        const char *name;
        bool insert;
        int delta, caret;
        bool atStart;
        std::vector<int> map;
    } cases[] = {
        // A line break typed at the start of line 2: that line and later move.
        {"break at line start", true, 1, 3, true, {0, 1, 3, 4, 4}},
        // Typed in the middle of line 2: only later lines move.
        {"break in a line", true, 1, 3, false, {0, 1, 2, 4, 4}},
        {"two lines pasted", true, 2, 3, true, {0, 3, 4, 5, 4}},
        {"line removed, caret at start", false, -1, 2, true, {0, 1, 1, 2, 4}},
        {"line removed, caret inside", false, -1, 2, false, {0, 1, 2, 2, 4}},
    };
    for (const auto &c : cases) {
        CEditViewManager m;
        mapOf(source, m);
        // The snapshot is taken before the shift because both shift methods must move it along
        // with the live map.
        m.SnapshotLineMap();
        if (c.insert)
            m.ShiftForInsertedLines(c.delta, c.caret, c.atStart);
        else
            m.ShiftForRemovedLines(c.delta, c.caret, c.atStart);
        std::vector<int> got, snap;
        for (int n = 1; n <= 5; ++n)
            got.push_back(m.GetSourceLine(n));
        EXPECT_EQ(got, c.map) << c.name; // the end entry is not shifted
        for (int n = 1; n <= 4; ++n)
            snap.push_back(m.GetSnapshotSourceLine(n));
        EXPECT_EQ(snap, std::vector<int>(c.map.begin(), c.map.begin() + 4)) << c.name;
    }
}

}
