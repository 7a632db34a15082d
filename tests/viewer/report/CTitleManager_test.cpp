/*
 * Checks how headings are numbered, collected and hidden. The first tests build a number from
 * template, style and running counters. The CTitleManager tests then collect heading records, hide
 * some by index, and run an updating pass that refreshes page numbers in record order. The last
 * two write a copy of a source file without the hidden headings and their text, relying on the
 * records having been collected in the same order as the headings in that file.
 */
#include "viewer/report/CTitleManager.h"

#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/HeadingFixture.h"
#include "support/TestPaths.h"
#include "viewer/report/NumberStyle.h"

#include <gtest/gtest.h>

using platform::sjis::fromUtf8;

namespace {

// Turns an operating system path into the form the manager takes; toOsName goes the other way when
// the written copy is read back.
std::string cp(const std::string &os)
{
    return platform::path::fromOsName(os);
}

}

TEST(HeadingNumbers, TemplatesAndStyles)
{
    struct {
        const char *pattern;
        const char *expected;
    } cases[] = {
        {"&1", "7"},         {"&1-&2-&3", "7-8-9"}, {"No.&1.&2", "No.7.8"}, {"&&1", "&1"},
        {"a&xb", "ab"},      {"end&", "end"},       {"&", ""},             {"&&&1", "&7"},
        {"(&3)", "(9)"},
    };
    // An ampersand takes the next character with it: 1 to 3 insert a number, a second ampersand
    // gives a plain one, others vanish. So "&&&1" is "&" followed by "7".
    for (auto &c : cases)
        EXPECT_EQ(ExpandNumberTemplate(c.pattern, "7", "8", "9"), c.expected) << c.pattern;
    std::string kanji = fromUtf8(u8"第&1章");
    EXPECT_EQ(ExpandNumberTemplate(kanji, "2", "", ""), fromUtf8(u8"第2章"));

    EXPECT_EQ(FormatNumberStyle(0, 12), "12");
    EXPECT_EQ(FormatNumberStyle(1, 3), "C");
    EXPECT_EQ(FormatNumberStyle(2, 1), "a");
    // Letters end at 26 and circled numbers at 20. A number outside its style gives "?", whereas
    // an unknown style such as 7 gives an empty string.
    EXPECT_EQ(FormatNumberStyle(2, 27), "?");
    EXPECT_EQ(FormatNumberStyle(1, 0), "?");
    EXPECT_EQ(FormatNumberStyle(3, 20), fromUtf8(u8"⑳"));
    EXPECT_EQ(FormatNumberStyle(3, 1), fromUtf8(u8"①"));
    EXPECT_EQ(FormatNumberStyle(3, 21), "?");
    EXPECT_EQ(FormatNumberStyle(7, 1), "");
}

