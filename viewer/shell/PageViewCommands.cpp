/*
 * Turns menu commands, keys and mouse events into page loads on the document and redraws of the
 * view. Install binds the handlers to the frame and an event filter to the view and its viewport.
 * Paging runs through Turn, which also brings the title list in step, while GoToPage and the find
 * load a page without that. Page-break commands change the source editor's text, after which
 * RelayoutFromEditor saves it and has the document lay out again. The handlers share the
 * document's current page, the zoom factor and the last search settings.
 */
#include "viewer/shell/PageViewCommands.h"

#include "platform/sjis/Sjis.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/report/CEditViewManager.h"
#include "viewer/shell/CDlgNewPageInsert.h"
#include "viewer/shell/CDlgPageJump.h"
#include "viewer/shell/CFind.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/shell/CRkJumpView.h"
#include "viewer/shell/CTitleListBox.h"
#include "viewer/shell/DialogTexts.h"
#include "viewer/shell/EditorTabSeams.h"
#include "viewer/shell/OrvinModal.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace {

// The id under which OnAddSticky looks up the button in the jump pane; it has to match the id used
// there.
constexpr int kAddStickyButton = 1004;

// Lower case for the single-byte letters; double-byte characters stay.
std::string lowerCp932(std::string text)
{
    // A trail byte can have the value of a capital letter: "ア" is 0x83 0x41, and 0x41 is 'A'. Lead
    // and trail byte are therefore passed over together, or the character would turn into another
    // one.
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (platform::sjis::isLeadByte(c) && i + 1 < text.size()) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            text[i] = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Whether the text holds the part, starting on a character boundary.
bool containsCp932(const std::string &text, const std::string &part)
{
    // An empty part matches nothing, rather than every line.
    if (part.empty() || part.size() > text.size())
        return false;
    for (size_t i = 0; i + part.size() <= text.size(); ++i) {
        if (text.compare(i, part.size(), part) == 0)
            return true;
        // Step over the trail byte too, so that a search for "A" does not hit the second half of
        // "ア" (0x83 0x41).
        if (platform::sjis::isLeadByte(static_cast<unsigned char>(text[i])))
            ++i;
    }
    return false;
}

// A page line without the marks the page loader keeps in front of it.
std::string withoutLineMarks(const std::string &line)
{
    if (line.empty() || line[0] != '\f')
        return line;
    // Two forms exist: a form feed alone, or form feed, backspace, one byte of any value and
    // carriage return. Both "\fTotal" and "\f\b2\rTotal" give "Total". The longer form is tested
    // first, as it begins with the shorter one.
    if (line.size() >= 4 && line[1] == '\b' && line[3] == '\r')
        return line.substr(4);
    return line.substr(1);
}

}

CPageViewCommands::CPageViewCommands(CMainFrame &frame, COrvinApp &app, COrvinDoc &doc, COrvinPageWidget &view)
    : QObject(&frame), m_frame(frame), m_app(app), m_doc(doc), m_view(view)
{
    SyncZoomFromView();
}

CPageViewCommands::~CPageViewCommands() = default;

void CPageViewCommands::SyncZoomFromView()
{
    // The view keeps whole percents and m_zoom a factor: a rate of 80 becomes 0.8. SetZoom
    // converts the other way.
    m_zoom = static_cast<float>(m_view.ViewRate()) / 100.0f;
}

bool CPageViewCommands::IsLoaded() const
{
    return m_doc.IsLoaded();
}

bool CPageViewCommands::HasPage() const
{
    // Pages count from 1, so a current page of 0 means that none is shown. The paging, find and
    // jump handlers test this before they load anything.
    return m_doc.IsLoaded() && m_doc.GetPageTables().PageCount() > 0 && m_doc.GetPageTables().currentPage > 0;
}

