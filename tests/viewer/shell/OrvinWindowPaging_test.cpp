/*
 * Drives the page view with keys, clicks, the wheel, menu entries and tool bar buttons, and checks
 * the page reached, the zoom, the display switches, the search, the jump dialog, the title and the
 * page limit. A test starts the program, usually on a generated report, acts on it and reads the
 * page back from the document's page tables. A driver answers modal dialogs and must be in place
 * before the command that opens one. Messages collect in sink, which is emptied before a step
 * whose messages are counted. Settings reach the profile when the frame closes.
 */
#include "OrvinWindowTest.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/report/IProfile.h"
#include "viewer/shell/CDlgPageJump.h"
#include "viewer/shell/CFind.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/shell/OrvinModal.h"
#include "viewer/shell/PageSpinBox.h"
#include "viewer/shell/PageViewCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace orvintest;

namespace {

// A report of that many pages, one chapter each; "Needle" stands on page 7
// and "needle" on page 12.
std::string pagedReport(int pages)
{
    // Each page is a heading and a text line, with one @f; line between pages; pages 7 and 12 have
    // a third line. The match line of the find test and the 305 lines of the page limit test are
    // counted from this layout.
    std::string text;
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            text += "@f;\n";
        text += sj(u8"@Title;Section=1;Text=第") + std::to_string(p) + sj(u8"章") + "\n";
        text += sj(u8"本文の行 ") + std::to_string(p) + "\n";
        if (p == 7)
            text += "Needle in the text\n";
        if (p == 12)
            text += "a needle again\n";
    }
    return text;
}

class OrvinWindowPaging : public OrvinWindowTest {
protected:
    // Starts the program on a generated report and makes sure that all its pages are there. The
    // states are refreshed at the end, so that a test can use the menu and tool bar actions at
    // once.
    void open(int pages = 25)
    {
        ASSERT_TRUE(start({writeReport("paged.OUT", pagedReport(pages))}));
        ASSERT_TRUE(app().Document()->IsLoaded());
        ASSERT_EQ(pages_().PageCount(), pages);
        frame().UpdateCommandStates();
    }
    // Looked up anew at each call, since a test may end the program and start it again, which
    // leaves an older reference dangling.
    const PageTables &pages_() { return app().Document()->GetPageTables(); }
    int page() { return pages_().currentPage; }
    COrvinPageWidget &view() { return *frame().PageView(); }
    CPageViewCommands &commands() { return *frame().PageCommands(); }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent straight to the page view, wherever the focus is. That the view has the focus is
        // checked separately.
        QTest::keyClick(&view(), static_cast<Qt::Key>(k), modifiers);
    }
    QToolButton *button(unsigned command)
    {
        // Gives null if the command has no button on the tool bar, as the cast passes a null
        // widget on.
        return qobject_cast<QToolButton *>(frame().ToolBar()->widgetForAction(frame().CommandAction(command)));
    }
    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        QWidget *port = view().viewport();
        const QPoint at(port->width() / 2, port->height() / 2);
        // The turn goes in as an angle, 120 being one notch, with no pixel distance. A positive
        // delta turns the wheel away from the user.
        QWheelEvent event(at, port->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(port, &event);
    }
};

}

