// The heading list of the jump pane over the report's heading manager.
#include "viewer/shell/TitleListModel.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/HeadingFixture.h"
#include "support/TestPaths.h"
#include "viewer/report/CTitleManager.h"

#include <gtest/gtest.h>

using platform::sjis::fromUtf8;

namespace {

// The model is given report paths in CP932, while TestPaths writes files under their operating
// system names, so paths are converted at the call.
std::string cp(const std::string &os)
{
    return platform::path::fromOsName(os);
}

}

TEST(CTitleManager, ShowingAndHidingFollowsTheHeadingTree)
{
    // Each entry holds three section numbers, the text and the page. A record's index is its place
    // in this list, so B is 1, B21 is 5 and C is 6.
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
    // With chapter B hidden, C counts as chapter 2 although its record carries section number 3,
    // and C1 becomes 2-1.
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
    // Texts asked for out of order are numbered as in order.
    TitleListModel backwards(m);
    // A fresh model is used because the first one has already been asked for its texts in order.
    // Here the last text comes first and cannot lean on earlier calls.
    backwards.RefillList();
    for (int n = 7; n >= 0; --n)
        EXPECT_EQ(backwards.ItemText(n), list.ItemText(n)) << n;

    m.SetDisplayLevel(1);
    list.RefillList();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.ItemText(2), "2 C");
    EXPECT_EQ(m.GetPageOfListItem(2), 4);
    EXPECT_EQ(m.ListIndexToRecord(2), 6);
    EXPECT_EQ(m.ListIndexToRecord(3), -1);
    // Level 2 adds B1, B2 and C1 to the three chapters, which makes 6; B11 and B21 stay out.
    m.SetDisplayLevel(2);
    list.RefillList();
    EXPECT_EQ(list.Count(), 6);
}

TEST(TitleListModel, SimplifiesInlineMarkup)
{
    // A marker goes together with its braces or its closing semicolon, and the font form keeps
    // only what follows the comma. An "@" that starts no such form stays, as in the mail address.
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
    // Only a page command stands before the first heading, so hiding both headings would leave
    // nothing to show.
    TestPaths::writeBytes(under, "@Page;Size=A4;\r\n@Title;Section=1;Text=A\r\ntext\r\n@Box;Left=1;\r\n"
                                 "@Chart_Begin;Top=1;Left=2;\r\nrow\r\n@Chart_End;\r\n@Title;Section=1;Text=B\r\nmore\r\n");
    std::string before = folder + "/before.out";
    // The preface line belongs to no heading and remains when the heading is hidden.
    TestPaths::writeBytes(before, "preface\r\n@Title;Section=1;Text=A\r\ntext\r\n");

    CTitleManager m;
    collect(m, {{1, 0, 0, "A", 1}, {2, 0, 0, "B", 1}});
    TitleListModel list(m);
    list.RefillList();
    list.SetSelected(0, true);
    list.SetSelected(1, true);
    platform::RecordingMessageSink sink;
    platform::setMessageSink(&sink);
    // The refusal is all or nothing: neither of the two selected headings may change.
    EXPECT_FALSE(list.HideSelected(cp(under)));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, fromUtf8(u8"表示内容がなくなるので、非表示にはできません。"));
    EXPECT_TRUE(m.GetShown(0));
    EXPECT_TRUE(m.GetShown(1));

    // The headings and the selection are the same as before; only the source file differs, and it
    // alone turns the answer.
    EXPECT_TRUE(list.HideSelected(cp(before)));
    EXPECT_FALSE(m.GetShown(0));
    EXPECT_FALSE(m.GetShown(1));
    EXPECT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(list.GetFirstShownSelection(), -1);
    EXPECT_EQ(list.GetFirstSelection(), 0);
    EXPECT_TRUE(list.ShowSelected());
    // The first call has already shown both headings, so the second finds nothing to change and
    // returns false.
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
    // A stale count that the rebuild has to replace, not add to.
    contents.used = 7;
    bool contentsShown = true;
    // The flag is passed by reference and turns false because record 0, the contents heading, was
    // hidden above.
    list.RebuildContentsList(contents, 1, contentsShown);
    EXPECT_FALSE(contentsShown);
    ASSERT_EQ(contents.used, 2); // A and A1; A11 is left out by depth 1, B is hidden
    EXPECT_EQ(contents.items[0].text, "A");
    EXPECT_EQ(contents.items[1].level, 2);
    // The record of A1 is on page 3, but the rebuild leaves the page at 0.
    EXPECT_EQ(contents.items[1].page, 0);

    list.SetSelected(0, true);
    // The arguments are the page count and the current page. A1 and A11 are both on page 3, and
    // the earlier line wins.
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
    // Gathers every selected line, so that an old selection left standing beside the new one fails
    // the comparison.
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
    // The list is not refilled after the pass; the new pages must be seen through the manager.
    list.SyncToPage(5, 2);
    EXPECT_EQ(selected(), std::vector<int>{1}); // nothing on page 2 now: kept
    list.SyncToPage(5, 4);
    EXPECT_EQ(selected(), std::vector<int>{2});
    list.SyncToPage(5, 3);
    EXPECT_EQ(selected(), std::vector<int>{1});

    // A text group that did not stay moves its headings one page on.
    m.BeginPass();
    m.AddTitle(a, "A", 1, 1, true);
    // Added with false, A1 waits until the flush, which moves it from page 3 to 4. B is on page 4
    // as well, but A1 comes first in the list.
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
    // Page 4 of a 3-page report matches nothing although B's record says 4, so the selection stays
    // as it was.
    list.SyncToPage(3, 4);
    EXPECT_EQ(selected(), std::vector<int>{2});
    list.SyncToPage(3, 1);
    EXPECT_EQ(selected(), std::vector<int>{0});
}
