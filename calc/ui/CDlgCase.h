// The study-case dialog, last of the input chain: up to three normal and
// three seismic cases with their names and the loads each includes; the
// water-pressure and uplift cells follow the case's water-level choice.
#pragma once

#include "calc/model/CCondition.h"
#include "calc/ui/CInputDialog.h"

class CColorGrid;
class CEnterNum;

class CDlgCase : public CInputDialog
{
    Q_OBJECT
public:
    explicit CDlgCase(QWidget *parent = nullptr);
    ~CDlgCase() override;

    int m_loadCount[2] = {1, 1};
    int m_caseCount[2] = {1, 0};
    CCondition m_condition[6];

    CColorGrid *Grid() const { return m_grid; }
    CEnterNum *CountField(int kind) const { return m_countEdit[kind]; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void OnEndEdit(CColorGrid *grid);
    void FillRows();
    void ReadGrid();
    void WaterTie(int row, bool chosen);
    void OnCountLeft(int kind);
    bool Exists(int row) const;

    bool m_waterOpen[6] = {};
    int m_waterList = 0;
    int m_markList = 0;
    CColorGrid *m_grid = nullptr;
    CEnterNum *m_countEdit[2] = {};
};
