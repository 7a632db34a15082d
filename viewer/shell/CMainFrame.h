// The viewer's main window: tool bar, status bar, the docking pane for the
// jump pane and, as its central widget, the tab window with the page view.
// It answers the application's and the document's calls to the frame, and
// keeps its placement and the visibility of its bars in the application
// profile.
#pragma once

#include "viewer/layout/OrvinDocObserver.h"
#include "viewer/shell/COrvinAppFrame.h"
#include "viewer/shell/TVisualTabWindow.h"
#include "platform/commands/StandardCommands.h"

#include <QDockWidget>
#include <QMainWindow>

#include <functional>
#include <map>
#include <string>
#include <vector>

class COrvinPageWidget;
class CRkEditView;
class CPageViewCommands;
class CRkJumpView;
class IProfile;
class IRkEditorTab;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

// Command identifiers of the frame's menus, tool bar and panes. The
// framework's standard commands keep their standard numbers.
namespace OrvinCommand {
using namespace platform::commands::standard;
// File
constexpr unsigned FilePrintSetup = 57606;
constexpr unsigned FilePrint = 57607;
constexpr unsigned FilePrintDirect = 57608;
constexpr unsigned FilePrintPreview = 57609;
constexpr unsigned FileSaveSelectedText = 57611;
constexpr unsigned FileSendMail = 57612;
constexpr unsigned FileReload = 32811;
constexpr unsigned Convert = 32834;
// Edit (the source editor's text commands, find, page breaks)
constexpr unsigned EditClear = 57632;
constexpr unsigned EditCopy = 57634;
constexpr unsigned EditCut = 57635;
constexpr unsigned EditFind = 57636;
constexpr unsigned EditPaste = 57637;
constexpr unsigned EditSelectAll = 57642;
constexpr unsigned EditUndo = 57643;
constexpr unsigned FindUp = 32774;
constexpr unsigned FindDown = 32779;
constexpr unsigned InsertPageBreak = 32792;
constexpr unsigned DeletePageBreak = 32791;
constexpr unsigned DeleteStickyPageBreaks = 32796;
constexpr unsigned DeleteAllPageBreaks = 32793;
// View
constexpr unsigned ViewToolBar = 59392;
constexpr unsigned ViewStatusBar = 59393;
constexpr unsigned ToolBarSwitch = 32772;
constexpr unsigned HeadingWindow = 32788;
constexpr unsigned ViewLink = 32808; // tool bar only
constexpr unsigned ZoomIn = 32841;
constexpr unsigned ZoomOut = 32842;
constexpr unsigned Zoom100 = 32844;
constexpr unsigned ViewLineNumbers = 32832;
constexpr unsigned ViewPageBreakSymbols = 32833;
constexpr unsigned Refresh = 32801;
// Jump
constexpr unsigned FirstPage = 32777;
constexpr unsigned LastPage = 32780;
constexpr unsigned PreviousPage = 32782;
constexpr unsigned NextPage = 32781;
constexpr unsigned TenPagesBack = 32784;
constexpr unsigned TenPagesOn = 32783;
constexpr unsigned PageJump = 32785;
constexpr unsigned AddStickyNote = 32789;
// Settings
constexpr unsigned StandardViewFont = 32776;
constexpr unsigned SourceViewFont = 32827;
constexpr unsigned PageSetup = 32786;
constexpr unsigned Options = 32790;
constexpr unsigned LoadSettings = 32828;
constexpr unsigned SaveSettings = 32830;
constexpr unsigned RevertSettings = 32829;
constexpr unsigned DefaultSettings = 32800;
// Help
constexpr unsigned Manual = 32831;
constexpr unsigned ConverterManual = 32836;
constexpr unsigned ConverterVersion = 32838;
constexpr unsigned MakerWebPage = 32778;
// Without a menu entry, button or key
constexpr unsigned FileAssociation = 32817;
constexpr unsigned ConverterCommand = 32835;
constexpr unsigned HelpIndex = 57666;
constexpr unsigned HelpFinder = 57667;
constexpr unsigned HelpUsing = 57668;
// The jump pane's heading list menu
constexpr unsigned ShowTitles = 32822;
constexpr unsigned HideTitles = 32823;
constexpr unsigned ShowLevel1 = 32824;
constexpr unsigned ShowLevel2 = 32825;
constexpr unsigned ShowLevel3 = 32826;
}

