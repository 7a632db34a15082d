/*
 * Builds the main window and routes its commands. Menu items and tool buttons share one QAction
 * per command, kept in m_actions by number, and triggering it calls OnCommand. That offers an
 * enabled command to the view, then the document, then the frame itself, and afterwards refreshes
 * the actions and the status panes. Commands posted by dialogs come in through PostCommand, which
 * holds them back while another command is running. Recent files are the exception: their actions
 * stay outside m_actions and call the application directly.
 */
#include "calc/ui/CMainFrame.h"

#include "calc/model/CMarloDoc.h"
#include "calc/model/MarloCommands.h"
#include "calc/ui/CMarloApp.h"
#include "calc/ui/CMarloDialogRunner.h"
#include "calc/ui/CMarloView.h"
#include "calc/ui/MarloTexts.h"
#include "platform/commands/CommandTable.h"
#include "platform/shell/Shell.h"
#include "platform/sjis/Sjis.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

using marlotexts::q;
using namespace marloframe;

CMainFrame::CMainFrame(CMarloApp &app, CMarloDoc &doc) : m_app(app), m_doc(doc)
{
    setObjectName(QStringLiteral("MarloMainFrame"));
}

CMainFrame::~CMainFrame()
{
    // Unregisters only itself, so a frame that registered later stays the current poster. Without
    // this the poster would keep a pointer to a destroyed frame.
    if (CCommandPoster::Current() == this)
        CCommandPoster::SetCurrent(nullptr);
}

// The order matters. The title is used in the manual's menu item, the tool bar takes its actions
// from the menus, and the manual item is inserted into the finished help menu. Commands can be
// posted to the frame only after the view exists, and the last two calls bring the menus and panes
// to their first state.
bool CMainFrame::OnCreate()
{
    m_appTitle = q(marlotexts::kAppTitle);
    CreateMenus();
    if (!CreateToolBar() || !CreateStatusBar())
        return false;
    m_view = new CMarloView(m_app, m_doc, this);
    setCentralWidget(m_view);
    AddManualMenuItem();
    resize(640, 480);
    CCommandPoster::SetCurrent(this);
    connect(&m_doc, &CMarloDoc::stateChanged, this, &CMainFrame::UpdateCommands);
    UpdateRecentFiles();
    UpdateCommands();
    return true;
}

//----- menus, tool bar, status bar

QAction *CMainFrame::MakeAction(int commandId, const char8_t *text)
{
    // The command number is captured by value and also serves as the action's object name. Without
    // a tip of its own, Qt shows the action's text as the tool tip.
    return platform::commands::commandAction(m_actions, commandId, q(text), this, [this, commandId](QAction *action) {
        action->setObjectName(QString::number(commandId));
        const marlotexts::CommandPrompt prompt = marlotexts::commandPrompt(commandId);
        action->setStatusTip(prompt.prompt);
        if (!prompt.tip.isEmpty())
            action->setToolTip(prompt.tip);
        connect(action, &QAction::triggered, this, [this, commandId] { OnCommand(commandId); });
    });
}