TEST(HeadingNumbers, FormatTitleNumberCountsLikeTheReport)
{
    HeadingNumberSettings h[3] = {DefaultHeadingNumber(1), DefaultHeadingNumber(2), DefaultHeadingNumber(3)};
    // The running counters belong to the caller and are advanced by each call, so the order of the
    // calls below matters.
    int c1 = 0, c2 = 0, c3 = 0;
    std::string out;
    EXPECT_EQ(FormatTitleNumber(h, "one", 1, c1, c2, c3), "1 one");
    EXPECT_EQ(FormatTitleNumber(h, "two", 1, c1, c2, c3), "2 two");
    EXPECT_EQ(FormatTitleNumber(h, "three", 1, c1, c2, c3), "3 three");
    EXPECT_EQ(FormatTitleNumber(h, "s1", 2, c1, c2, c3), "   3-1 s1");
    EXPECT_EQ(FormatTitleNumber(h, "s2", 2, c1, c2, c3, &out), "   3-2 s2");
    // The optional output receives the numbered title without its indent.
    EXPECT_EQ(out, "3-2 s2");
    // Indents add up over the levels: 3 for level 2 and 3 more for level 3 make six blanks.
    EXPECT_EQ(FormatTitleNumber(h, "ss", 3, c1, c2, c3), "      3-2-1 ss");
    EXPECT_EQ(FormatTitleNumber(h, "four", 0, c1, c2, c3), "4 four"); // level 0 counts as a chapter
    // The new chapter has restarted the section count, hence 4-1 and not 4-3.
    EXPECT_EQ(FormatTitleNumber(h, "s", 2, c1, c2, c3), "   4-1 s");
    EXPECT_EQ(FormatTitleNumber(h, "deep", 4, c1, c2, c3, &out), "deep");
    EXPECT_EQ(out, "deep");

    h[0] = {0, 1, 2, fromUtf8(u8"第&1章")}; // capital letters from 2
    h[1] = {2, 3, 1, "&1.&2"};             // circled, indent 2
    h[2] = {0, 0, 1, ""};
    // Counters at 0 make the next heading take its StartNum: chapter 2 in capital letters is B.
    c1 = c2 = c3 = 0;
    EXPECT_EQ(FormatTitleNumber(h, "x", 1, c1, c2, c3), fromUtf8(u8"第B章 x"));
    EXPECT_EQ(FormatTitleNumber(h, "y", 2, c1, c2, c3), "  " + fromUtf8(u8"B.①") + " y");
    EXPECT_EQ(FormatTitleNumber(h, "z", 3, c1, c2, c3), "  z"); // empty template: no number, no blank
    h[1].Indent = 1 << 30;                                         // a damaged setting stays bounded
    // Taken literally, the setting would ask for 1073741824 blanks.
    EXPECT_LE(FormatTitleNumber(h, "y", 2, c1, c2, c3).size(), 300u);
}

TEST(CTitleManager, CollectsThenUpdatesPages)
{
    CTitleManager m;
    collect(m, {{1, 0, 0, "A  \t", 1}, {1, 1, 0, "A1", 1}, {2, 0, 0, "B", 2}, {-1, -1, -1, "contents", 1}});
    EXPECT_EQ(m.GetCount(), 4);
    // Blanks and tabs after the heading text are cut off when it is collected.
    EXPECT_EQ(m.GetAt(0).text, "A");
    // The level follows from the three numbers: 1,0,0 is a chapter, 1,1,0 a section, and -1
    // throughout gives level 0.
    EXPECT_EQ(CTitleManager::GetLevel(m.GetAt(0)), 1);
    EXPECT_EQ(CTitleManager::GetLevel(m.GetAt(1)), 2);
    EXPECT_EQ(CTitleManager::GetLevel(m.GetAt(3)), 0);
    EXPECT_FALSE(m.HasHiddenTitles());

    m.SetShown(1, false);
    EXPECT_TRUE(m.HasHiddenTitles());
    // An updating pass: hidden records are passed over.
    m.BeginPass();
    // The pass walks the records by position and ignores the text. Record 1 is hidden, so the four
    // calls meet records 0, 2 and 3, and the last finds none left.
    m.AddTitle(nullptr, "ignored", 5, 0, true);
    m.AddTitle(nullptr, "ignored", 6, 0, false); // pending: inside a text group
    m.FlushPending(false);                        // the group moved on a page
    m.AddTitle(nullptr, "ignored", 7, 0, false);
    m.FlushPending(true);
    m.AddTitle(nullptr, "beyond", 9, 0, true);
    EXPECT_EQ(m.GetAt(0).page, 5);
    EXPECT_EQ(m.GetAt(1).page, 1);
    // Page 6 was pending when the group moved on, so it became 7; record 3 was added with 7 and
    // flushed unchanged.
    EXPECT_EQ(m.GetAt(2).page, 7);
    EXPECT_EQ(m.GetAt(3).page, 7);
    EXPECT_EQ(m.GetAt(2).text, "B");
    EXPECT_EQ(m.GetCount(), 4);

    // While collecting everything counts as shown and nothing as hidden.
    m.SetCollecting(true);
    EXPECT_TRUE(m.IsShown(1));
    EXPECT_FALSE(m.HasHiddenTitles());
}

