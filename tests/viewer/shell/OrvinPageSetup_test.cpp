// The page setup sheet through the running program: the command opens the
// sheet on the report's settings, OK stores them and lays the report out
// again, Cancel keeps them.
#include "OrvinWindowTest.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/report/CProfile.h"
#include "viewer/report/ReportSettings.h"
#include "viewer/shell/CLogoDialoguePage.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/shell/CSettingPropertySheet.h"
#include "viewer/shell/OrvinSettingsCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace orvintest;

namespace {

// Zero-based positions of the tabs. They are used to turn to a page and are also compared with the
// page the document remembers.
enum PageIndex { kHeader, kFooter, kMargins, kPage, kHeadings, kFrame, kLogo };

class OrvinPageSetup : public OrvinWindowTest {
protected:
    void SetUp() override
    {
        OrvinWindowTest::SetUp();
        ASSERT_TRUE(start({platform::path::fromOsName(TEST_EXAMPLES_DIR "/sample.OUT")}));
        // The helpers below dereference the document, so a report that did not load must stop the
        // test here.
        ASSERT_TRUE(doc().IsLoaded());
    }

    // Asks the application each time instead of keeping a reference, so it gives the current
    // document even after a test has opened another report.
    COrvinDoc &doc() { return *app().Document(); }
    ReportSettings &settings() { return app().Settings(); }
    IProfile &user() { return *app().Stores().m_userStore; }
    int pageCount() { return doc().GetPageTables().PageCount(); }

    // Opens the sheet from the menu on the page given, runs fn on it and
    // presses OK (ok) or Cancel.
    void runSheet(int pageIndex, const std::function<void(QWidget *)> &fn, bool ok)
    {
        // Set by the callback and checked after trigger() returns; otherwise a sheet that never
        // opened would let the test pass with none of its checks run.
        bool shown = false;
        whenModal([&](QWidget *w) {
            auto *sheet = dynamic_cast<CSettingPropertySheet *>(w);
            ASSERT_NE(sheet, nullptr);
            shown = true;
            if (pageIndex >= 0)
                sheet->Tabs()->setCurrentIndex(pageIndex);
            fn(sheet->Tabs()->currentWidget());
            // Pressed without asking whether the sheet is still there, so fn must leave it open.
            child<QPushButton>(sheet, ok ? "ok" : "cancel")->click();
        });
        QAction *action = frame().CommandAction(OrvinCommand::PageSetup);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_TRUE(shown);
    }
};

}

// Follows a header from the page's controls to the settings in memory, the user store and the page
// the document remembers.
TEST_F(OrvinPageSetup, HeaderPageOpensUpToTheLastPageAndOkStoresTheHeader)
{
    // With a single page, the end page shown could not be told from a plain 1.
    ASSERT_GT(pageCount(), 1);
    EXPECT_EQ(frame().CommandAction(OrvinCommand::PageSetup)->statusTip(), qs(u8"ページの設定を行います。"));
    runSheet(kHeader, [&](QWidget *page) {
        grabWidget(*page->window(), "page-setup-header");
        auto *toLast = child<QCheckBox>(page, "ToLastPage");
        auto *endPage = child<QLineEdit>(page, "EndPage");
        EXPECT_TRUE(toLast->isChecked());
        // While the box is ticked the field only displays the report's page count and cannot be
        // edited.
        EXPECT_EQ(endPage->text().toInt(), pageCount());
        EXPECT_TRUE(endPage->isReadOnly());
        // Everything but the show check waits for it.
        EXPECT_FALSE(child<QLineEdit>(page, "Text")->isEnabled());
        child<QCheckBox>(page, "Flag")->click();
        EXPECT_TRUE(child<QLineEdit>(page, "Text")->isEnabled());
        child<QLineEdit>(page, "Text")->setText(qs(u8"設計 "));
        // The button adds the macro to the text already in the field, so "設計 " becomes "設計 &PAGE".
        child<QToolButton>(page, "MacroPage")->click();
        child<QComboBox>(page, "Mode")->setCurrentIndex(2);
        child<QLineEdit>(page, "Dy")->setText(QStringLiteral("-5"));
        child<QCheckBox>(page, "Rotate")->click();
    }, true);
    EXPECT_EQ(settings().header.Flag, 1);
    EXPECT_EQ(settings().header.Text, sj(u8"設計 &PAGE"));
    EXPECT_EQ(settings().header.Mode, 2);
    EXPECT_EQ(settings().header.Dy, -5);
    // "Up to the last page" is stored as -1 and not as the count displayed, so it holds for
    // reports of other lengths too.
    EXPECT_EQ(settings().header.EndPage, -1);
    EXPECT_EQ(user().GetString(ReportSections::Header(), "Text", ""), sj(u8"設計 &PAGE"));
    EXPECT_EQ(user().GetInt(ReportSections::Header(), "EndPage", 0), -1);
    EXPECT_EQ(user().GetInt(ReportSections::Header(), "Rotate", 0), 1);
    EXPECT_EQ(doc().PageSetupStartPage(), kHeader);
}

