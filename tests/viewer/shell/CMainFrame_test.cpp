/*
 * Runs a real COrvinApp and CMainFrame together and checks what the frame shows and what it leaves
 * in the user profile. The fixture clears the registry files, writes a settings file and a
 * two-page report, and start() hands out a Run whose InitInstance has built the window. State
 * passes from one run to the next through the profile, so several tests write a value, start,
 * close and read the result back. Texts are given as CP932 and compared as QString where they
 * reach a Qt widget. The last test works on a TVisualTabWindow alone, without application or
 * profile.
 */
#include "viewer/shell/CMainFrame.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/report/CProfile.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using platform::sjis::fromUtf8;

namespace {

using platform::sjis::sj;
using platform::sjis::qs;

// Counts the pixels darker than middle grey, so a caller can tell drawn text from an empty page
// without knowing the exact glyphs.
int ink(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++n;
    return n;
}

// Two chapters on two pages.
std::string reportSource()
{
    // The Japanese parts are converted on their own; the plain ASCII parts have the same bytes in
    // both encodings and are joined as they are. The "@f;" line parts the two pages that the page
    // pane later shows as "1/2".
    return sj(u8"@Title;Section=1;Text=第1章\r\n") + sj(u8"本文の一行目 ABCDEFG\r\n") + "line two\r\n@f;\r\n"
        + sj(u8"@Title;Section=1;Text=第2章\r\n") + "last line\r\n";
}

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry files are deleted before an application exists, so a test sees no values
        // but its own and those of its own runs. Both variables must be set by the test
        // environment.
        std::remove(std::getenv("ORVIN_REGISTRY_USER"));
        std::remove(std::getenv("ORVIN_REGISTRY_MACHINE"));
        settings = TestPaths::freshFolder("settings");
        // Passed to the program with "-ini", so these runs keep their settings in this folder,
        // while window and bar states still go to the application profile.
        TestPaths::writeBytes(settings + "/Orvin.ini", "[Page]\r\nLine=40\r\n");
        report = TestPaths::freshFolder("report");
        TestPaths::writeBytes(report + "/sample.OUT", reportSource());
        // The slash is needed: the program appends file names such as "Orvin.org" straight to this
        // folder.
        program = platform::path::fromOsName(TestPaths::freshFolder("program")) + "/";
    }

    // One run of the program: application and frame.
    struct Run {
        COrvinApp app;
        CMainFrame frame;
        // Frame and application must know each other before InitInstance, which builds the window
        // through this pointer.
        Run() { app.SetFrame(&frame); }
        // The frame is declared last and so destroyed first. This body runs before that, so the
        // application does not keep a pointer to a dead frame.
        ~Run() { app.SetFrame(nullptr); }
    };

    // Starts with the program folder, the settings folder and, unless told otherwise, the sample
    // report. Tests that need a jump pane can't use it, as the pane's factory has to be set
    // between construction and InitInstance.
    std::unique_ptr<Run> start(bool withFile = true)
    {
        auto run = std::make_unique<Run>();
        run->app.SetProgramFolder(program);
        std::vector<std::string> args = {"orvin", "-ini" + settings};
        if (withFile)
            args.push_back(report + "/sample.OUT");
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value.
        EXPECT_TRUE(run->app.InitInstance(args));
        return run;
    }

    // Opened anew on each call, under the same key the application uses, so it reads what a run
    // has stored.
    CProfile appProfile() const { return CProfile(COrvinApp::kAppProfileKey, kProfileRootCurrentUser); }

    platform::RecordingMessageSink sink;
    // Takes the address of the sink declared above it. Members are destroyed in reverse order, so
    // the guard goes before the sink does.
    platform::ScopedMessageSink guard{&sink};
    std::string settings;
    std::string report;
    std::string program;
};

}