void CMainFrame::CreateMenus()
{
    using namespace marlocmd;
    QMenuBar *bar = menuBar();

    using platform::commands::MenuItem;
    // The File menu is split into two tables because the recent files go between them.
    static const MenuItem kFileBeforeRecent[] = {
        {FileNew, u8"新規作成(&N)\tCtrl+N"},
        {FileOpen, u8"開く(&O)...\tCtrl+O"},
        {FileSave, u8"上書き保存(&S)\tCtrl+S"},
        {FileSaveAs, u8"名前を付けて保存(&A)..."},
        {0, nullptr},
    };
    static const MenuItem kFileAfterRecent[] = {
        {0, nullptr},
        {AppExit, u8"ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"},
    };
    static const MenuItem kInput[] = {
        {InputShape, u8"形状寸法(&K)..."},
        {InputStatus, u8"諸元(&S)..."},
        {InputOverload, u8"載荷重(L)..."},
        {InputWater, u8"水位(&W)..."},
        {InputSubgradeReaction, u8"地盤反力(&R)..."},
        {InputAllow, u8"安全率・許容応力度(&A)..."},
        {InputCalcCondition, u8"計算条件(&J)..."},
        {0, nullptr},
        {InputCase, u8"検討ケース(&C)..."},
    };
    static const MenuItem kCalc[] = {
        {Calculate, u8"計算(&C)"},
        {0, nullptr},
        {ResultView, u8"計算結果表示(&V)..."},
        {ReportOutput, u8"計算書出力(&S)"},
    };
    static const MenuItem kOptions[] = {{UnitSystem, u8"単位系設定(&T)..."}};
    static const MenuItem kHelp[] = {{AppAbout, u8"ﾊﾞｰｼﾞｮﾝ情報(&A)..."}};
    const platform::commands::ActionMaker make = [this](unsigned command, const char8_t *text) {
        return MakeAction(static_cast<int>(command), text);
    };
    using platform::commands::addMenuItems;

    m_fileMenu = bar->addMenu(q(u8"ﾌｧｲﾙ(&F)"));
    addMenuItems(m_fileMenu, kFileBeforeRecent, make);
    // at() throws for a command without an action, so the shortcuts can be set only after the
    // table with these commands has been added.
    m_actions.at(FileNew)->setShortcut(QKeySequence::New);
    m_actions.at(FileOpen)->setShortcut(QKeySequence::Open);
    m_actions.at(FileSave)->setShortcut(QKeySequence::Save);
    // The placeholder marks the place of the recent files: UpdateRecentFiles inserts them in front
    // of it and shows it only when there are none.
    m_recentPlaceholder = MakeAction(RecentFile, u8"最近使ったﾌｧｲﾙ");
    m_fileMenu->addAction(m_recentPlaceholder);
    addMenuItems(m_fileMenu, kFileAfterRecent, make);
    addMenuItems(bar->addMenu(q(u8"入力(&I)")), kInput, make);
    addMenuItems(bar->addMenu(q(u8"計算・出力(&C)")), kCalc, make);
    addMenuItems(bar->addMenu(q(u8"ｵﾌﾟｼｮﾝ(&O)")), kOptions, make);
    m_helpMenu = bar->addMenu(q(u8"ﾍﾙﾌﾟ(&H)"));
    addMenuItems(m_helpMenu, kHelp, make);

    // The framework's menu update runs when a menu opens.
    for (QMenu *menu : findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
}

// Must run after CreateMenus, because each button looks up an action that the menus have already
// made. Sharing the action means that a button is enabled and disabled together with its menu
// item.
bool CMainFrame::CreateToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setIconSize(QSize(16, 15));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    struct Button {
        int command; // 0: separator
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {FileNew, QStyle::SP_FileIcon},
        {FileOpen, QStyle::SP_DialogOpenButton},
        {FileSave, QStyle::SP_DialogSaveButton},
        {0, QStyle::SP_CustomBase},
        {marlocmd::ReportOutput, QStyle::SP_FileDialogDetailedView},
        {0, QStyle::SP_CustomBase},
        {AppAbout, QStyle::SP_MessageBoxInformation},
    };
    platform::commands::addToolButtons<Button>(m_toolBar, buttons, [this](const Button &button) {
        QAction *action = m_actions.at(button.command);
        // The icon is set on the shared action, so it belongs to the menu item as well.
        action->setIcon(style()->standardIcon(button.icon));
        return action;
    });
    return true;
}

bool CMainFrame::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setSizeGripEnabled(false);
    // Indicators 102 and 103, sized by their longer texts, then the stretching message pane.
    const QFontMetrics metrics(bar->font());
    m_unitPane = new QLabel(bar);
    m_unitPane->setObjectName(QStringLiteral("102"));
    // The minimum width is taken from a fixed text plus 8 pixels, so the pane keeps its width when
    // UpdateCommands switches between its two texts.
    m_unitPane->setMinimumWidth(metrics.horizontalAdvance(q(marlotexts::kPaneConventional)) + 8);
    m_unitPane->setAlignment(Qt::AlignCenter);
    m_unitPane->setFrameShape(QFrame::Panel);
    m_unitPane->setFrameShadow(QFrame::Sunken);
    m_calcPane = new QLabel(bar);
    m_calcPane->setObjectName(QStringLiteral("103"));
    m_calcPane->setMinimumWidth(metrics.horizontalAdvance(q(marlotexts::kPaneNotCalculated)) + 8);
    m_calcPane->setAlignment(Qt::AlignCenter);
    m_calcPane->setFrameShape(QFrame::Panel);
    m_calcPane->setFrameShadow(QFrame::Sunken);
    m_messagePane = new QLabel(q(marlotexts::kIdle), bar);
    m_messagePane->setObjectName(QStringLiteral("message"));
    bar->addWidget(m_unitPane);
    bar->addWidget(m_calcPane);
    // The stretch factor of 1 gives the message pane all the width that the two indicators leave.
    bar->addWidget(m_messagePane, 1);
    return true;
}

