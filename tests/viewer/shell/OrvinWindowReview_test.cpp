// The running viewer where its pieces meet: the scroll area across layouts,
// page turns and zooming.
#include "OrvinWindowTest.h"

#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/shell/OrvinAppCommands.h"

#include <QAction>
#include <QTest>

using namespace orvintest;

namespace {

class OrvinWindowReview : public OrvinWindowTest {
protected:
    QSize scrollSize() { return frame().PageView()->ScrollSizeLogical(); }
    void trigger(unsigned command)
    {
        frame().UpdateCommandStates();
        QAction *action = frame().CommandAction(command);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
        QApplication::processEvents();
    }
};

}

TEST_F(OrvinWindowReview, PageTurnsZoomAndRefreshKeepTheScrollAreaOfTheLayout)
{
    for (const char *name : {"sample.OUT", "culvert.OUT"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(start({example(name)}));
        const QSize laidOut = scrollSize();
        ASSERT_GT(laidOut.width(), 0);

        QTest::keyClick(frame().PageView(), Qt::Key_PageDown);
        EXPECT_EQ(scrollSize(), laidOut);
        QTest::keyClick(frame().PageView(), Qt::Key_End);
        EXPECT_EQ(scrollSize(), laidOut);
        trigger(OrvinCommand::FirstPage);
        EXPECT_EQ(scrollSize(), laidOut);

        // Zooming in shows less of the page per unit, back at 100% the same.
        trigger(OrvinCommand::ZoomIn);
        EXPECT_GT(scrollSize().height(), laidOut.height());
        trigger(OrvinCommand::Zoom100);
        EXPECT_EQ(scrollSize(), laidOut);

        trigger(OrvinCommand::Refresh);
        EXPECT_EQ(scrollSize(), laidOut);
        QTest::keyClick(frame().PageView(), Qt::Key_PageDown);
        EXPECT_EQ(scrollSize(), laidOut);
        grabWidget(frame(), std::string("review-scroll-") + name);
        program.reset();
    }
}