void CPageViewCommands::Install()
{
    namespace cmd = OrvinCommand;
    // The page view's commands reach it only while its tab is the active one.
    auto loaded = [this] { return IsLoaded() && m_frame.PageViewIsActive(); };
    // The page-break commands work on the editor's text, so they also need the editor tab.
    auto editorAndLoaded = [this] { return IsLoaded() && m_frame.PageViewIsActive() && m_frame.EditorTab(); };
    const std::pair<unsigned, void (CPageViewCommands::*)()> plain[] = {
        {cmd::FirstPage, &CPageViewCommands::FirstPage},
        {cmd::LastPage, &CPageViewCommands::LastPage},
        {cmd::PreviousPage, &CPageViewCommands::PreviousPage},
        {cmd::NextPage, &CPageViewCommands::NextPage},
        {cmd::TenPagesBack, &CPageViewCommands::TenPagesBack},
        {cmd::TenPagesOn, &CPageViewCommands::TenPagesOn},
        {cmd::PageJump, &CPageViewCommands::OnPageJump},
        {cmd::EditFind, &CPageViewCommands::OnFind},
        {cmd::ZoomIn, &CPageViewCommands::ZoomIn},
        {cmd::ZoomOut, &CPageViewCommands::ZoomOut},
        {cmd::Zoom100, &CPageViewCommands::Zoom100},
        {cmd::ViewLineNumbers, &CPageViewCommands::ToggleLineNumbers},
        {cmd::ViewPageBreakSymbols, &CPageViewCommands::ToggleSymbols},
        {cmd::InsertPageBreak, &CPageViewCommands::OnInsertPageBreak},
        {cmd::DeletePageBreak, &CPageViewCommands::OnDeletePageBreak},
        {cmd::DeleteStickyPageBreaks, &CPageViewCommands::OnDeleteStickyPageBreaks},
        {cmd::DeleteAllPageBreaks, &CPageViewCommands::OnDeleteAllPageBreaks},
        {cmd::Refresh, &CPageViewCommands::OnRefresh},
    };
    for (const auto &entry : plain) {
        // Copied because the table ends with Install, while the handler stays with the frame.
        const auto method = entry.second;
        m_frame.SetCommandHandler(entry.first, [this, method] { (this->*method)(); });
    }
    m_frame.SetCommandHandler(cmd::FindDown, [this] { OnFindAgain(false); });
    m_frame.SetCommandHandler(cmd::FindUp, [this] { OnFindAgain(true); });
    m_frame.SetCommandHandler(cmd::AddStickyNote, [this] { OnAddSticky(); });

    const unsigned whenLoaded[] = {cmd::FirstPage, cmd::LastPage, cmd::PreviousPage, cmd::NextPage,
                                   cmd::TenPagesBack, cmd::TenPagesOn, cmd::PageJump, cmd::EditFind,
                                   cmd::FindDown, cmd::FindUp, cmd::Refresh};
    for (unsigned command : whenLoaded)
        m_frame.SetCommandUpdate(command, loaded);
    m_frame.SetCommandUpdate(cmd::AddStickyNote, [this, loaded] { return loaded() && m_frame.JumpView(); });
    const unsigned throughEditor[] = {cmd::InsertPageBreak, cmd::DeletePageBreak, cmd::DeleteStickyPageBreaks,
                                      cmd::DeleteAllPageBreaks};
    for (unsigned command : throughEditor)
        m_frame.SetCommandUpdate(command, editorAndLoaded);
    // These limits repeat the guards in ZoomIn and ZoomOut; change them together, or a command
    // would be enabled without effect or disabled too early.
    m_frame.SetCommandUpdate(cmd::ZoomIn, [this, loaded] { return m_zoom > 0.1f && loaded(); });
    m_frame.SetCommandUpdate(cmd::ZoomOut, [this, loaded] { return m_zoom < 1.5f && loaded(); });
    m_frame.SetCommandUpdate(cmd::Zoom100, [this, loaded] { return m_zoom != 1.0f && loaded(); });
    auto active = [this] { return m_frame.PageViewIsActive(); };
    // The two display options need only the active tab, not a loaded report.
    m_frame.SetCommandUpdate(cmd::ViewLineNumbers, active, [this] { return m_view.ViewLineNum(); });
    m_frame.SetCommandUpdate(cmd::ViewPageBreakSymbols, active, [this] { return m_view.ViewSymbol(); });

    // Two filters are needed because keys arrive at the scroll area itself, mouse and wheel events
    // at its viewport; eventFilter tells them apart by the watched object.
    m_view.installEventFilter(this);
    m_viewport = m_view.viewport();
    m_viewport->installEventFilter(this);
    // Moves with Shift held scroll the view too.
    m_viewport->setMouseTracking(true);
    // Lets the view take the keyboard focus by click or Tab; without the focus no key press
    // reaches the filter.
    m_view.setFocusPolicy(Qt::StrongFocus);
}