// Child window identifiers.
constexpr int kTabWindowId = 0x1245;

// A tab's view that takes commands: the frame offers every command to the
// view of the active tab first.
class IOrvinCommandTarget {
public:
    virtual ~IOrvinCommandTarget() = default;
    virtual bool HandlesCommand(unsigned command) const = 0;
    // True when the view carried the command out.
    virtual bool OnCmdMsg(unsigned command) = 0;
};

// The tab window of the frame: the page view's tab "標準" (and the source
// editor's when it exists). Switching tabs is where the two follow each
// other.
class CRkMainWnd : public TVisualTabWindow {
    Q_OBJECT

public:
    explicit CRkMainWnd(QWidget *parent = nullptr);

    // Adds the view tabs "標準" and, when there is an editor, "ソース"; the
    // first is active.
    void CreateTabs(QWidget *pageView, QWidget *editorView = nullptr);
    void OnTabChanged(QWidget *oldView, QWidget *newView) override;
    // Hook after a change; the source editor joins here.
    std::function<void(QWidget *oldView, QWidget *newView)> onTabChanged;
};

// The docking pane that hosts one view, with its sizes in the application
// profile.
class CDockableViewSite : public QDockWidget {
    Q_OBJECT

public:
    static constexpr int kAlignLeft = 0x1000;
    static constexpr int kAlignRight = 0x4000;
    static constexpr int kAlignMask = 0x5000;
    static constexpr int kAlignDefault = 0x1400;
    static constexpr int kMinimumSize = 64;

    CDockableViewSite(const std::string &titleCp932, QWidget *view, QWidget *parent);

    void LoadSizes(const IProfile &profile, const std::string &section);
    void SaveSizes(IProfile &profile, const std::string &section) const;

    int m_floatX = 200;
    int m_floatY = 400;
    int m_horizonY = 200;
    int m_verticalX = 200;

protected:
    // Floating, the pane takes its floating size; its sizes follow the
    // user's resizing (never below the minimum).
    void resizeEvent(QResizeEvent *event) override;

private:
    void OnTopLevelChanged(bool floating);
};

class CMainFrame : public QMainWindow, public IOrvinAppFrame, public IOrvinDocObserver {
    Q_OBJECT

public:
    explicit CMainFrame(QWidget *parent = nullptr);
    ~CMainFrame() override;

    //----- IOrvinAppFrame
    bool CreateMainFrame(COrvinApp &app, COrvinDoc &doc) override;
    bool HasMainWindow() const override { return m_created; }
    void *MainWindow() override { return m_created ? static_cast<QWidget *>(this) : nullptr; }
    void SetStatusPaneText(int pane, const std::string &textCp932) override;
    std::string LoadResourceString(unsigned id) const override;
    void LoadStdProfileSettings(const IProfile &appProfile, int recentFiles) override;
    void AddToRecentFileList(const std::string &path) override;
    void DragAcceptFiles() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool PrintDocument(COrvinDoc &doc, const CCommandLineInfo &info) override;
    void PostViewCommand(unsigned command) override;
    bool EditorHasUnsavedEdits() const override;

    //----- IOrvinDocObserver: the frame registers its panes with the
    // document, and itself after them, while it exists
    // The page view draws the new page; the commands' states follow.
    void OnPageShown() override;
    // A report opened or read again: the active tab takes the keys.
    void OnSourceReloaded() override { FocusActiveTab(); }

    // Redraws the panes after the document was laid out and its page loaded.
    void RedrawViews();

    //----- the jump pane joins here: a factory of its view for the document;
    // without one there is no docking pane.
    void SetJumpViewFactory(std::function<QWidget *(COrvinDoc &)> factory) { m_jumpViewFactory = std::move(factory); }
    // The source editor joins here: a factory of its view for the document,
    // shown in the tab "ソース"; the view implements IRkEditorTab. Without
    // one there is no "ソース" tab.
    void SetEditorViewFactory(std::function<QWidget *(COrvinDoc &)> factory) { m_editorViewFactory = std::move(factory); }