TEST_F(OrvinPageSetup, FewerLinesPerPageLayTheReportOutOnMorePagesAndCancelKeepsThem)
{
    std::string text;
    // Thirty short lines, so that two lines a page give 30 / 2 = 15 pages at the end.
    for (int i = 1; i <= 30; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(app().OpenDocumentFile(writeReport("lines.OUT", text)));
    const int before = pageCount();
    // Fewer than 15 pages to begin with; otherwise the final count would prove nothing about the
    // new setting.
    ASSERT_LT(before, 15);
    runSheet(kPage, [&](QWidget *page) {
        grabWidget(*page->window(), "page-setup-page");
        EXPECT_EQ(child<QLineEdit>(page, "Line")->text(), QString::number(settings().page.Line));
        child<QLineEdit>(page, "Line")->setText(QStringLiteral("2"));
    }, false);
    // The value typed was valid, so it is Cancel alone that keeps the layout and the setting as
    // they were.
    EXPECT_EQ(pageCount(), before);
    EXPECT_NE(settings().page.Line, 2);
    // Cancel still remembers the page.
    EXPECT_EQ(doc().PageSetupStartPage(), kPage);

    runSheet(-1, [&](QWidget *page) {
        // It opens where it was closed.
        ASSERT_NE(page->findChild<QLineEdit *>(QStringLiteral("Line")), nullptr);
        page->findChild<QLineEdit *>(QStringLiteral("Line"))->setText(QStringLiteral("2"));
        page->findChild<QLineEdit *>(QStringLiteral("Dx"))->setText(QStringLiteral("3"));
    }, true);
    EXPECT_EQ(settings().page.Line, 2);
    // The page's Dx ends up as the character spacing of the default font.
    EXPECT_EQ(settings().defaultFont.GetCharSpacing(), 3);
    EXPECT_EQ(user().GetInt(ReportSections::Page(), "Line", 0), 2);
    // Two lines a page.
    EXPECT_EQ(pageCount(), 15);
}

// Each case types one bad value, tries to leave the page and then presses OK. Both must be
// refused, and Cancel must still close the sheet.
TEST_F(OrvinPageSetup, OutOfRangeValuesKeepThePageWithTheFrameworksMessage)
{
    struct Case {
        int page;
        const char *edit;
        const char *value;
        const char8_t *message;
    };
    // The numbers lie just outside their ranges: 401 for 0 to 400, -1000 for -999 to 999, 4 for 5
    // to 280. "x" is no number at all and gets the message without a range.
    const Case cases[] = {
        {kMargins, "Up", "401", u8"0 から 400 までの整数を入力してください。"},
        {kHeader, "StartPage", "8001", u8"1 から 8000 までの整数を入力してください。"},
        {kFooter, "Dx", "-1000", u8"-999 から 999 までの整数を入力してください。"},
        {kPage, "Tab", "x", u8"整数を入力してください。"},
        {kFrame, "Top", "4", u8"5 から 280 までの整数を入力してください。"},
        {kFrame, "Left", "201", u8"5 から 200 までの整数を入力してください。"},
        // Not a Shift-JIS character: refused, never stored as "?".
        {kHeader, "Text", "\xc3\xa4", u8"Shift-JISで表せない文字が含まれています。"},
        {kLogo, "BitmapFile", "/logo\xc3\xa4.png", u8"Shift-JISで表せない文字が含まれています。"},
    };
    for (const Case &c : cases) {
        // The sink collects across runs, so it is emptied to count the messages of this case
        // alone.
        sink.entries.clear();
        runSheet(c.page, [&](QWidget *page) {
            // The helper passes only the page, so the sheet is reached as its window. The tab
            // turned to next must differ from the one under test, hence the other choice for the
            // margins page.
            auto *sheet = dynamic_cast<CSettingPropertySheet *>(page->window());
            child<QLineEdit>(page, c.edit)->setText(QString::fromUtf8(c.value));
            // Leaving the page is refused, and so is OK.
            sheet->Tabs()->setCurrentIndex(c.page == kMargins ? kPage : kMargins);
            EXPECT_EQ(sheet->Tabs()->currentIndex(), c.page);
            child<QPushButton>(sheet, "ok")->click();
            EXPECT_TRUE(sheet->isVisible()) << c.edit;
        }, false);
        // Two refusals, two messages: one for the change of tab and one for OK.
        ASSERT_EQ(sink.entries.size(), 2u) << c.edit;
        EXPECT_EQ(sink.entries[0].text, sj(c.message));
    }
    // The upper margin is still the old 15, so the refused 401 did not reach the view.
    EXPECT_EQ(app().StandardView()->m_margins[1], 15);
}

TEST_F(OrvinPageSetup, MarginsGoToTheStandardViewAndTheStore)
{
    runSheet(kMargins, [&](QWidget *page) {
        grabWidget(*page->window(), "page-setup-margins");
        // Zero is the lowest value allowed and must be kept as a real margin, not taken for a
        // missing one.
        child<QLineEdit>(page, "Up")->setText(QStringLiteral("0"));
        child<QLineEdit>(page, "Left")->setText(QStringLiteral("40"));
        child<QCheckBox>(page, "Rotate")->click();
    }, true);
    // In the view's array the left margin is at index 0 and the upper one at index 1.
    EXPECT_EQ(app().StandardView()->m_margins[1], 0);
    EXPECT_EQ(app().StandardView()->m_margins[0], 40);
    // Read back through the settings' own loader, so the names used for writing and reading are
    // checked against each other.
    const MarginSettings stored = ReportSettings::LoadMargins(user());
    EXPECT_EQ(stored.Up, 0);
    EXPECT_EQ(stored.Left, 40);
    EXPECT_EQ(user().GetInt(ReportSections::Margin(), "Rotate", 0), 1);
}

// The first part feeds in end pages outside the report, the second a report that has switched its
// frame off.
TEST_F(OrvinPageSetup, FrameEndPagesAreCorrectedAndTheSwitchOverridesTheReportsFrame)
{
    const int n = pageCount();
    struct Case {
        int stored;
        int offered;
    };
    // With n pages, 9000 is brought down to n and 0 is brought up to 1.
    for (const Case c : {Case{9000, n}, Case{0, 1}}) {
        settings().frame.EndPage = c.stored;
        runSheet(kFrame, [&](QWidget *page) {
            // Neither stored value is -1, the mark for the last page, so the box is clear and the
            // field shows a number.
            EXPECT_FALSE(child<QCheckBox>(page, "ToLastPage")->isChecked());
            EXPECT_EQ(child<QLineEdit>(page, "EndPage")->text().toInt(), c.offered);
        }, false);
        // Corrected even though the sheet was cancelled.
        EXPECT_EQ(settings().frame.EndPage, c.offered);
    }

    settings().reportFrameMode = -1; // the report switched its frame off
    runSheet(kFrame, [&](QWidget *page) {
        grabWidget(*page->window(), "page-setup-frame");
        EXPECT_FALSE(child<QComboBox>(page, "BorderStyle")->isEnabled());
        // Switching the frame on by hand outweighs the report's own order. After OK the mode is
        // back at 0, and until then the style list is greyed.
        child<QCheckBox>(page, "Switch")->click();
        EXPECT_TRUE(child<QComboBox>(page, "BorderStyle")->isEnabled());
        child<QCheckBox>(page, "ToLastPage")->click();
        child<QComboBox>(page, "BorderStyle")->setCurrentIndex(3);
        child<QComboBox>(page, "BorderWidth")->setCurrentText(QStringLiteral("2.25"));
    }, true);
    EXPECT_TRUE(settings().frame.Switch);
    EXPECT_EQ(settings().reportFrameMode, 0);
    EXPECT_EQ(settings().frame.EndPage, -1);
    EXPECT_EQ(settings().frame.BorderStyle, 3);
    // The width is kept as text, so "2.25" comes back exactly as chosen, with no rounding.
    EXPECT_EQ(settings().frame.BorderWidth, "2.25");
    EXPECT_TRUE(user().GetBool(ReportSections::Frame(), "Switch", false));
    EXPECT_EQ(user().GetString(ReportSections::Frame(), "BorderWidth", ""), "2.25");
}

// Each page is first changed away from its default, so the button has something to undo. The
// header's default is -2 and the footer's 2, which also shows that each page reloads its own
// values.
TEST_F(OrvinPageSetup, DefaultButtonsReloadOnePageFromTheFactoryStore)
{
    runSheet(kHeader, [&](QWidget *page) {
        child<QLineEdit>(page, "Dy")->setText(QStringLiteral("7"));
        child<QPushButton>(page, "Defaults")->click();
        EXPECT_EQ(child<QLineEdit>(page, "Dy")->text(), QStringLiteral("-2"));
        auto *sheet = dynamic_cast<CSettingPropertySheet *>(page->window());
        sheet->Tabs()->setCurrentIndex(kFooter);
        // Fetched after the change of tab, because currentWidget() gives the page that is showing
        // at that moment.
        QWidget *footer = sheet->Tabs()->currentWidget();
        child<QLineEdit>(footer, "Dy")->setText(QStringLiteral("7"));
        child<QPushButton>(footer, "Defaults")->click();
        EXPECT_EQ(child<QLineEdit>(footer, "Dy")->text(), QStringLiteral("2"));
        sheet->Tabs()->setCurrentIndex(kLogo);
        QWidget *logo = sheet->Tabs()->currentWidget();
        child<QLineEdit>(logo, "Width")->setText(QStringLiteral("33"));
        child<QPushButton>(logo, "Defaults")->click();
        EXPECT_EQ(child<QLineEdit>(logo, "Width")->text(), QStringLiteral("100"));
        EXPECT_TRUE(child<QCheckBox>(logo, "ToLastPage")->isChecked());
    }, false);
}

TEST_F(OrvinPageSetup, LogoPagePlacesItsMarkAndTakesTheChosenFile)
{
    const std::string image = reportFolder + "/logo.png";
    // Only a readable image file is needed; the pixels are left unset and play no part.
    QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(image));
    runSheet(kLogo, [&](QWidget *page) {
        auto *logoPage = dynamic_cast<CLogoDialoguePage *>(page);
        ASSERT_NE(logoPage, nullptr);
        // Comes before the position checks, as the page's other settings belong to a logo that is
        // switched on.
        child<QCheckBox>(page, "Switch")->click();
        // Bottom, centred by default.
        EXPECT_EQ(logoPage->MarkGeometry().topLeft(), QPoint(20, 80 - 8 - 5));
        child<QComboBox>(page, "Valign")->setCurrentIndex(0);
        child<QComboBox>(page, "Align")->setCurrentIndex(2);
        // Right-aligned, the mark starts at 60 - 20 - 7 = 33, and at the top its y is 0. The first
        // check agrees with the same sizes: a mark 20 wide centred in 60 starts at (60 - 20) / 2 =
        // 20.
        EXPECT_EQ(logoPage->MarkGeometry().topLeft(), QPoint(60 - 20 - 7, 0));
        child<QComboBox>(page, "Align")->setCurrentIndex(0);
        EXPECT_EQ(logoPage->MarkGeometry().left(), 5);
        grabWidget(*page->window(), "page-setup-logo");
        // A modal dialog inside a modal sheet: the callback has to be in place before Browse is
        // clicked, since that click does not return until the file dialog is closed.
        whenModal([&](QWidget *w) {
            auto *files = qobject_cast<QFileDialog *>(w);
            ASSERT_NE(files, nullptr);
            grabWidget(*files, "page-setup-logo-file");
            // Typed into the name field as a user would.
            child<QLineEdit>(files, "fileNameEdit")->setText(QString::fromStdString(image));
            static_cast<QDialog *>(files)->accept();
        });
        child<QToolButton>(page, "Browse")->click();
        EXPECT_EQ(child<QLineEdit>(page, "BitmapFile")->text(), QString::fromStdString(image));
    }, true);
    EXPECT_TRUE(settings().logo.Switch);
    // The field shows the path in the system's form, while the settings and the store hold the
    // form that fromOsName gives.
    EXPECT_EQ(settings().logo.BitmapFile, platform::path::fromOsName(image));
    EXPECT_EQ(settings().logo.Valign, 0);
    EXPECT_EQ(settings().logo.Align, 0);
    EXPECT_EQ(user().GetString(ReportSections::Logo(), "BitmapFile", ""), platform::path::fromOsName(image));
}