// Checks the whole start with a report: window, tabs, page, status bar and recent files.
TEST_F(MainFrameTest, AppBuildsTheFrameAndThePageViewShowsPageOne)
{
    auto run = start();
    CMainFrame &frame = run->frame;
    ASSERT_TRUE(frame.HasMainWindow());
    // The frame has to be turned into a QWidget first: with several bases that part may lie at
    // another address, and two void pointers would then differ for the same window.
    EXPECT_EQ(frame.MainWindow(), static_cast<void *>(static_cast<QWidget *>(&frame)));
    EXPECT_TRUE(sink.entries.empty());

    // The tab window is the client, with the page view as its first tab.
    ASSERT_NE(frame.TabWindow(), nullptr);
    EXPECT_EQ(frame.centralWidget(), frame.TabWindow());
    // The view ids are kept as a dynamic property. The tab window has its own, and the tabs count
    // up from 0x3508, so that the second tab has 0x3509.
    EXPECT_EQ(frame.TabWindow()->property("orvinViewId").toInt(), 0x1245);
    ASSERT_EQ(frame.TabWindow()->TabCount(), 1);
    EXPECT_EQ(frame.TabWindow()->Item(0).caption, sj(u8"標準"));
    EXPECT_EQ(frame.TabWindow()->GetActiveTab(), 0);
    EXPECT_EQ(frame.TabWindow()->GetTabWindow(0), frame.PageView());
    EXPECT_EQ(frame.PageView()->property("orvinViewId").toInt(), 0x3508);
    EXPECT_EQ(frame.PageView()->Document(), run->app.Document());
    // No jump view: no docking pane.
    EXPECT_EQ(frame.JumpPane(), nullptr);

    // Showing the window and handling the pending events gives the page view its final size before
    // it is grabbed.
    frame.resize(900, 700);
    frame.show();
    QApplication::processEvents();
    EXPECT_EQ(run->app.Document()->GetPageTables().currentPage, 1);
    const QImage image = frame.PageView()->viewport()->grab().toImage();
    // A low bound on purpose: the amount of ink depends on the fonts of the machine, but a page
    // with three lines of text has to pass it.
    EXPECT_GT(ink(image), 50);

    // Status bar: message pane, the four indicators and the page pane.
    for (int pane = 0; pane < 6; ++pane)
        EXPECT_NE(frame.StatusPane(pane), nullptr) << pane;
    // Panes are numbered 0 to 5; the first index past them gives null.
    EXPECT_EQ(frame.StatusPane(6), nullptr);
    EXPECT_EQ(frame.StatusPane(0)->text(), qs(u8"レディ"));
    // The page view writes the page display.
    EXPECT_EQ(frame.StatusPane(5)->text(), QStringLiteral("1/2")); // no blanks either side
    EXPECT_EQ(frame.StatusPane(5)->width(), 52);
    run->app.setStatusPaneText(0, sj(u8"テンポラリファイル作成中..."));
    EXPECT_EQ(frame.StatusPane(0)->text(), qs(u8"テンポラリファイル作成中..."));

    // The opened file heads the recent-file list in the profile.
    ASSERT_FALSE(frame.RecentFiles().empty());
    // The list holds the name in the program's own encoding, so the expected path goes through
    // fromOsName as well.
    EXPECT_EQ(frame.RecentFiles()[0], platform::path::fromOsName(report + "/sample.OUT"));
    EXPECT_EQ(appProfile().GetString("Recent File List", "File1", {}), frame.RecentFiles()[0]);
    frame.close();
}

// Fixes the order of the tool bar and shows how a command's enabled state follows from its update
// function and its handler.
TEST_F(MainFrameTest, ToolBarHasItsSlotsAndCommandsWithoutHandlerStayDisabled)
{
    auto run = start(false);
    CMainFrame &frame = run->frame;
    QToolBar *bar = frame.ToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), qs(u8"標準"));
    EXPECT_FALSE(bar->isMovable());
    // Command ids in bar order, with 0 for a separator. An added or moved button must be entered
    // here at the same place.
    const std::vector<unsigned> expected = {57601, 32811, 57603, 57607, 57609, 0,     32841, 32844, 32842,
                                            0,     57636, 32774, 32779, 0,     32777, 32780, 32784, 32782,
                                            32781, 32783, 32789, 0,     32808, 32788, 32801, 0,     57664};
    const QList<QAction *> actions = bar->actions();
    // Fatal, because the loop below indexes the actions by the length of the expected list.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == 0)
            EXPECT_TRUE(actions[static_cast<qsizetype>(i)]->isSeparator()) << i;
        else
            EXPECT_EQ(actions[static_cast<qsizetype>(i)]->data().toUInt(), expected[i]) << i;
    }

    EXPECT_TRUE(frame.CommandAction(OrvinCommand::FileOpen)->isEnabled());
    // Without a report the page view's next page is not usable; taken away
    // from the page view, the command's handler alone decides.
    EXPECT_FALSE(frame.CommandAction(OrvinCommand::NextPage)->isEnabled());
    // Both are taken away: an update function left in place would go on deciding the state
    // whatever the handler is. With neither, the command is disabled and OnCmdMsg reports it as
    // not handled.
    frame.SetCommandHandler(OrvinCommand::NextPage, nullptr);
    frame.SetCommandUpdate(OrvinCommand::NextPage, {});
    EXPECT_FALSE(frame.CommandAction(OrvinCommand::NextPage)->isEnabled());
    EXPECT_FALSE(frame.OnCmdMsg(OrvinCommand::NextPage));
    int calls = 0;
    frame.SetCommandHandler(OrvinCommand::NextPage, [&calls] { ++calls; });
    // The action follows at once when a handler is set or removed; no event loop has to run in
    // between.
    EXPECT_TRUE(frame.CommandAction(OrvinCommand::NextPage)->isEnabled());
    frame.CommandAction(OrvinCommand::NextPage)->trigger();
    EXPECT_EQ(calls, 1);
    frame.SetCommandHandler(OrvinCommand::NextPage, nullptr);
    EXPECT_FALSE(frame.CommandAction(OrvinCommand::NextPage)->isEnabled());
}

