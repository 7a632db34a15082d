#include "viewer/report/CTitleManager.h"
#include "viewer/shell/TitleListModel.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/report/NumberStyle.h"

#include <gtest/gtest.h>

using platform::sjis::fromUtf8;

namespace {

struct Heading {
    int c, s, ss;
    const char *text;
    int page;
};

// Collects the headings as a collecting layout pass would.
void collect(CTitleManager &m, std::initializer_list<Heading> headings)
{
    m.SetCollecting(true);
    m.RemoveAll();
    int line = 1;
    for (const Heading &h : headings) {
        int numbers[3] = {h.c, h.s, h.ss};
        m.AddTitle(h.c < 0 ? nullptr : numbers, h.text, h.page, line++, true);
    }
    m.SetCollecting(false);
}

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
    for (auto &c : cases)
        EXPECT_EQ(ExpandNumberTemplate(c.pattern, "7", "8", "9"), c.expected) << c.pattern;
    std::string kanji = fromUtf8(u8"第&1章");
    EXPECT_EQ(ExpandNumberTemplate(kanji, "2", "", ""), fromUtf8(u8"第2章"));

    EXPECT_EQ(FormatNumberStyle(0, 12), "12");
    EXPECT_EQ(FormatNumberStyle(1, 3), "C");
    EXPECT_EQ(FormatNumberStyle(2, 1), "a");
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
    int c1 = 0, c2 = 0, c3 = 0;
    std::string out;
    EXPECT_EQ(FormatTitleNumber(h, "one", 1, c1, c2, c3), "1 one");
    EXPECT_EQ(FormatTitleNumber(h, "two", 1, c1, c2, c3), "2 two");
    EXPECT_EQ(FormatTitleNumber(h, "three", 1, c1, c2, c3), "3 three");
    EXPECT_EQ(FormatTitleNumber(h, "s1", 2, c1, c2, c3), "   3-1 s1");
    EXPECT_EQ(FormatTitleNumber(h, "s2", 2, c1, c2, c3, &out), "   3-2 s2");
    EXPECT_EQ(out, "3-2 s2");
    EXPECT_EQ(FormatTitleNumber(h, "ss", 3, c1, c2, c3), "      3-2-1 ss");
    EXPECT_EQ(FormatTitleNumber(h, "four", 0, c1, c2, c3), "4 four"); // level 0 counts as a chapter
    EXPECT_EQ(FormatTitleNumber(h, "s", 2, c1, c2, c3), "   4-1 s");
    EXPECT_EQ(FormatTitleNumber(h, "deep", 4, c1, c2, c3, &out), "deep");
    EXPECT_EQ(out, "deep");

    h[0] = {0, 1, 2, fromUtf8(u8"第&1章")}; // capital letters from 2
    h[1] = {2, 3, 1, "&1.&2"};             // circled, indent 2
    h[2] = {0, 0, 1, ""};
    c1 = c2 = c3 = 0;
    EXPECT_EQ(FormatTitleNumber(h, "x", 1, c1, c2, c3), fromUtf8(u8"第B章 x"));
    EXPECT_EQ(FormatTitleNumber(h, "y", 2, c1, c2, c3), "  " + fromUtf8(u8"B.①") + " y");
    EXPECT_EQ(FormatTitleNumber(h, "z", 3, c1, c2, c3), "  z"); // empty template: no number, no blank
    h[1].Indent = 1 << 30;                                         // a damaged setting stays bounded
    EXPECT_LE(FormatTitleNumber(h, "y", 2, c1, c2, c3).size(), 300u);
}

TEST(CTitleManager, CollectsThenUpdatesPages)
{
    CTitleManager m;
    collect(m, {{1, 0, 0, "A  \t", 1}, {1, 1, 0, "A1", 1}, {2, 0, 0, "B", 2}, {-1, -1, -1, "contents", 1}});
    EXPECT_EQ(m.GetCount(), 4);
    EXPECT_EQ(m.GetAt(0).text, "A");
    EXPECT_EQ(CTitleManager::GetLevel(m.GetAt(0)), 1);
    EXPECT_EQ(CTitleManager::GetLevel(m.GetAt(1)), 2);
    EXPECT_EQ(CTitleManager::GetLevel(m.GetAt(3)), 0);
    EXPECT_FALSE(m.HasHiddenTitles());

    m.SetShown(1, false);
    EXPECT_TRUE(m.HasHiddenTitles());
    // An updating pass: hidden records are passed over.
    m.BeginPass();
    m.AddTitle(nullptr, "ignored", 5, 0, true);
    m.AddTitle(nullptr, "ignored", 6, 0, false); // pending: inside a text group
    m.FlushPending(false);                        // the group moved on a page
    m.AddTitle(nullptr, "ignored", 7, 0, false);
    m.FlushPending(true);
    m.AddTitle(nullptr, "beyond", 9, 0, true);
    EXPECT_EQ(m.GetAt(0).page, 5);
    EXPECT_EQ(m.GetAt(1).page, 1);
    EXPECT_EQ(m.GetAt(2).page, 7);
    EXPECT_EQ(m.GetAt(3).page, 7);
    EXPECT_EQ(m.GetAt(2).text, "B");
    EXPECT_EQ(m.GetCount(), 4);

    // While collecting everything counts as shown and nothing as hidden.
    m.SetCollecting(true);
    EXPECT_TRUE(m.IsShown(1));
    EXPECT_FALSE(m.HasHiddenTitles());
}

