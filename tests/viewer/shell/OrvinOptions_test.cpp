// The options sheet through the running program: DXF pens, the source
// view flags and the layout reduction, stored on OK and kept on Cancel.
#include "OrvinWindowTest.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/report/ReportSettings.h"
#include "viewer/shell/COptionPropertySheet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace orvintest;

namespace {

// Zero-based positions of the sheet's tabs, used with setCurrentIndex, so the order must match the
// sheet's.
enum PageIndex { kDxf, kSource, kLayout };

// Sends the event to the line edit inside the combo box, which checks the range on leaving without
// any help from the window system.
void loseFocus(QComboBox *list)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(list->lineEdit(), &out);
}

class OrvinOptions : public OrvinWindowTest {
protected:
    void SetUp() override
    {
        OrvinWindowTest::SetUp();
        ASSERT_TRUE(start({platform::path::fromOsName(TEST_EXAMPLES_DIR "/sample.OUT")}));
    }

    ReportSettings &settings() { return app().Settings(); }

    // Opens the sheet from the menu action and runs fn on the chosen page; a negative index leaves
    // the page the sheet opened on. OK or Cancel follows if the sheet is still up. shown catches
    // the case in which no dialog appears and the checks inside never run.
    void runSheet(int pageIndex, const std::function<void(QWidget *, COptionPropertySheet *)> &fn, bool ok)
    {
        bool shown = false;
        whenModal([&](QWidget *w) {
            auto *sheet = dynamic_cast<COptionPropertySheet *>(w);
            ASSERT_NE(sheet, nullptr);
            shown = true;
            EXPECT_EQ(sheet->windowTitle(), qs(u8"オプション"));
            if (pageIndex >= 0)
                sheet->Tabs()->setCurrentIndex(pageIndex);
            fn(sheet->Tabs()->currentWidget(), sheet);
            if (sheet->isVisible())
                child<QPushButton>(sheet, ok ? "ok" : "cancel")->click();
        });
        QAction *action = frame().CommandAction(OrvinCommand::Options);
        ASSERT_TRUE(action && action->isEnabled());
        action->trigger();
        EXPECT_TRUE(shown);
    }
};

}

// Changes pens and modes, then looks for them both in the settings in memory and in the stores,
// since OK has to write to both.
TEST_F(OrvinOptions, DxfPensAndModesAreStoredOnOk)
{
    EXPECT_EQ(frame().CommandAction(OrvinCommand::Options)->statusTip(), qs(u8"オプションを変更します。"));
    runSheet(kDxf, [&](QWidget *page, COptionPropertySheet *sheet) {
        grabWidget(*sheet, "options-dxf");
        auto *color1 = child<QComboBox>(page, "Color1");
        EXPECT_EQ(color1->currentIndex(), 1);
        EXPECT_TRUE(child<QRadioButton>(page, "DrawMode0")->isChecked());
        // The colours can be chosen only in a mode that uses them: they are greyed with DrawMode0
        // and come alive when DrawMode2 is clicked.
        EXPECT_FALSE(color1->isEnabled());
        child<QRadioButton>(page, "DrawMode2")->click();
        EXPECT_TRUE(color1->isEnabled());
        color1->setCurrentIndex(5);
        child<QComboBox>(page, "Color7")->setCurrentIndex(6);
        child<QRadioButton>(page, "ArcMode2")->click();
    }, true);
    // The controls are numbered from 1 and the array from 0, so Color1 is Color[0] and Color7 is
    // Color[6].
    EXPECT_EQ(settings().dxf.Color[0], 5);
    EXPECT_EQ(settings().dxf.Color[6], 6);
    EXPECT_EQ(settings().dxf.DrawMode, 2);
    EXPECT_EQ(settings().dxf.ArcMode, 2);
    EXPECT_EQ(app().Stores().m_userStore->GetInt(ReportSections::Dxf(), "Color1", -1), 5);
    EXPECT_EQ(app().Stores().m_userStore->GetInt(ReportSections::Dxf(), "DrawMode", -1), 2);
    // The arc mode is looked up in the application profile, whereas the pens and the draw mode
    // above are in the user store. The default of -1 tells a missing key from a stored value.
    EXPECT_EQ(app().Stores().m_appProfile->GetInt("DXF", "ArcMode", -1), 2);
}