// Packs the sample report and opens the packed file, so that the settings belong to the report
// itself and a change to them is a change to the document.
TEST_F(OrvinPageSetup, SettingsChangedInACompressedReportMarkItModified)
{
    if (!app().Unlha().IsBound())
        GTEST_SKIP() << "the archiver module is not beside the program";
    const std::string packed = platform::path::fromOsName(reportFolder + "/packed.RKB");
    // A result of 0 means that the file was written; opening it below depends on that.
    ASSERT_EQ(doc().SaveCompressed(packed, false), 0);
    ASSERT_TRUE(app().OpenDocumentFile(packed));
    ASSERT_TRUE(app().Unlha().IsExtracted());
    // As after saving it.
    doc().SetModifiedMark(false);
    runSheet(kPage, [&](QWidget *page) { child<QLineEdit>(page, "Tab")->setText(QStringLiteral("8")); }, true);
    EXPECT_TRUE(doc().IsModified());
    // The title carries the mark for unsaved changes after the file name.
    EXPECT_EQ(doc().GetTitle(), "packed.RKB *");
    // Its own settings store took the value.
    EXPECT_EQ(app().Stores().m_userStore->GetName(), app().CommandLine().m_settingsFolder + "Orvin.ini");
    EXPECT_EQ(app().Stores().m_userStore->GetInt(ReportSections::Page(), "Tab", 0), 8);
}

