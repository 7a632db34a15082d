// The heading page of the page setup sheet through the running program:
// the format check, the start number in its style, the indent and what OK
// writes.
#include "OrvinWindowTest.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/report/ReportSettings.h"
#include "viewer/shell/CSettingPropertySheet.h"
#include "viewer/shell/OrvinSettingsCommands.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace orvintest;

namespace {

// Zero-based position of the heading page among the sheet's tabs; it must follow the order in
// which the sheet adds them.
constexpr int kHeadings = 4;

// Sends the event directly, so the edit's handling on leaving runs at once and does not depend on
// the window system giving or taking the focus. setText alone does not set it off.
void loseFocus(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w, &out);
}

class OrvinHeadingPage : public OrvinWindowTest {
protected:
    // The sample report is opened because the tests also check its contents block, which has to be
    // there for the depth to be chosen.
    void SetUp() override
    {
        OrvinWindowTest::SetUp();
        ASSERT_TRUE(start({platform::path::fromOsName(TEST_EXAMPLES_DIR "/sample.OUT")}));
    }

    ReportSettings &settings() { return app().Settings(); }

    // Opens the sheet from the menu action, turns to the heading page and runs fn on it.
    // Afterwards OK or Cancel is pressed, unless fn has already closed the sheet. A test whose
    // page holds a refused value must pass false, since OK would leave the sheet open.
    void runPage(const std::function<void(QWidget *, CSettingPropertySheet *)> &fn, bool ok)
    {
        whenModal([&](QWidget *w) {
            auto *sheet = dynamic_cast<CSettingPropertySheet *>(w);
            ASSERT_NE(sheet, nullptr);
            sheet->Tabs()->setCurrentIndex(kHeadings);
            fn(sheet->Tabs()->currentWidget(), sheet);
            if (sheet->isVisible())
                child<QPushButton>(sheet, ok ? "ok" : "cancel")->click();
        });
        frame().CommandAction(OrvinCommand::PageSetup)->trigger();
    }
};

}

TEST(HeadingFormat, AmpersandsNameLevelsUpToTheOneShownOnceEach)
{
    struct Case {
        const char *format;
        int level;
        bool valid;
    };
    // "&1-&2" is valid at level 2 but not at level 1, where it names a level below the one shown.
    // "&1.&1" repeats a level, "&0" lies under the range, and "&" and "&x" have no number. A blank
    // before the number is allowed, and so is a format with no ampersand.
    const Case cases[] = {
        {"&1-&2", 2, true},   {"&&1", 1, true},    {"&1-&2", 1, false}, {"&1.&1", 3, false},
        {"&", 1, false},      {"a&&&", 3, false},  {"&0", 3, false},    {"&3", 2, false},
        {"no number", 1, true}, {"&1-&2-&3", 3, true}, {"& 2", 2, true}, {"&x", 3, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CSettingPropertyPage5::IsValidFormat(c.format, c.level), c.valid) << c.format << " " << c.level;
}

// Tries the three ways of leaving an invalid entry: another level, another page and OK. Each must
// be refused with its own message and leave the selection where it was.
TEST_F(OrvinHeadingPage, InvalidFormatKeepsThePageAndTheLevel)
{
    runPage([&](QWidget *page, CSettingPropertySheet *sheet) {
        grabWidget(*sheet, "page-setup-headings");
        auto *level = child<QComboBox>(page, "Level");
        EXPECT_EQ(level->currentIndex(), 0);
        // Level 1 has no indent.
        EXPECT_FALSE(child<QLineEdit>(page, "Indent")->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(page, "Indent")->text().isEmpty());
        child<QLineEdit>(page, "Text")->setText(QStringLiteral("&1-&2"));
        // The text names level 2 while level 1 is being edited, so the combo box is set back to
        // index 0 instead of moving on.
        level->setCurrentIndex(1);
        EXPECT_EQ(level->currentIndex(), 0);
        sheet->Tabs()->setCurrentIndex(0);
        EXPECT_EQ(sheet->Tabs()->currentIndex(), kHeadings);
        child<QPushButton>(sheet, "ok")->click();
        EXPECT_TRUE(sheet->isVisible());
    }, false);
    // One message for each attempt: the change of level, the change of page and OK.
    ASSERT_EQ(sink.entries.size(), 3u);
    for (const auto &e : sink.entries)
        EXPECT_EQ(e.text, sj(u8"書式が不正です"));
    sink.entries.clear();
    runPage([&](QWidget *page, CSettingPropertySheet *sheet) {
        // The two bytes are the UTF-8 form of U+00E4, which Shift-JIS does not have. The format
        // itself is valid, so only the character can cause the refusal.
        child<QLineEdit>(page, "Text")->setText(QString::fromUtf8("&1\xc3\xa4"));
        child<QPushButton>(sheet, "ok")->click();
        EXPECT_TRUE(sheet->isVisible());
    }, false);
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"Shift-JISで表せない文字が含まれています。"));
    // Both sheets ended with Cancel, so the format is still the one from before either edit.
    EXPECT_EQ(settings().heading[0].Text, "&1");
}