//----- paging

void CPageViewCommands::UpdateWithoutLayout()
{
    // The scroll area is the printable size, as after a layout.
    if (COrvinView *view = m_app.StandardView())
        m_view.SetPrintableSize(view->m_printableWidth, view->m_printableHeight);
    m_frame.RedrawPageView();
}

void CPageViewCommands::GoToPage(int page)
{
    if (!HasPage())
        return;
    // When the page cannot be loaded the view is not redrawn.
    if (m_doc.LoadViewPage(page))
        UpdateWithoutLayout();
}

void CPageViewCommands::AfterPageTurn()
{
    UpdateWithoutLayout();
    // The jump pane may be absent; the redraw does not depend on it.
    if (CRkJumpView *jump = m_frame.JumpView())
        jump->TitleList()->SyncToPage(m_doc);
}

void CPageViewCommands::Turn(int page)
{
    if (!HasPage())
        return;
    // At either end of the report the target equals the current page. The load is then saved, but
    // the view is still redrawn and the title list brought in step.
    if (page != m_doc.GetPageTables().currentPage)
        m_doc.LoadViewPage(page);
    AfterPageTurn();
}

void CPageViewCommands::NextPage()
{
    const PageTables &pages = m_doc.GetPageTables();
    Turn(pages.currentPage < pages.PageCount() ? pages.currentPage + 1 : pages.currentPage);
}

void CPageViewCommands::PreviousPage()
{
    const PageTables &pages = m_doc.GetPageTables();
    Turn(pages.currentPage > 1 ? pages.currentPage - 1 : pages.currentPage);
}

void CPageViewCommands::TenPagesOn()
{
    const PageTables &pages = m_doc.GetPageTables();
    const int next = pages.currentPage + 10;
    // From page 95 of 100 the sum is 105, so page 100 is shown.
    Turn(next <= pages.PageCount() ? next : pages.PageCount());
}

void CPageViewCommands::TenPagesBack()
{
    const int back = m_doc.GetPageTables().currentPage - 10;
    // From page 7 the difference is -3, so page 1 is shown.
    Turn(back > 0 ? back : 1);
}

void CPageViewCommands::FirstPage()
{
    Turn(1);
}

void CPageViewCommands::LastPage()
{
    // With no pages this passes 0, which Turn never loads because HasPage fails first.
    Turn(m_doc.GetPageTables().PageCount());
}

//----- zoom and display options

void CPageViewCommands::SetZoom(float factor)
{
    m_zoom = factor;
    // Rounded, not cut off, because steps of 0.1 have no exact binary form: a product a hair below
    // 90 still gives a rate of 90.
    m_view.SetViewRate(static_cast<int>(std::lround(factor * 100.0f)));
    UpdateWithoutLayout();
}

void CPageViewCommands::ZoomIn()
{
    if (m_zoom > 0.1f)
        SetZoom(m_zoom - 0.1f);
}

void CPageViewCommands::ZoomOut()
{
    if (m_zoom < 1.5f)
        SetZoom(m_zoom + 0.1f);
}

void CPageViewCommands::Zoom100()
{
    SetZoom(1.0f);
}

void CPageViewCommands::SetLineNumbers(bool on)
{
    m_view.SetViewLineNum(on);
    // repaint() draws at once instead of queuing an update, so the numbers are on the page before
    // OnInsertPageBreak opens its dialog.
    m_view.viewport()->repaint();
}

