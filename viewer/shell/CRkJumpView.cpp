/*
 * Runs the side pane through which the user moves about a report, with one tab each for headings,
 * sticky notes and a page number. The constructor builds the controls of every tab once, and
 * OnTabChange then only shows or hides them. A jump goes to the page view or the source editor,
 * whichever is the frame's active tab. A sticky note lives in two places, as a list line holding
 * the page number and as a flag in the document's page tables, and adding, deleting and clearing
 * change both. Showing or hiding headings rebuilds the contents list and lays the report out
 * again. OnInitialUpdate registers the pane in the document's save links, and the destructor
 * withdraws it.
 */
#include "viewer/shell/CRkJumpView.h"

#include "platform/dc/FontFaces.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/report/CTitleManager.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/shell/CTitleListBox.h"
#include "viewer/shell/DialogTexts.h"
#include "viewer/shell/EditorTabSeams.h"
#include "viewer/shell/PageSpinBox.h"
#include "viewer/shell/PageViewCommands.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

using dialogtexts::qs;

namespace {

constexpr int kJumpButton = 1006;
constexpr int kShowButton = 1011;
constexpr int kHideButton = 1012;
constexpr int kAddButton = 1004;
constexpr int kDeleteButton = 1005;
constexpr int kClearButton = 1010;

// Reads the page back from a sticky line's text, blanks around it allowed: " 12 " gives 12. Text
// that is no number gives 0, which GoToPageInActiveTab refuses as a page.
int pageOfText(const QString &text)
{
    bool ok = false;
    const int page = text.trimmed().toInt(&ok);
    return ok ? page : 0;
}

}

