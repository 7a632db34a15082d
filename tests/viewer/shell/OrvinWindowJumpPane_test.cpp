/*
 * Drives the jump pane of a running viewer with clicks and command actions, then reads the outcome
 * from the page tables, the lists and the stored settings. The reports are generated with one page
 * and two headings per chapter, so the heading of chapter n stands in row 2(n-1) and on page n;
 * most row numbers below follow from that. Where a source tab is needed, a fake editor is handed
 * to the frame before the program starts. It records the jumps it is asked for and writes its
 * lines into the work copy, from which the page view lays out the report again.
 */
#include "OrvinWindowTest.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/report/CEditViewManager.h"
#include "viewer/report/CTitleManager.h"
#include "viewer/report/IProfile.h"
#include "viewer/shell/CDlgNewPageInsert.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/shell/CRkJumpView.h"
#include "viewer/shell/CTitleListBox.h"
#include "viewer/shell/EditorTabSeams.h"
#include "viewer/shell/OrvinModal.h"
#include "viewer/shell/PageSpinBox.h"
#include "viewer/shell/PageViewCommands.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <fstream>

using namespace orvintest;

namespace {

// Chapters of one page each, every chapter with one section.
std::vector<std::string> chapterLines(int chapters)
{
    std::vector<std::string> lines;
    for (int p = 1; p <= chapters; ++p) {
        if (p > 1)
            lines.push_back("@f;");
        lines.push_back(sj(u8"@Title;Section=1;Text=第") + std::to_string(p) + sj(u8"章"));
        lines.push_back(sj(u8"@Title;Section=2;Text=節") + std::to_string(p));
        lines.push_back(sj(u8"本文 ") + std::to_string(p));
    }
    return lines;
}

std::string joined(const std::vector<std::string> &lines)
{
    // The last line gets its newline too, so a line costs its own length plus one in the text
    // length the editor reports.
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// The source editor as far as the page view and the jump pane see it: the
// text as lines, written into the work copies on request.
class FakeEditor : public QWidget, public IRkEditorTab {
public:
    explicit FakeEditor(COrvinApp &app) : m_app(app) {}
    void GoToLaidOutLine(int line) override { laidOutLines.push_back(line); }
    void GoToSourceLine(int line) override { sourceLines.push_back(line); }
    int GetSnapshotSourceLine(int line) const override
    {
        // Until a report has been laid out there may be no line map, and then no source line can
        // be named.
        return m_app.LineMap() ? m_app.LineMap()->GetSnapshotSourceLine(line) : -1;
    }
    bool SaveToWorkCopies() override
    {
        // Counted so a test can tell that the program asked for a save. The file is replaced as a
        // whole, in binary mode, so the newlines stay as joined() made them.
        ++saves;
        std::ofstream out(platform::path::toOsName(m_app.WorkFiles().m_editedFile), std::ios::binary | std::ios::trunc);
        out << joined(lines);
        return static_cast<bool>(out);
    }
    // A length of 0 or more replaces the real one, which lets a test claim a nearly full editor
    // without building that much text. With -1 the lines are measured.
    int GetTextLength() const override { return length >= 0 ? length : static_cast<int>(joined(lines).size()); }
    std::vector<std::string> GetLines() const override { return lines; }
    void InsertPageBreak(int source) override
    {
        // Inserts in front of the given line. A number below 0 lands at the start and one past the
        // end becomes the last line.
        lines.insert(lines.begin() + std::clamp(source, 0, static_cast<int>(lines.size())), "@f;");
    }
    bool DeletePageBreakAtLaidOutLine(int line) override
    {
        // Leaves the lines as they are: the request is noted and the prepared answer given, so
        // page numbers do not shift between several deletions in one test.
        deleteAsked.push_back(line);
        return deleteAnswer;
    }
    void RemoveAllPageBreaks() override
    {
        // Break lines are emptied, not erased, so the lines after them keep their numbers.
        for (std::string &line : lines)
            if (line == "@f;")
                line.clear();
    }

    std::vector<std::string> lines;
    std::vector<int> laidOutLines, sourceLines, deleteAsked;
    int saves = 0;
    int length = -1;
    bool deleteAnswer = true;

private:
    COrvinApp &m_app;
};

// Tests call open() first, which loads the report and checks that every chapter got its page. The
// helpers after it reach into the running window and may be used from then on.
class OrvinWindowJumpPane : public OrvinWindowTest {
protected:
    void open(int chapters = 12, bool withEditor = false)
    {
        // Without an editor beforeStart is left untouched, so a test can put in its own setup
        // before calling open().
        if (withEditor)
            beforeStart = [this](COrvinProgram &p) {
                p.Frame().SetEditorViewFactory([this, &p](COrvinDoc &) {
                    // Made while the program starts. The fixture keeps a plain pointer and does
                    // not delete it.
                    editor = new FakeEditor(p.App());
                    return editor;
                });
            };
        source = chapterLines(chapters);
        ASSERT_TRUE(start({writeReport("chapters.OUT", joined(source))}));
        // Can be done only after start(), because the editor does not exist earlier. It gets the
        // very lines of the report file, so source line numbers agree in both.
        if (editor)
            editor->lines = source;
        ASSERT_EQ(pages().PageCount(), chapters);
        frame().UpdateCommandStates();
    }
    PageTables &pages() { return app().Document()->GetPageTables(); }
    int page() { return pages().currentPage; }
    CRkJumpView &jump() { return *frame().JumpView(); }
    CTitleListBox &titles() { return *jump().TitleList(); }
    // Clears first, so exactly one row ends up both current and selected, whatever selection mode
    // the list uses. The row must exist.
    void select(QListWidget &list, int row)
    {
        list.clearSelection();
        list.setCurrentRow(row);
        list.item(row)->setSelected(true);
    }
    // Takes the button's command number. In the tests below 1006 jumps, 1005 and 1010 remove one
    // or all sticky notes, and 1012 and 1011 hide and show headings.
    void press(int button) { QTest::mouseClick(jump().Button(button), Qt::LeftButton); }
    QStringList texts(QListWidget &list)
    {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i)->text();
        return out;
    }

    std::vector<std::string> source;
    FakeEditor *editor = nullptr;
};

}