void CPageViewCommands::ToggleLineNumbers()
{
    m_view.SetViewLineNum(!m_view.ViewLineNum());
}

void CPageViewCommands::ToggleSymbols()
{
    m_view.SetViewSymbol(!m_view.ViewSymbol());
}

//----- find

int CPageViewCommands::FindText(int startPage, FindDirection direction, const std::string &text, bool matchCase)
{
    // Leaves before any page is loaded; an empty text could match no line anyway.
    if (text.empty())
        return -1;
    const int step = direction == FindDirection::Forward ? 1 : -1;
    // The wanted text is folded once here, each line as it is compared; both sides must be folded
    // the same way.
    const std::string wanted = matchCase ? text : lowerCp932(text);
    PageTables &pages = m_doc.GetPageTables();
    // Nothing returns between here and EndWaitCursor; a failed load breaks out of the loop
    // instead, so the two calls stay paired.
    m_frame.BeginWaitCursor();
    int found = -1;
    // The start page itself is not searched, so a repeated find moves on from the page of the last
    // match. From page 5 of 8 the search visits 6, 7 and 8 forward, or 4 down to 1 backward. Lines
    // can be read only from the loaded page, so the document's page moves along with the search.
    for (int page = startPage + step; page >= 1 && page <= pages.PageCount(); page += step) {
        if (!m_doc.LoadViewPage(page))
            break;
        // Line numbers run through the whole report from 0: with 120 lines before this page, its
        // third line is number 122.
        int number = pages.LinesBefore(page);
        // Lines are read from the top in both directions, so a backward search also reports the
        // uppermost match of a page.
        for (const std::string &raw : m_doc.GetPageLines()) {
            const std::string line = withoutLineMarks(raw);
            if (!line.empty() && containsCp932(matchCase ? line : lowerCp932(line), wanted)) {
                found = number;
                break;
            }
            ++number;
        }
        if (found != -1)
            break;
    }
    // A match leaves its page loaded for the caller to show; without one the document goes back to
    // where the search began.
    if (found == -1)
        m_doc.LoadViewPage(startPage);
    m_frame.EndWaitCursor();
    return found;
}

void CPageViewCommands::FindAndShow(FindDirection direction, const std::string &text, bool matchCase)
{
    const int line = FindText(m_doc.GetPageTables().currentPage, direction, text, matchCase);
    if (line == -1) {
        // The search has loaded other pages and then the start page again, so the view is redrawn
        // before the message appears.
        UpdateWithoutLayout();
        dialogtexts::warn(u8"検索文字が見つかりません");
        return;
    }
    m_lastMatch = line;
    m_view.SetHighlightedLine(line);
    // Line numbers are switched on with a match and stay on afterwards.
    m_view.SetViewLineNum(true);
    // The page of the match is already loaded, so a redraw is enough.
    UpdateWithoutLayout();
}

void CPageViewCommands::OnFind()
{
    if (!HasPage())
        return;
    CFind dialog(&m_frame);
    dialog.m_text = m_app.Options().m_lastFindText;
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    // Text, direction and case setting are taken over only after OK; a cancelled dialog leaves the
    // previous search as it was for FindDown and FindUp.
    m_app.Options().m_lastFindText = dialog.m_text;
    m_findDirection = dialog.m_direction == CFind::Direction::Up ? FindDirection::Backward : FindDirection::Forward;
    m_matchCase = dialog.m_matchCase;
    FindAndShow(m_findDirection, m_app.Options().m_lastFindText, m_matchCase);
}

void CPageViewCommands::OnFindAgain(bool backward)
{
    if (!HasPage())
        return;
    // With no earlier text the dialog decides the direction, and the backward argument is not
    // used.
    if (m_app.Options().m_lastFindText.empty()) {
        OnFind();
        return;
    }
    m_findDirection = backward ? FindDirection::Backward : FindDirection::Forward;
    FindAndShow(m_findDirection, m_app.Options().m_lastFindText, m_matchCase);
}

