/*
 * Turns the stability results of each study case into one grid row, after a single header row.
 * OnInitDialog reads the results from the document, and the base page's helpers write the cells
 * and the verdict.
 */
#include "calc/ui/CDlgPageView1.h"

#include "calc/model/CMarloDoc.h"
#include "platform/sjis/Sjis.h"

#include <cmath>

CDlgPageView1::CDlgPageView1(CMarloDoc &doc, QWidget *parent) : CResultPage(doc, parent) {}

CDlgPageView1::~CDlgPageView1() = default;

bool CDlgPageView1::OnInitDialog()
{
    const std::vector<Case> cases = Cases();
    const int rows = int(cases.size()) + 1;
    if (!CreateGrid(6, rows, 2, {7, 21, 18, 18, 18, 5}, 2))
        return false;

    std::string header = platform::sjis::literal(
        u8"荷重ケース\t\t転倒(m)\n|e|      e_a\t滑動\nF_s    F_s_a\t地盤反力(%s)\nQ_m_a_x    Q_a\t判定\t");
    // Shift-JIS trail bytes are never '%', so this byte search cannot match inside a character.
    if (const size_t at = header.find("%s"); at != std::string::npos)
        header.replace(at, 2, m_doc.m_unitString.m_unit[7]);
    WriteHeaderAndGroups(header, cases, std::vector<int>(cases.size(), 1));
    Grid().FitWindow(3);
    Grid().HideSelection();
    Grid().SetReadOnly(1);
    MakeValueColumns(2);

    const std::string &bearing = m_doc.m_unitString.m_format[9];
    int row = 1;
    for (const Case &c : cases) {
        const CStable &s = m_doc.m_calcData.m_caseData[c.index].m_stable;
        Grid().SetCellText(1, row, c.name);
        bool failed = false;
        // The |= runs every check, so later cells are written after a failure. A value equal to
        // its limit passes here but fails for sliding.
        failed |= WriteCheck(2, row, "%.3f", std::fabs(s.m_e), "%.3f", s.m_ea, std::fabs(s.m_e) > s.m_ea, true);
        failed |= WriteCheck(3, row, "%.3f", s.m_fs, "%.1f", s.m_fsa, s.m_fs <= s.m_fsa, false);
        failed |= WriteCheck(4, row, bearing, s.m_qMax, bearing, s.m_qa, s.m_qMax > s.m_qa, true);
        WriteVerdict(5, row, failed);
        ++row;
    }
    return true;
}