TEST_F(OrvinWindowJumpPane, DockedAtTheLeftWithTheHeadingsOfTheReport)
{
    open();
    CDockableViewSite *pane = frame().JumpPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->windowTitle(), qs(u8"ジャンプ"));
    EXPECT_EQ(frame().dockWidgetArea(pane), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(pane->isHidden());
    EXPECT_EQ(pane->minimumSize().width(), 64);
    EXPECT_GE(pane->minimumSize().height(), 64);
    ASSERT_EQ(jump().Tabs()->count(), 3);
    EXPECT_EQ(jump().Tabs()->tabText(0), qs(u8"見出し"));
    EXPECT_EQ(jump().Tabs()->tabText(1), qs(u8"付箋"));
    EXPECT_EQ(jump().Tabs()->tabText(2), qs(u8"ページ"));
    // Twelve chapters with two headings each.
    ASSERT_EQ(titles().count(), 24);
    EXPECT_EQ(titles().item(0)->text(), qs(u8"1 第1章"));
    EXPECT_EQ(titles().item(1)->text(), qs(u8"   1-1 節1"));
    grabWidget(*pane, "jump-pane-headings");
    grabWidget(frame(), "jump-pane-frame");

    // The heading window command hides and shows it.
    QAction *heading = frame().CommandAction(OrvinCommand::HeadingWindow);
    heading->trigger();
    EXPECT_TRUE(pane->isHidden());
    heading->trigger();
    EXPECT_FALSE(pane->isHidden());

    // Floating, it takes its floating size; closing while it floats docks
    // it at the left next time.
    pane->setFloating(true);
    // Lets the window system's resize take effect before the size is read.
    QApplication::processEvents();
    EXPECT_EQ(pane->size(), QSize(200, 400));
    grabWidget(*pane, "jump-pane-floating");
    frame().close();
    // The fallback 0 differs from both expected numbers, so an entry that was not stored fails the
    // check.
    EXPECT_EQ(app().Stores().m_appProfile->GetInt("JumpWindow", "Align", 0), 0x1400);
    EXPECT_EQ(app().Stores().m_appProfile->GetInt("JumpWindow", "FloatX", 0), 200);
}