TEST_F(OrvinWindowPaging, KeysMenuToolBarAndMouseTurnPages)
{
    open();
    EXPECT_EQ(page(), 1);
    const QImage first = grabWidget(*view().viewport(), "paging-page1");
    // The page view has the keys from the start.
    frame().activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(frame().focusWidget(), &view());

    key(Qt::Key_PageDown);
    EXPECT_EQ(page(), 2);
    EXPECT_NE(grabWidget(*view().viewport(), "paging-page2"), first);
    // The pane shows the current page and the page count.
    EXPECT_EQ(frame().StatusPane(5)->text(), QStringLiteral("2/25"));
    key(Qt::Key_Down);
    // Down and Up go ten pages: from 2 to 12, and back to 2.
    EXPECT_EQ(page(), 12);
    key(Qt::Key_Up);
    EXPECT_EQ(page(), 2);
    key(Qt::Key_Up); // 10 back from 2: page 1
    EXPECT_EQ(page(), 1);
    key(Qt::Key_PageUp); // nothing before page 1
    EXPECT_EQ(page(), 1);
    key(Qt::Key_End);
    EXPECT_EQ(page(), 25);
    key(Qt::Key_PageDown);
    key(Qt::Key_Down);
    // Neither one page nor ten pages on leads past the last page.
    EXPECT_EQ(page(), 25);
    key(Qt::Key_Home);
    EXPECT_EQ(page(), 1);
    // Left and Right alone do nothing; with Ctrl the arrows scroll.
    key(Qt::Key_Right);
    EXPECT_EQ(page(), 1);
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(page(), 1);
    EXPECT_GT(view().verticalScrollBar()->value(), 0);
    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(view().verticalScrollBar()->value(), 0);

    // Menu entries and tool bar buttons.
    frame().CommandAction(OrvinCommand::TenPagesOn)->trigger();
    EXPECT_EQ(page(), 11);
    QToolButton *next = button(OrvinCommand::NextPage);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(page(), 12);
    QTest::mouseClick(button(OrvinCommand::LastPage), Qt::LeftButton);
    EXPECT_EQ(page(), 25);
    QTest::mouseClick(button(OrvinCommand::TenPagesOn), Qt::LeftButton);
    // Ten on from 25 is held at 25. Ten back then counts from there, not from 35, and gives 15.
    EXPECT_EQ(page(), 25);
    QTest::mouseClick(button(OrvinCommand::TenPagesBack), Qt::LeftButton);
    EXPECT_EQ(page(), 15);
    QTest::mouseClick(button(OrvinCommand::PreviousPage), Qt::LeftButton);
    EXPECT_EQ(page(), 14);
    QTest::mouseClick(button(OrvinCommand::FirstPage), Qt::LeftButton);
    EXPECT_EQ(page(), 1);

    // Left button: next page; right button: previous.
    QTest::mouseClick(view().viewport(), Qt::LeftButton);
    EXPECT_EQ(page(), 2);
    QTest::mouseClick(view().viewport(), Qt::LeftButton);
    QTest::mouseClick(view().viewport(), Qt::RightButton);
    // Left goes from 2 to 3 and right back to 2.
    EXPECT_EQ(page(), 2);
    // Every click of a double-click turns a page.
    userClicks(view().viewport(), Qt::LeftButton, 2, 120);
    EXPECT_EQ(page(), 4);
    // Moving with the middle button held scrolls by the mouse's travel.
    view().verticalScrollBar()->setValue(0);
    QWidget *port = view().viewport();
    // The first move has nothing to be measured against and only sets the starting point at y =
    // 10. The second, at y = 40, scrolls by the 30 between them; as the bar stood at 0, its value
    // is then 30.
    QMouseEvent down(QEvent::MouseMove, QPointF(50, 10), port->mapToGlobal(QPointF(50, 10)), Qt::NoButton,
                     Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(port, &down);
    QMouseEvent further(QEvent::MouseMove, QPointF(50, 40), port->mapToGlobal(QPointF(50, 40)), Qt::NoButton,
                        Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(port, &further);
    EXPECT_EQ(view().verticalScrollBar()->value(), 30);
    EXPECT_EQ(page(), 4);
    // Back to the top, so that a value above 0 after the wheel comes from the wheel alone.
    view().verticalScrollBar()->setValue(0);
    // The wheel alone scrolls and turns no page.
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(page(), 4);
    EXPECT_GT(view().verticalScrollBar()->value(), 0);
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(OrvinWindowPaging, EveryFastClickTurnsAPage)
{
    open();
    // Six clicks 120 ms apart: three double-clicks to Qt.
    userClicks(view().viewport(), Qt::LeftButton, 6, 120);
    // Qt sends the second press of a quick pair as a double-click event instead of a press. Both
    // kinds must turn a page to get from 1 to 7; counting presses alone would end at 4.
    EXPECT_EQ(page(), 7);
    // Clicks slower than a double-click, and the right button back.
    userClicks(view().viewport(), Qt::LeftButton, 3, 700);
    EXPECT_EQ(page(), 10);
    userClicks(view().viewport(), Qt::RightButton, 5, 150);
    // Five back from 10; the fast right clicks must count one by one as well.
    EXPECT_EQ(page(), 5);
    userClicks(view().viewport(), Qt::RightButton, 2, 60);
    EXPECT_EQ(page(), 3);
}

TEST_F(OrvinWindowPaging, PagingIsDisabledWithoutAReport)
{
    ASSERT_TRUE(start({}));
    frame().UpdateCommandStates();
    for (unsigned command : {OrvinCommand::NextPage, OrvinCommand::LastPage, OrvinCommand::ZoomIn,
                             OrvinCommand::EditFind, OrvinCommand::PageJump, OrvinCommand::Refresh,
                             OrvinCommand::AddStickyNote})
        EXPECT_FALSE(frame().CommandAction(command)->isEnabled()) << command;
    key(Qt::Key_PageDown);
    QTest::mouseClick(view().viewport(), Qt::LeftButton);
    // Page 0 stands for no report, so neither the key nor the click has moved anything.
    EXPECT_EQ(page(), 0);
    // This is a setting of the view, not an action on a report, so it stays available.
    EXPECT_TRUE(frame().CommandAction(OrvinCommand::ViewLineNumbers)->isEnabled());
}

TEST_F(OrvinWindowPaging, ZoomByWheelAndMenuWithinItsBoundsIsKeptInTheProfile)
{
    open();
    QAction *in = frame().CommandAction(OrvinCommand::ZoomIn);
    QAction *out = frame().CommandAction(OrvinCommand::ZoomOut);
    QAction *normal = frame().CommandAction(OrvinCommand::Zoom100);
    EXPECT_FALSE(normal->isEnabled()); // exactly 1.0
    const QSize scroll100 = view().ScrollSizeLogical();

    // Ctrl and the wheel away from the user: zoom in (a smaller factor).
    wheel(120, Qt::ControlModifier);
    // One notch changes the factor by 0.1. The factor works the opposite way to the size: at 0.9
    // the page is drawn larger, so the scroll area below has grown.
    EXPECT_FLOAT_EQ(commands().ZoomFactor(), 0.9f);
    EXPECT_EQ(view().verticalScrollBar()->value(), 0); // no scrolling with Ctrl
    EXPECT_GT(view().ScrollSizeLogical().height(), scroll100.height());
    frame().UpdateCommandStates();
    EXPECT_TRUE(normal->isEnabled());
    int steps = 1;
    // The limit of 20 ends the loop if the action is never disabled; the step count after it then
    // fails.
    while (in->isEnabled() && steps < 20) {
        in->trigger();
        ++steps;
    }
    EXPECT_EQ(steps, 9); // 0.9 .. about 0.1
    // The factor is reached by repeated steps in floating point, so it is compared with a
    // tolerance. The return to 100 % is compared exactly, because the action is disabled only at
    // exactly 1.0.
    EXPECT_NEAR(commands().ZoomFactor(), 0.1f, 1e-5);
    grabWidget(frame(), "zoom-in-most");
    normal->trigger();
    EXPECT_EQ(commands().ZoomFactor(), 1.0f);
    steps = 0;
    while (out->isEnabled() && steps < 20) {
        wheel(-120, Qt::ControlModifier);
        // The wheel changes the zoom without going through the action, so the state the loop looks
        // at has to be refreshed by hand.
        frame().UpdateCommandStates();
        ++steps;
    }
    EXPECT_EQ(steps, 5); // 1.1 .. about 1.5
    // The rate is the factor in percent: 1.5 gives 150. It is this whole number that is stored
    // when the frame closes.
    EXPECT_EQ(view().ViewRate(), 150);
    grabWidget(frame(), "zoom-out-most");
    frame().close();
    EXPECT_EQ(app().Stores().m_appProfile->GetInt("View", "ViewRate", 0), 150);

    // The next start begins where this one ended.
    program.reset();
    open();
    EXPECT_FLOAT_EQ(commands().ZoomFactor(), 1.5f);
    // The stored zoom is already the upper bound, so zooming out is disabled from the start.
    EXPECT_FALSE(frame().CommandAction(OrvinCommand::ZoomOut)->isEnabled());
}

TEST_F(OrvinWindowPaging, LineNumbersAndSymbolsToggleWithTheirCheckMarks)
{
    open();
    QAction *numbers = frame().CommandAction(OrvinCommand::ViewLineNumbers);
    QAction *symbols = frame().CommandAction(OrvinCommand::ViewPageBreakSymbols);
    // At a first start the line numbers are off and the page break symbols on; the test turns both
    // round.
    EXPECT_FALSE(numbers->isChecked());
    EXPECT_TRUE(symbols->isChecked());
    const QImage plain = grabWidget(*view().viewport(), "line-numbers-off");
    numbers->trigger();
    EXPECT_TRUE(view().ViewLineNum());
    EXPECT_TRUE(numbers->isChecked());
    const QImage numbered = grabWidget(*view().viewport(), "line-numbers-on");
    EXPECT_NE(numbered, plain);
    symbols->trigger();
    EXPECT_FALSE(view().ViewSymbol());
    EXPECT_FALSE(symbols->isChecked());
    frame().close();
    // The defaults passed here are the opposite of what is expected, so an entry that was never
    // written fails the check instead of passing by its default.
    EXPECT_TRUE(app().Stores().m_appProfile->GetBool("View", "ViewLineNum", false));
    EXPECT_FALSE(app().Stores().m_appProfile->GetBool("View", "ViewSymbol", true));
}

namespace {

// Answers the find dialog: the text, the direction and match case, then
// "検索".
struct FindAnswer {
    QString text;
    bool up = false;
    bool matchCase = false;
    QString seenText; // what the dialog opened with
};

// The driver keeps a reference to the answer, not a copy. The answer must outlive it, and a test
// can change the fields between two commands to answer the next dialog differently.
ModalDialogDriver findDriver(FindAnswer &answer)
{
    return [&answer](QDialog &dialog) {
        auto *find = dynamic_cast<CFind *>(&dialog);
        // Any other dialog is turned away, so a wrong one can't leave the test waiting.
        if (!find)
            return int(QDialog::Rejected);
        answer.seenText = find->TextField()->text();
        grabWidget(dialog, "find-dialog");
        find->TextField()->setText(answer.text);
        QTest::mouseClick(answer.up ? find->UpButton() : find->DownButton(), Qt::LeftButton);
        find->MatchCaseBox()->setChecked(answer.matchCase);
        // This click closes the dialog, so all fields have to be filled in before it.
        QTest::mouseClick(find->FindButton(), Qt::LeftButton);
        return dialog.result();
    };
}

}

TEST_F(OrvinWindowPaging, FindGoesPageByPageAndDrawsTheFoundLineInRed)
{
    open();
    // A tall window, so that the line found lies within the part of the page that is grabbed and
    // searched for red.
    frame().resize(1000, 1500);
    FindAnswer answer;
    answer.text = QStringLiteral("NEEDLE");
    ScopedModalDialogDriver driver(findDriver(answer));

    // Ctrl+F opens the dialog; without match case "NEEDLE" finds "Needle".
    view().setFocus();
    QTest::keyClick(&frame(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(page(), 7);
    EXPECT_TRUE(answer.seenText.isEmpty());
    const int line = commands().LastMatchLine();
    EXPECT_EQ(line, pages_().LinesBefore(7) + 2); // the heading, a line, then the match
    EXPECT_EQ(view().State().highlightedLine, line);
    // The line numbers were off at the start; the search has turned them on.
    EXPECT_TRUE(view().ViewLineNum());
    const QImage found = grabWidget(*view().viewport(), "find-found-red");
    int red = 0;
    for (int y = 0; y < found.height(); ++y)
        for (int x = 0; x < found.width(); ++x) {
            const QColor c = found.pixelColor(x, y);
            // The bounds leave room for shades of red, since the edges of drawn letters may be
            // blended with the background.
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                ++red;
        }
    EXPECT_GT(red, 5);

    // Down again: the next page with a match; then no more.
    frame().CommandAction(OrvinCommand::FindDown)->trigger();
    // Searching on uses the text of the last dialog and begins after the current page: from 7 the
    // next match is on 12.
    EXPECT_EQ(page(), 12);
    sink.entries.clear();
    frame().CommandAction(OrvinCommand::FindDown)->trigger();
    EXPECT_EQ(page(), 12);
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"検索文字が見つかりません"));
    // Up from 12 reaches 7; the dialog remembers the text.
    QTest::mouseClick(button(OrvinCommand::FindUp), Qt::LeftButton);
    EXPECT_EQ(page(), 7);

    // Match case: "NEEDLE" is nowhere; the start page stays.
    answer.matchCase = true;
    sink.entries.clear();
    frame().CommandAction(OrvinCommand::EditFind)->trigger();
    EXPECT_EQ(answer.seenText, QStringLiteral("NEEDLE"));
    EXPECT_EQ(page(), 7);
    // The single message says that nothing was found.
    EXPECT_EQ(sink.entries.size(), 1u);
    EXPECT_TRUE(commands().MatchCase());
    // A match only on the current page is no match.
    answer = FindAnswer();
    answer.text = QStringLiteral("Needle");
    answer.matchCase = true;
    sink.entries.clear();
    frame().CommandAction(OrvinCommand::EditFind)->trigger();
    EXPECT_EQ(page(), 7);
    EXPECT_EQ(sink.entries.size(), 1u);
    // Backward from page 20 with the dialog's "上へ(&U)".
    commands().GoToPage(20);
    answer = FindAnswer();
    answer.text = QStringLiteral("needle");
    answer.up = true;
    frame().CommandAction(OrvinCommand::EditFind)->trigger();
    // Without match case both 12 and 7 would do; going back from 20, the nearer one is taken.
    EXPECT_EQ(page(), 12);
}

TEST_F(OrvinWindowPaging, FindAgainWithoutATextOpensTheDialog)
{
    open();
    int opened = 0;
    ScopedModalDialogDriver driver([&opened](QDialog &) {
        ++opened;
        return int(QDialog::Rejected);
    });
    frame().CommandAction(OrvinCommand::FindDown)->trigger();
    frame().CommandAction(OrvinCommand::FindUp)->trigger();
    // Both directions ask for a text when there is none. Turning the dialog away stores nothing,
    // so the second command asks again.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(page(), 1);
}

TEST_F(OrvinWindowPaging, PageJumpDialogChecksTheNumberAndJumps)
{
    open();
    // Tried in turn in one dialog: below the lowest number, within the field's range but past the
    // 25 pages, above the field's range, and valid.
    std::vector<QString> typed = {QStringLiteral("0"), QStringLiteral("26"), QStringLiteral("9000"),
                                  QStringLiteral("17")};
    int spinHigh = 0;
    ScopedModalDialogDriver driver([&](QDialog &dialog) {
        auto *jump = dynamic_cast<CDlgPageJump *>(&dialog);
        if (!jump)
            return int(QDialog::Rejected);
        spinHigh = jump->PageField()->SpinHighest();
        EXPECT_EQ(jump->PageField()->value(), 1);
        grabWidget(dialog, "page-jump-dialog");
        for (const QString &text : typed) {
            jump->PageField()->Editor()->setText(text);
            QTest::mouseClick(jump->JumpButton(), Qt::LeftButton);
            // A wrong number leaves the dialog open for the next try; only an accepted one ends
            // the loop.
            if (dialog.result() == QDialog::Accepted)
                break;
        }
        return dialog.result();
    });
    frame().CommandAction(OrvinCommand::PageJump)->trigger();
    EXPECT_EQ(spinHigh, 25);
    EXPECT_EQ(page(), 17);
    // Two limits are checked one after the other. 0 and 9000 fall outside 1 to 8000, while 26
    // passes that and fails at the page count, so the second message names 25.
    ASSERT_EQ(sink.entries.size(), 3u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"1 から 8000 までの整数を入力してください。"));
    EXPECT_EQ(sink.entries[1].text, sj(u8"1 から 25 までの整数を入力してください。"));
    EXPECT_EQ(sink.entries[2].text, sj(u8"1 から 8000 までの整数を入力してください。"));
}

TEST_F(OrvinWindowPaging, TitleCarriesTheReportNameAndItsMark)
{
    ASSERT_TRUE(start({}));
    frame().UpdateCommandStates();
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Orvin"));
    program.reset();
    open(3);
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("paged.OUT - Orvin"));
    app().Document()->SetModifiedMark(true);
    // The title is built when the states are updated, so the new mark is checked only after this
    // call.
    frame().UpdateCommandStates();
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("paged.OUT * - Orvin"));
    grabWidget(frame(), "window-title");
}