TEST_F(OrvinPageSetup, MarginsWiderThanThePaperStillLayTheReportOut)
{
    // 400 is the largest value the page accepts, and it is set on all four sides at once, leaving
    // no room for text. The layout must still end with a loaded report of at least one page.
    runSheet(kMargins, [&](QWidget *page) {
        for (const char *edit : {"Up", "Down", "Left", "Right_"})
            child<QLineEdit>(page, edit)->setText(QStringLiteral("400"));
    }, true);
    EXPECT_EQ(app().StandardView()->m_margins[0], 400);
    EXPECT_TRUE(doc().IsLoaded());
    EXPECT_GE(pageCount(), 1);
    grabWidget(*frame().PageView()->viewport(), "page-setup-wide-margins");
}

TEST_F(OrvinPageSetup, OkLaysOutAgainOnThePageShownAndFooterPageLooksLikeTheHeaders)
{
    // The test goes on to page 3, so the report needs at least three pages.
    ASSERT_GT(pageCount(), 2);
    frame().CommandAction(OrvinCommand::NextPage)->trigger();
    frame().CommandAction(OrvinCommand::NextPage)->trigger();
    ASSERT_EQ(doc().GetPageTables().currentPage, 3);
    // Nothing is edited here, so any change of page afterwards would come from pressing OK.
    runSheet(kFooter, [&](QWidget *page) {
        grabWidget(*page->window(), "page-setup-footer");
        EXPECT_EQ(child<QLineEdit>(page, "Dy")->text(), QStringLiteral("2"));
    }, true);
    // Laying the report out again must not throw the reader back to the first page.
    EXPECT_EQ(doc().GetPageTables().currentPage, 3);
    EXPECT_EQ(doc().GetReturnPage(), 1);
}
