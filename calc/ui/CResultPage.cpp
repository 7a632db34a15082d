/*
 * Lays out a result table page and offers the steps a derived page fills it with. Cases lists the
 * load cases from the document's input data, CreateGrid puts the grid over the frame widget, and
 * the writing helpers then fill the header, the case groups and the checked values. CreateGrid has
 * to succeed before the other helpers are used, and the row counts given to WriteHeaderAndGroups
 * have to match the grid's rows.
 */
#include "calc/ui/CResultPage.h"

#include "calc/model/CMarloDoc.h"
#include "calc/ui/CInputDialog.h"
#include "platform/dc/DcTypes.h"
#include "platform/sjis/Sjis.h"

#include <QFontMetrics>

#include <cmath>
#include <cstdio>

CResultPage::CResultPage(CMarloDoc &doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    // The page template: no title, the dialog's font, 397 by 226 units, with
    // the black frame static 1055 of 385 by 215 units.
    QFont font(QString::fromUtf8(reinterpret_cast<const char *>(u8"ＭＳ ゴシック")));
    font.setPointSize(10);
    setFont(font);
    resize(CInputDialog::DialogRectOf(font, 0, 0, 397, 226).size());
    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("1055"));
    frame->setGeometry(CInputDialog::DialogRectOf(font, 6, 5, 385, 215));
    m_grid = new CColorGrid(this);
}

CResultPage::~CResultPage() = default;

std::vector<CResultPage::Case> CResultPage::Cases() const
{
    std::vector<Case> cases;
    const CInputData &in = m_doc.m_inputData;
    for (int kind = 0; kind < 2; ++kind) {
        // Holding the count between 0 and 3 keeps each kind inside its own three slots. Counts of
        // 2 normal and 1 seismic give the indices 0, 1 and 3, so a seismic index does not depend
        // on how many normal cases there are.
        const int count = std::min(std::max(in.m_caseCount[kind], 0), 3);
        for (int i = 0; i < count; ++i)
            cases.push_back({kind * 3 + i, kind == 1, in.m_condition[kind * 3 + i].m_name});
    }
    return cases;
}

int CResultPage::MWidth() const
{
    return QFontMetrics(font()).horizontalAdvance(QLatin1Char('M'));
}

bool CResultPage::CreateGrid(int columns, int rows, int fixedColumns, const std::vector<int> &mWidths,
                             int headerLines)
{
    CColorGrid &g = *m_grid;
    g.m_defaultColumnWidth = 10;
    if (!g.CreateFromControl(this, QStringLiteral("1055"), columns, rows, fixedColumns, 1))
        return false;
    const int m = MWidth();
    // Widths are given in multiples of "M"; columns beyond the end of the list are left as they
    // were created.
    for (int c = 0; c < columns && c < int(mWidths.size()); ++c)
        g.SetColumnWidth(c, mWidths[size_t(c)] * m);
    for (int c = 0; c < columns; ++c)
        g.SetColumnAlignments(c, 0, 1);
    g.SetColumnAlignment(0, 1);
    g.SetRowHeight(0, headerLines * g.m_defaultRowHeight + 3);
    return true;
}

void CResultPage::WriteHeaderAndGroups(const std::string &header, const std::vector<Case> &cases,
                                       const std::vector<int> &rowsOfCase)
{
    CColorGrid &g = *m_grid;
    g.MergeCells(0, 0, 1, 0);
    g.SetRowTexts(0, header);
    int normalRows = 0;
    int seismicRows = 0;
    // Each group becomes one block in column 0, so the cases must come with the normal ones first,
    // as Cases returns them. Rows of 2, 2 and 3 with the last case seismic make rows 1 to 4 normal
    // and rows 5 to 7 seismic, row 0 being the header.
    for (size_t k = 0; k < cases.size() && k < rowsOfCase.size(); ++k)
        (cases[k].seismic ? seismicRows : normalRows) += rowsOfCase[k];
    if (normalRows > 0) {
        // A group of one row needs no merge, and a group without rows gets no label.
        if (normalRows > 1)
            g.MergeCells(0, 1, 0, normalRows);
        g.SetCellText(0, 1, platform::sjis::literal(u8"常　時"));
    }
    if (seismicRows > 0) {
        const int first = 1 + normalRows;
        if (seismicRows > 1)
            g.MergeCells(0, first, 0, first + seismicRows - 1);
        g.SetCellText(0, first, platform::sjis::literal(u8"地震時"));
    }
}

void CResultPage::MakeValueColumns(int firstValue)
{
    CColorGrid &g = *m_grid;
    for (int c = firstValue; c < g.GetColumns(); ++c)
        for (int r = g.GetFixedRows(); r < g.GetRows(); ++r) {
            g.SetCellType(c, r, CGrid::KindInactive, 0);
            g.SetCellAlignment(c, r, 1);
        }
}

// The caller decides whether the value fails; nothing is compared here except for finiteness. The
// sign states the actual relation: against a lower limit of 1.20, a passing 1.35 reads "1.35 >
// 1.20" and a failing 1.10 reads "1.10 < 1.20". Each format must consume exactly one double.
bool CResultPage::WriteCheck(int column, int row, const std::string &valueFormat, double value,
                             const std::string &limitFormat, double limit, bool fails, bool upperBound)
{
    // A value that is not a number never passes; it shows as "----".
    fails = fails || !std::isfinite(value) || !std::isfinite(limit);
    // The sign a passing value shows: "<" before an upper bound, ">" before a lower one.
    const bool less = upperBound != fails;
    const auto print = [](const std::string &format, double v) {
        if (!std::isfinite(v))
            return std::string("----");
        char buffer[64];
        // Longer output is cut to the buffer instead of running past it.
        std::snprintf(buffer, sizeof buffer, format.c_str(), v);
        return std::string(buffer);
    };
    m_grid->SetCellText(column, row, print(valueFormat, value) + (less ? " < " : " > ") + print(limitFormat, limit));
    if (fails)
        m_grid->SetCellTextColor(column, row, platform::dc::rgb(255, 0, 0));
    // Includes a failure found here for a value or limit that is not finite, so it can differ from
    // the flag passed in.
    return fails;
}

void CResultPage::WriteVerdict(int column, int row, bool failed)
{
    m_grid->SetCellText(column, row, failed ? "OUT" : "OK");
}
