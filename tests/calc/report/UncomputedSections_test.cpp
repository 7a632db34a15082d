// A member section the calculation left uncomputed (no loads) is left out of
// the member chapter and of both summary tables.
#include "ReportGolden.h"
#include "ReportTestWrite.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

// Every section in the report; no earth pressure, and the second normal
// case without water: its wall has no loads at either section.
void wallWithoutLoadsDesign(CInputData &in)
{
    reporttest::referenceDesign(in);
    in.m_calcCondition.m_sectionScope = 1;
    in.m_calcCondition.m_stressMethod = 0;
    for (CCondition &c : in.m_condition)
        c.m_earthPressure = 0;
}

TEST(UncomputedSections, AreLeftOutOfTheMemberChapterAndBothSummaries)
{
    const reporttest::WrittenReport w = reporttest::writeDesignReport(wallWithoutLoadsDesign, "uncomputed");
    ASSERT_FALSE(w.bytes.empty());
    const CCaseData &second = w.calcData.m_caseData[1];
    ASSERT_EQ(0, second.m_tatekabe[0].m_computed);
    ASSERT_EQ(0, second.m_tatekabe[1].m_computed);
    ASSERT_EQ(1, w.calcData.m_caseData[0].m_tatekabe[0].m_computed);
    ASSERT_EQ(1, w.calcData.m_caseData[3].m_tatekabe[0].m_computed);
    const std::string text = platform::sjis::toUtf8(w.bytes);

    // The second case's member sections: no wall heading, no wall section.
    const size_t chapter = text.find("Section=1;Text=部材計算;");
    ASSERT_NE(std::string::npos, chapter);
    const size_t start = text.find("Section=2;Text=常時荷重ケース2(常時2);", chapter);
    const size_t end = text.find("Section=2;", start + 1);
    ASSERT_NE(std::string::npos, start);
    ASSERT_NE(std::string::npos, end);
    const std::string secondCase = text.substr(start, end - start);
    EXPECT_EQ(std::string::npos, secondCase.find("Text=たて壁;"));
    EXPECT_EQ(std::string::npos, secondCase.find("樋門本体付け根の照査には"));
    EXPECT_EQ(std::string::npos, secondCase.find("Text=(2) 底版付け根"));
    EXPECT_NE(std::string::npos, secondCase.find("Text=かかと版;"));
    EXPECT_NE(std::string::npos, secondCase.find("Text=つま先版;"));
    // The two other cases show both wall sections.
    EXPECT_EQ(2, count(text, "Section=3;Text=たて壁;"));
    EXPECT_EQ(2, count(text, "Text=(2) 底版付け根"));

    // Both summaries: the wall rows of the two computed cases only, every
    // slab row of all three cases; no stresses of 0 against 0.
    const std::string summary = text.substr(text.find("Text=応力度照査結果一覧表;"));
    EXPECT_EQ(2 * 2, count(summary, "たて壁(本体付け根)"));
    EXPECT_EQ(2 * 2, count(summary, "たて壁(底版付け根)"));
    EXPECT_EQ(2 * 3, count(summary, "かかと版(たて壁付け根)"));
    EXPECT_EQ(0, count(summary, "0.0 > 0.0"));
    EXPECT_EQ(0, count(summary, "0.00 > 0.00"));
}

}