namespace {

// A tab view that takes the next-page command.
class TargetView : public QWidget, public IOrvinCommandTarget {
public:
    // Answers whether the view takes a command without running it. The frame needs this to enable
    // an action for the active tab.
    bool HandlesCommand(unsigned command) const override { return command == OrvinCommand::NextPage; }
    // Returns true whatever the command is. The false that the test below expects for LastPage
    // thus shows that HandlesCommand is asked before a command gets here.
    bool OnCmdMsg(unsigned) override
    {
        ++calls;
        return true;
    }
    int calls = 0;
};

}

// Follows one command through the frame: the active tab's view gets it first, and the frame's own
// handler runs when that view does not take it.
TEST_F(MainFrameTest, CommandsGoToTheActiveTabsViewFirst)
{
    auto run = start(false);
    CMainFrame &frame = run->frame;
    int frameCalls = 0;
    // Without the update function that the page view brought, the enabled state depends on the
    // handlers, which the end of this test relies on.
    frame.SetCommandUpdate(OrvinCommand::NextPage, {});
    frame.SetCommandHandler(OrvinCommand::LastPage, nullptr);
    frame.SetCommandHandler(OrvinCommand::NextPage, [&frameCalls] { ++frameCalls; });
    auto *view = new TargetView;
    // Returns the index of the new tab. Adding a tab does not make it active, so the first command
    // still ends at the frame.
    ASSERT_EQ(frame.TabWindow()->AddViewTab(sj(u8"ソース"), view), 1);
    EXPECT_EQ(view->property("orvinViewId").toInt(), 0x3509);
    EXPECT_EQ(frame.TabWindow()->GetActiveTab(), 0);
    EXPECT_TRUE(frame.OnCmdMsg(OrvinCommand::NextPage));
    EXPECT_EQ(frameCalls, 1);
    EXPECT_EQ(view->calls, 0);

    frame.TabWindow()->SetActiveTab(1);
    // Now the view takes the command and the frame's handler must stay silent, or one key press
    // would turn two pages.
    EXPECT_TRUE(frame.OnCmdMsg(OrvinCommand::NextPage));
    EXPECT_EQ(view->calls, 1);
    EXPECT_EQ(frameCalls, 1);
    // Only the frame handles the others.
    EXPECT_FALSE(frame.OnCmdMsg(OrvinCommand::LastPage));
    // With the frame's handler gone, the view in the active tab keeps the command enabled; going
    // back to tab 0 disables it again.
    frame.SetCommandHandler(OrvinCommand::NextPage, nullptr);
    EXPECT_TRUE(frame.CommandAction(OrvinCommand::NextPage)->isEnabled());
    frame.TabWindow()->SetActiveTab(0);
    EXPECT_FALSE(frame.CommandAction(OrvinCommand::NextPage)->isEnabled());
    // A null view is refused with -1 and leaves the tab count as it was.
    EXPECT_EQ(frame.TabWindow()->AddViewTab("x", nullptr), -1);
    EXPECT_EQ(frame.TabWindow()->TabCount(), 2);
}

