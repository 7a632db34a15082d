// The running viewer where its pieces meet: the scroll area across layouts,
// page turns and zooming.
#include "OrvinWindowTest.h"

#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/CRkJumpView.h"
#include "viewer/shell/CTitleListBox.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/shell/OrvinAppCommands.h"

#include <QAction>
#include <QListWidgetItem>
#include <QTest>

using namespace orvintest;

namespace {

class OrvinWindowReview : public OrvinWindowTest {
protected:
    QSize scrollSize() { return frame().PageView()->ScrollSizeLogical(); }
    // Refreshes the enabled states first, so the check sees what the window holds now. A failed
    // ASSERT leaves only this helper; the calling test goes on.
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
        // Without a width above zero, the comparisons below could pass on two empty sizes.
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
        // The next start() builds its new program before the assignment drops the old one, so the
        // old one has to go here.
        program.reset();
    }
}

TEST_F(OrvinWindowReview, HeadingsOfOneLevelStartInOneColumnInTheJumpPane)
{
    ASSERT_TRUE(start({example("culvert.OUT")}));
    CRkJumpView *jump = frame().JumpView();
    ASSERT_NE(jump, nullptr);
    jump->OnShowLevel(3);
    CTitleListBox &list = *jump->TitleList();
    const QImage image = grabWidget(list, "review-jump-pane-culvert");
    // Item rectangles are in logical units, the grabbed image in device pixels. At a ratio of 2, a
    // row at y 20 and 18 high is copied from y 40, 36 high.
    const qreal ratio = image.devicePixelRatio();
    // The first column with ink in the row of an item.
    auto firstInk = [&](const char8_t *text) {
        const QList<QListWidgetItem *> found = list.findItems(qs(text), Qt::MatchEndsWith);
        EXPECT_EQ(found.size(), 1) << QString::fromUtf8(reinterpret_cast<const char *>(text)).toStdString();
        if (found.isEmpty())
            return -1;
        // visualItemRect counts from the viewport, but the grab covers the whole list with its
        // frame, hence the shift by the viewport's position.
        const QRect row = list.visualItemRect(found.front()).translated(list.viewport()->pos());
        const QImage band = image.copy(QRect(row.topLeft() * ratio, row.size() * ratio));
        // Columns form the outer loop, so the first dark pixel met is the leftmost one, whichever
        // pixel row it is in.
        for (int x = 0; x < band.width(); ++x)
            for (int y = 0; y < band.height(); ++y)
                if (qGray(band.pixel(x, y)) < 128)
                    return x;
        return -1;
    };
    // A heading in kanji and one in kana alone.
    const int section = firstInk(u8"1-1 断面形状");
    // Also rules out -1, which two rows without ink would share and so pass as aligned.
    EXPECT_GT(section, 0);
    EXPECT_EQ(firstInk(u8"1-2 ゲート"), section);
    EXPECT_GT(firstInk(u8"1-2-1 水位"), section);
}