//----- jump and sticky note

void CPageViewCommands::OnPageJump()
{
    if (!HasPage())
        return;
    CDlgPageJump dialog(&m_frame);
    dialog.SetHighestPage(static_cast<unsigned>(m_doc.GetPageTables().PageCount()));
    if (RunModalDialog(dialog) == QDialog::Accepted)
        GoToPage(static_cast<int>(dialog.m_page));
}

void CPageViewCommands::OnAddSticky()
{
    if (CRkJumpView *jump = m_frame.JumpView())
        if (QPushButton *add = jump->Button(kAddStickyButton))
            add->click();
}

//----- page breaks and refresh

void CPageViewCommands::RelayoutFromEditor()
{
    // The save has to come before the layout, so that the layout sees the edited text. Without an
    // editor only the layout runs.
    if (IRkEditorTab *editor = m_frame.EditorTab())
        editor->SaveToWorkCopies();
    m_doc.RelayoutShowingCurrentPage();
}

void CPageViewCommands::OnInsertPageBreak()
{
    IRkEditorTab *editor = m_frame.EditorTab();
    if (!editor || !IsLoaded())
        return;
    // The dialog asks for a line number, so the numbers are shown while it is open and the old
    // setting is kept to be put back.
    const bool oldLineNumbers = m_view.ViewLineNum();
    SetLineNumbers(true);
    CDlgNewPageInsert dialog(&m_frame);
    if (RunModalDialog(dialog) != QDialog::Accepted) {
        SetLineNumbers(oldLineNumbers);
        return;
    }
    // Room for 4 more is needed; a text that then fills the capacity exactly is still accepted.
    // The sum is made in long long so that it cannot overflow a narrower type.
    if (static_cast<long long>(editor->GetTextLength()) + 4 > kEditorCapacity) {
        dialogtexts::warn(u8"｢ソース｣ビューの容量制限を越えてしまう為、改ページ追加失敗！");
        SetLineNumbers(oldLineNumbers);
        return;
    }
    const CEditViewManager *map = m_app.LineMap();
    // The dialog's number belongs to the laid-out report, the editor needs a source line. A
    // missing line map ends in the same message as a line that has no source line.
    const int source = map ? map->GetSourceLine(dialog.m_line) : -1;
    if (source == -1) {
        dialogtexts::warn(u8"行番号が範囲外です");
        return;
    }
    // Checked on the editor's present lines, before anything is changed.
    if (!CanInsertPageBreak(editor->GetLines(), source)) {
        dialogtexts::warn(u8"この行に改ページを挿入することはできません");
        return;
    }
    editor->InsertPageBreak(source);
    RelayoutFromEditor();
    SetLineNumbers(oldLineNumbers);
}

void CPageViewCommands::OnDeletePageBreak()
{
    IRkEditorTab *editor = m_frame.EditorTab();
    if (!editor || !IsLoaded())
        return;
    // The deletion goes by laid-out line numbers. After edits these no longer fit the text, so a
    // new layout is made first.
    if (m_doc.IsModified())
        RelayoutFromEditor();
    const PageTables &pages = m_doc.GetPageTables();
    // The page's last line is the one before the next page begins: with 40 lines on page 1 and 35
    // on page 2, LinesBefore(3) is 75 and the last line of page 2 is 74.
    const int last = pages.LinesBefore(pages.currentPage + 1) - 1;
    if (!editor->DeletePageBreakAtLaidOutLine(last)) {
        dialogtexts::warn(u8"現在のページには改ページコードがありません");
        return;
    }
    RelayoutFromEditor();
}