TEST_F(OrvinWindowJumpPane, HeadingJumpAndPagingKeepTheListInStep)
{
    open();
    // Row 8 is the heading of chapter 5: 8 / 2 + 1 = 5.
    select(titles(), 8); // chapter 5
    press(1006);
    EXPECT_EQ(page(), 5);
    // A double-click jumps too.
    titles().scrollToItem(titles().item(14));
    // The rectangle is in viewport coordinates, so the row had to be scrolled into view for its
    // centre to be clickable. Row 14 leads to page 14 / 2 + 1 = 8.
    const QRect row = titles().visualItemRect(titles().item(14)); // section 8
    QTest::mouseClick(titles().viewport(), Qt::LeftButton, {}, row.center());
    // Qt's item views accept a double-click only on the item pressed last, so a press on the same
    // row comes before it.
    QTest::mousePress(titles().viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(titles().viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(page(), 8);
    // Paging selects the heading of the page shown.
    frame().CommandAction(OrvinCommand::NextPage)->trigger();
    EXPECT_EQ(page(), 9);
    // Page 9 begins with chapter 9, row 2 x 8 = 16.
    EXPECT_EQ(titles().GetFirstSelection(), 16);
    EXPECT_EQ(titles().selectedItems().size(), 1);
}

TEST_F(OrvinWindowJumpPane, ALongHeadingListIsWholeAndFollowsTheLastPage)
{
    // More lines than the list takes before the first page is drawn.
    open(300);
    // The rest of a long list is filled in later, from the event loop, so the test waits for the
    // 600 rows of 300 chapters.
    ASSERT_TRUE(QTest::qWaitFor([this] { return titles().count() >= 600; }, 10000)) << titles().count();
    EXPECT_EQ(titles().item(0)->text(), qs(u8"1 第1章"));
    EXPECT_EQ(titles().item(598)->text(), qs(u8"300 第300章"));
    EXPECT_EQ(titles().item(599)->text(), qs(u8"   300-1 節300"));
    ASSERT_TRUE(runCommand(OrvinCommand::LastPage));
    EXPECT_EQ(page(), 300);
    // The page has two headings, in rows 598 and 599; the first of them is selected.
    EXPECT_EQ(titles().GetFirstSelection(), 598);
    EXPECT_EQ(titles().selectedItems().size(), 1);

    // Laid out again: the list is made anew, once, and paging selects the
    // headings of its last lines.
    ASSERT_TRUE(runCommand(OrvinCommand::Refresh));
    ASSERT_TRUE(QTest::qWaitFor([this] { return titles().count() >= 600; }, 10000)) << titles().count();
    // The wait above ends at 600 or more. This exact count catches a list that was added to
    // instead of rebuilt.
    EXPECT_EQ(titles().count(), 600);
    EXPECT_EQ(titles().item(599)->text(), qs(u8"   300-1 節300"));
    ASSERT_TRUE(runCommand(OrvinCommand::PreviousPage));
    EXPECT_EQ(page(), 299);
    EXPECT_EQ(titles().GetFirstSelection(), 596);
    ASSERT_TRUE(runCommand(OrvinCommand::NextPage));
    EXPECT_EQ(titles().GetFirstSelection(), 598);
    EXPECT_EQ(titles().selectedItems().size(), 1);
}

TEST_F(OrvinWindowJumpPane, TheMenuOfTheHeadingListSetsTheLevelAndHidesHeadings)
{
    open();
    // A right-click in the list opens the menu while "見出し" is selected.
    QWidget *port = titles().viewport();
    // Sent to the viewport, the widget the mouse is over in a list, with both the local and the
    // screen position.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10), port->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(port, &click);
    QMenu *menu = jump().TitleMenu();
    EXPECT_TRUE(menu->isVisible());
    grabWidget(*menu, "jump-pane-menu");
    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), 6);
    EXPECT_EQ(actions[0]->text(), qs(u8"表示(&D)"));
    EXPECT_EQ(actions[1]->text(), qs(u8"非表示(&N)"));
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), qs(u8"レベル1まで表示(&A)"));
    EXPECT_TRUE(actions[5]->isChecked());
    menu->hide();
    // Level 1 leaves the twelve chapter headings; the deepest level, ticked at the start, brings
    // the sections back.
    actions[3]->trigger();
    EXPECT_EQ(titles().count(), 12);
    actions[5]->trigger();
    EXPECT_EQ(titles().count(), 24);
    // Not on another tab.
    jump().Tabs()->setCurrentIndex(CRkJumpView::kSticky);
    QApplication::sendEvent(port, &click);
    EXPECT_FALSE(menu->isVisible());
    jump().Tabs()->setCurrentIndex(CRkJumpView::kTitles);

    // Hiding chapter 2 hides its section and its page; the later chapters
    // are numbered one lower.
    select(titles(), 2);
    press(1012);
    EXPECT_EQ(pages().PageCount(), 11);
    // Hidden headings keep their rows, which is what lets them be selected and shown again later.
    // Chapter 2 loses its number and chapter 3 takes it over.
    ASSERT_EQ(titles().count(), 24);
    EXPECT_EQ(titles().item(2)->text(), qs(u8" 第2章"));
    EXPECT_EQ(titles().item(4)->text(), qs(u8"2 第3章"));
    grabWidget(jump(), "jump-pane-hidden");
    // With a heading hidden the refresh asks first; Cancel keeps the list.
    sink.answers.push_back(platform::MsgAnswer::Cancel);
    frame().CommandAction(OrvinCommand::Refresh)->trigger();
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"表示を更新すると、見出しウィンドウが初期化されます。"));
    EXPECT_EQ(pages().PageCount(), 11);

    select(titles(), 2);
    press(1011);
    EXPECT_EQ(pages().PageCount(), 12);
    EXPECT_EQ(titles().item(2)->text(), qs(u8"2 第2章"));
    // Without hidden headings it lays the report out again at once.
    frame().PageCommands()->GoToPage(6);
    // Emptied so the next check sees only messages from this refresh, not the earlier question.
    sink.entries.clear();
    frame().CommandAction(OrvinCommand::Refresh)->trigger();
    EXPECT_TRUE(sink.entries.empty());
    // The page shown before the refresh is shown again after it.
    EXPECT_EQ(page(), 6);
    EXPECT_EQ(titles().count(), 24);
}

