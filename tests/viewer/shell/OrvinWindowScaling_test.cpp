// The viewer started with Qt's scaling on, as on a desktop whose fonts the
// user set to 125 %: Qt then reports 96 logical dots per inch.
#include "OrvinWindowTest.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/CDlgAlertStart.h"
#include "viewer/shell/CMainFrame.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cstdlib>

using namespace orvintest;

namespace {

// Before the test program's application is made.
const bool g_scaled = [] {
    setenv("QT_SCALE_FACTOR", "1.25", 1);
    return true;
}();

class OrvinWindowScaling : public OrvinWindowTest {
protected:
    // Starts the viewer; the alert, when it shows, is answered with that
    // button and the check box as given. Whether it showed.
    bool startAnswering(const char *button, bool tick, bool &started)
    {
        // Kept by the watcher, which may outlive this call.
        auto shown = std::make_shared<bool>(false);
        whenModal([shown, button, tick](QWidget *w) {
            auto *alert = dynamic_cast<CDlgAlertStart *>(w);
            if (!alert)
                return;
            *shown = true;
            grabWidget(*alert, "alert-start-scaled");
            if (tick)
                child<QCheckBox>(alert, "dontShowAgain")->click();
            child<QPushButton>(alert, button)->click();
        });
        started = start({example("sample.OUT")});
        return *shown;
    }
};

}

TEST_F(OrvinWindowScaling, TheScreenAlertShowsAtEveryStartUntilItsBoxIsTicked)
{
    ASSERT_TRUE(g_scaled);
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(qRound(screen->logicalDotsPerInchY()), 96);
    ASSERT_EQ(screen->devicePixelRatio(), 1.25);
    int x = 0, y = 0;
    COrvinApp probe(std::string{});
    probe.GetScreenDpi(x, y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 120);

    bool started = false;
    // "終了" ends the program before its window shows.
    EXPECT_TRUE(startAnswering("end", false, started));
    EXPECT_FALSE(started);
    program.reset();
    // "起動" starts it, and the alert comes again at the next start.
    EXPECT_TRUE(startAnswering("start", false, started));
    EXPECT_TRUE(started);
    EXPECT_TRUE(app().Document()->IsLoaded());
    program.reset();
    EXPECT_TRUE(startAnswering("start", true, started));
    EXPECT_TRUE(started);
    EXPECT_EQ(app().Stores().m_appProfile->GetInt("Settings", "AlertStart", -1), 0);
    program.reset();
    // Ticked: no more alert.
    EXPECT_FALSE(startAnswering("start", false, started));
    EXPECT_TRUE(started);
}
