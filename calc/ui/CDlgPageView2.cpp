/*
 * Lists, for each study case, the stresses of every section its calculation computed, one grid row
 * per section. Sections supplies the candidates as labels paired with accessor functions, and
 * OnInitDialog filters them per case before it creates the grid, because the row count depends on
 * the result. The same filtered lists then drive the group sizes, the merged name cells and the
 * values, so the rows stay in step.
 */
#include "calc/ui/CDlgPageView2.h"

#include "calc/model/CMarloDoc.h"
#include "platform/sjis/Sjis.h"

CDlgPageView2::CDlgPageView2(CMarloDoc &doc, QWidget *parent) : CResultPage(doc, parent) {}

CDlgPageView2::~CDlgPageView2() = default;

std::vector<CDlgPageView2::Section> CDlgPageView2::Sections(int scope, bool toe)
{
    // These lambdas capture nothing, which lets them convert to the plain function pointers that
    // Section holds. A capture would stop that from compiling.
    const auto wall0 = [](const CCaseData &d) -> const CCalcStress & { return d.m_tatekabe[0].m_stress; };
    const auto wall1 = [](const CCaseData &d) -> const CCalcStress & { return d.m_tatekabe[1].m_stress; };
    const auto toe0 = [](const CCaseData &d) -> const CCalcStress & { return d.m_front[0].m_stress; };
    const auto toe1 = [](const CCaseData &d) -> const CCalcStress & { return d.m_front[1].m_stress; };
    const auto heel0 = [](const CCaseData &d) -> const CCalcStress & { return d.m_heel[0].m_stress; };
    const auto heel1 = [](const CCaseData &d) -> const CCalcStress & { return d.m_heel[1].m_stress; };
    const auto wall0Shown = [](const CCaseData &d) { return d.m_tatekabe[0].Shown(); };
    const auto wall1Shown = [](const CCaseData &d) { return d.m_tatekabe[1].Shown(); };
    const auto toe0Shown = [](const CCaseData &d) { return d.m_front[0].Shown(); };
    const auto toe1Shown = [](const CCaseData &d) { return d.m_front[1].Shown(); };
    const auto heel0Shown = [](const CCaseData &d) { return d.m_heel[0].Shown(); };
    const auto heel1Shown = [](const CCaseData &d) { return d.m_heel[1].Shown(); };
    std::vector<Section> sections;
    // Scope 0 examines one section per member, so it gives two or three entries; any other scope
    // adds the second section of each, giving four or six.
    if (scope == 0) {
        sections.push_back({u8"たて壁", wall0, wall0Shown});
        if (toe)
            sections.push_back({u8"つま先", toe0, toe0Shown});
        sections.push_back({u8"かかと", heel0, heel0Shown});
        return sections;
    }
    sections.push_back({u8"たて壁(本体)", wall0, wall0Shown});
    sections.push_back({u8"たて壁(底版)", wall1, wall1Shown});
    if (toe) {
        sections.push_back({u8"つま先(本体)", toe0, toe0Shown});
        sections.push_back({u8"つま先(たて壁)", toe1, toe1Shown});
    }
    sections.push_back({u8"かかと(本体)", heel0, heel0Shown});
    sections.push_back({u8"かかと(たて壁)", heel1, heel1Shown});
    return sections;
}

bool CDlgPageView2::OnInitDialog()
{
    const CInputData &in = m_doc.m_inputData;
    const std::vector<Case> cases = Cases();
    const std::vector<Section> sections = Sections(in.m_calcCondition.m_sectionScope, in.m_shape.m_b1 > 0);
    // A case lists only the sections its calculation computed.
    std::vector<std::vector<const Section *>> shown;
    std::vector<int> rowsOfCase;
    int rows = 1;
    for (const Case &c : cases) {
        const CCaseData &caseData = m_doc.m_calcData.m_caseData[c.index];
        // The pointers refer to elements of sections, which must stay alive and unresized until
        // the last row is written.
        shown.emplace_back();
        for (const Section &section : sections)
            if (section.shown(caseData))
                shown.back().push_back(&section);
        rowsOfCase.push_back(int(shown.back().size()));
        // Row 0 is the header: cases with 3, 0 and 2 sections give 1 + 3 + 0 + 2 = 6 rows.
        rows += rowsOfCase.back();
    }
    if (!CreateGrid(7, rows, 3, {7, 17, 15, 16, 16, 16, 5}, 3))
        return false;

    std::string header = platform::sjis::literal(
        u8"荷重ケース\t\t部位\t圧縮応力度\n(%s)\nσ_c    σ_c_a\t引張応力度\n(%s)\nσ_s    σ_s_a\tせん断応力度\n(%s)\nτ    τ_a\t判定\t");
    const std::string &unit = m_doc.m_unitString.m_unit[5];
    // The header holds three placeholders. The search resumes behind the inserted unit, so text
    // just inserted is not scanned again.
    for (size_t at = header.find("%s"); at != std::string::npos; at = header.find("%s", at + unit.size()))
        header.replace(at, 2, unit);
    WriteHeaderAndGroups(header, cases, rowsOfCase);
    Grid().FitHeightToRows();
    Grid().FitWindow(1);
    Grid().HideSelection();
    Grid().SetReadOnly(1);
    MakeValueColumns(3);

    const std::string &stressFormat = m_doc.m_unitString.m_format[7];
    const std::string &shearFormat = m_doc.m_unitString.m_format[6];
    int row = 1;
    for (size_t k = 0; k < cases.size(); ++k) {
        const int count = rowsOfCase[k];
        // A case without sections owns no row; writing its name would land on the next case's
        // first row.
        if (count == 0)
            continue;
        // The name spans the case's rows: with row 4 and count 3 the merge covers rows 4 to 6.
        if (count > 1)
            Grid().MergeCells(1, row, 1, row + count - 1);
        Grid().SetCellText(1, row, cases[k].name);
        const CCaseData &caseData = m_doc.m_calcData.m_caseData[cases[k].index];
        for (const Section *section : shown[k]) {
            const CCalcStress &s = section->stress(caseData);
            Grid().SetCellText(2, row, platform::sjis::literal(section->label));
            bool failed = false;
            // Each stress fails only above its allowable value, so equality passes. The |= keeps
            // all three checks running, so each cell is filled even after a failure.
            failed |= WriteCheck(3, row, stressFormat, s.m_sigmaC, stressFormat, s.m_sigmaCA, s.m_sigmaC > s.m_sigmaCA, true);
            failed |= WriteCheck(4, row, stressFormat, s.m_sigmaS, stressFormat, s.m_sigmaSA, s.m_sigmaS > s.m_sigmaSA, true);
            failed |= WriteCheck(5, row, shearFormat, s.m_tau, shearFormat, s.m_tauA, s.m_tau > s.m_tauA, true);
            WriteVerdict(6, row, failed);
            ++row;
        }
    }
    return true;
}