void CMainFrame::UpdateRecentFiles()
{
    // Nothing can be rebuilt before CreateMenus has made the menu and the placeholder.
    if (!m_fileMenu || !m_recentPlaceholder)
        return;
    for (QAction *action : m_recentActions) {
        m_fileMenu->removeAction(action);
        // Deletion waits for the event loop, so an action whose own click led here stays valid
        // until its signal has returned.
        action->deleteLater();
    }
    m_recentActions.clear();
    const QStringList &files = m_app.RecentFiles();
    m_recentPlaceholder->setVisible(files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        // Entries are numbered from 1, and the "&" makes the first digit the mnemonic: the first
        // file reads "&1" followed by its path.
        auto *action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this);
        action->setObjectName(QString::number(RecentFile + i));
        action->setStatusTip(marlotexts::commandPrompt(RecentFile).prompt);
        // The path is captured by value, so the action keeps its file even when the application's
        // list changes.
        connect(action, &QAction::triggered, this, [this, path] { m_app.OpenDocumentFile(path); });
        // Each entry goes directly in front of the placeholder and so behind the previous one,
        // which keeps the order of the list.
        m_fileMenu->insertAction(m_recentPlaceholder, action);
        m_recentActions.push_back(action);
    }
}

//----- manual

QString CMainFrame::ManualPath() const
{
    // No separator is inserted, so one of the two parts has to supply it.
    return m_app.ProgramFolder() + q(marlotexts::kManualFile);
}

// The item is added only when the manual exists and a program is associated with it. The entry in
// m_actions is also what IsCommandEnabled tests, so without it HelpManual is refused altogether.
void CMainFrame::AddManualMenuItem()
{
    const QString path = ManualPath();
    if (!QFileInfo(path).isFile())
        return;
    if (platform::shell::associatedProgram(path.toStdString()).result != platform::shell::Lookup::Found)
        return;
    QAction *about = m_actions.at(AppAbout);
    auto *manual = new QAction(q(marlotexts::kManualItem).arg(m_appTitle), this);
    manual->setObjectName(QString::number(HelpManual));
    connect(manual, &QAction::triggered, this, [this] { OnCommand(HelpManual); });
    m_actions[HelpManual] = manual;
    m_helpMenu->insertAction(about, manual);
}

void CMainFrame::OpenManual()
{
    // As the shell's "open": the program associated with the file; the result is ignored.
    const QString path = ManualPath();
    // The association is looked up again on every call, since it may have changed after the menu
    // item was added.
    const platform::shell::Association association = platform::shell::associatedProgram(path.toStdString());
    if (association.result == platform::shell::Lookup::Found)
        m_app.StartProcess(association.program, {path.toStdString()}, std::string());
}

//----- title, panes and the update path

void CMainFrame::UpdateTitle(const std::string *title)
{
    // A null title means the document's own; both are CP932 and are converted for Qt.
    const QString documentTitle = platform::sjis::toQString(title ? *title : m_doc.GetTitle());
    setWindowTitle(documentTitle + QStringLiteral(" - ") + m_appTitle);
}

QString CMainFrame::UnitPaneText() const
{
    // The text is empty until CreateStatusBar has made the pane; the two functions below work the
    // same way.
    return m_unitPane ? m_unitPane->text() : QString();
}

QString CMainFrame::CalcPaneText() const
{
    return m_calcPane ? m_calcPane->text() : QString();
}

QString CMainFrame::MessagePaneText() const
{
    return m_messagePane ? m_messagePane->text() : QString();
}

// The one rule for both showing and running commands: UpdateCommands greys actions by it and
// OnCommand refuses by it. A new command needs a case here, because unknown numbers are disabled.
bool CMainFrame::IsCommandEnabled(int commandId) const
{
    using namespace marlocmd;
    switch (commandId) {
    case ReportOutput:
    case ResultView:
        // The result commands depend on the document's calculated state.
        return m_doc.OnUpdateCalculated();
    case Calculate:
        return true;
    case UnitSystem:
    case InputShape:
    case InputStatus:
    case InputOverload:
    case InputWater:
    case InputSubgradeReaction:
    case InputAllow:
    case InputCalcCondition:
    case InputCase:
        // Input commands are available only when the runner has a dialog for them.
        return CMarloDialogRunner::HasDialog(commandId);
    case FileNew:
    case FileOpen:
    case FileSave:
    case FileSaveAs:
    case AppAbout:
    case AppExit:
        return true;
    case HelpManual:
        return m_actions.count(HelpManual) != 0;
    default:
        return false;
    }
}

