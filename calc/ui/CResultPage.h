// What the two pages of the result dialog share: the page with its
// read-only colour grid over the frame static 1055, column widths in "M"
// widths of the page font, the case header and groups, and the cells of a
// checked value ("value sign limit", red when it fails).
#pragma once

#include "calc/ui/CColorGrid.h"

#include <QWidget>

#include <string>
#include <vector>

class CMarloDoc;

class CResultPage : public QWidget
{
    Q_OBJECT
public:
    CResultPage(CMarloDoc &doc, QWidget *parent = nullptr);
    ~CResultPage() override;

    virtual bool OnInitDialog() = 0;
    CColorGrid &Grid() { return *m_grid; }
    const CColorGrid &Grid() const { return *m_grid; }

    // One study case as a page row block: its index in the results (0-2
    // normal, 3-5 seismic) and its name.
    struct Case {
        int index;
        bool seismic;
        std::string name;
    };
    // The normal cases first, then the seismic ones, up to their counts.
    std::vector<Case> Cases() const;

protected:
    // Width of "M" in the page's font, in pixels.
    int MWidth() const;
    // Creates the grid over the frame static with the settings both pages
    // share (before the header texts): widths, header and column-0
    // alignment, row 0 of `headerLines` default rows plus 3 pixels.
    bool CreateGrid(int columns, int rows, int fixedColumns, const std::vector<int> &mWidths, int headerLines);
    // The header row, the "荷重ケース" merge, and the groups "常　時" and "地震時" of
    // column 0 over the case rows (rows of each case: rowsOfCase).
    void WriteHeaderAndGroups(const std::string &header, const std::vector<Case> &cases,
                              const std::vector<int> &rowsOfCase);
    // Value columns from `firstValue` on: inactive and centred.
    void MakeValueColumns(int firstValue);
    // Writes "value sign limit" with the formats; the sign shows "<" or ">"
    // by the pass and the bound, and a failing cell is drawn red. Returns
    // whether it failed.
    bool WriteCheck(int column, int row, const std::string &valueFormat, double value, const std::string &limitFormat,
                    double limit, bool fails, bool upperBound);
    void WriteVerdict(int column, int row, bool failed);

    CMarloDoc &m_doc;
    CColorGrid *m_grid = nullptr;
};