// Checks two toggles whose check mark has to follow the state they switch.
TEST_F(MainFrameTest, ViewLinkTogglesSourceLinkInMemoryAndHeadingWindowTogglesThePane)
{
    auto run = start(false);
    CMainFrame &frame = run->frame;
    QAction *link = frame.CommandAction(OrvinCommand::ViewLink);
    EXPECT_EQ(link->toolTip(), qs(u8"ビューのリンク"));
    EXPECT_EQ(link->statusTip(), qs(u8"標準ビューとソースビューをリンクします。"));
    ASSERT_TRUE(run->app.Options().m_bSourceLink);
    EXPECT_TRUE(link->isChecked());
    link->trigger();
    EXPECT_FALSE(run->app.Options().m_bSourceLink);
    EXPECT_FALSE(link->isChecked());
    // The profile still holds 1 after the toggle: the link is switched for the running program and
    // not written at that moment.
    EXPECT_EQ(appProfile().GetInt("Source", "Link", -1), 1);
    // No pane: nothing to show.
    EXPECT_FALSE(frame.CommandAction(OrvinCommand::HeadingWindow)->isEnabled());

    // A second run beside the first, on the same profile. The factory is set before InitInstance,
    // since the pane is made there.
    Run withPane;
    withPane.frame.SetJumpViewFactory([](COrvinDoc &) { return new QLabel(QStringLiteral("jumps")); });
    withPane.app.SetProgramFolder(program);
    ASSERT_TRUE(withPane.app.InitInstance({"orvin", "-ini" + settings}));
    QAction *heading = withPane.frame.CommandAction(OrvinCommand::HeadingWindow);
    ASSERT_TRUE(heading->isEnabled());
    EXPECT_TRUE(heading->isChecked());
    // Each trigger flips the pane, and the check mark follows: first hidden and unchecked, then
    // back again.
    heading->trigger();
    EXPECT_TRUE(withPane.frame.JumpPane()->isHidden());
    EXPECT_FALSE(heading->isChecked());
    heading->trigger();
    EXPECT_FALSE(withPane.frame.JumpPane()->isHidden());
    EXPECT_TRUE(heading->isChecked());
}

TEST_F(MainFrameTest, ToolBarSwitchTogglesTheButtonSizeAndStoresIt)
{
    struct Case {
        int stored;
        int next;
        QSize icons;
    };
    // 128 is the one value that leads to 129; 129 and the unknown 200 both lead to 128. The icon
    // size is the one after the switch, so 129 goes with 26 by 24.
    const Case cases[] = {{128, 129, {26, 24}}, {129, 128, {16, 15}}, {200, 128, {16, 15}}};
    for (const Case &c : cases) {
        // Written before the start, because the frame reads it while it is built. An unknown
        // number is taken as it stands until the first toggle.
        appProfile().WriteInt("ToolBar", "Switch", c.stored);
        auto run = start(false);
        EXPECT_EQ(run->frame.ToolBarResource(), c.stored);
        run->frame.CommandAction(OrvinCommand::ToolBarSwitch)->trigger();
        EXPECT_EQ(run->frame.ToolBarResource(), c.next) << c.stored;
        EXPECT_EQ(run->frame.ToolBar()->iconSize(), c.icons) << c.stored;
        EXPECT_EQ(appProfile().GetInt("ToolBar", "Switch", 0), c.next) << c.stored;
    }
}