TEST_F(OrvinOptions, DxfDefaultsFollowedByCancelChangeNothing)
{
    // Set to values that differ from the defaults, so that the checks at the end would notice if
    // the button had changed the settings and not just the page.
    settings().dxf.Color[0] = 6;
    settings().dxf.DrawMode = 2;
    runSheet(kDxf, [&](QWidget *page, COptionPropertySheet *) {
        child<QPushButton>(page, "Defaults")->click();
        EXPECT_EQ(child<QComboBox>(page, "Color1")->currentIndex(), 1);
        EXPECT_TRUE(child<QRadioButton>(page, "DrawMode0")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(page, "ArcMode0")->isChecked());
        EXPECT_FALSE(child<QComboBox>(page, "Color1")->isEnabled());
    }, false);
    EXPECT_EQ(settings().dxf.Color[0], 6);
    EXPECT_EQ(settings().dxf.DrawMode, 2);
}

TEST_F(OrvinOptions, SourceViewFlagsGoToTheApplicationProfile)
{
    // The test does not assume how the flag starts. It is read first, and the click is then
    // expected to turn it round in memory and in the profile.
    const bool link = app().Options().m_bSourceLink;
    runSheet(kSource, [&](QWidget *page, COptionPropertySheet *sheet) {
        grabWidget(*sheet, "options-source");
        EXPECT_EQ(child<QCheckBox>(page, "Link")->isChecked(), link);
        child<QCheckBox>(page, "Link")->click();
        child<QCheckBox>(page, "Redraw")->click();
    }, true);
    EXPECT_EQ(app().Options().m_bSourceLink, !link);
    // The box is clicked once, so it has to start clear for this to hold.
    EXPECT_TRUE(app().Options().m_bSourceRedraw);
    EXPECT_EQ(app().Stores().m_appProfile->GetInt("Source", "Link", -1), link ? 0 : 1);
    EXPECT_EQ(app().Stores().m_appProfile->GetInt("Source", "Redraw", -1), 1);
}

// Works with real key events, because setting the text from code would pass by any completion the
// combo box does while the user types.
TEST_F(OrvinOptions, ScaleFieldTypedByKeysCompletesNothingAndEndsInPercent)
{
    runSheet(kLayout, [&](QWidget *page, COptionPropertySheet *) {
        // Ticking the box enables the field; keys sent to a disabled one would be ignored.
        child<QCheckBox>(page, "ReduceChart")->click();
        auto *chart = child<QComboBox>(page, "ChartScale");
        ASSERT_TRUE(chart->isEnabled());
        // Into the field, the old text rubbed out, then typed.
        QTest::mouseClick(chart->lineEdit(), Qt::LeftButton);
        QTest::keyClick(chart, Qt::Key_End);
        // Three Backspaces for the three characters of "90%".
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(chart, Qt::Key_Backspace);
        EXPECT_EQ(chart->currentText(), QString());
        // An editable QComboBox normally completes what is typed from its list. That "8" stays "8"
        // shows that no entry starting with 8 has been filled in.
        QTest::keyClicks(chart, QStringLiteral("8"));
        EXPECT_EQ(chart->currentText(), QStringLiteral("8"));
        QTest::keyClicks(chart, QStringLiteral("5"));
        EXPECT_EQ(chart->currentText(), QStringLiteral("85"));
        // The focus goes elsewhere: the list gets the focus-out, as Qt sends it.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // Sent to the combo box and not to its line edit, unlike loseFocus, so both ways in which
        // the field can be left are covered.
        QApplication::sendEvent(chart, &out);
        EXPECT_EQ(chart->currentText(), QStringLiteral("85%"));
        QTest::keyClick(chart, Qt::Key_End);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(chart, Qt::Key_Backspace);
        // "150" has to stay as typed while the field is in use; only leaving it cuts the value to
        // 100 and adds the percent sign.
        QTest::keyClicks(chart, QStringLiteral("150"));
        EXPECT_EQ(chart->currentText(), QStringLiteral("150"));
        QApplication::sendEvent(chart, &out);
        EXPECT_EQ(chart->currentText(), QStringLiteral("100%"));
    }, false);
}