TEST_F(OrvinWindowPaging, FindMatchesWholeCharactersOnly)
{
    // "ア" and "表" carry "A" and "\" as their second bytes.
    const std::string text = sj(u8"一\n@f;\nア表\n@f;\n二\n@f;\nxa\\y\n");
    ASSERT_TRUE(start({writeReport("kana.OUT", text)}));
    ASSERT_EQ(pages_().PageCount(), 4);
    // In Shift_JIS ア is the bytes 83 41 and 表 is 95 5C. A search that compared single bytes would
    // stop at page 2; only the letters on page 4 are real matches.
    for (const char *wanted : {"a", "\\"}) {
        commands().GoToPage(1);
        EXPECT_NE(commands().FindText(1, CPageViewCommands::FindDirection::Forward, wanted, false), -1) << wanted;
        EXPECT_EQ(page(), 4) << wanted;
    }
    // Backward from the last page nothing lies before "xa".
    EXPECT_EQ(commands().FindText(4, CPageViewCommands::FindDirection::Backward, "A", true), -1);
    // The -1 means no match, and the page shown has not moved.
    EXPECT_EQ(page(), 4);
}

TEST_F(OrvinWindowPaging, AReportCutAtThePageLimitSaysSoOnce)
{
    // 8,100 pages: the pass stops when it reads the heading of page 7999,
    // which is left empty and dropped; from that heading on, 102 pages of
    // two lines and the 101 breaks between them are left out.
    ASSERT_TRUE(start({writeReport("long.OUT", pagedReport(8100))}));
    // The two extra needle lines stand on pages 7 and 12, well before the cut, so they don't enter
    // the count of lines left out: 102 times 2 plus 101 gives 305.
    ASSERT_EQ(pages_().PageCount(), 7998);
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"レポートがページ数の上限を超えたため、7998 ページで打ち切りました。"
                                       u8"ソースの残り 305 行は表示されません。"));
    EXPECT_EQ(page(), 1);
    // The last page is the last one laid out.
    commands().GoToPage(7998);
    // The document holds the lines of the current page only, so the page has to be turned to
    // first.
    EXPECT_TRUE(std::any_of(app().Document()->GetPageLines().begin(), app().Document()->GetPageLines().end(),
                            [](const std::string &line) { return line.find(sj(u8"本文の行 7998")) != std::string::npos; }));
    // Laid out again, it is not said again; opened again, it is.
    ASSERT_TRUE(runCommand(OrvinCommand::Refresh));
    EXPECT_EQ(pages_().PageCount(), 7998);
    // Still the message of the first open, as a refresh lays out the same report again.
    EXPECT_EQ(sink.entries.size(), 1u);
    ASSERT_TRUE(runCommand(OrvinCommand::FileReload));
    // The reload counts as a new open, so the message comes a second time.
    EXPECT_EQ(sink.entries.size(), 2u);
}