// Covers the full round: default placement, save on close, restore at the next start, and stored
// rectangles that have to be refused.
TEST_F(MainFrameTest, PlacementAndBarsAreSavedOnCloseAndRestoredAtTheNextStart)
{
    {
        auto run = start();
        CMainFrame &frame = run->frame;
        // A first start places the window by the migrated defaults.
        EXPECT_EQ(frame.geometry(), QRect(100, 100, 700, 500));
        // The window is shown before it is moved and closed, and the events are handled, so that
        // the saved values come from a live window.
        frame.show();
        frame.setGeometry(30, 40, 640, 480);
        frame.ToolBar()->hide();
        QApplication::processEvents();
        EXPECT_TRUE(frame.close());
    }
    CProfile profile = appProfile();
    EXPECT_EQ(profile.GetInt("MainWindow", "Left", 0), 30);
    EXPECT_EQ(profile.GetInt("MainWindow", "Top", 0), 40);
    // Right and Bottom are stored as left plus width and top plus height: 30 + 640 = 670 and 40 +
    // 480 = 520. QRect::right() would give 669, and a window saved that way would shrink by a
    // pixel per run.
    EXPECT_EQ(profile.GetInt("MainWindow", "Right", 0), 670);
    EXPECT_EQ(profile.GetInt("MainWindow", "Bottom", 0), 520);
    EXPECT_EQ(profile.GetInt("ToolBar", "Show", -1), 0);
    EXPECT_EQ(profile.GetInt("StatusBar", "Show", -1), 1);
    {
        auto run = start();
        EXPECT_EQ(run->frame.geometry(), QRect(30, 40, 640, 480));
        EXPECT_TRUE(run->frame.ToolBar()->isHidden());
        EXPECT_FALSE(run->frame.statusBar()->isHidden());
    }

    // A rectangle wholly off the desktop, or an empty one, is not used.
    const QRect off[] = {{-30000, -30000, 500, 400}, {200, 200, 0, 300}};
    for (const QRect &rect : off) {
        // The edges are written in the form the frame saves them. The first rectangle ends at
        // -29500, left of the desktop; in the second Left and Right are both 200, so it has no
        // width.
        profile.WriteInt("MainWindow", "Left", rect.left());
        profile.WriteInt("MainWindow", "Top", rect.top());
        profile.WriteInt("MainWindow", "Right", rect.left() + rect.width());
        profile.WriteInt("MainWindow", "Bottom", rect.top() + rect.height());
        auto run = start(false);
        // The fallback place is left open; it just has to differ from the refused one and have a
        // positive size.
        EXPECT_NE(run->frame.geometry().topLeft(), rect.topLeft());
        EXPECT_TRUE(run->frame.geometry().isValid());
    }
}

// The stored alignment picks the side, and closing writes back the side where the pane then is.
TEST_F(MainFrameTest, JumpPaneFromItsFactoryIsDockedByTheStoredAlignmentAndSaved)
{
    struct Case {
        int stored;
        Qt::DockWidgetArea area;
        int saved;
    };
    // 0x1400 docks at the left but comes back as 0x1000, while 0x4000 is stored unchanged. Saved
    // values thus need not equal the ones read.
    const Case cases[] = {{0x1400, Qt::LeftDockWidgetArea, 0x1000}, {0x4000, Qt::RightDockWidgetArea, 0x4000}};
    for (const Case &c : cases) {
        appProfile().WriteInt("JumpWindow", "Align", c.stored);
        appProfile().WriteInt("JumpWindow", "VerticalX", 150);
        {
            // Built by hand and not through start(), so that the factory is in place before
            // InitInstance.
            auto run = std::make_unique<Run>();
            run->frame.SetJumpViewFactory([](COrvinDoc &) { return new QLabel(QStringLiteral("jumps")); });
            run->app.SetProgramFolder(program);
            ASSERT_TRUE(run->app.InitInstance({"orvin", "-ini" + settings}));
            CDockableViewSite *pane = run->frame.JumpPane();
            ASSERT_NE(pane, nullptr);
            EXPECT_EQ(pane->windowTitle(), qs(u8"ジャンプ"));
            EXPECT_EQ(run->frame.dockWidgetArea(pane), c.area);
            EXPECT_EQ(pane->m_verticalX, 150);
            // The test stores no value for this one, so 400 is a default.
            EXPECT_EQ(pane->m_floatY, 400);
            run->frame.show();
            QApplication::processEvents();
            run->frame.close();
        }
        EXPECT_EQ(appProfile().GetInt("JumpWindow", "Align", 0), c.saved);
        EXPECT_EQ(appProfile().GetInt("JumpWindow", "Show", -1), 1);
        // The width is saved from the real layout, which may have changed the 150, so just the
        // lower limit is checked.
        EXPECT_GE(appProfile().GetInt("JumpWindow", "VerticalX", 0), CDockableViewSite::kMinimumSize);
    }

    // Floating at close: the next start docks it at the left.
    {
        auto run = std::make_unique<Run>();
        run->frame.SetJumpViewFactory([](COrvinDoc &) { return new QLabel(QStringLiteral("jumps")); });
        run->app.SetProgramFolder(program);
        ASSERT_TRUE(run->app.InitInstance({"orvin", "-ini" + settings}));
        run->frame.show();
        // A floating pane has no side to save. Closing in this state stores 0x1400, the value that
        // the first case above showed to dock at the left.
        run->frame.JumpPane()->setFloating(true);
        QApplication::processEvents();
        run->frame.close();
    }
    EXPECT_EQ(appProfile().GetInt("JumpWindow", "Align", 0), 0x1400);
}

