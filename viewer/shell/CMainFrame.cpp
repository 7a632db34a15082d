/*
 * Builds and runs the program's main window: menus, tool bar, status bar, a dockable heading pane
 * and a tab window with the page view and an optional source editor. CreateMainFrame sets it up in
 * a fixed order, because later steps look up actions and views that earlier ones made. Menus, tool
 * buttons, shortcuts and posted commands meet in OnCmdMsg, which offers a command to the active
 * tab first and then to the handlers kept by command number. UpdateCommandStates brings enabling,
 * check marks and the title up to date, on a timer as well as after frame commands. Placement,
 * pane sizes, visibility and recent files live in the profile: read while the window is set up,
 * written back on change or in closeEvent.
 */
#include "viewer/shell/CMainFrame.h"

#include "platform/commands/CommandTable.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/registry/Registry.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/report/Helpers.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/shell/CAboutDlg.h"
#include "viewer/shell/CRkEditView.h"
#include "viewer/shell/CRkJumpView.h"
#include "viewer/shell/OrvinModal.h"
#include "viewer/shell/ToolBarIcons.h"
#include "viewer/shell/EditorTabSeams.h"
#include "viewer/shell/PageViewCommands.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/report/IProfile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QResizeEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <climits>

using platform::sjis::toQString;

namespace {

using platform::sjis::qs;
using platform::sjis::sj;

// Section names in the profile. Reading and saving share these constants, so changing a string
// loses what users have stored under the old one.
const std::string kMainWindow = "MainWindow";
const std::string kJumpWindow = "JumpWindow";
const std::string kToolBar = "ToolBar";
const std::string kStatusBar = "StatusBar";
const std::string kRecentFiles = "Recent File List";

constexpr int kLastPaneWidth = 52;

}

//===== CRkMainWnd

CRkMainWnd::CRkMainWnd(QWidget *parent) : TVisualTabWindow(parent)
{
    setObjectName(QStringLiteral("tab window"));
}

// The page view's tab is added first and the editor's second. With no editor the window has just
// the one tab.
void CRkMainWnd::CreateTabs(QWidget *pageView, QWidget *editorView)
{
    AddViewTab(sj(u8"標準"), pageView);
    if (editorView)
        AddViewTab(sj(u8"ソース"), editorView);
}

void CRkMainWnd::OnTabChanged(QWidget *oldView, QWidget *newView)
{
    // The callback is empty until OnCreateClient sets it, which happens after CreateTabs, so tab
    // changes caused by adding the tabs stop here.
    if (onTabChanged)
        onTabChanged(oldView, newView);
}

//===== CDockableViewSite

CDockableViewSite::CDockableViewSite(const std::string &titleCp932, QWidget *view, QWidget *parent)
    : QDockWidget(toQString(titleCp932), parent)
{
    setObjectName(QStringLiteral("JumpWindow"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setMinimumSize(kMinimumSize, kMinimumSize);
    setWidget(view);
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) { OnTopLevelChanged(floating); });
}

// When the pane is torn off it gets its last floating size back, raised to the minimum. Docking
// needs nothing here, because the main window's layout then decides the size.
void CDockableViewSite::OnTopLevelChanged(bool floating)
{
    if (floating)
        resize(std::max(m_floatX, kMinimumSize), std::max(m_floatY, kMinimumSize));
}

void CDockableViewSite::resizeEvent(QResizeEvent *event)
{
    QDockWidget::resizeEvent(event);
    // A hidden pane can be resized by the layout to sizes the user did not choose, so those are
    // not remembered.
    if (isHidden())
        return;
    // Floating and docked sizes are kept apart. A docked pane stands at the left or right, where
    // its height follows the window, so just the width is worth remembering.
    if (isFloating()) {
        m_floatX = std::max(width(), kMinimumSize);
        m_floatY = std::max(height(), kMinimumSize);
    } else {
        m_verticalX = std::max(width(), kMinimumSize);
    }
}

// Sizes are taken as stored, without a range check. The places that use them raise them to
// kMinimumSize: OnTopLevelChanged for the floating size, CreateMainFrame for the docked width.
void CDockableViewSite::LoadSizes(const IProfile &profile, const std::string &section)
{
    m_floatX = profile.GetInt(section, "FloatX", 200);
    m_floatY = profile.GetInt(section, "FloatY", 400);
    m_horizonY = profile.GetInt(section, "HorizonY", 200);
    m_verticalX = profile.GetInt(section, "VerticalX", 200);
}

// HorizonY is not touched by the resize handling, so the value that was loaded is written back.
void CDockableViewSite::SaveSizes(IProfile &profile, const std::string &section) const
{
    profile.WriteInt(section, "FloatX", m_floatX);
    profile.WriteInt(section, "FloatY", m_floatY);
    profile.WriteInt(section, "HorizonY", m_horizonY);
    profile.WriteInt(section, "VerticalX", m_verticalX);
}

//===== CMainFrame

CMainFrame::CMainFrame(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Orvin"));
}