CRkJumpView::CRkJumpView(COrvinApp &app, COrvinDoc &doc, CMainFrame &frame, QWidget *parent)
    : QWidget(parent), m_app(app), m_doc(doc), m_frame(frame)
{
    setObjectName(QStringLiteral("CRkJumpView"));
    // The pane's own face: with the widget default, Qt takes the digits and
    // blanks of a line in Latin and kana alone from another font than those of
    // a line with kanji, and the headings' numbers no longer line up.
    platform::dc::installFaceSubstitutions();
    QFont face(qs(u8"ＭＳ Ｐゴシック"));
    face.setPointSize(9);
    setFont(face);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    // The order of these three tabs must match kTitles, kSticky and kPage, because the tab index
    // is compared with them directly.
    m_tabs->addTab(qs(u8"見出し"));
    m_tabs->addTab(qs(u8"付箋"));
    m_tabs->addTab(qs(u8"ページ"));
    m_tabs->setExpanding(false);

    // Each button is entered in m_buttons, where OnTabChange and Button find it by id. A button
    // made without this would not follow the tabs.
    auto addButton = [this](int id, const char8_t *text) {
        auto *button = new QPushButton(qs(text), this);
        button->setObjectName(QStringLiteral("button%1").arg(id));
        button->setAutoDefault(false);
        m_buttons.emplace_back(id, button);
        return button;
    };
    QPushButton *jump = addButton(kJumpButton, u8"ジャンプ");
    QPushButton *show = addButton(kShowButton, u8"表示");
    QPushButton *hide = addButton(kHideButton, u8"非表示");
    QPushButton *add = addButton(kAddButton, u8"追加");
    QPushButton *remove = addButton(kDeleteButton, u8"削除");
    QPushButton *clear = addButton(kClearButton, u8"クリア");
    m_pageLabel = new QLabel(qs(u8"ページ番号"), this);
    m_pageField = new PageSpinBox(this);
    m_pageField->setObjectName(QStringLiteral("page"));
    // Room for the highest page number (four digits and a sign) and the arrows.
    QStyleOptionSpinBox spin;
    spin.initFrom(m_pageField);
    // Measured with the field's font, which it inherits from the pane, so setFont has to come
    // earlier.
    const QSize digits(m_pageField->fontMetrics().horizontalAdvance(QStringLiteral("-8888")) + 6,
                       m_pageField->sizeHint().height());
    m_pageField->setFixedWidth(
        m_pageField->style()->sizeFromContents(QStyle::CT_SpinBox, &spin, digits, m_pageField).width());

    CTitleManager *titles = app.TitleManager();
    // The list box takes a reference, so there must be an object even when the application has no
    // title manager. It is static so that it outlives the list.
    static CTitleManager none(nullptr);
    m_titles = new CTitleListBox(titles ? *titles : none, this);
    m_sticky = new QListWidget(this);
    m_sticky->setObjectName(QStringLiteral("sticky"));
    m_sticky->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // "ジャンプ", then the buttons of the tab, or the page field on its own
    // row, so that it is seen whole in a pane of the default width.
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(jump);
    row->addStretch(1);
    auto *tabButtons = new QHBoxLayout;
    tabButtons->setSpacing(4);
    // The controls of all tabs share this row. Hidden widgets take no room in a Qt layout, so the
    // ones shown close up at the left.
    for (QWidget *w : std::initializer_list<QWidget *>{show, hide, add, remove, clear, m_pageLabel, m_pageField})
        tabButtons->addWidget(w);
    tabButtons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    layout->addWidget(m_tabs);
    layout->addLayout(row);
    layout->addLayout(tabButtons);
    layout->addWidget(m_titles, 1);
    layout->addWidget(m_sticky, 1);
    // On the page tab both lists are hidden; this stretch then takes the spare height and keeps
    // the rows at the top.
    layout->addStretch(0);
    setMinimumSize(64, 64);

    m_titleMenu = new QMenu(this);
    auto menuAction = [this](unsigned id, const char8_t *text, auto slot) {
        QAction *action = m_titleMenu->addAction(qs(text));
        action->setData(id);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    menuAction(OrvinCommand::ShowTitles, u8"表示(&D)", [this] { OnShowTitles(); });
    menuAction(OrvinCommand::HideTitles, u8"非表示(&N)", [this] { OnHideTitles(); });
    m_titleMenu->addSeparator();
    const char8_t *levels[] = {u8"レベル1まで表示(&A)", u8"レベル2まで表示(&B)", u8"レベル3まで表示(&C)"};
    for (int level = 1; level <= 3; ++level) {
        // Levels 1 to 3 take consecutive command ids: level 3 gets ShowLevel1 + 2. The tick in
        // aboutToShow relies on the same sum.
        QAction *action = menuAction(OrvinCommand::ShowLevel1 + static_cast<unsigned>(level - 1), levels[level - 1],
                                     [this, level] { OnShowLevel(level); });
        action->setCheckable(true);
    }
    // The ticks are set from the title manager at each opening, because a checkable action toggles
    // itself when clicked and the three are in no exclusive group. Level 2 ticks the action with
    // ShowLevel1 + 1 and clears the other two.
    connect(m_titleMenu, &QMenu::aboutToShow, this, [this] {
        const int level = m_titles->Titles().GetDisplayLevel();
        for (QAction *action : m_titleMenu->actions())
            if (action->isCheckable())
                action->setChecked(action->data().toUInt() == OrvinCommand::ShowLevel1 + static_cast<unsigned>(level - 1));
    });

    connect(jump, &QPushButton::clicked, this, [this] { OnJump(); });
    connect(show, &QPushButton::clicked, this, [this] { OnShowTitles(); });
    connect(hide, &QPushButton::clicked, this, [this] { OnHideTitles(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAddSticky(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteSticky(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClearSticky(); });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) { OnTabChange(tab); });
    connect(m_titles, &QListWidget::itemDoubleClicked, this, [this] { OnJump(); });
    connect(m_sticky, &QListWidget::itemDoubleClicked, this, [this] { OnJump(); });
    // Qt delivers a scroll area's mouse and menu events to its viewport, so the filter goes there
    // and not on the list itself.
    m_titles->viewport()->installEventFilter(this);
    // The first tab became current before currentChanged was connected, so its controls are chosen
    // by hand here.
    OnTabChange(kTitles);
}

CRkJumpView::~CRkJumpView()
{
    // The document would otherwise keep a pointer to a dead pane. The link is cleared only when it
    // still points here, so that another object registered since is left alone.
    if (m_doc.GetSaveLinks().stickyNotes == this) {
        COrvinDoc::SaveLinks links = m_doc.GetSaveLinks();
        links.stickyNotes = nullptr;
        m_doc.SetSaveLinks(links);
    }
}

QPushButton *CRkJumpView::Button(int id) const
{
    for (const auto &[buttonId, button] : m_buttons)
        if (buttonId == id)
            return button;
    return nullptr;
}

bool CRkJumpView::eventFilter(QObject *watched, QEvent *event)
{
    // The heading list's menu opens on a right-click inside it while the
    // "見出し" tab is selected.
    if (watched == m_titles->viewport() && event->type() == QEvent::ContextMenu
        && m_tabs->currentIndex() == kTitles) {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        m_titleMenu->popup(menuEvent->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CRkJumpView::OnTabChange(int tab)
{
    // The jump button belongs to every tab; the sets name the buttons of the other two groups.
    // With no current tab (-1) only the jump button stays.
    const std::set<int> titleButtons = {kShowButton, kHideButton};
    const std::set<int> stickyButtons = {kAddButton, kDeleteButton, kClearButton};
    for (const auto &[id, button] : m_buttons) {
        const bool shown = id == kJumpButton || (tab == kTitles && titleButtons.count(id))
            || (tab == kSticky && stickyButtons.count(id));
        button->setVisible(shown);
    }
    m_titles->setVisible(tab == kTitles);
    m_sticky->setVisible(tab == kSticky);
    m_pageLabel->setVisible(tab == kPage);
    m_pageField->setVisible(tab == kPage);
}

//----- updates

void CRkJumpView::OnInitialUpdate()
{
    m_titles->ClearItems();
    m_sticky->clear();
    if (m_tabs->currentIndex() < 0)
        m_tabs->setCurrentIndex(kTitles);
    // The links are read, changed in one member and set back whole, so that the other links
    // survive.
    COrvinDoc::SaveLinks links = m_doc.GetSaveLinks();
    links.stickyNotes = this;
    m_doc.SetSaveLinks(links);
    if (m_app.Unlha().IsExtracted())
        m_doc.ReadStickyNoteFile(m_doc.GetSourceFolder());
}

void CRkJumpView::OnUpdate()
{
    // Only empties the headings; RefreshTitleList fills them again. The sticky notes are left as
    // they are.
    m_titles->ClearItems();
    m_pageField->setValue(1);
    SetPageCount(m_doc.GetPageTables().PageCount());
}

void CRkJumpView::RefreshTitleList()
{
    m_titles->RefillList();
}

void CRkJumpView::SetPageCount(int pages)
{
    // A report without pages still gets the range of one page, so the value 1 set in OnUpdate is
    // always within it.
    m_pageField->SetSpinRange(pages > 0 ? pages : 1);
}

//----- jumping

void CRkJumpView::GoToPageInActiveTab(int page)
{
    const int count = m_doc.GetPageTables().PageCount();
    // The one range check for page jumps: callers pass 0 for "no page" and rely on its being
    // dropped here.
    if (page < 1 || page > count)
        return;
    if (m_frame.PageViewIsActive()) {
        if (CPageViewCommands *commands = m_frame.PageCommands())
            commands->GoToPage(page);
        // The keys turn pages from there on.
        m_frame.FocusActiveTab();
        return;
    }
    if (IRkEditorTab *editor = m_frame.EditorTab()) {
        // The editor knows lines and not pages, so the page is turned into a laid-out line first.
        editor->GoToLaidOutLine(m_doc.GetPageTables().LinesBefore(page));
        m_frame.FocusActiveTab();
    }
}

void CRkJumpView::OnJump()
{
    const PageTables &pages = m_doc.GetPageTables();
    if (pages.currentPage < 1)
        return;
    switch (m_tabs->currentIndex()) {
    case kTitles: {
        if (m_titles->count() == 0)
            return;
        CTitleManager &titles = m_titles->Titles();
        if (m_frame.PageViewIsActive()) {
            // The page view takes the first selected heading that is shown, whereas the editor
            // branch below takes the first selected one.
            const int line = m_titles->GetFirstShownSelection();
            if (line >= 0)
                GoToPageInActiveTab(titles.GetPageOfListItem(line));
            return;
        }
        IRkEditorTab *editor = m_frame.EditorTab();
        const int line = m_titles->GetFirstSelection();
        if (!editor || line < 0)
            return;
        // The heading's line counts in the layout, while the editor goes by source lines. When the
        // answer is -1 neither the caret nor the focus moves.
        const int source = editor->GetSnapshotSourceLine(titles.GetLineOfListItem(line));
        if (source != -1) {
            editor->GoToSourceLine(source);
            m_frame.FocusActiveTab();
        }
        return;
    }
    case kSticky: {
        if (m_sticky->count() == 0)
            return;
        // Several lines may be selected, so the jump follows the current one, which is also the
        // line just double-clicked.
        QListWidgetItem *focus = m_sticky->currentItem();
        if (!focus)
            return;
        GoToPageInActiveTab(pageOfText(focus->text()));
        return;
    }
    case kPage: {
        bool ok = false;
        const long long typed = m_pageField->TypedNumber(&ok);
        const int count = pages.PageCount();
        // Clamped as long long before narrowing, so that a huge number cannot wrap. With 12 pages,
        // 99999999999 becomes 12, while -5 becomes -1 and then 0, as does unreadable input.
        int page = ok ? static_cast<int>(std::clamp<long long>(typed, -1, count)) : 0;
        if (page < 1)
            page = 0;
        m_pageField->setValue(page);
        GoToPageInActiveTab(page);
        return;
    }
    default:
        return;
    }
}

//----- sticky notes

void CRkJumpView::OnAddSticky()
{
    PageTables &pages = m_doc.GetPageTables();
    const int page = pages.currentPage;
    if (page >= 1 && !pages.HasSticky(page)) {
        // Finds the row that keeps the pages ascending: with 3, 7 and 12 in the list, page 8
        // passes two lines and goes in at row 2. A page already flagged gets no second line.
        int row = 0;
        while (row < m_sticky->count() && pageOfText(m_sticky->item(row)->text()) <= page)
            ++row;
        m_sticky->insertItem(row, QString::number(page));
        pages.SetSticky(page, true);
    }
    m_doc.MarkStickyNotesChanged();
}

void CRkJumpView::OnDeleteSticky()
{
    PageTables &pages = m_doc.GetPageTables();
    // Runs from the bottom up, because taking a line out moves the later ones up and a forward
    // loop would skip some.
    for (int row = m_sticky->count() - 1; row >= 0; --row) {
        if (!m_sticky->item(row)->isSelected())
            continue;
        pages.SetSticky(pageOfText(m_sticky->item(row)->text()), false);
        // takeItem hands the item over to the caller, who must delete it. The page number is
        // therefore read before this.
        delete m_sticky->takeItem(row);
    }
    m_doc.MarkStickyNotesChanged();
}

void CRkJumpView::OnClearSticky()
{
    PageTables &pages = m_doc.GetPageTables();
    m_sticky->clear();
    // Goes through all pages and not through the list lines, so a flag without a line is cleared
    // too.
    for (int page = 1; page <= pages.PageCount(); ++page)
        pages.SetSticky(page, false);
    m_doc.MarkStickyNotesChanged();
}

std::vector<std::string> CRkJumpView::StickyTexts() const
{
    std::vector<std::string> texts;
    for (int row = 0; row < m_sticky->count(); ++row)
        texts.push_back(m_sticky->item(row)->text().toStdString());
    return texts;
}

void CRkJumpView::AddSticky(const std::string &text)
{
    // Appends the line as given: neither order nor duplicates are checked, and the page's flag is
    // not set here.
    m_sticky->addItem(QString::fromStdString(text));
}

//----- showing and hiding headings

std::string CRkJumpView::LayoutInput() const
{
    // Prefers the edited copy, then the preprocessed source, each only if it exists on disk. The
    // last path is returned unchecked.
    if (!m_app.WorkFiles().m_editedFile.empty() && platform::path::exists(m_app.WorkFiles().m_editedFile))
        return m_app.WorkFiles().m_editedFile;
    if (!m_doc.GetPreprocessedPath().empty() && platform::path::exists(m_doc.GetPreprocessedPath()))
        return m_doc.GetPreprocessedPath();
    return m_app.Paths().m_layoutSourcePath;
}

bool CRkJumpView::RefuseWhileEdited()
{
    // Both conditions are needed: a document modified in some other way, without editor changes,
    // does not stop the command.
    if (!m_doc.IsModified() || !m_doc.HasEditorChanges())
        return false;
    const platform::MsgAnswer answer = platform::messageSink().show(
        dialogtexts::sj(u8"ドキュメントが編集されています。標準ビューの表示を更新した後に「表示」･「非表示」を再実行してください。\n「OK」ボタンで標準ビューを更新します。"),
        "Orvin", platform::MsgButtons::OkCancel, platform::MsgIcon::Question);
    if (answer == platform::MsgAnswer::Ok)
        m_doc.Refresh(true);
    // True also after OK: the refresh has run, but the command is dropped and the user has to
    // repeat it.
    return true;
}

void CRkJumpView::ShowOrHide(bool show)
{
    // The selection is tested first, so that nobody is asked about edits when there is nothing to
    // show or hide.
    if (m_titles->GetFirstSelection() < 0 || RefuseWhileEdited())
        return;
    const bool changed = show ? m_titles->ShowSelected() : m_titles->HideSelected(LayoutInput());
    if (!changed)
        return;
    // The contents list is reset and refilled before the relayout, which would otherwise run with
    // the list from before the change. When no heading changed, none of this is done.
    ResetContentsList(m_app.Contents(), m_titles->GetTitleCount());
    m_titles->RebuildContentsList(m_app.Contents(), m_app.Settings().contentsLevelsLeftOut);
    m_doc.RelayoutShowingCurrentPage();
}

void CRkJumpView::OnShowTitles()
{
    ShowOrHide(true);
}

void CRkJumpView::OnHideTitles()
{
    ShowOrHide(false);
}

void CRkJumpView::OnShowLevel(int level)
{
    // The level changes only what the pane lists, so the list is refilled without a new layout.
    m_titles->Titles().SetDisplayLevel(level);
    m_titles->RefillList();
}