// Checks the tab window's pixel layout, hit test, painting and switching with two plain widgets as
// views.
TEST(TabWindowTest, TabsHitTestSwitchAndHostedPlacement)
{
    TVisualTabWindow tabs;
    tabs.resize(400, 300);
    auto *first = new QWidget;
    auto *second = new QWidget;
    // A caption wider than the cap.
    ASSERT_EQ(tabs.AddViewTab(sj(u8"標準"), first), 0);
    ASSERT_EQ(tabs.AddViewTab(std::string(80, 'W'), second), 1);
    EXPECT_EQ(second->property("orvinViewId").toInt(), 0x3509);
    EXPECT_TRUE(second->isHidden());
    EXPECT_FALSE(second->isEnabled());
    // The tab edges are computed here, before the window is shown, so they can be read right away.
    tabs.LayoutTabs();
    const TVisualTabItem &a = tabs.Item(0);
    const TVisualTabItem &b = tabs.Item(1);
    EXPECT_EQ(a.left, 0);
    EXPECT_GT(a.right, 17 + 10);
    EXPECT_LE(a.right, 200 + 17);
    EXPECT_EQ(b.left, a.right);
    // Eighty letters run past the cap: the caption is cut to 200 pixels, and with the 17 around it
    // the tab is 217 wide.
    EXPECT_EQ(b.right - b.left, 200 + 17);

    struct Case {
        int x, y, tab;
    };
    // The active tab covers y 6 to 28 and an inactive one y 8 to 28, so the same y can hit one and
    // miss the other. Both a tab's left and right columns count, and where two tabs share a column
    // the left one wins.
    const Case cases[] = {
        {3, 5, -1},               // above the active tab
        {3, 6, 0},                // the active tab reaches up to y 6
        {a.right, 10, 0},         // the shared column belongs to the left tab
        {a.right + 1, 7, -1},     // an inactive tab starts at y 8
        {a.right + 1, 8, 1},
        {b.right, 28, 1},
        {b.right + 1, 20, -1},    // right of the last tab
        {3, 29, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tabs.HitTest(c.x, c.y), c.tab) << c.x << "," << c.y;

    tabs.show();
    QApplication::processEvents();
    // One pixel is left free at the left, right and bottom, and 33 at the top: 400 - 2 = 398 wide
    // and 300 - 33 - 1 = 266 high. The hidden view is placed as well, so it fits when it is
    // switched in.
    EXPECT_EQ(first->geometry(), QRect(1, 33, 398, 266));
    EXPECT_EQ(second->geometry(), QRect(1, 33, 398, 266));

    const QImage image = tabs.grab().toImage();
    const QPalette &pal = tabs.palette();
    EXPECT_EQ(image.pixelColor(0, 32).rgb(), pal.color(QPalette::Dark).rgb());
    // The first view lies over this point, but a plain child QWidget paints no background, so the
    // line drawn by the tab window shows through.
    EXPECT_EQ(image.pixelColor(1, 33).rgb(), QColor(Qt::black).rgb());
    // The band line runs right of the active tab, not across it.
    EXPECT_EQ(image.pixelColor(b.right + 5, 27).rgb(), QColor(Qt::black).rgb());
    EXPECT_NE(image.pixelColor(a.left + 10, 27).rgb(), QColor(Qt::black).rgb());
    // The active tab's top outline is black at y 6.
    EXPECT_EQ(image.pixelColor(a.left + 10, 6).rgb(), QColor(Qt::black).rgb());

    int changes = 0;
    QObject::connect(&tabs, &TVisualTabWindow::tabChanged, [&changes](int) { ++changes; });
    // The release alone switches the tab; no press is sent. The point lies 20 pixels into the
    // second tab, and sendEvent returns after the event is handled, so the checks can follow
    // directly.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(a.right + 20, 15), QPointF(a.right + 20, 15),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&tabs, &release);
    EXPECT_EQ(tabs.GetActiveTab(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(first->isEnabled());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(second->isEnabled());
    // A click in the band above the tabs, or on the active tab, changes nothing.
    tabs.SetActiveTab(tabs.HitTest(3, 2));
    tabs.SetActiveTab(1);
    // The hit test at y 2 gave -1, and tab 1 was active already. Neither call may emit tabChanged,
    // so the count stays at 1.
    EXPECT_EQ(tabs.GetActiveTab(), 1);
    EXPECT_EQ(changes, 1);
}