CMainFrame::~CMainFrame()
{
    // The observers must leave the document while it still exists, so the document has to outlive
    // the frame. The list is filled in RegisterViews, after m_doc is set, so m_doc is not used
    // when creation stopped before that.
    for (IOrvinDocObserver *observer : m_docObservers)
        m_doc->RemoveObserver(observer);
    // Override cursors are stacked for the whole application. Wait cursors still open here would
    // otherwise stay on after the window is gone.
    while (m_waitDepth > 0)
        EndWaitCursor();
    // The window closes and hides its panes only after the frame's own
    // members are gone: nothing of it may answer their signals then.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

// Null until CreateMainFrame has set m_app, and also when the application holds no profile.
// Callers test the result and then fall back to defaults or skip the writing.
IProfile *CMainFrame::AppProfile() const
{
    return m_app ? m_app->Stores().m_appProfile.get() : nullptr;
}

bool CMainFrame::CreateMainFrame(COrvinApp &app, COrvinDoc &doc)
{
    // A second call changes nothing and reports success, so menus, bars and observers are not made
    // twice.
    if (m_created)
        return true;
    m_app = &app;
    m_doc = &doc;
    RestorePlacement();
    // Read before CreateToolBar, which ends with ApplyToolBarSize and takes the icon size from
    // this value.
    if (IProfile *profile = AppProfile())
        m_toolBarResource = profile->GetInt(kToolBar, "Switch", kSmallToolBar);
    // The menus come before the client area: OnCreateClient connects the heading pane to the
    // HeadingWindow action, and the code below uses that action without a null test.
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    if (!OnCreateClient(doc))
        return false;

    IProfile *profile = AppProfile();
    if (m_jumpPane && profile) {
        m_jumpPane->LoadSizes(*profile, kJumpWindow);
        // The stored width is raised to the minimum, so a stored 0 or negative value still gives a
        // pane that can be seen and dragged.
        resizeDocks({m_jumpPane}, {std::max(m_jumpPane->m_verticalX, CDockableViewSite::kMinimumSize)},
                    Qt::Horizontal);
    }
    const bool showJump = profile ? profile->GetInt(kJumpWindow, "Show", 1) != 0 : true;
    const bool showToolBar = profile ? profile->GetInt(kToolBar, "Show", 1) != 0 : true;
    const bool showStatusBar = profile ? profile->GetInt(kStatusBar, "Show", 1) != 0 : true;
    if (m_jumpPane) {
        m_jumpPane->setVisible(showJump);
        CommandAction(OrvinCommand::HeadingWindow)->setChecked(showJump);
    }
    connect(m_tabWindow, &TVisualTabWindow::tabChanged, this, [this] { UpdateCommandStates(); });
    UpdateCommandStates();
    // The tool bar's buttons follow the states as the framework's idle
    // update does; menus also update when they open.
    auto *idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
    // Four times a second the enabling and check functions of the commands run, so those passed to
    // SetCommandUpdate must be quick and free of side effects.
    idle->start(250);
    m_toolBar->setVisible(showToolBar);
    statusBar()->setVisible(showStatusBar);
    // From here on SaveFrameState may write. Before this point the visible state is not yet the
    // user's, and saving it would overwrite the stored one.
    m_created = true;
    // The page view takes the keys when the window opens.
    m_pageView->setFocus();
    SetStatusPaneText(0, LoadResourceString(kIdleStatusTextId));
    return true;
}

void CMainFrame::RestorePlacement()
{
    IProfile *profile = AppProfile();
    if (!profile)
        return;
    // INT_MIN stands for "not stored". If one of the four edges is missing, the window keeps its
    // default place rather than a half restored one.
    const int left = profile->GetInt(kMainWindow, "Left", INT_MIN);
    const int top = profile->GetInt(kMainWindow, "Top", INT_MIN);
    const int right = profile->GetInt(kMainWindow, "Right", INT_MIN);
    const int bottom = profile->GetInt(kMainWindow, "Bottom", INT_MIN);
    if (left == INT_MIN || top == INT_MIN || right == INT_MIN || bottom == INT_MIN)
        return;
    // Widths in 64 bits: stored values may be anything.
    const long long width = static_cast<long long>(right) - left;
    const long long height = static_cast<long long>(bottom) - top;
    // Example: left -2000000000 and right 2000000000 give a width of 4000000000, which would
    // overflow an int. In 64 bits it is plainly above 100000 and refused. Inverted or empty
    // rectangles are refused as well.
    if (width <= 0 || height <= 0 || width > 100000 || height > 100000)
        return;
    // Built from position and size, because the stored right and bottom lie one past the last
    // pixel, as SaveFrameState writes them.
    const QRect rect(left, top, static_cast<int>(width), static_cast<int>(height));
    QRect desktop;
    for (const QScreen *screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    // Off the desktop: the system places the window.
    if (!desktop.intersects(rect))
        return;
    setGeometry(rect);
}

// The menus' entries in their order (0: a separator).
namespace menutables {
using namespace OrvinCommand;

// The file menu is split in two tables because the submenu of recent files is inserted between
// them. The key names after the tab are part of the text; the shortcuts for Ctrl+O, Ctrl+S, Ctrl+P
// and Ctrl+F are set in CreateMenus.
const platform::commands::MenuItem kFileBeforeRecent[] = {
    {FileOpen, u8"開く(&O)...\tCtrl+O"},
    {FileReload, u8"再読み込み(&L)"},
    {FileSave, u8"上書き保存(&S)\tCtrl+S"},
    {FileSaveAs, u8"名前を付けて保存(&A)..."},
    {FileSaveSelectedText, u8"選択テキストの保存(&T)..."},
    {0, nullptr},
    {Convert, u8"コンバート(&C)..."},
    {0, nullptr},
    {FilePrint, u8"印刷(&P)...\tCtrl+P"},
    {FilePrintPreview, u8"印刷プレビュー(&V)"},
    {FilePrintSetup, u8"プリンタの設定(&R)..."},
    {0, nullptr},
    {FileSendMail, u8"送信(&D)"},
    {0, nullptr},
};
const platform::commands::MenuItem kFileAfterRecent[] = {
    {0, nullptr},
    {AppExit, u8"アプリケーションの終了(&X)"},
};
const platform::commands::MenuItem kEdit[] = {
    {EditUndo, u8"元に戻す(&U)\tCtrl+Z"},
    {0, nullptr},
    {EditCut, u8"切り取り(&T)\tCtrl+X"},
    {EditCopy, u8"コピー(&C)\tCtrl+C"},
    {EditPaste, u8"貼り付け(&P)\tCtrl+V"},
    {EditClear, u8"削除(&D)\tDel"},
    {EditSelectAll, u8"全て選択(&L)\tCtrl+A"},
    {0, nullptr},
    {EditFind, u8"文字列の検索(&F)...\tCtrl+F"},
    {FindDown, u8"下方向に検索"},
    {FindUp, u8"上方向に検索"},
    {0, nullptr},
    {InsertPageBreak, u8"改ページの挿入(&I)..."},
    {DeletePageBreak, u8"改ページの削除(&R)"},
    {DeleteStickyPageBreaks, u8"改ページを付箋位置から削除"},
    {DeleteAllPageBreaks, u8"改ページをすべて削除(&A)"},
};
const platform::commands::MenuItem kView[] = {
    {ViewToolBar, u8"ツール バー(&T)"},
    {ViewStatusBar, u8"ステータス バー(&S)"},
    {ToolBarSwitch, u8"ツールバーの拡大/縮小"},
    {HeadingWindow, u8"見出しウィンドウ(&J)"},
    {0, nullptr},
    {ZoomIn, u8"ビューの拡大"},
    {ZoomOut, u8"ビューの縮小"},
    {Zoom100, u8"100%表示"},
    {0, nullptr},
    {ViewLineNumbers, u8"行番号の表示"},
    {ViewPageBreakSymbols, u8"改ページ記号の表示"},
    {0, nullptr},
    {Refresh, u8"表示の更新(&U)"},
};
const platform::commands::MenuItem kJump[] = {
    {FirstPage, u8"最初のページ(&T)\tHome"},
    {LastPage, u8"最後のページ(&E)\tEnd"},
    {PreviousPage, u8"前のページ(&P)\tPageUp"},
    {NextPage, u8"次のページﾞ(&N)\tPageDown"},
    {TenPagesBack, u8"10ページ戻る(&p)\tUp"},
    {TenPagesOn, u8"10ページ進む(&n)\tDown"},
    {0, nullptr},
    {PageJump, u8"指定ページにジャンプ(&J)"},
    {0, nullptr},
    {AddStickyNote, u8"付箋の追加(&A)"},
};
const platform::commands::MenuItem kFonts[] = {
    {StandardViewFont, u8"標準ビュー(&N)..."},
    {SourceViewFont, u8"ソースビュー(&S)..."},
};
const platform::commands::MenuItem kSettings[] = {
    {PageSetup, u8"ページ設定(&P)..."},
    {Options, u8"オプション(&O)..."},
    {0, nullptr},
    {LoadSettings, u8"設定の読み込み..."},
    {SaveSettings, u8"設定の保存..."},
    {RevertSettings, u8"設定を読み込み前に戻す"},
    {DefaultSettings, u8"設定を規定値に戻す"},
    // On Linux the file associations are the user's own to make: the
    // dialog gets an entry of its own.
    {0, nullptr},
    {FileAssociation, u8"ファイルの関連付け..."},
};
const platform::commands::MenuItem kHelp[] = {
    {Manual, u8"Orvinのマニュアル(&P)"},
    {0, nullptr},
    {ConverterManual, u8"Wordコンバータのマニュアル(&C)"},
    {ConverterVersion, u8"Wordコンバータのバージョン情報(&V)..."},
    {0, nullptr},
    {MakerWebPage, u8"QBXのホームページ(&W)"},
    {0, nullptr},
    {AppAbout, u8"Orvinのバージョン情報 (&A)..."},
};

} // namespace menutables

// The action is entered in m_actions under its command number, where CommandAction and
// UpdateCommandStates find it. Triggering it goes through OnCmdMsg, so menu and tool bar follow
// the same route as posted commands.
QAction *CMainFrame::MakeAction(unsigned command, const char8_t *textUtf8)
{
    return platform::commands::commandAction(m_actions, command, qs(textUtf8), this, [this, command](QAction *action) {
        action->setData(command);
        // While the menus are being built the frame's own handlers are not set yet, so these
        // entries start disabled. SetCommandHandler enables them when their handler arrives.
        action->setEnabled(IsCommandEnabled(command));
        connect(action, &QAction::triggered, this, [this, command] { OnCmdMsg(command); });
    });
}

void CMainFrame::CreateMenus()
{
    using namespace OrvinCommand;
    auto addMenu = [this](const char8_t *title) {
        QMenu *menu = menuBar()->addMenu(qs(title));
        // States are brought up to date whenever a menu opens.
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
        return menu;
    };

    const platform::commands::ActionMaker make = [this](unsigned command, const char8_t *text) {
        return MakeAction(command, text);
    };
    using platform::commands::addMenuItems;
    using namespace menutables;

    QMenu *file = addMenu(u8"ファイル(&F)");
    addMenuItems(file, kFileBeforeRecent, make);
    // UpdateRecentMenu does nothing without this submenu, so a list loaded before the menus
    // existed is shown by the call that follows. A list loaded later refreshes the menu itself.
    m_recentMenu = file->addMenu(qs(u8"最近使ったファイル"));
    UpdateRecentMenu();
    addMenuItems(file, kFileAfterRecent, make);
    addMenuItems(addMenu(u8"編集(&E)"), kEdit, make);
    addMenuItems(addMenu(u8"表示(&V)"), kView, make);
    addMenuItems(addMenu(u8"ジャンプ(&J)"), kJump, make);
    QMenu *settings = addMenu(u8"設定(&T)");
    addMenuItems(settings->addMenu(qs(u8"フォント(&F)")), kFonts, make);
    addMenuItems(settings, kSettings, make);
    addMenuItems(addMenu(u8"ヘルプ(&H)"), kHelp, make);

    // The accelerator table: keys that work wherever the focus is. The page
    // view's paging keys are its own (they pass on to the editor unchanged).
    CommandAction(FileOpen)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    CommandAction(FileSave)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    CommandAction(FilePrint)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    CommandAction(EditFind)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // The actions are also added to the frame itself, so their shortcuts belong to the window and
    // do not depend on the menu that shows them.
    for (unsigned command : {FileOpen, FileSave, FilePrint, EditFind})
        addAction(CommandAction(command));

    // Must come before check marks are set, since an action shows a check mark only when it is
    // checkable.
    for (unsigned command : {ViewToolBar, ViewStatusBar, HeadingWindow, ViewLineNumbers, ViewPageBreakSymbols})
        CommandAction(command)->setCheckable(true);

    // What the frame handles itself.
    SetCommandHandler(FileOpen, [this] { OnFileOpen(); });
    SetCommandHandler(FileReload, [this] {
        // The condition is tested here again and not just in the update function, and the views
        // are redrawn only when the reload succeeded.
        if (m_doc && m_doc->CanUseLoadedReport() && m_doc->OnFileReload())
            m_doc->UpdateAllViews();
    });
    SetCommandUpdate(FileReload, [this] { return m_doc && m_doc->CanUseLoadedReport(); });
    SetCommandHandler(ToolBarSwitch, [this] { OnToolBarSwitch(); });
    SetCommandHandler(ViewLink, [this] { OnViewLink(); });
    SetCommandHandler(AppExit, [this] { close(); });
    SetCommandHandler(AppAbout, [this] {
        CAboutDlg about(this);
        RunModalDialog(about);
    });
    // The toggle asks isHidden and not isVisible. In Qt a child is not visible while its window is
    // not shown, but isHidden tells whether the bar itself was switched off.
    SetCommandHandler(ViewToolBar, [this] {
        if (m_toolBar)
            m_toolBar->setVisible(m_toolBar->isHidden());
    });
    // The empty first argument means there is no enabling condition: the command is available as
    // long as it has a handler.
    SetCommandUpdate(ViewToolBar, {}, [this] { return m_toolBar && !m_toolBar->isHidden(); });
    SetCommandHandler(ViewStatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
    SetCommandUpdate(ViewStatusBar, {}, [this] { return !statusBar()->isHidden(); });
}

// The title is compared with the action's raw text, so it must include the ampersand and key
// letter, as in "ファイル(&F)". Null when no menu matches.
QMenu *CMainFrame::Menu(const QString &title) const
{
    for (QAction *action : menuBar()->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

void CMainFrame::CreateToolBar()
{
    using namespace OrvinCommand;
    m_toolBar = new QToolBar(qs(u8"標準"), this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    // The bar is fixed at the top. It can be hidden and its icon size changed, but it has no
    // position to store.
    m_toolBar->setFloatable(false);
    m_toolBar->setAllowedAreas(Qt::TopToolBarArea);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    struct Button {
        unsigned command; // 0: separator
        const char8_t *text;
    };
    const Button buttons[] = {
        {FileOpen, u8"開く"},
        {FileReload, u8"再読み込み"},
        {FileSave, u8"上書き保存"},
        {FilePrint, u8"印刷"},
        {FilePrintPreview, u8"印刷プレビュー"},
        {0, nullptr},
        {ZoomIn, u8"拡大"},
        {Zoom100, u8"100%"},
        {ZoomOut, u8"縮小"},
        {0, nullptr},
        {EditFind, u8"検索"},
        {FindUp, u8"上へ検索"},
        {FindDown, u8"下へ検索"},
        {0, nullptr},
        {FirstPage, u8"先頭ページ"},
        {LastPage, u8"最終ページ"},
        {TenPagesBack, u8"10ページ前"},
        {PreviousPage, u8"前のページ"},
        {NextPage, u8"次のページ"},
        {TenPagesOn, u8"10ページ後"},
        {AddStickyNote, u8"付箋"},
        {0, nullptr},
        {ViewLink, u8"連動"},
        {HeadingWindow, u8"見出し"},
        {Refresh, u8"表示の更新"},
        {0, nullptr},
        {AppAbout, u8"バージョン情報"},
    };
    platform::commands::addToolButtons<Button>(m_toolBar, buttons, [this](const Button &slot) {
        QAction *action = MakeAction(slot.command, slot.text);
        // Every button a picture of its own, its text the tool tip.
        action->setIcon(ToolBarIcon(slot.command));
        // The icon text is separate from the action's own text, so setting it does not rename a
        // menu entry that uses the same action.
        action->setIconText(qs(slot.text));
        action->setToolTip(qs(slot.text));
        action->setStatusTip(qs(slot.text));
        return action;
    });
    // ViewLink is in no menu table, so its action first comes into being with the button above.
    // Its handler was already set in CreateMenus, which is why MakeAction finds it enabled.
    QAction *link = CommandAction(ViewLink);
    link->setCheckable(true);
    link->setChecked(m_app && m_app->Options().m_bSourceLink);
    link->setToolTip(qs(u8"ビューのリンク"));
    link->setStatusTip(qs(u8"標準ビューとソースビューをリンクします。"));
    CommandAction(HeadingWindow)->setCheckable(true);
    ApplyToolBarSize();
}

void CMainFrame::ApplyToolBarSize()
{
    if (!m_toolBar)
        return;
    // Values other than kLargeToolBar get the small size, so an unexpected number in the profile
    // still gives a usable bar.
    if (m_toolBarResource == kLargeToolBar)
        m_toolBar->setIconSize(QSize(26, 24));
    else
        m_toolBar->setIconSize(QSize(16, 15));
}

void CMainFrame::OnToolBarSwitch()
{
    m_toolBarResource = m_toolBarResource == kSmallToolBar ? kLargeToolBar : kSmallToolBar;
    ApplyToolBarSize();
    // Stored at once rather than at closing. SaveFrameState writes whether the bar is shown, but
    // not its size.
    if (IProfile *profile = AppProfile())
        profile->WriteInt(kToolBar, "Switch", m_toolBarResource);
}

// The position in m_statusPanes is the pane number used by StatusPane and SetStatusPaneText: 0 is
// the stretching message, 1 to 4 are the indicators, 5 is the fixed one at the right. A pane added
// in between shifts the numbers after it.
void CMainFrame::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    m_statusPanes.clear();
    auto *message = new QLabel(bar);
    message->setObjectName(QStringLiteral("pane0"));
    bar->addWidget(message, 1);
    m_statusPanes.push_back(message);
    // The keyboard indicators: their width is that of their text; the lock
    // states are not known on every platform, so they stay blank.
    const char *const indicators[] = {"KANA", "CAPS", "NUM", "SCRL"};
    for (int i = 0; i < 4; ++i) {
        auto *pane = new QLabel(bar);
        pane->setObjectName(QStringLiteral("pane%1").arg(i + 1));
        // The pane stays blank, so its width is measured from the indicator's name plus 6 pixels.
        // The name itself is kept in the "indicator" property.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QLatin1String(indicators[i])) + 6);
        pane->setProperty("indicator", QLatin1String(indicators[i]));
        pane->setAlignment(Qt::AlignCenter);
        bar->addPermanentWidget(pane);
        m_statusPanes.push_back(pane);
    }
    auto *last = new QLabel(bar);
    last->setObjectName(QStringLiteral("pane5"));
    last->setFixedWidth(kLastPaneWidth);
    last->setAlignment(Qt::AlignCenter);
    bar->addPermanentWidget(last);
    m_statusPanes.push_back(last);
}

bool CMainFrame::OnCreateClient(COrvinDoc &doc)
{
    // The jump view and editor factories are each asked once in this method, so they must be set
    // before CreateMainFrame. A missing factory, or a null view from it, leaves that part out.
    IProfile *profile = AppProfile();
    const int align = profile ? profile->GetInt(kJumpWindow, "Align", CDockableViewSite::kAlignDefault)
                              : CDockableViewSite::kAlignDefault;
    if (m_jumpViewFactory) {
        if (QWidget *jumpView = m_jumpViewFactory(doc)) {
            m_jumpPane = new CDockableViewSite(sj(u8"ジャンプ"), jumpView, this);
            // The pane goes to the right only when the right bit is set and the left bit is not.
            // With both bits or neither it goes to the left.
            const Qt::DockWidgetArea area =
                (align & CDockableViewSite::kAlignRight) && !(align & CDockableViewSite::kAlignLeft)
                ? Qt::RightDockWidgetArea
                : Qt::LeftDockWidgetArea;
            addDockWidget(area, m_jumpPane);
            // The check mark follows isHidden and not the signal's own argument, because Qt also
            // reports a dock as not visible when, for example, it is covered by another tab.
            connect(m_jumpPane, &QDockWidget::visibilityChanged, this, [this] {
                CommandAction(OrvinCommand::HeadingWindow)->setChecked(!m_jumpPane->isHidden());
            });
            // Set only when there is a pane, so without one the frame has no handler for the
            // command.
            SetCommandHandler(OrvinCommand::HeadingWindow, [this] { OnHeadingWindow(); });
        }
    }

    m_tabWindow = new CRkMainWnd(this);
    m_tabWindow->setProperty("orvinViewId", kTabWindowId);
    m_pageView = new COrvinPageWidget(m_tabWindow);
    // The document and the sources of contents and papers are handed over before the page view
    // joins the tabs and the document's observers.
    m_pageView->SetDocument(&doc);
    m_pageView->SetContentsSources(&m_app->Contents(), &m_app->Papers());
    if (profile)
        m_pageView->LoadViewOptions(*profile);
    connect(m_pageView, &COrvinPageWidget::paintProblems, this, [](const QStringList &texts) {
        for (const QString &text : texts)
            platform::messageSink().show(platform::sjis::fromQString(text), "Orvin", platform::MsgButtons::Ok,
                                         platform::MsgIcon::Warning);
    });
    if (m_editorViewFactory)
        m_editorView = m_editorViewFactory(doc);
    m_tabWindow->CreateTabs(m_pageView, m_editorView);
    // Connected after CreateTabs on purpose: OnTabChanged can save edits and run Refresh, which
    // must not happen while the views are still being put together.
    m_tabWindow->onTabChanged = [this](QWidget *oldView, QWidget *newView) { OnTabChanged(oldView, newView); };
    setCentralWidget(m_tabWindow);
    m_pageCommands = new CPageViewCommands(*this, *m_app, doc, *m_pageView);
    m_pageCommands->Install();
    RegisterViews(doc);
    // Runs when the views exist and observe the document, but before CreateMainFrame restores the
    // visibility of the pane and bars.
    if (m_clientCreated)
        m_clientCreated(doc);
    return true;
}

QLabel *CMainFrame::StatusPane(int pane) const
{
    // A number outside the panes gives null, and so does every number before CreateStatusBar has
    // filled the list.
    if (pane < 0 || pane >= static_cast<int>(m_statusPanes.size()))
        return nullptr;
    return m_statusPanes[static_cast<size_t>(pane)];
}

void CMainFrame::SetStatusPaneText(int pane, const std::string &textCp932)
{
    if (QLabel *label = StatusPane(pane)) {
        label->setText(toQString(textCp932));
        // Shown at once for long operations; a text set while the page view
        // paints (its page pane) waits for the next paint instead.
        COrvinPageWidget *view = PageView();
        // repaint draws immediately, so the text is seen even when a long operation keeps the
        // event loop from running. Doing that from inside the page view's painting would nest one
        // paint in another.
        if (view && view->IsPainting())
            label->update();
        else
            label->repaint();
    }
}

std::string CMainFrame::LoadResourceString(unsigned id) const
{
    if (id == kIdleStatusTextId)
        return sj(u8"レディ");
    return {};
}

//----- recent files

void CMainFrame::LoadStdProfileSettings(const IProfile &appProfile, int recentFiles)
{
    // A negative limit becomes 0, which means no list: nothing is read here, and
    // AddToRecentFileList ignores new paths.
    m_recentMax = std::max(recentFiles, 0);
    m_recentFiles.clear();
    for (int i = 1; i <= m_recentMax; ++i) {
        const std::string path = appProfile.GetString(kRecentFiles, "File" + std::to_string(i), {});
        // Empty entries are skipped, so gaps close: with File1 and File3 stored and File2 empty,
        // the list holds two paths.
        if (!path.empty())
            m_recentFiles.push_back(path);
    }
    UpdateRecentMenu();
}

void CMainFrame::AddToRecentFileList(const std::string &path)
{
    if (path.empty() || m_recentMax <= 0)
        return;
    // A path already in the list moves to the front instead of appearing twice. With a limit of 3
    // and A, B, C, adding B gives B, A, C; adding D then gives D, B, A and drops C. Paths are
    // compared byte for byte, so a different spelling counts as another file.
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path), m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (static_cast<int>(m_recentFiles.size()) > m_recentMax)
        m_recentFiles.resize(static_cast<size_t>(m_recentMax));
    if (IProfile *profile = AppProfile()) {
        // The slots up to the limit are written anew, since one insertion shifts the others. Slots
        // beyond the list's end get nullopt in place of a path.
        for (int i = 0; i < m_recentMax; ++i) {
            const std::string key = "File" + std::to_string(i + 1);
            if (i < static_cast<int>(m_recentFiles.size()))
                profile->WriteString(kRecentFiles, key, m_recentFiles[static_cast<size_t>(i)]);
            else
                profile->WriteString(kRecentFiles, key, std::nullopt);
        }
    }
    UpdateRecentMenu();
}

void CMainFrame::UpdateRecentMenu()
{
    if (!m_recentMenu)
        return;
    m_recentMenu->clear();
    for (size_t i = 0; i < m_recentFiles.size(); ++i) {
        // A copy for the lambda below, so the entry still opens its own path after the list has
        // been reordered.
        const std::string path = m_recentFiles[i];
        // The path is filled in last, so a percent sign with a digit in a file name is not taken
        // for a place marker.
        QAction *action = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(toQString(path)));
        connect(action, &QAction::triggered, this, [this, path] { OpenFile(path); });
    }
    m_recentMenu->setEnabled(!m_recentFiles.empty());
}

//----- opening

void CMainFrame::OpenFile(const std::string &pathCp932)
{
    // The recent list, the file dialog and dropped files come through here. The opening itself,
    // with its effects on document and views, is the application's work.
    if (!m_app || pathCp932.empty())
        return;
    m_app->OpenDocumentFile(pathCp932);
}

void CMainFrame::OnFileOpen()
{
    QFileDialog box(this);
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode(QFileDialog::ExistingFile);
    // Both letter cases are listed because file names on Linux differ by case and a filter may
    // match them that way.
    box.setNameFilters({qs(u8"レポートファイル (*.OUT *.out *.RKB *.rkb)"), qs(u8"すべてのファイル (*)")});
    if (RunModalDialog(box) != QDialog::Accepted || box.selectedFiles().isEmpty())
        return;
    // toStdString gives UTF-8. fromOsName turns the system's name into the form that OpenFile
    // takes, as dropEvent does too.
    OpenFile(platform::path::fromOsName(box.selectedFiles().front().toStdString()));
}

void CMainFrame::DragAcceptFiles()
{
    setAcceptDrops(true);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent *event)
{
    // Whatever carries URLs is let in at this stage; dropEvent then picks out the local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // One document: the first dropped file is opened.
    for (const QUrl &url : urls) {
        // Web addresses and other URLs that are not local are passed over. If none is local, the
        // drop is not accepted and nothing opens.
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            activateWindow();
            OpenFile(platform::path::fromOsName(url.toLocalFile().toStdString()));
            return;
        }
    }
}

//----- cursor, views

void CMainFrame::BeginWaitCursor()
{
    // Calls may nest, and each one needs its EndWaitCursor. The depth counts the frame's own share
    // of Qt's cursor stack.
    ++m_waitDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CMainFrame::EndWaitCursor()
{
    // An unmatched call is ignored; otherwise it would take away an override cursor that somebody
    // else had set.
    if (m_waitDepth <= 0)
        return;
    --m_waitDepth;
    QApplication::restoreOverrideCursor();
}

bool CMainFrame::PrintDocument(COrvinDoc &, const CCommandLineInfo &info)
{
    // Without a printer function the answer is false, the same as when printing fails.
    return m_documentPrinter && m_documentPrinter(info);
}

void CMainFrame::PostViewCommand(unsigned command)
{
    // The command runs when control is back in the event loop, not inside the caller. With the
    // frame as context, Qt drops the call if the frame is destroyed first.
    QTimer::singleShot(0, this, [this, command] { OnCmdMsg(command); });
}

bool CMainFrame::EditorHasUnsavedEdits() const
{
    const CRkEditView *editor = EditView();
    return editor && editor->HasUnsavedEdits();
}

void CMainFrame::RedrawPageView()
{
    if (!m_pageView || !m_doc || !m_app)
        return;
    const ReportSettings &settings = m_app->Settings();
    // A font size of 0 or less falls back to 15. The third value below is half the size plus the
    // page's Dx: size 15 and Dx 4 give 7 + 4 = 11, as the integer division drops the half.
    const int size = settings.defaultFont.GetSize() > 0 ? settings.defaultFont.GetSize() : 15;
    m_pageView->SetPageState(m_doc->GetEndMarker(), size, size / 2 + settings.page.Dx, m_app->LeftMargin());
    m_pageView->viewport()->update();
}

void CMainFrame::RedrawViews()
{
    if (CRkJumpView *jump = JumpView())
        jump->OnPageShown();
    OnPageShown();
}

void CMainFrame::OnPageShown()
{
    RedrawPageView();
    UpdateCommandStates();
}

void CMainFrame::RegisterViews(COrvinDoc &doc)
{
    // The panes first, in the order they were made, the frame last: it
    // follows what they show.
    QWidget *jumpView = m_jumpPane ? m_jumpPane->widget() : nullptr;
    // dynamic_cast on a null pointer gives null, so an absent pane or editor drops out, as does a
    // view that does not observe the document.
    for (QWidget *view : {jumpView, static_cast<QWidget *>(m_pageView), m_editorView})
        if (auto *observer = dynamic_cast<IOrvinDocObserver *>(view))
            m_docObservers.push_back(observer);
    m_docObservers.push_back(this);
    // The same list is used for registering here and for removal in the destructor, so the two
    // stay matched.
    for (IOrvinDocObserver *observer : m_docObservers)
        doc.AddObserver(observer);
}

CRkJumpView *CMainFrame::JumpView() const
{
    return m_jumpPane ? dynamic_cast<CRkJumpView *>(m_jumpPane->widget()) : nullptr;
}

CRkEditView *CMainFrame::EditView() const
{
    return qobject_cast<CRkEditView *>(m_editorView);
}

IRkEditorTab *CMainFrame::EditorTab() const
{
    // Asks for the interface rather than the class, so an editor other than CRkEditView can take
    // part in following and saving. Null without an editor, or when it lacks the interface.
    return dynamic_cast<IRkEditorTab *>(m_editorView);
}

bool CMainFrame::PageViewIsActive() const
{
    return m_tabWindow && m_pageView && m_tabWindow->GetTabWindow(m_tabWindow->GetActiveTab()) == m_pageView;
}

void CMainFrame::FocusActiveTab()
{
    if (!m_tabWindow)
        return;
    if (QWidget *window = m_tabWindow->GetTabWindow(m_tabWindow->GetActiveTab()))
        window->setFocus();
}

void CMainFrame::OnTabChanged(QWidget *, QWidget *newView)
{
    if (!m_app || !m_doc || !newView)
        return;
    // Both links between the tabs need an editor; with the page view alone a tab change has
    // nothing to carry over.
    IRkEditorTab *editor = EditorTab();
    if (!editor)
        return;
    // The editor follows the page view to the first line of its page, and
    // the page view lays out what was edited.
    if (m_app->Options().m_bSourceLink && newView == m_editorView && m_doc->GetPageTables().currentPage > 0)
        editor->GoToLaidOutLine(m_doc->GetPageTables().LinesBefore(m_doc->GetPageTables().currentPage));
    if (m_app->Options().m_bSourceRedraw && newView == m_pageView) {
        // The order matters: the edits must be in the work copies before Refresh lays the pages
        // out again, or the old text would be shown.
        editor->SaveToWorkCopies();
        OnCmdMsg(OrvinCommand::Refresh);
    }
}

void CMainFrame::UpdateFrameTitle()
{
    const QString program = QStringLiteral("Orvin");
    const std::string title = m_doc ? m_doc->GetTitle() : std::string();
    const QString text = title.empty() ? program : toQString(title) + QStringLiteral(" - ") + program;
    // This runs on the idle timer too, so the title is set only when it differs. A document titled
    // "A" gives "A - Orvin"; without a title the program's name stands alone.
    if (windowTitle() != text)
        setWindowTitle(text);
}

//----- commands

void CMainFrame::SetCommandHandler(unsigned command, std::function<void()> handler)
{
    // An empty function removes the handler. The call may come before the action exists, as with
    // ViewLink, because MakeAction asks for the enabling itself.
    if (handler)
        m_handlers[command] = std::move(handler);
    else
        m_handlers.erase(command);
    if (QAction *action = CommandAction(command))
        action->setEnabled(IsCommandEnabled(command));
}

void CMainFrame::SetCommandUpdate(unsigned command, std::function<bool()> enabled, std::function<bool()> checked)
{
    // Both conditions are replaced together: leaving one empty erases what was set before. To
    // change just the check function, the enabling function must be passed again.
    if (enabled)
        m_enabledWhen[command] = std::move(enabled);
    else
        m_enabledWhen.erase(command);
    if (checked)
        m_checkedWhen[command] = std::move(checked);
    else
        m_checkedWhen.erase(command);
    if (QAction *action = CommandAction(command)) {
        if (m_checkedWhen.count(command))
            action->setCheckable(true);
        action->setEnabled(IsCommandEnabled(command));
        if (auto found = m_checkedWhen.find(command); found != m_checkedWhen.end())
            action->setChecked(found->second());
    }
}

IOrvinCommandTarget *CMainFrame::ActiveTarget() const
{
    if (!m_tabWindow)
        return nullptr;
    return dynamic_cast<IOrvinCommandTarget *>(m_tabWindow->GetTabWindow(m_tabWindow->GetActiveTab()));
}

void CMainFrame::UpdateCommandStates()
{
    UpdateFrameTitle();
    // Setting the check mark from code does not emit triggered in Qt, so bringing the states up to
    // date does not run the commands.
    for (const auto &[command, action] : m_actions) {
        action->setEnabled(IsCommandEnabled(command));
        if (auto found = m_checkedWhen.find(command); found != m_checkedWhen.end())
            action->setChecked(found->second());
    }
}

void CMainFrame::OnHeadingWindow()
{
    if (!m_jumpPane)
        return;
    m_jumpPane->setVisible(m_jumpPane->isHidden());
    CommandAction(OrvinCommand::HeadingWindow)->setChecked(!m_jumpPane->isHidden());
}

void CMainFrame::OnViewLink()
{
    if (!m_app)
        return;
    // In memory only; the options sheet stores the setting.
    m_app->Options().m_bSourceLink = !m_app->Options().m_bSourceLink;
    CommandAction(OrvinCommand::ViewLink)->setChecked(m_app->Options().m_bSourceLink);
}

bool CMainFrame::OnCmdMsg(unsigned command)
{
    // The active tab has the first say. If it does not handle the command, or its OnCmdMsg returns
    // false, the frame's own handler is tried.
    if (IOrvinCommandTarget *target = ActiveTarget())
        if (target->HandlesCommand(command) && target->OnCmdMsg(command))
            return true;
    auto found = m_handlers.find(command);
    if (found == m_handlers.end())
        return false;
    // Asked again at the moment of running, because PostViewCommand and direct calls do not pass
    // through an action that could be disabled.
    if (auto when = m_enabledWhen.find(command); when != m_enabledWhen.end() && !when->second())
        return false;
    // A copy: the handler may replace itself.
    const std::function<void()> handler = found->second;
    // The settings the command changed are written once, when it ends.
    platform::registry::Batch settingsBatch;
    handler();
    // The frame is still used after the handler returns, so a handler must not delete it directly.
    UpdateCommandStates();
    return true;
}

bool CMainFrame::IsCommandEnabled(unsigned command) const
{
    // Follows the same order as OnCmdMsg: a command the active tab handles counts as enabled, and
    // the frame's condition is not asked. Otherwise it needs a handler and, if one is set, a
    // condition that holds.
    if (const IOrvinCommandTarget *target = ActiveTarget())
        if (target->HandlesCommand(command))
            return true;
    if (!m_handlers.count(command))
        return false;
    auto when = m_enabledWhen.find(command);
    return when == m_enabledWhen.end() || when->second();
}

QAction *CMainFrame::CommandAction(unsigned command) const
{
    // Null for a command without a menu entry or button. Callers that use the result directly rely
    // on the menus and tool bar having been built.
    auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

//----- closing

void CMainFrame::SaveFrameState()
{
    IProfile *profile = AppProfile();
    if (!profile || !m_created)
        return;
    // For a maximized, minimized or full screen window the normal geometry is stored, so the next
    // start gets the size the user had before.
    const QRect normal = isMaximized() || isMinimized() || isFullScreen() ? normalGeometry() : geometry();
    if (normal.isValid()) {
        profile->WriteInt(kMainWindow, "Left", normal.left());
        profile->WriteInt(kMainWindow, "Top", normal.top());
        // Written as left plus width, not as QRect::right(), which is one less. Left 100 and width
        // 800 store 900, and RestorePlacement gets 900 - 100 = 800 back; with right() the window
        // would shrink by a pixel at each start.
        profile->WriteInt(kMainWindow, "Right", normal.left() + normal.width());
        profile->WriteInt(kMainWindow, "Bottom", normal.top() + normal.height());
    }
    if (m_jumpPane) {
        // Takes the docked width as it is now. For a floating or hidden pane width() is not the
        // docked width, so the remembered one stays.
        if (!m_jumpPane->isFloating() && !m_jumpPane->isHidden())
            m_jumpPane->m_verticalX = std::max(m_jumpPane->width(), CDockableViewSite::kMinimumSize);
        m_jumpPane->SaveSizes(*profile, kJumpWindow);
        // A floating pane has no side to record, so the default is stored and OnCreateClient picks
        // the side from that at the next start.
        int align = CDockableViewSite::kAlignDefault;
        if (!m_jumpPane->isFloating())
            align = dockWidgetArea(m_jumpPane) == Qt::RightDockWidgetArea ? CDockableViewSite::kAlignRight
                                                                         : CDockableViewSite::kAlignLeft;
        profile->WriteInt(kJumpWindow, "Align", align);
        profile->WriteInt(kJumpWindow, "Show", !m_jumpPane->isHidden() ? 1 : 0);
    }
    if (m_pageView)
        m_pageView->SaveViewOptions(*profile);
    profile->WriteInt(kToolBar, "Show", m_toolBar && !m_toolBar->isHidden() ? 1 : 0);
    profile->WriteInt(kStatusBar, "Show", !statusBar()->isHidden() ? 1 : 0);
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // Declared first, so that the many writes of SaveFrameState are gathered into one batch.
    platform::registry::Batch settingsBatch;
    // Saved before the question about unsaved edits, while the panes still stand as the user left
    // them. If closing is cancelled, the next attempt simply writes the values again.
    SaveFrameState();
    // Unsaved edits are saved or let go before the window closes; Cancel
    // keeps it open.
    if (m_doc && m_doc->IsLoaded() && !m_doc->SaveModified()) {
        // Ignoring the event is what keeps a Qt window open; returning without it could let the
        // closing go on.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