TEST_F(OrvinWindowJumpPane, StickyNotesAreSortedAndTheirPagesFlagged)
{
    open();
    jump().Tabs()->setCurrentIndex(CRkJumpView::kSticky);
    // The buttons change with the tab: showing headings is offered on the first, jumping through
    // notes on this one.
    EXPECT_FALSE(jump().Button(1011)->isVisible());
    EXPECT_TRUE(jump().Button(1004)->isVisible());
    // Added out of order and with page 3 twice. The list must come out as 3, 5, 7, with the
    // repeated page listed once.
    for (int p : {7, 3, 5, 3}) {
        frame().PageCommands()->GoToPage(p);
        frame().CommandAction(OrvinCommand::AddStickyNote)->trigger();
    }
    EXPECT_EQ(texts(*jump().StickyList()), (QStringList{"3", "5", "7"}));
    EXPECT_TRUE(pages().HasSticky(5));
    grabWidget(jump(), "jump-pane-sticky");
    select(*jump().StickyList(), 2);
    press(1006);
    EXPECT_EQ(page(), 7);
    // Removes the note still selected from the jump, page 7 in row 2; the other two stay until
    // 1010 empties the list.
    press(1005);
    EXPECT_EQ(texts(*jump().StickyList()), (QStringList{"3", "5"}));
    EXPECT_FALSE(pages().HasSticky(7));
    press(1010);
    EXPECT_EQ(jump().StickyList()->count(), 0);
    EXPECT_FALSE(pages().HasSticky(3));
}