// Runs at creation, when a menu opens, when the document's state changes and after every command
// that OnCommand lets through. It sets the enabled state of each action in m_actions and the texts
// of both indicator panes.
void CMainFrame::UpdateCommands()
{
    for (const auto &[id, action] : m_actions) {
        // The placeholder is only a label and can never be chosen.
        if (id == RecentFile)
            action->setEnabled(false);
        else
            action->setEnabled(IsCommandEnabled(id));
    }
    if (m_unitPane)
        m_unitPane->setText(q(m_doc.m_inputData.m_unitSystem == 0 ? marlotexts::kPaneSi
                                                                  : marlotexts::kPaneConventional));
    if (m_calcPane)
        m_calcPane->setText(q(m_doc.m_calcData.m_calculated != 0 ? marlotexts::kPaneCalculated
                                                                 : marlotexts::kPaneNotCalculated));
}

QAction *CMainFrame::CommandAction(int commandId) const
{
    const auto it = m_actions.find(commandId);
    // Unknown commands give null; find() is used because operator[] would insert an empty entry.
    return it == m_actions.end() ? nullptr : it->second;
}

//----- routing

bool CMainFrame::OnCommand(int commandId)
{
    // Checked again here because a posted command can arrive after the state that allowed it has
    // changed.
    if (!IsCommandEnabled(commandId))
        return false;
    // Handlers may run a modal dialog with its own event loop. The depth stays above 0 during that
    // time, which tells PostCommand to wait.
    ++m_commandDepth;
    bool handled = false;
    // The first receiver that returns true ends the search, so the view can take a command before
    // the document, and the document before the frame.
    if (m_view && m_view->OnCommand(commandId))
        handled = true;
    else if (m_doc.OnCommand(commandId))
        handled = true;
    else
        handled = RunFrameCommand(commandId);
    --m_commandDepth;
    UpdateCommands();
    return handled;
}

// The last stop of the routing; false means that nobody handled the command.
bool CMainFrame::RunFrameCommand(int commandId)
{
    switch (commandId) {
    case FileNew:
        m_app.OnFileNew();
        return true;
    case FileOpen:
        m_app.OnFileOpen();
        return true;
    case FileSave:
        m_app.OnFileSave();
        return true;
    case FileSaveAs:
        m_app.OnFileSaveAs();
        return true;
    case AppAbout:
        m_app.OnAppAbout();
        return true;
    case AppExit:
        // close() goes through closeEvent, so the exit command can be cancelled just like the
        // close box.
        close();
        return true;
    case HelpManual:
        OpenManual();
        return true;
    default:
        return false;
    }
}

void CMainFrame::PostCommand(int commandId)
{
    // A command posted from inside another (from its dialog's event loop)
    // waits until that command has returned and taken back its records.
    QMetaObject::invokeMethod(
        this,
        [this, commandId] {
            // Example: Next in a dialog posts its neighbour while OnCommand for that dialog is
            // still on the stack with depth 1. The post is then repeated after 10 ms, as often as
            // needed, until the depth is 0 and OnCommand can run. The frame is the context of both
            // the call and the timer, so pending posts die with it.
            if (m_commandDepth > 0)
                QTimer::singleShot(10, this, [this, commandId] { PostCommand(commandId); });
            else
                OnCommand(commandId);
        },
        Qt::QueuedConnection);
}

//----- events

bool CMainFrame::event(QEvent *event)
{
    // QMainWindow would show the tip as a temporary status bar message, which hides the widgets
    // added with addWidget. Handling the event here, and returning true without calling the base
    // class, keeps the indicators visible.
    if (event->type() == QEvent::StatusTip) {
        // Prompts go to the message pane; the indicator panes stay.
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        // An empty tip arrives when the pointer leaves an item, and it brings back the idle text.
        if (m_messagePane)
            m_messagePane->setText(tip.isEmpty() ? q(marlotexts::kIdle) : tip);
        return true;
    }
    return QMainWindow::event(event);
}

// When SaveModified returns false the close is refused and the window stays open; otherwise it
// closes.
void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (!m_app.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}