// Follows one number through the styles. The steps build on each other, since each starts from the
// number the one before has left.
TEST_F(OrvinHeadingPage, StartNumberFollowsItsStyle)
{
    runPage([&](QWidget *page, CSettingPropertySheet *) {
        auto *style = child<QComboBox>(page, "Style");
        auto *start = child<QLineEdit>(page, "StartNum");
        start->setText(QStringLiteral("050"));
        EXPECT_EQ(start->text(), QStringLiteral("50"));
        // The circled numbers end at 20, so 50 is cut down to 20 here. The cut lasts: the next
        // style shows T, the 20th letter, and not something made from 50.
        style->setCurrentIndex(3);
        EXPECT_EQ(start->text(), qs(u8"⑳"));
        style->setCurrentIndex(1);
        EXPECT_EQ(start->text(), QStringLiteral("T"));
        // A small letter, a digit and a capital leave only the capital.
        start->setText(QStringLiteral("b7C"));
        EXPECT_EQ(start->text(), QStringLiteral("C"));
        // Nothing of this text passes the filter, so the last valid letter stays instead of an
        // empty field.
        start->setText(QStringLiteral("xyz"));
        EXPECT_EQ(start->text(), QStringLiteral("C"));
        start->setText(QStringLiteral("Y"));
        // The first click goes from Y to Z; the second finds the end of the alphabet and must not
        // wrap round to A.
        child<QToolButton>(page, "StartNumUp")->click();
        child<QToolButton>(page, "StartNumUp")->click();
        EXPECT_EQ(start->text(), QStringLiteral("Z"));
        // An empty field is allowed while typing. Leaving the field brings the last number back.
        start->setText(QString());
        loseFocus(start);
        EXPECT_EQ(start->text(), QStringLiteral("Z"));
        // OK with the edit emptied keeps the number stored.
        start->setText(QString());
    }, true);
    EXPECT_EQ(settings().heading[0].Style, 1);
    // Stored as a number whatever the style shows: Z is 26.
    EXPECT_EQ(settings().heading[0].StartNum, 26);
    // The store's sections count levels from 1 while the array counts from 0, so Heading(1)
    // belongs to heading[0].
    EXPECT_EQ(app().Stores().m_userStore->GetInt(ReportSections::Heading(1), "StartNum", 0), 26);
    EXPECT_EQ(app().Stores().m_userStore->GetInt(ReportSections::Heading(1), "Style", 0), 1);
}

// Three runs in a row: an edit that is cancelled, edits on two levels that are accepted, and a
// reopening that must find the page as it was left.
TEST_F(OrvinHeadingPage, OkWritesEveryLevelAndTheLevelShownCancelWritesNothing)
{
    runPage([&](QWidget *page, CSettingPropertySheet *) {
        child<QComboBox>(page, "Level")->setCurrentIndex(1);
        child<QLineEdit>(page, "Text")->setText(QStringLiteral("&1.&2"));
    }, false);
    // The edit was made after moving to this level, so the cancelled run must not have written
    // through to the settings.
    EXPECT_EQ(settings().heading[1].Text, "&1-&2");
    EXPECT_EQ(settings().headingBaseLevel, 1);

    runPage([&](QWidget *page, CSettingPropertySheet *) {
        child<QComboBox>(page, "Level")->setCurrentIndex(1);
        auto *indent = child<QLineEdit>(page, "Indent");
        EXPECT_TRUE(indent->isEnabled());
        indent->setText(QStringLiteral("250"));
        loseFocus(indent);
        // On leaving the field, a value above the range is cut to the upper limit of 100 and not
        // refused.
        EXPECT_EQ(indent->text(), QStringLiteral("100"));
        child<QLineEdit>(page, "Text")->setText(QStringLiteral("&1.&2"));
        // Changing the level puts away what was typed for the level being left; otherwise "&1.&2"
        // would be lost here. The text typed next belongs to the level still shown when OK is
        // pressed and is taken from the page itself.
        child<QComboBox>(page, "Level")->setCurrentIndex(2);
        child<QLineEdit>(page, "Text")->setText(QStringLiteral("(&3)"));
        // The report has a contents block: its depth can be chosen.
        auto *depth = child<QComboBox>(page, "ContentsDepth");
        EXPECT_TRUE(depth->isEnabled());
        depth->setCurrentIndex(2);
    }, true);
    EXPECT_EQ(settings().heading[1].Indent, 100);
    EXPECT_EQ(settings().heading[1].Text, "&1.&2");
    EXPECT_EQ(settings().heading[2].Text, "(&3)");
    // The choice counts the levels left out, not those kept: 2 drops levels 2 and 3.
    EXPECT_EQ(settings().contentsLevelsLeftOut, 2);
    // The contents now list level 1 only.
    const ContentsList &contents = app().Contents();
    // Needed because the loop below would check nothing in an empty list and still pass.
    ASSERT_GT(contents.used, 0);
    for (int i = 0; i < contents.used; ++i)
        EXPECT_EQ(contents.items[static_cast<size_t>(i)].level, 1) << i;
    EXPECT_EQ(app().Stores().m_userStore->GetString(ReportSections::Heading(2), "Text", ""), "&1.&2");
    EXPECT_EQ(app().Stores().m_userStore->GetInt(ReportSections::Heading(2), "Indent", 0), 100);

    // It reopens on the level shown last.
    runPage([&](QWidget *page, CSettingPropertySheet *) {
        EXPECT_EQ(child<QComboBox>(page, "Level")->currentIndex(), 2);
        // Replaces the "(&3)" stored by the last OK with the factory format, on the page only;
        // Cancel then throws it away.
        child<QPushButton>(page, "Defaults")->click();
        EXPECT_EQ(child<QLineEdit>(page, "Text")->text(), QStringLiteral("&1-&2-&3"));
        EXPECT_EQ(child<QComboBox>(page, "ContentsDepth")->currentIndex(), 0);
    }, false);
}