TEST(CTitleManager, FilteredSourceLeavesOutHiddenHeadings)
{
    std::string folder = TestPaths::freshFolder("tf");
    std::string source = folder + "/src.out";
    TestPaths::writeBytes(source, "@TitlePage_Begin;\n@TitlePage_End;\n"
                                  "@Title;Section=1;Text=A\nbody\n"
                                  "@Title;Section=1;Text=B\na\nb\nc\nd\ne\nf\n"
                                  "@Title;Section=1;Text=C\nlast\n");
    std::string copy;
    {
        // The inner scope ends the manager's life before the last check, which expects the copy to
        // be gone.
        CTitleManager m;
        collect(m, {{1, 0, 0, "A", 1}, {2, 0, 0, "B", 1}, {3, 0, 0, "C", 2}});
        m.SetShown(1, false);
        copy = m.WriteFilteredSource(cp(source));
        ASSERT_FALSE(copy.empty());
        EXPECT_NE(copy.find("~RkDispTitle.DT"), std::string::npos);
        // The dummy line stands for what was left out: the heading B and its six lines a to f make
        // 7. Lines before the first heading are kept.
        EXPECT_EQ(TestPaths::readBytes(platform::path::toOsName(copy)),
                  "@TitlePage_Begin;\n@TitlePage_End;\n@Title;Section=1;Text=A\nbody\n"
                  "@dmyline_nodisplineCount=7;\n@Title;Section=1;Text=C\nlast\n");
        // The same path serves later calls.
        EXPECT_EQ(m.WriteFilteredSource(cp(source)), copy);
        // A hidden run that reaches the end gets no dummy line.
        m.SetShown(2, false);
        // The copy is rewritten under the path already held in copy, so that file can simply be
        // read again.
        m.WriteFilteredSource(cp(source));
        EXPECT_EQ(TestPaths::readBytes(platform::path::toOsName(copy)),
                  "@TitlePage_Begin;\n@TitlePage_End;\n@Title;Section=1;Text=A\nbody\n");
        EXPECT_TRUE(m.WriteFilteredSource(cp(folder + "/missing.out")).empty());
    }
    EXPECT_FALSE(platform::path::exists(copy)); // deleted with the manager
}

TEST(CTitleManager, FilteredSourceKeepsTextGroupsBalanced)
{
    std::string folder = TestPaths::freshFolder("tf");
    std::string source = folder + "/grp.out";
    TestPaths::writeBytes(source, "@Title;Text=A\r\nx\r\n@Text_Begin;\r\n@Title;Text=B\r\ny\r\n@Text_End;\r\n"
                                  "@Text_Begin;\r\nz\r\n@Title;Text=C\r\nw\r\n@Title;Text=D\r\nv\r\n@Text_End;\r\n");
    CTitleManager m;
    // Four records match the four headings in file order, so indexes 1 and 3 below hide B and D.
    collect(m, {{1, 0, 0, "A", 1}, {2, 0, 0, "B", 1}, {3, 0, 0, "C", 1}, {4, 0, 0, "D", 1}});
    m.SetShown(1, false);
    m.SetShown(3, false);
    std::string copy = m.WriteFilteredSource(cp(source));
    ASSERT_FALSE(copy.empty());
    // B, y and z are left out; the second group's begin comes back before C;
    // its end is kept although D hides the rest of the group.
    EXPECT_EQ(TestPaths::readBytes(platform::path::toOsName(copy)),
              "@Title;Text=A\r\nx\r\n@Text_Begin;\r\n@Text_End;\r\n@dmyline_nodisplineCount=3;\r\n@Text_Begin;\r\n"
              "@Title;Text=C\r\nw\r\n@Text_End;\r\n");
}