TEST_F(OrvinWindowJumpPane, PageFieldIsBroughtIntoRangeAndWrittenBack)
{
    open();
    jump().Tabs()->setCurrentIndex(CRkJumpView::kPage);
    EXPECT_EQ(jump().PageField()->SpinHighest(), 12);
    grabWidget(jump(), "jump-pane-page");
    struct Case {
        const char *typed;
        const char *shown;
        int page;
    };
    // The rows build on each other: "4" moves to page 4, and the next three show "0" and leave
    // that page alone. "99" is cut to the highest page, 12, and does jump. Reordering the rows
    // would change the expected pages.
    const Case cases[] = {{"4", "4", 4}, {"0", "0", 4}, {"-3", "0", 4}, {"", "0", 4}, {"99", "12", 12}};
    for (const Case &c : cases) {
        jump().PageField()->Editor()->setText(QString::fromLatin1(c.typed));
        press(1006);
        EXPECT_EQ(jump().PageField()->Editor()->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(page(), c.page) << c.typed;
    }
}

TEST_F(OrvinWindowJumpPane, ThePageFieldIsSeenWholeInAPaneOfTheDefaultWidth)
{
    open();
    // The premise of the test: if the default width changes, it fails here and not in the geometry
    // below.
    ASSERT_EQ(frame().JumpPane()->m_verticalX, 200);
    jump().Tabs()->setCurrentIndex(CRkJumpView::kPage);
    QApplication::processEvents();
    PageSpinBox *field = jump().PageField();
    grabWidget(*frame().JumpPane(), "jump-pane-page-default-width");
    ASSERT_TRUE(field->isVisible());
    // The field's rectangle is moved into the pane's coordinates, so contains() can tell whether
    // any edge is cut off.
    const QRect inPane(field->mapTo(&jump(), QPoint(0, 0)), field->size());
    EXPECT_TRUE(jump().rect().contains(inPane)) << inPane.right() << " " << jump().width();
    // The highest page number fits its edit field.
    EXPECT_GE(field->Editor()->width(), field->fontMetrics().horizontalAdvance(QStringLiteral("8000")));
    EXPECT_TRUE(jump().Button(1006)->isVisible());
}

TEST_F(OrvinWindowJumpPane, TheSourceTabFollowsThePageViewAndTakesJumps)
{
    open(12, true);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(frame().TabWindow()->TabCount(), 2);
    EXPECT_EQ(frame().TabWindow()->Item(1).caption, sj(u8"ソース"));
    frame().PageCommands()->GoToPage(4);
    // With the source link on, switching to the source tab sends the editor to the first laid-out
    // line of the current page, here page 4.
    ASSERT_TRUE(app().Options().m_bSourceLink);
    frame().TabWindow()->SetActiveTab(1);
    ASSERT_EQ(editor->laidOutLines.size(), 1u);
    EXPECT_EQ(editor->laidOutLines[0], pages().LinesBefore(4));
    EXPECT_FALSE(frame().PageViewIsActive());
    // The page view's commands do not reach it from the source tab.
    frame().UpdateCommandStates();
    EXPECT_FALSE(frame().CommandAction(OrvinCommand::NextPage)->isEnabled());
    // Sending the command directly must be refused as well, not just through the disabled action.
    EXPECT_FALSE(frame().OnCmdMsg(OrvinCommand::NextPage));
    EXPECT_FALSE(frame().CommandAction(OrvinCommand::ZoomIn)->isEnabled());
    EXPECT_EQ(page(), 4);

    // A heading jump goes to its source line; the page field to the page's
    // first line.
    select(titles(), 6); // chapter 4
    press(1006);
    ASSERT_EQ(editor->sourceLines.size(), 1u);
    // Three lines for chapter 1 and four each for chapters 2 and 3, plus the break before chapter
    // 4, make 12 lines ahead of it, counting from 0.
    EXPECT_EQ(editor->sourceLines[0], 12); // the heading's line of the text
    jump().Tabs()->setCurrentIndex(CRkJumpView::kPage);
    jump().PageField()->Editor()->setText(QStringLiteral("6"));
    press(1006);
    EXPECT_EQ(editor->laidOutLines.back(), pages().LinesBefore(6));
    // The jump went to the editor, so the page view still stands where it was.
    EXPECT_EQ(page(), 4);

    // With Source redraw the page view lays out what was edited.
    app().Options().m_bSourceRedraw = true;
    editor->lines.insert(editor->lines.begin() + 3, "@f;");
    frame().TabWindow()->SetActiveTab(0);
    // The number of saves is left open; what matters is that the editor's text was written before
    // the new layout.
    EXPECT_GE(editor->saves, 1);
    EXPECT_EQ(pages().PageCount(), 13);
}

TEST_F(OrvinWindowJumpPane, PageBreaksGoThroughTheEditor)
{
    // Without an editor there is nothing to change.
    beforeStart = [](COrvinProgram &p) { p.Frame().SetEditorViewFactory({}); };
    open();
    EXPECT_FALSE(frame().CommandAction(OrvinCommand::InsertPageBreak)->isEnabled());
    // The first program is taken down before its setup is cleared and the second one, with an
    // editor, is started.
    program.reset();
    beforeStart = {};

    open(12, true);
    QAction *insert = frame().CommandAction(OrvinCommand::InsertPageBreak);
    ASSERT_TRUE(insert->isEnabled());
    QString typed;
    bool numbersShown = false;
    // The insert command opens a modal dialog, which the driver answers. It reads the typed text
    // by reference, so changing that variable before a trigger changes the answer; an empty text
    // cancels. Other dialogs are rejected.
    ScopedModalDialogDriver driver([&](QDialog &dialog) {
        auto *box = dynamic_cast<CDlgNewPageInsert *>(&dialog);
        if (!box)
            return int(QDialog::Rejected);
        numbersShown = frame().PageView()->ViewLineNum();
        EXPECT_TRUE(box->LineField()->text().isEmpty());
        grabWidget(dialog, "page-break-insert-dialog");
        if (typed.isEmpty())
            return int(QDialog::Rejected);
        QTest::keyClicks(box->LineField(), typed);
        QTest::mouseClick(box->OkButton(), Qt::LeftButton);
        // The click on OK has already closed the dialog, so its own result is passed on.
        return dialog.result();
    });

    // Cancel: the line numbers as they were.
    insert->trigger();
    EXPECT_TRUE(numbersShown);
    EXPECT_FALSE(frame().PageView()->ViewLineNum());
    // A line outside the map keeps them shown.
    typed = QStringLiteral("9999");
    insert->trigger();
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"行番号が範囲外です"));
    EXPECT_TRUE(frame().PageView()->ViewLineNum());
    // Turned off by hand, because the next case has to show that the command puts the numbers back
    // itself.
    frame().PageView()->SetViewLineNum(false);
    // Too long for the editor.
    editor->length = static_cast<int>(kEditorCapacity - 3);
    typed = QStringLiteral("3");
    sink.entries.clear();
    insert->trigger();
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"｢ソース｣ビューの容量制限を越えてしまう為、改ページ追加失敗！"));
    EXPECT_FALSE(frame().PageView()->ViewLineNum());
    editor->length = -1;
    // Before the line of chapter 1's text: one page more.
    sink.entries.clear();
    typed = QString::number(pages().LinesBefore(1) + 2);
    insert->trigger();
    EXPECT_TRUE(sink.entries.empty());
    // Index 2 held the text of chapter 1. It moves to index 3, behind the new break and onto a
    // page of its own.
    EXPECT_EQ(editor->lines[2], "@f;");
    EXPECT_EQ(pages().PageCount(), 13);
    EXPECT_FALSE(frame().PageView()->ViewLineNum());

    // Deleting the current page's break asks for its last line.
    frame().PageCommands()->GoToPage(5);
    editor->deleteAnswer = false;
    frame().CommandAction(OrvinCommand::DeletePageBreak)->trigger();
    ASSERT_EQ(editor->deleteAsked.size(), 1u);
    // The last line of page 5 is the one before page 6 begins.
    EXPECT_EQ(editor->deleteAsked[0], pages().LinesBefore(6) - 1);
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"現在のページには改ページコードがありません"));
    // The sticky-note pages' breaks, below the last page only.
    editor->deleteAnswer = true;
    editor->deleteAsked.clear();
    // Chapter 1 was split above, so page 13 is the last one and has no break below it. Pages 2 and
    // 6 remain, and they are asked for in page order, not in the order the notes were added.
    for (int p : {2, 13, 6}) {
        frame().PageCommands()->GoToPage(p);
        frame().CommandAction(OrvinCommand::AddStickyNote)->trigger();
    }
    frame().CommandAction(OrvinCommand::DeleteStickyPageBreaks)->trigger();
    EXPECT_EQ(editor->deleteAsked, (std::vector<int>{pages().LinesBefore(3) - 1, pages().LinesBefore(7) - 1}));
    // All of them.
    const int before = pages().PageCount();
    frame().CommandAction(OrvinCommand::DeleteAllPageBreaks)->trigger();
    // The single deletions were merely recorded by the fake editor, so the breaks were still in
    // its lines until this command.
    EXPECT_EQ(std::count(editor->lines.begin(), editor->lines.end(), "@f;"), 0);
    EXPECT_LT(pages().PageCount(), before);
}
