// The result dialog on a calculated sample design, with results and
// options changed where a case of the pages needs it.
#include "calc/model/CMarloDoc.h"
#include "calc/ui/CDlgPageView1.h"
#include "calc/ui/CDlgPageView2.h"
#include "calc/ui/CDlgView.h"
#include "calc/ui/CPropertySheetTab.h"
#include "platform/dc/DcTypes.h"
#include "platform/dc/FontFaces.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"

#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// Cells hold Shift-JIS bytes; converting them to UTF-8 lets them be compared with the literals of
// this source.
std::string text(const CColorGrid &grid, int column, int row)
{
    return platform::sjis::toQString(grid.CellText(column, row)).toStdString();
}

constexpr auto red = platform::dc::rgb(255, 0, 0);

// Each test gets its own fixture and so a freshly calculated document, which it may alter freely.
// The order of the members matters: guard is built after the sink it points to and before doc, and
// is destroyed after doc, so messages are recorded throughout the document's life. A failed
// assertion in SetUp keeps the test body from running.
class ResultDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::dc::installFaceSubstitutions();
        ASSERT_TRUE(doc.OnOpenDocument(QStringLiteral(MARLO_EXAMPLES_DIR "/sample.mld")));
        doc.OnCalculate();
        ASSERT_TRUE(doc.IsCalculated());
    }
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard{&sink};
    CMarloDoc doc;
};

}

// The results are edited after the calculation, since calculating again would replace them. The
// eccentricity passes at equality and is shown without its sign, while the sliding factor has to
// exceed the required one. A single failed check is enough for OUT.
TEST_F(ResultDialog, LimitsAreComparedWithTheirOwnEdges)
{
    CStable &s = doc.m_calcData.m_caseData[0].m_stable;
    s.m_e = -s.m_ea; // |e| equal to its limit passes
    s.m_fs = 1.5;    // a sliding factor equal to the required one fails
    s.m_fsa = 1.5;
    s.m_qMax = s.m_qa + 1;
    CDlgView dialog(doc);
    dialog.OnInitDialog();
    const CColorGrid &g = dialog.StabilityPage()->Grid();
    EXPECT_EQ(text(g, 2, 1), "0.667 < 0.667");
    EXPECT_NE(g.GetCellTextColor(2, 1), red);
    EXPECT_EQ(text(g, 3, 1), "1.500 < 1.5");
    EXPECT_EQ(g.GetCellTextColor(3, 1), red);
    EXPECT_EQ(text(g, 4, 1), "301.00 > 300.00");
    EXPECT_EQ(g.GetCellTextColor(4, 1), red);
    EXPECT_EQ(text(g, 5, 1), "OUT");
}

TEST_F(ResultDialog, PagesAndRowsFollowTheOptionsAndTheCases)
{
    struct Case {
        int checkStability;
        int scope;
        double toe;
        int seismicCases;
        int pages;
        int rowsPerCase;
    };
    // Rows per case are one per member section: wall, heel and toe give 3 with scope 0 and 6 with
    // scope 1, where each has two sections. A toe length of 0 removes the toe's share, leaving 2
    // or 4.
    const Case cases[] = {
        {1, 0, 1.0, 3, 2, 3}, {0, 0, 1.0, 3, 1, 3}, {1, 0, 0.0, 3, 2, 2},
        {1, 1, 0.0, 3, 2, 4}, {1, 1, 1.0, 3, 2, 6}, {1, 0, 1.0, 0, 2, 3},
    };
    for (const Case &c : cases) {
        // Options are changed on a copy without calculating again, so the layout alone varies
        // while the results stay the same.
        CMarloDoc variant;
        variant.m_inputData = doc.m_inputData;
        variant.m_calcData = doc.m_calcData;
        variant.m_inputData.m_allow.m_checkStability = c.checkStability;
        variant.m_inputData.m_calcCondition.m_sectionScope = c.scope;
        variant.m_inputData.m_shape.m_b1 = c.toe;
        variant.m_inputData.m_caseCount[1] = c.seismicCases;
        CDlgView dialog(variant);
        dialog.OnInitDialog();
        ASSERT_EQ(dialog.Tab()->GetPageCount(), c.pages);
        EXPECT_EQ(dialog.Tab()->TabBar()->tabText(c.pages - 1), QString::fromUtf8(u8"応力度計算"));
        EXPECT_EQ(dialog.StabilityPage() != nullptr, c.checkStability != 0);
        const CColorGrid &stress = dialog.StressPage()->Grid();
        const int caseCount = 3 + c.seismicCases;
        EXPECT_EQ(stress.GetRows(), 1 + caseCount * c.rowsPerCase) << c.scope << " " << c.toe;
        // The seismic label exists only with seismic cases.
        const int seismicRow = 1 + 3 * c.rowsPerCase;
        // Without seismic cases this row is 1 + 3 * 3 = 10, equal to the row count, so the
        // comparison must come first to keep text() from reading past the last row.
        EXPECT_EQ(seismicRow < stress.GetRows() && text(stress, 0, seismicRow) == "地震時", c.seismicCases > 0);
        if (c.scope == 1) {
            EXPECT_EQ(text(stress, 2, 2), "たて壁(底版)");
        }
    }
}

TEST_F(ResultDialog, SectionsTheCalculationLeftUncomputedAreNotListed)
{
    // Without earth pressure, a case without water leaves its wall without loads.
    doc.m_inputData.m_calcCondition.m_sectionScope = 1;
    for (CCondition &c : doc.m_inputData.m_condition)
        c.m_earthPressure = 0;
    doc.OnCalculate();
    ASSERT_TRUE(doc.IsCalculated());
    std::vector<int> expected;
    const int toe = doc.m_inputData.m_shape.m_b1 > 0 ? 2 : 0;
    int uncomputed = 0;
    for (int kind = 0; kind < 2; ++kind)
        for (int i = 0; i < doc.m_inputData.m_caseCount[kind]; ++i) {
            // Each kind has three slots, so normal cases sit at 0 to 2 and seismic ones at 3 to 5.
            const CCaseData &d = doc.m_calcData.m_caseData[kind * 3 + i];
            const int walls = d.m_tatekabe[0].Shown() + d.m_tatekabe[1].Shown();
            uncomputed += 2 - walls;
            // Only wall sections can be missing here; the heel adds 2 rows and the toe 2 more if
            // it has a length.
            expected.push_back(walls + toe + 2);
        }
    ASSERT_GT(uncomputed, 0) << "the design must leave a wall section uncomputed";

    CDlgView dialog(doc);
    dialog.OnInitDialog();
    const CColorGrid &g = dialog.StressPage()->Grid();
    int rows = 1;
    for (int n : expected)
        rows += n;
    ASSERT_EQ(g.GetRows(), rows);
    // The wall rows are those of the computed sections.
    int wallRows = 0;
    // rfind with position 0 matches at the start of the text only, and the comparison adds 1 or 0.
    for (int row = 1; row < g.GetRows(); ++row)
        wallRows += text(g, 2, row).rfind("たて壁", 0) == 0;
    int computedWalls = 0;
    for (int n : expected)
        computedWalls += n - toe - 2;
    EXPECT_EQ(wallRows, computedWalls);
}
