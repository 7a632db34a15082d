// Marlo's main window: the menu, the tool bar and the status bar with the
// unit-system and calculated-state panes, the view as its client, and the
// routing of every command: the view's first (report, result view), then
// the document's (input, unit system, calculate), then the frame's and the
// application's (files, About, manual, exit). A command is carried out
// only while it is enabled; one update path decides that for the menu, the
// tool bar and posted commands alike.
#pragma once

#include "calc/model/CCommandPoster.h"
#include "platform/commands/StandardCommands.h"

#include <QMainWindow>

#include <map>
#include <string>

class CMarloApp;
class CMarloDoc;
class CMarloView;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

// Command identifiers of the framework's commands in Marlo's menus.
namespace marloframe {
using namespace platform::commands::standard;
constexpr int RecentFile = FileMruFirst;
constexpr int HelpManual = 57672;
}

class CMainFrame : public QMainWindow, public CCommandPoster
{
    Q_OBJECT
public:
    CMainFrame(CMarloApp &app, CMarloDoc &doc);
    ~CMainFrame() override;

    // Menu, tool bar, status bar, view and the manual item; false when a
    // bar cannot be made.
    bool OnCreate();

    // The frame's title for the document title (CP932), or the active document's.
    void UpdateTitle(const std::string *title = nullptr);
    // The idle update: enabled states of every command and the two panes.
    void UpdateCommands();
    void UpdateRecentFiles();

    //----- commands
    // Routes a command; false when it is disabled or nobody handles it.
    bool OnCommand(int commandId);
    bool IsCommandEnabled(int commandId) const;
    QAction *CommandAction(int commandId) const;
    // CCommandPoster: the command runs after the current one has returned.
    void PostCommand(int commandId) override;

    //----- what the frame shows
    CMarloView *View() const { return m_view; }
    QToolBar *ToolBar() const { return m_toolBar; }
    QMenu *HelpMenu() const { return m_helpMenu; }
    QString UnitPaneText() const;
    QString CalcPaneText() const;
    QString MessagePaneText() const;
    // The manual's path: the program folder and "Marlo.pdf".
    QString ManualPath() const;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateMenus();
    bool CreateToolBar();
    bool CreateStatusBar();
    QAction *MakeAction(int commandId, const char8_t *text);
    void AddManualMenuItem();
    void OpenManual();
    bool RunFrameCommand(int commandId);

    CMarloApp &m_app;
    CMarloDoc &m_doc;
    QString m_appTitle;
    CMarloView *m_view = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QAction *m_recentPlaceholder = nullptr;
    std::vector<QAction *> m_recentActions;
    QLabel *m_unitPane = nullptr;
    QLabel *m_calcPane = nullptr;
    QLabel *m_messagePane = nullptr;
    std::map<int, QAction *> m_actions;
    int m_commandDepth = 0; // commands running now (nested by their dialogs)
};