    //----- the panes and tabs
    CPageViewCommands *PageCommands() const { return m_pageCommands; }
    // The jump pane's view when it is a CRkJumpView.
    CRkJumpView *JumpView() const;
    QWidget *EditorView() const { return m_editorView; }
    IRkEditorTab *EditorTab() const;
    // The page view is the active tab's window.
    bool PageViewIsActive() const;
    void FocusActiveTab();
    // The page view shows the loaded page again, without a layout.
    void RedrawPageView();
    // The title: the report's name (with its " *" mark) and the program's.
    void UpdateFrameTitle();
    // Called once the views exist (the source editor among them), before
    // the first report opens.
    void SetClientCreatedHook(std::function<void(COrvinDoc &)> hook) { m_clientCreated = std::move(hook); }
    // The source editor of the tab "ソース", when there is one.
    CRkEditView *EditView() const;
    //----- the print and print-to shell commands; without it nothing is printed.
    void SetDocumentPrinter(std::function<bool(const CCommandLineInfo &)> printer) { m_documentPrinter = std::move(printer); }

    //----- commands: a handler makes the command's menu entry and button
    // usable; commands without one stay disabled.
    void SetCommandHandler(unsigned command, std::function<void()> handler);
    // When the command is usable beyond having a handler (e.g. "a report is
    // loaded"), and its check mark; empty functions: always usable, no mark.
    void SetCommandUpdate(unsigned command, std::function<bool()> enabled, std::function<bool()> checked = {});
    bool OnCmdMsg(unsigned command);
    bool IsCommandEnabled(unsigned command) const;
    // Enables the menu entries and buttons by who handles them now.
    void UpdateCommandStates();
    QAction *CommandAction(unsigned command) const;
    // The menu bar's menu with this title (UTF-8, with its "&" mnemonic).
    QMenu *Menu(const QString &title) const;

    // The tool bar resources of the small and the large buttons, as the
    // profile's "ToolBar"/"Switch" keeps them.
    static constexpr int kSmallToolBar = 128;
    static constexpr int kLargeToolBar = 129;
    // The tool bar switch between the small and large buttons.
    void OnToolBarSwitch();
    int ToolBarResource() const { return m_toolBarResource; }

    // Writes the placement, the pane's sizes and the bars' visibility into
    // the application profile (done when the window closes).
    void SaveFrameState();

    CRkMainWnd *TabWindow() const { return m_tabWindow; }
    COrvinPageWidget *PageView() const { return m_pageView; }
    CDockableViewSite *JumpPane() const { return m_jumpPane; }
    QToolBar *ToolBar() const { return m_toolBar; }
    QLabel *StatusPane(int pane) const;
    const std::vector<std::string> &RecentFiles() const { return m_recentFiles; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    IProfile *AppProfile() const;
    void RestorePlacement();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateMenus();
    bool OnCreateClient(COrvinDoc &doc);
    // The panes and the frame join the document's observers.
    void RegisterViews(COrvinDoc &doc);
    void ApplyToolBarSize();
    void UpdateRecentMenu();
    void OpenFile(const std::string &pathCp932);
    void OnFileOpen();
    QAction *MakeAction(unsigned command, const char8_t *textUtf8);
    IOrvinCommandTarget *ActiveTarget() const;
    void OnHeadingWindow();
    void OnViewLink();
    void OnTabChanged(QWidget *oldView, QWidget *newView);

    COrvinApp *m_app = nullptr;
    COrvinDoc *m_doc = nullptr;
    bool m_created = false;
    int m_toolBarResource = kSmallToolBar;
    int m_waitDepth = 0;
    int m_recentMax = 0;
    std::vector<std::string> m_recentFiles;

    CRkMainWnd *m_tabWindow = nullptr;
    COrvinPageWidget *m_pageView = nullptr;
    QToolBar *m_toolBar = nullptr;
    CDockableViewSite *m_jumpPane = nullptr;
    std::vector<QLabel *> m_statusPanes;
    QMenu *m_recentMenu = nullptr;

    std::map<unsigned, QAction *> m_actions;
    std::map<unsigned, std::function<void()>> m_handlers;
    std::map<unsigned, std::function<bool()>> m_enabledWhen;
    std::map<unsigned, std::function<bool()>> m_checkedWhen;
    std::function<QWidget *(COrvinDoc &)> m_jumpViewFactory;
    std::function<QWidget *(COrvinDoc &)> m_editorViewFactory;
    QWidget *m_editorView = nullptr;
    CPageViewCommands *m_pageCommands = nullptr;
    std::function<void(COrvinDoc &)> m_clientCreated;
    std::function<bool(const CCommandLineInfo &)> m_documentPrinter;
    std::vector<IOrvinDocObserver *> m_docObservers;
};