TEST_F(OrvinOptions, ScaleTypingIsFilteredAndLeavingChecksTheRange)
{
    // A copy, so that the settings can be compared as a whole after Cancel, and the figure entry
    // on its own after the later OK.
    const std::vector<PageLayoutOption> before = settings().pagelayout;
    runSheet(kLayout, [&](QWidget *page, COptionPropertySheet *sheet) {
        grabWidget(*sheet, "options-layout");
        auto *chart = child<QComboBox>(page, "ChartScale");
        EXPECT_EQ(chart->currentText(), QStringLiteral("90%"));
        EXPECT_FALSE(chart->isEnabled());
        // A letter makes the whole change void: the field goes back to "90%" and does not keep the
        // "8". A percent sign, as in "95%", is let through.
        chart->setEditText(QStringLiteral("8a"));
        EXPECT_EQ(chart->currentText(), QStringLiteral("90%"));
        chart->setEditText(QStringLiteral("95%"));
        EXPECT_EQ(chart->currentText(), QStringLiteral("95%"));
        chart->setEditText(QStringLiteral("150"));
        EXPECT_EQ(chart->currentText(), QStringLiteral("150"));
        loseFocus(chart);
        EXPECT_EQ(chart->currentText(), QStringLiteral("100%"));
        // Leaving the field has turned 150 into 100%, but the page does not accept 100% as a
        // reduction, so the change of tab is refused and gives the first message.
        sheet->Tabs()->setCurrentIndex(kDxf);
        EXPECT_EQ(sheet->Tabs()->currentIndex(), kLayout);
        // Makes the chart scale valid again, so that the figure scale is the only thing left for
        // OK to refuse.
        chart->setEditText(QStringLiteral("70"));
        loseFocus(chart);
        // Refused even with reduction off.
        auto *figure = child<QComboBox>(page, "FigureScale");
        figure->setEditText(QStringLiteral("0%"));
        child<QPushButton>(sheet, "ok")->click();
        EXPECT_TRUE(sheet->isVisible());
    }, false);
    // One message from the refused change of tab and one from the refused OK, in that order.
    ASSERT_EQ(sink.entries.size(), 2u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"表縮小率が不正です"));
    EXPECT_EQ(sink.entries[1].text, sj(u8"図縮小率が不正です"));
    // Cancel: nothing changed, and the sheet reopens on the layout page.
    EXPECT_EQ(settings().pagelayout, before);
    // The index -1 leaves the choice of page to the sheet, which is what this run checks.
    runSheet(-1, [&](QWidget *page, COptionPropertySheet *sheet) {
        EXPECT_EQ(sheet->Tabs()->currentIndex(), kLayout);
        child<QCheckBox>(page, "ReduceChart")->click();
        EXPECT_TRUE(child<QComboBox>(page, "ChartScale")->isEnabled());
        child<QComboBox>(page, "ChartScale")->setEditText(QStringLiteral("60%"));
    }, true);
    // Entry 0 is the chart: reduction on, scale 60, stored without the percent sign.
    EXPECT_EQ(settings().pagelayout[0], (PageLayoutOption{1, 60}));
    EXPECT_EQ(settings().pagelayout[1], before[1]);
    EXPECT_TRUE(app().Stores().m_userStore->GetBool(ReportSections::Layout(), "ReduceChart", false));
    EXPECT_EQ(app().Stores().m_userStore->GetInt(ReportSections::Layout(), "ChartScale", 0), 60);
    // OK writes the figure scale too, although it was not touched, and it must be the value from
    // before the cancelled "0%".
    EXPECT_EQ(app().Stores().m_userStore->GetInt(ReportSections::Layout(), "FigureScale", 0), before[1].scale);
}