TEST(CTitleManager, ShowingAndHidingFollowsTheHeadingTree)
{
    CTitleManager m;
    collect(m, {{1, 0, 0, "A", 1},
                {2, 0, 0, "B", 2},
                {2, 1, 0, "B1", 2},
                {2, 1, 1, "B11", 2},
                {2, 2, 0, "B2", 3},
                {2, 2, 1, "B21", 3},
                {3, 0, 0, "C", 4},
                {3, 1, 0, "C1", 4}});
    m.SetShownListItem(4, false); // section B2 and its subsection
    EXPECT_EQ(m.GetShown(4), false);
    EXPECT_EQ(m.GetShown(5), false);
    EXPECT_EQ(m.GetShown(6), true);
    m.SetShownListItem(3, false); // a subsection alone
    EXPECT_EQ(m.GetShown(2), true);
    EXPECT_EQ(m.GetShown(3), false);
    m.SetShownListItem(1, false); // chapter B with everything under it
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(m.GetShown(i)) << i;
    EXPECT_TRUE(m.GetShown(6));
    m.SetShownListItem(1, true);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(m.GetShown(i)) << i;

    // Hidden headings are grey and unnumbered; later ones are numbered as
    // the report then numbers them.
    m.SetShownListItem(1, false);
    TitleListModel list(m);
    list.RefillList();
    ASSERT_EQ(list.Count(), 8);
    EXPECT_EQ(list.ItemText(0), "1 A");
    EXPECT_EQ(list.ItemText(1), " B");
    EXPECT_EQ(list.ItemText(2), "    B1");
    EXPECT_EQ(list.ItemText(3), "       B11");
    EXPECT_EQ(list.ItemText(6), "2 C");
    EXPECT_EQ(list.ItemText(7), "   2-1 C1");
    EXPECT_TRUE(list.IsItemHidden(1));
    EXPECT_FALSE(list.IsItemHidden(6));

    m.SetDisplayLevel(1);
    list.RefillList();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.ItemText(2), "2 C");
    EXPECT_EQ(m.GetPageOfListItem(2), 4);
    EXPECT_EQ(m.ListIndexToRecord(2), 6);
    EXPECT_EQ(m.ListIndexToRecord(3), -1);
    m.SetDisplayLevel(2);
    list.RefillList();
    EXPECT_EQ(list.Count(), 6);
}

TEST(TitleListModel, SimplifiesInlineMarkup)
{
    struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"x@^{2}y", "x^2y"},
        {"H@_{2}O", "H_2O"},
        {"m@^^{2}", "m^2"},
        {"@RFont{90,AB}C", "ABC"},
        {"a@b;bold", "abold"},
        {"plain", "plain"},
        {"mail@host", "mail@host"},
        {"x@^{2}+y@_{i}", "x^2+y_i"},
    };
    for (auto &c : cases)
        EXPECT_EQ(TitleListModel::SimplifyMarkup(c.in), c.out) << c.in;
    EXPECT_EQ(TitleListModel::SimplifyMarkup("}x@^{2"), "}x@^{2"); // a brace before the marker stops
}

TEST(TitleListModel, RefusesToHideEverythingUnderHeadings)
{
    std::string folder = TestPaths::freshFolder("tl");
    std::string under = folder + "/under.out";
    TestPaths::writeBytes(under, "@Page;Size=A4;\r\n@Title;Section=1;Text=A\r\ntext\r\n@Box;Left=1;\r\n"
                                 "@Chart_Begin;Top=1;Left=2;\r\nrow\r\n@Chart_End;\r\n@Title;Section=1;Text=B\r\nmore\r\n");
    std::string before = folder + "/before.out";
    TestPaths::writeBytes(before, "preface\r\n@Title;Section=1;Text=A\r\ntext\r\n");

    CTitleManager m;
    collect(m, {{1, 0, 0, "A", 1}, {2, 0, 0, "B", 1}});
    TitleListModel list(m);
    list.RefillList();
    list.SetSelected(0, true);
    list.SetSelected(1, true);
    platform::RecordingMessageSink sink;
    platform::setMessageSink(&sink);
    EXPECT_FALSE(list.HideSelected(cp(under)));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, fromUtf8(u8"表示内容がなくなるので、非表示にはできません。"));
    EXPECT_TRUE(m.GetShown(0));
    EXPECT_TRUE(m.GetShown(1));

    EXPECT_TRUE(list.HideSelected(cp(before)));
    EXPECT_FALSE(m.GetShown(0));
    EXPECT_FALSE(m.GetShown(1));
    EXPECT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(list.GetFirstShownSelection(), -1);
    EXPECT_EQ(list.GetFirstSelection(), 0);
    EXPECT_TRUE(list.ShowSelected());
    EXPECT_FALSE(list.ShowSelected());
    EXPECT_TRUE(list.WouldShowNothing(cp(folder + "/missing.out")) == false); // something is shown
    platform::setMessageSink(nullptr);
}