void CPageViewCommands::OnDeleteStickyPageBreaks()
{
    IRkEditorTab *editor = m_frame.EditorTab();
    if (!editor || !IsLoaded())
        return;
    // As for a single page break, the line numbers must fit the text before they are used.
    if (m_doc.IsModified())
        RelayoutFromEditor();
    const PageTables &pages = m_doc.GetPageTables();
    if (CRkJumpView *jump = m_frame.JumpView()) {
        // Laid-out lines of the layout before any deletion; the editor keeps
        // its line map in step while it deletes.
        for (const std::string &text : jump->StickyTexts()) {
            const int page = std::atoi(text.c_str());
            if (page >= pages.PageCount())
                break;
            editor->DeletePageBreakAtLaidOutLine(pages.LinesBefore(page + 1) - 1);
        }
    }
    // One layout after the loop; one inside it would renumber the pages that the remaining notes
    // refer to.
    RelayoutFromEditor();
}

void CPageViewCommands::OnDeleteAllPageBreaks()
{
    IRkEditorTab *editor = m_frame.EditorTab();
    if (!editor || !IsLoaded())
        return;
    // No laid-out line is looked up here, so no layout is needed beforehand.
    editor->RemoveAllPageBreaks();
    RelayoutFromEditor();
}

void CPageViewCommands::OnRefresh()
{
    if (!IsLoaded())
        return;
    // Emptied before the refresh, so that the new display does not draw from old entries.
    m_view.DxfCache().RemoveAll();
    m_doc.Refresh(true);
}

//----- keys and mouse

bool CPageViewCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Handled keys return true, which keeps the scroll area from scrolling on the same key press.
    if (watched == &m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        QScrollBar *vertical = m_view.verticalScrollBar();
        QScrollBar *horizontal = m_view.horizontalScrollBar();
        switch (key->key()) {
        case Qt::Key_PageUp:
            PreviousPage();
            return true;
        case Qt::Key_PageDown:
            NextPage();
            return true;
        case Qt::Key_Home:
            FirstPage();
            return true;
        case Qt::Key_End:
            LastPage();
            return true;
        // Up and Down alone move ten pages; with Ctrl they scroll by one step.
        case Qt::Key_Up:
            if (ctrl)
                vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
            else
                TenPagesBack();
            return true;
        case Qt::Key_Down:
            if (ctrl)
                vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            else
                TenPagesOn();
            return true;
        // Left and Right do nothing without Ctrl, but are still taken from the view.
        case Qt::Key_Left:
            if (ctrl)
                horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return true;
        case Qt::Key_Right:
            if (ctrl)
                horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return true;
        default:
            return false;
        }
    }
    if (watched != m_viewport)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    // Every click turns a page. The second click of a double-click comes
    // as a press followed by the double-click message, or as the
    // double-click message alone: a press of the same time stamp has turned
    // the page already.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Noted before the early return below, so that a drag is measured from the latest press.
        m_lastMouseY = static_cast<int>(mouse->position().y());
        // A press at time 5000 turns the page and a double-click also stamped 5000 is passed over;
        // one stamped 5180 counts as a click of its own.
        if (event->type() == QEvent::MouseButtonDblClick && mouse->timestamp() == m_lastPressTime)
            return false;
        m_lastPressTime = mouse->timestamp();
        if (mouse->button() == Qt::LeftButton)
            NextPage();
        else if (mouse->button() == Qt::RightButton)
            PreviousPage();
        // The button events are not consumed; the view still receives them.
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int y = static_cast<int>(mouse->position().y());
        if ((mouse->buttons() & Qt::MiddleButton) || (mouse->modifiers() & Qt::ShiftModifier)) {
            QScrollBar *vertical = m_view.verticalScrollBar();
            // Moving the pointer from y 100 to 130 adds 30 to the scroll value; the scroll bar
            // keeps the result within its range.
            vertical->setValue(vertical->value() + (y - m_lastMouseY));
        }
        // Updated on moves that do not scroll as well, so the view does not jump when Shift is
        // pressed later.
        m_lastMouseY = y;
        return false;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Without Ctrl the wheel scrolls as usual.
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        // A purely sideways wheel movement has a y of 0 and does not zoom.
        if (wheel->angleDelta().y() > 0)
            ZoomIn();
        else if (wheel->angleDelta().y() < 0)
            ZoomOut();
        // No scrolling while Ctrl is held.
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
