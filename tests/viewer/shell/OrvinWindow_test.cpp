/*
 * Starts the viewer on one sample report and checks that it opens at page one without a message
 * and finds its own shipped file.
 */
#include "OrvinWindowTest.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/COrvinPageWidget.h"

using namespace orvintest;

namespace {

class OrvinWindow : public OrvinWindowTest {};

}

TEST_F(OrvinWindow, SampleFromTheCommandLineShowsPageOneWithTheProgramsOwnFiles)
{
    ASSERT_TRUE(start({platform::path::fromOsName(TEST_EXAMPLES_DIR "/sample.OUT")}));
    EXPECT_TRUE(sink.entries.empty());
    ASSERT_TRUE(app().Document()->IsLoaded());
    EXPECT_EQ(app().Document()->GetPageTables().currentPage, 1);
    // The program found its shipped files without being told where they are.
    EXPECT_TRUE(platform::path::isPlainFile(app().ProgramFolder() + "Orvin.syb"));
    // A blank page would have too few dark pixels to pass.
    EXPECT_GT(ink(grabWidget(*frame().PageView()->viewport(), "window-sample-page1")), 50);
}