TEST(TitleListModel, ContentsListAndPageFollow)
{
    CTitleManager m;
    collect(m, {{-1, -1, -1, "contents", 1}, {1, 0, 0, "A", 2}, {1, 1, 0, "A1", 3}, {1, 1, 1, "A11", 3},
                {2, 0, 0, "B", 5}});
    m.SetShown(4, false);
    m.SetShown(0, false);
    TitleListModel list(m);
    list.RefillList();
    ContentsList contents;
    ResetContentsList(contents, 500);
    contents.used = 7;
    bool contentsShown = true;
    list.RebuildContentsList(contents, 1, contentsShown);
    EXPECT_FALSE(contentsShown);
    ASSERT_EQ(contents.used, 2); // A and A1; A11 is left out by depth 1, B is hidden
    EXPECT_EQ(contents.items[0].text, "A");
    EXPECT_EQ(contents.items[1].level, 2);
    EXPECT_EQ(contents.items[1].page, 0);

    list.SetSelected(0, true);
    list.SyncToPage(5, 3);
    EXPECT_FALSE(list.IsSelected(0));
    EXPECT_TRUE(list.IsSelected(2)); // the first shown heading on page 3
    list.SyncToPage(5, 4);           // no heading on page 4: selection kept
    EXPECT_TRUE(list.IsSelected(2));
}

TEST(TitleListModel, PageFollowKeepsUpWithMovedAndHiddenHeadings)
{
    CTitleManager m;
    collect(m, {{1, 0, 0, "A", 1}, {1, 1, 0, "A1", 2}, {2, 0, 0, "B", 4}});
    TitleListModel list(m);
    list.RefillList();
    auto selected = [&list] {
        std::vector<int> lines;
        for (int n = 0; n < list.Count(); ++n)
            if (list.IsSelected(n))
                lines.push_back(n);
        return lines;
    };
    list.SyncToPage(5, 2);
    EXPECT_EQ(selected(), std::vector<int>{1});

    // An updating pass moves A1 to page 3.
    m.BeginPass();
    int a[3] = {1, 0, 0}, a1[3] = {1, 1, 0}, b[3] = {2, 0, 0};
    m.AddTitle(a, "A", 1, 1, true);
    m.AddTitle(a1, "A1", 3, 2, true);
    m.AddTitle(b, "B", 4, 3, true);
    list.SyncToPage(5, 2);
    EXPECT_EQ(selected(), std::vector<int>{1}); // nothing on page 2 now: kept
    list.SyncToPage(5, 4);
    EXPECT_EQ(selected(), std::vector<int>{2});
    list.SyncToPage(5, 3);
    EXPECT_EQ(selected(), std::vector<int>{1});

    // A text group that did not stay moves its headings one page on.
    m.BeginPass();
    m.AddTitle(a, "A", 1, 1, true);
    m.AddTitle(a1, "A1", 3, 2, false);
    m.FlushPending(false);
    list.SyncToPage(5, 4);
    EXPECT_EQ(selected(), std::vector<int>{1});

    // A hidden heading is passed over; a page beyond the report counts as none.
    m.SetShown(1, false);
    list.SyncToPage(5, 1);
    EXPECT_EQ(selected(), std::vector<int>{0});
    list.SyncToPage(5, 4);
    EXPECT_EQ(selected(), std::vector<int>{2});
    list.SyncToPage(3, 4);
    EXPECT_EQ(selected(), std::vector<int>{2});
    list.SyncToPage(3, 1);
    EXPECT_EQ(selected(), std::vector<int>{0});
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
        CTitleManager m;
        collect(m, {{1, 0, 0, "A", 1}, {2, 0, 0, "B", 1}, {3, 0, 0, "C", 2}});
        m.SetShown(1, false);
        copy = m.WriteFilteredSource(cp(source));
        ASSERT_FALSE(copy.empty());
        EXPECT_NE(copy.find("~RkDispTitle.DT"), std::string::npos);
        EXPECT_EQ(TestPaths::readBytes(platform::path::toOsName(copy)),
                  "@TitlePage_Begin;\n@TitlePage_End;\n@Title;Section=1;Text=A\nbody\n"
                  "@dmyline_nodisplineCount=7;\n@Title;Section=1;Text=C\nlast\n");
        // The same path serves later calls.
        EXPECT_EQ(m.WriteFilteredSource(cp(source)), copy);
        // A hidden run that reaches the end gets no dummy line.
        m.SetShown(2, false);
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
